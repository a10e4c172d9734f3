#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zebo {
class Session;
}

namespace zebo::gui {

class TMemoView;
class TProgressShape;

// The frame below the display: progress, the reporting labels, STOP and the error list.
class TStatusPanel : public QWidget {
    Q_OBJECT
public:
    TStatusPanel(QWidget* parent, Session& session);

    QLabel* ProgressLbl;
    TProgressShape* Pbar;
    QLabel* DataPosnLbl;
    QLabel* ClickCountLbl;
    QLabel* ShowAsLbl;
    QPushButton* StopShowBtn;
    TMemoView* ErrorsMemo;
    QLabel* DisplayVersionLbl;
    QLabel* VersionDateLbl;
};

} // namespace zebo::gui
