#pragma once

// The diagnostic listings of the grading in ReportMemo1: one line per assessed ended train
// ("Q") and one row per scored train of the species stage ("Sp", administrator mode only),
// each while the memo holds fewer lines than the report-lines count.

#include "core/detector/detector_params.h"
#include "core/detector/finder_minute.h"
#include "core/detector/quality_points.h"
#include "core/detector/species_decision.h"
#include "core/detector/train_record.h"

#include <string>

namespace zebo {

struct TSlotState;

inline constexpr const char* kQualityListingHeader =
    "File\tmin\tICIseq\tGdRatio\tAct\tVirt\tGd\tBad\tQclass\tError";
inline constexpr const char* kSpeciesListingHeader =
    "Q\tSp3\tsFmodeF\tbKHZ\tSedKHZ\tMnSonarRisk\tICIseqNband\tbandQratio\tGapsBand\t"
    "PriorSonrisk\tbSonRisk\tSonarPossKHZ\tNNPoss\tNBPoss\ttPkSum\tMnPk\tPRF\tNNUpgradeScore\t"
    "HFNN\tNB+\tNB-\tNBsum\tBB+\tBB-\tBBsum\tN-Bsum\tWUT+\tWUT-\tWUTriskN\tSon+\tHF+\t"
    "MnSonarScoreTotal\t";

// Whether a listing may add a line now.
bool ListingHasRoom(const TSlotState& session, int reportLines);

// The "Q" line of a train: file, minute, the band's interval sequences and good-train ratio,
// Act, virtual clicks, Gd, Bad, Qclass, the labels of the good rules that fired ("Error"
// column), then the labelled values of the assessment as label=value.
std::string QualityListingLine(const std::string& shortName, const TC2rec& t,
                               const TFinderMinute& m, const TQualityContext& c,
                               const std::string& why);
// The "Sp" row of a scored train.
std::string SpeciesListingRow(const TC2rec& t, const TFinderMinute& m, int band,
                              const TSpeciesMemory& mem, const TSpeciesRun& run);

// Adds the line (the header first when the memo is empty) when the listing has room.
void AddListingLine(TSlotState& session, int reportLines, const char* header,
                    const std::string& line);

} // namespace zebo
