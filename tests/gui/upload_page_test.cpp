/*
 * Drives the SD-card upload page through its widgets as a user would: it types into the start-time
 * boxes, clicks the read button and answers each dialog the click opens from a TDialogScript that
 * is started before the click and stopped after it. Each test gets a fresh temporary folder and
 * window from init, and cleanup destroys both. A simulated card supplies DATA0.DEK. ReadZB1 then
 * checks the written file byte by byte, and the page's log, labels and session state are checked
 * afterwards.
 */
#include "dialog_script.h"

#include "gui/sdcard/upload_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"
#include "gui/shell/progress_shape.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/system_critical.h"

#include "core/sdcard/simulator.h"
#include "core/sdcard/upload_job.h"
#include "core/shell/minute_time.h"
#include "core/shell/text_helpers.h"
#include "support/fixture_builder.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <algorithm>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;

namespace {

// Converts a civil date and time with core's MinuteFromCivil, so the expected minutes in the tests
// come from the same conversion the page uses.
int64_t MinuteOf(int y, int mo, int d, int h, int mi) {
    zebo::TCivilDateTime dt;
    dt.Year = y;
    dt.Month = mo;
    dt.Day = d;
    dt.Hour = h;
    dt.Minute = mi;
    return zebo::MinuteFromCivil(dt);
}

// Types into a box as the user does: everything in it is replaced.
void Type(QLineEdit* e, const QString& text) {
    // Focus comes first so the key events reach this box. keyClicks sends one key at a time, so
    // the page sees each intermediate text, e.g. "1" before "13".
    e->setFocus();
    e->selectAll(); // the first key replaces what the box held
    QTest::keyClicks(e, text);
}

// A ZB1 file as the upload writes it: header, minutes with their clicks, 20 bytes of 255.
struct TZB1Read {
    bool Complete = false; // whole records, and the end marker last
    int Minutes = 0;
    int64_t Clicks = 0;
    // Stays -1 when the file is shorter than 380 bytes, so a missing or truncated file cannot
    // match a click count of 0.
    int64_t HeaderClicks = -1;
    // Read from the header, not counted from the records.
    int64_t FirstMinute = 0, LastMinute = 0;
};

// Returns at the first check that fails, with Complete false and whatever header fields were
// already read. 380 bytes is the smallest file accepted: the 360 bytes before the first record
// plus the 20-byte end marker, which keeps end below from falling under 360.
TZB1Read ReadZB1(const std::string& path) {
    TZB1Read r;
    const std::vector<uint8_t> b = zebo::test::ReadBytes(path);
    if (b.size() < 380) return r;
    // Reads four bytes big-endian into a non-negative value: bytes 00 00 01 02 at p give 258.
    auto u32 = [&](size_t p) {
        return (int64_t{b[p]} << 24) | (int64_t{b[p + 1]} << 16) | (int64_t{b[p + 2]} << 8) |
               b[p + 3];
    };
    r.HeaderClicks = u32(128);
    r.FirstMinute = u32(256);
    r.LastMinute = u32(260);
    // The last 20 bytes must all be 255, and what lies between offset 360 and them must be whole
    // 10-byte records. Example: 90 minutes with 500 clicks make 590 records, so 360 + 5900 + 20 =
    // 6280 bytes.
    const size_t end = b.size() - 20;
    if ((end - 360) % 10 != 0 || !std::all_of(b.begin() + static_cast<ptrdiff_t>(end), b.end(),
                                              [](uint8_t v) { return v == 255; }))
        return r;
    for (size_t p = 360; p < end; p += 10) {
        // The tenth byte of a record gives its kind: 254 starts a minute, 255 belongs to an end
        // marker, and any other value counts as a click of the current minute.
        const uint8_t cls = b[p + 9];
        if (cls == 255) return r; // an end marker before the end
        if (cls == 254)
            ++r.Minutes;
        else if (r.Minutes == 0)
            return r; // a click before any minute
        else
            ++r.Clicks;
    }
    r.Complete = true;
    return r;
}

} // namespace

class UploadPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    std::unique_ptr<TF> w_;

    TUploadPage& Page() { return *w_->UploadPage; }

    // A simulated card of `minutes` from 2024-06-01 12:00 (Zebo 1234); returns DATA0.DEK.
    QString Card(int64_t minutes) {
        zebo::TSimOptions o;
        o.StartMinute = MinuteOf(2024, 6, 1, 12, 0);
        o.Minutes = minutes;
        o.Seed = 7;
        zebo::TSimResult r;
        // The card goes in a "card" subfolder of the test folder; the upload test later expects
        // SDCardFolder to be set to it.
        const std::string folder = dir_->File("card");
        QDir().mkpath(QString::fromStdString(folder));
        const zebo::TIoStatus s = zebo::SimulateCard(folder, o, r);
        // An empty string means the simulator failed or wrote no file; callers turn it into a
        // QVERIFY failure.
        if (!s.Ok() || r.Files.empty()) return {};
        return QString::fromStdString(r.Files.front());
    }

    // Types the start time Card gives the simulator, 2024-06-01 12:00, so the page's start minute
    // matches the card's.
    void EnterStartTime() {
        Type(Page().FileYearEdit, QStringLiteral("2024"));
        Type(Page().FileMonthEdit, QStringLiteral("6"));
        Type(Page().FileDayEdit, QStringLiteral("1"));
        Type(Page().FileHrEdit, QStringLiteral("12"));
        Type(Page().FileMnEdit, QStringLiteral("0"));
    }

