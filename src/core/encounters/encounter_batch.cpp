/*
 * Classifies the encounters of a batch of ZB3 files, each read alongside the ZB1 file of the same
 * base name, with either the Vov1 or the ZAZADA classifier. The two entry points gather paths and
 * call RunEncounterClassifier. That function saves the user's filters, sets the classifier's own
 * filters and labels, runs ClassifyOneFile on each path, and then puts the session back.
 * ClassifyOneFile works on a cleared working copy opened in slot 2, with the ZB1 file in slot 1,
 * and hands a TClassifierFileRun to the chosen classifier. It then writes the header bytes and
 * renames the copy over the ZB3 file. TEncounterScan and RewriteMinutes walk slot 2's records for
 * such a run, and the session's StopFlag is polled both within a file and between files.
 */
#include "core/encounters/classifier_file.h"
#include "core/encounters/working_copy.h"
#include "core/encounters/zazada_features.h"

#include "core/datafiles/minute_map_file.h"
#include "core/filters/filter_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <charconv>
#include <cmath>

namespace zebo {

// Built once on first use, ZAZADA first; ClassifierNameOfItem takes each item's name from the text
// before its first colon.
const std::array<std::string, 2>& EncounterClassifierItems() {
    static const std::array<std::string, 2> items{
        "ZAZADA: a generalized classifier to improve discrimination of NBHF species from other "
        "species, and of cetaceans from noise",
        "Vov1: a specific classifier for detection of Baltic porpoises. Gives low false positive "
        "rates at extremely low densities."};
    return items;
}

// With no colon, find returns npos and substr returns the whole text; for example, "Vov1: a
// specific..." gives "Vov1".
std::string ClassifierNameOfItem(const std::string& itemText) {
    return itemText.substr(0, itemText.find(':'));
}

std::string ClassifierResultsLine(const std::string& shortName, int encounters, int rawDPM,
                                  int acceptedDPM) {
    // A zero or negative raw count avoids dividing by zero: the line carries zeros for every
    // count, including encounters, and an empty percentage field.
    if (rawDPM <= 0) return shortName + "\t0\t0\t0\t";
    // Rounded to the nearest whole per cent; for example, 37 accepted of 120 raw is 30.83, which
    // gives 31.
    const long pct = std::lround(std::nearbyint(acceptedDPM * 100.0 / rawDPM));
    return shortName + "\t" + std::to_string(encounters) + "\t" + std::to_string(rawDPM) + "\t" +
           std::to_string(acceptedDPM) + "\t" + std::to_string(pct);
}

// All twenty bytes start at zero; Vov1 sets only byte 0, and any other name gets the six codes in
// bytes 0..5, while bytes 6 and 7 stay zero.
std::array<uint8_t, 20> ClassifierHeaderBytes(const std::string& classifier) {
    std::array<uint8_t, 20> b{};
    if (classifier == kVov1) {
        b[0] = 142;
    } else {
        const uint8_t codes[] = {1, 2, 4, 5, 30, 31};
        for (size_t i = 0; i < 6; ++i) b[i] = codes[i];
    }
    // The name fills bytes 8 onward, cut at 12 characters; "ZAZADA" fills bytes 8..13 and leaves
    // 14..19 zero.
    for (size_t i = 0; i < classifier.size() && i < 12; ++i)
        b[8 + i] = static_cast<uint8_t>(classifier[i]);
    return b;
}

// Hands each click record of slot 2 within minutes from..to to `change`, in the slot's buffer,
// while WriteBack is on, then flushes the buffer; minute markers only move the current minute, and
// other records of type 128 or more are skipped. Returns false when the flush or any write during
// the walk failed.
bool RewriteMinutes(
    TSlotState& s, UserInterface& ui, int64_t from, int64_t to,
    const std::function<void(uint8_t* record, const TFileRec& f, int64_t minute)>& change) {
    TFileRec& f = s.Fs[2];
    s.WriteBack = true;
    SeekSlot(s, ui, 2, from, 0);
    // When the seek leaves the slot out of play, the minute starts past `to`, so the loop never
    // runs.
    int64_t minute = f.InPlay ? f.NrTime.Mn : to + 1;
    while (f.InPlay && minute <= to) {
        ReadNext(s, ui, 2);
        if (!f.InPlay) break;
        if (f.NRtypeN == rcMinute) {
            minute = f.NrTime.Mn;
            continue;
        }
        if (f.NRtypeN >= 128 || minute < from || minute > to) continue;
        // The RecBytes bytes ending at BufPosn are the record ReadNext has just read.
        change(f.FBuf.data() + f.BufPosn - f.RecBytes, f, minute);
    }
    const bool ok = WriteBackBuffer(s, ui, 2) && !f.WriteBackFailed;
    // WriteBack is cleared whether or not the write succeeded.
    s.WriteBack = false;
    return ok;
}

// Slot 2 is held as f3_ and slot 1 as f1_; all members are references, so the run must outlive the
// scan.
TEncounterScan::TEncounterScan(TClassifierFileRun& r)
    : r_(r), s_(r.s), f3_(r.s.Fs[2]), f1_(r.s.Fs[1]) {}

void TEncounterScan::Run() {
    const int64_t first = f3_.FirstLoggedMin, last = f3_.LastLoggedMin;
    // Aims at about 360 progress steps: for example, minutes 1000 to 8200 give a step of 20, and a
    // span under 360 minutes gives 1.
    const int64_t step = std::max<int64_t>((last - first) / 360, 1);
    int64_t nextProgress = first + step;
    r_.ui.ProgressStart("Classifying encounters in " + r_.ShortName, last, first);
    SeekSlot(s_, r_.ui, 2, first, 0);
    cur_ = f3_.NrTime.Mn;
    // Besides the end of play, the scan ends once the run is marked short or a write has failed.
    while (f3_.InPlay && !r_.ShortZB1 && !r_.WriteFailed) {
        ReadNext(s_, r_.ui, 2);
        // Leaving play counts as the end marker, so OnEnd runs even when the file stops without
        // one.
        const int cls = f3_.InPlay ? f3_.NRtypeN : rcEnd;
        if (cls < 128) {
            OnClick(cls);
        } else if (cls == rcMinute) {
            OnMinute(f3_.NrTime.Mn);
            // Progress and stop polling happen only on minute markers at least a step apart; the
            // poll sets flags but does not end this loop.
            if (cur_ >= nextProgress) {
                r_.ui.ProgressStep(cur_);
                PollStopWithinFile(r_);
                nextProgress = cur_ + step;
            }
        } else if (cls == rcEnd) {
            OnEnd();
            break;
        }
    }
    r_.ui.ProgressEnd("");
}

// Setting ShortZB1 ends the scan loop, and ClassifyOneFile then discards the copy, leaving the ZB3
// file as it was; the message stays for 10 seconds.
void ReportShortZB1(TClassifierFileRun& r) {
    const std::string text = r.ShortName + ": the ZB3 file may be longer than the ZB1 file. "
                                           "Encounter classification may end early";
    r.ui.ShowTimedMessage(10'000, text);
    r.s.AddResult(text);
    r.ShortZB1 = true;
}

// Within a file, a stop only latches StopFlag and turns graphs off; the batch loop reads the flag
// after the file.
void PollStopWithinFile(TClassifierFileRun& r) {
    r.ui.ProcessMessages();
    if (r.ui.StopRequested()) r.s.StopFlag = true;
    if (r.s.StopFlag) r.ShowGraphs = false;
}

namespace {

// Between files: pumps messages, latches a stop request into StopFlag and returns it.
bool Stopping(TEncounterSession& s, UserInterface& ui) {
    ui.ProcessMessages();
    if (ui.StopRequested()) s.StopFlag = true;
    return s.StopFlag;
}

// The filters the classifier reads through, and the silent gap it uses.
void SetClassifierFilters(TEncounterSession& s, UserInterface& ui, const std::string& name) {
    // A box is clicked only when its state differs, so FilterBoxClick runs only for real changes.
    const auto box = [&](TFilterBox b, bool on) {
        if (s.Filters.Box(b) != on) FilterBoxClick(s, ui, b, on);
    };
    box(fbqHiBox, true);
    box(fbQLoBox, true);
    box(fbDoubtfulBox, false);
    box(fbVdoubtfulBox, false);
    box(fbExcludeMarked, false);
    box(fbUnclassedBox, false);
    box(fbSonarBox, false);
    box(fbIgnoreFilters, false);
    box(fbAllQClass, false);
    s.Filters.EncSpInUse = false;
    // Every range edit is opened to a wide range except feMinNinEdit, which is set to 5.
    const std::pair<TFilterEdit, const char*> values[] = {
        {feMinKHzEdit, "0"},        {feMaxKHzEdit, "255"},      {feMinDurationEdit, "0"},
        {feMaxDurationEdit, "255"}, {feMinAmplitudeEdit, "0"},  {feMaxAmplitudeEdit, "9999"},
        {feMinTrainKHZedit, "0"},   {feMaxTrainKHZedit, "255"}, {feMinNinEdit, "5"},
        {feMaxNinEdit, "255"},      {feMinPRFedit, "0"},        {feMaxPRFedit, "2000"},
        {fetAvSPLMinEdit, "0"},     {fetAvSPLMaxEdit, "9999"}};
    for (const auto& [e, text] : values) WriteFilterEdit(s, e, text);
    // Vov1 keeps filtering with fbNBHFchk and a 10-minute gap; any other name turns
    // fbIgnoreFilters on (it was set off just above) and uses pascals with a 2-minute gap.
    if (name == kVov1) {
        box(fbNBHFchk, true);
        box(fbDolType, false);
        s.Export.SilentGapEdit = "10";
    } else {
        box(fbIgnoreFilters, true);
        s.Filters.UsePascals = true;
        s.Export.SilentGapEdit = "2";
    }
    // Cleared again after the branch, so it ends false whichever classifier ran.
    s.Filters.EncSpInUse = false;
    RefreshFilterTexts(s);
}

// Blank text, text that is not a number, trailing characters or a negative number give 10; for
// example, " 2 " gives 2 and "2m" gives 10. Nothing is written back to the edit.
int SilentGapMinutes(const TEncounterSession& s) {
    const std::string t = TrimSpaces(s.Export.SilentGapEdit);
    int g = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), g);
    return ec == std::errc() && end == t.data() + t.size() && g >= 0 ? g : 10;
}

// Classifies one file; fills `out`. False when the run is to stop (the 8cyc file could not be
// removed).
bool ClassifyOneFile(TEncounterSession& s, UserInterface& ui, const TClassifierOptions& o,
                     const std::string& name, const std::string& path, TClassifiedFile& out) {
    // Both names come from swapping the extension, so the given path may carry either.
    const std::string zb1 = ChangeFileExt(path, ".ZB1");
    const std::string zb3 = ChangeFileExt(path, ".ZB3");
    const std::string shortName = ExtractFileName(zb3);
    // Records the line in Results and in `out`, and returns true, so the batch goes on to the next
    // file.
    const auto refuse = [&](const std::string& line) {
        s.AddResult(line);
        out.Failed = true;
        out.Problem = line;
        return true;
    };
    if (!InputFileProblem(zb1).empty()) return refuse(shortName + ":   file  *.ZB1 not found");
    if (!InputFileProblem(zb3).empty()) return refuse(shortName + ":   file  *.ZB3 not found");
    // Held in a local for the rest of the function; a file another run holds is refused, not
    // waited for.
    TRunLock lock;
    if (!lock.Take(zb3)) return refuse(shortName + " is being processed by another run");
    if (!FileWritable(zb3)) return refuse(shortName + " is read-only: not classified");

    // The copy is classified; the file itself is replaced only when the copy is whole.
    const std::string copy = ClassifierWorkingCopyName(zb3);
    // Slots are closed before the deletes so the copy and its map are not open; called once up
    // front so that any copy left beside the file does not carry over.
    const auto discard = [&] {
        CloseAllSlots(s, ui);
        DeleteFile(copy);
        DeleteFile(MapFileName(copy, ftZB3));
    };
    discard();
    s.Encounters.ProgressLbl = "Clearing encounter species";
    if (const TIoStatus io = MakeClearedWorkingCopy(zb3, copy); !io.Ok()) {
        s.ErrorsMemo.Add("IO error in clearing encounter classifications " + io.Text);
        discard();
        return refuse("IO error in encounter classifier " + io.Text + " (" +
                      FolderForMessages(copy) + ")");
    }
    if (!OpenFileIntoSlot(s, ui, copy, 2)) {
        discard();
        return refuse(shortName + " could not be opened: not classified");
    }
    // Checked on the copy just opened in slot 2.
    if (s.Fs[2].ZB3version == 1) {
        discard();
        return refuse("File2 ZB3 file version is too early.  Reprocess the ZB1 file using the "
                      "VESKA classifier and try again");
    }
    if (!OpenFileIntoSlot(s, ui, zb1, 1) || s.Fs[1].FileType != ftZB1) {
        discard();
        return refuse(name == kVov1 ? shortName + " ZB1 not found"
                                    : shortName + ":   file  *.ZB1 not found");
    }
    // The range spans both files, from the earlier first minute to the later last minute.
    s.RangeStartMin = std::min(s.Fs[1].FirstLoggedMin, s.Fs[2].FirstLoggedMin);
    s.RangeEndMin = std::max(s.Fs[1].LastLoggedMin, s.Fs[2].LastLoggedMin);

    TClassifierFileRun run{s, ui, o, shortName};
    run.SilentGap = SilentGapMinutes(s);
    // Graphs need both the option and a callback.
    run.ShowGraphs = o.ShowClassifierGraphs && o.ShowGraph != nullptr;
    if (name == kVov1)
        ClassifyVov1(run);
    else
        ClassifyZazada(run);
    CloseAllSlots(s, ui);
    // Only the copy's map file goes here; the copy itself is still needed for the header and the
    // rename.
    DeleteFile(MapFileName(copy, ftZB3));

    // A failed write or a short ZB1 file discards the copy, so the ZB3 file stays unchanged.
    if (run.WriteFailed || run.ShortZB1) {
        discard();
        return refuse(shortName +
                      (run.WriteFailed ? ": IO error in encounter classifier: "
                                       : ": classification did not finish: ") +
                      "the file is left as it was");
    }
    TIoStatus io = WriteClassifierHeader(copy, ClassifierHeaderBytes(name));
    // The rename runs only after the header is written, so the ZB3 file is replaced only by a
    // complete copy.
    if (io.Ok()) io = RenameFile(copy, zb3);
    if (!io.Ok()) {
        discard();
        return refuse("IO error in encounter classifier " + io.Text);
    }
    out.Classified = true;
    out.Encounters = run.Encounters;
    out.RawDPM = run.RawDPM;
    out.AcceptedDPM = run.AcceptedDPM;
    s.AddResult(ClassifierResultsLine(shortName, run.Encounters, run.RawDPM, run.AcceptedDPM));

    // A failed delete of an existing 8cyc file returns false, which aborts the batch; a failed
    // rename only adds a Results line and leaves the file under its ZB3 name, still counted as
    // classified.
    if (o.Impose8cycLimit) {
        const std::string moved = EightCycleName(zb3);
        if (FileExists(moved)) {
            if (const TIoStatus d = DeleteFile(moved); !d.Ok()) {
                ui.ShowTimedMessage(30'000,
                                    "Error code deleting 8cyc file = " + std::to_string(d.Code));
                return false;
            }
        }
        if (!RenameFile(zb3, moved).Ok())
            s.AddResult("Failed to create " + moved + "  from " + zb3);
    }
    return true;
}

} // namespace

