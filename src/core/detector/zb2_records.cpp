/*
 * Packs one click and its cluster views into a ZB2 record. WriteZB2ClickRecord zeroes the record,
 * stores the time and copies some ZB1 bytes. It then writes the band-0 view block and, when the
 * click has its own band with a cluster, the own-band block, both through WriteView. Each value is
 * clamped to a byte or packed with PackByte.
 */
#include "core/detector/zb2_records.h"

#include <algorithm>

namespace zebo {

int ClusterSlopeByte(const TClusterView& v) {
    // The slope compares the first half of the first n amplitudes (n at most kAmpPlaces) with the
    // second half, skipping the middle one when n is odd. For example, with n = 5, front = Amps[1]
    // + Amps[2] = 40 and back = Amps[4] + Amps[5] = 36, so the result is 4 * 40 / 40 = 4.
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
    // The duration is 0 for a single click or a cluster ending less than 100 after the click.
    // Otherwise it is a quarter of the span and at least 1; for example, a span of 400 gives 100.
    if (v.NinClstr == 1 || v.EndTime < clickTime + 100) return 0;
    return std::max(1, (v.EndTime - clickTime) / 4);
}

int FrequencyFlagsByte(int cF105m, int cF120p) {
    // Both counts are halved together until each is below 16, which keeps roughly their ratio. For
    // example, 40 and 10 become 20 and 5, then 10 and 2, giving 10 + 16 * 2 = 42.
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

void WriteView(const TClusterView& v, int32_t time, uint8_t* b) {
    using namespace zb2;
    b[kNinClstr] = B(std::max(1, std::min(255, v.NinClstr)));
    b[kSlope] = B(ClusterSlopeByte(v));
    // The fused click count (at most 7) fills the top three bits, and UPsteps (0..31) fills the
    // low five.
    b[kSteps] = B(std::min(7, v.cFusedClks) * 32 + std::min(31, std::max(0, v.UPsteps)));
    const int dur = ClusterDurationValue(v, time);
    b[kDur] = dur > 0 ? PackByte(dur) : 0;
    b[kMxCycDvSPL] = B(v.MxCycDvSPL);
    b[kFreqFlags] = B(FrequencyFlagsByte(v.cF105m, v.cF120p));
    b[kFmin] = B(v.Fmin);
    b[kFmax] = B(v.Fmax);
    b[kPkSum] = PackByte(v.cPkSum);
    b[kPreICI16] = PackByte(std::max(0, v.PreICI) / 16);
    b[kPmin] = B(v.Pmin);
    b[kPmax] = B(v.cPmax);
    b[kStatus] = B(v.Status);
}

} // namespace

void WriteZB2ClickRecord(const TClkRec2& c, const uint8_t* zb1Rec, uint8_t* out) {
    using namespace zb2;
    std::fill(out, out + kRecBytes, uint8_t{0});
    // The time is clamped to 1..0xFFFFFF, so it fits 24 bits and is never 0.
    PutTime(out, static_cast<uint32_t>(std::clamp<int32_t>(c.time, 1, 0xFFFFFF)));
    for (int i : {kNcyc, kBW, kKHz, kEndFreq, kMaxPk}) out[i] = zb1Rec[i];
    out[kEnvelope] = B(c.Envelope);
    out[kBandKHz] = B(c.BandKhz);
    WriteView(c.Clstr[kView0], c.time, out + kBand0Block);
    out[kNCycFused] = B(c.nCycFused);
    if (c.BandN > 0 && c.Clstr[kOwnView].NinClstr >= 1)
        WriteView(c.Clstr[kOwnView], c.time, out + kOwnBlock);
    out[kBandN] = B(c.BandN);
    // The record's class byte is the Status of the band-0 view.
    out[kClass] = B(c.Clstr[kView0].Status);
}

} // namespace zebo
