#pragma once

#include "core/detector/detector_files.h"

#include <functional>
#include <string>
#include <vector>

namespace zebo {

struct TSlotState;
class UserInterface;

// The detector's files through the window's slots: opening into slot 1 with its minute index,
// closing, reopening the file set named in the open dialog (the file last opened here, as if
// chosen there), and the filter box the batch clears. The encounter classifier runs through
// `EncounterClassifier` when one is set.
class TSlotDetectorFiles : public TDetectorFiles {
public:
    TSlotDetectorFiles(TSlotState& session, UserInterface& ui) : session_(session), ui_(ui) {}

    void CloseAll() override;
    std::optional<TOpenedFile> OpenInSlot1(const std::string& path, bool forceMap) override;
    std::optional<TOpenedFile> Slot1() override;
    void ReopenFileSet() override;
    void ShowFile(const std::string& path, int slot) override;
    void RunEncounterClassifier(const std::vector<std::string>& zb3Paths) override;
    void UncheckIgnoreFilters() override;

    std::function<void(const std::vector<std::string>&)> EncounterClassifier;

private:
    TSlotState& session_;
    UserInterface& ui_;
};

} // namespace zebo
