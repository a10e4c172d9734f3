#pragma once

#include "core/display/display_context.h"

namespace zebo {

// The screens the window shows: the click display at the high resolutions; the count display
// at the low ones.
class TDataScreenDrawer : public TScreenDrawer {
public:
    void DrawClickScreen(TDisplayContext& c) override;
    void DrawCountScreen(TDisplayContext& c, bool fromFastForward) override;
};

} // namespace zebo
