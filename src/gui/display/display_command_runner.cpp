// The window of the display commands: running them, showing what they changed, and what they
// ask of the window.
#include "display_command_runner.h"

#include "display_area.h"
#include "filter_binding.h"
#include "qt_canvas.h"

#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/forwarding_ui.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/status_panel.h"

#include "core/display/axis_controls.h"
#include "core/display/axis_drawing.h"
#include "core/display/display_options.h"
#include "core/display/navigation.h"
#include "core/display/screen_model.h"
#include "core/display/time_range.h"
#include "core/session/session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <cmath>

namespace zebo::gui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Does nothing when the widget is null, so a FindControl result that found no control can be
// passed straight in. Only the WindowText role changes; the rest of the palette is kept.
void SetColour(QWidget* w, TColour c) {
    if (!w) return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ToQColor(c));
    w->setPalette(pal);
}

// The relative luminance of a colour (0 black .. 1 white), as contrast is reckoned.
double Luminance(const QColor& c) {
    // Turns one 0..1 channel into linear light: a straight division below the small threshold, a
    // 2.4 power curve above it.
    auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // Weights the linear channels by the eye's sensitivity. Pure blue (0,0,1) gives 0.0722 and
    // pure yellow (1,1,0) gives 0.9278.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// A key over the black display keeps its data colour; a colour that contrasts more with white
// than with black (dark red, dark green, blue) is set on a white ground of its own.
void SetKeyColour(QLabel* l, TColour c) {
    const QColor text = ToQColor(c);
    const double lum = Luminance(text);
    // Contrast ratios against black (luminance 0) and white (luminance 1), each with the 0.05
    // flare term. For blue: onBlack = 0.1222/0.05 ≈ 2.44 and onWhite = 1.05/0.1222 ≈ 8.59, so blue
    // gets the white ground. For yellow: 19.56 against 1.07, so yellow stays on black.
    const double onBlack = (lum + 0.05) / 0.05;
    const double onWhite = 1.05 / (lum + 0.05);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, text);
    // The white Window role is set every time, but it is painted only when autoFillBackground is
    // on below. A key that changes to a light colour therefore loses its white ground again.
    pal.setColor(QPalette::Window, Qt::white);
    l->setPalette(pal);
    l->setAutoFillBackground(onWhite > onBlack);
}

// The window's UserInterface for a display command: before each message pump the window
// first shows what has been drawn and written so far.
class TDisplayUi : public TForwardingUi {
public:
    TDisplayUi(UserInterface& ui, std::function<void()> beforePump)
        : TForwardingUi(ui), beforePump_(std::move(beforePump)) {}

    // Each override first flushes the canvas and the controls, then forwards. A question, message,
    // progress step or message pump then shows the display as the command has drawn it so far.
    TAnswer Ask(const std::string& text, TAskButtons buttons, TAnswer def) override {
        beforePump_();
        return TForwardingUi::Ask(text, buttons, def);
    }
    void ShowMessage(const std::string& text) override {
        beforePump_();
        TForwardingUi::ShowMessage(text);
    }
    void ProgressStep(int64_t position) override {
        beforePump_();
        TForwardingUi::ProgressStep(position);
    }
    void ProcessMessages() override {
        beforePump_();
        TForwardingUi::ProcessMessages();
    }

private:
    std::function<void()> beforePump_;
};

} // namespace

TDisplayCommandRunner::TDisplayCommandRunner(TDisplayArea& display, Session& session,
                                             TQtCanvas& canvas)
    : display_(display), session_(session), canvas_(canvas) {}

TDisplayCommandRunner::~TDisplayCommandRunner() = default;

// Null when the display's top-level window is not a TF. Every caller then does nothing.
TF* TDisplayCommandRunner::Window() const {
    return qobject_cast<TF*>(display_.window());
}

