#pragma once

#include <cstdint>
#include <string>

namespace zebo {

struct TDisplaySession;
class UserInterface;
struct TCopyToolControls;

struct TVerifyResult {
    bool Read = false;     // slot 1 was open and read
    bool Complete = false; // the reading reached the file's last minute
    int64_t Errors = 0;    // clicks out of time order
    int64_t EmptyOnMinutes = 0;
    int64_t OnMinutes = 0;
    bool Ok() const { return Read && Complete && Errors == 0; }
};

// "verify file 1": reads every click of slot 1, all filters off, and lists the minutes in
// which a click comes more than 0.1 s before a click already read; the last line of the
// Results list says whether the times are in sequence. Only reads: a file whose records end
// before its last minute is reported, not changed.
TVerifyResult VerifyBtnClick(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c);

} // namespace zebo
