/*
 * Connects the filter controls, found on any page by object name, to the filter handlers in core.
 * Bind tags each control it takes with a property, so a later Bind over the same widgets skips
 * them. It keeps weak QPointer lists per edit kind, box kind and label kind. User input, whether
 * typing, clicks, or double clicks caught by the event filter, goes through Run. Run calls one
 * core handler with the session and UI, then ShowFilters writes every listed control from the
 * session's filter set. ShowFilters also updates BigLbl and repaints the display area when their
 * values changed, and ends by emitting FiltersShown.
 */
#include "filter_binding.h"

#include "display_area.h"

#include "gui/shell/controls.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/shell_texts.h"

#include "core/filters/filter_controls.h"
#include "core/shell/colour_tables.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <vector>

namespace zebo::gui {

namespace {

// kBoundProperty marks a claimed control. kEditProperty stores an edit's TFilterEdit index, which
// eventFilter reads back on a double click.
const char* const kBoundProperty = "zeboFilterBound";
const char* const kEditProperty = "zeboFilterEdit";

// The boxes that show IgnoreFilters; the first and the last show its caption colour.
constexpr const char* kIgnoreFiltersNames[] = {"IgnoreFilters", "IgnoreFiltersFiles",
                                               "IgnoreFiltersAnalysis"};

// Returns true only the first time it is called for an object; every later call returns false.
bool ClaimForBinding(QObject* o) {
    if (o->property(kBoundProperty).toBool()) return false;
    o->setProperty(kBoundProperty, true);
    return true;
}

QColor ToQColor(TColour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

void SetCaptionColour(QCheckBox* box, TColour c) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::WindowText, ToQColor(c));
    pal.setColor(QPalette::ButtonText, ToQColor(c));
    box->setPalette(pal);
}

// Entries whose widget has been deleted are null QPointers and are skipped, so the lists may keep
// dead entries without harm.
template <class T> void ForEach(const QList<QPointer<T>>& list, auto f) {
    for (const QPointer<T>& p : list)
        if (p) f(p.data());
}

} // namespace

// The window is the QObject parent, so the binder is deleted together with the window.
TFilterBinder::TFilterBinder(TF& window) : QObject(&window), window_(window) {
    // Ctrl+F and Esc, which step through the frequency bands and end it, are keys of the
    // window's key table.
    setObjectName(QStringLiteral("FilterBinder"));
}

void TFilterBinder::Bind(QWidget* root) {
    for (int i = 0; i < feCount; ++i) {
        const auto e = static_cast<TFilterEdit>(i);
        // Several edits may carry the same name on different pages; all of them are bound to the
        // same TFilterEdit.
        for (QLineEdit* edit :
             root->findChildren<QLineEdit*>(QString::fromLatin1(FilterEditName(e))))
            if (ClaimForBinding(edit)) BindEdit(edit, e);
    }
    for (int i = 0; i < fbCount; ++i) {
        const auto b = static_cast<TFilterBox>(i);
        std::vector<const char*> names{FilterBoxName(b)};
        // For IgnoreFilters, the box is searched under its three names, so every mirror is bound
        // to the one filter box.
        if (b == fbIgnoreFilters)
            names.assign(std::begin(kIgnoreFiltersNames), std::end(kIgnoreFiltersNames));
        for (const char* name : names)
            for (QCheckBox* box : root->findChildren<QCheckBox*>(QString::fromLatin1(name)))
                if (ClaimForBinding(box)) BindBox(box, b);
    }
    for (TClickLabel* l : root->findChildren<TClickLabel*>(QStringLiteral("MarkedTrainLbl")))
        if (ClaimForBinding(l)) {
            markedLbls_.append(l);
            connect(l, &TClickLabel::clicked, this, &TFilterBinder::MarkedTrainLblClick);
        }
    for (TClickLabel* l : root->findChildren<TClickLabel*>(QStringLiteral("VirtualClickLimitLbl")))
        if (ClaimForBinding(l)) {
            limitLbls_.append(l);
            connect(l, &TClickLabel::clicked, this, &TFilterBinder::VirtualClickLimitLblClick);
        }
    // The two export-text labels are display only; no signal is connected to them.
    for (QLabel* l : root->findChildren<QLabel*>(QStringLiteral("ExportClkFilterLbl")))
        if (ClaimForBinding(l)) clickTextLbls_.append(l);
    for (QLabel* l : root->findChildren<QLabel*>(QStringLiteral("ExportTrnFilterLbl")))
        if (ClaimForBinding(l)) trainTextLbls_.append(l);
}

