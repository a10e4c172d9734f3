#include "display_area.h"

namespace zebo::gui {

TDisplayArea::TDisplayArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DisplayArea"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(400, 300);
}

} // namespace zebo::gui
