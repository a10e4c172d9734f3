#include "core/detector/zb2_records.h"

#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"

#include <algorithm>

namespace zebo {

TZB2MinuteRec DecodeZB2MinuteRec(const uint8_t* r) {
    TZB2MinuteRec m;
    m.NofBands = r[0];
    m.MeanAmplitude = r[1];
    m.DegC = r[3];
    m.AngleN = r[4];
    m.Noise = r[5];
    m.LastClkTimeInMin = r[6];
    m.NClxInMin = static_cast<int>(BE16(r + 7));
    for (size_t i = 0; i < 5; ++i) {
        m.BandKHz[i] = r[12 + i];
        m.GapsBand[i] = r[26 + i];
        m.Nclstrs[i] = UnpackByte(r[31 + i]);
    }
    m.SonarCount = {r[17], r[18] & 15, r[18] >> 4, r[19] & 15, r[19] >> 4};
    m.SedNoiseKHz = r[21];
    return m;
}

int ClusterSlopeByte(const TClusterView& v) {
    if (v.NinClstr < 5) return 0;
    const int n = std::min(kAmpPlaces, v.NinClstr);
    const int half = n / 2;
    int front = 0;
    int back = 0;
    for (int p = 1; p <= half; ++p) front += v.Amps[static_cast<size_t>(p)];
    for (int p = (n % 2 == 1) ? half + 2 : half + 1; p <= n; ++p)
        back += v.Amps[static_cast<size_t>(p)];
    return std::min(255, 4 * front / (back + 4));
}

int ClusterDurationValue(const TClusterView& v, int32_t clickTime) {
    if (v.NinClstr == 1 || v.EndTime < clickTime + 100) return 0;
    return std::max(1, (v.EndTime - clickTime) / 4);
}

int FrequencyFlagsByte(int cF105m, int cF120p) {
    while (cF105m >= 16 || cF120p >= 16) {
        cF105m >>= 1;
        cF120p >>= 1;
    }
    return cF105m + 16 * cF120p;
}

namespace {

uint8_t B(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

void WriteView(const TClusterView& v, int32_t time, uint8_t* out, int k) {
    out[k + 0] = B(std::max(1, std::min(255, v.NinClstr)));
    out[k + 1] = B(ClusterSlopeByte(v));
    out[k + 2] = B(std::min(7, v.cFusedClks) * 32 + std::min(31, std::max(0, v.UPsteps)));
    const int dur = ClusterDurationValue(v, time);
    out[k + 3] = dur > 0 ? PackByte(dur) : 0;
    out[k + 4] = B(v.MxCycDvSPL);
    out[k + 5] = B(FrequencyFlagsByte(v.cF105m, v.cF120p));
    out[k + 6] = B(v.Fmin);
    out[k + 7] = B(v.Fmax);
    out[k + 9] = PackByte(v.cPkSum);
    out[k + 10] = PackByte(std::max(0, v.PreICI) / 16);
    out[k + 11] = B(v.Pmin);
    out[k + 12] = B(v.cPmax);
    out[k + 13] = B(v.Status);
}

} // namespace

void WriteZB2ClickRecord(const TClkRec2& c, const uint8_t* zb1, uint8_t* out) {
    std::fill(out, out + kZB2Bytes, uint8_t{0});
    PutBE24(out, static_cast<uint32_t>(std::clamp<int32_t>(c.time, 1, 0xFFFFFF)));
    for (int i = 3; i <= 7; ++i) out[i] = zb1[i];
    out[8] = B(c.Envelope);
    out[9] = B(c.BandKhz);
    WriteView(c.Clstr[kView0], c.time, out, 10);
    out[18] = B(c.nCycFused);
    if (c.BandN > 0 && c.Clstr[kOwnView].NinClstr >= 1)
        WriteView(c.Clstr[kOwnView], c.time, out, 24);
    out[38] = B(c.BandN);
    out[39] = B(c.Clstr[kView0].Status);
}

} // namespace zebo
