#pragma once

// Small cards on disk for the card tool tests: a DATA0 header block, stream records, and DATA
// files of chosen sizes.

#include "core/sdcard/card_header.h"
#include "support/fixture_builder.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zebo::test {

// A DATA0 header block of Zebo `zebo` ("" leaves bytes 164..167 zero).
inline std::vector<uint8_t> CardHeaderBlock(const char* zebo = "1234") {
    std::vector<uint8_t> h(kCardHeaderSize, 0);
    if (std::strlen(zebo) == 4) std::memcpy(h.data() + 164, zebo, 4);
    h[100] = 7; // any byte of the logger's own, so that two cards differ only where told
    return h;
}

// Stream records.
inline void AddMarker(std::vector<uint8_t>& s, uint32_t counter) {
    s.insert(s.end(), {254, static_cast<uint8_t>(counter >> 16), static_cast<uint8_t>(counter >> 8),
                       static_cast<uint8_t>(counter), 100, 60});
}
// A click of `cycles` cycles (s3 = cycles - 1) and duration count `duration`.
inline void AddClick(std::vector<uint8_t>& s, uint32_t time, int cycles = 12, int duration = 115) {
    s.insert(s.end(), {static_cast<uint8_t>(time >> 16), static_cast<uint8_t>(time >> 8),
                       static_cast<uint8_t>(time), static_cast<uint8_t>(cycles - 1),
                       static_cast<uint8_t>(3 | ((duration >> 8) << 5)),
                       static_cast<uint8_t>(duration & 255), 14, 80, 20, 40});
}

// A card in `folder`: DATAn.DEK for each of `files` (bytes as given) and a SETUP.DEK.
inline void WriteCard(const std::string& folder, const std::vector<std::vector<uint8_t>>& files,
                      bool setup = true) {
    for (size_t n = 0; n < files.size(); ++n)
        WriteBytes(folder + "/DATA" + std::to_string(n) + ".DEK", files[n]);
    if (setup) {
        std::vector<uint8_t> s(512, 0);
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(i * 7);
        WriteBytes(folder + "/SETUP.DEK", s);
    }
}

// `blocks` 512-byte blocks of non-zero data; DATA0's starts with the header block.
inline std::vector<uint8_t> DataBytes(size_t blocks, uint8_t seed, bool header = false) {
    std::vector<uint8_t> b(blocks * 512);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(seed + i % 250 + 1);
    if (header) {
        const std::vector<uint8_t> h = CardHeaderBlock();
        std::copy(h.begin(), h.end(), b.begin());
    }
    return b;
}

} // namespace zebo::test
