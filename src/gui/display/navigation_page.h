#pragma once

#include "gui/shell/page.h"

namespace zebo::gui {

// The "Navigation" page: development tools and the less used filter boxes.
class TNavigationPage : public TPage {
    Q_OBJECT
public:
    explicit TNavigationPage(TF& window);
};

} // namespace zebo::gui
