#pragma once

#include "core/shell/text_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// Table sizes of the results analysis. Every index a click value gives is held inside its
// table, so no byte or rate a file holds can write past one.
inline constexpr int kRateBins = 2001;     // avPRF 0..2000
inline constexpr int kCycleBins = 257;     // Ncyc 0..256
inline constexpr int kKHzBins = 257;       // avF 20..160
inline constexpr int kEndKHzBins = 129;    // EndFreq - avF + 64, 0..128
inline constexpr int kByteBins = 256;      // MaxPk, BW
inline constexpr int kTrainSizeBins = 129; // NinTrain 0..128
inline constexpr int kSpeciesClasses = 5;  // tSpClass
inline constexpr int kTwoParamSide = 256;

// The accumulators of one analysis; all start at zero.
struct TAnalysisAccumulators {
    int64_t MinutesAnalysed = 0;
    int64_t AcousticMinutes = 0;
    int64_t ClicksTotal = 0;
    int64_t TruncatedMinutes = 0;
    int64_t DetectionPositiveMinutes = 0;
    int64_t TemperatureSum = 0;
    int64_t AngleSum = 0;
    std::array<int64_t, kRateBins> Rate{};
    std::array<int64_t, kCycleBins> Cycles{};
    std::array<int64_t, 16> EnvelopeLow{};
    std::array<int64_t, 16> EnvelopeHigh{};
    std::array<int64_t, kKHzBins> KHz{};
    std::array<int64_t, kEndKHzBins> EndKHz{};
    std::array<int64_t, kByteBins> Amplitude{};
    std::array<int64_t, kByteBins> Bandwidth{};
    std::array<int64_t, 4> Quality{};
    std::array<int64_t, kSpeciesClasses> Species{};
    std::array<int64_t, 7> EncSpecies{}; // 0 unclassed, 1..6 the LocalSp entries
    std::array<int64_t, kTrainSizeBins> TrainSize{};
    // table[a * 256 + avF], a being Ncyc with TwoParamNcyc, else MaxPk; only while
    // TwoParamProfile is checked.
    std::vector<int64_t> TwoParam;
};

// One bar of the quality or species totals: its caption, colour and width in pixels (0: not
// shown).
struct TTotalBar {
    std::string Caption;
    uint32_t Colour = 0;
    int Width = 0;
};

// The "Analysis" page: its controls' states and what an analysis wrote into its labels. The
// window shows the texts and paints the seven graphs from Acc (analysis_graphs.h).
struct TAnalysisPage {
    // Controls.
    int FileNoRadioGroup = 2; // item 0 is slot 3, item 1 slot 2, item 2 slot 1
    bool ReCalcBtnEnabled = true;
    bool StepThroSp = false;
    bool TwoParamProfile = false;
    bool TwoParamNcyc = false;
    bool PutProfileInResults = false;
    bool VideoButtonsEnabled = true;

    // Labels.
    std::string FileAnalysedLbl, FileTimeOnLbl, RunningTimeLbl, ZB1ClickTotalLbl, ClickTotalLbl,
        ClxPerMinLbl, ClxPerHourLbl, ClxPerDayLbl, OneGbLastsLbl, TruncatedMinsLbl,
        ClickFiltersInForceLbl, TrainFiltersInForceLbl, AnalysisDPMperDayLbl, MeanDegCLbl, MeanGLbl,
        TICvalueLbl;
    // Shape52..Shape49 by quality 0..3.
    std::array<TTotalBar, 4> QualityBars;
    // Shape53..Shape58 (the T5..T10 captions), then AnalysisUnclassedShape.
    std::array<TTotalBar, 7> SpeciesBars;
    TTextList AnalysisMemo;
    // Bumped whenever the seven graphs change, so the window repaints them.
    int GraphRevision = 0;

    // The last analysis; its file type and slot tell the graphs and totals what applies.
    TAnalysisAccumulators Acc;
    bool HasResults = false;
    bool ResultsZB3 = false;
};

// The parameter graph and diel controls of the page "view +".
struct TGraphControls {
    int GraphType = 0; // 0..7
    bool ShowDielGraphs = false;
    bool SmoothFgraph = false;
    bool PutAcfValuesInResults = false;
    std::string ShowFgraphBtnCaption = "kHz";
    std::string ShowFgraphBtnHint;
    std::string SmoothFgraphCaption = "Smooth graphs";
    int SmoothFgraphWidth = 90;
    std::array<std::string, 8> GraphTypeItems{"kHz",          "duration",      "sound pressure",
                                              "envelope1",    "envelope2",     "bandwidth",
                                              "terminal kHz", "train clicks/s"};
    std::array<bool, 8> GraphTypeEnabled{true, true, true, true, true, true, true, true};
    std::string AcfBtnCaption = "ac.f";
    std::string CcfBtnCaption = "cc.F";
};

// The analysis tools' part of the program state (Session::Analysis).
struct TAnalysisState {
    TAnalysisPage Page;
    TGraphControls Graphs;
};

} // namespace zebo
