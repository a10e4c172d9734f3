// The status labels after a screen.
#include "core/display/frame_drawer.h"

#include "core/display/display_session.h"
#include "core/shell/logger_values.h"

#include <algorithm>
#include <cmath>

namespace zebo {

namespace {

constexpr const char* kNoSeekFileBanner =
    " No SEEK File selected - see 'Seek in file' below display area -          No SEEK file "
    "selected          No SEEK file selected          No SEEK file selected          No SEEK "
    "file selected          No SEEK file selected          No SEEK file selected     ";

// Gives one count for each open slot among 1..3. With more than one open file each count is
// prefixed "f1: ", "f2: " and so on; with one open file the number stands alone.
std::string ClickCounts(const TDisplaySession& s) {
    const TScreenCounts& k = s.Display.Counts;
    std::string text = "Clicks shown: ";
    for (int n = 1; n <= 3; ++n) {
        if (!s.Fs[static_cast<size_t>(n)].Open) continue;
        const std::string count = ThousandsText(k.ClicksInThisScreen[static_cast<size_t>(n)]);
        text += s.OpenFileCount > 1 ? "  f" + std::to_string(n) + ": " + count : count;
    }
    return text;
}

int LargestSonarRisk(const TFileRec& f) {
    return *std::max_element(f.BandSonarRisk.begin(), f.BandSonarRisk.end());
}

} // namespace

// Rebuilds the status labels after a screen is drawn. At a high resolution it fills the progress,
// click-count and data-position labels from the last slot drawn and the first qualifying open
// slots. At any resolution it sets the seek file's count and the end-of-data text. It also resets
// the values it reports once: MinutesSkipped and each TimeErrorsPresent flag.
void UpdateStatusLine(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TFileControls& fc = s.FileControls;
    TScreenCounts& k = d.Counts;
    // At a low resolution this label stays empty.
    fc.ClickCountLbl.clear();
    const bool high = d.Screen.Zoom.High();
    if (high) {
        fc.ProgressLbl.clear();
        if (k.LastSlotDrawn >= 1) {
            const TFileRec& last = s.Fs[static_cast<size_t>(k.LastSlotDrawn)];
            const int t = last.LastClkTimeInMin;
            // Example: t 100 gives (18300 - 10000) / 183 = 45.4, shown as "45%", and t 183 gives
            // 0%. Only ZB2 and ZB3 files with t above 0 get this label.
            if ((last.FileType == ftZB2 || last.FileType == ftZB3) && t > 0)
                fc.ProgressLbl =
                    "Time lost: " + std::to_string(std::lround((18300.0 - 100.0 * t) / 183.0)) +
                    "%   ";
        }
        fc.ClickCountLbl = ClickCounts(s);
        if (d.Screen.MinutesSkipped != 0) {
            fc.ClickCountLbl += "  (" + std::to_string(d.Screen.MinutesSkipped) + " m skipped)";
            // Cleared, so the next screen shows no skip unless SeekNextScreen sets it again.
            d.Screen.MinutesSkipped = 0;
        }
        bool errorShown = false;
        for (int n = 1; n <= 3; ++n) {
            bool& flag = k.TimeErrorsPresent[static_cast<size_t>(n)];
            if (!flag) continue;
            // The heading is added once, and the flagged slots follow it in order.
            if (!errorShown) fc.ClickCountLbl += "  Time error in ";
            errorShown = true;
            fc.ClickCountLbl += "f" + std::to_string(n);
            flag = false;
        }
        for (int n = 1; n <= 3; ++n) {
            const TFileRec& f = s.Fs[static_cast<size_t>(n)];
            if (!f.Open) continue;
            // Only the first open slot's values are shown; DegC is divided by 5 and rounded.
            fc.ClickCountLbl += "   DegC: " + std::to_string(std::lround(f.DegC / 5.0)) +
                                "  Angle: " + std::to_string(AngleToDegrees(f.AngleN));
            break;
        }
        fc.DataPosnLbl.clear();
        for (int n = 1; n <= 3; ++n) {
            const TFileRec& f = s.Fs[static_cast<size_t>(n)];
            if (!f.Open || (f.FileType != ftZB2 && f.FileType != ftZB3)) continue;
            const std::string fn = "f" + std::to_string(n);
            // Only the first open ZB2 or ZB3 slot is reported. A noise frequency above 0 replaces
            // any sonar-risk text, because it is assigned afterwards.
            const int risk = LargestSonarRisk(f);
            if (risk >= 3)
                fc.DataPosnLbl = fn + " High sonar risk   ";
            else if (risk >= 1)
                fc.DataPosnLbl = fn + " sonar risk   ";
            if (f.SedNoiseKHz > 0)
                fc.DataPosnLbl = fn + " noise @ " + std::to_string(f.SedNoiseKHz) + "kHz   ";
            break;
        }
    }

    // A seek file outside 1..3, or none, reports slot 1.
    const int seek = s.SeekFile >= 1 && s.SeekFile <= 3 ? s.SeekFile : 1;
    d.Labels.SkipFileClickCountHint = "Clicks on show from File " + std::to_string(seek);
    fc.SkipFileClickCountLbl = ThousandsText(k.ClicksInThisScreen[static_cast<size_t>(seek)]);

    bool inPlay = false;
    int64_t shown = 0;
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        // shown sums slots 1..3 whether they are open or not.
        inPlay = inPlay || (f.Open && f.InPlay);
        shown += k.ClicksInThisScreen[static_cast<size_t>(n)];
    }
    // With no slot in play, including when no slot is open, END OF DATA is shown.
    if (!inPlay) {
        fc.ProgressLbl = "END OF DATA  ";
    } else if (fc.ProgressLbl == "END OF DATA  ") {
        // A screen drawn again from earlier data: the end is no longer shown.
        fc.ProgressLbl.clear();
    }
    // The banner appears only when data remains, no seek file is set, the resolution is high and
    // the screen shows no clicks. MenuLblRequests is raised each time it is set.
    if (inPlay && s.SeekFile == 0 && high && shown == 0) {
        d.Labels.MenuLbl = kNoSeekFileBanner;
        ++d.Labels.MenuLblRequests;
        fc.ClickCountLbl += "    No Seek File selected.";
    }
}

} // namespace zebo
