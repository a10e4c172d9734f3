#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/program_arguments.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {
// A window needs a display; without one say so plainly instead of failing inside Qt.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
} // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "ZEBO needs a graphical display: none was found (DISPLAY is not "
                             "set). Start it from a desktop session, or under xvfb-run.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZEBO");
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    const zebo::gui::TProgramArguments a = zebo::gui::ParseProgramArguments(args);
    if (!a.Valid) {
        std::fputs(zebo::gui::kProgramUsage, stderr);
        return 2;
    }
    // Without "--open", everything after the program's name is one file path for the open
    // dialog, however the shell split it.
    zebo::gui::TF window(a.DialogArgs);
    if (window.PlaceRemembered())
        window.show();
    else
        window.showMaximized();
    if (!a.OpenPaths.isEmpty())
        QTimer::singleShot(0, &window,
                           [&window, &a] { window.FilesPage->OpenCommandLineFiles(a.OpenPaths); });
    return QApplication::exec();
}
