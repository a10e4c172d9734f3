// Feeds arbitrary bytes to the card tools as DATA0.DEK (and DATA1.DEK): the logging summary of
// the header block, the checks that come before a card is written, the block viewer and the
// verifier of both files' streams all see outside input here. Nothing is erased or archived.
#include "fuzz_card_folder.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TCardFolder folder("zebo-fuzz-card-tools");
    const std::string& dir = folder.Path;
    size_t split = 0;
    if (!fuzz::WriteCardFiles(dir, data, size, split)) return 0;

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
