// Every call a job makes through one of the window's UserInterface wrappers must reach the
// window's own interface: a wrapper that swallows one (keep-awake, say) fails silently in use.
#include "dialog_script.h"

#include "gui/display/display_area.h"
#include "gui/shell/files_page.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/progress_shape.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/system_critical.h"
#include "gui/shell/watched_ui.h"

#include "core/display/display_context.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QtTest/QtTest>
#include <functional>
#include <memory>

using namespace zebo::gui;
using zebo::TAnswer;
using zebo::TAskButtons;
using zebo::UserInterface;
using zebo::gui::test::TDialogScript;

namespace {

using TBody = std::function<void(UserInterface&)>;

// A way the window hands a job a wrapped UserInterface. Returns whether the body ran.
struct TWrapper {
    // Name of the wrapper, used in each data row's tag.
    const char* Name;
    // Hands `body` the wrapped interface and reports whether it ran, so a wrapper that drops the
    // whole job is told apart from one that drops a single call.
    std::function<bool(TF&, const TBody&)> Run;
};

// Three routes: the Files page command runner, the display area's command runner whose context
// carries `ui`, and a TWatchedUi built around the TF's interface with a callback that does
// nothing.
const TWrapper kWrappers[] = {
    {"file command",
     [](TF& w, const TBody& body) {
         // Set only inside the command, so false after the run means the runner never called it.
         bool ran = false;
         w.FilesPage->RunFileCommand([&](zebo::Session&, UserInterface& ui) {
             ran = true;
             body(ui);
         });
         return ran;
     }},
    {"display command",
     [](TF& w, const TBody& body) {
         bool ran = false;
         w.DisplayArea().Commands().Run([&](zebo::TDisplayContext& c) {
             ran = true;
             body(c.ui);
         });
         return ran;
     }},
    {"watched job",
     [](TF& w, const TBody& body) {
         // The empty callback leaves only the forwarding to test; the body always runs here, so
         // this route returns true.
         TWatchedUi ui(w.Ui(), [] {});
         body(ui);
         return true;
     }},
};

// One call of the interface made through the wrapper `ui`, and whether the window saw it: an
// empty text when it did, else what went wrong. The window's interface is left as found.
struct TCall {
    const char* Name;
    // Takes the TF as well as the wrapper so it can read, and then restore, the window's own state
    // after the call.
    std::function<QString(TF&, UserInterface&)> Check;
};

// The file dialog that `choose` brings up: its title and whether it takes several files.
QString FileDialogCheck(const std::function<bool()>& choose, const QString& title,
                        QFileDialog::FileMode mode) {
    // Stays at this text if no file dialog appears, so the failure message shows that case.
    QString seen = QStringLiteral("<no file dialog>");
    QFileDialog::FileMode seenMode = QFileDialog::AnyFile;
    TDialogScript script;
    // Records the modal's title and mode, then rejects it; a modal of any other kind is closed so
    // the call cannot stay blocked.
    script.Then([&](QWidget* m) {
        if (auto* d = qobject_cast<QFileDialog*>(m)) {
            seen = d->windowTitle();
            seenMode = d->fileMode();
            d->reject();
        } else {
            m->close();
        }
    });
    script.Start();
    // `choose` returns true when nothing was chosen, which is what a rejected dialog must give.
    const bool nothingChosen = choose();
    script.Stop();
    // The checks run in this order, so the first mismatch is the one reported.
    if (!script.Done()) return QStringLiteral("no file dialog: ") + script.Describe();
    if (seen != title) return QStringLiteral("file dialog titled ") + seen;
    if (seenMode != mode) return QStringLiteral("file dialog of the wrong mode");
    if (!nothingChosen) return QStringLiteral("a cancelled dialog chose something");
    return {};
}

// One entry per UserInterface call; each answers its dialog through TDialogScript or reads the
// TF's status panel, session or keep-awake state.
const TCall kCalls[] = {
    {"Ask",
     [](TF&, UserInterface& ui) -> QString {
         TDialogScript script;
         // Answering No while the default is Yes shows the answer came back through the wrapper
         // rather than from the default.
         script.Answer(QStringLiteral("Forwarded question"), QMessageBox::No);
         script.Start();
         const TAnswer a = ui.Ask("Forwarded question", TAskButtons::YesNo, TAnswer::Yes);
         script.Stop();
         if (!script.Done()) return QStringLiteral("no question box: ") + script.Describe();
         return a == TAnswer::No ? QString() : QStringLiteral("the answer No was lost");
     }},
    {"ShowTimedMessage",
     [](TF&, UserInterface& ui) -> QString {
         TDialogScript script;
         script.Start();
         ui.ShowTimedMessage(60000, "Forwarded note");
         script.Stop();
         // The timed message must arrive exactly once and with its text unchanged.
         return script.TimedMessages() == QStringList{QStringLiteral("Forwarded note")}
                    ? QString()
                    : QStringLiteral("timed messages: ") + script.Describe();
     }},
    {"ShowMessage",
     [](TF&, UserInterface& ui) -> QString {
         TDialogScript script;
         script.Answer(QStringLiteral("Forwarded message"), QMessageBox::Ok);
         script.Start();
         ui.ShowMessage("Forwarded message");
         script.Stop();
         return script.Done() ? QString() : QStringLiteral("no message box: ") + script.Describe();
     }},
    {"AskText",
     [](TF&, UserInterface& ui) -> QString {
         QString prompt;
         QString initial;
         TDialogScript script;
         // Records what the input dialog shows, then accepts it with new text, so the return value
         // proves the typed text comes back.
         script.Then([&](QWidget* m) {
             auto* d = qobject_cast<QInputDialog*>(m);
             if (!d) {
                 m->close();
                 return;
             }
             prompt = d->labelText();
             initial = d->textValue();
             d->setTextValue(QStringLiteral("typed"));
             d->accept();
         });
         script.Start();
         const std::optional<std::string> typed = ui.AskText("Forwarded prompt", "initial");
         script.Stop();
         if (!script.Done()) return QStringLiteral("no text dialog: ") + script.Describe();
         if (prompt != QStringLiteral("Forwarded prompt") || initial != QStringLiteral("initial"))
             return QStringLiteral("the dialog showed ") + prompt + QStringLiteral(" / ") + initial;
         return typed == "typed" ? QString() : QStringLiteral("the typed text was lost");
     }},
    {"ChooseOpenFiles",
     [](TF&, UserInterface& ui) -> QString {
         return FileDialogCheck(
             [&] { return ui.ChooseOpenFiles("Forwarded open", "All (*)", true, "").empty(); },
             QStringLiteral("Forwarded open"), QFileDialog::ExistingFiles);
     }},
    {"ChooseSaveFile",
     [](TF&, UserInterface& ui) -> QString {
         return FileDialogCheck(
             [&] { return !ui.ChooseSaveFile("Forwarded save", "All (*)", "").has_value(); },
             QStringLiteral("Forwarded save"), QFileDialog::AnyFile);
     }},
    {"ChooseFolder",
     [](TF&, UserInterface& ui) -> QString {
         return FileDialogCheck(
             [&] { return !ui.ChooseFolder("Forwarded folder", "").has_value(); },
             QStringLiteral("Forwarded folder"), QFileDialog::Directory);
     }},
    {"ProgressStart",
     [](TF& w, UserInterface& ui) -> QString {
         TStatusPanel& s = w.StatusPanel();
         // Starts through the wrapper but steps and ends through the TF's own interface, so only
         // the start is under test.
         ui.ProgressStart("Forwarded progress", 239, 0);
         const bool shown =
             s.Pbar->isVisible() && s.ProgressLbl->text() == QStringLiteral("Forwarded progress");
         w.Ui().ProgressStep(120); // the range came along: half way is 60 units
         // Step 120 in a range ending at 239 lands at 60 units, so reading 60 shows the range of
         // 239 was passed on.
         const int units = s.Pbar->Step().Units;
         w.Ui().ProgressEnd("");
         if (!shown) return QStringLiteral("the bar did not start");
         return units == 60 ? QString() : QStringLiteral("the range was lost");
     }},
    {"ProgressStep",
     [](TF& w, UserInterface& ui) -> QString {
         TStatusPanel& s = w.StatusPanel();
         // Here the start comes from the window's own interface, and only the step goes through
         // the wrapper.
         w.Ui().ProgressStart("", 239, 0);
         ui.ProgressStep(120);
         const int units = s.Pbar->Step().Units;
         w.Ui().ProgressEnd("");
         return units == 60 ? QString() : QStringLiteral("the bar stands at %1").arg(units);
     }},
    {"ProgressEnd",
     [](TF& w, UserInterface& ui) -> QString {
         TStatusPanel& s = w.StatusPanel();
         w.Ui().ProgressStart("", 239, 0);
         ui.ProgressEnd("Forwarded end");
         const bool ended =
             s.Pbar->isHidden() && s.ProgressLbl->text() == QStringLiteral("Forwarded end");
         // Ends the bar directly only when the wrapper's end did not, so the next row starts from
         // a hidden bar.
         if (!ended) w.Ui().ProgressEnd("");
         return ended ? QString() : QStringLiteral("the bar did not end");
     }},
    {"ProcessMessages",
     [](TF& w, UserInterface& ui) -> QString {
         // The window's pump, which lets the window know that a job runs.
         QObject guard; // a posted call that nothing pumped dies with it
         bool pumped = false;
         bool asJob = false;
         // Queued, so it runs only when events are processed; reading JobRunning inside shows
         // whether the TF's pump processed it.
         QMetaObject::invokeMethod(
             &guard,
             [&] {
                 pumped = true;
                 asJob = w.JobRunning();
             },
             Qt::QueuedConnection);
         ui.ProcessMessages();
         if (!pumped) return QStringLiteral("nothing was pumped");
         return asJob ? QString() : QStringLiteral("pumped outside the window's pump");
     }},
    {"StopRequested",
     [](TF& w, UserInterface& ui) -> QString {
         // Sets and clears the session's flag directly and reads it through the wrapper both
         // times, so a constant answer fails.
         w.session().StopFlag = true;
         const bool stop = ui.StopRequested();
         w.session().StopFlag = false;
         const bool go = !ui.StopRequested();
         return stop && go ? QString() : QStringLiteral("STOP was not read from the window");
     }},
    {"SetSystemCritical",
     [](TF& w, UserInterface& ui) -> QString {
         ui.SetSystemCritical(true);
         const bool on = w.SystemCritical().IsCritical();
         ui.SetSystemCritical(false);
         const bool off = !w.SystemCritical().IsCritical();
         // Clears keep-awake on the TF directly in case the wrapper's off call never arrived.
         w.SystemCritical().SetIsCritical(false);
         return on && off ? QString() : QStringLiteral("keep-awake did not reach the window");
     }},
    {"SystemCritical",
     [](TF& w, UserInterface& ui) -> QString {
         // The reverse of SetSystemCritical: set on the TF, read through the wrapper.
         w.Ui().SetSystemCritical(true);
         const bool on = ui.SystemCritical();
         w.Ui().SetSystemCritical(false);
         const bool off = !ui.SystemCritical();
         return on && off ? QString() : QStringLiteral("keep-awake was not read from the window");
     }},
};

} // namespace

class ForwardingUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TF> w_;

private slots:
    // One TF serves every row; each check leaves the interface as it found it, so rows do not
    // affect one another.
    void initTestCase() {
        w_ = std::make_unique<TF>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanupTestCase() { w_.reset(); }

    // One row per wrapper and call pair, tagged as wrapper: call and carrying both indices.
    void everyCallReachesTheWindow_data() {
        QTest::addColumn<int>("wrapper");
        QTest::addColumn<int>("call");
        for (int i = 0; i < static_cast<int>(std::size(kWrappers)); ++i)
            for (int k = 0; k < static_cast<int>(std::size(kCalls)); ++k)
                QTest::addRow("%s: %s", kWrappers[i].Name, kCalls[k].Name) << i << k;
    }
    void everyCallReachesTheWindow() {
        QFETCH(int, wrapper);
        QFETCH(int, call);
        QString failure;
        // The check runs inside the body, so a dropped command leaves `failure` empty and is
        // caught by `ran` instead.
        const bool ran = kWrappers[wrapper].Run(
            *w_, [&](UserInterface& ui) { failure = kCalls[call].Check(*w_, ui); });
        QVERIFY2(ran, "the window dropped the command");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_MAIN(ForwardingUiTest)
#include "forwarding_ui_test.moc"
