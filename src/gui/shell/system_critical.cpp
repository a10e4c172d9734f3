/*
 * Holds a sleep-and-idle inhibitor lock from the login manager on a D-Bus connection while the
 * critical flag is set. SetIsCritical acts only on a real change. CriticalChanged requests the
 * lock through Inhibit when the flag turns on, and drops the descriptor when it turns off or the
 * object is destroyed.
 */
#include "system_critical.h"

#include <QDBusMessage>

namespace zebo::gui {

namespace {
// A login manager that does not answer must not hold up the job for long.
constexpr int kInhibitTimeoutMs = 1000;
} // namespace

TSystemCritical::TSystemCritical(QObject* parent)
    : TSystemCritical(QDBusConnection::systemBus(), parent) {}

TSystemCritical::TSystemCritical(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {}

TSystemCritical::~TSystemCritical() {
    critical_ = false;
    lock_ = QDBusUnixFileDescriptor(); // closing our copy of the descriptor ends the lock
}

void TSystemCritical::SetIsCritical(bool critical) {
    if (critical == critical_) return;
    critical_ = critical;
    CriticalChanged();
}

void TSystemCritical::CriticalChanged() {
    if (!critical_) {
        lock_ = QDBusUnixFileDescriptor();
        return;
    }
    // A lock that is already held or a disconnected bus leaves nothing to do.
    if (lock_.isValid() || !bus_.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Inhibit's arguments are what to inhibit, who asks, why, and the mode.
    call << QStringLiteral("sleep:idle") << QStringLiteral("ZEBO")
         << QStringLiteral("processing data") << QStringLiteral("block");
    // This blocks the caller for up to one second.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kInhibitTimeoutMs);
    // If the request fails, no lock is held while critical_ stays true, so a new request follows
    // only after the flag turns off and on again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    lock_ = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
}

} // namespace zebo::gui
