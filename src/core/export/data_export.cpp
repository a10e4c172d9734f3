// ExportDataFrom: one pass of the record reader over the export's range, closing a period line
// at each period end.
#include "core/export/data_export.h"

#include "core/export/export_output.h"

#include "core/filters/filter_controls.h"
#include "core/shell/logger_values.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zebo {

namespace {

// Rounding to the nearest integer, halves to even (the default rounding mode).
int64_t Round(double x) {
    // For example, 2.5 rounds to 2 and 3.5 rounds to 4.
    return static_cast<int64_t>(std::nearbyint(x));
}

// These data types read trains, so only ZB3 files can supply them. Types 3 and 6 take any file
// type.
bool NeedsZB3(int type) {
    return type == 0 || type == 1 || type == 2 || type == 4 || type == 5 || type == 7;
}

// periodIndex is clamped to 0..5, so any value indexes both tables. For example, type 0 with P =
// 60 gives "...per 60mins.  Time shown is end of period".
std::string DataTypeDescription(int type, int periodIndex, int64_t P) {
    static const char* const kClickCounts[6] = {
        "Click counts for each minute.",     "Click counts for each 10mins clock time.",
        "Click counts for each clock hour.", "Click counts for quarters of tidal cycle.",
        "Click counts for each day.",        "Clicks in whole file"};
    static const char* const kDurations[6] = {
        "Train duration in each minute.",     "Train duration in each 10mins clock time.",
        "Train duration in each clock hour.", "Train duration in quarters of tidal cycle.",
        "Train duration in each day.",        "Train duration in whole file"};
    const std::string ending = "mins.  Time shown is end of period";
    const int i = std::clamp(periodIndex, 0, 5);
    switch (type) {
    case 0:
        return "DPM Train Detection-positive minutes per " + std::to_string(P) + ending;
    case 1:
        return "DP10M Train Detection-positive 10minutes per " + std::to_string(P) + ending;
    case 2:
        return "DPH Train Detection-positive hours per " + std::to_string(P) + ending;
    case 3:
        return kClickCounts[i];
    case 4:
        return kDurations[i];
    case 5:
        return "Inter-click intervals in microseconds";
    case 6:
        return "Noise measures";
    default:
        return "Mean values for periods of " + std::to_string(P) + "mins";
    }
}

// The sums of one period.
struct TPeriodSums {
    // What counts as a unit depends on the type: minutes, 10-minute blocks or hours that held a
    // click.
    int64_t positiveUnits = 0;
    int64_t clicksInPeriod = 0;
    // The sum of each minute's NClxInMin, which counts every click before the filters;
    // clicksInPeriod counts only the clicks delivered.
    int64_t allClicks = 0;
    int64_t minsOn = 0;
    int64_t minsInPeriod = 0;
    int64_t angleSum = 0;
    int64_t tempSum = 0;
    int64_t tempMins = 0;
    int64_t landmarkSum = 0;
    // Units of 65,536 ticks (183 per minute), missing from the ends of truncated minutes.
    int64_t lostUnits = 0;
    // In 5 µs ticks: the span from each train's first to last click within a minute.
    int64_t durationSum = 0;
    double sqSumPeriod = 0;
    int64_t nClkSq = 0;
    int64_t pminSum = 0;
    int64_t nPmin = 0;
};

// The values of the minute being read that its line shows.
struct TMinuteValues {
    int sonarRisk = 0;
    int sedNoiseKHz = 0;
    std::array<int, 6> sighted{};
};

// Handles one file slot for one run. sums_ collects a period's values; clicksInMin_, sqSum_ and
// limitTime_ hold the values of one minute; trainFirst_ and trainLast_ are indexed by click class,
// that is, by train number.
class TDataExport {
public:
    TDataExport(TExportSession& s, UserInterface& ui, int FN)
        : s_(s), ui_(ui), c_(s.Export), f_(s.Fs[static_cast<size_t>(FN)]), FN_(FN),
          type_(s.Export.ExpWhatRadioGp), P_(ExportPeriodMinutes(s.Export.ExpPeriodRadioGp)),
          all_(s.Export.ExpPeriodRadioGp == 5), tidy_(s.Export.TidyTables),
          isZB3_(f_.FileType == ftZB3), isZB1_(f_.FileType == ftZB1),
          sep_(s.Format.DecimalSeparator) {}

