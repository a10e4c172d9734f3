#pragma once

#include "core/analysis/analysis_state.h"
#include "core/encounters/encounter_controls.h"
#include "core/filetools/copy_tools.h"
#include "core/filetools/landmarks.h"
#include "core/filetools/sightings.h"

namespace zebo {

// The program's state for its whole life: what the main window owns. The window binds its
// controls to it; core jobs take the part of it they work on (TShellState, TFilterState,
// TSlotState, TDisplaySession, TExportSession, TEncounterSession: each layer's part with those
// below it). Later subsystems add their parts here.
class Session : public TEncounterSession {
public:
    // The copy, crop, join and verify tools' captions and boxes.
    TCopyToolControls CopyTools;
    // The Results page's sightings button and the Export page's landmark sequence listing.
    TSightingsControls Sightings;
    TLandmarkControls Landmarks;
    // The "Analysis" page and the graph controls of "view +" (core/analysis takes it beside
    // the TDisplaySession).
    TAnalysisState Analysis;
};

} // namespace zebo
