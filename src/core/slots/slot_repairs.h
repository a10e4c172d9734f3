#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zebo {

struct TFileRec;
struct TSlotState;
class UserInterface;

// Writes a repair into a slot's file: only when the file is repairable, and only after the
// bytes it replaces are in the file's repair journal. `what` names the damage in a user's words
// ("file ends early: ..."); it is reported once by ReportRepairs, as repaired or as left. False
// when nothing was written (the file is read-only, or the journal or the write failed, which the
// error memo keeps). A quiet repair corrects bookkeeping (the header's counts of the data) and is
// only listed in the file's information.
bool WriteRepair(TSlotState& s, TFileRec& f, int64_t offset, const void* bytes, size_t count,
                 const std::string& what, bool quiet = false);

// Damage that was found and left as it is (a read-only file); reported by ReportRepairs.
void NoteDamageLeft(TFileRec& f, const std::string& what);

// Says once what the repairs of the file changed and what damage was left: a timed message,
// a line of the Results list and of the file's information.
void ReportRepairs(TSlotState& s, UserInterface& ui, TFileRec& f);

} // namespace zebo
