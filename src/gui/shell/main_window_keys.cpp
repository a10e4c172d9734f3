// The window's keys: a released key goes to core's key table with what the rules read, and
// the few commands that are the window's own run here.
#include "main_window.h"

#include "app_event_filter.h"
#include "controls.h"
#include "status_panel.h"

#include "gui/analysis/results_page.h"
#include "gui/display/display_area.h"

#include "core/analysis/clustering.h"
#include "core/display/axis_drawing.h"
#include "core/display/key_rules.h"
#include "core/display/navigation.h"
#include "core/display/results_commands.h"
#include "core/shell/user_interface.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace zebo::gui {

namespace {

TKey KeyOf(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<TKey>(static_cast<int>(TKey::F1) + (key - Qt::Key_F1));
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    switch (key) {
    case Qt::Key_Escape:
        return TKey::Esc;
    case Qt::Key_End:
        return TKey::End;
    case Qt::Key_Home:
        return TKey::Home;
    case Qt::Key_Left:
        return TKey::Left;
    case Qt::Key_Up:
        return TKey::Up;
    case Qt::Key_Right:
        return TKey::Right;
    case Qt::Key_Down:
        return TKey::Down;
    case Qt::Key_C:
        return TKey::C;
    case Qt::Key_F:
        return TKey::F;
    case Qt::Key_G:
        return TKey::G;
    case Qt::Key_Q:
        return TKey::Q;
    case Qt::Key_S:
        return TKey::S;
    case Qt::Key_T:
        return TKey::T;
    case Qt::Key_X:
        return TKey::X;
    case Qt::Key_Z:
        return TKey::Z;
    case Qt::Key_Plus:
        return keypad ? TKey::NumPlus : TKey::Other;
    case Qt::Key_Minus:
        return keypad ? TKey::NumMinus : TKey::Other;
    default:
        return TKey::Other;
    }
}

unsigned ModifiersOf(Qt::KeyboardModifiers m) {
    unsigned out = kmNone;
    if (m.testFlag(Qt::ShiftModifier)) out |= kmShift;
    if (m.testFlag(Qt::ControlModifier)) out |= kmCtrl;
    if (m.testFlag(Qt::AltModifier)) out |= kmAlt;
    return out;
}

// A text box that the person types in, which keeps the keys it edits with.
bool TextBoxFocused() {
    QWidget* f = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(f)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(f)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(f)) return !e->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(f)) return c->isEditable();
    return qobject_cast<QAbstractSpinBox*>(f) != nullptr;
}

} // namespace

bool TF::EscHeld() const {
    return appFilter_ && appFilter_->EscHeld();
}

bool TF::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    session_.Display.Pointer.GraphOnScreen = false;
    const TKey k = KeyOf(key, modifiers);
    if (k == TKey::Other) return false;
    // A focused text box keeps the keys it edits with (arrows, Home, End, the numeric pad, the
    // Ctrl letters, among them the administrator's key sequence); the function keys, Esc and
    // Ctrl+F (the frequency bands) are the window's everywhere. A press on the display takes
    // the focus, so that there every key is the window's.
    const bool functionKey = static_cast<int>(k) >= static_cast<int>(TKey::F1) &&
                             static_cast<int>(k) <= static_cast<int>(TKey::F12);
    const bool everywhere = functionKey || k == TKey::Esc || k == TKey::F;
    if (TextBoxFocused() && !everywhere) return false;
    TDisplayArea& display = DisplayArea();
    const QPoint pointer = display.PointerClient();
    const int statusTop = statusPanel_->isVisible() ? display.ClientTopOf(statusPanel_) : 1 << 30;
    TKeyDecision decision;
    bool ran = false;
    display.Commands().Run([&](TDisplayContext& c) {
        decision = KeyCommand(k, ModifiersOf(modifiers), KeyStateOf(c, pointer.y(), statusTop));
        if (decision.Command == TKeyCommand::PutTimeIntoJotter) {
            // The time at the last right press, written as the Results page asks.
            if (decision.HideMenuFirst) c.host.HideMenu();
            PutTimeIntoJotterClick(c.s, c.d().Screen.PointerX, c.s.ForceDateTimeToString);
            ran = true;
            return;
        }
        ran = RunKeyCommand(c, decision, pointer.x());
    });
    if (ran || !decision.Consumed()) return decision.Consumed();
    switch (decision.Command) {
    case TKeyCommand::CopyDisplayImage:
        CopyDisplayImage();
        break;
    case TKeyCommand::AssessClustering:
        // Draws and returns at once, so the keys of the administrator's sequence that Ctrl+Q
        // also begins still reach the window.
        display.Commands().Run([](TDisplayContext& c) { AssessClusteringBtnClick(c); });
        break;
    case TKeyCommand::SpikeInsertion:
        // Not in this version; said on the hint line, which waits for nothing.
        MenuLbl->setText(QStringLiteral("  The spike insertion tool (Ctrl+S) is not "
                                        "available in this version"));
        break;
    case TKeyCommand::ShowResultsMenu:
        ShowPage(ResultsPage);
        if (menuPages_->isHidden()) ToggleMenuPages();
        break;
    default:
        break;
    }
    return true;
}

void TF::CopyDisplayImage() {
    TDisplayArea& display = DisplayArea();
    if (session_.OpenFileCount == 0) return;
    bool white = false;
    bool black = false;
    // 1, 2. Drawn white, with black lines if asked, and the larger axis fonts.
    display.Commands().Run([&](TDisplayContext& c) {
        TDisplayOptions& o = c.d().Options;
        white = o.On(doWhiteScreen);
        black = o.On(doBlackLines);
        o.Set(doWhiteScreen, true);
        o.Set(doBlackLines,
              c.ui.Ask("Use black lines?", TAskButtons::YesNo, TAnswer::No) == TAnswer::Yes);
        c.d().Axis.ImageCopyMode = true;
        RecomputeScales(c);
        RefreshBtnClick(c, false);
    });
    // 3. The display with its axes, in client coordinates.
    const TDisplayGeometry& g = session_.Display.Geometry;
    const QRect client(QPoint(g.DisplayLeft - 16, 108),
                       QPoint(g.DisplayRight + 45, g.DisplayBottom + 12));
    const QImage& image = display.BackBuffer();
    const QRect part = client.translated(0, -TDisplayArea::kHiddenTop).intersected(image.rect());
    QApplication::clipboard()->setImage(image.copy(part));
    // 4. As it was.
    display.Commands().Run([&](TDisplayContext& c) {
        TDisplayOptions& o = c.d().Options;
        o.Set(doWhiteScreen, white);
        o.Set(doBlackLines, black);
        c.d().Axis.ImageCopyMode = false;
        RecomputeScales(c);
        RefreshBtnClick(c, false);
    });
}

} // namespace zebo::gui