void TDisplayCommandRunner::Run(const std::function<void(TDisplayContext&)>& command) {
    TF* w = Window();
    // Commands are dropped, not queued, while a batch runs or when there is no window.
    if (!w || session_.BatchRunning) return;
    TFileControls& fc = session_.FileControls;
    TStatusPanel& status = w->StatusPanel();
    // Only the outermost run seeds the four status texts from the window and lays out. A command
    // that runs inside another's message pump sees the outer command's unshown label values, not
    // the older window texts.
    if (runDepth_ == 0) {
        // Core writes these or leaves them; they start as the window shows them.
        fc.ProgressLbl = status.ProgressLbl->text().toStdString();
        fc.DataPosnLbl = status.DataPosnLbl->text().toStdString();
        fc.ShowAsLbl = status.ShowAsLbl->text().toStdString();
        fc.ClickCountLbl = status.ClickCountLbl->text().toStdString();
        display_.LayOut();
    }
    // Runs before each pump inside the command, so the widget can repaint what has been drawn so
    // far.
    TDisplayUi ui(w->Ui(), [this] {
        canvas_.End();
        ShowDisplayControls();
        display_.update();
    });
    TDisplayContext c{session_, ui, canvas_, *this, drawer_};
    // Saves and restores the outer context, so HideMenu acts on the innermost running command and
    // the outer one gets its context back afterwards.
    TDisplayContext* outer = context_;
    context_ = &c;
    ++runDepth_;
    command(c);
    --runDepth_;
    context_ = outer;
    // The canvas is ended before the controls are shown and the widget is asked to repaint, so
    // paintEvent reads a finished back buffer.
    canvas_.End();
    ShowDisplayControls();
    display_.update();
}

void TDisplayCommandRunner::RunForPointerMove(
    const std::function<void(TDisplayContext&)>& command) {
    TF* w = Window();
    // A pointer move that arrives while a command pumps messages is dropped, so it never runs
    // inside another command. Because the depth is then 0, resetting context_ to null afterwards
    // is the same as restoring it.
    if (!w || session_.BatchRunning || runDepth_ > 0) return;
    TFileControls& fc = session_.FileControls;
    TStatusPanel& status = w->StatusPanel();
    fc.ProgressLbl = status.ProgressLbl->text().toStdString();
    fc.DataPosnLbl = status.DataPosnLbl->text().toStdString();
    // Uses the window's own UserInterface, not TDisplayUi, so nothing is flushed before pumps.
    // Only the two status labels are seeded and written back.
    TDisplayContext c{session_, w->Ui(), canvas_, *this, drawer_};
    context_ = &c;
    ++runDepth_;
    command(c);
    --runDepth_;
    context_ = nullptr;
    canvas_.End();
    status.ProgressLbl->setText(Q(fc.ProgressLbl));
    status.DataPosnLbl->setText(Q(fc.DataPosnLbl));
    display_.update();
}

