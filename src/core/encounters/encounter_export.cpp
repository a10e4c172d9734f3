// The encounter export of one file pair: a pass over the ZB3 file that cuts it into encounters
// and writes the ".T" line of each, then a pass over the ZB1 minutes of each encounter that
// writes its ".A" line.
#include "core/encounters/encounter_export.h"

#include "core/filters/filter_controls.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zebo {

namespace {

// An encounter is written when its histogram total exceeds the filter set's minimum, which
// nothing sets: every encounter with a positive total.
constexpr int kMinClxInEnc = 0;

// The accumulators of one encounter.
struct TEncAccumulators {
    int nClx = 0;
    int ncycSum = 0;
    int pkSum = 0;
    TEncHistogram kHzHist{};
    int total = 0;
    int upN = 0, upSum = 0;
    int downN = 0, downSum = 0;
    TEncHistogram prfHist{};
    std::array<int, 4> qCount{};
    int sonarMins = 0, sedMins = 0;
    int trainFirst = 0, trainLast = 0, tpSum = 0;
    int train = -1; // the train of the current segment; a new encounter starts a new one

    // The click's frequency, amplitude and sweep, on either side.
    void AddClick(const tClk& k) {
        ++nClx;
        ncycSum += k.Ncyc;
        // The bin gains ten times the click's MaxPascals, rounded, so the kHz histogram is
        // weighted by amplitude rather than counting clicks.
        kHzHist[Bin(k.avF)] += static_cast<int>(std::nearbyint(double{k.MaxPascals} * 10.0));
        // An end frequency above avF counts as an upward sweep and one below as a downward sweep;
        // equal values count as neither.
        if (k.avF < k.EndFreq) {
            ++upN;
            upSum += k.EndFreq - k.avF;
        } else if (k.EndFreq < k.avF) {
            ++downN;
            downSum += k.avF - k.EndFreq;
        }
    }
    // Out-of-range values fall in bin 0 or bin 255.
    static size_t Bin(int v) { return static_cast<size_t>(std::clamp(v, 0, 255)); }
};

std::string N(int64_t v) {
    return std::to_string(v);
}

// The sweep fields: per cent up, mean rise, per cent down, mean fall.
std::string SweepFields(const TEncAccumulators& a) {
    // Every denominator is at least 1, and integer division truncates: 3 up of 8 clicks gives 37.
    const int n = std::max(a.nClx, 1);
    return N(100 * a.upN / n) + "\t" + N(a.upSum / std::max(a.upN, 1)) + "\t" +
           N(100 * a.downN / n) + "\t" + N(a.downSum / std::max(a.downN, 1));
}

std::string SpectrumFields(const TEncSpectrumStats& st) {
    return N(st.Q12) + "\t" + N(st.Median) + "\t" + N(st.Q87) + "\t" + N(st.Mode);
}

// Exports the file pair in slots 1 and 2; ReadZB3 must run first because ReadZB1 walks the
// encounters it collects in encs_.
class TPairExport {
public:
    TPairExport(TEncounterSession& s, UserInterface& ui, const TEncounterExportOptions& o)
        : s_(s), ui_(ui), o_(o), f1_(s.Fs[1]), f2_(s.Fs[2]) {}

    void Run() {
        gap_ = SilentGapEditChange(s_);
        ReadZB3();
        ReadZB1();
    }
    int Encounters() const { return static_cast<int>(encs_.size()); }

private:
    void ReadZB3();
    void ReadZB1();
    void ZB3Click();
    void CloseEncounter();
    std::string ZB3Line();
    std::string ZB1Line(int encN);
    void SetUnclassed(bool on) {
        if (s_.Filters.Box(fbUnclassedBox) != on) FilterBoxClick(s_, ui_, fbUnclassedBox, on);
    }
    bool Graphs() const { return s_.Export.ShowEncGraphs && o_.ShowGraph != nullptr; }
    // STOP within a pair only turns the graphs off.
    void PollStop() {
        ui_.ProcessMessages();
        if (ui_.StopRequested()) s_.StopFlag = true;
        // The flag is cleared again, so a stop within a pair turns only the graphs off and the
        // pair runs to its end.
        if (s_.StopFlag) {
            s_.Export.ShowEncGraphs = false;
            s_.StopFlag = false;
        }
    }

