#pragma once

#include <QObject>

class QPushButton;

namespace zebo::gui {

class TF;

// The whole-file mark tools on the Files page's filters: "Mark current selection of trains",
// "Clear all marks", "Set all species classification quality to low" and "clear marks" over a
// batch of files. The first three edit the open ZB3 files in place and redraw the screen; the
// batch opens and closes its files itself.
class TMarkTools : public QObject {
    Q_OBJECT
public:
    explicit TMarkTools(TF& window);

public slots:
    void MarkSelectedTrainsClick();
    void RemoveMarksBtnClick();
    void ClearSpClassQBtnClick();
    void ClearMarksFromBatchBtnClick();

private:
    // Runs a tool with its button's caption "wait", then pauses a second with the messages
    // flowing, as a sign that it has finished, and restores the caption.
    template <class F> void WithWaitCaption(const char* button, F tool);

    TF& window_;
};

} // namespace zebo::gui
