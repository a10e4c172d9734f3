#pragma once

#include <QWidget>

namespace zebo::gui {

// The panel beside the display: the boxes of the train classes that the user changes while
// looking at the data (quality, species, encounter species, marks) and "ignore all filters".
class TControlPanel : public QWidget {
    Q_OBJECT
public:
    explicit TControlPanel(QWidget* parent);
};

} // namespace zebo::gui
