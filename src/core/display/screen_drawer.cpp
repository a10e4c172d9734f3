/*
 * Hands each screen request of TScreenDrawer to the matching content routine, passing the context
 * and, for count screens, the fast-forward flag.
 */
#include "core/display/screen_drawer.h"

#include "core/display/click_display.h"
#include "core/display/count_display.h"
#include "core/display/frame_drawer.h"

namespace zebo {

void TDataScreenDrawer::DrawClickScreen(TDisplayContext& c) {
    DrawClickScreenContent(c);
}

void TDataScreenDrawer::DrawCountScreen(TDisplayContext& c, bool fromFastForward) {
    DrawCountScreenContent(c, fromFastForward);
}

} // namespace zebo
