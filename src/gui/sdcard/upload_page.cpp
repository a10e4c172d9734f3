#include "upload_page.h"

namespace zebo::gui {

TUploadPage::TUploadPage(TF& window) : TPage(window, "UploadPage", tr("Read SD")) {}

} // namespace zebo::gui
