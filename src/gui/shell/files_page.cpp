#include "files_page.h"

namespace zebo::gui {

TFilesPage::TFilesPage(TF& window) : TPage(window, "FilesPage", tr("Files")) {}

} // namespace zebo::gui
