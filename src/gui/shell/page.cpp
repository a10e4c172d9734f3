#include "page.h"

#include "main_window.h"

namespace zebo::gui {

TPage::TPage(TF& window, const char* name, const QString& caption)
    : QWidget(nullptr), window_(window), caption_(caption) {
    setObjectName(QString::fromLatin1(name));
}

Session& TPage::session() const {
    return window_.session();
}

} // namespace zebo::gui