    TExportResult Run(const std::string& defaultName);

private:
    void Range();
    bool WriteHeaderBlock();
    void AccountMinute();
    bool OnClick(int cls);
    // The minute ends (a minute record or the end); false when the output failed.
    bool CloseMinute(bool isEnd);
    bool WritePeriodLine();
    std::string Prefix() const { return f_.ShortName + "\t" + ExportTimeColumns(s_, cur_); }
    bool Write(const std::string& line) {
        if (!WriteExportLine(s_, line)) return false;
        ++lines_;
        return true;
    }
    // Polls the user's stop request and makes it sticky in the session's StopFlag.
    bool Stopping() {
        if (ui_.StopRequested()) s_.StopFlag = true;
        return s_.StopFlag;
    }

    TExportSession& s_;
    UserInterface& ui_;
    TExportControls& c_;
    TFileRec& f_;
    int FN_;
    int type_;
    int64_t P_;
    bool all_;
    bool tidy_;
    bool isZB3_;
    bool isZB1_;
    char sep_;

    int64_t start_ = 0, end_ = 0, cur_ = 0, periodEnd_ = 0;
    int64_t lines_ = 0;
    int clicksInMin_ = 0;
    bool clickSeen_ = false;
    int limitTime_ = 0;
    float sqSum_ = 0;
    TPeriodSums sums_;
    TMinuteValues minute_;
    std::array<int, 128> trainFirst_{};
    std::array<int, 128> trainLast_{};
};

// The start and end come from the selected time, the stored process range, or the logged range,
// and are clamped to the logged minutes.
void TDataExport::Range() {
    if (c_.ExportSelectedTime) {
        start_ = s_.RangeStartMin;
        end_ = s_.RangeEndMin;
    } else if (c_.ExportSavedTime) {
        start_ = f_.StoredFirstProcessMin;
        end_ = f_.StoredLastProcessMin;
    } else {
        start_ = f_.FirstLoggedMin;
        end_ = f_.LastLoggedMin;
    }
    // Minutes outside the file have no records to count.
    start_ = std::max(start_, f_.FirstLoggedMin);
    end_ = std::min(end_, f_.LastLoggedMin);
    // The modulo is kept non-negative so that the period boundaries align with clock blocks. For
    // example, with P = 60 and start = 125, inBlock = 5 and periodEnd_ = 179, so the first period
    // is 125..179 and the next is 180..239.
    const int64_t inBlock = ((start_ % P_) + P_) % P_;
    // "all" is one period: it closes at the range's end or the end of the data.
    periodEnd_ = all_ ? std::numeric_limits<int64_t>::max() / 2
                      : (P_ == 1 ? start_ : start_ + (P_ - 1) - inBlock);
}

bool TDataExport::WriteHeaderBlock() {
    // Tidy tables and tables without spreadsheet headers get only the column header.
    if (c_.OmitSpreadsheetHeaders || tidy_) return true;
    const bool toResults = c_.FileOrJotter != 0;
    // Output sent to the Results gets a blank line first, to separate this file's block from the
    // previous one.
    if (toResults && !WriteExportLine(s_, "")) return false;
    std::vector<std::string> block;
    block.push_back(f_.ShortName);
    block.push_back("Zebo " + std::to_string(f_.ZeboID));
    block.push_back(MinuteDateText(start_, s_.Format));
    block.push_back(MinuteDateText(end_, s_.Format));
    if (P_ >= 2) {
        // A period holds the minutes of its clock block that lie in the range: the first from
        // the start to its block's end, the last from its block's start to the last minute
        // exported; "all" and a range inside one block hold the whole range.
        const int64_t rangeMins = std::max<int64_t>(end_ - start_ + 1, 0);
        int64_t first = rangeMins, last = rangeMins;
        if (!all_) {
            // For example, with P = 60, start = 125 and end = 250: rangeMins = 126, first =
            // min(55, 126) = 55 and last = min(11, 126) = 11.
            first = std::min(P_ - ((start_ % P_) + P_) % P_, rangeMins);
            last = std::min(((end_ % P_) + P_) % P_ + 1, rangeMins);
        }
        block.push_back("Mins in first time period =\t" + std::to_string(first));
        block.push_back("Mins in last time period =\t" + std::to_string(last));
    }
    RefreshFilterTexts(s_);
    block.push_back(s_.Filters.ClickFilterText.empty() ? "No click filters"
                                                       : s_.Filters.ClickFilterText);
    if (f_.FileType == ftZB2 || f_.FileType == ftZB3) block.push_back(s_.Filters.TrainFilterText);
    block.push_back(DataTypeDescription(type_, c_.ExpPeriodRadioGp, P_));
    // Header lines are not data lines: they are not counted.
    for (const std::string& line : block)
        if (!WriteExportLine(s_, line)) return false;
    return true;
}

// Called as each minute begins, once after positioning and then after each minute record. It takes
// that minute's record values and clears the per-minute counters that its clicks will add to.
void TDataExport::AccountMinute() {
    clicksInMin_ = 0;
    sqSum_ = 0;
    ++sums_.minsInPeriod;
    if (f_.MinON) {
        ++sums_.minsOn;
        sums_.angleSum += AngleToDegrees(f_.AngleN);
        if (f_.DegC >= 1) {
            ++sums_.tempMins;
            sums_.tempSum += f_.DegC;
        }
        if (f_.LandmarkScore >= 1) sums_.landmarkSum += f_.LandmarkScore;
    }
    sums_.allClicks += f_.NClxInMin;
    // The minute is missing the cells from its last click's cell up to 183.
    if (f_.MinTruncated) sums_.lostUnits += 183 - f_.LastClkTimeInMin;
    // The line of a period shows the environment of the period's last minute.
    minute_.sonarRisk = *std::max_element(f_.BandSonarRisk.begin(), f_.BandSonarRisk.end());
    minute_.sedNoiseKHz = f_.SedNoiseKHz;
    minute_.sighted = f_.SightedSp;
}

bool TDataExport::OnClick(int cls) {
    clickSeen_ = true;
    ++clicksInMin_;
    const int tick = f_.NrTime.FiveMuSec;
    // In ZB1 files, a minute that reaches its click limit ends early. limitTime_ keeps the
    // 65,536-tick cell reached, at least 1, so that CloseMinute can scale the minute up to a whole
    // minute.
    if (isZB1_ && clicksInMin_ == f_.FileMinutecountLimit) limitTime_ = std::max(1, tick / 65'536);
    const auto t = static_cast<size_t>(cls);
    switch (type_) {
    // The first click of a train sets trainFirst_ and later clicks move trainLast_. A train with
    // one click keeps trainLast_ at 0 and adds no duration.
    case 4:
        if (trainFirst_[t] == 0)
            trainFirst_[t] = tick;
        else
            trainLast_[t] = tick;
        break;
    // For example, d = 100 ticks is written as 500 microseconds and 2000.0 clicks per second.
    case 5:
        if (trainLast_[t] >= 1) {
            // Clicks out of time order or at the same tick give no interval.
            const int d = tick - trainLast_[t];
            if (d >= 1 && !Write(Prefix() + std::to_string(cls) + "\t" + std::to_string(d * 5) +
                                 "\t" + FormatFixed(200'000.0 / d, 4, 1, sep_)))
                return false;
        }
        trainLast_[t] = tick;
        break;
    case 6: {
        const float pa = f_.NrClk.MaxPascals;
        sqSum_ += pa * pa;
        ++sums_.nClkSq;
        // Only clicks with NinClstr of at least 4 contribute to the Pmin mean (the MMM column).
        if (f_.NrClk.NinClstr >= 4) {
            sums_.pminSum += f_.NrClk.Pmin;
            ++sums_.nPmin;
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool TDataExport::CloseMinute(bool isEnd) {
    // A period closes at its clock end, at the end of the data, or at the range's last minute. The
    // next period's end is one period later.
    const bool close = cur_ >= periodEnd_ || isEnd || cur_ == end_;
    if (close) {
        periodEnd_ += P_;
        ui_.ProcessMessages();
    }
    // The last minute exported ends its 10-minute block and hour as the end of the data does.
    const bool last = isEnd || cur_ == end_ || all_;
    switch (type_) {
    case 0:
        if (clickSeen_) {
            ++sums_.positiveUnits;
            clickSeen_ = false;
        }
        break;
    case 1:
    case 2:
        // For example, cur_ = 129 closes the 10-minute block 120..129. A partial block at the end
        // of the range counts when the period closes there.
        if (clickSeen_ &&
            (cur_ % (type_ == 1 ? 10 : 60) == (type_ == 1 ? 9 : 59) || (last && close))) {
            ++sums_.positiveUnits;
            clickSeen_ = false;
        }
        break;
    case 3:
        sums_.clicksInPeriod += clicksInMin_;
        break;
    case 4:
        sums_.clicksInPeriod += clicksInMin_;
        if (clickSeen_) {
            // Durations are summed per minute and the arrays cleared, so a train that spans
            // minutes contributes a separate duration in each minute.
            for (size_t t = 5; t < 128; ++t)
                if (trainFirst_[t] >= 1 && trainLast_[t] >= 1)
                    sums_.durationSum += trainLast_[t] - trainFirst_[t];
            trainFirst_.fill(0);
            trainLast_.fill(0);
            clickSeen_ = false;
        }
        break;
    case 5:
        // Intervals are never taken across a minute boundary.
        trainLast_.fill(0);
        break;
    case 6:
        if (limitTime_ >= 1) {
            // For example, if the limit was reached in cell 45 with 500 clicks, the count becomes
            // round(500 / 45 × 183) = 2033. The squared sum is scaled by the same factor.
            clicksInMin_ =
                static_cast<int>(Round(static_cast<double>(clicksInMin_) / limitTime_ * 183));
            sqSum_ = sqSum_ / static_cast<float>(limitTime_) * 183;
            limitTime_ = 0;
        }
        sums_.clicksInPeriod += clicksInMin_;
        sums_.sqSumPeriod += sqSum_;
        break;
    default:
        sums_.clicksInPeriod += clicksInMin_;
        if (clickSeen_) {
            ++sums_.positiveUnits;
            clickSeen_ = false;
        }
        break;
    }
    if (!close) return true;
    bool ok = true;
    // Intervals are written as they are found; a period of intervals has no line of its own.
    if (type_ != 5 && (!c_.DropBlanksChkBox || sums_.clicksInPeriod > 0 || sums_.durationSum > 0 ||
                       sums_.positiveUnits > 0))
        ok = WritePeriodLine();
    sums_ = TPeriodSums{};
    return ok;
}

// The columns must match ExportColumnHeader for the same type, tidy setting and sightings choice.
bool TDataExport::WritePeriodLine() {
    const TPeriodSums& p = sums_;
    auto n = [](int64_t v) { return std::to_string(v); };
    std::string v;
    switch (type_) {
    case 0:
    case 1:
    case 2:
        v = n(p.positiveUnits) + "\t" + n(p.allClicks) + "\t" + n(p.minsOn);
        break;
    case 3:
        v = isZB3_ || tidy_ ? n(p.clicksInPeriod) + "\t" + n(p.allClicks) + "\t" + n(p.minsOn)
                            : n(p.clicksInPeriod) + "\t" + n(p.minsOn);
        break;
    case 4:
        // 5 µs ticks divided by 200 give milliseconds. For example, 30,000 ticks are 150 ms.
        v = n(Round(static_cast<double>(p.durationSum) / 200)) + "\t" + n(p.clicksInPeriod) + "\t" +
            n(p.allClicks) + "\t" + n(p.minsOn);
        break;
    case 6: {
        // Divisors are floored at 1, so a period with no ON minutes gives zeros instead of a
        // division by zero.
        const double m = static_cast<double>(std::max<int64_t>(p.minsOn, 1));
        v = n(Round(static_cast<double>(p.clicksInPeriod) / m)) + "\t" +
            n(Round(p.sqSumPeriod / m)) + "\t" +
            FormatFixed(p.sqSumPeriod / static_cast<double>(std::max<int64_t>(p.nClkSq, 1)), 12, 1,
                        sep_) +
            "\t" +
            FormatFixed(static_cast<double>(p.pminSum) /
                            static_cast<double>(std::max<int64_t>(p.nPmin, 1)),
                        12, 1, sep_) +
            "\t" + n(p.nPmin);
        break;
    }
    default: {
        // A period that accounted no minute writes no line for the mean types.
        if (p.minsInPeriod < 1) return true;
        v = FormatFixed(static_cast<double>(p.tempSum) / 5 /
                            static_cast<double>(std::max<int64_t>(p.tempMins, 1)),
                        3, 1, sep_) +
            "\t" +
            FormatFixed(static_cast<double>(p.angleSum) /
                            static_cast<double>(std::max<int64_t>(p.minsOn, 1)),
                        3, 1, sep_) +
            "\t" + n(p.minsOn) + "\t" + n(p.positiveUnits) + "\t";
        if (p.minsOn < 1) {
            // Rates per ON minute do not exist; a tidy table leaves them empty and says why in
            // its own column.
            v += tidy_ ? "\t\t" : "0m ON\t\t";
        } else {
            const double on = static_cast<double>(p.minsOn);
            v += FormatFixed(static_cast<double>(p.clicksInPeriod) / on, 8, 2, sep_) + "\t" +
                 n(Round(static_cast<double>(p.allClicks) / on)) + "\t" +
                 n(Round(static_cast<double>(p.lostUnits) * 100 / 183 / on));
        }
        v += "\t" + n(minute_.sonarRisk) + "\t" + n(minute_.sedNoiseKHz) + "\t" + n(p.landmarkSum);
        if (tidy_) v += p.minsOn < 1 ? "\t0m ON" : "\t";
        // Code 0 is no annotation; names are kept in ISO 8859-1.
        if (P_ == 1 && c_.ExportSightingsText)
            for (int code : minute_.sighted)
                v += "\t" + (code == 0 ? std::string() : Latin1ToUtf8(s_.SpeciesNames[code]));
        break;
    }
    }
    return Write(Prefix() + v);
}

// Run first checks for refusals, then creates the output name, writes the header block and column
// header, and then reads the records once. Minute records close minutes and periods; click records
// feed OnClick.
TExportResult TDataExport::Run(const std::string& defaultName) {
    TExportResult r;
    r.OutputName = defaultName;
    auto refuse = [&](TExportStatus status, std::string reason) {
        r.Status = status;
        r.Reason = std::move(reason);
        return r;
    };
    // Nothing can be read from an empty slot.
    if (!f_.Open) return refuse(TExportStatus::NotOpen, "no file in slot " + std::to_string(FN_));

    // 1. Refusals.
    if (NeedsZB3(type_) && !isZB3_) {
        ui_.ShowTimedMessage(10'000, "This data type can only be exported from .ZB3 files");
        s_.AddResult(f_.ShortName + "  -  not a ZB3 file");
        return refuse(TExportStatus::NotZB3, "not a ZB3 file: this data type needs one");
    }
    RefreshFilterTexts(s_);
    const std::string& clickFilters = s_.Filters.ClickFilterText;
    // Durations and intervals need every click of a train, so any click filter would distort them.
    if ((type_ == 4 || type_ == 5) && !clickFilters.empty() && clickFilters != "No click filters") {
        ui_.ShowMessage("Please remove all click filters \r\nand then try again");
        return refuse(TExportStatus::ClickFiltersInForce,
                      "click filters are in force: this data type needs all clicks");
    }

    // 2. Output name.
    ExpWhatRadioGpClick(s_, ui_, c_.ExpWhatRadioGp);
    // P_ and all_ are read again after ExpWhatRadioGpClick, so the period values used are those in
    // force after that call.
    P_ = ExportPeriodMinutes(c_.ExpPeriodRadioGp);
    all_ = c_.ExpPeriodRadioGp == 5;
    TExportOutput& out = s_.ExportOutput;
    if (c_.FileOrJotter == 0 && !out.OutputStarted) {
        const std::string name = ExportOutputName(s_, f_.Name, !c_.OverwriteExisting);
        if (!CreateExportOutput(s_, ui_, name))
            return refuse(TExportStatus::CreateFailed,
                          "cannot create " + name + ": " + out.FailureText);
        r.OutputName = name;
    }
    auto writeFailed = [&] {
        return refuse(TExportStatus::WriteFailed,
                      "cannot write " + (out.FinalName.empty() ? r.OutputName : out.FinalName) +
                          ": " + out.FailureText);
    };

    // 3. Range; 4. header block; 5. column header.
    Range();
    if (!WriteHeaderBlock()) return writeFailed();
    if (!out.OutputStarted) {
        if (!WriteExportLine(s_, ExportColumnHeader(s_, f_.FileType))) return writeFailed();
        // With SeparateFiles set, OutputStarted stays false, so the next file creates its own
        // output and writes its own column header.
        out.OutputStarted = !c_.SeparateFiles;
    }

    // 6. Progress, 120 steps at most.
    const std::string progressText = "Exporting from " + f_.ShortName;
    c_.ProgressLbl = progressText;
    ui_.ProgressStart(progressText, end_, start_);
    const int64_t progressStep = std::max<int64_t>((end_ - start_) / 120, 1);
    int64_t nextProgress = start_ + progressStep;

    // 7. The first minute as positioning leaves it.
    bool stopped = false;
    if (start_ <= end_) {
        SeekSlot(s_, ui_, FN_, start_, 0);
        cur_ = start_;
        // The start minute is accounted here, because its minute record was already passed in
        // positioning.
        if (f_.InPlay) AccountMinute();
        // 8. The read loop.
        while (f_.InPlay) {
            ReadNext(s_, ui_, FN_);
            int cls = f_.NRtypeN;
            // Play ends at the end marker, at the range's end, or where the file cannot be read
            // on: each ends the data.
            if (!f_.InPlay) cls = rcEnd;
            if (cls < 128) {
                if (!OnClick(cls)) return writeFailed();
                continue;
            }
            if (cls != rcMinute && cls != rcEnd) continue;
            const bool isEnd = cls == rcEnd;
            if (!CloseMinute(isEnd)) return writeFailed();
            // With all_ set, the single period has just closed at the last minute, so reading
            // stops there.
            if (isEnd || (all_ && cur_ == end_)) break;
            ++cur_;
            if (cur_ > end_) break;
            AccountMinute();
            if (cur_ >= nextProgress) {
                ui_.ProgressStep(cur_);
                ui_.ProcessMessages();
                nextProgress = cur_ + progressStep;
            }
            // The stop request is checked once per minute, after that minute has been accounted.
            if (Stopping()) {
                stopped = true;
                break;
            }
        }
    }
    r.Lines = lines_;
    if (stopped) {
        c_.ProgressLbl = " Data export stopped";
        ui_.ProgressEnd(c_.ProgressLbl);
        return refuse(TExportStatus::Stopped, "stopped");
    }
    // 10.
    c_.ProgressLbl = " Data export completed";
    ui_.ProgressEnd(c_.ProgressLbl);
    return r;
}

} // namespace

// The time columns must match what Prefix writes through ExportTimeColumns, and the remaining
// columns must match WritePeriodLine.
std::string ExportColumnHeader(const TExportSession& s, TFileType fileType) {
    const TExportControls& c = s.Export;
    const std::string unit = c.DayOrMinGp == 1 ? "JulianDay" : "Minute";
    std::string h;
    switch (c.ExportTimeFormatsGp) {
    case 0:
        h = "File\tChunkEnd\t";
        break;
    case 1:
        h = "File\t" + unit + "\t";
        break;
    case 2:
        h = "File\tChunkEnd\t" + unit + "\t";
        break;
    default:
        h = "File\t";
        break;
    }
    switch (c.ExpWhatRadioGp) {
    case 0:
        return h + "DPM\tNall\tMinsOn";
    case 1:
        return h + "DP10M\tNall\tMinsOn";
    case 2:
        return h + "DPH\tNall\tMinsOn";
    case 3:
        return h + (fileType == ftZB3 || c.TidyTables ? "Nfiltered\tNall\tMinsOn" : "Nclx\tMinsOn");
    case 4:
        return h + "Millisecs\tNfiltered\tNall\tMinsOn";
    case 5:
        return h + "TrainN\tICIus\tClicks/s";
    case 6:
        return h + "Clx/m\tSumPa.sq/m\tmeanClkPa.sq\tMMM\tnMMM";
    default: {
        h += "Temp\tAngle\tMinutesON\tDPM\tNfiltered/m\tNall/m\t%TimeLost\tSonarRisk\t"
             "kHz_continuous_noise\tLandmarkSeq_total";
        if (c.TidyTables) h += "\tNote";
        if (ExportPeriodMinutes(c.ExpPeriodRadioGp) == 1 && c.ExportSightingsText)
            h += "\tobs1\tobs2\tobs3\tobs4\tobs5\tobs6";
        return h;
    }
    }
}

TExportResult ExportDataFrom(TExportSession& s, UserInterface& ui, int FN,
                             const std::string& defaultName) {
    // The slot number is checked before it indexes s.Fs, so an out-of-range FN returns NotOpen.
    if (FN < 1 || FN > kMaxSlots) {
        TExportResult r;
        r.Status = TExportStatus::NotOpen;
        r.Reason = "no such slot";
        return r;
    }
    return TDataExport(s, ui, FN).Run(defaultName);
}

} // namespace zebo
