#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace zebo::gui {

// Keeps the machine awake while a long job runs (`TSystemCritical`): while `IsCritical` is
// true it holds a sleep and idle inhibitor lock of the login manager (logind, on the system
// bus). Where no bus or login manager is reachable it silently does nothing.
class TSystemCritical : public QObject {
    Q_OBJECT
public:
    explicit TSystemCritical(QObject* parent = nullptr);
    // The bus on which to ask the login manager (tests give a private one).
    TSystemCritical(const QDBusConnection& bus, QObject* parent);
    ~TSystemCritical() override;

    bool IsCritical() const { return critical_; }
    void SetIsCritical(bool critical);
    bool HoldsInhibitLock() const { return lock_.isValid(); }

protected:
    // Asks the operating system to keep the machine awake, or lets it sleep again.
    virtual void CriticalChanged();

private:
    QDBusConnection bus_;
    bool critical_ = false;
    QDBusUnixFileDescriptor lock_;
};

} // namespace zebo::gui
