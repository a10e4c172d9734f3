// Steps of a pass over a band's clicks: (1) skip weak clicks; (2) look for a sequence start,
// raising the threshold over the clicks passed; (3) start a sequence; (4) examine a click: one
// inside the expected window and loud enough extends the sequence and may count it, one after
// the window ends it, a fair one before the window counts against it; (5) move to the next
// candidate; (6) the next sequence. Pass B is pass A with a floor of 50 under the threshold.

#include "core/detector/interval_sequences.h"
#include "core/datafiles/zb2_format.h"

#include "core/detector/tda_click.h"

#include <algorithm>

namespace zebo {

namespace {

struct TPassResult {
    int Count = 0;
    int Loud = 0;
};

class TSequencePass {
public:
    TSequencePass(const TFinderMinute& m, int band, bool passB)
        : m_(m), band_(band), k_(zb2::BlockOffset(band)), passB_(passB),
          E_(m.BlockLen - 2 * zb2::kRecBytes) {}

    TPassResult Run();

private:
    bool OfBand(int32_t p) const { return band_ == 0 || (m_.Rec(p)[zb2::kBandN] & 127) == band_; }
    int CStatus(int32_t p) const { return m_.Rec(p)[k_ + zb2::kStatus]; }
    bool Skippable(int32_t p) const { return CStatus(p) < 2 && OfBand(p); }
    bool Candidate(int32_t p) const { return CStatus(p) >= 2 && OfBand(p); }
    int CPmax(int32_t p) const { return m_.Rec(p)[k_ + zb2::kPmax]; }
    int H(int32_t p) const {
        const int pmax = m_.Rec(p)[zb2::kMaxPk];
        return pmax - pmax / 4;
    }
    // The threshold a sequence's clicks must reach after click p.
    int Threshold(int32_t p) const { return passB_ ? std::max(H(p), 50) : H(p) + 4; }

    const TFinderMinute& m_;
    int band_;
    int k_;
    bool passB_;
    int32_t E_;
};

TPassResult TSequencePass::Run() {
    TPassResult r;
    int T = passB_ ? 50 : 0;
    int32_t p = 40;
    // (1)
    while (p < E_ && Skippable(p)) p += 40;
    if (p >= E_) return r;
    for (;;) {
        // (2)
        while (p < E_ && Skippable(p)) {
            p += 40;
            T = std::max(T, H(p) + 4);
        }
        if (p >= E_) return r;
        // (3)
        int32_t last = m_.TimeAt(p);
        int32_t lo = last + 3'000;
        int32_t hi = last + 100'000;
        int n = 0;
        int missed = 0;
        T = Threshold(p);
        for (;;) {
            // (4)
            const int32_t t = m_.TimeAt(p);
            const int cp = CPmax(p);
            if (cp > 50) ++r.Loud;
            if (lo < t && t < hi && cp >= T) {
                ++n;
                if (n - missed / 2 > 2) ++r.Count;
                const int32_t interval = t - last;
                last = t;
                lo = t + interval - interval / 4;
                hi = t + interval + interval / 4;
                T = Threshold(p);
            }
            if (t > hi) break;
            if (t < lo && cp > (passB_ ? T / 2 : T / 4)) ++missed;
            // (5)
            do {
                p += 40;
            } while (p < E_ && !Candidate(p));
            T = std::max(T, H(p) + 4);
            if (p >= E_) break;
        }
        // (6)
        if (p >= E_) return r;
    }
}

} // namespace

int CountIntervalSequences(const TFinderMinute& m, int band) {
    if (m.BlockLen < 3 * 40) return 0;
    const TPassResult a = TSequencePass(m, band, false).Run();
    int count = a.Count;
    if (a.Loud > 10) count = std::max(count, TSequencePass(m, band, true).Run().Count);
    return std::max(count, 0);
}

bool AnalyseMinuteIntervalSequences(TFinderMinute& m, const std::string& shortName,
                                    std::string& error) {
    const int bands = m.Buf[zb2::kMinNofBands];
    if (bands > 4) {
        error = shortName + "\t" + std::to_string(m.Index) + "\t" + std::to_string(bands);
        return false;
    }
    for (int b = bands; b >= 0; --b)
        if (m.bandNclstrs[static_cast<size_t>(b)] > 20)
            m.ICIseqNband[static_cast<size_t>(b)] = CountIntervalSequences(m, b);
    return true;
}

} // namespace zebo
