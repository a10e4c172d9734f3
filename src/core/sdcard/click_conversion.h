#pragma once

#include "core/datafiles/zb1_format.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zebo {

// The logger writes 10-byte raw click records and 6-byte minute markers to its card; the upload
// turns them into 10-byte ZB1 records. A raw click's time is the tick at which the click ended.
inline constexpr int kRawClickBytes = 10;
inline constexpr int kMarkerBytes = 6;
inline constexpr uint8_t kMarkerByte = 254;

// The envelope encoding of a logger: 0 below Zebo 401, 1 for 401..488, 2 from 489.
int HardwareGeneration(int zeboNumber);

// The conversion's divisions, looked up: every click of a card goes through them. The
// frequency by cycles (counts of ten and more share one row) and o = D + 24 * min(n - 2, 8),
// the end frequency by its code, and both parts of the envelope code by the pair of bytes each
// comes from (the high part already in its place).
struct TConversionTables {
    static constexpr int kNoFrequency = 220; // the duration gave no usable frequency
    static constexpr int kMinO = -24;        // D = 0 with one cycle
    static constexpr int kMaxO = 7 * 256 + 255 + 24 * 8;
    std::array<std::array<uint8_t, kMaxO - kMinO + 1>, 11> Freq{};
    std::array<uint8_t, 256> EndFreq{};
    std::array<std::array<uint8_t, 65536>, 3> EnvLow{};  // [generation][A * 256 + B]
    std::array<std::array<uint8_t, 65536>, 3> EnvHigh{}; // [generation][amp * 256 + B or A]
    TConversionTables();
};
const TConversionTables& ConversionTables();

// One raw click (s[0..9]) into a ZB1 click record. `nextAmplitude` is byte 7 of the next raw
// record (the byte 10 places on), or -1 when that byte lies beyond the data read; it decides
// whether a clipped amplitude of 255 is kept (the click after it is clipped too) or stored as
// 254. `generation` is 0, 1 or 2.
inline void ConvertRawClick(const TConversionTables& t, const uint8_t* s, int nextAmplitude,
                            int generation, uint8_t* out) {
    const int n = s[3] == 255 ? 255 : s[3] + 1;
    const int d = ((s[4] >> 5) << 8) | s[5];
    const int o = d + 24 * (n < 10 ? n - 2 : 8);
    const int f = t.Freq[static_cast<size_t>(n < 10 ? n : 10)]
                        [static_cast<size_t>(o - TConversionTables::kMinO)];
    const uint8_t endF = t.EndFreq[s[6]];
    const int amp = s[7] == 0 ? 1 : s[7];
    const auto g = static_cast<size_t>(generation);
    const int highFrom = g == 1 ? s[8] : s[9];
    // The raw click's tick is the ZB1 time as it stands.
    out[zb1::kTime + 0] = s[0];
    out[zb1::kTime + 1] = s[1];
    out[zb1::kTime + 2] = s[2];
    out[zb1::kNcyc] = static_cast<uint8_t>(n);
    out[zb1::kBW] = s[4] & 31;
    out[zb1::kKHz] = f == TConversionTables::kNoFrequency ? endF : static_cast<uint8_t>(f);
    out[zb1::kEndFreq] = s[6] == 0 ? 10 : endF;
    out[zb1::kMaxPk] =
        static_cast<uint8_t>(amp == 255 && nextAmplitude >= 0 && nextAmplitude != 255 ? 254 : amp);
    out[zb1::kEnvelope] =
        static_cast<uint8_t>(t.EnvLow[g][static_cast<size_t>(s[8] << 8 | s[9])] |
                             t.EnvHigh[g][static_cast<size_t>(amp << 8 | highFrom)]);
    out[zb1::kClass] = f == 200 ? 1 : 0;
}
void ConvertRawClick(const uint8_t* s, int nextAmplitude, int generation, uint8_t* out);

// A minute marker (m[0..5]) into a ZB1 minute record: temperature and angle only; the logger's
// minute counter is not kept, since a ZB1 minute is counted from the file's first minute.
void ConvertMinuteMarker(const uint8_t* m, uint8_t* out);

// The kHz a raw click's duration count and cycles give before the end-period code stands in
// for values of 220 and more (exposed for the simulator, which inverts it).
int RawDurationKHz(int cycles, int durationCount);

} // namespace zebo