private slots:
    // QVERIFY stops the test here if the window is never exposed, before any click or key is sent
    // to it.
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        w_ = std::make_unique<TF>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->ShowPage(w_->UploadPage);
    }
    // The window is reset before the folder, so the window is destroyed before TTempDir removes
    // the folder.
    void cleanup() {
        w_.reset();
        dir_.reset();
    }

    void defaultsAndStartTimeLabels() {
        TUploadPage& p = Page();
        QCOMPARE(w_->MenuPageControl().tabText(w_->MenuPageControl().indexOf(&p)),
                 QStringLiteral("Read SD"));
        // The texts every box holds when the page opens: the upload date boxes start at "0" and
        // the free-text boxes empty.
        const std::pair<QLineEdit*, const char*> defaults[] = {
            {p.FileYearEdit, "2011"},   {p.FileMonthEdit, "10"}, {p.FileDayEdit, "8"},
            {p.FileHrEdit, "0"},        {p.FileMnEdit, "0"},     {p.UploadYrEdit, "0"},
            {p.UploadMonthEdit, "0"},   {p.UploadDayEdit, "0"},  {p.BlanksLimitEdit, "12"},
            {p.SkipBytesEdit, "0"},     {p.PlaceEdit, ""},       {p.NotesEdit, ""},
            {p.DeploymentDepthEdit, ""}};
        for (const auto& [edit, text] : defaults) QCOMPARE(edit->text(), QString::fromLatin1(text));
        QVERIFY(!p.OpenFileAfterDownload->isChecked());
        QCOMPARE(p.ReadSDdataBtn->text(), QStringLiteral("4:   Read SD card  "));
        QCOMPARE(p.ClearUploadBtn->text(), QStringLiteral("clear list"));

        // The default boxes give 8 October 2011 at midnight; the label writes day/month/year.
        const int64_t start = MinuteOf(2011, 10, 8, 0, 0);
        QCOMPARE(p.TimeInBoxesLbl->text(), QStringLiteral("8/10/2011 00:00"));
        QCOMPARE(p.MinInBoxesLbl->text(), QString::number(start));
        QCOMPARE(p.Core().StartMinute().value_or(0), start);

        // A month that does not exist: "error" in red, the start minute as it was ("1" on the
        // way to "13" was January).
        Type(p.FileMonthEdit, QStringLiteral("13"));
        const int64_t january = MinuteOf(2011, 1, 8, 0, 0);
        QCOMPARE(p.TimeInBoxesLbl->text(), QStringLiteral("error"));
        QVERIFY(p.TimeInBoxesLbl->styleSheet().contains(QStringLiteral("red")));
        QCOMPARE(p.MinInBoxesLbl->text(), QString::number(january));
        QCOMPARE(p.Core().StartMinute().value_or(0), january);
        // Each box takes part as it is typed.
        EnterStartTime();
        const int64_t typed = MinuteOf(2024, 6, 1, 12, 0);
        QCOMPARE(p.TimeInBoxesLbl->text(), QStringLiteral("1/6/2024 12:00"));
        QVERIFY(!p.TimeInBoxesLbl->styleSheet().contains(QStringLiteral("red")));
        QCOMPARE(p.MinInBoxesLbl->text(), QString::number(typed));
        QCOMPARE(p.Core().StartMinute().value_or(0), typed);
        // The other boxes reach core as typed.
        Type(p.NotesEdit, QStringLiteral("Bucht "));
        // é is sent as a key event carrying only text, between two keyClicks calls; core must hold
        // it in UTF-8, where it takes the bytes C3 A9.
        QTest::sendKeyEvent(QTest::Click, p.NotesEdit, Qt::Key_unknown, QStringLiteral("\u00e9"),
                            Qt::NoModifier);
        QTest::keyClicks(p.NotesEdit, QStringLiteral("tang"));
        Type(p.BlanksLimitEdit, QStringLiteral("20"));
        QCOMPARE(p.Core().NotesEdit, std::string("Bucht \xc3\xa9tang"));
        QCOMPARE(p.Core().BlanksLimitEdit, std::string("20"));
        // One click turns the box from its unchecked default, checked above, to checked.
        QTest::mouseClick(p.OpenFileAfterDownload, Qt::LeftButton);
        QVERIFY(p.Core().OpenFileAfterDownload);
    }

    void uploadOfASimulatedCardOpensTheFileInSlot1() {
        // 90 minutes of data, so the file must hold 90 minute records and the label must read "1h
        // 30m".
        const QString data0 = Card(90);
        QVERIFY(!data0.isEmpty());
        TUploadPage& p = Page();
        EnterStartTime();
        Type(p.PlaceEdit, QStringLiteral("Site"));
        Type(p.UploadYrEdit, QStringLiteral("2024"));
        Type(p.UploadMonthEdit, QStringLiteral("7"));
        Type(p.UploadDayEdit, QStringLiteral("3"));
        QTest::mouseClick(p.OpenFileAfterDownload, Qt::LeftButton);
        // A file of that name exists: the upload asks once before replacing it, and the save
        // dialog does not ask as well.
        const std::string out = dir_->File("Site 2024 07 03 Zebo1234 file01.ZB1");
        // The file is read back later as a complete ZB1, so these three bytes must have been
        // replaced.
        zebo::test::WriteBytes(out, {1, 2, 3});

        // A zero-interval timer fires on each pass of the event loop during the upload, so it can
        // catch the progress bar while it is visible; at the end the bar is hidden again.
        bool barSeen = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this,
                [&] { barSeen = barSeen || w_->StatusPanel().Pbar->isVisible(); });
        watch.start(0);
        // Answers follow the order the dialogs appear in: open DATA0.DEK, confirm the Zebo number,
        // choose the save path, confirm replacing the file. Shown() keeps that order, which the
        // indices 0 and 2 below rely on.
        TDialogScript script;
        script.Choose(data0)
            .Answer(QStringLiteral("Zebo number = 1234         OK?"), QMessageBox::Yes)
            .Choose(QString::fromStdString(out))
            .Answer(QStringLiteral("already exists"), QMessageBox::Yes);
        script.Start();
        // The checks below rely on the click returning only after the upload has finished and
        // every scripted dialog has been answered.
        QTest::mouseClick(p.ReadSDdataBtn, Qt::LeftButton);
        script.Stop();
        watch.stop();

        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        QCOMPARE(script.Shown()[0].Text, QStringLiteral("Open DATA0.DEK on SD card"));
        QVERIFY(script.Shown()[2].FileDialog);
        // The page asks its own "already exists" question, so the save dialog must not ask a
        // second time.
        QVERIFY(!script.Shown()[2].ConfirmsOverwrite);
        // The boxes show the date padded as the file name has it.
        QCOMPARE(p.UploadMonthEdit->text(), QStringLiteral("07"));
        QCOMPARE(p.UploadDayEdit->text(), QStringLiteral("03"));

        const TZB1Read z = ReadZB1(out);
        QVERIFY(z.Complete);
        QCOMPARE(z.Minutes, 90);
        QCOMPARE(z.HeaderClicks, z.Clicks);
        // The first minute written is 12:01, one minute after the typed start of 12:00.
        QCOMPARE(z.FirstMinute, MinuteOf(2024, 6, 1, 12, 1));
        QVERIFY(barSeen); // the conversion showed its progress in the frame

        // The log, the labels and the window as the upload leaves them.
        UploadMemoCheck(out);
        QCOMPARE(w_->StatusPanel().ClickCountLbl->text(),
                 QString::fromStdString(zebo::ThousandsText(z.Clicks)) +
                     QStringLiteral(" clicks written to file"));
        QVERIFY(w_->StatusPanel().Pbar->isHidden());
        QCOMPARE(p.MinutesReadLbl->text(), QStringLiteral("1h 30m"));
        QVERIFY(!w_->session().BatchRunning);
        QVERIFY(w_->session().KeyPreview);
        QVERIFY(!w_->SystemCritical().IsCritical());
        QVERIFY(p.ReadSDdataBtn->isEnabled());
        // "open file after download": the new file is in slot 1 and the Files page shows it.
        auto& s = w_->session();
        QVERIFY(s.Fs[1].Open);
        QCOMPARE(s.Fs[1].Name, out);
        QVERIFY(!s.Fs[2].Open);
        QCOMPARE(ControlCaption(FindControl(w_.get(), QStringLiteral("File1Lbl"))),
                 QStringLiteral("Site 2024 07 03 Zebo1234 file01.ZB1"));
        // The page keeps the folders of both choices: the card's folder and the test folder the
        // file was saved in.
        QCOMPARE(s.SDCardFolder, dir_->File("card"));
        QCOMPARE(s.PCDataFolder, dir_->Path());
    }

    void aPathWithoutZeboIsAskedForAgain() {
        // A folder whose path does not hold the word, as a card's would not.
        QTemporaryDir plain(QDir::tempPath() + QStringLiteral("/card-XXXXXX"));
        QVERIFY(plain.isValid());
        // The comparison is upper-case, so the test skips instead of failing when the random
        // suffix happens to spell the word in any case.
        if (plain.path().toUpper().contains(QStringLiteral("ZEBO")))
            QSKIP("the temporary folder's path holds the word ZEBO");
        const QString data0 = Card(30);
        QVERIFY(!data0.isEmpty());
        TUploadPage& p = Page();
        EnterStartTime();
        Type(p.PlaceEdit, QStringLiteral("Again"));
        const QString refused = plain.filePath(QStringLiteral("Again.ZB1"));
        const std::string out = dir_->File("Again Zebo1234 file01.ZB1");
        // Dialog order: open DATA0.DEK, Zebo number, save at the refused path, the refusal
        // message, then save again at an accepted path.
        TDialogScript script;
        script.Choose(data0)
            .Answer(QStringLiteral("Zebo number = 1234"), QMessageBox::Yes)
            .Choose(refused)
            .Answer(QStringLiteral("does not include the word 'ZEBO'"), QMessageBox::Ok)
            .Choose(QString::fromStdString(out));
        script.Start();
        QTest::mouseClick(p.ReadSDdataBtn, Qt::LeftButton);
        script.Stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        // The rule is said before the choice, in both dialogs' titles.
        for (size_t i : {size_t{2}, size_t{4}}) {
            QVERIFY(script.Shown()[i].FileDialog);
            QCOMPARE(script.Shown()[i].Text, QString::fromLatin1(zebo::kSaveDialogTitle));
        }
        QVERIFY(script.Shown()[2].Text.contains(QStringLiteral("must contain ZEBO")));
        // The upload went on with the second choice; nothing was written at the first.
        const TZB1Read z = ReadZB1(out);
        QVERIFY(z.Complete);
        QCOMPARE(z.Minutes, 30);
        // The refused folder stays empty, so the page checked the path before writing anything
        // there.
        QVERIFY(QDir(plain.path()).isEmpty());

        // Cancelled after a refusal: no file, and the log says none was chosen.
        TDialogScript cancel;
        cancel.Choose(data0)
            .Answer(QStringLiteral("Zebo number = 1234"), QMessageBox::Yes)
            .Choose(refused)
            .Answer(QStringLiteral("does not include the word 'ZEBO'"), QMessageBox::Ok)
            .Then([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        cancel.Start();
        QTest::mouseClick(p.ReadSDdataBtn, Qt::LeftButton);
        cancel.Stop();
        QVERIFY2(cancel.Done(), qPrintable(cancel.Describe()));
        QVERIFY(QDir(plain.path()).isEmpty());
        const auto& log = p.Core().UploadMemo.Lines();
        QVERIFY(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.find("No PC data file selected") != std::string::npos;
        }));
        QVERIFY(p.ReadSDdataBtn->isEnabled());
    }

    void stopDuringTheUploadLeavesACompleteFile() {
        // A full day, 1440 minutes, so the upload is still running when STOP is pressed.
        const QString data0 = Card(1440);
        QVERIFY(!data0.isEmpty());
        TUploadPage& p = Page();
        EnterStartTime();
        Type(p.PlaceEdit, QStringLiteral("Stop"));
        const std::string out = dir_->File("Stop Zebo1234 file01.ZB1");
        // STOP once twenty minutes are converted, as the user sees them counted.
        QTimer watch;
        bool pressed = false;
        // Polls the minutes label on each pass of the event loop. Any text with an "h" means at
        // least an hour; otherwise the number before the trailing "m" counts, e.g. "20m" gives 20.
        // pressed keeps it to a single click.
        connect(&watch, &QTimer::timeout, this, [&] {
            const QString read = p.MinutesReadLbl->text(); // "19m", "20m", ..., "1h 5m"
            const bool twenty = read.contains(QLatin1Char('h')) ||
                                (read.endsWith(QLatin1Char('m')) && read.chopped(1).toInt() >= 20);
            if (!pressed && twenty) {
                pressed = true;
                QTest::mouseClick(w_->StatusPanel().StopShowBtn, Qt::LeftButton);
            }
        });
        watch.start(0);
        TDialogScript script;
        script.Choose(data0)
            .Answer(QStringLiteral("Zebo number = 1234"), QMessageBox::Yes)
            .Choose(QString::fromStdString(out));
        script.Start();
        QTest::mouseClick(p.ReadSDdataBtn, Qt::LeftButton);
        script.Stop();
        watch.stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        QVERIFY(pressed);

        const TZB1Read z = ReadZB1(out);
        QVERIFY(z.Complete);
        // The file ends at whatever minute STOP caught: at least 20, fewer than 1440, and still
        // whole records closed by the end marker.
        QVERIFY2(z.Minutes >= 20 && z.Minutes < 1440, qPrintable(QString::number(z.Minutes)));
        QCOMPARE(z.HeaderClicks, z.Clicks);
        // The header's last minute must match the records written: the first minute plus the count
        // minus one, e.g. first 100 with 25 minutes gives 124.
        QCOMPARE(z.LastMinute, z.FirstMinute + z.Minutes - 1);
        const auto& log = p.Core().UploadMemo.Lines();
        QVERIFY(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            // The STOP line must start with "STOP" as its first tab-separated field.
            return l.rfind("STOP\t", 0) == 0 &&
                   l.find("Upload terminated by STOP button:") != std::string::npos;
        }));
        QVERIFY(!w_->session().BatchRunning);
        QVERIFY(w_->StatusPanel().Pbar->isHidden());
        // Not asked to open: nothing is open.
        QVERIFY(!w_->session().Fs[1].Open);
    }

private:
    // The first log line must be the column heading and the last the row for this upload: event
    // "file", Zebo number 1234, then the file path followed by its 90 minutes.
    void UploadMemoCheck(const std::string& out) {
        UploadMemoShown();
        const auto& log = Page().Core().UploadMemo.Lines();
        QVERIFY(log.size() >= 2);
        QCOMPARE(QString::fromStdString(log.front()),
                 QStringLiteral("Event\tZebo\tLog_Mins\tLog_MB\tDelay\tDutyCyc\tSummary\tZBfile\t"
                                "ZB_mins\tZB_MB"));
        const std::string& line = log.back();
        QVERIFY(line.rfind("file\t1234\t", 0) == 0);
        QVERIFY(line.find(out + "\t90\t") != std::string::npos);
    }
    // The page's list shows the log's lines.
    void UploadMemoShown() {
        // The view is flushed before its text is read, and it must then hold as many lines as
        // core's log has entries.
        TMemoView* memo = Page().UploadMemo;
        memo->Flush();
        QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')).size(),
                 static_cast<qsizetype>(Page().Core().UploadMemo.Count()));
    }
};

QTEST_MAIN(UploadPageTest)
#include "upload_page_test.moc"
