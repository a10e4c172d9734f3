#pragma once

#include "gui/shell/page.h"

namespace zebo::gui {

// The "display" page: the less used display settings (the ZB1 count divisor, the tidal offset,
// the line width, a white screen, the time axis in metres, the pointer centred after a seek),
// the selection from a typed time, the minute number of a typed time and the colour palette.
class TDisplayPage : public TPage {
    Q_OBJECT
public:
    explicit TDisplayPage(TF& window);
};

} // namespace zebo::gui
