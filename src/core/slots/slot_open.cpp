/*
 * Opens a data file into one of the numbered slots and fills that slot's record from the file's
 * header. OpenFileIntoSlot is the single entry point. It opens the file, read-write where allowed,
 * checks the file's size and header, and copies the header into the record. It then calls the
 * helpers in a fixed order, because the settings layout depends on the Zebo number and the minute
 * index depends on the logged span. Every refusal shows a timed message and closes the slot
 * through Refuse; the header is written back and the file mapped only after the last possible
 * refusal, and ShowOpenedFile then updates the shared file controls.
 */
#include "core/slots/file_slots.h"
#include "core/slots/slot_repairs.h"

#include "core/slots/minute_map.h"
#include "core/slots/slot_meta.h"

#include "core/filters/filter_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"
#include "core/shell/user_interface.h"
#include "core/shell/video_buttons.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zebo {

namespace {

namespace fs = std::filesystem;

constexpr int64_t kSmallestDataFile = 390; // a ZB1 header, a minute record and the end marker
// The widest span, in minutes, that the header's first and last logged minutes may claim. A wider
// span is capped to this plus one, and the slot is then mapped to find the real end.
constexpr int64_t kLongestPlausibleSpan = 5'000'000;
// A span shorter than this gets a minute index sized from the span; a longer span starts the index
// at 1440 entries.
constexpr int64_t kLongestIndexedSpan = 2'102'400;
// The I/O status code for a missing file. Such a failure is not added to the error memo, and its
// message leaves the code out.
constexpr int kErrorFileNotFound = 2;

// A header text field "compares at or below" another in byte order.
bool AtOrBelow(const std::string& a, const std::string& b) {
    // True when b is not below a, that is a <= b byte by byte, with bytes compared as unsigned.
    // Against " " it holds for an empty name, for a name whose first byte is below space (such as
    // NUL), or for exactly " "; " x" compares above.
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
               return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
           }) == false;
}

// Every refusal goes through here, so the slot is closed whatever stage the opening had reached.
void Refuse(TSlotState& s, UserInterface& ui, int slot, int ms, const std::string& text) {
    ui.ShowTimedMessage(ms, text);
    CloseSlot(s, ui, slot);
}

// A missing file gets the short message. Any other failure is added to the error memo, and its
// text and code are shown.
void ReportOpenError(TSlotState& s, UserInterface& ui, int slot, const std::string& path,
                     const TIoStatus& io) {
    if (io.Code != kErrorFileNotFound) s.ErrorsMemo.Add("OpenFs IO error " + io.Text);
    Refuse(s, ui, slot, 5000,
           io.Code != kErrorFileNotFound ? path + " not opened successfully: " + io.Text +
                                               "  (IOerror " + std::to_string(io.Code) + ")"
                                         : path + " not opened successfully.");
}

// The title takes the short name of the lowest-numbered open slot, which is not necessarily the
// file just opened. In a batch run the title is left as it was.
void SetShortNamesAndTitle(TSlotState& s) {
    std::string first;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (!f.Open) continue;
        f.ShortName = ExtractFileName(f.Name);
        if (first.empty()) first = f.ShortName;
    }
    if (!s.BatchRunning && !first.empty()) s.FileControls.ApplicationTitle = "ZEBO.exe  " + first;
}

// The captions depend on OpenFileCount and Slot1IsZB3 as they stand at the call, so
// OpenFileIntoSlot counts the open files first.
void EnableVideoButtons(TSlotState& s) {
    TFileControls& fc = s.FileControls;
    fc.VideoButtonsEnabled = true;
    fc.OpenFileBtnEnabled = true;
    fc.OpenBtnCaption = OpenBtnCaption(s.OpenFileCount);
    fc.AppendBtnCaption = AppendBtnCaption(s.Slot1IsZB3);
}

