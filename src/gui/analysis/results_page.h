#pragma once

#include "gui/shell/page.h"

namespace zebo::gui {

class TMemoView;

// The "Results" page: the Results list `DataMemo`, tab-separated lines of every analysis.
class TResultsPage : public TPage {
    Q_OBJECT
public:
    explicit TResultsPage(TF& window);

    TMemoView* DataMemo;
};

} // namespace zebo::gui
