// The detection and noise summary of ZB3 files and the table of logger-days per calendar day.
#include "core/export/summaries.h"

#include "core/export/export_output.h"

#include "core/datafiles/records.h"
#include "core/filters/filter_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace zebo {

namespace {

std::string N(int64_t v) {
    return std::to_string(v);
}

// The threshold box as an integer; nothing (after the conversion error) when it is none.
std::optional<int> NoiseThreshold(const TExportSession& s, UserInterface& ui) {
    // An empty box, a non-number, trailing text, or a value too large for int is refused with a
    // message. "-5" is accepted.
    const std::string& text = s.Export.HourNoiseThresholdEdit;
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) {
        ui.ShowMessage("'" + text + "' is not a valid integer value");
        return std::nullopt;
    }
    return v;
}

// IgnoreFilters checked for a run, and as it was again on every way out of it.
class TIgnoreFiltersScope {
public:
    TIgnoreFiltersScope(TExportSession& s, UserInterface& ui)
        : s_(s), ui_(ui), was_(s.Filters.Box(fbIgnoreFilters)) {
        // The box is set through FilterBoxClick so its change handlers run, as a click would.
        FilterBoxClick(s_, ui_, fbIgnoreFilters, true);
    }
    ~TIgnoreFiltersScope() {
        // It is clicked back only when its state differs, so an unchanged box runs no handler.
        if (s_.Filters.Box(fbIgnoreFilters) != was_) FilterBoxClick(s_, ui_, fbIgnoreFilters, was_);
    }
    TIgnoreFiltersScope(const TIgnoreFiltersScope&) = delete;
    TIgnoreFiltersScope& operator=(const TIgnoreFiltersScope&) = delete;

private:
    TExportSession& s_;
    UserInterface& ui_;
    bool was_;
};

// The three detection flags of a minute, a block or an hour.
struct TDetFlags {
    bool nbAll = false, nbMod = false, dol = false;
    // The flags of a shorter period reach the longer one.
    void Take(const TDetFlags& inner) {
        if (inner.nbMod) {
            nbMod = true;
            nbAll = true;
        } else if (inner.nbAll) {
            nbAll = true;
        }
        if (inner.dol) dol = true;
    }
};

const char* const kNoiseHeader =
    "File\tDays\tWhole Hours\tMins ON\tAll Clks\t% >120kHz\tNoisy Hours\tTrunc Mins\t%TimeLost\t"
    "%NBHFall DPM\t%NBHFall DP10M\t%NBHFall DPH\t%NBHFmod DPM\t%NBHFmod DP10M\t%NBHFmod DPH\t"
    "%DolMod DPM\t%DolMod DP10M\t%DolMod DPH";
// There are 18 columns in kNoiseHeader. NoiseSummaryLine pads a too-short line to this many
// fields.
constexpr int kNoiseFields = 18;

} // namespace

// ---- Detection and noise summaries ----

