#pragma once

#include <QWidget>

class QHBoxLayout;

namespace zebo::gui {

class TF;

// The buttons and labels that move the display, above it: "show from start" (StartBtn),
// "show next screen" (GoOnBtn), back, fast forward, refresh, the whole range, the menu, the
// seek controls, the go-to time box; the 21 resolution labels; the Y quantity labels and the
// Y scale with "up F5" and "down F6". Each control forwards to the display's command.
class TNavigationBar : public QWidget {
    Q_OBJECT
public:
    TNavigationBar(TF& window, QWidget* parent);

private:
    void BuildMovementRow(QHBoxLayout* row);
    void BuildResolutionRow(QHBoxLayout* row);
    void BuildYAxisRow(QHBoxLayout* row);

    TF& window_;
};

} // namespace zebo::gui