TClassifierRun RunEncounterClassifier(TEncounterSession& s, UserInterface& ui,
                                      const TClassifierOptions& o,
                                      const std::vector<std::string>& zb3Paths) {
    TClassifierRun run;
    TEncounterState& e = s.Encounters;
    // Any option other than Vov1, including an empty one, runs ZAZADA.
    const std::string name = o.Classifier == kVov1 ? kVov1 : kZazada;
    const int n = static_cast<int>(zb3Paths.size());

    // 1. Close everything; the user's filters come back at the end.
    s.BatchRunning = true;
    e.Running = true;
    CloseAllSlots(s, ui);
    // Copied after the slots close and before the classifier's filters are set; restored after the
    // loop.
    const TFilters userFilters = s.Filters;
    // 3. Labels and the classifier's filters.
    e.BigLbl = name + " classifier: file 1 of " + std::to_string(n);
    e.BigLblRed = true;
    e.NavigationEnabled = false;
    e.PageControlHidden = true;
    SetClassifierFilters(s, ui, name);
    // 4. The Results header and the scoring list.
    s.AddResult("File\tN of encounters\tN raw DPM\tN DPM accepted\t% raw DPM accepted\t"
                "Encounter classifier:  " +
                name);
    // The scoring list is kept only for ZAZADA.
    const bool scoring = o.EncShowScoring && name == kZazada;
    if (scoring) {
        e.ScoringList.Clear();
        e.ScoringList.Add(ZazadaScoringHeader());
    }

    // 5. Each file.
    for (int i = 0; i < n; ++i) {
        const std::string& path = zb3Paths[static_cast<size_t>(i)];
        e.ApplicationTitle = ExtractFileName(path) + " classifier: file " + std::to_string(i + 1) +
                             " of " + std::to_string(n);
        // The reference is used only within this iteration, before the next emplace_back can move
        // the vector.
        TClassifiedFile& f = run.Files.emplace_back();
        f.Path = path;
        const bool goOn = ClassifyOneFile(s, ui, o, name, path, f);
        // Slots are closed after every file, including refused ones.
        CloseAllSlots(s, ui);
        if (!goOn) {
            run.Aborted = true;
            break;
        }
        // A stop takes effect only between files; Stopped is set only when files remain, so a stop
        // after the last file still ends as completed.
        if (Stopping(s, ui)) {
            run.Stopped = i + 1 < n;
            break;
        }
        // After the last file this names file n+1 of n, but the label is cleared at the end.
        e.BigLbl = name + " classifier: file " + std::to_string(i + 2) + " of " + std::to_string(n);
    }

    // 6. The end.
    if (scoring) {
        // The window reads ClipboardText when ClipboardRequests grows.
        e.ClipboardText = e.ScoringList.Text();
        ++e.ClipboardRequests;
        s.ErrorsMemo.Clear();
        e.ScoringList.Clear();
    }
    // The user's filters come back; clearing StopFlag lets the next run start fresh.
    s.Filters = userFilters;
    ResetEncounterSpecies(s);
    RefreshFilterTexts(s);
    ++e.TrainsPageRequests;
    const bool stopped = run.Stopped || run.Aborted;
    e.ApplicationTitle = stopped ? "Zebo stopped" : "Zebo completed";
    e.FormCaption = stopped ? "Encounter classification stopped" : "File processing completed";
    e.BigLbl.clear();
    e.BigLblRed = false;
    e.NavigationEnabled = true;
    e.PageControlHidden = false;
    s.BatchRunning = false;
    s.StopFlag = false;
    e.Running = false;
    UpdateFileLabels(s);
    return run;
}

