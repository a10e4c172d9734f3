#include "gui/shell/main_window.h"

#include <QtTest/QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheVersionInItsTitle() {
        zebo::gui::TF w;
        QCOMPARE(w.windowTitle(), QStringLiteral("ZEBO v 2.048"));
        QCOMPARE(w.objectName(), QStringLiteral("TF"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
