/*
 * Builds the bar above the display in three rows: movement and seeking, resolutions, and Y
 * quantity with its scale. Each control's handler wraps a core function in a lambda that the
 * display area's command runner runs with a TDisplayContext, so the widgets hold no display state
 * themselves. The typed-time box has one validator shared by a double click on the box and by the
 * "Move to:" button. Both run their command only for a text that parses. A bad text is marked on
 * the box until the next edit.
 */
#include "navigation_bar.h"

#include "display_area.h"

#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"

#include "core/display/axis_controls.h"
#include "core/display/navigation.h"
#include "core/display/time_text.h"
#include "core/display/y_axis.h"
#include "core/session/session.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace zebo::gui {

namespace {

// The display's command for a control.
template <class F> auto OnDisplay(TF& w, F f) {
    // The window is captured by reference, so the display area is looked up at click time. f is
    // copied into the returned lambda that the connection keeps.
    return [&w, f] { w.DisplayArea().Commands().Run(f); };
}

QPushButton* SmallButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint) {
    QPushButton* b = NewButton(parent, name, caption);
    b->setToolTip(hint);
    // Not auto-default, so gaining focus does not make it the button that Enter presses.
    b->setAutoDefault(false);
    return b;
}

// A double click on DropTimeTextEdit writes its minute number out.
class TDoubleClickWatcher : public QObject {
public:
    TDoubleClickWatcher(QObject* parent, std::function<void()> act)
        : QObject(parent), act_(std::move(act)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only double clicks act, and the event is still passed on, so the line edit handles the
        // double click as usual too.
        if (e->type() == QEvent::MouseButtonDblClick) act_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> act_;
};

} // namespace