void TFilterBinder::BindEdit(QLineEdit* edit, TFilterEdit e) {
    edits_[static_cast<size_t>(e)].append(edit);
    edit->setProperty(kEditProperty, static_cast<int>(e));
    // Installed so that double clicks on the edit reach eventFilter.
    edit->installEventFilter(this);
    // textEdited comes from the user's typing only, never from setText.
    connect(edit, &QLineEdit::textEdited, this,
            [this, e](const QString& text) { FilterEditChange(e, text); });
}

void TFilterBinder::BindBox(QCheckBox* box, TFilterBox b) {
    boxes_[static_cast<size_t>(b)].append(box);
    // clicked comes from the user only, never from setChecked.
    connect(box, &QCheckBox::clicked, this,
            [this, b](bool checked) { FilterBoxClick(b, checked); });
}

bool TFilterBinder::eventFilter(QObject* watched, QEvent* event) {
    // A double click on a bound edit is consumed by returning true, so the edit does not handle it
    // itself. All other events pass on unchanged.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QVariant e = watched->property(kEditProperty);
        if (e.isValid()) {
            FilterEditDblClick(static_cast<TFilterEdit>(e.toInt()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Runs one handler, then shows the result. A handler that waits for the user (a message box)
// lets other input in; filter input arriving meanwhile is dropped.
template <class F> void TFilterBinder::Run(F handler) {
    // Input that arrives during another handler is dropped, but the controls are still shown
    // again, so the control the user touched goes back to core's value.
    if (running_) {
        ShowFilters();
        return;
    }
    running_ = true;
    handler(window_.session(), static_cast<UserInterface&>(window_.Ui()));
    running_ = false;
    ShowFilters();
}

void TFilterBinder::FilterEditChange(TFilterEdit e, const QString& text) {
    // text is captured by reference; Run calls the handler before returning.
    Run([&](Session& s, UserInterface& ui) { SetFilterEditText(s, ui, e, text.toStdString()); });
}

void TFilterBinder::FilterEditDblClick(TFilterEdit e) {
    Run([&](Session& s, UserInterface& ui) { zebo::FilterEditDblClick(s, ui, e); });
}

void TFilterBinder::FilterBoxClick(TFilterBox b, bool checked) {
    Run([&](Session& s, UserInterface& ui) { zebo::FilterBoxClick(s, ui, b, checked); });
}

void TFilterBinder::MarkedTrainLblClick() {
    Run([](Session& s, UserInterface& ui) { zebo::MarkedTrainLblClick(s, ui); });
}

void TFilterBinder::VirtualClickLimitLblClick() {
    Run([](Session& s, UserInterface& ui) { zebo::VirtualClickLimitLblClick(s, ui); });
}

void TFilterBinder::ApplyStartupDefaults() {
    Run([](Session& s, UserInterface&) { StartUpFilters(s); });
}

void TFilterBinder::StopPressed() {
    Run([](Session& s, UserInterface& ui) { zebo::EndBandStepping(s, ui); });
}

void TFilterBinder::AdminChanged(bool /*on*/) {
    // Administrator mode ticks and clears some of the class boxes; each change counts as the
    // user's click. The changed boxes are taken first, as one click may change other boxes.
    const TFilters& f = window_.session().Filters;
    // For each box kind, the first live box whose check state differs from core is taken, and
    // break stops there, so each kind gives at most one click.
    std::vector<std::pair<TFilterBox, bool>> changed;
    for (int i = 0; i < fbCount; ++i) {
        const auto b = static_cast<TFilterBox>(i);
        for (const QPointer<QCheckBox>& box : boxes_[static_cast<size_t>(i)])
            if (box && box->isChecked() != f.Box(b)) {
                changed.emplace_back(b, box->isChecked());
                break;
            }
    }
    // All the clicks run inside one Run, in box-index order, so the controls are shown once, after
    // the last click.
    Run([&](Session& s, UserInterface& ui) {
        for (const auto& [b, checked] : changed) zebo::FilterBoxClick(s, ui, b, checked);
    });
}

void TFilterBinder::ShowFilters() {
    const TFilters& f = window_.session().Filters;
    for (int i = 0; i < feCount; ++i) {
        const QString text = QString::fromStdString(f.EditText[static_cast<size_t>(i)]);
        ForEach(edits_[static_cast<size_t>(i)], [&](QLineEdit* edit) {
            if (edit->text() == text) return; // keeps the cursor where the user types
            // Blocking signals keeps this setText from reaching textEdited and the user's change
            // logic.
            const QSignalBlocker block(edit);
            edit->setText(text);
        });
    }
    for (int i = 0; i < fbCount; ++i) {
        const auto b = static_cast<TFilterBox>(i);
        ForEach(boxes_[static_cast<size_t>(i)], [&](QCheckBox* box) {
            const QSignalBlocker block(box);
            // Every box is set on every call, with its signals blocked, whether or not its value
            // changed.
            box->setChecked(f.Box(b));
            box->setEnabled(FilterBoxEnabled(f, b));
        });
    }
    // k runs from 0 to 6, which gives seven encounter species boxes. Each takes its caption from
    // LocalSp, and all but box 0 take a tooltip from SpBoxHint.
    for (int k = 0; k <= 6; ++k) {
        const size_t sk = static_cast<size_t>(k);
        ForEach(boxes_[static_cast<size_t>(EncounterSpeciesBox(k))], [&](QCheckBox* box) {
            box->setText(QString::fromStdString(f.LocalSp[sk].LocalSpStr));
            if (k > 0) box->setToolTip(QString::fromStdString(f.SpBoxHint[sk]));
        });
    }
    ForEach(boxes_[fbIgnoreFilters], [&](QCheckBox* box) {
        // The IgnoreFiltersFiles mirror keeps its default caption colour.
        if (box->objectName() != QLatin1String("IgnoreFiltersFiles"))
            // A double click on a file band turns the caption red as well.
            SetCaptionColour(box, window_.session().Display.Pointer.IgnoreFiltersCaptionRed
                                      ? RGBColour(255, 0, 0)
                                      : IgnoreFiltersCaptionColour(f));
    });
    const QString marked = QString::fromStdString(MarkedTrainLblCaption(f));
    ForEach(markedLbls_, [&](QLabel* l) { l->setText(marked); });
    const QString limit = QString::fromStdString(f.VirtualClickLimitLbl);
    ForEach(limitLbls_, [&](QLabel* l) { l->setText(limit); });
    const QString clickText = QString::fromStdString(f.ExportClkFilterLbl);
    ForEach(clickTextLbls_, [&](QLabel* l) { l->setText(clickText); });
    const QString trainText = QString::fromStdString(f.ExportTrnFilterLbl);
    ForEach(trainTextLbls_, [&](QLabel* l) { l->setText(trainText); });

    // BigLbl shows the filters' caption when it changes (band stepping); without a Y quantity
    // to name it keeps its own text.
    if (f.BigLblCaption != bigLblShown_) {
        bigLblShown_ = f.BigLblCaption;
        window_.BigLbl->setText(bigLblShown_.empty() ? kBigLblText
                                                     : QString::fromStdString(bigLblShown_));
    }
    // RedrawRequests is compared as a counter: any change since the last show causes a single
    // repaint, however many requests came in between.
    if (f.RedrawRequests != redrawsSeen_) {
        redrawsSeen_ = f.RedrawRequests;
        window_.DisplayArea().update();
    }
    // Emitted after every control has been written, so listeners read the updated values.
    emit FiltersShown();
}

} // namespace zebo::gui
