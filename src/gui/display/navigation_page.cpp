#include "navigation_page.h"

namespace zebo::gui {

TNavigationPage::TNavigationPage(TF& window) : TPage(window, "NavigationPage", tr("Navigation")) {}

} // namespace zebo::gui
