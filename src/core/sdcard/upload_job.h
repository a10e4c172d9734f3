#pragma once

#include "core/sdcard/upload_controls.h"

#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zebo {

// A ZB1 file goes on in the next file once it holds more than this many bytes.
inline constexpr int64_t kZB1SplitBytes = 1'072'761'724;
// The save dialog's title says the rule the chosen path must keep.
inline constexpr const char* kSaveDialogTitle =
    "Save Zebo data file (its folder or file name must contain ZEBO)";
// No upload makes more files than this.
inline constexpr int kMaxZB1Files = 31;

// What the upload asks of the window beyond questions and messages. Every hook may be left
// empty (the command line leaves most of them so).
struct TUploadHooks {
    std::function<void()> DisableVideoButtons;
    std::function<void()> EnableVideoButtons;
    std::function<void(bool on)> SetKeyPreview;
    std::function<void(bool critical)> KeepAwake; // keep the machine awake while converting
    // Closes all slots and opens the last ZB1 file into slot 1 ("Open file after download").
    std::function<bool(const std::string& path)> OpenAfterDownload;
    std::function<void()> VerifyFile1; // administrator mode, after the upload
    std::function<void()> UpdateFileLabels;
};

struct TUploadOptions {
    TUploadHooks Hooks;
    int64_t SplitBytes = kZB1SplitBytes;
    // The PC's clock in minutes (local time); the system clock when empty.
    std::function<int64_t()> NowMinute;
};

struct TUploadResult {
    bool Converted = false;         // the conversion ran (files may still be empty)
    std::vector<std::string> Files; // the ZB1 files made, in order
    bool Stopped = false;           // STOP ended the conversion
    // Data of the card that did not reach a ZB1 file (a DATA file missing, cut short or
    // unreadable, a write that failed), in words for the user; empty when nothing was lost.
    std::vector<std::string> DataLost;
};

// The PC's clock as a minute number, local time.
int64_t CurrentLocalMinute();

// The whole upload of one card ("4:   Read SD card  "): asks for DATA0.DEK, checks the start
// time and the Zebo number, asks about the start delay and the OFF setting, asks where to save,
// converts the card into ZB1 files with their maps and logs each event in the page's
// UploadMemo. Questions and messages go through `ui`; a question answered Cancel ends the run.
// Every exit leaves the window as it was and closes what the run opened.
TUploadResult ReadSDdataBtnClick(TUploadControls& page, TSlotState& session, UserInterface& ui,
                                 const TUploadOptions& options = {});

} // namespace zebo
