#include "display_area.h"

#include "gui/shell/controls.h"

#include "core/datafiles/file_controls.h"
#include "core/shell/session.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace zebo::gui {

namespace {

// A slot's information list: read-only, and the display's pop-up menu stays the display's.
class TSlotMemo : public QPlainTextEdit {
public:
    TSlotMemo(QWidget* parent, int slot) : QPlainTextEdit(parent) {
        setObjectName(QStringLiteral("File%1DataMemo").arg(slot));
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
        viewport()->setAutoFillBackground(false);
        setMaximumWidth(620);
    }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override { e->ignore(); }
};

} // namespace

TDisplayArea::TDisplayArea(QWidget* parent, Session& session) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("DisplayArea"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(400, 300);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    for (int n = 1; n <= 3; ++n) {
        auto* row = new QWidget(this);
        auto* rv = new QVBoxLayout(row);
        rv->setContentsMargins(0, 0, 0, 0);
        rv->setSpacing(0);
        QLabel* label = NewLabel(row, QStringLiteral("File%1Lbl").arg(n).toLatin1().constData());
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setTextFormat(Qt::PlainText);
        rv->addWidget(label);
        auto* memo = new TSlotMemo(row, n);
        rv->addWidget(memo, 1);
        v->addWidget(row, 1);
        FileLbl[static_cast<size_t>(n)] = label;
        FileDataMemo[static_cast<size_t>(n)] = memo;
    }

    ZoomMenu = new QMenu(this);
    ZoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
    CloseThisFileItem = ZoomMenu->addAction(QStringLiteral("    Close this File"));
    CloseThisFileItem->setObjectName(QStringLiteral("CloseThisFileItem"));
    connect(CloseThisFileItem, &QAction::triggered, this,
            [this] { emit CloseOneFileClick(SlotAtY(PointerY)); });
}

void TDisplayArea::ShowSlot(int slot, const TSlotLabels& labels) {
    if (slot < 1 || slot > 3) return;
    FileLbl[static_cast<size_t>(slot)]->setText(QString::fromStdString(labels.FileLbl));
    QStringList lines;
    for (const std::string& l : labels.DataMemo) lines << QString::fromStdString(l);
    QPlainTextEdit* memo = FileDataMemo[static_cast<size_t>(slot)];
    const QString text = lines.join(QLatin1Char('\n'));
    if (memo->toPlainText() != text) memo->setPlainText(text);
}

int TDisplayArea::SlotAtY(int y) const {
    const int h = std::max(1, height());
    return std::clamp(y * 3 / h + 1, 1, 3);
}

void TDisplayArea::contextMenuEvent(QContextMenuEvent* e) {
    PointerX = e->pos().x();
    PointerY = e->pos().y();
    // A batch job opens and closes the slots itself; a vacant row has nothing to close.
    const int slot = SlotAtY(PointerY);
    CloseThisFileItem->setEnabled(session_.Fs[static_cast<size_t>(slot)].Open &&
                                  !session_.BatchRunning);
    ZoomMenu->popup(e->globalPos());
    e->accept();
}

} // namespace zebo::gui
