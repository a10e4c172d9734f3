#pragma once

#include "gui/shell/page.h"

#include <array>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;

namespace zebo {
struct TSlotLabels;
}

namespace zebo::gui {

// Where the data are drawn, below the menu pages. The display's painting widget goes here.
// For now it holds the three file rows, each with the slot's file label (`FileLbl`, named
// "File<n>Lbl") and its data list `File<n>DataMemo`, and the pop-up menu `ZoomMenu`.
class TDisplayArea : public QWidget, public TPageHooks {
    Q_OBJECT
public:
    TDisplayArea(QWidget* parent, Session& session);

    // The slot's row shows its label and data list.
    void ShowSlot(int slot, const TSlotLabels& labels);
    // The slot whose display row holds y. Until the screen model lays out the file bands,
    // the area is cut into thirds, File 1 at the top.
    int SlotAtY(int y) const;

    QMenu* ZoomMenu;
    QAction* CloseThisFileItem;
    std::array<QLabel*, 4> FileLbl{};              // 1..3
    std::array<QPlainTextEdit*, 4> FileDataMemo{}; // 1..3
    int PointerX = 0;
    int PointerY = 0;

signals:
    // "    Close this File" was chosen for this slot.
    void CloseOneFileClick(int slot);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    Session& session_;
};

} // namespace zebo::gui
