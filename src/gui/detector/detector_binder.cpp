/*
 * Wires detector widgets, found by object name under any root passed to Bind, to fields of
 * TDetectorControls through pointers to member. Bind may be called for several roots. A dynamic
 * property marks each widget once it is wired, so no widget is wired twice, while several widgets
 * of one name all bind to the same field. Every user change goes through Run, which lets only one
 * handler run at a time, copies the shared SPL box to the filter set and then calls ShowControls.
 * ShowControls rewrites every bound widget from Controls with its signals blocked. Changes from
 * the filter set come in through TakeSharedBoxesFromFilters.
 */
#include "detector_binder.h"

#include "gui/encounters/classifier_widgets.h"
#include "gui/shell/controls.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"

#include "core/encounters/encounter_controls.h"
#include "core/filters/filter_set.h"
#include "core/session/session.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace zebo::gui {

namespace {

using C = TDetectorControls;

// Dynamic property name set on each wired object. ClaimForBinding returns true only the first time
// it sees an object.
const char* const kBoundProperty = "zeboDetectorBound";
// These match the ids NewNavigationDetectorControls gives the "Q" and "Sp" radios, 1 and 2.
constexpr int kReportQ = 1;
constexpr int kReportSp = 2;

bool ClaimForBinding(QObject* o) {
    if (o->property(kBoundProperty).toBool()) return false;
    o->setProperty(kBoundProperty, true);
    return true;
}

// The four raw-filter boxes, whose double-click runs RawFilterEditDblClick.
bool IsRawFilterBox(std::string C::*member) {
    return member == &C::TdaSPLminEdit || member == &C::TdaNcycMinEdit ||
           member == &C::TDAFilterMinKHZedit || member == &C::TDAMaxkHzEdit;
}

} // namespace

// With the window as its parent, the binder is deleted along with the window.
TDetectorBinder::TDetectorBinder(TF& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("DetectorBinder"));
}

void TDetectorBinder::Bind(QWidget* root) {
    for (const TDetectorEdit& d : DetectorEdits()) {
        // findChildren searches all descendants, so boxes nested inside inner widgets are found
        // too.
        for (QLineEdit* e : root->findChildren<QLineEdit*>(QString::fromLatin1(d.Name))) {
            if (!ClaimForBinding(e)) continue;
            const auto member = d.Member;
            edits_.push_back({e, member});
            // The event filter receives the edit's double-clicks; see eventFilter.
            e->installEventFilter(this);
            // textEdited comes from the user's typing only, never from setText.
            connect(e, &QLineEdit::textEdited, this,
                    [this, member](const QString& text) { EditChange(member, text); });
            if (member == &C::MinNinTrainEdit) {
                // Its lower limit applies once the number is typed, not at its first digit.
                connect(e, &QLineEdit::editingFinished, this,
                        [this] { Run([](C& c, UserInterface&) { c.MinNinTrainEditChange(); }); });
            }
        }
    }
    for (const TDetectorBox& d : DetectorBoxes()) {
        for (QCheckBox* b : root->findChildren<QCheckBox*>(QString::fromLatin1(d.Name))) {
            if (!ClaimForBinding(b)) continue;
            const auto member = d.Member;
            boxes_.push_back({b, member});
            // toggled also follows the ticks that administrator mode sets.
            connect(b, &QCheckBox::toggled, this,
                    [this, member](bool on) { Controls.*member = on; });
            // For a user click, clicked follows toggled, so BoxClick runs after the field already
            // holds the new tick.
            connect(b, &QCheckBox::clicked, this, [this, member] { BoxClick(member); });
        }
    }
    for (auto* l :
         root->findChildren<TClickLabel*>(QStringLiteral("SetNormalSensitivityForTDAlbl")))
        if (ClaimForBinding(l))
            connect(l, &TClickLabel::clicked, this,
                    &TDetectorBinder::SetNormalSensitivityForTDAlblClick);
    // QPointer entries become null if a group is deleted, and ShowControls skips those.
    for (auto* g : root->findChildren<QButtonGroup*>(QStringLiteral("ReportWhichGroup")))
        if (ClaimForBinding(g)) {
            reportWhich_.append(g);
            connect(g, &QButtonGroup::idClicked, this, &TDetectorBinder::ReportWhichClick);
        }
    for (auto* l : root->findChildren<QListWidget*>(QStringLiteral("EncounterClassifierList")))
        if (ClaimForBinding(l)) {
            classifierLists_.append(l);
            // A click, also on the row already chosen, and a choice made with the keys.
            connect(l, &QListWidget::itemClicked, this, [this, l](QListWidgetItem* item) {
                EncounterClassifierListClick(l->row(item));
            });
            connect(l, &QListWidget::currentRowChanged, this,
                    &TDetectorBinder::EncounterClassifierListClick);
        }
}