TNoiseCounters SummariseNoise(TExportSession& s, UserInterface& ui, int threshold) {
    // Only slot 1 is read; the caller opens the file there first.
    TFileRec& f = s.Fs[1];
    TNoiseCounters c;
    // k is advanced once per minute record read, not taken from the record's time.
    int64_t k = f.FirstLoggedMin;
    // The end is the session's RangeEndMin, not the file's own end.
    const int64_t e = s.RangeEndMin;
    SeekAllSlots(s, ui, 0, 0);
    s.Export.ProgressLbl = "Exporting from " + f.ShortName;
    ui.ProgressStart(s.Export.ProgressLbl, e, k);
    // The progress bar moves about 120 times, at least once per minute. For example, k = 0 and e =
    // 1200 give a step of 10.
    const int64_t step = std::max<int64_t>((e - k) / 120, 1);
    int64_t mark = k;
    // A block is tallied, and counted in its denominator, only when its start was read.
    bool tenWhole = k % 10 == 0;
    bool hourWhole = k % 60 == 0;
    TDetFlags minute, block, hour;
    int hourModClicks = 0;
    int64_t hourNoiseSum = 0;
    while (f.InPlay && k <= e) {
        ReadNext(s, ui, 1);
        if (!f.InPlay) break; // the end record, or a minute past the range
        const int cls = f.NRtypeN;
        // Every class below 128 is taken as a click.
        if (cls < 128) {
            const tClk& clk = f.NrClk;
            // A Qn above 1 counts as moderate or high quality.
            const bool modOrHi = clk.Qn > 1;
            if (modOrHi) ++hourModClicks;
            if (clk.SpClass == spNBHF) {
                minute.nbAll = true;
                if (modOrHi) minute.nbMod = true;
            } else if (clk.SpClass == spNN && modOrHi) {
                minute.dol = true;
            }
            continue;
        }
        if (cls != rcMinute) continue;
        // Once the hour has had a click of Qn above 1, its later minutes add no noise and are not
        // counted as truncated. The sum and count are cleared only at the hour's end.
        if (hourModClicks == 0) hourNoiseSum += f.NClxInMin;
        c.allClicks += f.NClxInMin;
        if (f.MinON) {
            ++c.minsOn;
            if (hourModClicks == 0 && f.MinTruncated) {
                ++c.truncMins;
                // The lost units are later divided by minsOn × 1.8 to give a per cent. For
                // example, one truncated minute with its last click at 93 adds 90; with minsOn 100
                // that is 90/180 = 0.50 %.
                c.lostUnits += 183 - f.LastClkTimeInMin;
            }
        }
        block.Take(minute);
        // Minute 9 of a block ends it. The block's flags reach the hour before the block is
        // judged, so a partial first block still marks its hour.
        if (k % 10 == 9) {
            hour.Take(block);
            if (tenWhole) {
                ++c.tenCount;
                c.nbModTen += block.nbMod;
                c.nbAllTen += block.nbAll;
                c.dolModTen += block.dol;
            }
            tenWhole = true;
            block = {};
        }
        if (k % 60 == 59) {
            if (hourWhole) {
                ++c.hourCount;
                c.nbModHour += hour.nbMod;
                c.nbAllHour += hour.nbAll;
                c.dolModHour += hour.dol;
                if (hourNoiseSum > threshold) ++c.noisyHours;
            }
            hourWhole = true;
            hour = {};
            hourModClicks = 0;
            hourNoiseSum = 0;
        }
        // Minute flags are tallied for every minute record, whether ON or not.
        c.nbModMin += minute.nbMod;
        c.nbAllMin += minute.nbAll;
        c.dolModMin += minute.dol;
        minute = {};
        // Progress and STOP are checked once per step. A break leaves the counters part-filled;
        // the caller sees StopFlag and writes no line.
        if (mark < k) {
            ui.ProgressStep(k);
            mark += step;
            ui.ProcessMessages();
            if (ui.StopRequested()) s.StopFlag = true;
            if (s.StopFlag) break;
        }
        ++k;
    }
    return c;
}

std::string Above120kHzField(bool hasClx120, int clx120, int allClicks, char decimalSeparator) {
    // Without the file's statistics or without clicks there is no share to show.
    if (!hasClx120 || allClicks <= 0) return "";
    // For example, 30 of 1200 clicks gives "2.5".
    return FormatFixed(100.0 * clx120 / allClicks, 5, 1, decimalSeparator);
}

std::string NoiseSummaryHeader(bool tidy) {
    return std::string(kNoiseHeader) + (tidy ? "\tNote" : "");
}

