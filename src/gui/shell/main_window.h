#pragma once

#include "core/session/session.h"
#include "core/shell/admin_mode.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <memory>
#include <vector>

class QTabWidget;
class QTimer;

namespace zebo::gui {

class TAppEventFilter;
class TClickLabel;
class TControlPanel;
class TDetectorBinder;
class TDisplayArea;
class TExportPage;
class TFilesPage;
class TFilterBinder;
class TGuiUserInterface;
class TMemoView;
class TNavigationPage;
class TPage;
class TPageHooks;
class TResultsPage;
class TStatusPanel;
class TSystemCritical;
class TTM;
class TTrainsPage;
class TUploadPage;
class TSetupPage;
class TAnalysisPageView;
class TViewPlusPage;

// The main window `TF`: owns the Session for the program's life and composes the frame (the
// big label, the menu pages over the display, the status panel, the hint line) from small
// classes. What concerns every page at once reaches each through its TPageHooks.
class TF : public QMainWindow {
    Q_OBJECT
public:
    // `commandLineArgs` are the program's arguments after its name.
    explicit TF(const QStringList& commandLineArgs = {}, QWidget* parent = nullptr);
    ~TF() override;

    Session& session() { return session_; }
    TGuiUserInterface& Ui() { return *ui_; }
    TStatusPanel& StatusPanel() const { return *statusPanel_; }
    TDisplayArea& DisplayArea() const { return *displayArea_; }
    QTabWidget& MenuPageControl() const { return *menuPages_; }
    TTM& TimedMessageWindow() const { return *tm_; }
    TSystemCritical& SystemCritical() const { return *systemCritical_; }
    const QFont& CanvasFont() const { return canvasFont_; }

    TFilesPage* FilesPage = nullptr;
    TUploadPage* UploadPage = nullptr;
    TSetupPage* SetupPage = nullptr;
    TAnalysisPageView* AnalysisPage = nullptr;
    TTrainsPage* TrainsPage = nullptr;
    TResultsPage* ResultsPage = nullptr;
    TExportPage* ExportPage = nullptr;
    TViewPlusPage* ViewPlusPage = nullptr;
    TNavigationPage* NavigationPage = nullptr;
    TClickLabel* BigLbl = nullptr;
    TClickLabel* MenuLbl = nullptr;
    // The panel of filter boxes beside the display, and the wiring of every filter control.
    TControlPanel* ControlPanel = nullptr;
    TFilterBinder* FilterBinder = nullptr;
    // The train detector's controls on the Navigation, "view +" and Trains pages.
    TDetectorBinder* DetectorBinder = nullptr;

    // Adds a page to the menu page control (the window owns it) and to the hooked parts; its
    // filter and detector controls are wired.
    void AddPage(TPage* page);
    // Adds a part that is not a page (the display's commands) to the hooked parts.
    void AddHooks(TPageHooks* hooks);
    void ShowPage(QWidget* page);
    void ToggleMenuPages();

    // Helpers every job uses.
    void ShowTimedMessage(int ms, const QString& text);
    QMessageBox::StandardButton
    AskDialog(const QString& text, QMessageBox::Icon kind, QMessageBox::StandardButtons buttons,
              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    void WaitWithMessages(int ms);
    void AppProcessMess();
    void SetBusyState(bool busy);
    void DisableVideoButtons();
    void EnableVideoButtons();

    void AdminChange();
    // Keys seen before any control takes them (Ctrl+X and Ctrl+V included).
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Every command key acts on release. True when the key was taken (it then goes no
    // further).
    bool FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    bool EscHeld() const;
    // Ctrl+G: the display drawn white for print, put on the clipboard as an image.
    void CopyDisplayImage();

    // A job is running inside the message pump or waits in a modal dialog.
    bool JobRunning() const;
    bool CloseDeferred() const { return closePending_; }
    bool Closed() const { return formClosed_; }
    // The hint shown when the pointer is over nothing with a hint of its own.
    QString FormHint;

    // Where the window keeps its last size and place (an ini file of the user's).
    static QSettings WindowSettings();
    static constexpr const char* kGeometryKey = "window/geometry";
    // The window opened where it was left last time (else it covers the free screen, and is
    // best shown maximised, so that its frame fits as well).
    bool PlaceRemembered() const { return placeRemembered_; }

public slots:
    void StopShowBtnClick();
    void ErrorsMemoDblClick(TMemoView* memo);
    void DisplayHint(const QString& hint);
    void WaitForTimerExpired();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void BuildFrame();
    void BuildPages();
    void FormCreate(const QStringList& args);
    // Opens at the last size and place, within the screen; the first time at the whole of it.
    void PlaceOnScreen();
    void RememberPlace();
    void ApplyAdminRules(bool on);
    bool FormCloseQuery();
    void FormClose();
    void RetryDeferredClose();
    template <class F> void ForEachHooks(F f) {
        for (TPageHooks* h : hooks_) f(*h);
    }

    Session session_;
    std::unique_ptr<TGuiUserInterface> ui_;
    TStatusPanel* statusPanel_ = nullptr;
    TDisplayArea* displayArea_ = nullptr;
    QTabWidget* menuPages_ = nullptr;
    TTM* tm_ = nullptr;
    TSystemCritical* systemCritical_ = nullptr;
    TAppEventFilter* appFilter_ = nullptr;
    QTimer* WaitForTimer = nullptr;
    QTimer* closeRetryTimer_ = nullptr;
    std::vector<TPageHooks*> hooks_;
    QFont canvasFont_;
    TAdminKeySequence adminKeys_;
    int pumpDepth_ = 0;
    bool waiting_ = false;
    bool busyCursor_ = false;
    bool closePending_ = false;
    bool closeConfirmed_ = false;
    bool formClosed_ = false;
    bool placeRemembered_ = false;
};

} // namespace zebo::gui
