#pragma once

#include "core/shell/user_interface.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zebo {

class TUploadControls;
struct TShellState;

// The errors of the logger's main board code that the verifier finds in the stream.
enum TCodeErrorKind {
    ceTime,      // a click time below the one before it in the same minute
    ceCycles,    // fewer than 3 cycles
    ceZeroSum,   // duration sum 0 or less
    ceFrequency, // frequency below 19 or above 220 kHz
    ceMinute,    // a minute counter that is not the number of markers before it
};
const char* CodeErrorKindName(TCodeErrorKind kind); // "time", "ncyc", "zsum", "avF", "mins"

struct TCodeError {
    TCodeErrorKind Kind = ceTime;
    int File = 0;          // n of DATAn.DEK
    int64_t FilePosn = 0;  // where the record starts in that file
    int64_t ClickN = 0;    // clicks of the chosen file up to this one, from 1
    int64_t Minute = 0;    // minute markers since the start of the card
    int64_t Value = 0;     // time, cycles, frequency or minute counter
    int64_t LastValue = 0; // the time before (time errors)
};

struct TCardVerifyResult {
    bool Done = false;
    std::string Error;   // why it could not verify, in words for the user
    int File = 0;        // the file verified
    int64_t Minutes = 0; // minute markers up to the end of the file verified
    int64_t Clicks = 0;  // clicks in the file verified
    int64_t Dropped = 0; // errors counted ("dropped clicks")
    int64_t MinuteErrors = 0;
    bool EndMarked = false; // six zero or six 255 bytes ended the data
    int EndFile = -1;       // where, when it was before the file verified
    bool Stopped = false;
};

// Checks the stream of one DATA file for errors of the logger's code. Only DATA0.DEK has the
// 512-byte header; the stream runs on at the start of DATA1.DEK, so for DATA1 and later the
// files before it are read first (their errors not reported) and the minute count goes on
// from their markers. Each error is handed to `onError`.
TCardVerifyResult VerifyDataFile(const std::string& path,
                                 const std::function<void(const TCodeError&)>& onError,
                                 UserInterface* ui = nullptr);

// "verify DATA0": a chosen DATAn.DEK file's errors into the Results list (DataMemo), as
// "ClickN\tFilePosn\tminread\ttime\tlasttime" lines for time errors and "ncyc", "zsum zero
// ncyc", "avF" and minute lines for the others, at most 500 lines.
TCardVerifyResult ReadDATAfileForCodeErrors(TShellState& shell, TUploadControls& page,
                                            UserInterface& ui);

} // namespace zebo
