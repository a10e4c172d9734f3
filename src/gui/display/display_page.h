#pragma once

#include "gui/shell/page.h"

namespace zebo::gui {

// The "display" page: the less used display settings (the ZB1 count divisor, the tidal offset,
// the line width, the display's check boxes), the selection from a typed time, the minute
// numbers and the colour palette.
class TDisplayPage : public TPage {
    Q_OBJECT
public:
    explicit TDisplayPage(TF& window);
};

} // namespace zebo::gui