    TEncounterSession& s_;
    UserInterface& ui_;
    const TEncounterExportOptions& o_;
    TFileRec& f1_;
    TFileRec& f2_;
    int gap_ = 10;
    std::vector<TEnc> encs_;
    TEncAccumulators a_;
    bool inEncounter_ = false;
    // c_ is the current minute, advanced once per minute marker from the start of the range.
    int64_t c_ = 0, encStart_ = 0, lastClassified_ = 0;
};

void TPairExport::ZB3Click() {
    const tClk& k = f2_.NrClk;
    if (!inEncounter_) {
        encStart_ = c_;
        inEncounter_ = true;
        // Clicks of unclassified trains count while an encounter is open.
        SetUnclassed(true);
    }
    // Only classified clicks move the end, so unclassified clicks neither lengthen an encounter
    // nor hold it open past the gap.
    if (k.SpClass != spUnClassed) lastClassified_ = c_;
    ++a_.prfHist[TEncAccumulators::Bin(std::min(k.avPRF, 255))];
    // A change of record type counts as a new train: the previous train's span in FiveMuSec units
    // goes into tpSum, and a trainFirst of 0 counts as no train yet.
    if (f2_.NRtypeN != a_.train) {
        if (a_.trainFirst > 0) a_.tpSum += a_.trainLast - a_.trainFirst;
        a_.trainFirst = f2_.NrTime.FiveMuSec;
        a_.train = f2_.NRtypeN;
    }
    a_.trainLast = f2_.NrTime.FiveMuSec;
    a_.pkSum += k.MaxPk;
    ++a_.qCount[static_cast<size_t>(std::clamp(k.Qn, 0, 3))];
    a_.AddClick(k);
}

void TPairExport::CloseEncounter() {
    SetUnclassed(false);
    if (a_.trainFirst > 0) a_.tpSum += a_.trainLast - a_.trainFirst;
    a_.total = EncounterHistogramTotal(a_.kHzHist);
    // An encounter with no positive total is dropped without a line; the accumulators are reset
    // whenever they hold a click.
    if (a_.total > kMinClxInEnc) {
        PollStop();
        s_.ReportMemo1.Add(ZB3Line());
        encs_.push_back({static_cast<int32_t>(encStart_), static_cast<int32_t>(lastClassified_)});
    }
    if (a_.nClx > 0) a_ = TEncAccumulators{};
    inEncounter_ = false;
}

std::string TPairExport::ZB3Line() {
    // Called before the push_back, so this is the next encounter's number.
    const int encN = Encounters() + 1;
    const TEncSpectrumStats kHz = SpectrumStatistics(a_.kHzHist, a_.total);
    // The ".T" spectrum's peaks are only drawn.
    if (Graphs()) o_.ShowGraph(false, encN, FindSpectralPeaks(a_.kHzHist, false));
    const TClickRateStats rate = ClickRateStatistics(a_.prfHist, a_.nClx);
    const int n = std::max(a_.nClx, 1);
    // Minutes counts both ends: start 100 and last classified 104 give 5; qCount is written from
    // index 3 down to 0, for 27 fields in all.
    return f2_.ShortName + "\t" + N(encN) + "\t" + MinuteDateText(encStart_, s_.Format) + "\t" +
           N(encStart_) + "\t" + N(lastClassified_ - encStart_ + 1) + "\t" + N(a_.nClx) + "\t" +
           N(a_.tpSum) + "\t" + N(a_.ncycSum / n) + "\t" + N(a_.pkSum / n) + "\t" +
           SpectrumFields(kHz) + "\t" + SweepFields(a_) + "\t" + N(rate.Q25) + "\t" +
           N(rate.Median) + "\t" + N(rate.Q75) + "\t" + rate.ModeText + "\t" + N(a_.qCount[3]) +
           "\t" + N(a_.qCount[2]) + "\t" + N(a_.qCount[1]) + "\t" + N(a_.qCount[0]) + "\t" +
           N(a_.sonarMins) + "\t" + N(a_.sedMins);
}

void TPairExport::ReadZB3() {
    s_.Encounters.ExportEncountersBtnCaption = "reading ZB3";
    // The whole file, the selected range or the stored processing range, in that order of
    // preference.
    int64_t start = f2_.FirstLoggedMin, end = f2_.LastLoggedMin;
    if (s_.Export.ExportSelectedTime) {
        start = s_.RangeStartMin;
        end = s_.RangeEndMin;
    } else if (s_.Export.ExportSavedTime) {
        start = f2_.StoredFirstProcessMin;
        end = f2_.StoredLastProcessMin;
    }
    ui_.ProgressStart("Encounters in " + f2_.ShortName, end, start);
    s_.ScreenCursor = {static_cast<int32_t>(start), 0};
    SeekAllSlots(s_, ui_, start, 0);
    c_ = start;
    lastClassified_ = start;
    while (c_ <= end) {
        ReadNext(s_, ui_, 2);
        // Play ends at the end marker, past the range or where the file cannot be read on.
        const int cls = f2_.InPlay ? f2_.NRtypeN : rcEnd;
        if (cls < 128) {
            ZB3Click();
            continue;
        }
        // Other record types are skipped without advancing the minute.
        if (cls != rcMinute && cls != rcEnd) continue;
        if (inEncounter_) {
            if (f2_.MinSonarRisk > 0) ++a_.sonarMins;
            if (f2_.SedNoiseKHz > 0) ++a_.sedMins;
        }
        // With a gap of 10 and the last classified click at minute 50, the encounter closes at
        // minute 61.
        if (c_ - lastClassified_ > gap_ || cls == rcEnd) CloseEncounter();
        if (cls == rcEnd) break;
        ++c_;
        ui_.ProgressStep(c_);
    }
    // An encounter still open where the range ends closes there.
    if (inEncounter_) CloseEncounter();
    ui_.ProgressEnd("");
}

std::string TPairExport::ZB1Line(int encN) {
    const TEncSpectrumStats kHz = SpectrumStatistics(a_.kHzHist, a_.total);
    const TSpectralPeaks p = FindSpectralPeaks(a_.kHzHist, true);
    if (Graphs()) o_.ShowGraph(true, encN, p);
    std::string line = N(a_.nClx) + "\t" + N(a_.ncycSum / std::max(a_.nClx, 1)) + "\t" +
                       SpectrumFields(kHz) + "\t" + SweepFields(a_);
    // Each of the five peaks gives two fields, left empty when the peak is missing, lower than 1
    // or the total is 0, so the columns stay aligned; height is scaled per 1024 of total, so 50 of
    // 800 gives 64.
    for (size_t k = 0; k < 5; ++k) {
        const bool has = k < p.Peaks.size() && p.Peaks[k].Height >= 1 && a_.total > 0;
        if (!has) {
            line += "\t\t";
            continue;
        }
        const double h = std::nearbyint(p.Peaks[k].Height * 1024.0 / a_.total);
        line += "\t" + N(static_cast<int64_t>(h)) + "\t" + N(p.Peaks[k].KHz);
    }
    // A zero trough is an empty field; with four troughs the line has the header's 24 fields.
    for (int t : p.Troughs) line += "\t" + (t == 0 ? std::string() : N(t));
    return line;
}

void TPairExport::ReadZB1() {
    s_.Encounters.ExportEncountersBtnCaption = "reading ZB1";
    // Cleared even when there are no encounters.
    a_ = TEncAccumulators{};
    if (encs_.empty()) return;
    s_.ScreenCursor = {encs_.front().Smin, 0};
    SeekAllSlots(s_, ui_, encs_.front().Smin, 0);
    int encN = 0;
    for (const TEnc& e : encs_) {
        ++encN;
        SeekAllSlots(s_, ui_, e.Smin, 0);
        a_ = TEncAccumulators{};
        // Reads slot 1 from each encounter's first minute until the end marker or the first record
        // timed after Emin.
        while (f1_.InPlay) {
            ReadNext(s_, ui_, 1);
            const int cls = f1_.InPlay ? f1_.NRtypeN : rcEnd;
            if (cls < 128)
                a_.AddClick(f1_.NrClk);
            else if (cls == rcMinute || cls == rcEnd)
                PollStop();
            if (cls == rcEnd || f1_.NrTime.Mn > e.Emin) break;
        }
        a_.total = EncounterHistogramTotal(a_.kHzHist);
        s_.ReportMemo2.Add(ZB1Line(encN));
    }
    // The cursor is left at the first encounter.
    s_.ScreenCursor = {encs_.front().Smin, 0};
}

} // namespace

