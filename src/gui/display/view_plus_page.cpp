#include "view_plus_page.h"

namespace zebo::gui {

TViewPlusPage::TViewPlusPage(TF& window) : TPage(window, "ViewPlusPage", tr("view +")) {}

} // namespace zebo::gui
