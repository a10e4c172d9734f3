/*
 * Tests how the program handles its command line: how arguments are parsed, and how a ZB1 file
 * opened from the command line brings in its ZB3 partner. The second test writes fixture files
 * into temporary directories and opens one through the files page while a TDialogScript watches
 * for dialogs. It then checks the session's file slots, its open count, and any timed message
 * shown.
 */
#include "dialog_script.h"

#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/program_arguments.h"

#include "core/session/session.h"
#include "support/fixture_builder.h"

#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;

class CommandLineOpenTest : public QObject {
    Q_OBJECT

private slots:
    void argumentsForTheDialogOrToOpen() {
        // Plain arguments keep their meaning: one path for the open dialog, spaces and all.
        TProgramArguments a = ParseProgramArguments({"My", "deploy.ZB1"});
        QVERIFY(a.Valid);
        QCOMPARE(a.DialogArgs, (QStringList{"My", "deploy.ZB1"}));
        QVERIFY(a.OpenPaths.isEmpty());
        // With "--open", every later word is a path to open and DialogArgs stays empty; "--open"
        // alone is invalid, while no arguments at all is valid.
        a = ParseProgramArguments({"--open", "a.ZB1", "b.ZB3"});
        QVERIFY(a.Valid);
        QVERIFY(a.DialogArgs.isEmpty());
        QCOMPARE(a.OpenPaths, (QStringList{"a.ZB1", "b.ZB3"}));
        QVERIFY(!ParseProgramArguments({"--open"}).Valid);
        QVERIFY(ParseProgramArguments({}).Valid);
    }

    void oneFileOpensWithItsPartner() {
        zebo::test::TTempDir dir;
        zebo::test::TFixtureFile zb1(zebo::ftZB1);
        zb1.Minute()
            .Click(zebo::TZB1Click{1000, 10, 2, 130, 120, 80})
            .Minute()
            .End()
            .Write(dir.File("demo.ZB1"));
        zebo::test::TFixtureFile zb3(zebo::ftZB3);
        zb3.Minute().Minute().End().Write(dir.File("demo.ZB3"));

        TF w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The script has no steps, so any modal dialog other than a timed message marks it failed;
        // timed messages are closed and their texts kept.
        TDialogScript script;
        script.Start();
        w.FilesPage->OpenCommandLineFiles({QString::fromStdString(dir.File("demo.ZB1"))});
        script.Stop();
        QVERIFY(!script.Failed());
        const zebo::Session& s = w.session();
        // Slot 1 takes the named ZB1 file and slot 2 the demo.ZB3 written beside it, giving two
        // open files.
        QCOMPARE(s.Fs[1].Name, dir.File("demo.ZB1"));
        QCOMPARE(s.Fs[2].Name, dir.File("demo.ZB3"));
        QCOMPARE(s.OpenFileCount, 2);
        QCOMPARE(s.FileControls.OpenDialogFileName, dir.File("demo.ZB1"));

        // Without its ZB3 file the ZB1 file opens alone, and the user is told how to make it.
        zebo::test::TTempDir alone;
        // The same builder is written again, into a directory with no ZB3 file.
        zb1.Write(alone.File("only.ZB1"));
        TDialogScript second;
        second.Start();
        w.FilesPage->OpenCommandLineFiles({QString::fromStdString(alone.File("only.ZB1"))});
        second.Stop();
        QVERIFY(w.session().Fs[1].Open);
        QVERIFY(!w.session().Fs[2].Open);
        QCOMPARE(second.TimedMessages().size(), 1);
        QVERIFY(second.TimedMessages()[0].startsWith(QStringLiteral(".ZB3 file not found.")));
    }
};

QTEST_MAIN(CommandLineOpenTest)
#include "command_line_open_test.moc"
