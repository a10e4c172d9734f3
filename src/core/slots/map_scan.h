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

// A file whose records stop without the end marker (two records of 255), as an interrupted
// write leaves it: the marker is written after the last whole record, so that every whole
// record is kept and a partial record at the end is dropped. Written through WriteRepair
// (journaled, only into a repairable file); `what` names the damage for the report.
TIoStatus RepairEndMarker(TSlotState& s, UserInterface& ui, TFileRec& f, const std::string& what);

// What a scan of the records found.
struct TMapScan {
    bool MetEnd = false;      // stopped at an end record
    int64_t Clicks = 0;       // click records (classes below 128)
    int64_t LoggingMins = 0;  // minute records whose angle lies within the switch range
    int64_t EndOfRecords = 0; // without an end record: the position after the last whole record
};

// The first record made a minute record when it is neither a click nor the end (a repair),
// then every record read in blocks of the slot's buffer; fills MinStarts and MinStartsWritten
// (entry MinStartsWritten is the end marker, or the end of the records when there is none, and the
// entry after it is 0).
TIoStatus ScanMinuteIndex(TSlotState& s, UserInterface& ui, int slot, TMapScan& scan);

// The header fields that disagree with the scan are corrected in the slot's copy and, in a
// repairable file, on disk (each only when its bytes change, journaled); failures become lines
// in ErrorsMemo.
void CorrectHeaderFromScan(TSlotState& s, UserInterface& ui, TFileRec& f, const TMapScan& scan);

// Nearest integer of n / d (d > 0), halves to even.
int64_t RoundedQuotient(int64_t n, int64_t d);

} // namespace zebo
