#pragma once

#include "core/export/export_controls.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zebo {

class UserInterface;
struct TFileRec;

// The batch listings of the Export page: one tab-separated line per file into the Results
// list (or TExportControls::ResultsSink), "List Files" and "List Settings". Each opens the
// files one at a time into slot 1 and leaves every slot closed.

// What a listing run did. `FailedPaths` are the files that did not open (the window's
// listings show them as "ERROR " lines where the command writes those; tidy tables leave them
// out).
struct TListingResult {
    bool Cancelled = false; // nothing chosen, or refused before any file was read
    int Listed = 0;         // lines written for files
    int Failed = 0;
    std::vector<std::string> FailedPaths;
    bool Stopped = false;
    std::string Reason;
    bool Ok() const { return !Cancelled && Failed == 0 && !Stopped; }
};

// One line to where the Results lines go: the sink when set, else the Results list.
void WriteListingLine(TExportSession& s, const std::string& line);

// The files of a batch listing: a folder and its sub-folders (Yes) or chosen files (No).
// `folderTitle`/`filesTitle` are the dialogs' titles, `patterns` the accepted extensions of
// the folder search and `filter` the file dialog's. Nothing chosen shows "No Files selected";
// `emptyFolderGoesOn` keeps the run going with no files when no folder was chosen.
struct TListingChoice {
    bool Go = false;
    std::vector<std::string> Paths;
};
TListingChoice ChooseListingFiles(TExportSession& s, UserInterface& ui,
                                  const std::string& folderTitle, const std::string& filesTitle,
                                  const std::vector<std::string>& patterns,
                                  const std::string& filter, bool emptyFolderGoesOn);

// The first and last minute a listing takes of the file in `f`: the time selection with
// ExportSelectedTime, else the saved end times with ExportSavedTime, else the logged extent.
std::pair<int64_t, int64_t> ListingTimeRange(const TExportSession& s, const TFileRec& f);

// The command line's --from and --to: a file's range that overlaps [From, To] is cut to it; one
// wholly outside it is kept as it is.
struct TListingClip {
    bool Clip = false;
    int64_t From = 0;
    int64_t To = 0;
};
std::pair<int64_t, int64_t> ClipListingRange(std::pair<int64_t, int64_t> range,
                                             const TListingClip& c);

// A deployment latitude or longitude as listed: the text as stored, or with `decimal` its
// decimal degrees ("-52.50000"), empty when the text is not accepted.
std::string LatLongField(const std::string& text, bool isLatitude, bool decimal);

// The user codes of "ZEBOcodes.txt": the first line (up to its first space) holds the number
// of codes n, the next n lines one code each (up to and with its first space), upper-cased;
// missing lines give empty codes. Nothing when the number is not an integer.
std::optional<std::vector<std::string>> ParseUserCodes(std::string_view text);
// The first code that occurs in the upper-cased notes; empty when none does.
std::string UserCodeOf(const std::vector<std::string>& codes, std::string_view notes);
// Reads a codes file named by the user (the command line's --codes). Nothing, with `error`
// set, when it cannot be read or its first line is not a number.
std::optional<std::vector<std::string>> ReadUserCodesFile(const std::string& path,
                                                          std::string& error);
// Looks for "ZEBOcodes.txt" in the folder of `firstPath`, asks whether to use it and reads it.
// Nothing when there is none, it cannot be opened (logged unless it is missing), the user
// answers No or its first line is not a number (a 10-second message).
std::optional<std::vector<std::string>> LoadUserCodes(TExportSession& s, UserInterface& ui,
                                                      const std::string& firstPath);

// "List Files".
struct TListFilesOptions {
    bool Notes = false; // the deployment columns
    bool UseCodes = false;
    std::vector<std::string> Codes;
    TListingClip Span;
};
std::string ListFilesHeader(bool codes, bool notes);
std::string ListFilesLine(const TExportSession& s, const TFileRec& f, const TListFilesOptions& o);
// The button: asks for the files, the notes and the codes, then ListFiles.
TListingResult ListFilesBtnClick(TExportSession& s, UserInterface& ui);
// The listing of `paths`. STOP ends it before the next file.
TListingResult ListFiles(TExportSession& s, UserInterface& ui,
                         const std::vector<std::string>& paths, const TListFilesOptions& o);

// "List Settings": the logger's user settings (`userSettings`) or its firmware and sensor
// identifiers.
std::string ListSettingsHeader(bool userSettings);
std::string ListSettingsLine(const TExportSession& s, const TFileRec& f, bool userSettings);
TListingResult ListSettingsBtnClick(TExportSession& s, UserInterface& ui);
TListingResult ListSettings(TExportSession& s, UserInterface& ui,
                            const std::vector<std::string>& paths, bool userSettings);

} // namespace zebo
