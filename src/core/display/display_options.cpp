/*
 * Names and captions the display's check boxes, and carries out what ticking or clearing one of
 * them does to the others. Both name lookups index one table by the option's enum value.
 * DisplayOptionClick stores the new state first, then keeps paired boxes consistent, warns when a
 * shading choice has no effect in the current view, and finally rescales the time axis or lays the
 * bands out again through the session.
 */
#include "core/display/display_options.h"

#include "core/display/axis_drawing.h"
#include "core/display/screen_model.h"

#include "core/display/display_session.h"
#include "core/shell/user_interface.h"

#include <array>

namespace zebo {

namespace {

struct TOptionText {
    const char* Name;
    const char* Caption;
};
// Rows are looked up by TDisplayOption value, so they must keep the enum's order, one row per
// option up to doCount.
constexpr std::array<TOptionText, doCount> kOptions{{
    {"WhiteScreen", "white screen"},
    {"BlackLines", "black lines"},
    {"ShowBandsAsQclass", "colour by bandN"},
    {"ShowTrnasKhz", "colour by train"},
    {"ShadeByBW", "shade by bandwidth"},
    {"ShadeByNcyc", "shade by cycles"},
    {"ColourByEnc", "colour by encounter"},
    {"ShowSonarRisk", "sonar risk"},
    {"SedNoiseChk", "sediment transport noise"},
    {"ShowTemps", "deg C"},
    {"ShowTempsGrid", "gridlines"},
    {"ShowSwitch", "angle"},
    {"CentraliseMouse", "pointer to the centre after a seek"},
    {"AsTimes", "as times"},
    {"AsDistances", "as distance"},
    {"ShowEndFreq", "end kHz"},
    {"ShowNfused", "N fused"},
    {"DottedMarks", "marked clicks dotted"},
    {"SuppressTimeErrors", "hide time errors"},
    {"ShowSightings", "annotations"},
    {"PutLineValsInResults", "put displayed values in Results"},
    {"ShowTopLineMean", "av SPL"},
    {"NameInRawData", "+name in raw data"},
}};

} // namespace

const char* DisplayOptionName(TDisplayOption o) {
    return kOptions[static_cast<size_t>(o)].Name;
}

const char* DisplayOptionCaption(TDisplayOption o) {
    return kOptions[static_cast<size_t>(o)].Caption;
}

void DisplayOptionClick(TDisplayContext& c, TDisplayOption o, bool checked) {
    TDisplayState& d = c.d();
    TDisplayOptions& opt = d.Options;
    opt.Set(o, checked);
    // Exactly one of times and distances stays ticked: ticking one clears the other, and clearing
    // one ticks the other. The axis is rescaled, and the rest of the handler is skipped.
    if (o == doAsTimes || o == doAsDistances) {
        opt.Set(o == doAsTimes ? doAsDistances : doAsTimes, !checked);
        RecomputeScales(c);
        return;
    }
    // After a clear, only the angle and sonar-risk traces change the band layout; any other
    // cleared box needs nothing more.
    if (!checked) {
        if (o == doShowSwitch || o == doShowSonarRisk) LayOutDisplay(c.s);
        return;
    }
    // The warnings appear only when the y axis is not the amplitude (tyMaxPk) view. Shading by
    // cycles shows its message for 3 s, and the other two for 2 s.
    const bool amplitudeView = d.Axis.Ytype == tyMaxPk;
    switch (o) {
    case doShadeByNcyc:
        if (!amplitudeView) c.ui.ShowTimedMessage(3000, "This only affects click SPL displays");
        break;
    case doShadeByBW:
    case doColourByEnc:
        if (!amplitudeView) c.ui.ShowTimedMessage(2000, "This only affects click SPL displays");
        break;
    case doShowBandsAsQclass:
        opt.Set(doShowTrnasKhz, false);
        break;
    case doShowSonarRisk:
        opt.Set(doSedNoiseChk, false);
        break;
    case doSedNoiseChk:
        opt.Set(doShowSonarRisk, false);
        break;
    case doShowTemps:
        opt.Set(doShowTempsGrid, true);
        break;
    default:
        break;
    }
    // These traces take rows off the bands' height, so LayoutDisplay must run again after they are
    // ticked.
    if (o == doShowSwitch || o == doShowSonarRisk || o == doSedNoiseChk) LayOutDisplay(c.s);
}

} // namespace zebo