std::string NoiseSummaryLine(const std::string& shortName, const TNoiseCounters& c, bool hasClx120,
                             int clx120, bool tidy, char decimalSeparator) {
    if (c.TooShort()) {
        if (!tidy) return "File duration too short";
        // The tidy form is the name plus 17 tabs (18 fields), then the note in the Note column.
        return shortName + std::string(kNoiseFields - 1, '\t') + "\tFile duration too short";
    }
    auto pct = [decimalSeparator](int part, int whole) {
        // For example, pct(3, 60) gives "5.0000".
        return FormatFixed(100.0 * part / whole, 4, 4, decimalSeparator);
    };
    // Days is the ON minutes over 1440.
    std::string line = shortName + "\t" + FormatFixed(c.minsOn / 1440.0, 5, 1, decimalSeparator) +
                       "\t" + N(c.hourCount) + "\t" + N(c.minsOn) + "\t" + N(c.allClicks) + "\t" +
                       Above120kHzField(hasClx120, clx120, c.allClicks, decimalSeparator) + "\t" +
                       N(c.noisyHours) + "\t" + N(c.truncMins) + "\t" +
                       FormatFixed(c.lostUnits / (c.minsOn * 1.8), 4, 2, decimalSeparator) + "\t" +
                       pct(c.nbAllMin, c.minsOn) + "\t" + pct(c.nbAllTen, c.tenCount) + "\t" +
                       pct(c.nbAllHour, c.hourCount) + "\t" + pct(c.nbModMin, c.minsOn) + "\t" +
                       pct(c.nbModTen, c.tenCount) + "\t" + pct(c.nbModHour, c.hourCount) + "\t" +
                       pct(c.dolModMin, c.minsOn) + "\t" + pct(c.dolModTen, c.tenCount) + "\t" +
                       pct(c.dolModHour, c.hourCount);
    // In tidy tables the trailing tab leaves the Note column empty.
    if (tidy) line += "\t";
    return line;
}