std::string EncounterHeaderT() {
    return "File\tEncN\tStart\tStartM\tMinutes\tNClx.T\tTPsum\tavNcyc.T\tavSPL.T\tkHz12.5ile.T\t"
           "kHzMedian.T\tkHz87.5ile.T\tkHzMode.T\t%up.T\tavUp.T\t%down.T\tavDown.T\t"
           "Clks/s_25ile\tClks/s_median\tClks/s_75ile\tClks/s_mode\tHiQ\tModQ\tLoQ\t?Q\t"
           "NsonarMins\tNsedMins";
}

std::string EncounterHeaderA() {
    std::string h = "NClx.A\tavNcyc.A\tkHz12.5ile.A\tkHzMedian.A\tkHz87.5ile.A\tkHzMode.A\t%up.A\t"
                    "avUp.A\t%down.A\tavDown.A";
    // The 10 base names, 10 peak names and 4 trough names make the 24 of kEncounterFieldsA.
    for (int k = 1; k <= 5; ++k) h += "\tPkHt.A" + N(k) + "\tPkKHZ.A" + N(k);
    for (int k = 1; k <= 4; ++k) h += "\tKhzMin.A" + N(k);
    return h;
}

// Only an empty box is written back as "10"; other bad text counts as 10 and stays in the edit,
// and negative numbers pass through.
int SilentGapEditChange(TExportSession& s) {
    std::string t = TrimSpaces(s.Export.SilentGapEdit);
    if (t.empty()) {
        s.Export.SilentGapEdit = "10";
        t = "10";
    }
    int g = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), g);
    return ec == std::errc() && end == t.data() + t.size() ? g : 10;
}

bool RunEncounterExport(TEncounterSession& s, UserInterface& ui, const TEncounterExportOptions& o,
                        int* encounters) {
    // Zeroed first, so a refused pair reports no encounters.
    if (encounters != nullptr) *encounters = 0;
    if (!s.Fs[1].Open || s.Fs[1].FileType != ftZB1 || !s.Fs[2].Open || s.Fs[2].FileType != ftZB3) {
        ui.ShowTimedMessage(5'000, "Failed to open ZB1 and ZB3 : " + s.Fs[2].ShortName);
        return false;
    }
    TEncounterState& e = s.Encounters;
    e.ReportMemo1Shown = true;
    e.ReportMemo2Shown = true;
    e.CopyZB3AndZB1ReportBtnShown = true;
    EndBandStepping(s, ui);
    // The page control is hidden only when graphs will actually be drawn.
    if (s.Export.ShowEncGraphs && o.ShowGraph) e.PageControlHidden = true;
    TPairExport pair(s, ui, o);
    pair.Run();
    // Cleared after the pair so that a stop within it never reaches the batch.
    s.StopFlag = false;
    if (encounters != nullptr) *encounters = pair.Encounters();
    return true;
}

} // namespace zebo