// The identifiers and versions of the header.
void ReadIdentifiers(TFileRec& f, const THeader& h) {
    f.PICSoftwareVersionStr = h.PICSoftwareVersionStr();
    f.CPLDFirmwareVersionStr = h.CPLDFirmwareVersionStr();
    f.MainBoardVersion = h.MainBoardVersion();
    f.PreampVersion = h.PreampVersion();
    f.AmplifierID = h.AmplifierID();
    f.ADCID = h.ADCID();
    f.ProcessorID = h.ProcessorID();
    f.CPLDID = h.CPLDID();
    f.GsensorID = h.GsensorID();
    f.GsensorOffset = h.GsensorOffset();
    f.GsensorScale = h.GsensorScale();
    f.TemperatureSensorID = h.TemperatureSensorID();
    f.TemperatureSensorOffset = h.TemperatureSensorOffset();
    f.TemperatureSensorScale = h.TemperatureSensorScale();
    f.nLandmarks = h.nLandmarks();
}

void ReadZeboNumber(TFileRec& f, const THeader& h) {
    f.ZeboIDstr = h.ZeboIDDigits();
    if (!f.ZeboIDstr.empty()) {
        f.ZeboID = std::stoi(f.ZeboIDstr); // at most four digits
    } else {
        f.ZeboID = 1;
        f.Meta[0].Add("Zebo number missing. V1 assumed");
        f.Meta[3].Add("ERROR: Zebo number missing. V1 assumed");
    }
    // Padded on the left to five characters: "42" becomes "00042", and an empty string, for which
    // ID 1 is assumed, becomes "00000".
    if (f.ZeboIDstr.size() < 5) f.ZeboIDstr.insert(0, 5 - f.ZeboIDstr.size(), '0');
    // The settings layout is chosen by this number, so h.Settings can only be read after this
    // call.
    f.SetupFileVersion = SettingsLayout(f.ZeboID);
}

void ReadSwitchRange(TSlotState& s, TFileRec& f, const TLoggerSettings& set) {
    f.AngleNmin = 0;
    f.AngleNmax = 255;
    // With "use default cycle" the logged values are replaced by a switch range of 0..120 and a
    // duty cycle of 1; LoggedMinMaxPk then keeps whatever value it had before.
    if (s.TreatAsCorrupted) {
        f.SwitchNmin = 0;
        f.SwitchNmax = 120;
        f.FileDutyCycle = 1;
    } else {
        f.SwitchNmin = set.SwitchNmin;
        f.SwitchNmax = set.SwitchNmax;
        f.LoggedMinMaxPk = set.MinMaxPeak;
        // For example, 2 minutes off gives a FileDutyCycle of 3.
        f.FileDutyCycle = set.MinutesOff + 1;
    }
    // A range whose ends sum to zero, such as 0 and 0, gets a maximum of 110.
    if (f.SwitchNmin + f.SwitchNmax == 0) f.SwitchNmax = 110;
}

// Logged minutes and the stored periods. An implausible end is found from the data.
void ReadMinutes(TSlotState& s, UserInterface& ui, int slot, TFileRec& f, const THeader& h) {
    // Minutes start at 1 or later, and Last is never below First. Last is capped at First +
    // 5,000,001, so an implausible span can still be detected by the test below.
    f.FirstLoggedMin = std::max<int64_t>(1, h.FirstLoggedMin());
    f.LastLoggedMin = std::max<int64_t>(f.FirstLoggedMin, h.LastLoggedMin());
    f.LastLoggedMin = std::min(f.LastLoggedMin, f.FirstLoggedMin + kLongestPlausibleSpan + 1);
    // Example: a header with first 0 and last 0 gives 1 and 1, which are equal, so the slot is
    // mapped (the true flag) to find its end from the data. A span capped at 5,000,001 is mapped
    // the same way.
    if (f.LastLoggedMin == f.FirstLoggedMin ||
        f.LastLoggedMin - f.FirstLoggedMin > kLongestPlausibleSpan)
        MapSlot(s, ui, slot, true);

    auto inFile = [&](int64_t m) { return m >= f.FirstLoggedMin && m <= f.LastLoggedMin; };
    f.StoredFirstProcessMin = h.StoredFirstProcessMin();
    // A stored process period that lies outside the logged minutes falls back to the file's first
    // or last minute.
    if (!inFile(f.StoredFirstProcessMin)) f.StoredFirstProcessMin = f.FirstLoggedMin;
    f.StoredLastProcessMin = h.StoredLastProcessMin();
    if (!inFile(f.StoredLastProcessMin)) f.StoredLastProcessMin = f.LastLoggedMin;
    f.GoToMin = std::min(h.GoToMin(), f.LastLoggedMin);
    f.GoToFiveMusec = h.GoToFiveMusec();
    f.nLoggingMins = h.nLoggingMins();
    f.nAllClxPerMin = h.nAllClxPerMin();
    f.nZB1Clks = h.nZB1Clks();
}

