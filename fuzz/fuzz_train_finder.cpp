// Feeds arbitrary bytes to the train finder as the records of a ZB2 file (after a valid header):
// the minute index is taken from the records as the batch takes it without a map, and the ZB3
// file is written. Byte 0 chooses the grading (the detector's own, or every train Mod and
// 'Dolphins', which takes every train through the writer and the dolphin minutes) and options.
#include "core/datafiles/header.h"
#include "core/detector/detector_batch.h"
#include "core/detector/train_finder.h"
#include "core/detector/train_table.h"
#include "core/detector/zb3_records.h"
#include "core/session/session.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/silent_user_interface.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zebo;

class TModDolphins : public TTrainGrading {
public:
    void MapQualityClass(TC2rec& t, const TFinderMinute&, const TGradingEnv&) override {
        t.Qclass = 2;
    }
    void ClassifyMinute(TTrainTable& table, TFinderMinute&, const TGradingEnv&) override {
        for (int s = 1; s <= table.n; ++s) table[s].SpClass = spNN;
    }
};

struct TWorkFolder {
    std::string Path;
    TWorkFolder() {
        const auto p = std::filesystem::temp_directory_path() /
                       ("zebo-fuzz-finder-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        Path = p.string();
    }
    ~TWorkFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

const std::string& WorkFolder() {
    static const TWorkFolder folder;
    return folder.Path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t options = data[0];
    ++data;
    --size;

    THeader h = THeader::NewZB23(ftZB2);
    h.SetU32(256, 60'000'000);
    std::vector<uint8_t> bytes(h.Bytes.begin(), h.Bytes.end());
    bytes.insert(bytes.end(), data, data + size);
    bytes.insert(bytes.end(), 80, uint8_t{255});
    const std::string zb2 = WorkFolder() + "/f.ZB2";
    const std::string zb3 = WorkFolder() + "/f.ZB3";
    // New files for each input: a file cut to nothing and written again is flushed to the disk
    // when it is closed (the file system guards files replaced in place), which cost more than
    // the run itself.
    DeleteFile(zb2);
    DeleteFile(zb3);
    {
        TBinaryFile out;
        if (!out.Open(zb2, TBinaryFile::TMode::CreateOrTruncate).Ok()) return 0;
        if (!out.Write(bytes.data(), bytes.size()).Ok()) return 0;
    }

    Session s;
    TSilentUi ui;
    TFindTrainsInput in;
    in.ZB2Path = zb2;
    in.ZB2Header = h;
    in.ZB2MinStarts = LoadZB2MinuteIndex(zb2, h, static_cast<int64_t>(bytes.size()), s);
    in.ZB3Path = zb3;
    in.ZB3Header = MakeZB3Header(h);
    in.Params.SuppressBanding = (options & 2) != 0;
    in.Params.ExcludeBand0 = (options & 4) != 0;
    in.Params.ExcludeFreeRangers = (options & 8) != 0;
    in.Params.MinN = 3 + (options >> 4) % 4;
    in.SonarStarts = {0, 1, 3};
    TModDolphins mod;
    if (options & 1) in.Grader = &mod;
    // One train table for the whole run, reset for each input as a batch resets it for each
    // file: a new table (2 MB) for every input cost more than all the rest of a run.
    static TTrainTable table;
    in.Table = &table;
    TBinaryFile out;
    if (!out.Open(zb3, TBinaryFile::TMode::CreateOrTruncate).Ok()) return 0;
    if (!out.Write(in.ZB3Header.Data(), in.ZB3Header.Bytes.size()).Ok()) return 0;
    in.ZB3 = &out;
    TFindTrainsOutput result;
    const TFindTrainsStatus status = FindTrains(in, result, s, ui);
    int64_t length = 0;
    out.Size(length);
    // Whatever the input, a finished ZB3 file ends with its end marker.
    if (status != TFindTrainsStatus::WriteError) {
        uint8_t last = 0;
        size_t got = 0;
        out.ReadAt(length - 1, &last, 1, got);
        if (length < 800 || got != 1 || last != 255) __builtin_trap();
    }
    return 0;
}
