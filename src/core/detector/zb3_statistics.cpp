/*
 * Accumulates the ZB3 header statistics. AddMinute runs once per minute, AddTrain once per written
 * train, and AddNBHFClick and the Lower calls once per click; WriteInto then packs the totals into
 * header bytes. Ratios divide by M(), which is at least 1, so a file with no clicked minutes gives
 * zeros instead of a division by zero.
 */
#include "core/detector/zb3_statistics.h"

#include "core/detector/zb2_header.h"

#include "core/shell/logger_values.h"
#include "core/shell/minute_time.h"

#include <algorithm>
#include <cmath>

namespace zebo {

void TZB3Statistics::AddMinute(int64_t minuteNumber, int clicks, int degC, int angle, bool sedNoise,
                               int sonarEvidence) {
    if (clicks < 1) return;
    ++minutes_;
    angleSum_ += angle;
    // Minutes are grouped into days by integer division; try_emplace seeds a new day with degC as
    // both its lowest and its highest value.
    const int64_t day = minuteNumber / kMinutesPerDay;
    auto [it, added] = dayTemp_.try_emplace(day, degC, degC);
    if (!added) {
        it->second.first = std::min(it->second.first, degC);
        it->second.second = std::max(it->second.second, degC);
    }
    if (sedNoise) ++sedMinutes_;
    if (sonarEvidence > 1) ++sonarMinutes_;
    if (clicks > 2000) ++noisyMinutes_;
    if (clicks < 100) ++quietMinutes_;
}

void TZB3Statistics::AddTrain(const TZB3TrainTally& t) {
    const bool cet = t.SpClass == kSpNBHF || t.SpClass == kSpNN;
    // Only Mod (2) and Hi (3) trains of the two cetacean classes are counted; spNN goes to index 1
    // and spNBHF to index 0.
    if (!cet || t.Qclass < 2) return;
    const size_t sp = t.SpClass == kSpNN ? 1 : 0;
    if (t.SedNoiseMinute) sedCet_ += t.Act;
    if (t.WUTriskN == 0) {
        cetSum_[sp] += t.Act;
        if (t.Qclass == 3) ++hiTrains_[sp];
    } else if (t.sentFmodeF > 50) {
        wutSum_[sp] += static_cast<int64_t>(t.Act) * t.WUTriskN;
    }
}

void TZB3Statistics::AddNBHFClick(int avF) {
    // Bins are 4 kHz wide: avF 130 falls in bin 32, and anything above 255 falls in bin 63.
    ++nbhfKHz_[static_cast<size_t>(std::clamp(avF, 0, 255) / 4)];
}

void TZB3Statistics::LowerNNClick(int fromQclass, bool sedNoiseMinute) {
    if (fromQclass != 2) return; // Hi to Mod stays among the Mod/Hi clicks
    cetSum_[1] -= 1;
    if (sedNoiseMinute) sedCet_ -= 1;
}

void TZB3Statistics::LowerHiNNTrain() {
    if (hiTrains_[1] > 0) hiTrains_[1] -= 1;
}

int64_t TZB3Statistics::DayRangeSum() const {
    int64_t sum = 0;
    for (const auto& [day, lowHigh] : dayTemp_) sum += lowHigh.second - lowHigh.first;
    return sum;
}

double TZB3Statistics::MeanDayTempRange() const {
    return static_cast<double>(DayRangeSum()) / static_cast<double>(M());
}

int TZB3Statistics::ModalNBHFkHz() const {
    // Only bins 25..35 (100..143 kHz) are searched. Ties keep the lower bin, so with no clicks the
    // result is 100.
    size_t best = 25;
    for (size_t i = 26; i <= 35; ++i)
        if (nbhfKHz_[i] > nbhfKHz_[best]) best = i;
    return static_cast<int>(4 * best);
}

namespace {
uint8_t Byte(int64_t v) {
    return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}
} // namespace

void TZB3Statistics::WriteInto(THeader& h) const {
    const int64_t m = M();
    const int64_t cetAll = cetSum_[0] + cetSum_[1];
    // The share of cetacean clicks that fell in sediment-noise minutes, in sixteenths: 300 of 1200
    // gives 4.
    h.Bytes[313] = cetAll > 0 ? Byte(16 * sedCet_ / cetAll) : 0;
    PutSaturated24(h, 323, cetSum_[0]);
    PutSaturated24(h, 326, cetSum_[1]);
    h.SetU16(329, std::min<int64_t>(wutSum_[0], 0xFFFF));
    h.SetU16(331, std::min<int64_t>(wutSum_[1], 0xFFFF));
    h.Bytes[333] =
        Byte(std::llround(std::nearbyint(static_cast<double>(angleSum_) / static_cast<double>(m))));
    // The sum of the day ranges is divided by clicked minutes, not by days, and scaled by 10: a
    // sum of 30 over 100 minutes gives 3.
    h.Bytes[334] = Byte(10 * DayRangeSum() / m);
    h.Bytes[335] = Byte(256 * sedMinutes_ / m);
    h.Bytes[336] = PackByte(sonarMinutes_);
    h.Bytes[337] = Byte(256 * noisyMinutes_ / m);
    h.Bytes[338] = Byte(hiTrains_[0]);
    h.Bytes[339] = Byte(hiTrains_[1]);
    h.Bytes[343] = Byte(ModalNBHFkHz());
}

} // namespace zebo