// A double-click on a bound edit is consumed here, returning true, so the line edit never receives
// it. This happens even for edits that have no double-click handler. All other events pass on.
bool TDetectorBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const TBoundEdit& b : edits_)
            if (b.Edit == watched) {
                EditDblClick(b.Member);
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

// Runs one handler, then shows the result. Input arriving while a handler waits for the user
// (the 8-cycle message) is dropped.
template <class F> void TDetectorBinder::Run(F handler) {
    if (running_) {
        // A nested event loop, such as a message the handler shows, can deliver signals during the
        // handler. Repainting from Controls returns the touched widget to core's value, so that
        // input is lost.
        ShowControls();
        return;
    }
    running_ = true;
    handler(Controls, static_cast<UserInterface&>(window_.Ui()));
    running_ = false;
    // Only after the handler has finished is the SPL text copied to the filter set, so the filter
    // set gets the final value.
    GiveSharedBoxesToFilters();
    ShowControls();
}

void TDetectorBinder::EditChange(std::string C::*member, const QString& text) {
    Run([&](C& c, UserInterface&) {
        // The raw text is stored as typed. Only TdaNcycMinEdit has a change handler run on each
        // keystroke; the others are only stored.
        c.*member = text.toStdString();
        if (member == &C::TdaNcycMinEdit) c.TdaNcycMinEditChange();
    });
}

void TDetectorBinder::EditDblClick(std::string C::*member) {
    // Double-clicks on any other edit do nothing beyond being consumed in eventFilter.
    if (member == &C::TDAMinLimEdit)
        Run([](C& c, UserInterface&) { c.TDAMinLimEditDblClick(); });
    else if (IsRawFilterBox(member))
        Run([](C& c, UserInterface&) { c.RawFilterEditDblClick(); });
}

void TDetectorBinder::BoxClick(bool C::*member) {
    // The box's tick is already in Controls (toggled comes first).
    if (member == &C::EnforceNBHFband)
        Run([](C& c, UserInterface&) { c.EnforceNBHFbandClick(); });
    else if (member == &C::Impose8cycLimit)
        Run([](C& c, UserInterface& ui) { c.Impose8cycLimitClick(ui); });
    else
        Run([](C&, UserInterface&) {});
}

void TDetectorBinder::SetNormalSensitivityForTDAlblClick() {
    Run([](C& c, UserInterface&) { c.SetNormalSensitivityForTDAlblClick(); });
}

void TDetectorBinder::ReportWhichClick(int id) {
    Run([id](C& c, UserInterface&) {
        // Maps 1 to rwQ and 2 to rwSp; any other id gives rwNone.
        c.ReportWhich = id == kReportQ    ? TReportWhich::rwQ
                        : id == kReportSp ? TReportWhich::rwSp
                                          : TReportWhich::rwNone;
    });
}

void TDetectorBinder::EncounterClassifierListClick(int row) {
    const auto& items = EncounterClassifierItems();
    // currentRowChanged sends -1 when the list loses its current row; that and any row past the
    // items are ignored.
    if (row < 0 || row >= static_cast<int>(items.size())) return;
    // Capturing items by reference holds because Run calls the handler before it returns.
    Run([&](C& c, UserInterface&) {
        c.EncounterClassifierList = ClassifierNameOfItem(items[static_cast<size_t>(row)]);
    });
    // Recording the captioned name here keeps ShowControls from setting the same caption a second
    // time.
    classifierCaptioned_ = Controls.EncounterClassifierList;
    SetControlCaption(&window_, "RunEncounterClassifierBtn",
                      RunClassifierCaption(classifierCaptioned_));
}

void TDetectorBinder::GiveSharedBoxesToFilters() {
    // Only the SPL text flows to the filter set. The weak-filter values flow the other way, in
    // TakeSharedBoxesFromFilters.
    window_.session().Filters.TdaSPLminEditText = Controls.TdaSPLminEdit;
}

void TDetectorBinder::TakeSharedBoxesFromFilters() {
    const TFilters& f = window_.session().Filters;
    const std::string& weakText = f.EditText[static_cast<size_t>(feWeakFilterEdit)];
    // Returns without repainting when all three shared values already match.
    if (Controls.WeakFilterEdit == weakText && Controls.WeakFilter == f.WeakFilter &&
        Controls.TdaSPLminEdit == f.TdaSPLminEditText)
        return;
    Controls.WeakFilterEdit = weakText;
    Controls.WeakFilter = f.WeakFilter;
    Controls.TdaSPLminEdit = f.TdaSPLminEditText;
    ShowControls();
}

void TDetectorBinder::ApplyStartupDefaults() {
    GiveSharedBoxesToFilters();
    ShowControls();
}

void TDetectorBinder::ShowControls() {
    for (const TBoundEdit& b : edits_) {
        if (!b.Edit) continue;
        const QString text = QString::fromStdString(Controls.*b.Member);
        if (b.Edit->text() == text) continue; // keeps the cursor where the user types
        const QSignalBlocker block(b.Edit);
        b.Edit->setText(text);
    }
    for (const TBoundBox& b : boxes_) {
        if (!b.Box) continue;
        const QSignalBlocker block(b.Box);
        b.Box->setChecked(Controls.*b.Member);
    }
    // Id 0 has no button in the group, so for rwNone the loop below leaves every radio as it is.
    const int id = Controls.ReportWhich == TReportWhich::rwQ    ? kReportQ
                   : Controls.ReportWhich == TReportWhich::rwSp ? kReportSp
                                                                : 0;
    for (const QPointer<QButtonGroup>& g : reportWhich_) {
        if (!g) continue;
        if (QAbstractButton* b = g->button(id)) {
            const QSignalBlocker block(b);
            b->setChecked(true);
        }
    }
    // The list shows the chosen classifier (the 8-cycle limit chooses one too), and the run
    // button names it once it changes; none is chosen at first.
    int row = -1;
    const auto& items = EncounterClassifierItems();
    // If several items share a classifier name, the last one wins. The row stays -1 when none
    // matches.
    for (size_t i = 0; i < items.size(); ++i)
        if (ClassifierNameOfItem(items[i]) == Controls.EncounterClassifierList)
            row = static_cast<int>(i);
    for (const QPointer<QListWidget>& l : classifierLists_) {
        // Lists already on the right row are left alone.
        if (!l || l->currentRow() == row) continue;
        const QSignalBlocker block(l);
        l->setCurrentRow(row);
        // setCurrentRow(-1) alone can leave a highlighted row, so the selection is also cleared.
        if (row < 0) l->clearSelection();
    }
    // The caption changes only when the chosen classifier appears in the list and differs from the
    // one last named.
    if (Controls.EncounterClassifierList != classifierCaptioned_ && row >= 0) {
        classifierCaptioned_ = Controls.EncounterClassifierList;
        SetControlCaption(&window_, "RunEncounterClassifierBtn",
                          RunClassifierCaption(classifierCaptioned_));
    }
}

} // namespace zebo::gui
