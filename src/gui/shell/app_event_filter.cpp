#include "app_event_filter.h"

#include "main_window.h"
#include "shell_texts.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

namespace zebo::gui {

TAppEventFilter::TAppEventFilter(TF& window) : QObject(&window), window_(window) {}

bool TAppEventFilter::FirstDelivery(QWidget* receiver, QEvent* event) {
    const bool propagated = event == lastKeyEvent_ && lastKeyReceiver_ &&
                            receiver != lastKeyReceiver_ &&
                            receiver->isAncestorOf(lastKeyReceiver_);
    lastKeyEvent_ = event;
    lastKeyReceiver_ = receiver;
    return !propagated;
}

bool TAppEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress) {
        if (w->window() != &window_ || !FirstDelivery(w, event)) return false;
        if (!window_.session().KeyPreview && w != &window_) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        window_.FormKeyDown(k->key(), k->modifiers());
        return false; // the control still gets its key
    }
    if (event->type() == QEvent::ToolTip && !w->toolTip().isEmpty()) {
        auto* h = static_cast<QHelpEvent*>(event);
        QToolTip::showText(h->globalPos(), w->toolTip(), w, {}, kHintHidePauseMs);
        return true;
    }
    return false;
}

int TZeboStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return kHintPauseMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace zebo::gui