TListingResult ListNoiseBtnClick(TExportSession& s, UserInterface& ui) {
    TListingResult r;
    // The threshold is checked before any dialog, so a bad box stops the run first. NoiseSummaries
    // checks it again.
    if (!NoiseThreshold(s, ui)) {
        r.Cancelled = true;
        r.Reason = "the noisy-hour threshold is not an integer";
        return r;
    }
    std::vector<std::string> paths;
    const TAnswer a =
        ui.Ask("Do you wish to select all files in a directory and its sub-directories?");
    if (a == TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(
            "Select a directory: ZB3 files will be selected in it, and in its sub-directories",
            s.PCDataFolder);
        // No folder: the run goes on with no files, which writes the header alone.
        if (!folder)
            ui.ShowTimedMessage(2'000, "No Files selected");
        else
            paths = GetAllFilePathsInSubDirsFromDir(*folder, {".ZB3"});
    } else if (a == TAnswer::No) {
        paths = ui.ChooseOpenFiles("Select one or more .ZB3 files to process", "ZB3 files (*.ZB3)",
                                   true, s.PCDataFolder);
        if (paths.empty()) {
            ui.ShowTimedMessage(2'000, "No Files selected");
            r.Cancelled = true;
            r.Reason = "no files selected";
            return r;
        }
    } else {
        // Any answer but Yes or No ends the run as cancelled.
        UpdateFileLabels(s);
        r.Cancelled = true;
        r.Reason = "cancelled";
        return r;
    }
    return NoiseSummaries(s, ui, paths);
}

TListingResult NoiseSummaries(TExportSession& s, UserInterface& ui,
                              const std::vector<std::string>& paths) {
    TListingResult r;
    const std::optional<int> threshold = NoiseThreshold(s, ui);
    if (!threshold) {
        r.Cancelled = true;
        r.Reason = "the noisy-hour threshold is not an integer";
        return r;
    }
    EndBandStepping(s, ui);
    s.FileControls.ScreenStartTimeLbl.clear();
    s.FileControls.ProgressLbl.clear();
    s.FileControls.ClickCountLbl.clear();
    s.StopFlag = false;
    const bool tidy = s.Export.TidyTables;
    {
        TIgnoreFiltersScope ignore(s, ui);
        TExportBusyScope busy(s, ui);
        s.Filters.BigLblCaption = "Exporting detection and noise summaries";
        WriteListingLine(s, NoiseSummaryHeader(tidy));
        const size_t n = paths.size();
        // A stopped file ends the loop before the next path.
        for (size_t i = 0; i < n && !r.Stopped; ++i) {
            CloseAllSlots(s, ui);
            s.Filters.BigLblCaption =
                N(static_cast<int64_t>(i + 1)) + " of " + N(static_cast<int64_t>(n));
            // A path that names a ZB3 file in any letter case is taken as it is.
            const std::string path =
                IsZB3Path(paths[i]) ? paths[i] : ChangeFileExt(paths[i], ".ZB3");
            // The open is tried only for an existing file. A file that opens but is not ZB3 counts
            // as failed.
            if (!FileExists(path) || !OpenFileIntoSlot(s, ui, path, 1) ||
                s.Fs[1].FileType != ftZB3) {
                ++r.Failed;
                r.FailedPaths.push_back(path);
                CloseSlot(s, ui, 1);
                continue;
            }
            const TFileRec& f = s.Fs[1];
            const TNoiseCounters c = SummariseNoise(s, ui, *threshold);
            // A stopped file writes no line, since its counters are partial.
            if (s.StopFlag) {
                r.Stopped = true;
            } else {
                // The statistics are read only from files of version 2.
                WriteListingLine(s, NoiseSummaryLine(f.ShortName, c, f.ZB3version == 2,
                                                     f.Clx120to140KHZinFile, tidy,
                                                     s.Format.DecimalSeparator));
                ++r.Listed;
            }
            CloseSlot(s, ui, 1);
        }
        CloseAllSlots(s, ui);
    }
    ui.ProgressEnd(r.Stopped ? "Batch export stopped" : "Batch export completed");
    s.Export.ProgressLbl = r.Stopped ? "Batch export stopped" : "Batch export completed";
    s.Filters.BigLblCaption = r.Stopped ? "Noise listing stopped" : "Noise listing completed";
    if (r.Stopped) r.Reason = "stopped";
    ++s.Export.ResultsPageRequests;
    UpdateFileLabels(s);
    s.StopFlag = false;
    return r;
}

// ---- Tabulate days ----

void AddFileToDays(TDayTable& t, int64_t start, int64_t end) {
    // Each day from d0 to d1 first gets 1440 minutes; the first day then loses start % 1440 and
    // the last day loses 1440 − end % 1440. For example, start 1500 and end 3000 give day 1 1380
    // and day 2 120. Both days must lie in the table.
    const int64_t d0 = start / 1440, d1 = end / 1440;
    auto at = [&t](int64_t day) -> int32_t& {
        return t.Minutes[static_cast<size_t>(day - t.FirstDay)];
    };
    for (int64_t d = d0; d <= d1; ++d) at(d) += 1440;
    at(d0) -= static_cast<int32_t>(start % 1440);
    at(d1) -= static_cast<int32_t>(1440 - end % 1440);
}

std::string DayLine(const TDayTable& t, size_t index, const TFormatSettings& fs) {
    // Each line is dated at midnight of its day, FirstDay + index.
    const int64_t day = t.FirstDay + static_cast<int64_t>(index);
    return MinuteDateText(day * 1440, fs) + "\t" +
           FormatFixed(t.Minutes[index] / 1440.0, 15, 2, fs.DecimalSeparator);
}

TListingResult TabulateDaysBtnClick(TExportSession& s, UserInterface& ui) {
    const std::vector<std::string> paths = ui.ChooseOpenFiles(
        "Select one or more files for listing", kZeboDataFileFilter, true, s.PCDataFolder);
    if (paths.empty()) {
        ui.ShowTimedMessage(2'000, "No Files selected");
        TListingResult r;
        r.Cancelled = true;
        r.Reason = "no files selected";
        return r;
    }
    return TabulateDays(s, ui, paths);
}

TListingResult TabulateDays(TExportSession& s, UserInterface& ui,
                            const std::vector<std::string>& paths, const TListingClip& span) {
    TListingResult r;
    CloseAllSlots(s, ui);
    s.StopFlag = false;
    const bool hourglass = s.FileControls.HourglassCursor;
    {
        TExportBusyScope busy(s, ui);
        s.FileControls.HourglassCursor = true;
        WriteListingLine(s, "Day of year\tN Zebo days");
        auto stopAsked = [&] {
            ui.ProcessMessages();
            if (ui.StopRequested()) s.StopFlag = true;
            return s.StopFlag;
        };
        // First pass: the days the files span.
        int64_t firstDay = 1'073'741'823, lastDay = 0;
        for (size_t i = 0; i < paths.size() && !r.Stopped; ++i) {
            // The first pass opens each file only for its range and says nothing of failures; the
            // second pass counts them.
            if (OpenFileIntoSlot(s, ui, paths[i], 1)) {
                const auto [a, b] = ClipListingRange(ListingTimeRange(s, s.Fs[1]), span);
                firstDay = std::min(firstDay, a / 1440);
                lastDay = std::max(lastDay, b / 1440);
            }
            CloseSlot(s, ui, 1);
            if (stopAsked()) r.Stopped = true;
        }
        TDayTable t;
        t.FirstDay = firstDay;
        // The table is sized from the first pass so each day has one slot, starting at zero.
        if (lastDay >= firstDay) t.Minutes.assign(static_cast<size_t>(lastDay - firstDay + 1), 0);
        const size_t n = paths.size();
        for (size_t i = 0; i < n && !r.Stopped; ++i) {
            if (!OpenFileIntoSlot(s, ui, paths[i], 1)) {
                ++r.Failed;
                r.FailedPaths.push_back(paths[i]);
                if (!s.Export.TidyTables) WriteListingLine(s, "ERROR " + paths[i]);
            } else {
                const auto [a, b] = ClipListingRange(ListingTimeRange(s, s.Fs[1]), span);
                // A range that runs backwards, or that the first pass did not see, adds nothing.
                const int64_t last = t.FirstDay + static_cast<int64_t>(t.Minutes.size()) - 1;
                if (a <= b && a / 1440 >= t.FirstDay && b / 1440 <= last) AddFileToDays(t, a, b);
                ++r.Listed;
            }
            s.Export.TabulateDaysBtnCaption =
                N(static_cast<int64_t>(i + 1)) + " of " + N(static_cast<int64_t>(n));
            CloseSlot(s, ui, 1);
            s.Filters.BigLblCaption =
                "File " + N(static_cast<int64_t>(i + 1)) + " of " + N(static_cast<int64_t>(n));
            if (stopAsked()) r.Stopped = true;
        }
        s.Export.TabulateDaysBtnCaption = "List days";
        // A stopped run writes no day lines, only the header and any ERROR lines.
        if (!r.Stopped)
            for (size_t d = 0; d < t.Minutes.size(); ++d)
                WriteListingLine(s, DayLine(t, d, s.Format));
        CloseAllSlots(s, ui);
    }
    // The cursor state saved before the run is put back.
    s.FileControls.HourglassCursor = hourglass;
    UpdateFileLabels(s);
    s.Export.ListFilesBtnCaption = "List files";
    // A run with files that did not open does not say "completed".
    s.Filters.BigLblCaption = r.Stopped       ? "Zebo stopped"
                              : r.Failed == 0 ? "Zebo completed        "
                                              : N(r.Failed) + " file(s) could not be opened";
    if (r.Stopped) r.Reason = "stopped";
    s.StopFlag = false;
    return r;
}

} // namespace zebo
