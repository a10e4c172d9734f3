// Steps of a minute's search: for each band B from the band count down to 0 (1 with
// ExcludeBand0): passes until the pass counter P reaches the limit L; each pass offers the
// band's clicks (cluster status 2 or more, not free clicks when excluded) to Trfdr, then ends
// the pass; after the band its quality ratio is kept.

#include "core/detector/minute_search.h"
#include "core/datafiles/zb2_format.h"

#include <algorithm>

namespace zebo {

namespace {

// Offers each eligible click of m.Band to the tracker in record order.
void RunPass(TFinderMinute& m, const TTrackingParams& params, TTrainTracker& tracker) {
    const int band = m.Band;
    const int k = zb2::BlockOffset(band);
    const int recordEnd = m.BlockLen - kZB2RecBytes;
    tTDAClk click;
    // Records are kZB2RecBytes apart; the scan skips the record at offset 0 and stops at the last
    // whole record before BlockLen.
    for (int32_t p = kZB2RecBytes; p <= recordEnd; p += kZB2RecBytes) {
        const uint8_t* r = m.Rec(p);
        // Band 0 takes clicks of every band; any other band takes only records whose band byte
        // matches exactly.
        if (band > 0 && r[zb2::kBandN] != band) continue;
        const int cStatus = r[k + zb2::kStatus];
        if (cStatus < 2 || (params.ExcludeFreeRangers && cStatus == 2)) continue;
        DecodeTDAClk(r, p, band, click, m.EnvelopeOf.data());
        if (click.Time < kMinuteTickCount) tracker.Trfdr(click);
    }
}

} // namespace

void EndPass(TFinderMinute& m, TTrainTable& table, TTrainTracker& tracker,
             const TTrackingParams& params) {
    const int pass = m.Pass;
    // Only this pass's trains are tested against MinN here.
    for (int s = 1; s <= table.n; ++s)
        if (table[s].Act >= 1 && table[s].Pass == pass && table[s].Act < params.MinN)
            table.Clear(s);
    // This loop covers every live train of any pass. Until a band-0 pass has been found weak, any
    // train of Qclass 1 or below is cleared instead of ended.
    for (int s = 1; s <= table.n; ++s) {
        const TC2rec& t = table[s];
        if (t.Act < 1) continue;
        if (!m.WeakBand0 && t.Qclass <= 1)
            table.Clear(s);
        else if (!t.Ended)
            tracker.EndTrain(s);
    }
    for (int i = 1; i <= table.n; ++i) {
        for (int j = i + 1; j <= table.n; ++j) {
            // Decon may clear train i, so its pairings stop once it is gone.
            if (table[i].Act < 1) break;
            if (table[i].Pass != pass || table[j].Act < 1 || table[j].Pass != pass) continue;
            tracker.Decon(i, j, false, 0);
        }
    }

    // Ranking: only the best class of the pass stays.
    int hi = 0;
    for (int s = 1; s <= table.n; ++s)
        if (table[s].Act >= 1 && table[s].Pass == pass) hi = std::max(hi, table[s].Qclass);
    m.HiThisPass = hi;
    for (int s = 1; s <= table.n; ++s) {
        TC2rec& t = table[s];
        if (t.Act < 1 || t.Pass != pass) continue;
        if (t.Qclass < hi) {
            table.Clear(s);
            continue;
        }
        if (t.Qclass >= 2) table.BandGoodCount += t.Act;
        if (t.Qclass == 0) table.BandClass0Count += t.Act;
        // Only the first 400 of a train's clicks are marked; ClickPosn is read from index 1.
        const int n = std::min(t.Act, 400);
        for (int c = 1; c <= n; ++c)
            m.Rec(RecordPosn(t.ClickPosn[static_cast<size_t>(c)]))[39] = kTakenByTrain;
    }
}

void SearchMinute(TFinderMinute& m, TTrainTable& table, TTrainTracker& tracker,
                  const TTrackingParams& params, TSearchCounters& counters) {
    // Pass and PassLimit run across all bands of the minute, not per band.
    m.Pass = 0;
    m.PassLimit = 1;
    m.WeakBand0 = false;
    const int lowest = params.ExcludeBand0 ? 1 : 0;
    for (int band = m.BandCount; band >= lowest; --band) {
        m.Band = band;
        if (band == 0) m.PassLimit += 1;
        const int bandKHz = m.BandKHz[static_cast<size_t>(band)];
        m.LocalPass = 0;
        do {
            m.Pass += 1;
            m.LocalPass += 1;
            m.HiThisPass = 0;
            counters.MaxPasses = std::max(counters.MaxPasses, m.Pass);
            tracker.StartPass(band, bandKHz, m.Pass);
            RunPass(m, params, tracker);
            EndPass(m, table, tracker, params);
            // A first pass that keeps a train of class 1 or more earns the band one more pass.
            if (m.LocalPass == 1 && m.HiThisPass >= 1) m.PassLimit += 1;
            if (band == 0 && m.HiThisPass < 2) m.WeakBand0 = true;
        } while (m.Pass < m.PassLimit);
        // A band ends with Pass equal to PassLimit, so this raise gives the next band one pass,
        // and band 0 gets one more from above. Example with two bands and no trains: band 2 runs
        // pass 1, band 1 pass 2, band 0 passes 3 and 4.
        m.PassLimit += 1;
        // Example: 30 good-class clicks and 9 class-0 clicks give 64*30/10 = 192; the +1 keeps a
        // band without class-0 clicks from dividing by zero.
        m.bandQratio[static_cast<size_t>(band)] =
            static_cast<int>(64 * table.BandGoodCount / (table.BandClass0Count + 1));
        table.BandGoodCount = 0;
        table.BandClass0Count = 0;
    }
}

} // namespace zebo
