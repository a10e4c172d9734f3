// Administrator mode and the key sequence that switches it.
#include "main_window.h"

#include "controls.h"
#include "page.h"

#include <QAbstractButton>

namespace zebo::gui {

// Keys are seen on press. A letter A–Z goes to the administrator sequence with its Ctrl state, and
// any other non-modifier key goes as '\0'. When KeyDown returns true, the mode flips.
void TF::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Modifier keys alone are no part of a sequence: holding Ctrl must not reset it.
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return;
    default:
        break;
    }
    // Qt's letter codes are consecutive, so Qt::Key_D gives 'A' + 3 = 'D'.
    const char letter =
        key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>('A' + key - Qt::Key_A) : '\0';
    if (adminKeys_.KeyDown(letter, modifiers.testFlag(Qt::ControlModifier))) AdminChange();
}

// This is a toggle, not a setter. FormCreate first sets the flag true, so that its call here lands
// on user mode and every rule and hook runs once.
void TF::AdminChange() {
    session_.AdminMode = !session_.AdminMode;
    const bool on = session_.AdminMode;
    ApplyAdminRules(on);
    ForEachHooks([on](TPageHooks& h) { h.AdminChanged(on); });
}

// Controls are looked up by name, and absent ones are skipped. The check effects act only on
// buttons, and CheckOnEntering and CheckOnLeaving only ever check a box, never clear it.
void TF::ApplyAdminRules(bool on) {
    for (const TAdminControlRule& rule : AdminControlRules()) {
        QWidget* w = FindControl(this, QString::fromLatin1(rule.Name));
        if (!w) continue;
        auto* box = qobject_cast<QAbstractButton*>(w);
        switch (rule.Effect) {
        case TAdminEffect::CheckWhenOn:
            if (box) box->setChecked(on);
            break;
        case TAdminEffect::CheckOnEntering:
            if (box && on) box->setChecked(true);
            break;
        case TAdminEffect::CheckOnLeaving:
            if (box && !on) box->setChecked(true);
            break;
        case TAdminEffect::ShowWhenOn:
            w->setVisible(on);
            break;
        case TAdminEffect::EnableWhenOn:
            w->setEnabled(on);
            break;
        case TAdminEffect::ShowAndEnableWhenOn:
            w->setVisible(on);
            w->setEnabled(on);
            break;
        case TAdminEffect::BlockingPanel:
            w->setFixedWidth(on ? kBlockingPanelAdminWidth : kBlockingPanelUserWidth);
            w->setVisible(!on);
            // In user mode the panel is shown and raised over its siblings; in administrator mode
            // it is hidden.
            if (!on) w->raise();
            break;
        }
    }
}

} // namespace zebo::gui
