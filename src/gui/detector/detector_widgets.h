#pragma once

#include "core/detector/detector_params.h"

#include <string>
#include <vector>

class QWidget;

namespace zebo::gui {

// The controls of the train detector (TDetectorControls), each named after its member so that
// TDetectorBinder finds and wires it wherever a page puts it. WeakFilterEdit is the filter
// set's box on the Navigation page: the detector reads that one box too.

// An edit box of the detector, by member.
struct TDetectorEdit {
    const char* Name;
    std::string TDetectorControls::*Member;
};
// A check box of the detector, by member.
struct TDetectorBox {
    const char* Name;
    bool TDetectorControls::*Member;
};
const std::vector<TDetectorEdit>& DetectorEdits();
const std::vector<TDetectorBox>& DetectorBoxes();

// "view +": the raw data filters, the sensitivity label, the imposed band, the 'dolphins' box.
QWidget* NewViewPlusDetectorControls(QWidget* parent);
// "Navigation": the band analysis and tracking limits, the search boxes and the listings.
QWidget* NewNavigationDetectorControls(QWidget* parent);
// "Trains": the 8-cycle limit. (The encounter classifier's controls beside it are made by
// NewEncounterClassifierControls.)
QWidget* NewTrainsDetectorControls(QWidget* parent);

} // namespace zebo::gui
