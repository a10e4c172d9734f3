#pragma once

#include <QObject>
#include <QPointer>
#include <QProxyStyle>

class QKeyEvent;
class QWidget;

namespace zebo::gui {

class TF;

// The window's one event filter: it sees the application's events before any control.
// - Keys: presses for administrator mode, releases for the command keys (text boxes take
//   Ctrl+X and Ctrl+V for themselves, so the window would never see them), and whether Esc is
//   held, which long display commands poll.
// - The pointer over the display (and the top edge of the window): presses, releases, moves,
//   the wheel and double clicks go to the display's core rules.
// - Tooltips, which stay up for the hint hide pause.
class TAppEventFilter : public QObject {
    Q_OBJECT
public:
    explicit TAppEventFilter(TF& window);

    bool EscHeld() const { return escHeld_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FirstDelivery(QWidget* receiver, QEvent* event);
    bool KeyEvent(QWidget* w, QKeyEvent* k);
    bool PointerEvent(QWidget* w, QEvent* event);

    TF& window_;
    // A key event not taken by a control travels up to its parents; it counts once.
    const QEvent* lastKeyEvent_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
    bool escHeld_ = false;
};

// The tooltip pause of the window's hints.
class TZeboStyle : public QProxyStyle {
    Q_OBJECT
public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace zebo::gui