// The names of the user codes, the encounter classifier and the encounter species of a file.
void ReadEncounterFields(TSlotState& s, UserInterface& ui, int slot, TFileRec& f,
                         const THeader& h) {
    for (int c = kFirstUserSpeciesCode; c <= kLastUserSpeciesCode; ++c) {
        std::string name = h.EncounterSpeciesRawName(c);
        // An empty name, one led by a control byte, or a single space gets the default name for
        // its code; any other name is cut at its first NUL.
        if (AtOrBelow(name, " ")) {
            s.SpeciesNames.SetUserName(c, DefaultSpeciesName(c));
        } else {
            name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
            s.SpeciesNames.SetUserName(c, name);
        }
    }
    f.EncounterClassifierName = h.EncounterClassifierName();
    if (!f.EncounterClassifierName.empty()) {
        f.Meta[0].Add("Encounter classifier: " + Latin1ToUtf8(f.EncounterClassifierName));
        // The list of classifiers in use is rebuilt from every open slot, this one included, in
        // first-seen order without duplicates: slots with A, B, A give "A/B". A file without a
        // classifier leaves the list as it was.
        std::vector<std::string> names;
        for (int n = 1; n <= kMaxSlots; ++n) {
            const TFileRec& o = s.Fs[static_cast<size_t>(n)];
            if (o.Open && !o.EncounterClassifierName.empty() &&
                std::find(names.begin(), names.end(), o.EncounterClassifierName) == names.end())
                names.push_back(o.EncounterClassifierName);
        }
        s.EncounterClassifiersInUse.clear();
        for (const std::string& n : names)
            s.EncounterClassifiersInUse += (s.EncounterClassifiersInUse.empty() ? "" : "/") + n;
    }
    // The header holds six encounter species codes; a code of 0 marks an empty entry.
    for (int i = 0; i < 6; ++i) {
        const int code = h.EncounterSpeciesCode(i);
        if (code == 0) continue;
        f.FileHasEncSpecies = true;
        RegisterEncounterSpecies(s, ui, slot, code);
    }
}

// The file was written by the oldest versions (header byte 0 is 0): its structure code is
// set, and in a repairable file bytes 0..2 are written back (a journaled repair).
void WriteBackStructureCode(TSlotState& s, TFileRec& f) {
    // A read-only file returns here without noting any damage, so this change is never reported.
    if (!f.Repairable) return;
    // Byte 2 of the in-memory header was already set to 1 before the copy, so that structure code
    // is what goes to disk.
    const uint8_t bytes[3] = {f.Header.Bytes[0], f.Header.Bytes[1], f.Header.Bytes[2]};
    WriteRepair(s, f, 0, bytes, sizeof bytes, "the header was of an early version");
}

bool EndsWithEndMarker(TFileRec& f) {
    std::array<uint8_t, 2 * 64> tail{};
    // The end marker is two records of 0xFF bytes: with RecBytes 10, the last 20 bytes must all be
    // 255. A file shorter than the marker, or a failed or short read, counts as not ending with
    // it.
    const int64_t markerBytes = 2 * int64_t{f.RecBytes};
    size_t got = 0;
    if (f.InFileSize < markerBytes ||
        !f.Infile
             .ReadAt(f.InFileSize - markerBytes, tail.data(), static_cast<size_t>(markerBytes), got)
             .Ok())
        return false;
    return got == static_cast<size_t>(markerBytes) &&
           std::all_of(tail.begin(), tail.begin() + markerBytes,
                       [](uint8_t b) { return b == 255; });
}

