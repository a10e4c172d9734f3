// Times the window's own card upload: the real main window (offscreen), its "Read SD" page and
// its button, with every dialog answered as a user would (the card, "Zebo number = N OK?" yes,
// the output file, replacing it yes).
//
//   QT_QPA_PLATFORM=offscreen window_upload_bench DATA0.DEK OUT.ZB1 "YYYY-MM-DD HH:MM"
//
// Prints the time from the click to the end of the upload, the part of it after the last dialog
// was answered (the conversion: what the command line does), the time the conversion showed
// its progress bar, and the last progress text (with its estimate of the time left).
#include "gui/sdcard/upload_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/progress_shape.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/timed_message.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

using zebo::gui::TF;

namespace {

void Type(QLineEdit* e, const QString& text) {
    e->setText(text);
    emit e->textEdited(text);
}

// Answers whatever modal dialog is up.
void Answer(QWidget* modal, const QString& card, const QString& out, QStringList& seen) {
    if (auto* d = qobject_cast<QFileDialog*>(modal)) {
        const QString path = d->acceptMode() == QFileDialog::AcceptOpen ? card : out;
        seen << d->windowTitle();
        d->setDirectory(QFileInfo(path).absolutePath());
        d->selectFile(QFileInfo(path).fileName());
        static_cast<QDialog*>(d)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen << box->text();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes ? yes : box->button(QMessageBox::Ok))->click();
    } else if (auto* tm = qobject_cast<zebo::gui::TTM*>(modal)) {
        seen << tm->MessageLbl->text();
        tm->CloseTimedMessageBtnClick();
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_upload_bench DATA0.DEK OUT.ZB1 \"YYYY-MM-DD HH:MM\"\n");
        return 2;
    }
    const QString card = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d)$"))
            .match(QString::fromLocal8Bit(argv[3]));
    if (!start.hasMatch()) {
        std::fprintf(stderr, "window_upload_bench: the start is \"YYYY-MM-DD HH:MM\"\n");
        return 2;
    }

    TF w;
    w.show();
    w.ShowPage(w.UploadPage);
    zebo::gui::TUploadPage& p = *w.UploadPage;
    Type(p.FileYearEdit, start.captured(1));
    Type(p.FileMonthEdit, QString::number(start.captured(2).toInt()));
    Type(p.FileDayEdit, QString::number(start.captured(3).toInt()));
    Type(p.FileHrEdit, QString::number(start.captured(4).toInt()));
    Type(p.FileMnEdit, QString::number(start.captured(5).toInt()));
    Type(p.PlaceEdit, QStringLiteral("bench"));

    QStringList seen;
    QElapsedTimer clock;
    qint64 barFrom = -1, barTo = -1;
    QString lastProgress;
    QTimer poll;
    qint64 lastAnswer = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            Answer(modal, card, out, seen);
            lastAnswer = clock.elapsed();
        }
        const bool bar = w.StatusPanel().Pbar->isVisible();
        if (bar && barFrom < 0) barFrom = clock.elapsed();
        if (bar) barTo = clock.elapsed();
        const QString progress = w.StatusPanel().ProgressLbl->text();
        if (bar && !progress.isEmpty()) lastProgress = progress;
    });
    poll.start(2);
    clock.start();
    p.ReadSDdataBtn->click();
    const qint64 total = clock.elapsed();
    poll.stop();

    const bool written = QFileInfo(out).size() > 0;
    std::printf("window upload: %.3f s (after the last dialog %.3f s; progress bar shown for "
                "%.3f s)\n",
                total / 1000.0, (total - lastAnswer) / 1000.0,
                barFrom < 0 ? 0.0 : (barTo - barFrom) / 1000.0);
    std::printf("dialogs: %s\n", qPrintable(seen.join(QStringLiteral(" | ")).replace('\n', ' ')));
    std::printf("last progress text: %s\n", qPrintable(lastProgress));
    std::printf("minutes read: %s\n", qPrintable(p.MinutesReadLbl->text()));
    if (!written) {
        std::fprintf(stderr, "window_upload_bench: no output file was written\n");
        return 1;
    }
    return 0;
}
