// Count display benchmark: draws the low-resolution screens of a long ZB3 file (10 days, a week
// and a day a column) onto a canvas that only counts what it is asked to draw, and compares each
// draw with one plain pass of the reader over the same minutes (seek, then every delivered
// record, nothing counted or drawn), with the same filters.
//
//   count_display_bench FILE [--rounds N] [--width PIXELS] [--ignore-filters]
//   count_display_bench --repeat DEMO.ZB3 TIMES OUT.ZB3
//
// The second form makes a long file from a short one: the minutes of DEMO.ZB3 repeated TIMES
// times after its header (the last logged minute moved on), then its end marker.
#include "core/display/canvas.h"
#include "core/display/count_display.h"
#include "core/display/display_context.h"
#include "core/display/screen_model.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/big_endian.h"
#include "core/shell/binary_file.h"
#include "core/shell/silent_user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zebo;
using Clock = std::chrono::steady_clock;

// A canvas that draws nothing and counts the operations.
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

class TCountOnlyDrawer : public TScreenDrawer {
public:
    void DrawClickScreen(TDisplayContext&) override {}
    void DrawCountScreen(TDisplayContext& c, bool fromFastForward) override {
        DrawCountScreenContent(c, fromFastForward);
    }
};

double Millis(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The minutes from `first` to `last` read once through the reader; the records delivered.
int64_t PlainPass(Session& s, UserInterface& ui, int64_t first, int64_t last) {
    TFileRec& f = s.Fs[1];
    int64_t records = 0;
    SeekSlot(s, ui, 1, first, 0);
    while (f.InPlay && !(f.NRtypeN == 254 && f.NrTime.Mn > last)) {
        ++records;
        ReadNext(s, ui, 1);
    }
    return records;
}

int Repeat(const std::string& demo, int times, const std::string& out) {
    TSilentUi ui{true};
    Session s;
    if (!OpenFileIntoSlot(s, ui, demo, 1)) return 1;
    TFileRec& f = s.Fs[1];
    const int64_t minutes = f.LastLoggedMin - f.FirstLoggedMin + 1;
    const int64_t newLast = f.FirstLoggedMin + minutes * times - 1;
    std::vector<uint8_t> bytes(static_cast<size_t>(f.InFileSize));
    size_t got = 0;
    if (!f.Infile.ReadAt(0, bytes.data(), bytes.size(), got).Ok() || got != bytes.size()) return 1;
    // The records from the first minute record up to the end marker (class 255).
    const size_t rec = static_cast<size_t>(f.RecBytes);
    const size_t begin = static_cast<size_t>(f.MinStarts[0]);
    size_t end = static_cast<size_t>(f.MinStarts[static_cast<size_t>(minutes - 1)]);
    while (end + rec <= bytes.size() && bytes[end + rec - 1] != 255) end += rec;
    std::vector<uint8_t> header(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(begin));
    WriteBigEndian(header, 260, static_cast<uint32_t>(newLast), 4);
    WriteBigEndian(header, 276, static_cast<uint32_t>(newLast), 4);
    TBinaryFile o;
    if (!o.Open(out, TBinaryFile::TMode::CreateOrTruncate).Ok()) return 1;
    bool ok = o.Write(header.data(), header.size()).Ok();
    for (int t = 0; t < times && ok; ++t) ok = o.Write(bytes.data() + begin, end - begin).Ok();
    ok = ok && o.Write(bytes.data() + end, bytes.size() - end).Ok() && o.Close().Ok();
    std::printf("%s: %lld minutes, %.1f MB\n", out.c_str(), static_cast<long long>(minutes * times),
                static_cast<double>(header.size() + (end - begin) * static_cast<size_t>(times) +
                                    (bytes.size() - end)) /
                    1e6);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--repeat")
        return Repeat(argv[2], std::max(1, std::atoi(argv[3])), argv[4]);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: count_display_bench FILE [--rounds N] [--width PIXELS] "
                     "[--ignore-filters]\n       count_display_bench --repeat DEMO.ZB3 TIMES "
                     "OUT.ZB3\n");
        return 2;
    }
    const std::string path = argv[1];
    int rounds = 3;
    int width = 1920;
    bool ignoreFilters = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--ignore-filters") ignoreFilters = true;
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        if (a == "--width" && i + 1 < argc) width = std::max(400, std::atoi(argv[++i]));
    }

    TSilentUi ui{true};
    Session s;
    StartUpFilters(s);
    if (!OpenFileIntoSlot(s, ui, path, 1)) return 1;
    if (ignoreFilters) FilterBoxClick(s, ui, fbIgnoreFilters, true);
    TFileRec& f = s.Fs[1];
    s.RangeStartMin = f.FirstLoggedMin;
    s.RangeEndMin = f.LastLoggedMin;
    TDisplayState& d = s.Display;
    d.LayoutInputs.ClientWidth = width;
    d.LayoutInputs.ClientHeight = 1000;
    LayOutDisplay(s);
    const int columns = d.Geometry.LowResColumns;
    std::printf("%s: %lld minutes, %d columns, filters %s\n", path.c_str(),
                static_cast<long long>(f.LastLoggedMin - f.FirstLoggedMin + 1), columns,
                ignoreFilters ? "ignored" : "as at start-up");

    TCountingCanvas canvas;
    TDisplayHost host;
    TCountOnlyDrawer drawer;
    TDisplayContext c{s, ui, canvas, host, drawer};
    for (TDisplay res : {td10days, tdWk, tdDays}) {
        d.Screen.Zoom = TZoomLevel(res);
        const int64_t mpc = d.Screen.Zoom.MinutesPerColumn();
        const int64_t start = f.FirstLoggedMin - f.FirstLoggedMin % mpc;
        const int64_t last = std::min(f.LastLoggedMin, start + mpc * columns - 1);
        for (TYaxisType y : {tyAvFreq, tyQClass}) {
            f.FileYaxisType = y;
            std::vector<double> draw, plain;
            int64_t records = 0;
            for (int r = 0; r < rounds; ++r) {
                const Clock::time_point a = Clock::now();
                records = PlainPass(s, ui, start, last);
                const Clock::time_point b = Clock::now();
                canvas.Ops = 0;
                s.ScreenCursor = MinuteStart(start);
                SeekAllSlots(s, ui, start, 0);
                DrawCountScreenContent(c, false);
                const Clock::time_point e = Clock::now();
                plain.push_back(Millis(a, b));
                draw.push_back(Millis(b, e));
            }
            const double dm = Median(draw);
            const double pm = Median(plain);
            std::printf("%-8s %-10s %lld minutes, %lld records: count display %.1f ms, plain "
                        "reading pass %.1f ms, ratio %.2f (%lld canvas operations)\n",
                        ResolutionInfo(res).LabelText, y == tyAvFreq ? "kHz" : "Q classes",
                        static_cast<long long>(last - start + 1), static_cast<long long>(records),
                        dm, pm, pm > 0 ? dm / pm : 0.0, static_cast<long long>(canvas.Ops));
        }
    }
    return 0;
}
