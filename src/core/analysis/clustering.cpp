// Train starts: a click whose class (its train number) is above the last start's class in the
// same minute. Every minute record restarts the numbering, so a train running on into the
// next minute starts again there.
#include "core/analysis/clustering.h"

#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <cstdio>

namespace zebo {

namespace {

// The record's time as ticks counted from minute 0.
int64_t TicksOf(const TRecTime& t) {
    return int64_t{t.Mn} * kTicksPerMinute + t.FiveMuSec;
}

struct TProgressMarks {
    int64_t Step = 1;
    int64_t Next = 0;
    void Start(UserInterface& ui, const TFileRec& f) {
        // About 120 progress steps over the file's processed minutes, at least one minute apart.
        Step = std::max<int64_t>(1, (f.LastProcessMin - f.FirstProcessMin) / 120);
        Next = f.FirstProcessMin + Step;
        ui.ProgressStart("reading data", f.LastProcessMin, f.FirstProcessMin);
    }
    void Pass(UserInterface& ui, int64_t minute) {
        if (minute < Next) return;
        ui.ProgressStep(minute);
        Next = minute + Step;
    }
};

} // namespace

// Turns ticks into gap units, clamped to 1..cap, so a negative or zero gap counts as 1 and a long
// one as cap.
int64_t GapUnits(int64_t ticks, int64_t cap) {
    if (ticks < 0) ticks = 0;
    const int64_t units = (ticks % int64_t{kTicksPerMinute}) / kGapUnitTicks +
                          (ticks / kTicksPerMinute) * (int64_t{kTicksPerMinute} / kGapUnitTicks);
    return std::clamp<int64_t>(units, 1, std::max<int64_t>(1, cap));
}

TClusteringResult ClusteringIndex(TDisplaySession& s, UserInterface& ui, int slot) {
    TClusteringResult result;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open) return result;

    // First pass: minutes and train starts give the cap of a gap.
    TProgressMarks marks;
    marks.Start(ui, f);
    SeekAllSlots(s, ui, s.RangeStartMin, 0);
    int64_t minutes = 0, trains = 0;
    // The class limit starts and restarts at 4 on each minute record, so only a class above 4
    // counts as a train start.
    int g = 4;
    while (f.InPlay) {
        ReadNext(s, ui, slot);
        // Record type 255 ends the data.
        if (!f.InPlay || f.NRtypeN == 255) break;
        if (f.NRtypeN == 254) {
            ++minutes;
            g = 4;
            marks.Pass(ui, f.NrTime.Mn);
        } else if (f.NRtypeN < 128 && f.NRtypeN > g) {
            g = f.NRtypeN;
            ++trains;
        }
    }
    // Minutes times 256 per train, but never below 3000: 600 minutes with 100 trains give 1536, so
    // the cap is 3000.
    const int64_t cap = std::max<int64_t>(minutes * 256 / std::max<int64_t>(1, trains), 3000);

    // Second pass: the gaps, each paired with the one before it.
    marks.Start(ui, f);
    SeekAllSlots(s, ui, s.RangeStartMin, 0);
    // Starting at 0 means the first start only sets lastStart; after an ON minute g is 4, so gaps
    // still run across minute records.
    g = 0;
    int64_t previous = 0, sMin = 0, sMax = 0, n = 0, lastStart = 0;
    while (f.InPlay) {
        ReadNext(s, ui, slot);
        if (!f.InPlay || f.NRtypeN == 255) break;
        if (f.NRtypeN == 254) {
            marks.Pass(ui, f.NrTime.Mn);
            g = 4;
            if (!f.MinON) { // an OFF minute breaks the chain of gaps
                previous = 0;
                g = 0;
            }
            continue;
        }
        if (f.NRtypeN >= 128 || f.NRtypeN <= g) continue;
        const int64_t start = TicksOf(f.NrTime);
        if (g > 0) {
            const int64_t r = GapUnits(start - lastStart, cap);
            // Each gap is paired with the one before it; the index is the sum of the larger of
            // each pair over the sum of the smaller, so it is 1 when neighbouring gaps are equal
            // and grows as they differ.
            if (previous > 0) {
                sMin += std::min(r, previous);
                sMax += std::max(r, previous);
                ++n;
            }
            previous = r;
        }
        lastStart = start;
        g = f.NRtypeN;
    }
    // A zero sum of smaller gaps is taken as 1.
    result.Value =
        static_cast<float>(static_cast<double>(sMax) / static_cast<double>(sMin == 0 ? 1 : sMin));
    result.N = n;
    return result;
}

void AssessClusteringBtnClick(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TCanvas& canvas = c.canvas;
    // Each open ZB3 slot is measured and labelled in its own band.
    for (int slot = 1; slot <= kMaxSlots; ++slot) {
        const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
        if (!f.Open || f.FileType != ftZB3) continue;
        const TClusteringResult r = ClusteringIndex(s, c.ui, slot);
        canvas.Font.Height = 25;
        canvas.Font.Colour = clGray;
        canvas.Brush = TCanvasBrush{clBlack, bsSolid};
        std::string text;
        // Fewer than 21 gap pairs print the count instead of a value.
        if (r.N < 21) {
            text = "Too few detections (" + std::to_string(r.N) + ")";
        } else {
            char value[32];
            std::snprintf(value, sizeof value, "%.3f", static_cast<double>(r.Value));
            text = std::string("TIC value = ") + value + "\t" + "   N= " + std::to_string(r.N);
        }
        // The text goes 50 pixels above the slot's band offset.
        canvas.TextOut(60, s.Display.Geometry.Band[static_cast<size_t>(slot)].YOffset - 50, text);
    }
    // The progress ends once, after every slot.
    c.ui.ProgressEnd("");
}

} // namespace zebo
