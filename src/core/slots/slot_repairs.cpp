/*
 * Writes repairs into a slot's file through the repair journal. For each file it collects what was
 * repaired, what was quietly corrected and what damage was left, until ReportRepairs reports and
 * clears those lists. All three lists drop duplicates, so a repair found twice is reported once.
 */
#include "core/slots/slot_repairs.h"

#include "core/datafiles/file_rec.h"
#include "core/datafiles/repair_journal.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <algorithm>

namespace zebo {

namespace {

void AddOnce(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : "; ") + p;
    return text;
}

} // namespace

bool WriteRepair(TSlotState& s, TFileRec& f, int64_t offset, const void* bytes, size_t count,
                 const std::string& what, bool quiet) {
    // When no write is possible, the damage is noted as left unless the repair is quiet.
    if (!f.Repairable) {
        if (!quiet) NoteDamageLeft(f, what);
        return false;
    }
    const TIoStatus io = JournaledWrite(f.Infile, f.Name, offset, bytes, count, what);
    if (!io.Ok()) {
        // Without its journal a repair is not made, nor any other on this file.
        s.ErrorsMemo.Add(f.ShortName + " not repaired: " + io.Text);
        // Repairable goes false, so every later WriteRepair on this file takes the read-only path.
        f.Repairable = false;
        if (!quiet) NoteDamageLeft(f, what);
        return false;
    }
    // The same text from several writes is recorded only once.
    AddOnce(quiet ? f.QuietRepairs : f.RepairsMade, what);
    return true;
}

void NoteDamageLeft(TFileRec& f, const std::string& what) {
    AddOnce(f.DamageLeft, what);
}

void ReportRepairs(TSlotState& s, UserInterface& ui, TFileRec& f) {
    std::vector<std::string> lines;
    if (!f.RepairsMade.empty())
        lines.push_back(f.ShortName + ": " + Joined(f.RepairsMade) +
                        ": repaired; the original bytes are kept in " +
                        ExtractFileName(RepairJournalPath(f.Name)) +
                        " (zebo-cli repair --undo puts them back)");
    // DamageReported stays set after the lists are cleared below.
    if (!f.DamageLeft.empty()) f.DamageReported = true;
    if (!f.DamageLeft.empty())
        lines.push_back(f.ShortName + ": " + Joined(f.DamageLeft) +
                        ": not repaired, as the file is only read");
    // Quiet corrections go only into the file's information, and not at all in a batch run.
    if (!f.QuietRepairs.empty() && !s.BatchRunning)
        f.Meta[0].Add(f.ShortName + ": " + Joined(f.QuietRepairs) +
                      ": corrected; the original bytes are kept in " +
                      ExtractFileName(RepairJournalPath(f.Name)));
    // The lists are cleared before the messages go out, so each item is reported once.
    f.RepairsMade.clear();
    f.QuietRepairs.clear();
    f.DamageLeft.clear();
    for (const std::string& line : lines) {
        ui.ShowTimedMessage(10'000, line);
        s.AddResult(line);
        f.Meta[0].Add(line);
    }
}

} // namespace zebo
