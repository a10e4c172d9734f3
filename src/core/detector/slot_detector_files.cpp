#include "core/detector/slot_detector_files.h"

#include "core/filters/filter_controls.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"
#include "core/slots/slot_state.h"

namespace zebo {

namespace {

TOpenedFile FromSlot(const TFileRec& f) {
    TOpenedFile o;
    o.Type = f.FileType;
    o.Source.Path = f.Name;
    o.Source.Header = f.Header;
    o.Source.Geometry.HeaderSize = f.HeaderSize;
    o.Source.Geometry.RecBytes = f.RecBytes;
    o.Source.SwitchNmin = f.SwitchNmin;
    o.Source.SwitchNmax = f.SwitchNmax;
    o.Source.FileClickLimit = f.FileMinutecountLimit;
    o.Source.FileSize = f.InFileSize;
    if (f.Mapped && f.MinStartsWritten > 0 &&
        f.MinStarts.size() > static_cast<size_t>(f.MinStartsWritten))
        o.MinStarts.assign(f.MinStarts.begin(), f.MinStarts.begin() + f.MinStartsWritten + 1);
    return o;
}

} // namespace

void TSlotDetectorFiles::CloseAll() {
    CloseAllSlots(session_, ui_);
}

std::optional<TOpenedFile> TSlotDetectorFiles::OpenInSlot1(const std::string& path, bool forceMap) {
    if (!OpenFileIntoSlot(session_, ui_, path, 1)) return std::nullopt;
    // As a file chosen in the open dialog: the file set reopened after the job is this one's.
    session_.FileControls.OpenDialogFileName = path;
    TFileRec& f = session_.Fs[1];
    // The detector reads the whole file: an index that is missing, or that counts no logging
    // minutes, is built by scanning.
    if (!f.Mapped || forceMap) MapSlot(session_, ui_, 1, forceMap || f.nLoggingMins == 0);
    return FromSlot(f);
}

std::optional<TOpenedFile> TSlotDetectorFiles::Slot1() {
    const TFileRec& f = session_.Fs[1];
    if (!f.Open) return std::nullopt;
    return FromSlot(f);
}

void TSlotDetectorFiles::ReopenFileSet() {
    const std::string chosen = session_.FileControls.OpenDialogFileName;
    if (!chosen.empty()) OpenFileSet(session_, ui_, chosen);
}

void TSlotDetectorFiles::ShowFile(const std::string& path, int slot) {
    session_.FileControls.OpenDialogFileName = path;
    OpenFileIntoSlot(session_, ui_, path, slot);
}

void TSlotDetectorFiles::RunEncounterClassifier(const std::vector<std::string>& zb3Paths) {
    if (EncounterClassifier) EncounterClassifier(zb3Paths);
}

void TSlotDetectorFiles::UncheckIgnoreFilters() {
    FilterBoxClick(session_, ui_, fbIgnoreFilters, false);
}

} // namespace zebo
