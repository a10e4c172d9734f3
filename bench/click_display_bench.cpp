// Click display benchmark: draws the screen of a data file's densest minute at a high
// resolution in every Y view of the click display, onto a canvas that only counts what it is
// asked to draw, and compares each draw with seeking and reading the same records through the
// reader alone (no drawing).
//
//   click_display_bench FILE [--rounds N] [--width PIXELS]
//
// The display is laid out for a window PIXELS wide (default 1920: an 1836-pixel display).
#include "core/display/canvas.h"
#include "core/display/display_context.h"
#include "core/display/screen_drawer.h"
#include "core/display/screen_model.h"
#include "core/display/y_axis.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/silent_user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zebo;
using Clock = std::chrono::steady_clock;

// A canvas that draws nothing and counts the operations, so that the times are the display's
// own and the drawing cannot be optimised away.
class TCountingCanvas : public TCanvas {
public:
    int64_t Ops = 0;
    void MoveTo(int x, int y) override {
        penX_ = x;
        penY_ = y;
        ++Ops;
    }
    void LineTo(int x, int y) override { MoveTo(x, y); }
    void FillRect(const TRect&) override { ++Ops; }
    void Rectangle(const TRect&) override { ++Ops; }
    void TextOut(int, int, const std::string&) override { ++Ops; }
    int TextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 7; }
};

double Millis(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The minute with the most clicks, and its count.
std::pair<int64_t, int64_t> DensestMinute(Session& s, UserInterface& ui) {
    TFileRec& f = s.Fs[1];
    SeekSlot(s, ui, 1, f.FirstLoggedMin, 0);
    std::map<int64_t, int64_t> counts;
    for (; f.InPlay; ReadNext(s, ui, 1))
        if (f.NRtypeN <= 127) ++counts[f.NrTime.Mn];
    std::pair<int64_t, int64_t> best{f.FirstLoggedMin, 0};
    for (const auto& [minute, n] : counts)
        if (n > best.second) best = {minute, n};
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: click_display_bench FILE [--rounds N] [--width PIXELS]\n");
        return 2;
    }
    const std::string path = argv[1];
    int rounds = 5;
    int width = 1920;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
        if (a == "--width") width = std::max(400, std::atoi(argv[i + 1]));
    }

    TSilentUi ui{true};
    Session s;
    StartUpFilters(s);
    if (!OpenFileIntoSlot(s, ui, path, 1)) return 1;
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    s.Display.LayoutInputs.ClientWidth = width;
    s.Display.LayoutInputs.ClientHeight = 1000;
    LayOutDisplay(s);
    const auto [minute, clicks] = DensestMinute(s, ui);
    std::printf("densest minute %lld: %lld clicks; display %d pixels wide\n",
                static_cast<long long>(minute), static_cast<long long>(clicks),
                s.Display.Geometry.DisplayWidth);

    TCountingCanvas canvas;
    TDisplayHost host;
    TDataScreenDrawer drawer;
    TDisplayContext c{s, ui, canvas, host, drawer};

    const TYaxisType views[] = {tyAvFreq, tyNcyc, tyBW, tyMaxPk, tyEnvelope, tyICIs, tyPRFs};
    const char* names[] = {"kHz",      "cycles",   "bandwidth", "amplitude",
                           "envelope", "interval", "rate"};
    for (TDisplay resolution : {td100Ms, td10Ms, td1Ms}) {
        s.Display.Screen.Zoom = TZoomLevel(resolution);
        // The reader alone over the same screen: every record up to its end (both timings start
        // after the seek).
        std::vector<double> readTimes;
        int64_t records = 0;
        for (int r = 0; r < rounds; ++r) {
            SeekAllSlots(s, ui, minute, 0);
            const auto t0 = Clock::now();
            const TRecTime end =
                AddTicks(TRecTime{static_cast<int32_t>(minute), 0}, ScreenSpanTicks(s.Display));
            records = 0;
            for (TFileRec& f = s.Fs[1]; f.InPlay && TimeBefore(f.NrTime, end); ReadNext(s, ui, 1))
                ++records;
            readTimes.push_back(Millis(t0, Clock::now()));
        }
        const double read = Median(readTimes);
        std::printf("\n%s a pixel: %lld records on the screen; reading them alone %.3f ms\n",
                    ResolutionInfo(resolution).LabelText, static_cast<long long>(records), read);
        std::printf("  %-10s %10s %10s %12s %8s\n", "view", "clicks", "draw ms", "ns a click",
                    "x read");
        for (size_t v = 0; v < std::size(views); ++v) {
            s.Fs[1].FileYaxisType = views[v];
            std::vector<double> times;
            for (int r = 0; r < rounds; ++r) {
                SeekAllSlots(s, ui, minute, 0);
                s.Display.Screen.RequestedStart = TRecTime{static_cast<int32_t>(minute), 0};
                const auto t0 = Clock::now();
                drawer.DrawClickScreen(c);
                times.push_back(Millis(t0, Clock::now()));
            }
            const double ms = Median(times);
            const int64_t shown = s.Display.Counts.ClicksInThisScreen[1];
            std::printf("  %-10s %10lld %10.3f %12.1f %8.2f\n", names[v],
                        static_cast<long long>(shown), ms,
                        shown > 0 ? ms * 1e6 / static_cast<double>(shown) : 0.0,
                        read > 0 ? ms / read : 0.0);
        }
    }
    std::printf("\n(canvas operations counted: %lld)\n", static_cast<long long>(canvas.Ops));
    return 0;
}
