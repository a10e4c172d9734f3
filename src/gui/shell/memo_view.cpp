#include "memo_view.h"

#include <QTimer>

namespace zebo::gui {

TMemoView::TMemoView(QWidget* parent, const char* name, TTextList* list)
    : QPlainTextEdit(parent), list_(list) {
    setObjectName(QString::fromLatin1(name));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    if (list_) {
        list_->SetListener([this] { ListChanged(); });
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
    if (cleared_ || lines.size() < shown_) {
        clear();
        shown_ = 0;
        cleared_ = false;
    }
    if (lines.size() == shown_) return;
    QStringList added;
    added.reserve(static_cast<qsizetype>(lines.size() - shown_));
    for (size_t i = shown_; i < lines.size(); ++i) added << QString::fromStdString(lines[i]);
    appendPlainText(added.join(QLatin1Char('\n')));
    shown_ = lines.size();
}

void TMemoView::mouseDoubleClickEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

} // namespace zebo::gui
