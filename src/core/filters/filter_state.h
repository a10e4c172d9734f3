#pragma once

#include "core/datafiles/file_state.h"
#include "core/filters/filter_set.h"
#include "core/filters/species_names.h"

#include <string>

namespace zebo {

// The filters' part of the program state: the filter set, the accepted-click counts of the
// minute being read, the species names in use and the encounter classifiers named by the open
// files ("/" between them).
struct TFilterState : TFileState {
    TFilters Filters;
    TMinuteClickCounts ClickCounts;
    TSpeciesNames SpeciesNames;
    std::string EncounterClassifiersInUse;
};

} // namespace zebo
