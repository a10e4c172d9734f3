// Record reader benchmark: reads every record of a data file through SeekSlot/ReadNext with no
// filters, and compares the time with reading the same bytes in 216,000-byte blocks without
// decoding them, and with two references: the same blocks decoded in a plain loop, and walked
// with one call a record that only moves the position. Then times seeks to random minutes of the
// mapped file and counts the block reads each one makes.
//
//   reader_bench FILE [--rounds N] [--seeks N] [--cold] [--start-up-filters]
//
// With --start-up-filters the reader applies the filter set a session starts with instead of
// ignoring the filters.
// The file is read once first, so that every timing reads it from the page cache; with --cold
// its pages are dropped from the cache before each timing, so that both read from the disk.
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/binary_file.h"
#include "core/shell/logger_values.h"
#include "core/shell/silent_user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"
#include "core/slots/record_reader.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <random>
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

// Read system calls made by this process so far (Linux), or -1.
long long ReadCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "syscr:") return value;
    return -1;
}

long PeakMemoryKB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Drops the file's pages from the page cache, so that the next read comes from the disk.
void EvictFromCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Reads the whole file in blocks of the reader's size; returns a sum of the bytes so that the
// reads cannot be left out.
bool SequentialRead(const std::string& path, uint64_t& sum, int64_t& bytes) {
    TBinaryFile f;
    if (!f.Open(path, TBinaryFile::TMode::Read).Ok()) return false;
    std::vector<uint8_t> buf(static_cast<size_t>(kDataBufSize));
    sum = 0;
    bytes = 0;
    for (;;) {
        size_t got = 0;
        if (!f.Read(buf.data(), buf.size(), got).Ok()) return false;
        if (got == 0) break;
        sum += buf[got - 1];
        bytes += static_cast<int64_t>(got);
    }
    return true;
}

struct TCounts {
    int64_t Clicks = 0;
    int64_t Minutes = 0;
};

TCounts ReadEveryRecord(Session& s, UserInterface& ui) {
    TCounts c;
    TFileRec& f = s.Fs[1];
    SeekSlot(s, ui, 1, f.FirstLoggedMin, 0);
    if (f.InPlay) ++c.Minutes;
    for (;;) {
        ReadNext(s, ui, 1);
        if (!f.InPlay) break;
        if (f.NRtypeN == 254)
            ++c.Minutes;
        else
            ++c.Clicks;
    }
    return c;
}

// Where the reader's time goes. Both walks read the file's records in the reader's blocks
// (whole records a block) from the header's end. DecodeLoop decodes every ZB1 click as the
// reader does (start tick, bandwidth limit, amplitude in Pa) in a plain loop over each block,
// its state in registers; it is the floor of decoding in batches. CallPerRecord makes one call
// per record to a function that does no more than ReadNext must on any record: check that the
// record is in the buffer, take its class byte, and move the position, kept in memory; it is
// the floor of a reader that delivers one record a call.
struct TWalk {
    const uint8_t* Buf = nullptr;
    int Posn = 0;
    int NumRead = 0;
    int RecBytes = 10;
    int Cls = 0;
};

bool StepOneRecord(TWalk& w) {
    if (w.Posn + w.RecBytes > w.NumRead) return false;
    w.Cls = w.Buf[w.Posn + w.RecBytes - 1];
    w.Posn += w.RecBytes;
    return true;
}

template <typename TBlock>
bool WalkBlocks(const std::string& path, int headerSize, int recBytes, TBlock&& block) {
    TBinaryFile f;
    if (!f.Open(path, TBinaryFile::TMode::Read).Ok()) return false;
    std::vector<uint8_t> buf(static_cast<size_t>(kDataBufSize / recBytes * recBytes));
    for (int64_t pos = headerSize;;) {
        size_t got = 0;
        if (!f.ReadAt(pos, buf.data(), buf.size(), got).Ok()) return false;
        if (got < static_cast<size_t>(recBytes)) break;
        block(buf.data(), static_cast<int>(got / static_cast<size_t>(recBytes)) * recBytes);
        pos += static_cast<int64_t>(got);
    }
    return true;
}

