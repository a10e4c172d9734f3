#pragma once

#include "gui/shell/page.h"

class QLabel;

namespace zebo::gui {

// The "Trains" page: the train detector's batch commands and reports.
class TTrainsPage : public TPage {
    Q_OBJECT
public:
    explicit TTrainsPage(TF& window);

    QLabel* TDAversionLbl;
    QLabel* ErrorEstimatorLbl;
};

} // namespace zebo::gui
