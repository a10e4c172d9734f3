/*
 * Builds the display settings page as one grid: a two-column block on the left of edits, buttons
 * and click labels, and the display's option boxes in column 3. Each control's slot packs its
 * input into a lambda and hands it to the display area's command runner, so every change reaches
 * the session through a TDisplayContext. Values that belong to the moment of the click, such as
 * the typed time or the pointer x, are copied before the command is queued. The page keeps no
 * state of its own. Its slots capture the window by reference, so the window must outlive the
 * page.
 */
#include "display_page.h"

#include "display_area.h"

#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"

#include "core/display/axis_controls.h"
#include "core/display/axis_drawing.h"
#include "core/display/click_display.h"
#include "core/display/display_options.h"
#include "core/display/navigation.h"
#include "core/display/time_range.h"
#include "core/session/session.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zebo::gui {

namespace {

// File1ScalerLbl: a double click puts the divisor back to 40.
class TScalerLabel : public QLabel {
public:
    // The caption "ZB1/" sits in column 0, left of the divisor edit, so the pair reads as counts
    // divided by the edit's value.
    TScalerLabel(QWidget* parent, std::function<void()> dblClick)
        : QLabel(QStringLiteral("ZB1/"), parent), dblClick_(std::move(dblClick)) {
        setObjectName(QStringLiteral("File1ScalerLbl"));
        setToolTip(QObject::tr("Double-click: divide ZB1 counts by 40 again"));
    }

protected:
    // The event itself is ignored. Every double click runs the callback, which the page builds to
    // reset the divisor and then recompute the scales.
    void mouseDoubleClickEvent(QMouseEvent*) override { dblClick_(); }

private:
    std::function<void()> dblClick_;
};

// Reads the caption of the "DropTimeTextEdit" control, the box the label below the selection
// buttons calls "Move to:". It is read at the click, so the queued command holds a copy and is not
// affected by later typing.
std::string DropTimeText(TF& w) {
    return ControlCaption(FindControl(&w, QStringLiteral("DropTimeTextEdit"))).toStdString();
}

} // namespace

