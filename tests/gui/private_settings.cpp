// Every GUI test program keeps the settings it writes (the window's place and size, the
// register of card archives) in a folder of its own that goes when the program ends: a test
// never reads or changes the user's settings.
#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void UsePrivateSettings() {
    static QTemporaryDir dir;
    if (!dir.isValid()) qFatal("no temporary folder for the test's settings");
    QStandardPaths::setTestModeEnabled(true);
    // The register of card archives, and whatever else goes under the data folder, too.
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(f, QSettings::UserScope, dir.path());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(UsePrivateSettings)
