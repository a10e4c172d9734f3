#pragma once

#include "gui/shell/page.h"

namespace zebo::gui {

// The "Read SD" page: uploading the logger's card to ZB1 files and the card tools.
class TUploadPage : public TPage {
    Q_OBJECT
public:
    explicit TUploadPage(TF& window);
};

} // namespace zebo::gui
