/*
 * Mirrors a TTextList in a read-only, unwrapped text view. The list's listener calls ListChanged,
 * which notes any emptying and queues at most one zero-delay Flush per burst of changes. Flush
 * appends only the lines past shown_, and starts over from an empty view when the list was cleared
 * or has shrunk. With column alignment on, MeasureColumns widens the tab stops from each batch of
 * new lines before that batch is appended.
 */
#include "memo_view.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

namespace zebo::gui {

TMemoView::TMemoView(QWidget* parent, const char* name, TTextList* list)
    : QPlainTextEdit(parent), list_(list) {
    setObjectName(QString::fromLatin1(name));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    if (list_) {
        // The listener captures this view; Detach removes it again.
        list_->SetListener([this] { ListChanged(); });
        // Makes the first Flush start from an empty view with no column widths, then shows the
        // lines the list already holds.
        cleared_ = true;
        Flush();
    }
}

void TMemoView::Detach() {
    if (list_) list_->SetListener({});
    list_ = nullptr;
}

void TMemoView::ListChanged() {
    if (list_->Empty()) cleared_ = true;
    if (flushPending_) return;
    flushPending_ = true;
    QTimer::singleShot(0, this, [this] { Flush(); });
}

void TMemoView::Flush() {
    flushPending_ = false;
    if (!list_) return;
    const auto& lines = list_->Lines();
    // A shorter list also forces a rebuild, e.g. 10 shown and 4 now held.
    if (cleared_ || lines.size() < shown_) {
        clear();
        shown_ = 0;
        cleared_ = false;
        columnWidths_.clear();
    }
    if (lines.size() == shown_) return;
    QStringList added;
    added.reserve(static_cast<qsizetype>(lines.size() - shown_));
    for (size_t i = shown_; i < lines.size(); ++i) added << QString::fromStdString(lines[i]);
    // Widths grow from each new batch and persist in columnWidths_ until the next rebuild, so
    // columns never narrow in between.
    if (columnsAligned_) MeasureColumns(added);
    appendPlainText(added.join(QLatin1Char('\n')));
    shown_ = lines.size();
}

void TMemoView::MeasureColumns(const QStringList& lines) {
    const QFontMetrics metrics(font());
    // Each field's width includes a gap the width of three spaces.
    const int gap = metrics.horizontalAdvance(QStringLiteral("   "));
    bool wider = false;
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The last field of a line ends no column.
        for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
            const int w = metrics.horizontalAdvance(fields[i]) + gap;
            if (columnWidths_.size() <= i) columnWidths_.append(0);
            if (w > columnWidths_[i]) {
                columnWidths_[i] = w;
                wider = true;
            }
        }
    }
    // When no column grew, the existing tab stops still fit.
    if (!wider) return;
    QList<QTextOption::Tab> tabs;
    qreal x = 0;
    // Stops are cumulative: widths 50 and 80 give tabs at 50 and 130.
    for (int w : columnWidths_) tabs.append(QTextOption::Tab(x += w, QTextOption::LeftTab));
    QTextOption option = document()->defaultTextOption();
    option.setTabs(tabs);
    document()->setDefaultTextOption(option);
}

void TMemoView::mouseDoubleClickEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

} // namespace zebo::gui
