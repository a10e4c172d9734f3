#include "screen_drawer.h"

#include "click_display.h"
#include "count_display.h"
#include "frame_drawer.h"

namespace zebo {

void TDataScreenDrawer::DrawClickScreen(TDisplayContext& c) {
    DrawClickScreenContent(c);
}

void TDataScreenDrawer::DrawCountScreen(TDisplayContext& c, bool fromFastForward) {
    DrawCountScreenContent(c, fromFastForward);
}

} // namespace zebo
