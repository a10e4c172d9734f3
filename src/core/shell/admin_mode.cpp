/*
 * Tracks the Ctrl-held key sequence that toggles administrator mode, and lists by control name
 * what that mode does to each control. The caller feeds each key press to KeyDown and toggles the
 * mode when it returns true.
 */
#include "core/shell/admin_mode.h"

namespace zebo {

bool TAdminKeySequence::KeyDown(char key, bool ctrlHeld) {
    // A position outside 1..3 is put back to 1 before anything else, even for a key without Ctrl,
    // so it never indexes outside kAdminSequence.
    if (position_ < 1 || position_ > 3) position_ = 1;
    if (!ctrlHeld) return false;
    // position_ counts from 1, so the expected letter is kAdminSequence[position_ - 1]: at
    // position 2 that is 'X'.
    if (key == kAdminSequence[position_ - 1]) {
        // The third matching letter resets the position to 1, so typing the same three keys again
        // toggles the mode back.
        if (position_ == 3) {
            position_ = 1;
            return true;
        }
        ++position_;
        return false;
    }
    // A fresh start of the sequence is not lost when it interrupts a half-typed one.
    position_ = key == kAdminSequence[0] ? 2 : 1;
    return false;
}

std::span<const TAdminControlRule> AdminControlRules() {
    using enum TAdminEffect;
    // The table is static constexpr, so the span returned points at storage that lives as long as
    // the program.
    static constexpr TAdminControlRule rules[] = {
        {"EncShowScoring", CheckWhenOn},
        {"DoubtfulBox", CheckWhenOn},
        {"VdoubtfulBox", CheckWhenOn},
        {"SonarBox", CheckOnEntering},
        {"UnclassedBox", CheckOnEntering},
        {"ReportTDAinResults", CheckOnLeaving},
        {"AnalysisMemo", ShowWhenOn},
        {"ReportMemo1", ShowWhenOn},
        {"ReportMemo2", ShowWhenOn},
        {"Report1CountLbl", ShowWhenOn},
        {"Report2CountLbl", ShowWhenOn},
        {"CopyReport1Btn", ShowWhenOn},
        {"CopyReport2Btn", ShowWhenOn},
        {"CopyZB3AndZB1ReportBtn", ShowWhenOn},
        {"BatchProcessZB2Btn", EnableWhenOn},
        {"ProcessZB2fileBtn", EnableWhenOn},
        {"BlockingPanel", BlockingPanel},
        {"BWaddOnEdit", ShowAndEnableWhenOn},
        {"ChangeFEEPROMBtn", ShowAndEnableWhenOn},
        {"MakeSETUPtoSetFlashesBtn", ShowAndEnableWhenOn},
        {"MakeSETUPtoWriteParams", ShowAndEnableWhenOn},
        {"CreateHydrophoneReportBtn", ShowAndEnableWhenOn},
    };
    return rules;
}

} // namespace zebo
