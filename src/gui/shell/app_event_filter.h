#pragma once

#include <QObject>
#include <QPointer>
#include <QProxyStyle>

class QKeyEvent;
class QWidget;

namespace zebo::gui {

class TF;

// Sees the application's events before any control: key presses for the window's own keys
// (text boxes take Ctrl+X and Ctrl+V for themselves, so the window would never see them),
// and tooltips, which stay up for the hint hide pause.
class TAppEventFilter : public QObject {
    Q_OBJECT
public:
    explicit TAppEventFilter(TF& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FirstDelivery(QWidget* receiver, QEvent* event);

    TF& window_;
    // A key press not taken by a control travels up to its parents; it counts once.
    const QEvent* lastKeyEvent_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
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
