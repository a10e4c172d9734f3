#pragma once

#include "core/shell/text_list.h"

#include <QPlainTextEdit>

namespace zebo::gui {

// A list of lines on screen (`DataMemo`, `ErrorsMemo`) that mirrors a TTextList of the
// Session. Core code adds and clears lines; the view catches up at the next message pump, so
// a job adding many lines between pumps costs one update.
class TMemoView : public QPlainTextEdit {
    Q_OBJECT
public:
    TMemoView(QWidget* parent, const char* name, TTextList* list);
    TTextList* List() const { return list_; }
    // Brings the view up to date now.
    void Flush();
    // Stops following the list (before the list goes away).
    void Detach();
    // Tab-separated tables: each column starts where the widest field before it ends, so that a
    // long file name cannot push its line's values under the next column's heading.
    void SetColumnsAligned(bool on) { columnsAligned_ = on; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void ListChanged();
    void MeasureColumns(const QStringList& lines);

    TTextList* list_;
    size_t shown_ = 0;
    bool cleared_ = false;
    bool flushPending_ = false;
    bool columnsAligned_ = false;
    QList<int> columnWidths_;
};

} // namespace zebo::gui
