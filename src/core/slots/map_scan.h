#pragma once

// The steps of MapSlot (minute_map.h): the repairs of a data file's ends, the scan of its
// records into the minute index, and the header fields corrected from the scan.

#include "core/shell/binary_file.h"

#include <cstdint>
#include <string>

namespace zebo {

struct TSlotState;
class UserInterface;
struct TFileRec;

// Diagnostic messages and lines show in administrator mode or with "report errors" checked.
bool MapDiagnostics(const TSlotState& s);

// The file must end with the end marker (two records of 255). When its last 2 x RecBytes bytes
// are not all 255, the marker is written at the last whole-record boundary, so that every whole
// record is kept and a partial record at the end is dropped. Only the marker's bytes are
// written. `tag` names the repair in the diagnostic message ("@a", "@b").
TIoStatus RepairEndMarker(TSlotState& s, UserInterface& ui, TFileRec& f, const char* tag);

// What a scan of the records found.
struct TMapScan {
    bool MetEnd = false;      // stopped at an end record
    int64_t Clicks = 0;       // click records (classes below 128)
    int64_t LoggingMins = 0;  // minute records whose angle lies within the switch range
    int64_t EndOfRecords = 0; // without an end record: the position after the last whole record
};

// Steps 7 to 11: the first record made a minute record, then every record read in blocks of
// the slot's buffer; fills MinStarts and MinStartsWritten (entry MinStartsWritten is the end
// marker, or the end of the records when there is none, and the entry after it is 0).
TIoStatus ScanMinuteIndex(TSlotState& s, UserInterface& ui, int slot, TMapScan& scan);

// Steps 13 to 15 and 17: the header fields that disagree with the scan are rewritten, each
// only when its bytes change; failures become lines in ErrorsMemo.
void CorrectHeaderFromScan(TSlotState& s, UserInterface& ui, TFileRec& f, const TMapScan& scan);

// Nearest integer of n / d (d > 0), halves to even.
int64_t RoundedQuotient(int64_t n, int64_t d);

} // namespace zebo
