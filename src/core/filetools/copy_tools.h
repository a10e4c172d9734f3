#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TDisplaySession;
class UserInterface;

// The captions and boxes of the copy, crop, join and verify tools, which the window shows and
// binds (the "Files", "Navigation" and "view +" pages). Texts are UTF-8.
struct TCopyToolControls {
    std::string ShortCopyBtnCaption = "Copy selected time period into new file(s)";
    std::string SameTimeSpanCopiesBtnCaption = "Crop sync";
    std::string AutoCropDelayEditText = "30";
    std::string CreateEditCopiesBtnCaption = "Create 'edit' copies";
    std::string InsertAtEditText = "363";
    bool ReportLSBdistributions = false; // "+time detail"
    int ResultsPageRequests = 0;         // each request asks the window to show the Results
};

// Who runs the time-period copy: its own button, or a tool that calls it for each file.
enum class TCopyCaller { ShortCopyBtn, SameTimeSpanCopiesBtn, AutoCropBtn };

struct TCopyRunResult {
    std::vector<std::string> Made; // final names of the files written
    int Failed = 0;                // files not made because of an error or a refusal
    int Declined = 0;              // files not made because the user kept an existing file
    bool Stopped = false;
    bool Ended = false; // the whole operation ended on an error
    std::string Why;    // the last failure, for the command line
    bool Ok() const { return Failed == 0 && !Stopped && !Ended; }
};

// The name of the time-period copy of `sourcePath` for a period of `minutes` minutes.
std::string PartCopyName(const std::string& sourcePath, int64_t minutes);
// The name of the edit copy: " EDIT" before the extension.
std::string EditCopyName(const std::string& sourcePath);

// "Copy selected time period into new file(s)": one copy of each open file holding the minutes
// RangeStartMin..RangeEndMin, both whole, with the header fields of the span patched. A range
// outside a file refuses that file; an existing copy is replaced only when the user says so.
// `slot1Path`, when given, is where slot 1's copy goes instead of its usual name.
TCopyRunResult ShortCopyBtnClick(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c,
                                 TCopyCaller caller = TCopyCaller::ShortCopyBtn,
                                 const std::string& slot1Path = {});

// "Create 'edit' copies": asks for ZB3 files and copies each byte for byte to EditCopyName.
TCopyRunResult CreateEditCopiesBtnClick(TDisplaySession& s, UserInterface& ui,
                                        TCopyToolControls& c);
TCopyRunResult CreateEditCopies(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c,
                                const std::vector<std::string>& paths);

// Asks before an existing file is replaced by a new one; true when it may be written.
bool MayReplace(UserInterface& ui, const std::string& path);

} // namespace zebo
