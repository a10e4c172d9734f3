#pragma once

// The parts of the record reader away from its hot path: the cluster and train fields of ZB2
// and ZB3 clicks, and the once-per-file error reports.

#include <cstdint>

namespace zebo {

struct TSlotState;
class UserInterface;
struct TFileRec;

// The fields of a ZB2 or ZB3 click after its first nine bytes, by the file's type and version.
void DecodeClusterFields(TSlotState& s, UserInterface& ui, TFileRec& f, const uint8_t* r);

// An invalid record class (128..250), reported once per opened file.
void ReportClassError(TSlotState& s, UserInterface& ui, TFileRec& f, int cls);

} // namespace zebo