TNavigationBar::TNavigationBar(TF& window, QWidget* parent) : QWidget(parent), window_(window) {
    setObjectName(QStringLiteral("NavigationBar"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 0, 2, 0);
    v->setSpacing(1);
    // Three rows, so that the window fits a screen 1366 pixels wide.
    auto* movement = new QHBoxLayout;
    auto* resolutions = new QHBoxLayout;
    auto* yAxis = new QHBoxLayout;
    movement->setSpacing(4);
    resolutions->setSpacing(6);
    yAxis->setSpacing(6);
    v->addLayout(movement);
    v->addLayout(resolutions);
    v->addLayout(yAxis);
    BuildMovementRow(movement);
    BuildResolutionRow(resolutions);
    BuildYAxisRow(yAxis);
}

void TNavigationBar::BuildMovementRow(QHBoxLayout* row) {
    TF& w = window_;
    // Each button is connected to its display command and added to the movement row in call order,
    // so the calls below set the order on screen. It is returned so callers can size it.
    auto button = [&](const char* name, const QString& caption, const QString& hint, auto f) {
        QPushButton* b = SmallButton(this, name, caption, hint);
        connect(b, &QPushButton::clicked, this, OnDisplay(w, f));
        row->addWidget(b);
        return b;
    };
    // StartBtn and GoOnBtn share StartBtnClick and are told apart by the sender value.
    button("StartBtn", tr("show from start"), tr("The first screen of the time range (Home)"),
           [](TDisplayContext& c) { StartBtnClick(c, TStartSender::StartBtn); });
    button("GoOnBtn", tr("show next screen"), tr("The next screen with clicks (F1)"),
           [](TDisplayContext& c) { StartBtnClick(c, TStartSender::GoOnBtn); });
    button("GoBackBtn", tr("back"), tr("The screen before this one"),
           [](TDisplayContext& c) { GoBackBtnClick(c); });
    button("FastForwardButton", tr(">>"),
           tr("Fast forward through the seek file; click again to go faster, Esc or STOP ends it"),
           [](TDisplayContext& c) { FastForwardButtonClick(c, true); });
    button("RefreshBtn", tr("refresh"), tr("Draw this screen again (F12)"),
           [](TDisplayContext& c) { RefreshBtnClick(c, true); });
    button("AllBtn", tr("show whole time range"),
           tr("The resolution that shows the whole range; then show from start"),
           [](TDisplayContext& c) { ShowWholeRange(c); });
    QPushButton* menu = SmallButton(this, "MenuBtn", tr("menu"), tr("Show or hide the menu"));
    // The menu button goes straight to the window rather than through the display's commands.
    connect(menu, &QPushButton::clicked, &w, &TF::ToggleMenuPages);
    row->addWidget(menu);
    row->addSpacing(12);

    // Seeking.
    auto* seek = new TClickLabel(this, "SkipCountLbl", tr("Seek"));
    seek->setToolTip(tr("Click: count only Hi and Mod trains of a ZB3 seek file, or all"));
    // One toggle serves both the "Seek" and "in file" labels, so a click on either does the same.
    auto toggle = OnDisplay(w, [](TDisplayContext& c) { SkipCountLblClick(c.s); });
    connect(seek, &TClickLabel::clicked, this, toggle);
    row->addWidget(seek);
    QLineEdit* minN = NewEdit(this, "MinNToShowEdit", QStringLiteral("1"));
    minN->setFixedWidth(48);
    minN->setToolTip(tr("A screen is shown when the seek file has more clicks than this on it"));
    // Every edit, not only Enter, sends the new text to the core, which does the parsing; the text
    // is copied into the command.
    connect(minN, &QLineEdit::textEdited, this, [&w](const QString& t) {
        w.DisplayArea().Commands().Run(
            [t](TDisplayContext& c) { MinNToShowEditChange(c.s, t.toStdString()); });
    });
    row->addWidget(minN);
    auto* inFile = new TClickLabel(this, "InFileLbl", tr("in file"));
    connect(inFile, &TClickLabel::clicked, this, toggle);
    row->addWidget(inFile);
    // The returned button is narrowed to fit its short caption.
    button("SkipUpBtn", tr("x2"), tr("Twice as many clicks to show a screen"),
           [](TDisplayContext& c) { SkipUpBtnClick(c.s); })
        ->setFixedWidth(36);
    button("SkipDownBtn", tr("/2"), tr("Half as many clicks to show a screen"),
           [](TDisplayContext& c) { SkipDownBtnClick(c.s); })
        ->setFixedWidth(36);
    QLabel* count = NewLabel(this, "SkipFileClickCountLbl");
    count->setMinimumWidth(60);
    row->addWidget(count);
    row->addStretch(1);

    // A typed time. A text that is no time is said in the hint line and marked on the box,
    // where the user goes on typing: a message over the window would take the keys.
    QLineEdit* drop = NewEdit(this, "DropTimeTextEdit");
    drop->setPlaceholderText(QStringLiteral("dd/mm/yyyy or yyyy-mm-dd hh:mm:ss"));
    drop->setToolTip(tr("A time as %1").arg(QString::fromLatin1(kTypedTimeFormats)));
    drop->setMinimumWidth(190);
    // Returns the text when ParseTypedTime accepts it. Otherwise it gives the box a red border,
    // shows the format error in the hint line with each CR LF replaced by a space, and puts focus
    // back on the box. It then returns nothing, so the caller runs no command.
    const auto typedTime = [&w, drop]() -> std::optional<std::string> {
        const std::string t = drop->text().toStdString();
        if (ParseTypedTime(t)) return t;
        drop->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #c00000; }"));
        QString error = QString::fromLatin1(kTimeFormatError);
        error.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        w.DisplayHint(error);
        drop->setFocus();
        return std::nullopt;
    };
    connect(drop, &QLineEdit::textEdited, this, [&w, drop] {
        // The style sheet doubles as the error flag: only a marked box is cleared, and its first
        // edit after an error also clears the hint.
        if (drop->styleSheet().isEmpty()) return;
        drop->setStyleSheet(QString());
        w.DisplayHint(QString());
    });
    // The watcher is parented to the box, so it lives and dies with it.
    drop->installEventFilter(new TDoubleClickWatcher(drop, [&w, typedTime] {
        const std::optional<std::string> t = typedTime();
        if (!t) return;
        w.DisplayArea().Commands().Run(
            [t](TDisplayContext& c) { DropTimeTextEditDblClick(c.s, c.ui, *t); });
    }));
    QPushButton* go = SmallButton(this, "GoToTimeBtn", tr("Move to:"),
                                  tr("Show the time typed in the box, centred"));
    // Same validation as the double click, so a bad text never reaches GoToTimeBtnClick.
    connect(go, &QPushButton::clicked, this, [&w, typedTime] {
        const std::optional<std::string> t = typedTime();
        if (!t) return;
        w.DisplayArea().Commands().Run([t](TDisplayContext& c) { GoToTimeBtnClick(c, *t); });
    });
    // The button is added before the box, so it sits on its left.
    row->addWidget(go);
    row->addWidget(drop);
}

void TNavigationBar::BuildResolutionRow(QHBoxLayout* row) {
    TF& w = window_;
    // One label per resolution from 0 to kDisplayCount - 1, each lambda holding its own resolution
    // value.
    for (int r = 0; r < kDisplayCount; ++r) {
        const auto res = static_cast<TDisplay>(r);
        const TResolutionInfo& info = ResolutionInfo(res);
        auto* l = new TClickLabel(this, info.LabelName, QString::fromLatin1(info.LabelText));
        connect(l, &TClickLabel::clicked, this,
                OnDisplay(w, [res](TDisplayContext& c) { ResolutionLblClick(c, res); }));
        row->addWidget(l);
    }
    QLabel* timeRes = NewLabel(this, "TimeResLbl");
    timeRes->setMinimumWidth(100);
    row->addWidget(timeRes);
    row->addStretch(1);
}

void TNavigationBar::BuildYAxisRow(QHBoxLayout* row) {
    TF& w = window_;

    // The captions are indexed by TYaxisType, so their order must follow the enum's.
    static const char* const kCaptions[kYaxisTypeCount] = {
        "kHz", "cycles", "BW", "SPL", "envelope", "ICI", "clicks/s", "noise", "Q class", "species"};
    for (int t = 0; t < kYaxisTypeCount; ++t) {
        const auto type = static_cast<TYaxisType>(t);
        auto* l = new TClickLabel(this, YLabelName(type), tr(kCaptions[t]));
        connect(l, &TClickLabel::clicked, this,
                OnDisplay(w, [type](TDisplayContext& c) { YLabelClick(c, type); }));
        row->addWidget(l);
    }
    row->addSpacing(12);
    row->addWidget(new QLabel(tr("Y scale"), this));
    // The Y scale box starts at "2.0" and, like the minimum-clicks box, sends every edit to the
    // core as text.
    QLineEdit* scale = NewEdit(this, "YScaleEdit", QStringLiteral("2.0"));
    scale->setFixedWidth(56);
    connect(scale, &QLineEdit::textEdited, this, [&w](const QString& t) {
        w.DisplayArea().Commands().Run(
            [t](TDisplayContext& c) { YScaleEditEdited(c, t.toStdString()); });
    });
    row->addWidget(scale);
    // F5 and F6 are the keys named in the captions; the buttons themselves only run F5BtnClick and
    // F6BtnClick.
    QPushButton* up = SmallButton(this, "F5Btn", tr("up F5"), tr("Twice the Y scale"));
    connect(up, &QPushButton::clicked, this,
            OnDisplay(w, [](TDisplayContext& c) { F5BtnClick(c); }));
    row->addWidget(up);
    QPushButton* down = SmallButton(this, "F6Btn", tr("down F6"), tr("Half the Y scale"));
    connect(down, &QPushButton::clicked, this,
            OnDisplay(w, [](TDisplayContext& c) { F6BtnClick(c); }));
    row->addWidget(down);
    row->addStretch(1);
}

} // namespace zebo::gui
