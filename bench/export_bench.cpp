// Data export benchmark: exports a ZB3 file as detection-positive minutes by the hour
// (ExportDataFrom to a text file) and compares the time with one pass of the record reader over
// the same file with the same filters (SeekSlot to its first minute, ReadNext to its end).
//
//   export_bench FILE.ZB3 OUTFOLDER [--rounds N]
//
// The file is read once first, so that every timing reads it from the page cache. Each export
// writes its output in OUTFOLDER (replacing the one before).
#include "core/export/data_export.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/silent_user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace zebo;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One pass of the reader; returns the clicks delivered.
long long ReadOnce(Session& s, UserInterface& ui) {
    TFileRec& f = s.Fs[1];
    SeekSlot(s, ui, 1, f.FirstLoggedMin, 0);
    long long clicks = 0;
    while (f.InPlay) {
        ReadNext(s, ui, 1);
        if (f.InPlay && f.NRtypeN < 128) ++clicks;
    }
    return clicks;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: export_bench FILE.ZB3 OUTFOLDER [--rounds N]\n");
        return 2;
    }
    int rounds = 3;
    for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));

    Session s;
    TSilentUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true;
    if (!OpenFileIntoSlot(s, ui, argv[1], 1)) {
        std::fprintf(stderr, "export_bench: cannot open %s\n", argv[1]);
        return 1;
    }
    s.Export.FileOrJotter = 0;
    s.Export.OutputFolder = argv[2];
    s.Export.OverwriteExisting = true;
    ExpWhatRadioGpClick(s, ui, 0);
    ExpPeriodRadioGpClick(s, ui, 2);

    const TFileRec& f = s.Fs[1];
    std::printf("file: %lld minutes\n",
                static_cast<long long>(f.LastLoggedMin - f.FirstLoggedMin + 1));
    const long long clicks = ReadOnce(s, ui); // into the page cache, and mapped
    std::printf("clicks that pass the start-up filters: %lld\n", clicks);

    std::vector<double> read, exported, written;
    long long lines = 0;
    for (int r = 0; r < rounds; ++r) {
        Clock::time_point a = Clock::now();
        ReadOnce(s, ui);
        Clock::time_point b = Clock::now();
        read.push_back(Seconds(a, b));

        s.ExportOutput.OutputStarted = false;
        a = Clock::now();
        const TExportResult res = ExportDataFrom(s, ui, 1);
        const Clock::time_point lastLine = Clock::now();
        const bool kept = FinishExportOutput(s, ui, res.Ok());
        b = Clock::now();
        written.push_back(Seconds(a, lastLine));
        if (!res.Ok() || !kept) {
            std::fprintf(stderr, "export_bench: export failed: %s\n", res.Reason.c_str());
            return 1;
        }
        lines = res.Lines;
        exported.push_back(Seconds(a, b));
        std::printf("round %d: reader %.3f s, export %.3f s\n", r + 1, read.back(),
                    exported.back());
    }
    const double mr = Median(read), me = Median(exported), mw = Median(written);
    std::printf("export: %lld lines (DPM by the hour)\n", lines);
    std::printf("median reader pass %.3f s, median export %.3f s, ratio %.2f (target 1.5)\n", mr,
                me, me / mr);
    // The output is synced and renamed when complete: a fixed cost of the file system's.
    std::printf("to the last line (before the sync and rename) %.3f s, ratio %.2f\n", mw, mw / mr);
    return 0;
}