TDisplayPage::TDisplayPage(TF& window) : TPage(window, "DisplayPage", tr("display")) {
    TF& w = window;
    // Turns a command taking a TDisplayContext into a slot with no arguments that queues it on the
    // display area's runner. The command is copied into the slot, and the window is held by
    // reference.
    auto run = [&w](auto f) { return [&w, f] { w.DisplayArea().Commands().Run(f); }; };
    auto* grid = new QGridLayout(Body());
    // Counts the grid rows of the left block; the widget that ends a line uses row++ so that the
    // next line starts one row lower.
    int row = 0;

    grid->addWidget(new TScalerLabel(this, run([](TDisplayContext& c) {
                                         File1ScalerLblDblClick(c.s);
                                         // The scales are recomputed after the divisor is reset,
                                         // so the axes match the new divisor.
                                         RecomputeScales(c);
                                     })),
                    row, 0);
    QLineEdit* divisor = NewEdit(this, "ZB1DivisorEdit", QStringLiteral("40"));
    divisor->setFixedWidth(60);
    divisor->setToolTip(tr("Counts of files that are not ZB3 files are divided by this"));
    // textEdited fires only on typing, so each keystroke sends the whole current text. Typing 80
    // over an empty box sends "8" and then "80"; setText from the program sends nothing.
    connect(divisor, &QLineEdit::textEdited, this, [&w](const QString& t) {
        w.DisplayArea().Commands().Run([t](TDisplayContext& c) {
            ZB1DivisorEditChange(c.s, t.toStdString());
            RecomputeScales(c);
        });
    });
    grid->addWidget(divisor, row++, 1);

    grid->addWidget(new QLabel(tr("tidal offset (min)"), this), row, 0);
    QLineEdit* tide = NewEdit(this, "TidalOffsetEdit", QStringLiteral("0"));
    tide->setFixedWidth(60);
    connect(tide, &QLineEdit::textEdited, this, [&w](const QString& t) {
        w.DisplayArea().Commands().Run(
            [t](TDisplayContext& c) { TidalOffsetEditChange(c.s, t.toStdString()); });
    });
    grid->addWidget(tide, row++, 1);

    // "av SPL": the threshold of loud clicks and the mean of the last screen.
    grid->addWidget(new QLabel(tr("av SPL above"), this), row, 0);
    QLineEdit* calib = NewEdit(this, "TargetCalibAmpEdit", QStringLiteral("25"));
    calib->setFixedWidth(60);
    connect(calib, &QLineEdit::textEdited, this, [&w](const QString& t) {
        w.DisplayArea().Commands().Run(
            [t](TDisplayContext& c) { TargetCalibAmpEditChange(c.s, t.toStdString()); });
    });
    grid->addWidget(calib, row++, 1);
    // The label spans both columns of the left block.
    grid->addWidget(NewLabel(this, "AveSplLbl"), row++, 0, 1, 2);

    auto* lineWidth = new TClickLabel(this, "LineWidthLbl", tr("Display line width + 0"));
    connect(lineWidth, &TClickLabel::clicked, this,
            run([](TDisplayContext& c) { LineWidthLblClick(c.s); }));
    grid->addWidget(lineWidth, row++, 0, 1, 2);

    // The display's check boxes; ticking one may change others (shown after each command).
    auto* options = new QGridLayout;
    // Box i goes to row i / 3 and column i % 3; for example, option 7 lands in row 2, column 1.
    // Each box starts checked as the session's display options hold it.
    for (int i = 0; i < doCount; ++i) {
        const auto o = static_cast<TDisplayOption>(i);
        QCheckBox* box = NewCheckBox(this, DisplayOptionName(o), tr(DisplayOptionCaption(o)),
                                     w.session().Display.Options.On(o));
        // The option and the clicked state are copied into the command, because the box may change
        // again before the command runs.
        connect(box, &QCheckBox::clicked, this, [&w, o](bool checked) {
            w.DisplayArea().Commands().Run(
                [=](TDisplayContext& c) { DisplayOptionClick(c, o, checked); });
        });
        options->addWidget(box, i / 3, i % 3);
    }
    // At this point row is 5, and six more lines follow, so a span of row + 6 = 11 covers rows 0
    // to 10, the whole left block. Column 2 stays empty as a gap.
    grid->addLayout(options, 0, 3, row + 6, 1, Qt::AlignTop);

    QPushButton* start = NewButton(this, "SetSelectionStartBtn", tr("Set selection start"));
    connect(start, &QPushButton::clicked, this, [&w] {
        // The typed time is taken now, at the click; the command gets the string, not the box.
        const std::string t = DropTimeText(w);
        w.DisplayArea().Commands().Run(
            [t](TDisplayContext& c) { SetSelectionStartFromText(c.s, c.ui, t); });
    });
    grid->addWidget(start, row, 0);
    QPushButton* end = NewButton(this, "SetSelectionEndBtn", tr("Set selection end"));
    connect(end, &QPushButton::clicked, this, [&w] {
        const std::string t = DropTimeText(w);
        w.DisplayArea().Commands().Run(
            [t](TDisplayContext& c) { SetSelectionEndFromText(c.s, c.ui, t); });
    });
    grid->addWidget(end, row++, 1);
    grid->addWidget(new QLabel(tr("(the time typed after \"Move to:\")"), this), row++, 0, 1, 2);

    grid->addWidget(new QLabel(tr("minute number"), this), row, 0);
    QLineEdit* minute = NewEdit(this, "MinuteNumberTranslatorEdit");
    minute->setReadOnly(true);
    minute->setToolTip(tr("Double-click the time box to see its minute number here"));
    grid->addWidget(minute, row++, 1);

    QPushButton* paste = NewButton(this, "PasteCurrenttimeIntoGoToBoxBtn", tr("paste time"));
    paste->setToolTip(tr("The time at the last right click into the time box"));
    connect(paste, &QPushButton::clicked, this, [&w] {
        TDisplayArea& d = w.DisplayArea();
        // PointerX holds the x of the last press handled by the display area. Copying it here
        // means a later press cannot change the time the command pastes.
        const int x = d.PointerX;
        d.Commands().Run([x](TDisplayContext& c) { PasteCurrenttimeIntoGoToBoxBtnClick(c, x); });
    });
    grid->addWidget(paste, row++, 0);
    grid->addWidget(new QLabel(tr("minute at the screen's end"), this), row, 0);
    QLineEdit* screenMinute = NewEdit(this, "ScreenTimeMinNumberEdit");
    screenMinute->setReadOnly(true);
    grid->addWidget(screenMinute, row++, 1);

    auto* palette = new TClickLabel(this, "ShowColoursLbl", tr("Show colour palette"));
    connect(palette, &TClickLabel::clicked, this,
            run([](TDisplayContext& c) { ShowColoursLblClick(c); }));
    grid->addWidget(palette, row++, 0, 1, 2);

    // Column 4 and the last row take all spare space, so the controls stay at their natural size
    // in the top-left corner.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
}

} // namespace zebo::gui