uint64_t DecodeLoop(const std::string& path, int headerSize, int recBytes) {
    const std::array<int, 256>& periods = PeriodTable();
    std::array<double, 256> pascals{};
    for (int k = 0; k < 256; ++k) pascals[static_cast<size_t>(k)] = MaxPascalsOf(1, k);
    uint64_t sum = 0;
    WalkBlocks(path, headerSize, recBytes, [&](const uint8_t* buf, int n) {
        for (int p = 0; p < n; p += recBytes) {
            const uint8_t* r = buf + p;
            if (r[recBytes - 1] >= 128) continue;
            const int ncyc = r[3], bwByte = r[4], khz = r[5];
            const int tick =
                static_cast<int>((uint32_t{r[0]} << 16) | (uint32_t{r[1]} << 8) | r[2]);
            const int start = std::max(1, tick - ((ncyc * periods[static_cast<size_t>(khz)]) >> 3));
            const int capMask = -static_cast<int>(khz / 10 + bwByte > 22);
            const int bw = bwByte ^ ((bwByte ^ std::max(5, 17 - khz / 10)) & capMask);
            const float pa = static_cast<float>(r[7] * pascals[static_cast<size_t>(khz)]);
            sum += static_cast<uint64_t>(start + bw + r[6] + r[8]) + static_cast<uint64_t>(pa);
        }
    });
    return sum;
}