// Opens the file for reading and writing, so that repairs and edits can write into it; a file
// the user may not write, or one on read-only media, is opened for reading only, and so is every
// file of a diagnostic reader. The file's permissions are never changed.
TIoStatus OpenDataFile(const TSlotState& s, TFileRec& f, const std::string& path) {
    // A diagnostic reader skips the read-write attempt altogether.
    if (!s.ReadInputsOnly) {
        const TIoStatus io = f.Infile.Open(path, TBinaryFile::TMode::ReadWrite);
        // Only permission errors and read-only-media errors fall back to reading. Any other
        // failure is returned as it is, with Repairable false.
        if (io.Ok() || (io.Code != EACCES && io.Code != EROFS && io.Code != EPERM)) {
            f.Repairable = io.Ok();
            return io;
        }
    }
    f.Repairable = false;
    return f.Infile.Open(path, TBinaryFile::TMode::Read);
}

void ShowOpenedFile(TSlotState& s, int slot) {
    TFileControls& fc = s.FileControls;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    // The memo shows the information group that MetaGroup chooses, clamped to 0..4.
    fc.Slot[static_cast<size_t>(slot)].DataMemo =
        f.Meta[static_cast<size_t>(std::clamp(s.MetaGroup, 0, 4))].Lines();

    static const char* const openingCaptions[] = {"Open 1 to 3 unrelated files",
                                                  "Open 1 to 2 files", "Open 1 file", "Open file"};
    // The caption is indexed by the open count, clamped to 0..3: with two files open it reads
    // "Open 1 file". The button is disabled at three open files.
    fc.OpenBtnCaption = openingCaptions[std::clamp(s.OpenFileCount, 0, 3)];
    fc.OpenBtnEnabled = s.OpenFileCount < 3;
    const bool any = s.OpenFileCount > 0;
    fc.CloseAllFilesBtnEnabled = any;
    fc.SaveEndpointsLblEnabled = any;
    fc.DeleteEndPointsLblEnabled = any;
    fc.SaveTextBtnEnabled = any;
    fc.ShortCopyBtnEnabled = any;
    ++fc.FilesPageRequests;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TSkipBox& box = fc.SkipOn[static_cast<size_t>(n)];
        // Each checked skip box is captioned with its slot's short name; an unchecked box gets an
        // empty caption.
        box.Caption = box.Checked ? "Skip on " + s.Fs[static_cast<size_t>(n)].ShortName : "";
    }
    // The fallback screen start follows the start of the current process range.
    s.ScreenStartFallbackMin = s.RangeStartMin;
    UpdateFileLabels(s);
}

} // namespace

