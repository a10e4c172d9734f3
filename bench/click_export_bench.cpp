// Click details benchmark: exports every click of a ZB1 file (ExportClickDetails into one text
// file) and compares the time with one pass of the record reader over the same file with the
// same filters (SeekSlot to its first minute, ReadNext to its end).
//
//   click_export_bench FILE.ZB1 OUTFOLDER [--rounds N]
//
// The file is read once first, so that every timing reads it from the page cache. Each export
// writes OUTFOLDER/file_export.txt (replacing the one before).
#include "core/export/click_details.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/shell/silent_user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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

// One pass of the reader over the file; returns the clicks delivered.
long long ReadOnce(Session& s, UserInterface& ui, const std::string& path) {
    if (!OpenFileIntoSlot(s, ui, path, 1)) return -1;
    TFileRec& f = s.Fs[1];
    SeekSlot(s, ui, 1, f.FirstLoggedMin, 0);
    long long clicks = 0;
    while (f.InPlay) {
        ReadNext(s, ui, 1);
        if (f.InPlay && f.NRtypeN < 128) ++clicks;
    }
    CloseSlot(s, ui, 1);
    return clicks;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: click_export_bench FILE.ZB1 OUTFOLDER [--rounds N]\n");
        return 2;
    }
    int rounds = 3;
    for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    const std::string path = argv[1];
    const std::string out = std::string(argv[2]) + "/file_export.txt";

    Session s;
    TSilentUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true;
    const long long clicks = ReadOnce(s, ui, path); // into the page cache, and mapped
    if (clicks < 0) {
        std::fprintf(stderr, "click_export_bench: cannot open %s\n", path.c_str());
        return 1;
    }
    std::printf("clicks that pass the start-up filters: %lld\n", clicks);

    std::vector<double> read, exported, cpu;
    long long lines = 0;
    long long bytes = 0;
    for (int r = 0; r < rounds; ++r) {
        Clock::time_point a = Clock::now();
        ReadOnce(s, ui, path);
        Clock::time_point b = Clock::now();
        read.push_back(Seconds(a, b));

        DeleteFile(out);
        const std::clock_t c = std::clock();
        a = Clock::now();
        const TClickDetailsResult res = ExportClickDetails(s, ui, {path}, false, out);
        b = Clock::now();
        // The processor's time: the export without the wait for the disk (the table is synced
        // before it is renamed).
        cpu.push_back(static_cast<double>(std::clock() - c) / CLOCKS_PER_SEC);
        if (!res.Ok()) {
            std::fprintf(stderr, "click_export_bench: export failed: %s\n", res.Reason.c_str());
            return 1;
        }
        lines = res.Lines;
        bytes = FileSizeOnDisk(out, 0);
        exported.push_back(Seconds(a, b));
        std::printf("round %d: reader %.3f s, export %.3f s (processor %.3f s)\n", r + 1,
                    read.back(), exported.back(), cpu.back());
    }
    DeleteFile(out);
    const double mr = Median(read), me = Median(exported), mc = Median(cpu);
    std::printf("export: %lld click lines, %lld MB\n", lines, bytes / 1048576);
    std::printf("median reader pass %.3f s, median export %.3f s, ratio %.2f (target 3)\n", mr, me,
                me / mr);
    std::printf("median processor time of the export %.3f s, ratio %.2f\n", mc, mc / mr);
    return 0;
}
