#include "main_window.h"

#include "app_event_filter.h"
#include "controls.h"
#include "files_page.h"
#include "gui_user_interface.h"
#include "memo_view.h"
#include "shell_texts.h"
#include "status_panel.h"
#include "system_critical.h"
#include "timed_message.h"

#include "gui/analysis/analysis_page.h"
#include "gui/analysis/results_page.h"
#include "gui/detector/detector_binder.h"
#include "gui/detector/trains_page.h"
#include "gui/display/control_panel.h"
#include "gui/display/display_area.h"
#include "gui/display/display_page.h"
#include "gui/display/filter_binding.h"
#include "gui/display/mark_tools.h"
#include "gui/display/navigation_bar.h"
#include "gui/display/navigation_page.h"
#include "gui/display/view_plus_page.h"
#include "gui/export/export_page.h"
#include "gui/sdcard/setup_page.h"
#include "gui/sdcard/upload_page.h"

#include "core/shell/colour_tables.h"
#include "core/shell/logger_values.h"
#include "core/shell/registered_gains.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace zebo::gui {

TF::TF(const QStringList& commandLineArgs, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TF"));
    setWindowTitle(kFirstCaption);
    ui_ = std::make_unique<TGuiUserInterface>(*this);
    systemCritical_ = new TSystemCritical(this);
    tm_ = new TTM(this);
    WaitForTimer = new QTimer(this);
    WaitForTimer->setObjectName(QStringLiteral("WaitForTimer"));
    connect(WaitForTimer, &QTimer::timeout, this, &TF::WaitForTimerExpired);
    closeRetryTimer_ = new QTimer(this);
    closeRetryTimer_->setInterval(100);
    connect(closeRetryTimer_, &QTimer::timeout, this, &TF::RetryDeferredClose);
    BuildFrame();
    BuildPages();
    // Keys and the pointer reach the display once it is there.
    appFilter_ = new TAppEventFilter(*this);
    qApp->installEventFilter(appFilter_);
    FormCreate(commandLineArgs);
    PlaceOnScreen();
}

QSettings TF::WindowSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZEBO"),
                     QCoreApplication::applicationName());
}

void TF::PlaceOnScreen() {
    QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect avail = scr ? scr->availableGeometry() : QRect(0, 0, 1366, 768);
    const QByteArray saved = WindowSettings().value(kGeometryKey).toByteArray();
    placeRemembered_ = !saved.isEmpty() && restoreGeometry(saved);
    if (!placeRemembered_) {
        // First start: the whole of the screen the desktop leaves free.
        setGeometry(avail);
        return;
    }
    // A place remembered from a larger or another screen is brought within this one.
    QRect g = geometry();
    g.setSize(g.size().boundedTo(avail.size()));
    g.moveLeft(std::clamp(g.left(), avail.left(), avail.right() - g.width() + 1));
    g.moveTop(std::clamp(g.top(), avail.top(), avail.bottom() - g.height() + 1));
    setGeometry(g);
}

void TF::RememberPlace() {
    QSettings settings = WindowSettings();
    settings.setValue(kGeometryKey, saveGeometry());
    settings.sync();
}

TF::~TF() {
    // The filter reaches into the display, which goes before it.
    qApp->removeEventFilter(appFilter_);
    // The pages and views outlive the Session by a moment (children go after members), so
    // they stop listening to its lists first.
    for (TMemoView* m : findChildren<TMemoView*>()) m->Detach();
    if (busyCursor_) QApplication::restoreOverrideCursor();
}

