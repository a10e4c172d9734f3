// The batch listings "List Files" and "List Settings": one line per file from its header.
#include "core/export/listings.h"

#include "core/export/export_output.h"

#include "core/datafiles/lat_long.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace zebo {

namespace {

// LoadUserCodes looks for the codes file under exactly this name, in the folder of the first
// chosen file.
const char* const kCodesFileName = "ZEBOcodes.txt";
// ChooseListingFiles asks this first. Only Yes leads to the folder search; any other answer,
// Cancel included, opens the file dialog.
const char* const kDirQuestion =
    "Do you wish to select all files in a directory and its sub-directories?";

// Plain decimal text from std::to_string: no grouping, and a leading '-' for negatives. It does
// not use the session's decimal separator.
std::string N(int64_t v) {
    return std::to_string(v);
}

// A header text as a field: UTF-8, and a tab or line break in it cannot split the line.
std::string TextField(const std::string& latin1) {
    // The text is converted before the replacement. In UTF-8 a tab, CR or LF is always a single
    // byte of its own, so replacing byte by byte cannot split a character. For example
    // "Bay\tNorth" gives "Bay North".
    std::string t = Latin1ToUtf8(latin1);
    std::replace_if(
        t.begin(), t.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return t;
}

// The lines of a text, without their line ends.
std::vector<std::string> TextLines(std::string_view text) {
    // Lines are split on '\n' only, and one trailing '\r' is dropped, so CRLF and LF files read
    // alike. A final '\n' adds no empty last line, because the loop stops once start reaches the
    // end. An empty text gives no lines, and "a\n\nb" gives three lines.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

void WriteListingLine(TExportSession& s, const std::string& line) {
    // When a sink is set, the lines go only to it and never reach the Results list.
    if (s.Export.ResultsSink)
        s.Export.ResultsSink(line);
    else
        s.AddResult(line);
}

TListingChoice ChooseListingFiles(TExportSession& s, UserInterface& ui,
                                  const std::string& folderTitle, const std::string& filesTitle,
                                  const std::vector<std::string>& patterns,
                                  const std::string& filter, bool emptyFolderGoesOn) {
    TListingChoice c;
    if (ui.Ask(kDirQuestion) == TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(folderTitle, s.PCDataFolder);
        // With no folder chosen, ListFiles passes false and the run ends as cancelled.
        // ListSettings passes true and goes on with no paths, which writes the header alone.
        if (!folder) {
            ui.ShowTimedMessage(2'000, "No Files selected");
            c.Go = emptyFolderGoesOn;
            return c;
        }
        // A folder with no matching files still gives Go, so the listing is its header line alone.
        c.Paths = GetAllFilePathsInSubDirsFromDir(*folder, patterns);
        c.Go = true;
        return c;
    }
    c.Paths = ui.ChooseOpenFiles(filesTitle, filter, true, s.PCDataFolder);
    // An empty file choice always stops the run, whatever emptyFolderGoesOn says.
    if (c.Paths.empty()) {
        ui.ShowTimedMessage(2'000, "No Files selected");
        return c;
    }
    c.Go = true;
    return c;
}

std::pair<int64_t, int64_t> ListingTimeRange(const TExportSession& s, const TFileRec& f) {
    // ExportSelectedTime wins when both boxes are set.
    if (s.Export.ExportSelectedTime) return {s.RangeStartMin, s.RangeEndMin};
    if (s.Export.ExportSavedTime) return {f.StoredFirstProcessMin, f.StoredLastProcessMin};
    return {f.FirstLoggedMin, f.LastLoggedMin};
}

std::pair<int64_t, int64_t> ClipListingRange(std::pair<int64_t, int64_t> range,
                                             const TListingClip& c) {
    // The ranges overlap when each starts no later than the other ends; ranges that only touch
    // count. For example, 100..500 cut by 200..300 gives 200..300, and 100..200 cut by 200..300
    // gives 200..200. 100..150 cut by 200..300 is kept as 100..150.
    if (c.Clip && range.first <= c.To && range.second >= c.From) {
        range.first = std::max(range.first, c.From);
        range.second = std::min(range.second, c.To);
    }
    return range;
}

std::string LatLongField(const std::string& text, bool isLatitude, bool decimal) {
    // An empty text is an empty field in both modes, so ParseLatLong never sees it.
    if (text.empty()) return "";
    if (!decimal) return TextField(text);
    return ParseLatLong(text, isLatitude).Value;
}

std::optional<std::vector<std::string>> ParseUserCodes(std::string_view text) {
    const std::vector<std::string> lines = TextLines(text);
    // An empty text has no first line, so first stays empty and the result is nothing.
    std::string first = lines.empty() ? std::string() : lines[0];
    // Only the part before the first space is the count, so "3 codes follow" reads as 3.
    if (const size_t sp = first.find(' '); sp != std::string::npos) first.resize(sp);
    int n = 0;
    const char* end = first.data() + first.size();
    // from_chars takes a leading '-' but no '+' or leading blanks. The p != end test refuses "3x",
    // and ec refuses a value too large for int. A count of zero or below gives an empty list
    // rather than nothing.
    const auto [p, ec] = std::from_chars(first.data(), end, n);
    if (first.empty() || ec != std::errc() || p != end) return std::nullopt;
    std::vector<std::string> codes;
    // For example, "2\npp site\nAB" gives {"PP ", "AB"}. A count of 3 on the same text adds a
    // third, empty code.
    for (int k = 1; k <= n; ++k) {
        std::string code = static_cast<size_t>(k) < lines.size() ? lines[k] : std::string();
        // The code keeps its first space, so that "PP " matches a word, not the end of one.
        if (const size_t sp = code.find(' '); sp != std::string::npos) code.resize(sp + 1);
        codes.push_back(AsciiUpper(code));
    }
    return codes;
}

std::string UserCodeOf(const std::vector<std::string>& codes, std::string_view notes) {
    // The match ignores letter case because the notes are upper-cased like the codes. The first
    // code in file order wins, not the longest. With codes {"P", "PP "} and notes "pp bay", the
    // result is "P".
    const std::string upper = AsciiUpper(notes);
    for (const std::string& code : codes)
        // An empty code (a missing line) matches nothing.
        if (!code.empty() && upper.find(code) != std::string::npos) return code;
    return "";
}

namespace {

// The whole of a text file.
TIoStatus ReadText(const std::string& path, std::string& text) {
    TBinaryFile f;
    TIoStatus io = f.Open(path, TBinaryFile::TMode::Read);
    if (!io.Ok()) return io;
    char buf[4096];
    // The text is appended in chunks of up to 4096 bytes until a read fails or returns nothing;
    // the text is never cleared first.
    for (;;) {
        size_t got = 0;
        io = f.Read(buf, sizeof buf, got);
        // A read of zero bytes is the end of the file.
        if (!io.Ok() || got == 0) break;
        text.append(buf, got);
    }
    // Close always runs. Its status replaces io only when reading went well, so a read error is
    // the one reported.
    if (TIoStatus c = f.Close(); io.Ok()) io = c;
    return io;
}

} // namespace

std::optional<std::vector<std::string>> ReadUserCodesFile(const std::string& path,
                                                          std::string& error) {
    std::string text;
    if (const TIoStatus io = ReadText(path, text); !io.Ok()) {
        error = io.Text;
        return std::nullopt;
    }
    auto codes = ParseUserCodes(text);
    // error is left untouched when the codes parse.
    if (!codes) error = "the first line is not the number of codes";
    return codes;
}

std::optional<std::vector<std::string>> LoadUserCodes(TExportSession& s, UserInterface& ui,
                                                      const std::string& firstPath) {
    const std::string dir = ExtractFileDir(firstPath);
    // A file with no folder in its path makes the codes file a bare relative name.
    const std::string path = dir.empty() ? kCodesFileName : dir + "/" + kCodesFileName;
    std::string text;
    if (const TIoStatus io = ReadText(path, text); !io.Ok()) {
        // A missing codes file is the usual case, not an error.
        if (io.Code != ENOENT) s.ErrorsMemo.Add("ListFiles IO error " + io.Text);
        return std::nullopt;
    }
    // The question comes before the parse, so a badly numbered file is still offered. Any answer
    // but No goes on to use the codes.
    if (ui.Ask("Codes text file found. Include codes in listing?") == TAnswer::No)
        return std::nullopt;
    auto codes = ParseUserCodes(text);
    // Returning nothing after the message makes the listing go on without the userCode column.
    if (!codes)
        ui.ShowTimedMessage(10'000,
                            "Error reading the number of codes at the beginning of ZEBOcodes.txt");
    return codes;
}

// ---- List Files ----

std::string ListFilesHeader(bool codes, bool notes) {
    // The columns here must stay in the order in which ListFilesLine writes its fields; codes and
    // notes add theirs at the same places.
    std::string h = "Path\tFileName\tZebo\t";
    if (codes) h += "userCode\t";
    h += "starts\tends\tstartMin\tendMin\tLogdays\tNBHFclx\tDolClx\tZB1Clx/m";
    if (notes) h += "\tLat\tLong\tWaterDepth\tZeboDepth\tLocation\tNotes\tGMToffset\tClassifier";
    return h;
}

std::string ListFilesLine(const TExportSession& s, const TFileRec& f, const TListFilesOptions& o) {
    const auto [start, end] = ClipListingRange(ListingTimeRange(s, f), o.Span);
    const TFormatSettings& fs = s.Format;
    std::string line = f.Name + "\t" + f.ShortName + "\t" + f.ZeboIDstr + "\t";
    // The code field carries its own tab, empty or not, so later columns keep their places.
    if (o.UseCodes) line += TextField(UserCodeOf(o.Codes, f.NotesText)) + "\t";
    // Logdays counts both end minutes. For example, start 0 and end 1439 give 1440/1440 = 1.00,
    // written 15 wide with 2 decimals.
    line += MinuteDateText(start, fs) + "\t" + MinuteDateText(end, fs) + "\t" + N(start) + "\t" +
            N(end) + "\t" +
            FormatFixed(static_cast<double>(end - start + 1) / 1440.0, 15, 2, fs.DecimalSeparator) +
            "\t" + N(f.nNBHFcetAll) + "\t" + N(f.nNNcetAll) + "\t" + N(f.nAllClxPerMin);
    if (o.Notes) {
        // The same choice applies to latitude and longitude.
        const bool dec = s.Export.DisplayLatAndLongAsDecimal;
        line += "\t" + LatLongField(f.LatText, true, dec) + "\t" +
                LatLongField(f.LongText, false, dec) + "\t" + N(f.WaterDepth) + "\t" +
                N(f.DeploymentDepth) + "\t" + TextField(f.LocationText) + "\t" +
                TextField(f.NotesText) + "\t" + TextField(f.GMTText) + "\t" +
                TextField(f.EncounterClassifierName);
    }
    return line;
}

TListingResult ListFilesBtnClick(TExportSession& s, UserInterface& ui) {
    TListingResult r;
    const TListingChoice c = ChooseListingFiles(
        s, ui, "Select a directory to recursively find ZB* files for listing",
        "Select one or more files for listing", {".ZB*"}, kZeboDataFileFilter, false);
    if (!c.Go) {
        r.Cancelled = true;
        r.Reason = "no files selected";
        return r;
    }
    s.Filters.BigLblCaption = "Listing files";
    TListFilesOptions o;
    o.Notes = ui.Ask("Include deployment text notes") == TAnswer::Yes;
    // A folder search can give no paths; then there is no first file to look beside for codes.
    if (!c.Paths.empty()) {
        if (auto codes = LoadUserCodes(s, ui, c.Paths.front())) {
            o.UseCodes = true;
            o.Codes = std::move(*codes);
        }
    }
    return ListFiles(s, ui, c.Paths, o);
}

TListingResult ListFiles(TExportSession& s, UserInterface& ui,
                         const std::vector<std::string>& paths, const TListFilesOptions& o) {
    TListingResult r;
    // The slots are closed first so that slot 1 is free. Before each file they are closed again,
    // since the files share that slot.
    CloseAllSlots(s, ui);
    s.StopFlag = false;
    {
        // The busy scope ends at the closing brace, before UpdateFileLabels and the final
        // captions.
        TExportBusyScope busy(s, ui);
        WriteListingLine(s, ListFilesHeader(o.UseCodes, o.Notes));
        const size_t n = paths.size();
        // stopAsked latches a STOP request into s.StopFlag. A flag already set elsewhere also ends
        // the run.
        auto stopAsked = [&] {
            if (ui.StopRequested()) s.StopFlag = true;
            return s.StopFlag;
        };
        for (size_t i = 0; i < n; ++i) {
            CloseAllSlots(s, ui);
            // Pending messages are handled before the check, so a STOP click made meanwhile is
            // seen.
            ui.ProcessMessages();
            if (stopAsked()) {
                r.Stopped = true;
                break;
            }
            OpenFileIntoSlot(s, ui, paths[i], 1);
            // Success is judged by the slot's Open field, not by OpenFileIntoSlot's return.
            if (!s.Fs[1].Open) {
                ++r.Failed;
                r.FailedPaths.push_back(paths[i]);
                // Tidy tables hold file lines only; the caller reports the failure.
                if (!s.Export.TidyTables) WriteListingLine(s, "ERROR " + paths[i]);
            } else {
                WriteListingLine(s, ListFilesLine(s, s.Fs[1], o));
                ++r.Listed;
            }
            // The slot is closed whether or not the file opened.
            CloseSlot(s, ui, 1);
            s.Filters.BigLblCaption =
                "File " + N(static_cast<int64_t>(i + 1)) + " of " + N(static_cast<int64_t>(n));
            // This check is skipped after the last file, so a STOP pressed while the last file is
            // being listed does not mark the run stopped.
            if (i + 1 < n && stopAsked()) {
                r.Stopped = true;
                break;
            }
        }
        CloseAllSlots(s, ui);
    }
    UpdateFileLabels(s);
    // A stopped listing does not say it listed the files.
    s.Filters.BigLblCaption = r.Stopped ? "Listing stopped" : "Files listed";
    if (r.Stopped) r.Reason = "stopped";
    // The counter is raised once per run, stopped or not.
    ++s.Export.ResultsPageRequests;
    s.FileControls.WindowCaption = s.FileControls.ApplicationTitle;
    // The flag is cleared so the next command does not start already stopped.
    s.StopFlag = false;
    return r;
}

// ---- List Settings ----

std::string ListSettingsHeader(bool userSettings) {
    // The user-settings header has 17 columns and the firmware one 25; each must match the field
    // order of ListSettingsLine.
    if (userSettings)
        return "File name\tZebo\tfilter\tangle>\tangle<\tlimit\tdutyCyc\tduration\tminSPL\tgain\t"
               "Location\tZebodepth\tWaterdepth\tLat\tLong\tNotes\tEncounterClassifier";
    return "File name\tZebo\tPICSoftwareVersion\tCPLDFirmwareVersion\tMainBoardVersion\t"
           "PreampVersion\tAmplifierID\tADCID\tProcessorID\tCPLDID\tGsensorID\tGsensorOffset\t"
           "GsensorScale\tTemperatureSensorID\tTemperatureSensorOffset\tTemperatureSensorScale\t"
           "WavMode\tWavSNR\tWavPkAddOn\tWavMinAmp\tWavTargetPk\tWavMinLimit\tWavTotalLimit\t"
           "WavMinICI\tWavMaxICI";
}

std::string ListSettingsLine(const TExportSession& s, const TFileRec& f, bool userSettings) {
    const auto& b = f.Header.Bytes;
    std::string line = f.ShortName + "\t" + f.ZeboIDstr + "\t";
    if (userSettings) {
        const bool dec = s.Export.DisplayLatAndLongAsDecimal;
        // Bytes 88 and 89 are taken as they stand, whatever the settings layout.
        line += N(f.Filter) + "kHz\t" + N(AngleToDegrees(f.SwitchNmin)) + "\t" +
                N(AngleToDegrees(f.SwitchNmax)) + "\t" + N(f.FileMinutecountLimit) + "\t" +
                N(f.FileDutyCycle) + "\t" + N(b[88] + 2) + "\t" + N(b[89]) + "\t" + N(f.Gain) +
                "\t" + TextField(f.LocationText) + "\t" + N(f.DeploymentDepth) + "\t" +
                N(f.WaterDepth) + "\t" + LatLongField(f.LatText, true, dec) + "\t" +
                LatLongField(f.LongText, false, dec) + "\t" + TextField(f.NotesText) + "\t" +
                TextField(f.EncounterClassifierName);
        return line;
    }
    // A pair is two bytes as two numbers, not one 16-bit value.
    auto pair = [&b](size_t k) { return N(b[k]) + "," + N(b[k + 1]); };
    line += pair(144) + "\t" + pair(146) + "\t" + N(f.MainBoardVersion) + "\t" +
            N(f.PreampVersion) + "\t" + N(f.AmplifierID) + "\t" + N(f.ADCID) + "\t" +
            N(f.ProcessorID) + "\t" + N(f.CPLDID) + "\t" + N(f.GsensorID) + "\t" + pair(176) +
            "\t" + pair(178) + "\t" + N(f.TemperatureSensorID) + "\t" + pair(181) + "\t" +
            pair(183);
    // No data file carries the waveform settings: the slot holds them vacant (WavMode false,
    // written "0", and zeros).
    line += "\t0\t0\t0\t0\t0\t0\t0\t0\t0";
    return line;
}

TListingResult ListSettingsBtnClick(TExportSession& s, UserInterface& ui) {
    // The question comes before the file choice. Any answer but Yes lists firmware and sensor
    // identifiers.
    const bool user =
        ui.Ask("List user settings?\r\n(NO gives firmware version numbers)") == TAnswer::Yes;
    const TListingChoice c = ChooseListingFiles(
        s, ui, "Select a directory: ZB* files will be listed in it, and in its sub-directories",
        "Select one or more files for listing", {".ZB*"}, kZeboDataFileFilter, true);
    if (!c.Go) {
        TListingResult r;
        r.Cancelled = true;
        r.Reason = "no files selected";
        return r;
    }
    return ListSettings(s, ui, c.Paths, user);
}

TListingResult ListSettings(TExportSession& s, UserInterface& ui,
                            const std::vector<std::string>& paths, bool userSettings) {
    TListingResult r;
    // This loop never looks at STOP and runs through every path.
    CloseAllSlots(s, ui);
    {
        TExportBusyScope busy(s, ui);
        WriteListingLine(s, ListSettingsHeader(userSettings));
        const size_t n = paths.size();
        for (size_t i = 0; i < n; ++i) {
            // A file that does not open has no line: the opening said why.
            if (!OpenFileIntoSlot(s, ui, paths[i], 1)) {
                ++r.Failed;
                r.FailedPaths.push_back(paths[i]);
                // Every slot is closed after a failed open too, so the next file finds slot 1
                // free.
                CloseAllSlots(s, ui);
                continue;
            }
            WriteListingLine(s, ListSettingsLine(s, s.Fs[1], userSettings));
            ++r.Listed;
            // Progress is shown on the button's caption, which is set back to "List settings"
            // afterwards.
            s.Export.ListSettingsBtnCaption =
                N(static_cast<int64_t>(i + 1)) + " of " + N(static_cast<int64_t>(n));
            CloseAllSlots(s, ui);
        }
    }
    UpdateFileLabels(s);
    // A run with files that did not open does not say "completed".
    s.Filters.BigLblCaption =
        r.Failed == 0 ? "completed          " : N(r.Failed) + " file(s) could not be opened";
    s.Export.ListSettingsBtnCaption = "List settings";
    ++s.Export.ResultsPageRequests;
    s.FileControls.WindowCaption = s.FileControls.ApplicationTitle;
    return r;
}

} // namespace zebo