uint64_t CallPerRecord(const std::string& path, int headerSize, int recBytes) {
    // Called through a volatile pointer, so that the compiler cannot inline it or see into it.
    bool (*volatile step)(TWalk&) = StepOneRecord;
    uint64_t sum = 0;
    TWalk w;
    w.RecBytes = recBytes;
    WalkBlocks(path, headerSize, recBytes, [&](const uint8_t* buf, int n) {
        w.Buf = buf;
        w.Posn = 0;
        w.NumRead = n;
        while (step(w)) sum += static_cast<uint64_t>(w.Cls);
    });
    return sum;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: reader_bench FILE [--rounds N] [--seeks N] [--cold] "
                             "[--start-up-filters]\n");
        return 2;
    }
    const std::string path = argv[1];
    int rounds = 3;
    int seeks = 1000;
    bool cold = false;
    bool startUpFilters = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cold") cold = true;
        if (a == "--start-up-filters") startUpFilters = true;
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        if (a == "--seeks" && i + 1 < argc) seeks = std::max(1, std::atoi(argv[++i]));
    }

    uint64_t sum = 0;
    int64_t bytes = 0;
    if (!SequentialRead(path, sum, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    Session s;
    TSilentUi ui{true};
    StartUpFilters(s);
    if (!OpenFileIntoSlot(s, ui, path, 1)) return 1;
    if (!startUpFilters) FilterBoxClick(s, ui, fbIgnoreFilters, true);
    const long memoryOpened = PeakMemoryKB();

    // Wall-clock times, and the processor time of this process (user and system), which other
    // work on the machine does not inflate.
    std::vector<double> sequential, reader, sequentialCpu, readerCpu;
    TCounts counts;
    for (int r = 0; r < rounds; ++r) {
        if (cold) EvictFromCache(path);
        const std::clock_t ca = std::clock();
        const Clock::time_point a = Clock::now();
        SequentialRead(path, sum, bytes);
        const std::clock_t cb0 = std::clock();
        const Clock::time_point b0 = Clock::now();
        if (cold) EvictFromCache(path);
        const std::clock_t cb = std::clock();
        const Clock::time_point b = Clock::now();
        counts = ReadEveryRecord(s, ui);
        const std::clock_t cc = std::clock();
        const Clock::time_point c = Clock::now();
        sequential.push_back(Seconds(a, b0));
        reader.push_back(Seconds(b, c));
        sequentialCpu.push_back(static_cast<double>(cb0 - ca) / CLOCKS_PER_SEC);
        readerCpu.push_back(static_cast<double>(cc - cb) / CLOCKS_PER_SEC);
        std::printf("round %d: sequential %.3f s (processor %.3f s)   reader %.3f s (processor "
                    "%.3f s)\n",
                    r + 1, sequential.back(), sequentialCpu.back(), reader.back(),
                    readerCpu.back());
    }
    const long memoryRead = PeakMemoryKB();
    std::vector<double> decodeLoop, callLoop;
    uint64_t walkSum = 0;
    for (int r = 0; r < rounds; ++r) {
        if (cold) EvictFromCache(path);
        const std::clock_t c0 = std::clock();
        walkSum += DecodeLoop(path, s.Fs[1].HeaderSize, s.Fs[1].RecBytes);
        const std::clock_t c1 = std::clock();
        if (cold) EvictFromCache(path);
        const std::clock_t c2 = std::clock();
        walkSum += CallPerRecord(path, s.Fs[1].HeaderSize, s.Fs[1].RecBytes);
        const std::clock_t c3 = std::clock();
        decodeLoop.push_back(static_cast<double>(c1 - c0) / CLOCKS_PER_SEC);
        callLoop.push_back(static_cast<double>(c3 - c2) / CLOCKS_PER_SEC);
    }
    const double seq = Median(sequential);
    const double rd = Median(reader);
    const double seqCpu = Median(sequentialCpu);
    const double rdCpu = Median(readerCpu);
    std::printf("file: %.1f MB, %lld clicks delivered in %lld minutes (checksum %llu)\n",
                static_cast<double>(bytes) / 1e6, static_cast<long long>(counts.Clicks),
                static_cast<long long>(counts.Minutes), static_cast<unsigned long long>(sum % 997));
    std::printf("sequential 216,000-byte blocks:  %.3f s  (%.0f MB/s, median of %d)\n", seq,
                static_cast<double>(bytes) / 1e6 / seq, rounds);
    std::printf("SeekSlot/ReadNext, %s:   %.3f s  (%.1f ns a record, median of %d)\n",
                startUpFilters ? "start-up filters" : "no filters", rd,
                rd * 1e9 / static_cast<double>(std::max<int64_t>(1, bytes / s.Fs[1].RecBytes)),
                rounds);
    std::printf("ratio reader/sequential:         %.2f\n", rd / seq);
    std::printf("processor time: sequential %.3f s, reader %.3f s, ratio %.2f\n", seqCpu, rdCpu,
                rdCpu / std::max(seqCpu, 1e-6));
    std::printf("processor time of the same blocks decoded in a plain loop: %.3f s (ratio %.2f); "
                "with one call a record that only moves the position: %.3f s (ratio %.2f) "
                "(checksum %llu)\n",
                Median(decodeLoop), Median(decodeLoop) / std::max(seqCpu, 1e-6), Median(callLoop),
                Median(callLoop) / std::max(seqCpu, 1e-6),
                static_cast<unsigned long long>(walkSum % 997));
    std::printf("peak memory: %.1f MB after opening, %.1f MB after reading\n",
                static_cast<double>(memoryOpened) / 1024, static_cast<double>(memoryRead) / 1024);

    // The first seek past the first minute maps the file (loading its map file when it has a
    // valid one); every seek after that goes straight to its minute.
    TFileRec& f = s.Fs[1];
    const Clock::time_point m0 = Clock::now();
    const bool scanned = MapSlot(s, ui, 1, s.RefreshMapFiles);
    const Clock::time_point m1 = Clock::now();
    const Clock::time_point m2 = Clock::now();
    MapSlot(s, ui, 1, true);
    std::printf("scan of the class bytes: %.3f s\n", Seconds(m2, Clock::now()));
    std::printf("mapping: %.3f s (%s), %d minutes, index %.1f KB\n", Seconds(m0, m1),
                scanned ? "scanned" : "map file loaded", f.MinStartsWritten,
                static_cast<double>(f.MinStarts.capacity() * sizeof(int64_t)) / 1024);
    std::mt19937_64 random(1);
    std::uniform_int_distribution<int64_t> minute(f.FirstLoggedMin, f.LastLoggedMin);
    const long long calls0 = ReadCalls();
    const Clock::time_point s0 = Clock::now();
    int64_t inPlay = 0;
    for (int i = 0; i < seeks; ++i) {
        SeekSlot(s, ui, 1, minute(random), 0);
        inPlay += f.InPlay ? 1 : 0;
    }
    const Clock::time_point s1 = Clock::now();
    const long long calls1 = ReadCalls();
    std::printf("seek to a random minute: %.1f us each (%lld of %d in play)",
                Seconds(s0, s1) * 1e6 / seeks, static_cast<long long>(inPlay), seeks);
    if (calls0 >= 0 && calls1 >= 0)
        std::printf(", %.2f block reads each", static_cast<double>(calls1 - calls0) / seeks);
    std::printf("\n");
    std::printf("peak memory at the end: %.1f MB\n", static_cast<double>(PeakMemoryKB()) / 1024);
    return 0;
}
