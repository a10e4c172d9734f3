#include "screen_drawer.h"

#include "click_display.h"
#include "frame_drawer.h"

namespace zebo {

void TDataScreenDrawer::DrawClickScreen(TDisplayContext& c) {
    DrawClickScreenContent(c);
}

void TDataScreenDrawer::DrawCountScreen(TDisplayContext& c, bool fromFastForward) {
    TFrameScreenDrawer().DrawCountScreen(c, fromFastForward);
}

} // namespace zebo
