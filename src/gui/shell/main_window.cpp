#include "main_window.h"

#include "core/shell/version.h"

#include <QLabel>

namespace zebo::gui {

TF::TF(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TF");
    setWindowTitle(QStringLiteral("ZEBO v %1").arg(QString::fromLatin1(kZeboVersionText)));
    auto* label = new QLabel(tr("No files open"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1200, 800);
}

} // namespace zebo::gui
