/*
 * Wires the mark tool buttons on the main window to slots that run the core mark edits as display
 * commands. Three tools go through WithWaitCaption: it sets the button's caption to "wait" and
 * runs the edit in the display's command runner. It redraws only when the edit reports a change,
 * then pauses with messages flowing and restores the caption. The batch tool instead runs as a
 * Files page file command.
 */
#include "mark_tools.h"

#include "display_area.h"

#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"

#include "core/display/navigation.h"
#include "core/display/train_edits.h"
#include "core/session/session.h"

#include <QPushButton>

namespace zebo::gui {

TMarkTools::TMarkTools(TF& window) : QObject(&window), window_(window) {
    auto bind = [this](const char* name, void (TMarkTools::*slot)()) {
        // FindControl looks the button up by object name; a button missing from the window is
        // skipped, so construction still succeeds without it.
        if (auto* b = qobject_cast<QPushButton*>(FindControl(&window_, QString::fromLatin1(name))))
            connect(b, &QPushButton::clicked, this, slot);
    };
    bind("MarkSelectedTrains", &TMarkTools::MarkSelectedTrainsClick);
    bind("RemoveMarksBtn", &TMarkTools::RemoveMarksBtnClick);
    bind("ClearSpClassQBtn", &TMarkTools::ClearSpClassQBtnClick);
    bind("ClearMarksFromBatchBtn", &TMarkTools::ClearMarksFromBatchBtnClick);
}

template <class F> void TMarkTools::WithWaitCaption(const char* button, F tool) {
    auto* b = qobject_cast<QPushButton*>(FindControl(&window_, QString::fromLatin1(button)));
    // The caption is saved before it is changed so it can be put back after the pause; with no
    // button the tool still runs.
    const QString caption = b ? b->text() : QString();
    if (b) b->setText(QStringLiteral("wait"));
    window_.DisplayArea().Commands().Run([&](TDisplayContext& c) {
        // A redraw follows only when the tool returns true, so an edit that changed nothing leaves
        // the screen as drawn.
        if (tool(c)) RefreshBtnClick(c, false);
    });
    // This comes after the command returns, so the caption reads "wait" for a further second while
    // messages are processed.
    window_.WaitWithMessages(1000);
    if (b) b->setText(caption);
}

void TMarkTools::MarkSelectedTrainsClick() {
    WithWaitCaption("MarkSelectedTrains", [](TDisplayContext& c) {
        // A refused edit changed nothing, so it asks for no redraw.
        return zebo::MarkSelectedTrainsClick(c.s, c.ui).Status != TEditResult::esRefused;
    });
}

void TMarkTools::RemoveMarksBtnClick() {
    WithWaitCaption("RemoveMarksBtn", [](TDisplayContext& c) {
        // An empty result skips the redraw.
        return !zebo::RemoveMarksBtnClick(c.s, c.ui).empty();
    });
}

void TMarkTools::ClearSpClassQBtnClick() {
    WithWaitCaption("ClearSpClassQBtn", [](TDisplayContext& c) {
        return !zebo::ClearSpClassQBtnClick(c.s, c.ui).empty();
    });
}

void TMarkTools::ClearMarksFromBatchBtnClick() {
    // The batch opens and closes files in slot 1: a file command, like opening.
    if (!window_.FilesPage) return;
    window_.FilesPage->RunFileCommand(
        [](Session& s, UserInterface& ui) { zebo::ClearMarksFromBatchBtnClick(s, ui); });
}

} // namespace zebo::gui
