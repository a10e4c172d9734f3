// The encounter export's batch, the joined tables and the report list buttons.
#include "core/encounters/encounter_export.h"

#include "core/filters/filter_controls.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/system_critical_scope.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"

#include <algorithm>
#include <cctype>

namespace zebo {

namespace {

// Every setting the batch changes comes back when it ends, on every way out (STOP and failures
// included): the filters (DoNotFilterF1, UnclassedBox, the Pascals flag), the resolution, the
// busy flag and key preview.
class TEncounterExportScope {
public:
    // The initialiser list copies the filters, zoom, busy flag and key preview before the body
    // changes the flags, so the destructor puts back the values from before the batch. Members
    // start in declaration order, and that order matches this list.
    TEncounterExportScope(TEncounterSession& s, UserInterface& ui)
        : s_(s), awake_(ui), filters_(s.Filters), zoom_(s.Display.Screen.Zoom),
          batch_(s.BatchRunning), keys_(s.KeyPreview) {
        s_.BatchRunning = true;
        s_.KeyPreview = false;
        s_.Encounters.Running = true;
    }
    // The filters come back as one whole copy. The redraw count is kept from the run and raised by
    // one, so a redraw still follows the restore. For example, a run that took RedrawRequests from
    // 3 to 7 leaves it at 8.
    ~TEncounterExportScope() {
        // Redraw requests made during the run still stand.
        const int redraws = s_.Filters.RedrawRequests;
        s_.Filters = filters_;
        s_.Filters.RedrawRequests = redraws + 1;
        RefreshFilterTexts(s_);
        s_.Display.Screen.Zoom = zoom_;
        s_.BatchRunning = batch_;
        s_.KeyPreview = keys_;
        // Clearing the flag stops a STOP seen in this run from ending the next batch at its first
        // pair.
        s_.StopFlag = false;
        TEncounterState& e = s_.Encounters;
        e.Running = false;
        e.ExportEncountersBtnCaption = "Encounter details";
        e.BigLbl.clear();
        e.BigLblRed = false;
        e.NavigationEnabled = true;
        e.PageControlHidden = false;
    }
    // A copy would restore the same settings twice, so copying is deleted.
    TEncounterExportScope(const TEncounterExportScope&) = delete;
    TEncounterExportScope& operator=(const TEncounterExportScope&) = delete;

private:
    TEncounterSession& s_;
    // This lives exactly as long as the scope, so it covers the whole batch.
    TSystemCriticalScope awake_;
    TFilters filters_;
    TZoomLevel zoom_;
    bool batch_;
    bool keys_;
};

// Returns the extension with its dot, so callers compare against ".ZB1". The cast to unsigned char
// keeps toupper defined for bytes above 127.
std::string UpperExt(const std::string& path) {
    std::string ext = ExtractFileExt(path);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

// The partner of `path` with extension `ext` ("ZB1" or "ZB3"): the name in upper case, else in
// lower case; empty when neither exists.
std::string Partner(const std::string& path, const std::string& ext) {
    // Tries the upper-case extension first, then the lower-case one. For "d/a.zb1" with ext "ZB3"
    // it tries "d/a.ZB3" and then "d/a.zb3". An empty InputFileProblem marks a usable file.
    std::string lower = ext;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& e : {"." + ext, "." + lower}) {
        const std::string p = ChangeFileExt(path, e);
        if (InputFileProblem(p).empty()) return p;
    }
    return {};
}

// Pumps messages so a STOP click is noticed between pairs. Once set, StopFlag stays true until the
// scope's destructor clears it.
bool Stopping(TEncounterSession& s, UserInterface& ui) {
    ui.ProcessMessages();
    if (ui.StopRequested()) s.StopFlag = true;
    return s.StopFlag;
}

// Either partner may be the named file, because both are looked up from the same path. Only a
// successful RunEncounterExport sets Exported. The first three failures are added to the results
// list; the export failure only fills Problem. The caller closes the slots after every pair.
void ExportOnePair(TEncounterSession& s, UserInterface& ui, const TEncounterExportOptions& o,
                   const std::string& path, TEncounterPairResult& out) {
    const std::string ext = UpperExt(path);
    if (ext != ".ZB1" && ext != ".ZB3") {
        out.Problem = "Wrong file type submitted to Encounter classifiier: " + path;
        s.AddResult(out.Problem);
        return;
    }
    const std::string zb1 = Partner(path, "ZB1"), zb3 = Partner(path, "ZB3");
    if (!zb1.empty()) OpenFileIntoSlot(s, ui, zb1, 1);
    if (!zb3.empty()) OpenFileIntoSlot(s, ui, zb3, 2);
    // The version test comes before the test that both files are open, so an early ZB3 is reported
    // even when the ZB1 is missing.
    if (s.Fs[2].Open && s.Fs[2].FileType == ftZB3 && s.Fs[2].ZB3version == 1) {
        out.Problem = "File2 ZB3 file version is too early.  Reprocess the ZB1 file using the "
                      "VESKA classifeier and try again";
        s.AddResult(out.Problem);
        CloseAllSlots(s, ui);
        return;
    }
    // Fires when either partner is absent, even though the named file itself exists.
    if (!s.Fs[1].Open || !s.Fs[2].Open) {
        out.Problem = path + " not found";
        s.AddResult(out.Problem);
        return;
    }
    if (!RunEncounterExport(s, ui, o, &out.Encounters)) {
        out.Problem = "Failed to open ZB1 and ZB3 : " + s.Fs[2].ShortName;
        return;
    }
    out.Exported = true;
}

} // namespace

// Only attempted pairs are in Pairs, so files left unread after a stop are not counted as failed.
int TEncounterExportRun::Failed() const {
    return static_cast<int>(
        std::count_if(Pairs.begin(), Pairs.end(), [](const auto& p) { return !p.Exported; }));
}

TEncounterExportRun RunEncounterExportBatch(TEncounterSession& s, UserInterface& ui,
                                            const TEncounterExportOptions& o,
                                            const std::vector<std::string>& paths) {
    TEncounterExportRun run;
    TEncounterState& e = s.Encounters;
    const int n = static_cast<int>(paths.size());
    // 1. The filters apply to slot 1; amplitudes in Pa; the resolution of the run.
    TEncounterExportScope scope(s, ui);
    // DoNotFilterF1 is unticked through its click handler before the snapshot, so the snapshot
    // already has it off. The scope still holds the original filters for the restore.
    if (s.Filters.Box(fbDoNotFilterF1)) FilterBoxClick(s, ui, fbDoNotFilterF1, false);
    SnapshotFilters(s);
    // Starts the first pair with no file left open.
    CloseAllSlots(s, ui);
    s.Filters.UsePascals = true;
    s.Display.Screen.Zoom = TZoomLevel(td100Ms);
    RefreshFilterTexts(s);

    // 3. The lists and their headers.
    e.BigLblRed = true;
    e.BigLbl = "Anaysing encounters: file 1 of " + std::to_string(n);
    e.NavigationEnabled = false;
    ++e.TrainsPageRequests;
    s.ReportMemo1.Clear();
    s.ReportMemo2.Clear();
    s.ReportMemo1.Add(EncounterHeaderT());
    s.ReportMemo2.Add(EncounterHeaderA());
    // The joined tables go beside the batch's first ZB3 file: its folder as an absolute path,
    // so that a relative name given to the batch does not follow the current folder later.
    e.EncounterExportFolder.clear();
    for (const std::string& p : paths) {
        if (const std::string zb3 = Partner(p, "ZB3"); !zb3.empty()) {
            e.EncounterExportFolder = FolderForMessages(zb3);
            break;
        }
    }
    // The fallback is the first path's own folder. The folder stays empty only for an empty list,
    // and CopyZB3AndZB1ReportBtnClick then writes nothing.
    if (e.EncounterExportFolder.empty() && !paths.empty())
        e.EncounterExportFolder = FolderForMessages(paths.front());

    // 4. Each pair.
    for (int i = 0; i < n; ++i) {
        // The result is added before the export, so a failed pair still has an entry with its
        // Problem.
        TEncounterPairResult& r = run.Pairs.emplace_back();
        r.Path = paths[static_cast<size_t>(i)];
        ExportOnePair(s, ui, o, r.Path, r);
        // Slots are closed after every pair, failed or not, so the next pair opens into empty
        // slots.
        CloseAllSlots(s, ui);
        if (Stopping(s, ui)) {
            // A stop counts as "stopped" only when files remain. With n = 3, a stop seen after i =
            // 2 gives 3 < 3, which is false, so the run is completed. A stop after i = 0 gives
            // Stopped with one pair recorded.
            run.Stopped = i + 1 < n;
            break;
        }
        // i is zero-based and names the pair just done, so the next file is number i + 2.
        e.BigLbl =
            "Anaysing encounters: file " + std::to_string(i + 2) + " of " + std::to_string(n);
    }

    // 5. The end (the scope restores the settings).
    ui.ProgressEnd(run.Stopped ? "Encounter export stopped" : "Encounter export completed");
    e.ApplicationTitle = run.Stopped ? "Zebo stopped" : "Zebo completed";
    e.FormCaption = run.Stopped ? "Encounter export stopped" : "File processing completed";
    ++e.TrainsPageRequests;
    // Runs after the last CloseAllSlots, so the labels show the slots as empty.
    UpdateFileLabels(s);
    return run;
}

// A cancelled folder dialog leaves paths empty, the same as choosing nothing. Both end with
// Cancelled set and no batch run.
TEncounterExportRun ExportEncountersBtnClick(TEncounterSession& s, UserInterface& ui,
                                             const TEncounterExportOptions& o) {
    std::vector<std::string> paths;
    if (ui.Ask("Do you wish to select all files in a directory and its sub-directories?") ==
        TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(
            "Select a directory: ZB1 files will be processed in it, and in its sub-directories",
            s.PCDataFolder);
        if (folder) paths = GetAllFilePathsInSubDirsFromDir(*folder, {".ZB1"});
    } else {
        paths = ui.ChooseOpenFiles("Select one or more ZB1 files to process", "ZB1 files (*.ZB1)",
                                   true, s.PCDataFolder);
    }
    if (paths.empty()) {
        ui.ShowTimedMessage(2'000, "No files selected");
        s.Encounters.BigLbl.clear();
        TEncounterExportRun run;
        run.Cancelled = true;
        return run;
    }
    return RunEncounterExportBatch(s, ui, o, paths);
}

std::vector<std::string> JoinedEncounterLines(const TShellState& s) {
    const std::vector<std::string>& t = s.ReportMemo1.Lines();
    const std::vector<std::string>& a = s.ReportMemo2.Lines();
    const std::string emptyA(kEncounterFieldsA - 1, '\t');
    std::vector<std::string> lines;
    lines.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        // A missing ".A" line (list 2 cleared or shorter) is padded with empty fields.
        const std::string right = i < a.size() ? a[i] : i == 0 ? EncounterHeaderA() : emptyA;
        lines.push_back(t[i] + "\t" + right);
    }
    return lines;
}

// Hands the text to the clipboard by raising a request counter, then empties the list. In admin
// mode the list stays visible.
void CopyReport1BtnClick(TEncounterSession& s) {
    s.Encounters.ClipboardText = s.ReportMemo1.Text();
    ++s.Encounters.ClipboardRequests;
    s.ReportMemo1.Clear();
    if (!s.AdminMode) s.Encounters.ReportMemo1Shown = false;
}

// Same as list 1, for list 2.
void CopyReport2BtnClick(TEncounterSession& s) {
    s.Encounters.ClipboardText = s.ReportMemo2.Text();
    ++s.Encounters.ClipboardRequests;
    s.ReportMemo2.Clear();
    if (!s.AdminMode) s.Encounters.ReportMemo2Shown = false;
}

// An empty return means success; otherwise it returns the reason. Every line, the last included,
// ends in "\n".
std::string WriteEncounterTable(const std::string& path, const std::vector<std::string>& lines,
                                bool replace) {
    // An existing file is replaced only when asked to.
    if (!replace && FileExists(path)) return path + " exists; not replaced";
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const TIoStatus io = WriteWholeFile(path, text);
    return io.Ok() ? std::string() : "cannot write " + path + ": " + io.Text;
}

// Returns the written path, or an empty string when nothing is written. The user confirms a
// replace here, so WriteEncounterTable is told it may overwrite.
std::string CopyZB3AndZB1ReportBtnClick(TEncounterSession& s, UserInterface& ui) {
    TEncounterState& e = s.Encounters;
    // The file goes beside the batch's first ZB3 file, never into whatever folder is current.
    if (e.EncounterExportFolder.empty()) {
        ui.ShowTimedMessage(2'000, "No encounter export to write");
        return {};
    }
    const std::string path = e.EncounterExportFolder + "/" + kJoinedEncounterFile;
    bool replace = false;
    if (FileExists(path)) {
        if (ui.Ask(path + " exists. Replace it?") != TAnswer::Yes) return {};
        replace = true;
    }
    if (const std::string why = WriteEncounterTable(path, JoinedEncounterLines(s), replace);
        !why.empty()) {
        // The lists are cleared only after a good write, so a failure keeps them for another try.
        s.ErrorsMemo.Add(why);
        ui.ShowTimedMessage(10'000, "Failed to create report file " + path);
        return {};
    }
    s.ReportMemo1.Clear();
    s.ReportMemo2.Clear();
    e.ReportMemo1Shown = false;
    e.ReportMemo2Shown = false;
    e.CopyZB3AndZB1ReportBtnShown = false;
    e.BigLblRed = false;
    e.BigLbl.clear();
    const std::string text = "File export completed, created " + path;
    ui.ShowTimedMessage(2'000, text);
    e.FormCaption = text;
    return path;
}

} // namespace zebo