void TDisplayCommandRunner::ShowDisplayControls() {
    TF* w = Window();
    if (!w) return;
    const Session& s = session_;
    const TDisplayState& d = s.Display;
    const TAxisState& a = d.Axis;
    const TFileControls& fc = s.FileControls;

    TStatusPanel& status = w->StatusPanel();
    status.ProgressLbl->setText(Q(fc.ProgressLbl));
    status.DataPosnLbl->setText(Q(fc.DataPosnLbl));
    status.ShowAsLbl->setText(Q(fc.ShowAsLbl));
    status.ClickCountLbl->setText(Q(fc.ClickCountLbl));
    // The hint line is rewritten only when core has made a new request since the last show. Other
    // writes to MenuLbl, such as FlashMenuLbl's, are otherwise left alone.
    if (d.Labels.MenuLblRequests != menuLblSeen_) {
        menuLblSeen_ = d.Labels.MenuLblRequests;
        w->MenuLbl->setText(Q(d.Labels.MenuLbl));
    }

    // The controls of the display, wherever they sit; the program's writes run no handler.
    auto text = [w](const char* name, const std::string& value) {
        if (QWidget* c = FindControl(w, QString::fromLatin1(name))) {
            const QSignalBlocker block(c);
            if (ControlCaption(c) != Q(value)) SetControlCaption(c, name, Q(value));
        }
    };
    text("TimeResLbl", d.Labels.TimeResLbl);
    text("YScaleEdit", a.YScaleEditText);
    text("ZB1DivisorEdit", a.ZB1DivisorEditText);
    text("File1ScalerLbl", a.File1ScalerLbl);
    text("TidalOffsetEdit", a.TidalOffsetEditText);
    text("LineWidthLbl", a.LineWidthLbl);
    text("SPLfilterLbl", a.SPLfilterLbl);
    text("MinNToShowEdit", fc.MinNToShowEditText);
    text("SkipCountLbl", d.Labels.SkipCountLbl);
    text("SkipFileClickCountLbl", fc.SkipFileClickCountLbl);
    text("ScreenTimeMinNumberEdit", d.Labels.ScreenTimeMinNumberEdit);
    text("MinuteNumberTranslatorEdit", d.Labels.MinuteNumberTranslatorEdit);
    text("DropTimeTextEdit", d.Labels.DropTimeTextEdit);
    if (QWidget* c = FindControl(w, QStringLiteral("SkipFileClickCountLbl")))
        c->setToolTip(Q(d.Labels.SkipFileClickCountHint));
    SetControlEnabled(w, "MinNToShowEdit", a.MinNToShowEditEnabled);
    SetControlEnabled(w, "SkipCountLbl", a.SkipCountLblEnabled);
    // Each resolution label takes the colour core gives it for the current session.
    for (int r = 0; r < kDisplayCount; ++r) {
        const auto res = static_cast<TDisplay>(r);
        SetColour(FindControl(w, QString::fromLatin1(ResolutionInfo(res).LabelName)),
                  ResolutionLabelColour(s, res));
    }
    // A view that does not exist at this resolution is greyed but still takes a click, which
    // says why nothing changes.
    for (int t = 0; t < kYaxisTypeCount; ++t) {
        QWidget* l = FindControl(w, QString::fromLatin1(YLabelName(static_cast<TYaxisType>(t))));
        const bool available = a.YLabelEnabled[static_cast<size_t>(t)];
        SetColour(l, available ? a.YLabelColour[static_cast<size_t>(t)] : clGray);
    }

    // Each display option's check box, where one exists under the option's name, mirrors the
    // option without running its toggle handler.
    for (int i = 0; i < doCount; ++i) {
        const auto o = static_cast<TDisplayOption>(i);
        if (auto* box = qobject_cast<QAbstractButton*>(
                FindControl(w, QString::fromLatin1(DisplayOptionName(o))))) {
            const QSignalBlocker block(box);
            box->setChecked(d.Options.On(o));
        }
    }

    if (auto* spl = qobject_cast<QLabel*>(FindControl(w, QStringLiteral("AveSplLbl"))))
        spl->setText(Q(d.Click.AveSplLbl));
    display_.ScreenStartTimeLbl->setText(Q(fc.ScreenStartTimeLbl));
    // The last screen's end is no time of anything once every file is closed.
    display_.ScreenEndTimeLbl->setText(s.OpenFileCount > 0 ? Q(d.Labels.ScreenEndTimeLbl)
                                                           : QString());
    // Keys 1..7; index 0 of both arrays is unused. A key is hidden whenever no file is open,
    // whatever core says about it.
    for (int k = 1; k <= 7; ++k) {
        const TColourKeyLabel& key = a.ColourCodeLbl[static_cast<size_t>(k)];
        QLabel* l = display_.ColourCodeLbl[static_cast<size_t>(k)];
        l->setText(Q(key.Text));
        SetKeyColour(l, key.Colour);
        l->setVisible(key.Visible && s.OpenFileCount > 0);
    }
    for (QLabel* l : {display_.ScreenStartTimeLbl, display_.ScreenEndTimeLbl})
        SetColour(l, clWhite);
    display_.PlaceControls();
    if (w->FilesPage) w->FilesPage->ShowFileControls();
    if (w->FilterBinder) w->FilterBinder->ShowFilters();
}

