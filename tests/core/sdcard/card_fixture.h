#pragma once

// Builds raw SD card files for the card tests: a DATA0 header block, then the byte stream of
// minute markers, clicks and blanks exactly as the logger writes them.

#include "core/datafiles/header.h"
#include "core/sdcard/card_header.h"
#include "support/fixture_builder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo::test {

struct TRawClick {
    uint32_t Time = 100'000; // ticks to the end of the click
    uint8_t Cycles = 12;     // written as cycles - 1
    uint8_t Bandwidth = 3;
    int Duration = 115;   // duration count D (11 bits)
    uint8_t EndCode = 14; // end-period code
    uint8_t Amplitude = 80;
    uint8_t A = 20, B = 40;

    std::array<uint8_t, 10> Bytes() const {
        return {static_cast<uint8_t>(Time >> 16),
                static_cast<uint8_t>(Time >> 8),
                static_cast<uint8_t>(Time),
                static_cast<uint8_t>(Cycles - 1),
                static_cast<uint8_t>((Bandwidth & 31) | ((Duration >> 8) << 5)),
                static_cast<uint8_t>(Duration & 255),
                EndCode,
                Amplitude,
                A,
                B};
    }
};

class TCardFixture {
public:
    TCardFixture() {
        header_.fill(0);
        SetZebo(1234);
        // Layout 1 settings: switch range 20..200, no OFF minutes, no delay, no click limit.
        THeader h;
        TLoggerSettings s;
        s.Layout = 1;
        s.SwitchNmin = 20;
        s.SwitchNmax = 200;
        EncodeLoggerSettings(s, h.Data());
        std::copy(h.Bytes.begin() + 64, h.Bytes.begin() + 128, header_.begin() + 64);
        TCardSummary sum;
        sum.BlocksWritten = 100;
        sum.OverallMinutes = 60;
        sum.LoggingMinutes = 60;
        EncodeCardSummary(sum, header_.data());
    }

    std::array<uint8_t, kCardHeaderSize>& Header() { return header_; }
    // The logger's count of blocks written; without it, the blocks the card's bytes fill (the
    // last one partly), as a logger that lost nothing says.
    TCardFixture& BlocksWritten(int64_t blocks) {
        blocks_ = blocks;
        return *this;
    }
    TCardFixture& SetZebo(int n) {
        THeader h;
        h.SetZeboNumber(n);
        std::copy(h.Bytes.begin() + 164, h.Bytes.begin() + 168, header_.begin() + 164);
        return *this;
    }
    // Settings of the layout of Zebo 1234.
    TCardFixture& Settings(const TLoggerSettings& s) {
        THeader h;
        std::copy(header_.begin(), header_.end(), h.Bytes.begin());
        EncodeLoggerSettings(s, h.Data());
        std::copy(h.Bytes.begin(), h.Bytes.begin() + kCardHeaderSize, header_.begin());
        return *this;
    }

    TCardFixture& Marker(uint32_t counter, uint8_t temp = 100, uint8_t angle = 60) {
        stream_.insert(stream_.end(), {254, static_cast<uint8_t>(counter >> 16),
                                       static_cast<uint8_t>(counter >> 8),
                                       static_cast<uint8_t>(counter), temp, angle});
        return *this;
    }
    TCardFixture& Click(const TRawClick& c = {}) {
        const auto b = c.Bytes();
        stream_.insert(stream_.end(), b.begin(), b.end());
        return *this;
    }
    TCardFixture& Blanks(int n, uint8_t fill = 255) {
        stream_.insert(stream_.end(), static_cast<size_t>(10 * n), fill);
        return *this;
    }
    TCardFixture& Raw(std::vector<uint8_t> bytes) {
        stream_.insert(stream_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Minutes of `clicks` clicks each, counters from `counter` on.
    TCardFixture& Minutes(int minutes, uint32_t counter, int clicks) {
        for (int m = 0; m < minutes; ++m) {
            Marker(counter + static_cast<uint32_t>(m));
            // Spread over the minute: every time below 12,000,000 ticks.
            const int spacing = 11'990'000 / std::max(clicks, 1);
            for (int k = 0; k < clicks; ++k) {
                TRawClick c;
                c.Time = static_cast<uint32_t>(1000 + k * spacing);
                Click(c);
            }
        }
        return *this;
    }

    const std::vector<uint8_t>& Stream() const { return stream_; }

    // DATA0.DEK (header + stream) in `folder`, or split into DATA files: `firstBytes` bytes of
    // the whole (header included) in DATA0, then files of `fileBytes` each.
    std::string Write(const std::string& folder, size_t firstBytes = 0,
                      size_t fileBytes = 0) const {
        std::vector<uint8_t> all(header_.begin(), header_.end());
        all.insert(all.end(), stream_.begin(), stream_.end());
        const int64_t blocks =
            blocks_ >= 0 ? blocks_
                         : std::max<int64_t>(2, static_cast<int64_t>(all.size() + 511) / 512);
        for (int i = 0; i < 4; ++i)
            all[static_cast<size_t>(131 - i)] = static_cast<uint8_t>(blocks >> (8 * i));
        if (firstBytes == 0 || firstBytes >= all.size()) {
            WriteBytes(folder + "/DATA0.DEK", all);
            return folder + "/DATA0.DEK";
        }
        size_t at = 0;
        for (int n = 0; at < all.size(); ++n) {
            const size_t len = std::min(all.size() - at, n == 0 ? firstBytes : fileBytes);
            WriteBytes(folder + "/DATA" + std::to_string(n) + ".DEK",
                       std::vector<uint8_t>(all.begin() + static_cast<ptrdiff_t>(at),
                                            all.begin() + static_cast<ptrdiff_t>(at + len)));
            at += len;
        }
        return folder + "/DATA0.DEK";
    }

private:
    std::array<uint8_t, kCardHeaderSize> header_{};
    std::vector<uint8_t> stream_;
    int64_t blocks_ = -1;
};

} // namespace zebo::test
