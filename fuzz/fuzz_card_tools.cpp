// Feeds arbitrary bytes to the card tools as DATA0.DEK (and DATA1.DEK): the logging summary of
// the header block, the checks that come before a card is written, the block viewer and the
// verifier of both files' streams all see outside input here. Nothing is erased or archived.
#include "core/sdcard/card_block.h"
#include "core/sdcard/card_checks.h"
#include "core/sdcard/card_summary.h"
#include "core/sdcard/card_verify.h"
#include "core/shell/binary_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zebo;

// The folder of the card, removed when the run ends.
struct TWorkFolder {
    std::string Path;
    TWorkFolder() {
        const auto p = std::filesystem::temp_directory_path() /
                       ("zebo-fuzz-card-tools-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        Path = p.string();
    }
    ~TWorkFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    TBinaryFile f;
    if (f.Open(path, TBinaryFile::TMode::CreateOrTruncate).Ok()) f.Write(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TWorkFolder folder;
    const std::string& dir = folder.Path;
    if (size < 2) return 0;
    // Byte 0 says where DATA0.DEK ends and DATA1.DEK begins (none when 255).
    const size_t split = data[0] == 255 ? size - 1 : (size - 1) * data[0] / 255;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WriteFile(dir + "/DATA0.DEK", data + 1, split);
    if (data[0] != 255) WriteFile(dir + "/DATA1.DEK", data + 1 + split, size - 1 - split);

    std::vector<uint8_t> header(512, 0);
    std::copy_n(data + 1, std::min<size_t>(split, header.size()), header.begin());
    TRegisteredGains gains;
    gains.HighestNumber = 1000;
    gains.Gains[500] = 9;
    LoggingSummaryLines(header.data(), gains, std::string("slot"));
    CheckCardByContent(dir + "/DATA0.DEK");
    BlockLines(dir + "/DATA0.DEK", 1 + data[size - 1] % 4);
    for (const char* name : {"/DATA0.DEK", "/DATA1.DEK"})
        VerifyDataFile(dir + name, [](const TCodeError&) {});
    return 0;
}
