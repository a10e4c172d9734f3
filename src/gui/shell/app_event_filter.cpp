/*
 * Filters events for the whole application and sends keys, pointer and wheel events to the main
 * window's handlers. A key reaches FormKeyDown or FormKeyUp only inside the main window and only
 * at its first delivery, not again as Qt passes it up to parents. Pointer events over the display
 * area become client points and are consumed. Releases on widgets carrying a "zeboSlot" property
 * go to DurationLblClick. TZeboStyle sets the tooltip delay, and the filter shows tooltips with
 * their own hide delay.
 */
#include "app_event_filter.h"

#include "controls.h"
#include "main_window.h"
#include "shell_texts.h"

#include "gui/display/display_area.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

namespace zebo::gui {

TAppEventFilter::TAppEventFilter(TF& window) : QObject(&window), window_(window) {}

// An ignored key event is passed up to parents as the same object, so the filter sees it again.
// For example, an ignored key in a line edit, seen next at its group box, gives false here.
bool TAppEventFilter::FirstDelivery(QWidget* receiver, QEvent* event) {
    const bool propagated = event == lastKeyEvent_ && lastKeyReceiver_ &&
                            receiver != lastKeyReceiver_ &&
                            receiver->isAncestorOf(lastKeyReceiver_);
    lastKeyEvent_ = event;
    lastKeyReceiver_ = receiver;
    return !propagated;
}

bool TAppEventFilter::KeyEvent(QWidget* w, QKeyEvent* k) {
    // Esc is held wherever the focus is, a dialog's included.
    if (k->key() == Qt::Key_Escape && !k->isAutoRepeat()) escHeld_ = k->type() == QEvent::KeyPress;
    // Dialogs and other top-level windows stop here, after the Esc state above has been kept.
    if (w->window() != &window_ || !FirstDelivery(w, k)) return false;
    // Without KeyPreview, only keys sent to the window itself reach the form handlers.
    if (!window_.session().KeyPreview && w != &window_) return false;
    if (k->type() == QEvent::KeyPress) {
        window_.FormKeyDown(k->key(), k->modifiers());
        return false; // the control still gets its key
    }
    // Auto-repeat releases are ignored, so a held key gives one key-up.
    if (k->isAutoRepeat()) return false;
    return window_.FormKeyUp(k->key(), k->modifiers());
}

bool TAppEventFilter::PointerEvent(QWidget* w, QEvent* event) {
    TDisplayArea& display = window_.DisplayArea();
    const QEvent::Type t = event->type();
    if (w != &display) {
        // Over the top edge of the window (the big label) only the menu toggle applies.
        if (t != QEvent::MouseMove || w != window_.BigLbl) return false;
        const auto* m = static_cast<QMouseEvent*>(event);
        const QPoint inWindow = w->mapTo(&window_, m->position().toPoint());
        // X is taken in display coordinates and y in window coordinates, so the top edge reads as
        // y near 0.
        display.FormMouseMove(QPoint(display.mapFrom(&window_, inWindow).x(), inWindow.y()));
        return false;
    }
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(event);
        const QPoint client = TDisplayArea::ClientPoint(m->position().toPoint());
        if (t == QEvent::MouseButtonPress) display.FormMouseDown(m->button(), client);
        if (t == QEvent::MouseButtonRelease) display.FormMouseUp(m->button(), client);
        if (t == QEvent::MouseButtonDblClick) display.FormDblClick(client);
        if (t == QEvent::MouseMove) display.FormMouseMove(client);
        // Consumed, so the display area's own mouse handlers never see these events.
        return true;
    }
    case QEvent::Wheel: {
        const auto* wh = static_cast<QWheelEvent*>(event);
        // Only the sign is used: one step per event, whatever its size. A purely horizontal wheel
        // (y of 0) is consumed without a call.
        const int steps = wh->angleDelta().y();
        if (steps != 0)
            display.FormMouseWheel(steps < 0, TDisplayArea::ClientPoint(wh->position().toPoint()));
        return true;
    }
    default:
        return false;
    }
}

bool TAppEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(w, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonRelease:
        if (const QVariant slot = w->property("zeboSlot"); slot.isValid()) {
            window_.DisplayArea().Commands().DurationLblClick(slot.toInt());
            // The click is reported but not consumed, so the label still gets its release.
            return false;
        }
        return PointerEvent(w, event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return PointerEvent(w, event);
    case QEvent::Hide:
        if (w == &window_.MenuPageControl()) window_.DisplayArea().Commands().MenuPagesHidden();
        return false;
    case QEvent::ToolTip:
        if (!w->toolTip().isEmpty()) {
            auto* h = static_cast<QHelpEvent*>(event);
            // Returning true keeps Qt's default tooltip from also showing.
            QToolTip::showText(h->globalPos(), w->toolTip(), w, {}, kHintHidePauseMs);
            return true;
        }
        return false;
    default:
        return false;
    }
}

int TZeboStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    // Sets how long the pointer must rest before a tooltip appears; every other hint comes from
    // the base style.
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return kHintPauseMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace zebo::gui
