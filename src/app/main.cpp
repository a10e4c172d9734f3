#include "gui/shell/main_window.h"

#include <QApplication>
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
    // Everything after the program's name is one file path, however the shell split it.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    zebo::gui::TF window(args);
    window.show();
    return QApplication::exec();
}
