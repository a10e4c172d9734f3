#pragma once

#include "core/detector/zb2_maker.h"

#include "core/datafiles/file_format.h"

#include <optional>
#include <string>
#include <vector>

namespace zebo {

struct TSlotState;
class UserInterface;

// A file opened into slot 1 for the detector: the source values and its minute index when the
// slot has one (empty: the detector reads the file from its first minute to the end marker).
struct TOpenedFile {
    TFileType Type = ftUnknown;
    TZB1Source Source;
    std::vector<int64_t> MinStarts;
};

// What the detector's commands ask of the file slots and of the other pages. The window's
// slots (opening, mapping, closing, showing) stand behind it; the command line and the tests
// use TPlainDetectorFiles.
class TDetectorFiles {
public:
    virtual ~TDetectorFiles() = default;
    virtual void CloseAll() = 0;
    // Opens the file into slot 1 and loads its minute index (`forceMap` rebuilds it). Nothing
    // when it cannot be opened; the opening has then said why.
    virtual std::optional<TOpenedFile> OpenInSlot1(const std::string& path, bool forceMap) = 0;
    // The file open in slot 1, if any.
    virtual std::optional<TOpenedFile> Slot1() = 0;
    // After a job: reopen the file set that was open, or show one file from its start.
    virtual void ReopenFileSet() = 0;
    virtual void ShowFile(const std::string& path, int slot) = 0;
    // The end of a batch: the encounter classifier over the new ZB3 files, and the
    // "IgnoreFilters" box unchecked with its handler run.
    virtual void RunEncounterClassifier(const std::vector<std::string>& zb3Paths) = 0;
    virtual void UncheckIgnoreFilters() = 0;
};

// Files without the window: opening reads and checks the header; nothing is shown, and there
// is no encounter classifier to run.
class TPlainDetectorFiles : public TDetectorFiles {
public:
    explicit TPlainDetectorFiles(TSlotState& session) : session_(session) {}
    void CloseAll() override { slot1_.reset(); }
    std::optional<TOpenedFile> OpenInSlot1(const std::string& path, bool forceMap) override;
    std::optional<TOpenedFile> Slot1() override { return slot1_; }
    void ReopenFileSet() override {}
    void ShowFile(const std::string&, int) override {}
    void RunEncounterClassifier(const std::vector<std::string>&) override {}
    void UncheckIgnoreFilters() override {}

private:
    TSlotState& session_;
    std::optional<TOpenedFile> slot1_;
};

} // namespace zebo
