#pragma once

#include "core/display/display_resolution.h"
#include "core/shell/colour_tables.h"

#include <array>
#include <string>

namespace zebo {

// The quantity a file band shows on its Y axis.
enum TYaxisType {
    tyAvFreq,
    tyNcyc,
    tyBW,
    tyMaxPk,
    tyEnvelope,
    tyICIs,
    tyPRFs,
    tyNoise,
    tyQClass,
    tySpClass
};
inline constexpr int kYaxisTypeCount = 10;

// The label that selects a Y type ("asFreqTrendLbl" for tyAvFreq).
const char* YLabelName(TYaxisType t);

inline constexpr TColour kUnselectedLabelColour = 0x005A28;

struct TColourKeyLabel {
    std::string Text;
    TColour Colour = 0;
    bool Visible = true;
};

// The Y axis settings and the texts and colours of the controls that show them.
struct TAxisState {
    TYaxisType Ytype = tyAvFreq;
    float YScale = 2.0F;
    std::string YScaleEditText = "2.0";
    float ICIYscaler = 2.0F;
    float PRFYscaler = 2.0F;
    int ZB1Divisor = 40;
    std::string ZB1DivisorEditText = "40";
    std::string File1ScalerLbl = "ZB1/";
    int TidalOffset = 0;
    std::string TidalOffsetEditText = "0";
    int LineWidth = 0; // pens of the click display are LineWidth + 1 wide
    std::string LineWidthLbl = "Display line width + 0";
    int GridStep = 10;
    std::array<TColourKeyLabel, 8> ColourCodeLbl; // 1..7
    std::array<TColour, kYaxisTypeCount> YLabelColour{};
    std::array<bool, kYaxisTypeCount> YLabelEnabled{};
    bool MinNToShowEditEnabled = true;
    bool SkipCountLblEnabled = true;
    std::string SPLfilterLbl = "raw SPL";
    bool ImageCopyMode = false; // a copy of the display is being made: larger axis fonts

    TAxisState() {
        YLabelColour.fill(kUnselectedLabelColour);
        YLabelEnabled.fill(true);
        YLabelEnabled[tyNoise] = false;
    }
};

// Whether a Y type is shown by a file: the quality and species views apply to ZB3 files only.
bool YTypeAppliesTo(TYaxisType t, bool zb3);

// The grid step (data units between grid lines and Y labels) for v = round(BandHeight ÷ scale);
// `current` when v is outside the table.
int GridStepFor(int v, int current);

// The name of the Y quantity that starts BigLbl's caption.
std::string YQuantityName(TYaxisType t, bool highResolution, bool pascals, bool encounterSpecies);

// The rotated title of a band.
std::string AxisTitle(TYaxisType t, bool highResolution, bool pascals, int minutesPerColumn);
// The title a file's band carries: the axis title, and what the band shows besides it. The
// quality and species views colour the amplitude marks by class; the noise view counts the
// clicks of ZB1 files only.
std::string BandTitle(TYaxisType t, bool highResolution, bool pascals, int minutesPerColumn,
                      bool zb1File);

// The texts and colours of the seven colour key labels.
struct TColourKeyContext {
    TYaxisType Type = tyAvFreq;
    bool HighResolution = true;
    bool EncounterSpecies = false;
    // Used LocalSp entries 1..6 with their names and colours, when encounter species are in use.
    std::array<std::string, 7> SpeciesName;
    std::array<TColour, 7> SpeciesColour{};
    std::array<bool, 7> SpeciesUsed{};
};
std::array<TColourKeyLabel, 8> ColourKeys(const TColourKeyContext& c);

// "2.0": one decimal, with the decimal separator.
std::string OneDecimal(double v, char decimalSeparator = '.');
// The number in a scale box (a decimal comma counts as a point); nothing when it is none.
bool ParseScaleText(const std::string& text, double& value);

} // namespace zebo
