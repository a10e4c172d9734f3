/*
 * Reads a sightings table of minute and code lines, followed by code names, from the Results list,
 * and writes the codes into the minute records of ZB3 files. ParseSightingsTable checks the whole
 * table before anything is written and sorts it by minute. WriteSightingsToFiles opens each path
 * into slot 1 and calls WriteSlot1. WriteSlot1 maps the file, writes the name block, then walks
 * each logged minute once, comparing the sighting bytes with that minute's table codes and writing
 * only those that differ. AddSightingsDataBtnClick wraps this in the user's questions, the file
 * choice, the erase confirmation, the batch-running flag and the offer to save the list.
 */
#include "core/filetools/sightings.h"

#include "core/datafiles/header.h"
#include "core/datafiles/records.h"
#include "core/datafiles/repair_journal.h"
#include "core/filters/species_names.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <numeric>

namespace zebo {

namespace {

// An empty line counts as blank too, since all_of over no characters is true; the parser relies on
// this before it reads line[0].
bool Blank(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Trims spaces, tabs and CR, then requires from_chars to consume the whole field, so " +42 " gives
// 42, "-5" gives -5, and "12a" fails. A value too large for int64_t fails through the error code.
bool ToInteger(const std::string& field, int64_t& v) {
    const size_t b = field.find_first_not_of(" \t\r");
    if (b == std::string::npos) return false;
    const std::string t = field.substr(b, field.find_last_not_of(" \t\r") - b + 1);
    const char* first = t.data();
    // from_chars refuses a leading '+', so one is stepped over; a lone "+" leaves nothing to parse
    // and fails.
    if (*first == '+') ++first;
    const auto r = std::from_chars(first, t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// A string too short for the span is false, so callers may index it afterwards without their own
// bounds check.
bool Digits(const std::string& s, size_t from, size_t n) {
    if (s.size() < from + n) return false;
    for (size_t i = from; i < from + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "YYYY-MM-DD HH:MM" at the start of a line: its minute number.
bool LeadingTime(const std::string& line, int64_t& minute) {
    // The shape is checked before any stoi, so stoi only ever sees digits and cannot throw.
    if (!(Digits(line, 0, 4) && line.size() >= 16 && line[4] == '-' && Digits(line, 5, 2) &&
          line[7] == '-' && Digits(line, 8, 2) && line[10] == ' ' && Digits(line, 11, 2) &&
          line[13] == ':' && Digits(line, 14, 2)))
        return false;
    const auto num = [&](size_t from, size_t n) { return std::stoi(line.substr(from, n)); };
    TCivilDateTime dt;
    dt.Year = num(0, 4);
    dt.Month = num(5, 2);
    dt.Day = num(8, 2);
    dt.Hour = num(11, 2);
    dt.Minute = num(14, 2);
    // A line that has the time's shape but values out of range, such as month 13 or hour 24, is
    // not read as a time; the parser then tries its first 8 characters as a minute number, which
    // fails on the '-'.
    if (dt.Month < 1 || dt.Month > 12 || dt.Day < 1 || dt.Day > 31 || dt.Hour > 23 ||
        dt.Minute > 59)
        return false;
    minute = MinuteFromCivil(dt);
    return true;
}

std::string NotAnInteger(const std::string& field) {
    return "'" + field + "' is not a valid integer value";
}

// The minute record of minute index `i` of the file in `f`, whole, and whether it is one.
TIoStatus ReadMinuteRecord(TFileRec& f, size_t i, std::vector<uint8_t>& rec, bool& isMinute) {
    // The buffer is sized to one whole record and zeroed. A short read is turned into EIO, so a
    // partial record is a failure and never a half-filled minute. The record's last byte holds its
    // type.
    rec.assign(static_cast<size_t>(f.RecBytes), 0);
    size_t got = 0;
    TIoStatus io = f.Infile.ReadAt(f.MinStarts[i], rec.data(), rec.size(), got);
    if (io.Ok() && got != rec.size()) io = TIoStatus::FromErrno(EIO);
    isMinute = io.Ok() && rec.back() == rcMinute;
    return io;
}

// With n = 1 the singular is used: CountText(1, "chosen file", "chosen files") gives "1 chosen
// file".
std::string CountText(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The batch-running flag for the length of the writing, cleared on every way out.
struct TBusyScope {
    // Raises the flag on construction and lowers it in the destructor, so an early return or an
    // exception cannot leave BatchRunning set.
    explicit TBusyScope(TSlotState& s) : s_(s) { s_.BatchRunning = true; }
    ~TBusyScope() { s_.BatchRunning = false; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
    TSlotState& s_;
};

// Writes (or, with an empty table, erases) the sightings of the file open in slot 1.
void WriteSlot1(TSlotState& s, UserInterface& ui, const TSightingsTable& t, size_t k,
                TSightingsFile& out) {
    TFileRec& f = s.Fs[1];
    // Earlier versions have no sighting bytes in their minute records, so nothing is touched and
    // the user is told.
    if (f.ZB3version < 2) {
        out.Outcome = TSightingsOutcome::OldVersion;
        ui.ShowMessage(f.ShortName + " was produced by different version of the train filter.");
        return;
    }
    // The mapping may correct the logged span from the records.
    if (!f.Mapped) MapSlot(s, ui, 1, false);
    // The span is compared only after mapping. An empty table skips this test, so erasing goes
    // ahead whatever minutes the file covers.
    if (!t.Empty() &&
        (f.LastLoggedMin < t.Minutes.front() || t.Minutes.back() < f.FirstLoggedMin)) {
        out.Outcome = TSightingsOutcome::OutsideSpan;
        return;
    }
    // Marks the file Failed, keeps the reason and logs it. Because the lambda returns void,
    // "return failed(...)" both records and leaves.
    const auto failed = [&](const std::string& what, const TIoStatus& io) {
        out.Outcome = TSightingsOutcome::Failed;
        out.Error = what + io.Text;
        s.ErrorsMemo.Add("Sightings IO error " + f.ShortName + ": " + out.Error);
    };

    // Only a table with sightings writes the name block; erasing leaves the header's names as they
    // are.
    if (!t.Empty()) {
        const auto block = UserCodeNameBlock(t.Names);
        const TIoStatus io = WriteHeaderBytes(f.Infile, f.Name, kUserCodeNamesOffset, block.data(),
                                              block.size(), "sighting code names");
        if (!io.Ok()) return failed("names not written: ", io);
    }
    // The walk ends at the last minute whose start was indexed, so MinStarts[i] is always valid:
    // FirstLoggedMin 1000, MinStartsWritten 50 and LastLoggedMin 1100 give last = 1049.
    const int64_t last =
        std::min<int64_t>(f.LastLoggedMin, f.FirstLoggedMin + f.MinStartsWritten - 1);
    ui.ProgressStart(
        (t.Empty() ? "erasing sightings in file " : "erasing and writing sightings to file ") +
            std::to_string(k),
        last, f.FirstLoggedMin);
    // Sightings before the file's first minute are passed over.
    size_t next = static_cast<size_t>(
        std::lower_bound(t.Minutes.begin(), t.Minutes.end(), f.FirstLoggedMin) - t.Minutes.begin());
    std::vector<uint8_t> rec;
    // Every minute up to last is visited in order, while `next` advances through the sorted table
    // alongside it.
    for (int64_t m = f.FirstLoggedMin; m <= last; ++m) {
        const size_t i = static_cast<size_t>(m - f.FirstLoggedMin);
        bool isMinute = false;
        if (TIoStatus io = ReadMinuteRecord(f, i, rec, isMinute); !io.Ok()) {
            ui.ProgressEnd("");
            return failed("minute " + MinuteDateText(m) + " not read: ", io);
        }
        // A record that is not a minute record stops the file. Minutes written before it stay
        // written and the outcome is Failed.
        if (!isMinute) {
            ui.ProgressEnd("");
            out.Outcome = TSightingsOutcome::Failed;
            out.Error = "the index does not point at the minute record of " + MinuteDateText(m);
            s.ErrorsMemo.Add("Sightings " + f.ShortName + ": " + out.Error);
            return;
        }
        // Zero-filled, so a minute with no table entry is written as all zeros, clearing any
        // sightings it held before.
        std::array<uint8_t, zb3::kMinSightedSpCount> codes{};
        size_t used = 0;
        // Consumes every table entry for minute m. Entries after the last visited minute are never
        // reached and are counted neither as written nor as dropped.
        for (; next < t.Minutes.size() && t.Minutes[next] == m; ++next) {
            if (used < codes.size()) {
                codes[used++] = static_cast<uint8_t>(t.Codes[next]);
                ++out.Sightings;
            } else {
                ++out.Dropped; // six places a minute: a seventh sighting is dropped
            }
        }
        // Writes only when the record's sighting bytes differ, so running the same table twice
        // changes no minute the second time.
        if (!std::equal(codes.begin(), codes.end(), rec.begin() + zb3::kMinSightedSp)) {
            // Byte offset in the file: the minute's start plus the offset of the sighting bytes
            // inside the record.
            const int64_t at = f.MinStarts[i] + zb3::kMinSightedSp;
            const TIoStatus io = WriteHeaderBytes(f.Infile, f.Name, at, codes.data(), codes.size(),
                                                  t.Empty() ? "sightings erased" : "sightings");
            if (!io.Ok()) {
                ui.ProgressEnd("");
                return failed("minute " + MinuteDateText(m) + " not written: ", io);
            }
            ++out.MinutesChanged;
        }
        // The progress bar steps once per 1440 minutes, that is, once a day of data.
        if ((m - f.FirstLoggedMin) % 1440 == 0) ui.ProgressStep(m);
    }
    ui.ProgressEnd("");
    out.Outcome = t.Empty() ? TSightingsOutcome::Erased : TSightingsOutcome::Written;
}

} // namespace

TSightingsParse ParseSightingsTable(const std::vector<std::string>& lines) {
    TSightingsParse p;
    struct TLine {
        int64_t Minute;
        int Code;
    };
    std::vector<TLine> read;
    size_t n = 0;
    for (; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int number = static_cast<int>(n) + 1;
        if (Blank(line)) continue; // a blank line between sightings is no sighting
        // Compared as unsigned, so letters and UTF-8 lead bytes (0x80 and above) start the names.
        // A line beginning with '-' or a space is still read as a sighting.
        if (static_cast<unsigned char>(line[0]) > '9') break; // the names begin
        int64_t minute = 0;
        // The code starts after the 8-character minute field and one separator: "12345678 247"
        // gives minute 12345678 and code 247. After a 16-character time it starts at 17, as in
        // "2021-03-04 05:06 247".
        size_t codeAt = 9;
        if (LeadingTime(line, minute)) {
            codeAt = 17;
        } else if (!ToInteger(line.substr(0, 8), minute)) {
            p.Line = number;
            p.Error = "line " + std::to_string(number) + ": " + NotAnInteger(line.substr(0, 8));
            return p;
        }
        // A line too short to reach the code gives an empty field, which ToInteger refuses, naming
        // the line.
        const std::string field = line.size() > codeAt ? line.substr(codeAt, 3) : std::string();
        int64_t code = 0;
        if (!ToInteger(field, code)) {
            p.Line = number;
            p.Error = "line " + std::to_string(number) + ": " + NotAnInteger(field);
            return p;
        }
        // A code is one byte: one outside 0..255 is refused, never wrapped.
        if (code < 0 || code > 255) {
            p.Line = number;
            p.Error = "line " + std::to_string(number) + ": code " + std::to_string(code) +
                      " is outside 0..255";
            return p;
        }
        // Only the first out-of-order line is kept. Parsing goes on, and the sort below puts the
        // table in order.
        if (!read.empty() && minute < read.back().Minute && p.FirstOutOfOrderLine == 0)
            p.FirstOutOfOrderLine = number;
        read.push_back({minute, static_cast<int>(code)});
    }
    // No more names are read than the header block has places for; lines after that are ignored.
    for (; n < lines.size() && p.Table.Names.size() < kUserCodeNamesBytes / kUserCodeNameBytes;
         ++n) {
        if (Blank(lines[n])) continue;
        // Converted to Latin-1 before truncation, so the limit counts the bytes that are written
        // to the header.
        const std::string name = Utf8ToLatin1(lines[n]);
        p.Table.Names.push_back(name.substr(0, kUserCodeNameBytes));
    }
    // The writer walks the table once in minute order; a table out of order is sorted, keeping
    // the table order of the sightings of one minute.
    std::stable_sort(read.begin(), read.end(),
                     [](const TLine& a, const TLine& b) { return a.Minute < b.Minute; });
    // Split into two parallel vectors, so Minutes[i] and Codes[i] stay one sighting.
    for (const TLine& l : read) {
        p.Table.Minutes.push_back(l.Minute);
        p.Table.Codes.push_back(l.Code);
    }
    p.Ok = true;
    return p;
}

// NotZB3, OutsideSpan, Written and Erased all count as success; only Failed and OldVersion make
// the run fail.
bool TSightingsRun::Ok() const {
    return std::none_of(Files.begin(), Files.end(), [](const TSightingsFile& f) {
        return f.Outcome == TSightingsOutcome::Failed || f.Outcome == TSightingsOutcome::OldVersion;
    });
}

TSightingsRun WriteSightingsToFiles(TSlotState& s, UserInterface& ui, const TSightingsTable& table,
                                    const std::vector<std::string>& paths,
                                    const std::function<void(size_t)>& beforeFile) {
    TSightingsRun run;
    // Slot 1 must be free for each file in turn, so every slot is closed first.
    CloseAllSlots(s, ui);
    for (size_t k = 0; k < paths.size(); ++k) {
        if (beforeFile) beforeFile(k);
        TSightingsFile out;
        out.Path = paths[k];
        // The extension is compared in upper case, so ".zb3" is accepted as well.
        if (AsciiUpper(ExtractFileExt(paths[k])) != ".ZB3") {
            out.Outcome = TSightingsOutcome::NotZB3;
        } else if (!OpenFileIntoSlot(s, ui, paths[k], 1)) {
            // The outcome keeps its default, Failed, so a file that will not open fails the run.
            out.Error = "not opened";
        } else {
            WriteSlot1(s, ui, table, k, out);
            // The slot is closed after every opened file, whatever WriteSlot1 reached.
            CloseSlot(s, ui, 1);
        }
        run.Files.push_back(std::move(out));
    }
    // The table's names are the names in use, whatever the files opened on the way held.
    if (!table.Empty())
        for (size_t k = 0; k < table.Names.size(); ++k)
            s.SpeciesNames.SetUserName(kFirstUserSpeciesCode + static_cast<int>(k), table.Names[k]);
    return run;
}

// Example: k = 0 and chosen = 2 give "File 1 of3", with no space after "of".
std::string SightingsButtonCaption(size_t k, size_t chosen) {
    // As the button has always shown it: the count after "of" is one more than the files.
    return "File " + std::to_string(k + 1) + " of" + std::to_string(chosen + 1);
}

std::string SightingsSaveName(const std::string& firstPath) {
    const std::string dir = ExtractFileDir(firstPath);
    const std::string name = "Sightings " + ExtractFileName(firstPath) + ".txt";
    // Example: "/d/a.ZB3" gives "/d/Sightings a.ZB3.txt"; a path with no folder gives just
    // "Sightings a.ZB3.txt".
    return dir.empty() ? name : dir + "/" + name;
}

std::string EraseSightingsQuestion(size_t files) {
    return "There are no sightings in Results.\r\nErase all sightings in the " +
           CountText(files, "chosen file", "chosen files") + "?";
}

bool AddSightingsDataBtnClick(TSlotState& s, UserInterface& ui, TSightingsControls& c) {
    CloseAllSlots(s, ui);
    if (ui.Ask("Are the sightings in Results above?", TAskButtons::YesNo, TAnswer::No) !=
        TAnswer::Yes) {
        ui.ShowMessage("Data entry from a text file is not yet available");
        UpdateFileLabels(s);
        return false;
    }
    const std::vector<std::string> paths =
        ui.ChooseOpenFiles("Select the ZB3 files that will receive these sightings data",
                           "ZB3 files (*.ZB3)", true, s.PCDataFolder);
    // Leaves before the table is read, so a cancelled choice changes nothing.
    if (paths.empty()) {
        ui.ShowTimedMessage(2'000, "No Files selected");
        return false;
    }
    // The whole table is read before anything changes: a line that cannot be read leaves
    // every file and the buttons as they were.
    const TSightingsParse p = ParseSightingsTable(s.DataMemo().Lines());
    if (!p.Ok) {
        ui.ShowMessage("Sightings not written: " + p.Error);
        UpdateFileLabels(s);
        return false;
    }
    // An empty table erases: the user says so knowing how many files it touches.
    if (p.Table.Empty() && ui.Ask(EraseSightingsQuestion(paths.size()), TAskButtons::YesNo,
                                  TAnswer::No) != TAnswer::Yes) {
        UpdateFileLabels(s);
        return false;
    }
    // The busy scope sits in its own block, so the flag is lowered before the failure messages and
    // the save dialog.
    TSightingsRun run;
    {
        TBusyScope busy(s);
        // Before each file, the button shows the file's number and the message queue is pumped, so
        // the caption is repainted during the batch.
        run = WriteSightingsToFiles(s, ui, p.Table, paths, [&](size_t k) {
            c.AddSightingsDataBtnCaption = SightingsButtonCaption(k, paths.size());
            ui.ProcessMessages();
        });
    }
    c.BigLbl = "Sightings written to file               ";
    c.AddSightingsDataBtnCaption = "Add sightings to ZB3 files";
    // Only Failed files are reported here; WriteSlot1 has already told the user about an
    // old-version file.
    for (const TSightingsFile& f : run.Files)
        if (f.Outcome == TSightingsOutcome::Failed)
            ui.ShowMessage(ExtractFileName(f.Path) + ": sightings not written: " + f.Error);
    if (ui.Ask("Save sightings list to a text file?", TAskButtons::YesNo, TAnswer::No) ==
        TAnswer::Yes) {
        if (const auto name =
                ui.ChooseSaveFile("Save sightings values as text file", "Text files (*.txt)",
                                  SightingsSaveName(paths[0]))) {
            std::string text;
            // Every line, the last one included, ends with CRLF.
            for (const std::string& line : s.DataMemo().Lines()) text += line + "\r\n";
            if (!WriteWholeFile(*name, text).Ok())
                ui.ShowTimedMessage(3'000, "Failed to create text file " + *name);
        }
    }
    UpdateFileLabels(s);
    // The result is run.Ok(), which is true when no file Failed or was OldVersion.
    return run.Ok();
}

} // namespace zebo