void TF::BuildFrame() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);

    BigLbl = new TClickLabel(central, "BigLbl");
    QFont big = BigLbl->font();
    big.setPixelSize(20);
    big.setBold(true);
    BigLbl->setFont(big);
    BigLbl->setMinimumHeight(28);
    connect(BigLbl, &TClickLabel::clicked, this, &TF::ToggleMenuPages);
    BigLbl->setMouseTracking(true); // the top edge toggles the menu
    v->addWidget(BigLbl);
    v->addWidget(new TNavigationBar(*this, central));

    // The menu pages lie over the top of the display, as the display leaves room for them.
    auto* host = new QWidget(central);
    host->setObjectName(QStringLiteral("DisplayHost"));
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    // The panel of boxes scrolls where the window is lower than the panel is long.
    auto* panelScroll = new QScrollArea(host);
    panelScroll->setObjectName(QStringLiteral("ControlPanelScroll"));
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->setWidgetResizable(true);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ControlPanel = new TControlPanel(panelScroll);
    panelScroll->setWidget(ControlPanel);
    panelScroll->setFixedWidth(ControlPanel->width() +
                               panelScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    grid->addWidget(panelScroll, 0, 0);
    displayArea_ = new TDisplayArea(host, session_);
    grid->addWidget(displayArea_, 0, 1);
    menuPages_ = new QTabWidget(host);
    menuPages_->setObjectName(QStringLiteral("MenuPageControl"));
    grid->addWidget(menuPages_, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    v->addWidget(host, 1);
    AddHooks(&displayArea_->Commands());

    statusPanel_ = new TStatusPanel(central, session_);
    connect(statusPanel_->StopShowBtn, &QPushButton::clicked, this, &TF::StopShowBtnClick);
    connect(statusPanel_->ErrorsMemo, &TMemoView::doubleClicked, this,
            [this] { ErrorsMemoDblClick(statusPanel_->ErrorsMemo); });
    v->addWidget(statusPanel_);

    MenuLbl = new TClickLabel(central, "MenuLbl");
    MenuLbl->setTextFormat(Qt::PlainText);
    MenuLbl->setMinimumWidth(1); // a long hint is cut at the window's edge, never widens it
    connect(MenuLbl, &TClickLabel::clicked, this, &TF::ToggleMenuPages);
    v->addWidget(MenuLbl);

    setCentralWidget(central);
}

void TF::BuildPages() {
    FilterBinder = new TFilterBinder(*this);
    FilterBinder->Bind(ControlPanel);
    DetectorBinder = new TDetectorBinder(*this);
    // WeakFilterEdit and TdaSPLminEdit are shared: the detector follows each filter change.
    connect(FilterBinder, &TFilterBinder::FiltersShown, DetectorBinder,
            &TDetectorBinder::TakeSharedBoxesFromFilters);
    AddPage(FilesPage = new TFilesPage(*this));
    AddPage(UploadPage = new TUploadPage(*this));
    AddPage(SetupPage = new TSetupPage(*this));
    AddPage(TrainsPage = new TTrainsPage(*this));
    AddPage(ResultsPage = new TResultsPage(*this));
    AddPage(AnalysisPage = new TAnalysisPageView(*this));
    AddPage(ExportPage = new TExportPage(*this));
    AddPage(ViewPlusPage = new TViewPlusPage(*this));
    AddPage(NavigationPage = new TNavigationPage(*this));
    AddPage(new TDisplayPage(*this));
    // After the pages: start-up loads the filters once every page has shown its boxes.
    AddHooks(FilterBinder);
    AddHooks(DetectorBinder);
    connect(displayArea_, &TDisplayArea::CloseOneFileClick, FilesPage,
            &TFilesPage::CloseOneFileClick);
    new TMarkTools(*this);
}

void TF::AddPage(TPage* page) {
    menuPages_->addTab(page, page->Caption());
    AddHooks(page);
    FilterBinder->Bind(page);
    DetectorBinder->Bind(page);
}

void TF::AddHooks(TPageHooks* hooks) {
    hooks_.push_back(hooks);
}

void TF::ShowPage(QWidget* page) {
    menuPages_->setCurrentWidget(page);
}

void TF::ToggleMenuPages() {
    menuPages_->setVisible(menuPages_->isHidden());
}

void TF::FormCreate(const QStringList& args) {
    // 1. Administrator mode off, through AdminChange, so every control takes the user state.
    session_.AdminMode = true;
    AdminChange();
    session_.PlayFlag = false;

    // 2. Format settings.
    session_.Format = TFormatSettings{};

    // 3. Colours and read-only tables.
    QPalette pal = palette();
    const QColor fontColour(kFontRed, kFontGreen, kFontBlue);
    // Disabled controls keep the style's own grey, so that they look disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(group, role, fontColour);
    setPalette(pal);
    KHzColourTable();
    EnvelopeColourTable();
    PeriodTable();

    // 4. Default folders, title and the registered-gain table.
    session_.SDCardFolder = QDir::homePath().toStdString();
    session_.PCDataFolder = session_.SDCardFolder;
    setWindowTitle(kMainCaption);
    const QString gainsName = QString::fromLatin1(kRegisteredGainsFileName);
    session_.RegisteredGains = ReadRegisteredGains(
        {QDir::current().filePath(gainsName).toStdString(),
         QDir(QCoreApplication::applicationDirPath()).filePath(gainsName).toStdString()});

    // 5. A file named on the command line waits for the open dialog.
    if (!args.isEmpty()) session_.CommandLinePath = args.join(QLatin1Char(' ')).toStdString();

    // 7. The help line, hints and the drawing font.
    MenuLbl->setText(kHelpLine);
    FormHint = kHelpLine;
    if (!qobject_cast<TZeboStyle*>(QApplication::style())) QApplication::setStyle(new TZeboStyle);
    canvasFont_ = QFont(QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
                                    QStringLiteral("Liberation Sans")});
    canvasFont_.setStyleHint(QFont::SansSerif);
    displayArea_->setFont(canvasFont_);

    // 8. Every page brings its state in line with its boxes.
    ForEachHooks([](TPageHooks& h) { h.ApplyStartupDefaults(); });

    // 9. Only opening files is possible at first.
    DisableVideoButtons();
    SetControlEnabled(this, "OpenFileBtn", true);
    session_.ClearHeaderBuf();

    // 10. Captions and explanatory texts.
    setWindowTitle(kMainCaption);
    SetControlCaption(this, "DisplayVersionLbl", kDisplayVersionText);
    SetControlCaption(this, "TDAversionLbl", kTDAversionText);
    SetControlCaption(this, "VersionDateLbl", kVersionDateText);
    SetControlCaption(this, "ErrorEstimatorLbl", QStringLiteral("0"));
    ShowPage(FilesPage);
    statusPanel_->ProgressLbl->setText(kProgressLblText);
    statusPanel_->ShowAsLbl->setText(kShowAsLblText);
    statusPanel_->ClickCountLbl->setText(kClickCountLblText);
    BigLbl->setText(kBigLblText);
}

bool TF::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        DisplayHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TF::DisplayHint(const QString& hint) {
    MenuLbl->setText(QStringLiteral("  ") + (hint.isEmpty() ? FormHint : hint));
}

} // namespace zebo::gui
