// The click details export: one pass of the record reader over each file of a batch, a line
// for each delivered click, written at once.
#include "core/export/click_details.h"

#include "core/export/data_export.h"
#include "core/export/export_output.h"

#include "core/filters/filter_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace zebo {

namespace {

// The fixed output name. ClickDetailsOutputName puts it in the first file's folder, and the
// messages about keeping, replacing or failing to write the output name it.
constexpr const char* kOutputFile = "file_export.txt";
constexpr const char* kButtonCaption = "Click details!";
// Record kinds whose NRtypeN is at most this value are clicks, and for train files the value is
// the click's train number. Larger values are other record kinds, such as rcMinute.
constexpr int kLastClickClass = 127;

const char* const kClearResultsQuestion =
    "The 'Results' hold lines that have not been saved. Clear them and export the click details?";

// The first `n` characters of a UTF-8 text: a cut never splits a character.
std::string FirstCharacters(const std::string& text, size_t n) {
    // i counts bytes and count counts characters. Each round steps over one lead byte and then
    // every continuation byte (10xxxxxx). For example, "Zébo" with n = 2 takes 'Z' (1 byte) and
    // 'é' (2 bytes), so i = 3 and the result is "Zé". A text shorter than n is returned whole.
    size_t i = 0;
    for (size_t count = 0; i < text.size() && count < n; ++count) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

// The decimal texts of 0..255, the range of every field of a click but its time.
struct TByteTexts {
    // Each text is at most three digits and has no terminator. The fourth byte is spare, because
    // AddNumber copies all 4 bytes but advances only by Length.
    char Text[256][4];
    uint8_t Length[256];
    TByteTexts() {
        for (int v = 0; v < 256; ++v) {
            const auto r = std::to_chars(Text[v], Text[v] + 4, v);
            Length[v] = static_cast<uint8_t>(r.ptr - Text[v]);
        }
    }
};
// Built once, when the program's statics are initialized, so no export pays for the table.
const TByteTexts kByteTexts;

// The texts "00" to "99" run end to end: the pair for k starts at offset 2k, so 37 is at offsets
// 74 and 75.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A line built in place: no allocation per click.
class TLineBuffer {
public:
    void Clear() { n_ = 0; }
    // With a 256-byte buffer, a text is cut to 192 bytes, which leaves 64 bytes for the byte-sized
    // fields that follow.
    void Add(std::string_view text) {
        // The only unbounded parts are the name and the time columns, added first.
        if (text.size() > sizeof buf_ - 64) text = text.substr(0, sizeof buf_ - 64);
        std::memcpy(buf_ + n_, text.data(), text.size());
        n_ += text.size();
    }
    void Add(char c) { buf_[n_++] = c; }
    // Three paths: 0..255 comes from the table, 256..99,999,999 is written two digits at a time,
    // and negatives and larger values go through std::to_chars.
    void AddNumber(int64_t v) {
        if (v >= 0 && v < 256) {
            const auto b = static_cast<size_t>(v);
            // Copying a fixed 4 bytes avoids a length-dependent copy. The bytes past Length are
            // overwritten by whatever is added next. For example, v = 7 copies "7" plus 3 spare
            // bytes and advances by 1.
            std::memcpy(buf_ + n_, kByteTexts.Text[b], 4);
            n_ += kByteTexts.Length[b];
            return;
        }
        // A trace for v = 12345: "45" goes to digits[6..7] and u becomes 123; "23" goes to
        // digits[4..5] and u becomes 1; '1' goes to digits[3]. That leaves at = 3, and the 5
        // characters "12345" are copied.
        if (v > 0 && v < 100'000'000) {
            // Two digits at a time from the right, then moved into place.
            char digits[8];
            size_t at = sizeof digits;
            auto u = static_cast<uint32_t>(v);
            while (u >= 100) {
                at -= 2;
                std::memcpy(digits + at, kPairs + 2 * (u % 100), 2);
                u /= 100;
            }
            if (u >= 10) {
                at -= 2;
                std::memcpy(digits + at, kPairs + 2 * u, 2);
            } else {
                digits[--at] = static_cast<char>('0' + u);
            }
            std::memcpy(buf_ + n_, digits + at, sizeof digits - at);
            n_ += sizeof digits - at;
            return;
        }
        // to_chars returns the end of what it wrote, so subtracting buf_ gives the new length
        // directly.
        n_ = static_cast<size_t>(std::to_chars(buf_ + n_, buf_ + sizeof buf_, v).ptr - buf_);
    }
    std::string_view View() const { return {buf_, n_}; }

private:
    char buf_[256];
    size_t n_ = 0;
};

// Done also covers a file whose logged minutes miss the export range entirely.
enum class TFileOutcome { Done, WriteFailed, Stopped };

// One pass over the file open in slot 1. lineStart_ holds the name prefix and the current minute's
// time columns. It is rebuilt once per minute record, so each click line only copies it and
// appends its numbers.
class TClickDetailsFile {
public:
    TClickDetailsFile(TExportSession& s, UserInterface& ui, bool nameColumn, bool trainColumns)
        : s_(s), ui_(ui), f_(s.Fs[1]), trainColumns_(trainColumns),
          fileHasTrains_(f_.FileType == ftZB3), pascals_(s.Export.ReportSPLasPa) {
        // The name column is built once per file: at most 6 characters of ShortName, then a tab.
        if (nameColumn) namePrefix_ = FirstCharacters(f_.ShortName, 6) + "\t";
    }

    TFileOutcome Run(size_t index, size_t total);
    int64_t Lines() const { return lines_; }

private:
    bool WriteClick();

    TExportSession& s_;
    UserInterface& ui_;
    TFileRec& f_;
    bool trainColumns_;
    bool fileHasTrains_;
    bool pascals_;
    std::string namePrefix_;
    std::string lineStart_; // the name and time columns of the current minute
    TLineBuffer line_;
    int64_t lines_ = 0;
};

// Fields come in the header's order. lines_ counts the line before the write's outcome is known,
// so a failed write is still counted.
bool TClickDetailsFile::WriteClick() {
    const tClk& c = f_.NrClk;
    line_.Clear();
    line_.Add(lineStart_);
    // FiveMuSec counts 5 µs ticks, and the value is widened to int64_t before it is scaled. For
    // example, 12,000 ticks become 60,000 microseconds.
    line_.AddNumber(int64_t{f_.NrTime.FiveMuSec} * 5);
    line_.Add('\t');
    line_.AddNumber(c.Ncyc);
    line_.Add('\t');
    // The choice matches ClickDetailsHeader, which names this column SPL_Pa or Pmax from the same
    // setting.
    if (pascals_)
        line_.Add(FormatFixed(c.MaxPascals, 3, 1));
    else
        line_.AddNumber(c.MaxPk);
    line_.Add('\t');
    line_.AddNumber(c.avF);
    line_.Add('\t');
    line_.AddNumber(c.BW);
    line_.Add('\t');
    line_.AddNumber(c.EndFreq);
    if (trainColumns_) {
        // A file without trains leaves Qn and TrN empty, so every line has the header's fields.
        line_.Add('\t');
        if (fileHasTrains_) line_.AddNumber(c.Qn);
        line_.Add('\t');
        // For a click record, NRtypeN is its train number, which goes in the TrN column.
        if (fileHasTrains_) line_.AddNumber(f_.NRtypeN);
    }
    ++lines_;
    return WriteExportLine(s_, line_.View());
}

// Clicks are written as they are read. Only minute records advance cur and rebuild the time
// columns, and a stop is noticed only at a minute record.
TFileOutcome TClickDetailsFile::Run(size_t index, size_t total) {
    // The clicks read follow the time selection, which opening set to the file's logged range.
    const int64_t start = std::max(s_.RangeStartMin, f_.FirstLoggedMin);
    const int64_t end = std::min(s_.RangeEndMin, f_.LastLoggedMin);
    if (start > end) return TFileOutcome::Done;
    const std::string of = std::to_string(index) + " of " + std::to_string(total);
    s_.Filters.BigLblCaption = "Exporting file " + of;
    s_.Export.ExportClickDetailsBtnCaption = "File " + of;
    ui_.ProgressStart("Exporting data ...", end, start);
    // About 120 progress updates per file. For example, 1,440 minutes give a step of 12, and
    // ranges shorter than 120 minutes step every minute.
    const int64_t step = std::max<int64_t>((end - start) / 120, 1);
    int64_t nextProgress = start + step;
    // After positioning, the clicks read before the first minute record belong to the start
    // minute, whose time columns are set just below.
    SeekSlot(s_, ui_, 1, start, 0);
    int64_t cur = start;
    lineStart_ = namePrefix_ + ExportTimeColumns(s_, cur);
    while (f_.InPlay) {
        ReadNext(s_, ui_, 1);
        // Play ends at the end marker, at the range's end or where the file cannot be read on.
        if (!f_.InPlay) break;
        const int cls = f_.NRtypeN;
        if (cls <= kLastClickClass) {
            if (!WriteClick()) return TFileOutcome::WriteFailed;
            continue;
        }
        // Record kinds other than clicks and minute records add nothing to the export.
        if (cls != rcMinute) continue;
        // The minute record that follows the range's last minute ends the pass, so none of that
        // next minute's clicks are written.
        if (++cur > end) break;
        lineStart_ = namePrefix_ + ExportTimeColumns(s_, cur);
        if (cur >= nextProgress) {
            ui_.ProgressStep(cur);
            ui_.ProcessMessages();
            nextProgress = cur + step;
        }
        if (ui_.StopRequested()) s_.StopFlag = true;
        if (s_.StopFlag) {
            ui_.ProgressEnd("process stopped by user");
            return TFileOutcome::Stopped;
        }
    }
    ui_.ProgressEnd("");
    return TFileOutcome::Done;
}

// The header names here must match the columns that ExportTimeColumns writes at the start of each
// line. Any other format value has no time columns.
std::string TimeColumnNames(const TExportControls& c) {
    switch (c.ExportTimeFormatsGp) {
    case 0:
        return "Minute\t";
    case 1:
        return c.DayOrMinGp == 1 ? "JulianDay\t" : "Minute\t";
    case 2:
        return c.DayOrMinGp == 1 ? "Minute\tJulianDay\t" : "Minute\tMinuteN\t";
    default:
        return {};
    }
}

} // namespace

// Without a folder part in firstFile, the bare relative name is returned.
std::string ClickDetailsOutputName(const std::string& firstFile) {
    const std::string folder = ExtractFileDir(firstFile);
    return folder.empty() ? std::string(kOutputFile) : folder + "/" + kOutputFile;
}

// The column order here must match the order in which WriteClick adds the fields.
std::string ClickDetailsHeader(const TExportSession& s, bool nameColumn, bool trainColumns) {
    std::string h = nameColumn ? "abbreviated file name\t" : "";
    // The time columns are named as the lines carry them.
    h += TimeColumnNames(s.Export);
    h += "microsec\tcycles\t";
    h += s.Export.ReportSPLasPa ? "SPL_Pa" : "Pmax";
    h += "\tkHz\tBandwidth\tend kHz";
    if (trainColumns) h += "\tQn\tTrN";
    return h;
}

TClickDetailsResult ExportClickDetailsBtnClick(TExportSession& s, UserInterface& ui) {
    TClickDetailsResult r;
    // Every early return below reports a cancel. Only ExportClickDetails' result replaces it.
    r.Cancelled = true;
    RefreshFilterTexts(s);
    // Yes searches a folder tree for .ZB3 files only. No opens a picker that accepts ZB1, ZB2 and
    // ZB3 files. Cancel ends the export.
    const TAnswer all =
        ui.Ask("Do you wish to select all files in a directory and its sub-directories?");
    if (all == TAnswer::Cancel) {
        r.Reason = "cancelled";
        return r;
    }
    // The Results list is cleared for the batch: unsaved lines are not dropped unasked.
    if (s.ResultsUnsaved && ui.Ask(kClearResultsQuestion) != TAnswer::Yes) {
        r.Reason = "the Results were kept";
        return r;
    }
    // The Results list is emptied before the batch, whether or not it held saved lines.
    s.ClearResults();
    const bool nameColumn =
        ui.Ask("Do you wish to add a column containing the abbreviated file name to the "
               "results?") == TAnswer::Yes;
    s.Filters.BigLblCaption.clear();
    s.Export.ProgressLbl.clear();

    std::vector<std::string> paths;
    if (all == TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(
            "Select a directory: ZB3 files will be processed in it, and in its sub-directories",
            s.PCDataFolder);
        if (!folder) {
            ui.ShowMessage("Please select a directory");
            r.Reason = "no directory selected";
            return r;
        }
        paths = GetAllFilePathsInSubDirsFromDir(*folder, {".ZB3"});
        if (paths.empty()) {
            ui.ShowTimedMessage(5'000, "No ZB3 files found");
            r.Reason = "no ZB3 files found";
            return r;
        }
    } else {
        paths = ui.ChooseOpenFiles("Select one or more files to export",
                                   "Zebo files (*.ZB1 *.ZB2 *.ZB3)", true, s.PCDataFolder);
        if (paths.empty()) {
            ui.ShowTimedMessage(2'000, "No Files selected");
            r.Reason = "no files selected";
            return r;
        }
    }
    // The output goes beside the first path, even when the picked files come from several folders.
    const std::string output = ClickDetailsOutputName(paths.front());
    // An earlier export is replaced only when the user says so.
    if (FileExists(output) && ui.Ask(std::string(kOutputFile) + " already exists in " +
                                     FolderForMessages(output) + ". Replace it?") != TAnswer::Yes) {
        ui.ShowTimedMessage(3'000, std::string(kOutputFile) + " kept. No export made");
        r.Reason = output + " exists";
        return r;
    }
    // The batch's result replaces r wholesale, including its Cancelled flag.
    r = ExportClickDetails(s, ui, paths, nameColumn, output);
    // The results page is requested whatever the batch's outcome.
    ++s.Export.ResultsPageRequests;
    UpdateFileLabels(s);
    return r;
}

TClickDetailsResult ExportClickDetails(TExportSession& s, UserInterface& ui,
                                       const std::vector<std::string>& paths, bool nameColumn,
                                       const std::string& outputName) {
    TClickDetailsResult r;
    const bool toFile = !outputName.empty();
    // The page's " to " choice decides only whether each file's "exported to" line is listed;
    // the lines themselves go to the output chosen here.
    const int fileOrJotter = s.Export.FileOrJotter;
    // The setting is forced for the batch (0 for a file, 1 for the Results) and restored on every
    // return.
    s.Export.FileOrJotter = toFile ? 0 : 1;
    s.StopFlag = false;
    TExportBusyScope busy(s, ui);
    // Each file is reopened into slot 1 in turn, so no slot may hold an earlier file.
    CloseAllSlots(s, ui);
    if (toFile) {
        if (!CreateExportOutput(s, ui, outputName, "ExpClk IO error ")) {
            s.Export.FileOrJotter = fileOrJotter;
            ui.ShowTimedMessage(10'000, std::string(kOutputFile) + " not created successfully");
            r.Cancelled = true;
            r.Reason = "cannot create " + outputName + ": " + s.ExportOutput.FailureText;
            return r;
        }
        r.OutputName = outputName;
    }
    s.Filters.BigLblCaption = "Exporting data";
    // Qn and TrN are columns of the whole table when any file of the batch has trains.
    const bool trainColumns = std::any_of(paths.begin(), paths.end(), IsZB3Path);
    // If the header cannot be written, outputLost is set and the loop below never runs.
    bool outputLost = !WriteExportLine(s, ClickDetailsHeader(s, nameColumn, trainColumns));
    const size_t total = paths.size();
    std::vector<std::string> report;
    for (size_t i = 0; i < total && !outputLost; ++i) {
        CloseAllSlots(s, ui);
        s.Filters.BigLblCaption =
            "Exporting from " + std::to_string(i + 1) + " of " + std::to_string(total);
        ui.ProcessMessages();
        if (ui.StopRequested()) s.StopFlag = true;
        if (s.StopFlag) {
            r.Stopped = true;
            break;
        }
        // A file that cannot be opened is counted as failed and reported, but the batch goes on.
        if (!OpenFileIntoSlot(s, ui, paths[i], 1)) {
            report.push_back("ERROR\t\t" + paths[i]);
            ++r.Failed;
            continue;
        }
        const std::string shortName = s.Fs[1].ShortName;
        // The file object is built per file, because it binds to s.Fs[1] as the newly opened file
        // left it.
        TClickDetailsFile file(s, ui, nameColumn, trainColumns);
        const TFileOutcome outcome = file.Run(i + 1, total);
        // Lines are counted even for a file that was stopped or whose write failed.
        r.Lines += file.Lines();
        CloseSlot(s, ui, 1);
        if (outcome == TFileOutcome::Stopped) {
            report.push_back(shortName + ":    Error processing file");
            r.Stopped = true;
            break;
        }
        if (outcome == TFileOutcome::WriteFailed) {
            outputLost = true;
            ++r.Failed;
            break;
        }
        ++r.Exported;
        report.push_back(shortName + ":   No of clicks read: " + std::to_string(file.Lines()));
        // fileOrJotter is the setting saved before the batch, not the value forced above.
        if (fileOrJotter == 0 && toFile)
            report.push_back(shortName + " exported to \t" + outputName);
    }
    // The output is complete only when the batch ran to its end.
    const bool keep = !r.Stopped && !outputLost;
    // keep = false drops the output. A failure while keeping also marks the output as lost.
    if (!FinishExportOutput(s, ui, keep) && keep) outputLost = true;
    s.Export.FileOrJotter = fileOrJotter;
    if (outputLost) {
        ++r.Failed;
        r.Reason = "cannot write " + outputName + ": " + s.ExportOutput.FailureText;
    }
    if (r.Stopped) r.Reason = "stopped: the output was dropped";
    // Files count as read only when their lines survive in the output.
    const int read = keep ? r.Exported : 0;
    if (!keep) r.OutputName.clear();
    for (std::string& line : report) s.AddResult(std::move(line));
    if (!keep && toFile) s.AddResult(std::string(kOutputFile) + " not written: " + r.Reason);
    // The summary is put above the per-file lines already added.
    s.InsertFirstResult(std::to_string(read) + " files successfully read of " +
                        std::to_string(total) + " files selected.");
    s.Export.ExportClickDetailsBtnCaption = keep ? "done" : kButtonCaption;
    s.Filters.BigLblCaption = keep        ? "Export Complete"
                              : r.Stopped ? "Export stopped"
                                          : "Export failed";
    s.StopFlag = false;
    return r;
}

} // namespace zebo