void TDisplayCommandRunner::ScheduleSync() {
    // Coalesces requests: any number of calls before the queued zero-delay timer fires lead to a
    // single sync.
    if (syncPending_) return;
    syncPending_ = true;
    QTimer::singleShot(0, this, [this] {
        syncPending_ = false;
        SyncWithSession();
    });
}

void TDisplayCommandRunner::SyncWithSession() {
    // Not under a job or a command: those come back here when they end.
    TF* w = Window();
    if (!w) return;
    // While a batch, mapping, command or job is under way, it checks again every 200 ms through
    // ScheduleSync. It never syncs in the middle of one of these.
    if (session_.BatchRunning || session_.Mapping || runDepth_ > 0 || w->JobRunning()) {
        QTimer::singleShot(200, this, [this] { ScheduleSync(); });
        return;
    }
    const TFilters& f = session_.Filters;
    // The back buffer keeps the size of the last layout, so a size that differs from the widget's
    // means the widget was resized since then.
    const bool resized = canvas_.Image().size() != display_.size();
    const bool filesChanged = [this] {
        bool changed = false;
        // Compares each of slots 1..3 with the name last shown; a closed slot counts as the empty
        // name. For example, closing file 2 turns its entry from its name into "", which differs
        // from what was seen, so filesChanged is true. The stored names are updated as they are
        // compared.
        for (int n = 1; n <= 3; ++n) {
            const TFileRec& fr = session_.Fs[static_cast<size_t>(n)];
            const std::string name = fr.Open ? fr.Name : std::string();
            QString& seen = shownNames_[static_cast<size_t>(n)];
            if (seen != Q(name)) {
                seen = Q(name);
                changed = true;
            }
        }
        return changed;
    }();
    // The counters and the Pa flag are recorded before the command runs. The same requests are
    // therefore not acted on twice, even if the command returns early.
    const bool redraw = f.RedrawRequests != redrawsSeen_;
    const bool axes = f.AxisLabelRequests != axisLabelsSeen_;
    const bool pascals = f.UsePascals != pascalsSeen_;
    redrawsSeen_ = f.RedrawRequests;
    axisLabelsSeen_ = f.AxisLabelRequests;
    pascalsSeen_ = f.UsePascals;
    if (!resized && !filesChanged && !redraw && !axes && !pascals) return;

    // The change flags are captured by value and read inside the command.
    Run([=](TDisplayContext& c) {
        TDisplaySession& s = c.s;
        if (s.OpenFileCount == 0) {
            ClearDisplayToButtonFace(c);
            return;
        }
        if (pascals) ShowSPLasPaClick(c);
        if (filesChanged || resized || axes) {
            // The empty frame: bands, titles, scales and keys; a screen shown is drawn again.
            SetYAxis(c, c.d().Axis.Ytype, false);
            // With no screen shown, the empty frame is drawn afresh. With a screen shown, only the
            // y axis is set here; the screen itself is redrawn below, and only for a redraw
            // request or a resize.
            if (!s.Display.Screen.ScreenShown) {
                ClearDisplayToButtonFace(c);
                ClearDisplayAndGrid(c);
                DrawAxisTitles(c);
                RecomputeScales(c);
            }
        }
        if (s.Display.Screen.ScreenShown && (redraw || resized)) {
            // Cleared only on a redraw request, not on a plain resize.
            if (redraw) s.FileControls.ShowAsLbl.clear(); // it spoke of the screen before
            RefreshBtnClick(c, false);
        }
    });
}

bool TDisplayCommandRunner::MenuShown() const {
    TF* w = Window();
    return w && w->MenuPageControl().isVisible();
}

void TDisplayCommandRunner::HideMenu() {
    if (!MenuShown()) return;
    // MenuPagesHidden returns early while this flag is set. Core's MenuHidden then runs only here,
    // for the running command, and not again as a queued command.
    hidingMenu_ = true;
    Window()->ToggleMenuPages();
    hidingMenu_ = false;
    if (context_) MenuHidden(*context_);
}

