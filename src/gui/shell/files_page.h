#pragma once

#include "page.h"

namespace zebo::gui {

// The "Files" page: opening and closing files and the file information.
class TFilesPage : public TPage {
    Q_OBJECT
public:
    explicit TFilesPage(TF& window);
};

} // namespace zebo::gui
