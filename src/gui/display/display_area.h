#pragma once

#include "gui/shell/page.h"

namespace zebo::gui {

// Where the data are drawn, below the menu pages. The display's painting widget goes here.
class TDisplayArea : public QWidget, public TPageHooks {
    Q_OBJECT
public:
    explicit TDisplayArea(QWidget* parent);
};

} // namespace zebo::gui