bool OpenFileIntoSlot(TSlotState& s, UserInterface& ui, const std::string& path, int slot) {
    // Slots run from 1 to kMaxSlots; index 0 of Fs is never opened here.
    if (slot < 1 || slot > kMaxSlots) return false;
    if (s.ArrayViewActive) {
        ui.ShowMessage("Cancel the array view first");
        return false;
    }
    // An empty path is refused without any message.
    if (path.empty()) return false;
    const TFileType type = FileTypeFromPath(path);
    if (type == ftUnknown) {
        ui.ShowTimedMessage(5000, "File type not recognised ");
        return false;
    }
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    // A file already in the slot is closed before the new file replaces it.
    if (f.Open) CloseSlot(s, ui, slot);

    // Open the file; its size is taken from the open file, so an empty file shows as empty.
    TIoStatus io = OpenDataFile(s, f, path);
    // The size is asked for only when the open succeeded; a failure of either step is reported the
    // same way.
    if (io.Ok()) io = f.Infile.Size(f.InFileSize);
    if (!io.Ok()) {
        ReportOpenError(s, ui, slot, path, io);
        return false;
    }
    const std::string tooSmall = path + " is too small to hold any data (";
    // A first check against the smallest possible file. The exact minimum depends on the header
    // geometry and is checked again further down.
    if (f.InFileSize < kSmallestDataFile) {
        Refuse(s, ui, slot, 3000, tooSmall + std::to_string(f.InFileSize) + ")");
        return false;
    }

    // The slot is marked open before the buffer allocation, so that CountOpenFiles and
    // SetShortNamesAndTitle count this slot.
    f.Name = path;
    f.Open = true;
    f.InPlay = true;
    f.FileType = type;
    TFileControls& fc = s.FileControls;
    fc.ProgressLbl.clear();
    fc.DataPosnLbl.clear();
    fc.ShowAsLbl.clear();
    fc.ClickCountLbl.clear();
    if (!AllocateReadBuffer(f)) {
        Refuse(s, ui, slot, 5000, path + " not opened successfully.  (out of memory)");
        return false;
    }
    CountOpenFiles(s);
    SetShortNamesAndTitle(s);
    EnableVideoButtons(s);

    // The header, read into the shared buffer cleared first, so that a 360-byte header leaves
    // no bytes of the previous file behind.
    s.ClearHeaderBuf();
    size_t got = 0;
    // Only the ZB1-sized header is read at first; bytes 0 and 1 then decide whether a longer
    // header follows.
    io = f.Infile.ReadAt(0, s.HeaderBuf.data(), kZB1HeaderSize, got);
    if (!io.Ok()) {
        ReportOpenError(s, ui, slot, path, io);
        return false;
    }
    const THeaderGeometry g = HeaderGeometry(s.HeaderBuf[0], s.HeaderBuf[1]);
    // An oldest-version header in a ZB3 file is refused, and the open dialog is pointed at the ZB1
    // file of the same name so it can be recreated from it.
    if (g.OldestVersion && type == ftZB3) {
        const std::string wrong = f.ShortName + " cetacean detection used a wrong setting";
        ui.ShowTimedMessage(1000, wrong + "\nYou should recreate it from the ZB1 file");
        s.AddResult(wrong);
        fc.OpenDialogFileName = ChangeFileExt(path, ".ZB1");
        CloseSlot(s, ui, slot);
        ++fc.FilesPageRequests;
        return false;
    }
    if (const auto problem = HeaderSoundnessProblem(type, s.HeaderBuf[0], s.HeaderBuf[1])) {
        Refuse(s, ui, slot, 5000, path + " cannot be read: " + *problem);
        return false;
    }
    // A file needs its whole header and at least a minute record and the end marker.
    if (f.InFileSize < g.HeaderSize + 3 * static_cast<int64_t>(g.RecBytes)) {
        // For example, with 30-byte records a file must hold its header size plus 90 bytes.
        Refuse(s, ui, slot, 3000, tooSmall + std::to_string(f.InFileSize) + ")");
        return false;
    }
    if (g.HeaderSize > kZB1HeaderSize) {
        // A longer header is read again from offset 0, up to kMaxHeaderSize bytes.
        io = f.Infile.ReadAt(0, s.HeaderBuf.data(), kMaxHeaderSize, got);
        if (!io.Ok()) {
            ReportOpenError(s, ui, slot, path, io);
            return false;
        }
    }
    f.HeaderSize = g.HeaderSize;
    f.RecBytes = g.RecBytes;
    f.RecBytesMinus1 = g.RecBytes - 1;
    // Byte 2 is set to 1 in the buffer before the copy, so StructureCode reads it and
    // WriteBackStructureCode later writes it to disk.
    if (g.OldestVersion) s.HeaderBuf[2] = 1;
    std::copy(s.HeaderBuf.begin(), s.HeaderBuf.end(), f.Header.Bytes.begin());
    const THeader& h = f.Header;
    f.StructureCode = h.StructureCode();
    f.ZB3version = h.ZB3version();
    // This diagnostic is shown only when errors are shown as messages.
    if (h.ZB3versionByte() > 2 && s.ErrorsAsMessages)
        ui.ShowTimedMessage(10'000, "Fs[FN].ZB3version > 2 " + std::to_string(h.ZB3versionByte()));

    f.ZeboVersion = h.ZeboVersion();
    f.Shortened = h.Shortened();
    f.UsedTDAversion = h.UsedTDAversion();
    f.EnvelopeCodes = EnvelopeCodeTable(h.HardwareGeneration());
    // The information lists are cleared before any helper adds lines to them.
    for (TTextList& m : f.Meta) m.Clear();
    // Must come before h.Settings, which takes the SetupFileVersion that this call sets.
    ReadZeboNumber(f, h);
    ReadIdentifiers(f, h);
    if (!s.BatchRunning) AddHardwareLines(f, h);
    const TLoggerSettings set = h.Settings(f.SetupFileVersion);
    ReadSwitchRange(s, f, set);
    ReadMinutes(s, ui, slot, f, h);

    // Only ZB3 version 2 files carry statistics; other ZB3 versions get a line naming where they
    // came from.
    if (type == ftZB3 && f.ZB3version == 2) {
        ReadZB3Statistics(f, h);
        if (!s.BatchRunning) AddZB3Warnings(f, s.Format);
    } else if (type == ftZB3) {
        f.Meta[1].Add(f.ShortName +
                      ":     view .ZB3 file generated by VESKA classifier (ZEBO.exe 2.n)");
    }

    // The minute index: sized from the span when plausible, grown by the mapping otherwise.
    const int64_t span = f.LastLoggedMin - f.FirstLoggedMin;
    // Example: first minute 100 and last minute 1540 give a span of 1440 and 1450 entries. A span
    // of 0, or of 2,102,400 or more, starts at 1440 entries.
    const size_t entries =
        span > 0 && span < kLongestIndexedSpan ? static_cast<size_t>(span + 10) : 1440;
    // If the index cannot be allocated, the logged minutes are shown for the user to check and the
    // slot is closed.
    if (!AllocateMinuteIndex(f, entries)) {
        ui.ShowTimedMessage(10'000, "Fs[FN].LastLoggedMin " + std::to_string(f.LastLoggedMin) +
                                        "   Fs[FN].FirstLoggedMin " +
                                        std::to_string(f.FirstLoggedMin));
        s.AddResult(f.ShortName + "LastLoggedMin = " + std::to_string(f.LastLoggedMin) +
                    "  Review start and end times");
        CloseSlot(s, ui, slot);
        return false;
    }
    // Nothing refuses the file from here on.
    if (g.OldestVersion) WriteBackStructureCode(s, f);

    CountOpenFiles(s);
    // The skip box numbered by the new open count is enabled, so with two files open box 2 becomes
    // usable.
    fc.SkipOn[static_cast<size_t>(s.OpenFileCount)].Enabled = true;
    SetFullRange(s);
    // For the first file only, a cursor outside the process range that SetFullRange set is moved
    // to the first process minute.
    if (s.OpenFileCount == 1 &&
        (s.ScreenCursor.Mn < f.FirstProcessMin || s.ScreenCursor.Mn > f.LastProcessMin))
        s.ScreenCursor = TRecTime{static_cast<int32_t>(f.FirstProcessMin), 0};
    fc.WindowCaption = "Zebo file  " + f.ShortName;

    f.WaterDepth = h.WaterDepth();
    f.DeploymentDepth = h.DeploymentDepth();
    f.FileMinutecountLimit = MinuteClickLimit(set.ClickLimitCode);
    f.NotesText = h.NotesText();

    f.Meta[0].Add("File " + std::to_string(slot));
    f.Meta[0].Add(f.Name);
    if (type == ftZB3)
        f.Meta[0].Add(f.UsedTDAversion >= 2 ? "Train Filter: VESKA classifier"
                                            : "Train Filter version " +
                                                  std::to_string(std::max(1, f.UsedTDAversion)));
    ReadEncounterFields(s, ui, slot, f, h);
    AddRunningLines(f, h, s.Format);
    AddClickRateLines(f, s.BatchRunning, s.Format);
    AddSettingsLines(s, ui, f, set);

    f.LatText = h.LatText();
    f.LongText = h.LongText();
    f.LocationText = h.LocationText();
    f.GMTText = h.GMTText();

    // A file that fell back to reading is told apart here in its information.
    if (!f.Repairable) f.Meta[0].Add("Opened read-only: no repairs or edits");
    // Reports the repairs noted so far during the opening, and clears those lists.
    ReportRepairs(s, ui, f);
    // A file that does not end with its end marker was cut short: it is mapped now, so that
    // the user hears of it on opening, not when reading reaches its end.
    if (!EndsWithEndMarker(f)) {
        MapSlot(s, ui, slot, false);
        SetFullRange(s); // the data may end before the header said
    }
    // Runs last, once the range and the information lines are complete.
    ShowOpenedFile(s, slot);
    RefreshFilterTexts(s);
    return true;
}

} // namespace zebo
