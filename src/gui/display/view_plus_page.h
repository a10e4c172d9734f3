#pragma once

#include "gui/shell/page.h"

namespace zebo::gui {

class TFileSetPanel;
class TGraphPanel;

// The "view +" page: display settings, graphs, selections and file-set tools.
class TViewPlusPage : public TPage {
    Q_OBJECT
public:
    explicit TViewPlusPage(TF& window);

    TFileSetPanel* FileSet;
    TGraphPanel* Graphs;
};

} // namespace zebo::gui
