#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zebo {
struct TTimedMessagePlan;
}

namespace zebo::gui {

// The timed message window `TTM`: one text, closed by its timer, by OK or by a key.
class TTM : public QDialog {
    Q_OBJECT
public:
    explicit TTM(QWidget* mainWindow);

    // Shows the text modally for `ms` milliseconds. Nothing appears while the main window is
    // minimised. A message that arrives while one is shown replaces it and returns at once.
    void ShowTimedMessage(int ms, const QString& text);

    QLabel* MessageLbl;
    QPushButton* CloseTimedMessageBtn;
    QProgressBar* MessagePBar;
    QLabel* PressLbl;
    QTimer* MessageTimer;
    QTimer* MessagePBarTimer;

public slots:
    void CloseTimedMessageBtnClick();
    void MessageTimerTimer();
    void MessagePBarTimerTimer();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override; // FormKeyUp
    void showEvent(QShowEvent* e) override;      // FormShow

private:
    void Present(const TTimedMessagePlan& plan, const QString& text);
    void Finish();

    QWidget* mainWindow_;
    bool keyPressedHere_ = false;
};

} // namespace zebo::gui
