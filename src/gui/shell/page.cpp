#include "page.h"

#include "main_window.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zebo::gui {

namespace {

// Asks for the whole of its page (a plain scroll area asks for a few hundred pixels at most)
// and scrolls only when the window cannot give it.
class TPageScroll : public QScrollArea {
public:
    explicit TPageScroll(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        const QSize bars(verticalScrollBar()->sizeHint().width(),
                         horizontalScrollBar()->sizeHint().height());
        return widget()->sizeHint() + bars;
    }
    QSize minimumSizeHint() const override { return {120, 80}; }
};

} // namespace

TPage::TPage(TF& window, const char* name, const QString& caption)
    : QWidget(nullptr), window_(window), caption_(caption) {
    setObjectName(QString::fromLatin1(name));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new TPageScroll(this);
    body_ = new QWidget(scroll);
    body_->setObjectName(objectName() + QStringLiteral("Body"));
    scroll->setWidget(body_);
    v->addWidget(scroll);
}

Session& TPage::session() const {
    return window_.session();
}

} // namespace zebo::gui
