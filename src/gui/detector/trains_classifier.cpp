// The Trains page's encounter classifier: core's batch over ZB3/ZB1 pairs run as a file
// command, what its state shows in the window while it runs and after it, and the frequency
// graphs drawn over the display.
#include "trains_page.h"

#include "detector_binder.h"

#include "gui/analysis/results_page.h"
#include "gui/display/control_panel.h"
#include "gui/display/display_area.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"
#include "gui/shell/shell_texts.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/watched_ui.h"

#include "core/encounters/classifier_graphs.h"
#include "core/session/session.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace zebo::gui {

namespace {

// How long each encounter's graphs stay on the display.
constexpr int kGraphPauseMs = 2000;
// The graphs' largest size, and their distance from the display's edges.
constexpr int kGraphMaxWidth = 900;
constexpr int kGraphMaxHeight = 460;
constexpr int kGraphMargin = 20;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

void TTrainsPage::RunEncounterClassifierBtnClick() {
    TF& w = Window();
    if (running_ || classifierRunning_ || session().BatchRunning || w.JobRunning()) return;
    TDetectorBinder& binder = *w.DetectorBinder;
    if (binder.Controls.EncounterClassifierList.empty()) {
        // None chosen: the first item.
        binder.Controls.EncounterClassifierList = kZazada;
        binder.ShowControls();
        RunEncounterClassifierBtn->setText(QStringLiteral("ZAZADA"));
    }
    graphsShown_ = 0;
    bool ran = false;
    // The run opens and closes files in the slots as the Files page's commands do, so it runs
    // as one of them: the slot labels, the buttons and the cursor follow what it opens.
    w.FilesPage->RunFileCommand([&](Session& s, UserInterface& fileUi) {
        ran = true;
        classifierRunning_ = true;
        TWatchedUi ui(fileUi, [this] { ShowEncounterState(false); });
        zebo::RunEncounterClassifierBtnClick(s, ui, ClassifierOptions());
        KeepStatusLabels(s.FileControls);
    });
    if (!ran) return;
    ShowEncounterState(true);
    classifierRunning_ = false;
}

TClassifierOptions TTrainsPage::ClassifierOptions() {
    const TDetectorControls& c = Window().DetectorBinder->Controls;
    TClassifierOptions o;
    o.Classifier = c.EncounterClassifierList;
    o.EncShowScoring = c.EncShowScoring;
    o.ShowClassifierGraphs = c.ShowClassifierGraphs;
    o.Impose8cycLimit = c.Impose8cycLimit;
    o.ShowGraph = [this](const std::string& shortName, const TZazadaSums& sums) {
        ShowClassifierGraph(shortName, sums);
    };
    return o;
}

void TTrainsPage::ShowEncounterState(bool atEndOfOwnRun) {
    TF& w = Window();
    Session& s = session();
    const TEncounterState& e = s.Encounters;
    TEncounterState& shown = encounterShown_;
    const auto changed = [](auto& was, const auto& now) {
        if (was == now) return false;
        was = now;
        return true;
    };
    if (changed(shown.BigLbl, e.BigLbl) && !e.BigLbl.empty()) w.BigLbl->setText(Q(e.BigLbl));
    if (changed(shown.BigLblRed, e.BigLblRed) || atEndOfOwnRun) {
        QPalette pal = w.BigLbl->palette();
        pal.setColor(QPalette::WindowText,
                     e.BigLblRed ? QColor(Qt::red) : QColor(kFontRed, kFontGreen, kFontBlue));
        w.BigLbl->setPalette(pal);
    }
    // The titles of a run of its own; under the detector's batch the batch has the last word.
    if ((changed(shown.ApplicationTitle, e.ApplicationTitle) || atEndOfOwnRun) &&
        !e.ApplicationTitle.empty())
        QApplication::setApplicationDisplayName(Q(e.ApplicationTitle));
    if ((changed(shown.FormCaption, e.FormCaption) || atEndOfOwnRun) && !e.FormCaption.empty())
        w.setWindowTitle(Q(e.FormCaption));
    if (changed(shown.NavigationEnabled, e.NavigationEnabled) || atEndOfOwnRun)
        if (QWidget* nav = w.findChild<QWidget*>(QStringLiteral("NavigationBar")))
            nav->setEnabled(e.NavigationEnabled);
    // The menu pages lie over the display, where the graphs are drawn; the filter panel waits
    // while the run sets its own filters.
    if (changed(shown.PageControlHidden, e.PageControlHidden) || atEndOfOwnRun) {
        w.MenuPageControl().setVisible(!e.PageControlHidden);
        if (classifierRunning_) w.ControlPanel->setEnabled(!e.PageControlHidden);
    }
    // STOP within a file ends the graphs.
    TDetectorBinder& binder = *w.DetectorBinder;
    if (e.Running && s.StopFlag && binder.Controls.ShowClassifierGraphs) {
        binder.Controls.ShowClassifierGraphs = false;
        binder.ShowControls();
    }
    if (changed(shown.ClipboardRequests, e.ClipboardRequests))
        QApplication::clipboard()->setText(Q(e.ClipboardText));
    if (changed(shown.TrainsPageRequests, e.TrainsPageRequests)) {
        w.MenuPageControl().show();
        w.ShowPage(this);
    }
    if (!e.Running) {
        w.ResultsPage->DataMemo->Flush();
        if (displayDrawnOver_) {
            // The graphs lie over the display: it shows its files again.
            displayDrawnOver_ = false;
            ++s.Filters.RedrawRequests;
            w.DisplayArea().Commands().ScheduleSync();
        }
    }
}

void TTrainsPage::ShowClassifierGraph(const std::string& shortName, const TZazadaSums& sums) {
    TF& w = Window();
    if (session().StopFlag) return;
    TDisplayArea& display = w.DisplayArea();
    const QSize room = display.BackBuffer().size();
    const int width = std::min(room.width() - 2 * kGraphMargin, kGraphMaxWidth);
    const int height = std::min(room.height() - 2 * kGraphMargin, kGraphMaxHeight);
    if (width > 0 && height > 0) {
        const int left = (room.width() - width) / 2;
        const int top = TDisplayArea::kHiddenTop + kGraphMargin;
        display.DrawOver(
            [&](TCanvas& c) { DrawClassifierGraph(c, left, top, width, height, shortName, sums); });
        displayDrawnOver_ = true;
    }
    ++graphsShown_;
    graphWaiting_ = true;
    w.WaitWithMessages(kGraphPauseMs);
    graphWaiting_ = false;
}

void TTrainsPage::StopPressed() {
    if (graphWaiting_) Window().WaitForTimerExpired();
}

} // namespace zebo::gui
