#pragma once

#include <QString>
#include <string>

class QWidget;

namespace zebo::gui {

// The encounter classifier's controls on the Trains page: the label "Select an encounter
// classifier:", the list `EncounterClassifierList` of the two classifiers, the button
// `RunEncounterClassifierBtn` and the check boxes `ShowClassifierGraphs` and `EncShowScoring`
// (the administrator's). TDetectorBinder wires the list and the boxes to TDetectorControls;
// the page wires the button.
QWidget* NewEncounterClassifierControls(QWidget* parent);

// The button's caption for a chosen classifier, and before any is chosen.
QString RunClassifierCaption(const std::string& classifier);
inline constexpr const char* kRunClassifierFirstCaption = "2.       Run encounter classifier";

} // namespace zebo::gui
