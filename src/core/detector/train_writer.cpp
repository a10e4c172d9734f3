// Steps for each train: (1) a sonar risk is stored as unclassed; (2) the next train number;
// (3) its clicks' records take the train's attributes; (4..7) the minute's and the file's
// counts; (8) the administrator's list of good trains; (9) the slot is cleared.

#include "core/detector/train_writer.h"
#include "core/datafiles/zb3_format.h"

#include "core/slots/slot_state.h"

#include <algorithm>
#include <string>

namespace zebo {

namespace {

// Copies the train's fields into the ZB3 attribute set. BandN is raised to at least 0 and Qclass
// clamped to 0..3 (so 5 becomes 3 and -1 becomes 0), and rateQ and spQ become flags.
TZB3TrainAttributes Attributes(const TC2rec& t, int trainNumber) {
    TZB3TrainAttributes a;
    a.Nin = t.Nin;
    a.allFmodeF = t.allFmodeF;
    a.PRF = t.PRF;
    for (size_t i = 0; i < 4; ++i) a.GdID[i] = t.GdID[i];
    a.Gd = t.Gd;
    a.Bad = t.Bad;
    a.MnPk = t.MnPk;
    a.WUTriskN = t.WUTriskN;
    a.BandN = std::max(0, t.BandN);
    a.Qclass = std::clamp(t.Qclass, 0, 3);
    a.rateQ = t.rateQ != 0;
    a.spQ = t.spQ != 0;
    a.SpClass = t.SpClass;
    a.TrainSpN = t.TrainSpN;
    a.EncSpN = t.EncSpN;
    a.TrainNumber = trainNumber;
    return a;
}

// A record counts as taken when its train-number byte passes zb3::IsTrainClass.
bool WrittenThisMinute(const uint8_t* rec) {
    return zb3::IsTrainClass(rec[zb3::kTrainNumber]);
}

void AddFalseGdsLine(TSlotState& session, const TC2rec& t) {
    // The column header line is added only while the data memo is still empty, so it appears once,
    // above the first data line.
    if (session.DataMemo().Empty())
        session.AddResult("Sp\tGd\tBad\tGdID[1]\tGdID[2]\tGdID[3]\tGdID[4]\tAct");
    std::string line = std::to_string(static_cast<int>(t.SpClass)) + "\t" + std::to_string(t.Gd) +
                       "\t" + std::to_string(t.Bad);
    for (int32_t id : t.GdID) line += "\t" + std::to_string(id);
    line += "\t" + std::to_string(t.Act);
    session.AddResult(line);
}

void WriteTrain(TC2rec& t, TFinderMinute& m, TTrainNumbers& numbers, TZB3Statistics& statistics,
                TWrittenTotals& totals, TMinuteTrains& minute, TSlotState& session,
                const TTrackingParams& params) {
    if (t.SpClass == spSonarRisk) t.SpClass = spUnClassed;
    // The train number is drawn before any record is checked, so a train whose records all belong
    // to earlier trains still uses up a number.
    const TZB3TrainAttributes a = Attributes(t, numbers.Next());
    // At most 400 click positions are visited. ClickPosn is indexed from 1, so entries 1..n are
    // read, while the counts below still add the full Act.
    const int n = std::min(t.Act, 400);
    for (int c = 1; c <= n; ++c) {
        const int32_t entry = t.ClickPosn[static_cast<size_t>(c)];
        uint8_t* rec = m.Rec(RecordPosn(entry));
        // A record already written by another train of the minute keeps that train.
        if (WrittenThisMinute(rec)) continue;
        // NBHF kHz statistics come only from Qclass 2 or 3 trains, and only from records this
        // train actually stores.
        if (t.Qclass > 1 && t.SpClass == spNBHF) statistics.AddNBHFClick(rec[zb2::kKHz]);
        StoreZB3TrainAttributes(rec, a, IsVirtualPosn(entry));
    }
    const bool cetacean = t.SpClass == spNBHF || t.SpClass == spNN;
    const bool good = t.Qclass > 1 && t.WUTriskN == 0;
    // A negative Qclass adds nothing, and a Qclass above 3 is counted under index 3.
    if (cetacean && t.WUTriskN == 0 && t.Qclass >= 0)
        minute.CetClicksByQ[static_cast<size_t>(std::min(t.Qclass, 3))] += t.Act;
    if (t.SpClass == spNBHF) totals.NBHFClicks += t.Act;
    if (good) {
        totals.ModHiClicksBySp[static_cast<size_t>(t.SpClass)] += t.Act;
        if (t.SpClass == spNBHF) minute.NBHFPositive = true;
        // A Qclass 2 train adds 1 to DolphinEvidence and a Qclass 3 train adds 2.
        if (t.SpClass == spNN) minute.DolphinEvidence += t.Qclass - 1;
    }
    TZB3TrainTally tally;
    tally.SpClass = t.SpClass;
    tally.Qclass = t.Qclass;
    tally.Act = t.Act;
    tally.WUTriskN = t.WUTriskN;
    tally.sentFmodeF = t.sentFmodeF;
    // The tally is marked as a sediment-noise minute when the minute's SedKHZ is nonzero.
    tally.SedNoiseMinute = m.SedKHZ != 0;
    statistics.AddTrain(tally);
    totals.MaxNinAccepted = std::max(totals.MaxNinAccepted, t.Act);
    ++totals.TrainsWritten;
    if (params.LogFalseGds && session.AdminMode && t.Qclass > 1) AddFalseGdsLine(session, t);
}

} // namespace

void WriteMinuteTrains(TTrainTable& table, TFinderMinute& m, TTrainNumbers& numbers,
                       TZB3Statistics& statistics, TWrittenTotals& totals, TMinuteTrains& minute,
                       TSlotState& session, const TTrackingParams& params) {
    // Each pass picks the live ended train with the smallest Start above the last start written.
    // Ties keep the lower slot, because only a strictly smaller Start replaces `next`. For
    // example, starts 50, 20, 20 in slots 1..3 write slot 2 and then slot 1, and slot 3 is never
    // written. A train whose Start is 0 or below is never written either.
    int32_t lastStart = 0;
    for (;;) {
        int next = 0;
        for (int s = 1; s <= table.n; ++s) {
            const TC2rec& t = table[s];
            if (t.Act > 0 && t.Ended && t.Start > lastStart &&
                (next == 0 || t.Start < table[next].Start))
                next = s;
        }
        if (next == 0) break;
        lastStart = table[next].Start;
        WriteTrain(table[next], m, numbers, statistics, totals, minute, session, params);
        table.Clear(next);
    }
    // Trains not written (not ended, or starting with a train already written) go as well:
    // the table starts every minute empty.
    table.ClearAll();
}

} // namespace zebo