// Returns an empty run without touching any state when there is nothing to do.
TClassifierRun RunClassifierAfterDetectorBatch(TEncounterSession& s, UserInterface& ui,
                                               const TClassifierOptions& o,
                                               const std::vector<std::string>& zb3Paths) {
    // A stopped batch goes no further, and one that made no ZB3 file has nothing to classify.
    if (s.StopFlag || zb3Paths.empty()) return {};
    TClassifierRun run = RunEncounterClassifier(s, ui, o, zb3Paths);
    // The batch reports the stop as its own.
    if (run.Stopped || run.Aborted) s.StopFlag = true;
    return run;
}

TClassifierRun RunEncounterClassifierBtnClick(TEncounterSession& s, UserInterface& ui,
                                              const TClassifierOptions& o) {
    std::vector<std::string> paths;
    if (ui.Ask("Do you wish to select all files in a directory and its sub-directories?") ==
        TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(
            "Select a directory: ZB3 files will be processed in it, and in its sub-directories",
            s.PCDataFolder);
        // A cancelled folder dialog leaves paths empty, which leads to the message below.
        if (folder) paths = GetAllFilePathsInSubDirsFromDir(*folder, {".ZB3"});
        if (paths.empty()) {
            ui.ShowTimedMessage(2'000, "No Files selected");
            return {};
        }
    } else {
        paths = ui.ChooseOpenFiles("Select one or more ZB3 files to process", "ZB3 files (*.ZB3)",
                                   true, s.PCDataFolder);
        if (paths.empty()) {
            ui.ShowTimedMessage(2'000, "No files selected");
            return {};
        }
    }
    return RunEncounterClassifier(s, ui, o, paths);
}

} // namespace zebo