void TDisplayCommandRunner::FlashMenuLbl(const std::string& text) {
    TF* w = Window();
    if (!w) return;
    QLabel* l = w->MenuLbl;
    const QString caption = l->text();
    const QPalette pal = l->palette();
    QPalette white = pal;
    white.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(white);
    // Five steps of 100 ms: the text at steps 0, 2 and 4 and a blank at 1 and 3, about half a
    // second in all. The caption and palette saved beforehand are then put back.
    for (int i = 0; i < 5; ++i) {
        l->setText(i % 2 == 0 ? Q(text) : QString());
        WaitWithMessages(100);
    }
    l->setPalette(pal);
    l->setText(caption);
}

void TDisplayCommandRunner::WaitWithMessages(int ms) {
    // Flushes the drawing and the controls first, so they are on screen during the wait.
    canvas_.End();
    ShowDisplayControls();
    display_.update();
    if (TF* w = Window()) w->WaitWithMessages(ms);
}

bool TDisplayCommandRunner::EscHeld() {
    TF* w = Window();
    return w && w->EscHeld();
}

void TDisplayCommandRunner::FocusGoOnBtn() {
    if (QWidget* b = FindControl(Window(), QStringLiteral("GoOnBtn"))) b->setFocus();
}

void TDisplayCommandRunner::MovePointer(int x, int y) {
    // Converts client coordinates to widget coordinates before mapping them to the screen. Client
    // (10, 100) becomes widget (10, 40), then a global point.
    QCursor::setPos(display_.mapToGlobal(QPoint(x, y - TDisplayArea::kHiddenTop)));
}

void TDisplayCommandRunner::OpenFileCommand() {
    if (TF* w = Window(); w && w->FilesPage) w->FilesPage->OpenFileSetBtnClick();
}

void TDisplayCommandRunner::ScreenDrawn() {
    canvas_.End();
    ShowDisplayControls();
    // repaint rather than update, so the finished screen is painted at once instead of at the next
    // event-loop turn.
    display_.repaint();
}

void TDisplayCommandRunner::CopyToClipboard(const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TDisplayCommandRunner::ApplyStartupDefaults() {
    if (TF* w = Window()) {
        // Filter changes may ask for a redraw, new axis labels or amplitudes in Pa.
        if (w->FilterBinder)
            connect(w->FilterBinder, &TFilterBinder::FiltersShown, this,
                    &TDisplayCommandRunner::ScheduleSync);
        // A click on a file's duration makes its saved endpoints the range (the window's
        // event filter passes it on).
        for (int n = 1; n <= 3; ++n)
            if (QWidget* l = FindControl(w, QStringLiteral("Duration%1Lbl").arg(n)))
                l->setProperty("zeboSlot", n);
    }
    // Set before the start-up command, so its first drawing uses the display widget's font.
    canvas_.SetFontFamily(display_.font().family());
    Run([](TDisplayContext& c) {
        // Reapplies the edit texts loaded into the state as if they had been typed, then derives
        // the resolution controls, keys, quantity name and scales from them, and ends on a blank
        // display.
        ZB1DivisorEditChange(c.s, c.d().Axis.ZB1DivisorEditText);
        YScaleEditChange(c, c.d().Axis.YScaleEditText);
        MinNToShowEditChange(c.s, c.s.FileControls.MinNToShowEditText);
        ApplyResolutionControls(c.s);
        RefreshColourKeys(c.s);
        UpdateYQuantityName(c.s);
        RecomputeScales(c);
        ClearDisplayToButtonFace(c);
    });
}

void TDisplayCommandRunner::DurationLblClick(int slot) {
    Run([slot](TDisplayContext& c) { zebo::DurationLblClick(c.s, slot); });
}

void TDisplayCommandRunner::MenuPagesHidden() {
    // The menu button and the keys hide it through HideMenu, which says so itself.
    if (hidingMenu_ || session_.OpenFileCount == 0) return;
    QTimer::singleShot(0, this, [this] { Run([](TDisplayContext& c) { MenuHidden(c); }); });
}

} // namespace zebo::gui
