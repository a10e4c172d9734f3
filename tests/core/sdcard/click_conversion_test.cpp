#include "card_fixture.h"

#include "core/sdcard/click_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace zebo {
namespace {

using test::TRawClick;

struct TConversionCase {
    const char* Name;
    TRawClick Raw;
    int NextAmplitude;
    int Generation;
    std::array<uint8_t, 10> Expected;
};

TRawClick Raw(uint32_t time, int cycles, int bw, int d, int endCode, int amp, int a, int b) {
    TRawClick c;
    c.Time = time;
    c.Cycles = static_cast<uint8_t>(cycles); // written as cycles - 1; 256 wraps to s3 = 255
    c.Bandwidth = static_cast<uint8_t>(bw);
    c.Duration = d;
    c.EndCode = static_cast<uint8_t>(endCode);
    c.Amplitude = static_cast<uint8_t>(amp);
    c.A = static_cast<uint8_t>(a);
    c.B = static_cast<uint8_t>(b);
    return c;
}

TEST(ClickConversion, RawClicksBecomeZB1Records) {
    const TConversionCase cases[] = {
        // 12 cycles, D 115: o = 307, 40000 div 307 = 130 kHz; end 5000 div 38 = 131.
        {"porpoise click",
         Raw(100'000, 12, 3, 115, 14, 80, 20, 40),
         80,
         2,
         {0x01, 0x86, 0xA0, 12, 3, 130, 131, 80, 16 | (1 << 5), 0}},
        // s3 = 255 is 255 cycles; s6 = 0 ends at 10 kHz; amplitude 0 is stored as 1.
        {"255 cycles, no end period",
         Raw(5, 256, 0, 100, 0, 0, 0, 0),
         9,
         0,
         {0, 0, 5, 255, 0, 136, 10, 1, 0x17, 0}},
        // n = 3, D = 0: o = 24, 5000 div 24 = 208.
        {"three cycles, no duration",
         Raw(7, 3, 5, 0, 30, 200, 50, 10),
         -1,
         1,
         {0, 0, 7, 3, 5, 208, 92, 200, 0x40, 0}},
        // One cycle: o = D - 24 < 1, no frequency: the end period gives it. A clipped click
        // followed by another keeps 255.
        {"no duration frequency",
         Raw(9, 1, 7, 10, 14, 255, 10, 200),
         255,
         2,
         {0, 0, 9, 1, 7, 131, 131, 255, 31, 0}},
        // Two cycles and D = 0 give no frequency either; the end code 0 still stands in (208).
        {"two cycles, end code 0",
         Raw(9, 2, 9, 0, 0, 5, 1, 1),
         5,
         2,
         {0, 0, 9, 2, 9, 208, 10, 5, 17, 0}},
        // 40000 div 200 = 200 kHz exactly: class 1. A lone clipped click is stored as 254.
        {"200 kHz, clipped once",
         Raw(11, 12, 1, 8, 1, 255, 100, 100),
         254,
         0,
         {0, 0, 11, 12, 1, 200, 200, 254, 0x26, 1}},
        // (4 - 2) * 5000 div 50 = 200 with four cycles; nothing after it: 255 stays.
        {"200 kHz from few cycles, last byte read",
         Raw(12, 4, 1, 2, 1, 255, 100, 20),
         -1,
         2,
         {0, 0, 12, 4, 1, 200, 200, 255, 7 | (7 << 5), 1}},
        // The high bits of D sit in s4: D = 3 * 256 + 50 = 818; 40000 div 1010 = 39.
        {"long duration, generation 0 envelope",
         Raw(0xB70000, 15, 2, 818, 100, 90, 10, 45),
         0,
         0,
         {0xB7, 0, 0, 15, 2, 39, 40, 90, 0x2B, 0}},
        {"generation 1 envelope, rising",
         Raw(13, 15, 2, 818, 100, 90, 10, 45),
         0,
         1,
         {0, 0, 13, 15, 2, 39, 40, 90, 0x9F, 0}},
    };
    for (const TConversionCase& c : cases) {
        const auto raw = c.Raw.Bytes();
        std::array<uint8_t, 10> out{};
        ConvertRawClick(raw.data(), c.NextAmplitude, c.Generation, out.data());
        EXPECT_EQ(out, c.Expected) << c.Name;
    }
}

// The envelope code as written out, with plain divisions.
int ReferenceEnvelope(int a, int b, int amp, int generation) {
    switch (generation) {
    case 0: {
        const int low =
            a < b ? std::min(15, b / std::max(a, 1) + 7) : std::max(0, 7 - a / std::max(b, 1));
        return low | std::min(15, amp / std::max(b, 1)) << 4;
    }
    case 1: {
        const int low = a < b ? std::min(15, 2 * b / std::max(a, 1) + 6)
                              : std::max(0, 6 - 2 * a / std::max(b, 1));
        return low | std::min(15, amp / std::max(a, 1)) << 4;
    }
    default: {
        const int low =
            a < b ? std::min(31, 3 * b / (a + 10) + 12) : std::max(0, 17 - 3 * a / (b + 10));
        return low | std::clamp(2 * amp / (b + 5) - 2, 0, 7) << 5;
    }
    }
}

TEST(ClickConversion, EnvelopeCodesOfEveryByteValue) {
    TRawClick c = Raw(1, 12, 3, 115, 14, 1, 0, 0);
    for (int g = 0; g < 3; ++g)
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                for (const int amp : {1, 2, 7, 40, 99, 128, 200, 254, 255, a == 0 ? 1 : a}) {
                    c.Amplitude = static_cast<uint8_t>(amp);
                    c.A = static_cast<uint8_t>(a);
                    c.B = static_cast<uint8_t>(b);
                    const auto raw = c.Bytes();
                    std::array<uint8_t, 10> out{};
                    ConvertRawClick(raw.data(), 255, g, out.data());
                    ASSERT_EQ(out[8], ReferenceEnvelope(a, b, amp, g))
                        << "generation " << g << " A " << a << " B " << b << " amp " << amp;
                }
}

TEST(ClickConversion, MinuteMarkerKeepsTemperatureAndAngleOnly) {
    const uint8_t marker[6] = {254, 0, 1, 2, 77, 66};
    std::array<uint8_t, 10> out{};
    out.fill(9);
    ConvertMinuteMarker(marker, out.data());
    EXPECT_EQ(out, (std::array<uint8_t, 10>{0, 0, 0, 77, 66, 0, 0, 0, 0, 254}));
}

TEST(ClickConversion, HardwareGenerationByZeboNumber) {
    EXPECT_EQ(HardwareGeneration(400), 0);
    EXPECT_EQ(HardwareGeneration(401), 1);
    EXPECT_EQ(HardwareGeneration(488), 1);
    EXPECT_EQ(HardwareGeneration(489), 2);
}

} // namespace
} // namespace zebo
