#include "gui/shell/system_critical.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest/QtTest>
#include <fcntl.h>
#include <unistd.h>

using zebo::gui::TSystemCritical;

namespace {

// A stand-in for the login manager on a private bus: hands out the write end of a pipe as
// the inhibitor lock, so the test sees when the program lets go of it.
class TFakeLogin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    int ReadEnd = -1;
    QStringList LastArgs;
    int Calls = 0;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        ++Calls;
        LastArgs = {what, who, why, mode};
        int fds[2];
        if (pipe(fds) != 0) return {};
        ReadEnd = fds[0];
        QDBusUnixFileDescriptor fd(fds[1]); // keeps its own copy
        close(fds[1]);
        return fd;
    }
};

// True when every writer of the pipe has closed it.
bool WritersGone(int readEnd) {
    const int flags = fcntl(readEnd, F_GETFL);
    fcntl(readEnd, F_SETFL, flags | O_NONBLOCK);
    char c;
    return read(readEnd, &c, 1) == 0;
}

} // namespace

class SystemCriticalTest : public QObject {
    Q_OBJECT
private slots:
    void withoutABusNothingHappens() {
        const QDBusConnection none = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/zebo-test-bus"), QStringLiteral("none"));
        TSystemCritical sc(none, nullptr);
        sc.SetIsCritical(true);
        QVERIFY(sc.IsCritical());
        QVERIFY(!sc.HoldsInhibitLock());
        sc.SetIsCritical(false);
        QVERIFY(!sc.IsCritical());
    }

    void holdsTheLoginManagersLockWhileCritical() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) QSKIP("dbus-daemon is not installed");
        QProcess bus;
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address")});
        QVERIFY(bus.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(bus.readLine()).trimmed();

        // The fake service answers on its own thread, as a separate process would.
        QThread serviceThread;
        serviceThread.start();
        TFakeLogin login;
        login.moveToThread(&serviceThread);
        QDBusConnection service =
            QDBusConnection::connectToBus(address, QStringLiteral("login-service"));
        QVERIFY(service.isConnected());
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.login1")));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/login1"), &login,
                                       QDBusConnection::ExportAllSlots));

        {
            const QDBusConnection client =
                QDBusConnection::connectToBus(address, QStringLiteral("client"));
            TSystemCritical sc(client, nullptr);
            sc.SetIsCritical(true);
            QVERIFY(sc.HoldsInhibitLock());
            QCOMPARE(login.LastArgs,
                     (QStringList{QStringLiteral("sleep:idle"), QStringLiteral("ZEBO"),
                                  QStringLiteral("processing data"), QStringLiteral("block")}));
            QVERIFY(!WritersGone(login.ReadEnd));
            sc.SetIsCritical(true); // already held: not asked twice
            QCOMPARE(login.Calls, 1);
            sc.SetIsCritical(false);
            QVERIFY(!sc.HoldsInhibitLock());
            // The bus library lets go of its copies of the descriptor on its own thread.
            QTRY_VERIFY(WritersGone(login.ReadEnd));
            close(login.ReadEnd);

            // The lock also ends with the object.
            sc.SetIsCritical(true);
            QVERIFY(sc.HoldsInhibitLock());
        }
        QTRY_VERIFY(WritersGone(login.ReadEnd));
        close(login.ReadEnd);

        service.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        serviceThread.quit();
        serviceThread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("login-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        bus.terminate();
        bus.waitForFinished(3000);
    }
};

QTEST_MAIN(SystemCriticalTest)
#include "system_critical_test.moc"
