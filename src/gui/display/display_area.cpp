// The display widget: its children, its layout and painting.
#include "display_area.h"

#include "gui/shell/controls.h"

#include "core/display/axis_controls.h"
#include "core/display/axis_drawing.h"
#include "core/display/click_display.h"
#include "core/display/navigation.h"
#include "core/display/screen_model.h"
#include "core/display/time_range.h"
#include "core/session/session.h"
#include "core/slots/file_controls.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <algorithm>

namespace zebo::gui {

namespace {

// A slot's information list: read-only, and the display's pop-up menu stays the display's.
class TSlotMemo : public QPlainTextEdit {
public:
    // Each slot's list is named File1DataMemo, File2DataMemo or File3DataMemo after its slot
    // number. Its tab stops are eight spaces wide in the widget's font, so tab-separated columns
    // line up.
    TSlotMemo(QWidget* parent, int slot) : QPlainTextEdit(parent) {
        setObjectName(QStringLiteral("File%1DataMemo").arg(slot));
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, QColor(240, 240, 240));
        setPalette(pal);
    }

protected:
    // Ignoring the event passes it on to the parent, so a right click over a slot's text opens the
    // display's own menu instead of the text edit's.
    void contextMenuEvent(QContextMenuEvent* e) override { e->ignore(); }
};

// Keys are transparent to the mouse, so presses and drags over them reach the display underneath.
QLabel* KeyLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

// The time slider on the back bar: dragged with the left button.
class TFrontBarLabel : public QLabel {
public:
    TFrontBarLabel(TDisplayArea& display) : QLabel(&display), display_(display) {
        setObjectName(QStringLiteral("FrontBar"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(255, 220, 90));
        setPalette(pal);
        setFrameShape(QFrame::Box);
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // grab_ records how far into the bar the press landed. Later positions subtract it, so the
        // bar keeps that offset from the pointer: pressed 30 px in with the pointer at display x
        // 230 gives a bar left edge of 200.
        grab_ = e->position().toPoint().x();
        display_.SliderPressed(x());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        // The position is mapped into the display's coordinates, because the label itself moves as
        // it is dragged.
        display_.SliderMoved(display_.mapFromGlobal(e->globalPosition().toPoint()).x() - grab_);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        display_.SliderReleased(display_.mapFromGlobal(e->globalPosition().toPoint()).x() - grab_);
    }

private:
    TDisplayArea& display_;
    int grab_ = 0;
};

TDisplayArea::TDisplayArea(QWidget* parent, Session& session)
    : QWidget(parent), session_(session),
      commands_(std::make_unique<TDisplayCommandRunner>(*this, session, canvas_)) {
    setObjectName(QStringLiteral("DisplayArea"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(400, 300);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus); // a press here takes the keys from a text box

    // The arrays are indexed by slot number from 1 to 3, so index 0 is never filled.
    for (int n = 1; n <= 3; ++n) {
        QLabel* label = NewLabel(this, QStringLiteral("File%1Lbl").arg(n).toLatin1().constData());
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // White on a ground of its own: the band below may be black, grey or coloured.
        QPalette light = label->palette();
        light.setColor(QPalette::WindowText, Qt::white);
        light.setColor(QPalette::Window, QColor(40, 40, 40));
        label->setPalette(light);
        label->setAutoFillBackground(true);
        label->setContentsMargins(4, 0, 4, 0);
        label->hide();
        auto* memo = new TSlotMemo(this, n);
        memo->hide();
        FileLbl[static_cast<size_t>(n)] = label;
        FileDataMemo[static_cast<size_t>(n)] = memo;
    }
    ScreenStartTimeLbl = KeyLabel(this, QStringLiteral("ScreenStartTimeLbl"));
    ScreenEndTimeLbl = KeyLabel(this, QStringLiteral("ScreenEndTimeLbl"));
    ScreenEndTimeLbl->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The colour keys are likewise indexed 1 to 7.
    for (int k = 1; k <= 7; ++k)
        ColourCodeLbl[static_cast<size_t>(k)] =
            KeyLabel(this, QStringLiteral("ColourCodeLbl%1").arg(k));
    BackBar = new QWidget(this);
    BackBar->setObjectName(QStringLiteral("BackBar"));
    BackBar->setAutoFillBackground(true);
    QPalette bar = BackBar->palette();
    bar.setColor(QPalette::Window, QColor(200, 200, 200));
    BackBar->setPalette(bar);
    // Only the front bar takes mouse input; clicks on the back bar fall through to the display.
    BackBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    FrontBar = new TFrontBarLabel(*this);
    // The bar stays hidden until PlaceControls finds a file open and a bar width above 0.
    FrontBar->hide();

    BuildMenu();
}

TDisplayArea::~TDisplayArea() = default;

// Slot numbers outside 1 to 3 are ignored. The text is replaced only when it differs, because
// setPlainText resets the scroll position. Labels and sizes then change at the next scheduled
// sync.
void TDisplayArea::ShowSlot(int slot, const TSlotLabels& labels) {
    if (slot < 1 || slot > 3) return;
    FileLbl[static_cast<size_t>(slot)]->setText(QString::fromStdString(labels.FileLbl));
    QStringList lines;
    for (const std::string& l : labels.DataMemo) lines << QString::fromStdString(l);
    QPlainTextEdit* memo = FileDataMemo[static_cast<size_t>(slot)];
    const QString text = lines.join(QLatin1Char('\n'));
    if (memo->toPlainText() != text) memo->setPlainText(text);
    commands_->ScheduleSync();
}

// This works on a copy of the layout inputs, so the session's geometry is left untouched. Both the
// height and y are shifted by kHiddenTop, because layout coordinates include a strip above the
// visible widget.
int TDisplayArea::SlotAtY(int y) const {
    TGeometryInputs in = session_.Display.LayoutInputs;
    in.ClientWidth = width();
    in.ClientHeight = height() + kHiddenTop;
    for (int n = 1; n <= 3; ++n) in.SlotOpen[static_cast<size_t>(n)] = session_.Fs[n].Open;
    return LayoutDisplay(in).SlotAtYWithMargin(y + kHiddenTop);
}

// The layout is computed for an area kHiddenTop taller than the widget. The canvas is then offset
// by that strip, so the strip is never painted.
void TDisplayArea::LayOut() {
    TGeometryInputs& in = session_.Display.LayoutInputs;
    in.ClientWidth = width();
    in.ClientHeight = height() + kHiddenTop;
    in.ControlPanelWidth = 0; // the panel lies beside this widget
    in.StatusPanelHeight = 0;
    in.ScreenEndTimeLblWidth = 170;
    LayOutDisplay(session_);
    canvas_.SetTopOffset(kHiddenTop);
    canvas_.SetSize(width(), height(), ToQColor(clBtnFace));
    PlaceControls();
}

void TDisplayArea::PlaceControls() {
    const TDisplayState& d = session_.Display;
    const TDisplayGeometry& g = d.Geometry;
    const int top = kHiddenTop;
    for (int n = 1; n <= 3; ++n) {
        const TSlotBand& band = g.Band[static_cast<size_t>(n)];
        const bool open = session_.Fs[n].Open && band.Placed;
        QLabel* label = FileLbl[static_cast<size_t>(n)];
        QPlainTextEdit* memo = FileDataMemo[static_cast<size_t>(n)];
        label->setVisible(open);
        memo->setVisible(open && !d.Screen.ScreenShown && g.BandHeight > 60);
        if (!open) continue;
        // YOffset is the band's bottom edge in layout coordinates. With YOffset 400 and BandHeight
        // 150, the band's top is at 250 minus kHiddenTop in widget coordinates.
        const int bandTop = band.YOffset - g.BandHeight - top;
        label->adjustSize();
        label->move(g.DisplayLeft + 4, bandTop + 4);
        // The memo sits 4 px below the label. Its width is capped at 620 and its height is at
        // least 20, however small the band.
        memo->setGeometry(g.DisplayLeft + 4, bandTop + 8 + label->height(),
                          std::min(620, g.DisplayWidth - 8),
                          std::max(20, g.BandHeight - label->height() - 16));
    }
    const int timeY = g.TimeLblY - top;
    ScreenStartTimeLbl->setGeometry(g.ScreenStartTimeLblX, timeY, 170, 16);
    ScreenEndTimeLbl->setGeometry(g.ScreenEndTimeLblRight - 170, timeY, 170, 16);
    for (int k = 1; k <= 7; ++k) {
        QLabel* l = ColourCodeLbl[static_cast<size_t>(k)];
        // The last key runs up to the left edge of the end-time label. With neighbouring X
        // positions of 300 and 360 and a text needing 80 px, the key gets 60 px.
        const int next =
            k < 7 ? g.ColourCodeLblX[static_cast<size_t>(k) + 1] : g.ScreenEndTimeLblRight - 170;
        // As wide as its text, so that a key on a ground of its own shows no empty strip.
        const int room = std::max(30, next - g.ColourCodeLblX[static_cast<size_t>(k)]);
        const int text = l->fontMetrics().horizontalAdvance(l->text()) + 6;
        l->setGeometry(g.ColourCodeLblX[static_cast<size_t>(k)], timeY, std::min(room, text), 16);
    }
    BackBar->setGeometry(g.BackBar.Left, g.BackBar.Top - top, g.BackBar.Width(),
                         g.BackBar.Height());
    BackBar->setVisible(session_.OpenFileCount > 0);
    const TFrontBar& f = d.Labels.FrontBar;
    // While the user drags, the bar keeps the position and text the drag gave it, and a layout
    // does not snap it back.
    if (!sliderDragging_) {
        FrontBar->setGeometry(f.Left, g.BackBar.Top - top, std::max(8, f.Width),
                              g.BackBar.Height());
        FrontBar->setText(QString::fromStdString(f.Text));
    }
    FrontBar->setVisible(session_.OpenFileCount > 0 && f.Width > 0);
}

// repaint() paints at once instead of waiting for the event loop, so the graphs are visible during
// the wait that follows. They stay until the next layout redraws the canvas.
void TDisplayArea::DrawOver(const std::function<void(TCanvas&)>& draw) {
    draw(canvas_);
    canvas_.End();
    repaint();
}

void TDisplayArea::paintEvent(QPaintEvent*) {
    // The canvas's drawing is ended first, so the image read below is complete.
    canvas_.End();
    QPainter p(this);
    const QImage& image = canvas_.Image();
    p.drawImage(0, 0, image);
    // Until the next layout after a resize the buffer may be smaller than the widget, whose
    // paint is opaque: what it does not cover is painted plain, never left to old pixels.
    const QColor face = ToQColor(clBtnFace);
    if (image.width() < width())
        p.fillRect(image.width(), 0, width() - image.width(), height(), face);
    if (image.height() < height())
        p.fillRect(0, image.height(), image.width(), height() - image.height(), face);
    // A start position above 0 marks a drag in progress. The line is drawn at layout y 106,
    // shifted into widget coordinates.
    if (dragLineFrom_ > 0) {
        // Drag feedback: the stretch a release would zoom into.
        p.setPen(QPen(QColor(255, 255, 0), 5));
        p.drawLine(dragLineFrom_, 106 - kHiddenTop, dragLineTo_, 106 - kHiddenTop);
    }
}

void TDisplayArea::resizeEvent(QResizeEvent*) {
    // Nothing is laid out here. Until the sync runs, paintEvent fills the part of the widget the
    // older buffer does not cover.
    commands_->ScheduleSync();
}

// The press is ignored when no file is open or a batch runs. The bar widens to 120 px so it can
// hold the date text, where left is the bar's x position on the display.
void TDisplayArea::SliderPressed(int left) {
    if (session_.OpenFileCount == 0 || session_.BatchRunning) return;
    sliderDragging_ = true;
    session_.Display.Pointer.SliderDragging = true;
    FrontBar->resize(120, FrontBar->height());
    FrontBar->setText(
        QString::fromStdString(MinuteDateText(PixelToTime(session_, left).Mn, session_.Format)));
}

void TDisplayArea::SliderMoved(int left) {
    if (!sliderDragging_) return;
    FrontBar->move(left, FrontBar->y());
    FrontBar->setText(QString::fromStdString(FrontBarDragText(session_, left)));
}

void TDisplayArea::SliderReleased(int left) {
    if (!sliderDragging_) return;
    // The flag is cleared before the release command runs, so the next PlaceControls moves the bar
    // to the position the layout computes again.
    sliderDragging_ = false;
    session_.Display.Pointer.SliderDragging = false;
    commands_->Run([left](TDisplayContext& c) { FrontBarRelease(c, left); });
}

} // namespace zebo::gui
