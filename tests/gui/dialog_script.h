#pragma once

// Answers the modal dialogs that the code under test shows, one after another, and records
// what each showed.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace zebo::gui::test {

// What one dialog showed: a message box's text, or a file dialog's title.
struct TDialogShown {
    QString Text;
    bool FileDialog = false;
    bool ConfirmsOverwrite = false; // a save dialog that would ask before replacing
};

class TDialogScript {
public:
    using TStep = std::function<void(QWidget*)>;

    // A message box answered with `button`; `contains` must be part of its text.
    TDialogScript& Answer(const QString& contains, QMessageBox::StandardButton button) {
        steps_.push_back([=, this](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            Record(box ? box->text() : QStringLiteral("<not a message box>"), false, false);
            if (!box || !box->text().contains(contains)) {
                failed_ = true;
                Close(w);
                return;
            }
            box->button(button)->click();
        });
        return *this;
    }
    // A file dialog that chooses `path` (an open or a save dialog).
    TDialogScript& Choose(const QString& path) {
        steps_.push_back([=, this](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) {
                Record(QStringLiteral("<not a file dialog>"), false, false);
                failed_ = true;
                Close(w);
                return;
            }
            Record(d->windowTitle(), true, !d->testOption(QFileDialog::DontConfirmOverwrite));
            d->setDirectory(QFileInfo(path).absolutePath());
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(path).fileName());
            static_cast<QDialog*>(d)->accept(); // QFileDialog::accept, which checks the name
        });
        return *this;
    }
    // Anything else: runs `act` on the dialog.
    TDialogScript& Then(TStep act) {
        steps_.push_back(std::move(act));
        return *this;
    }

    // Starts watching; steps run as the dialogs come up. A dialog that no step expects is
    // closed and counts as a failure, and so does one still open after `giveUpMs`.
    void Start(int giveUpMs = 60000) {
        timer_ = std::make_unique<QTimer>();
        clock_.start();
        QObject::connect(timer_.get(), &QTimer::timeout, [this, giveUpMs] { Poll(giveUpMs); });
        timer_->start(5);
    }
    void Stop() {
        if (timer_) timer_->stop();
    }

    bool Done() const { return next_ == steps_.size() && !failed_; }
    bool Failed() const { return failed_; }
    const std::vector<TDialogShown>& Shown() const { return shown_; }
    // Everything shown, for a failure's message.
    QString Describe() const {
        QStringList all;
        for (const TDialogShown& d : shown_) all << d.Text;
        for (const QString& t : timed_) all << QStringLiteral("timed: ") + t;
        return all.join(QStringLiteral(" | "));
    }
    // Timed messages are closed as they come, their texts kept here.
    const QStringList& TimedMessages() const { return timed_; }

private:
    void Record(const QString& text, bool file, bool confirms) {
        shown_.push_back({text, file, confirms});
    }
    static void Close(QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
    void Poll(int giveUpMs) {
        // The timed message window is one dialog shown again for each message.
        if (last_ && !last_->isVisible()) last_ = nullptr;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != last_ && modal->objectName() == QLatin1String("TTM")) {
            last_ = modal;
            auto* text = modal->findChild<QLabel*>(QStringLiteral("MessageLbl"));
            timed_.push_back(text ? text->text() : QString());
            if (auto* ok =
                    modal->findChild<QAbstractButton*>(QStringLiteral("CloseTimedMessageBtn")))
                ok->click();
            return;
        }
        if (!modal || modal == last_ || !modal->isVisible()) {
            if (modal && clock_.elapsed() > giveUpMs) {
                failed_ = true;
                Close(modal);
            }
            return;
        }
        last_ = modal;
        clock_.restart();
        if (next_ >= steps_.size()) {
            Record(QStringLiteral("<unexpected> ") + modal->windowTitle() +
                       (qobject_cast<QMessageBox*>(modal)
                            ? QStringLiteral(": ") + qobject_cast<QMessageBox*>(modal)->text()
                            : QString()),
                   false, false);
            failed_ = true;
            Close(modal);
            return;
        }
        steps_[next_++](modal);
    }

    std::vector<TStep> steps_;
    std::vector<TDialogShown> shown_;
    QStringList timed_;
    size_t next_ = 0;
    bool failed_ = false;
    QPointer<QWidget> last_;
    QElapsedTimer clock_;
    std::unique_ptr<QTimer> timer_;
};

} // namespace zebo::gui::test
