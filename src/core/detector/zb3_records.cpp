/*
 * Converts ZB2 data into its ZB3 form: StoreZB3TrainAttributes rewrites a click record in place
 * and calls ZB3ClassByte for the quality byte, SetZB3MinuteCetaceanCounts fills a minute record,
 * and MakeZB3Header derives the header from the ZB2 one. Every attribute is clamped to its stored
 * range, so out-of-range values saturate instead of wrapping.
 */
#include "core/detector/zb3_records.h"

#include "core/datafiles/file_format.h"
#include "core/datafiles/zb3_format.h"

#include <algorithm>
#include <cstring>

namespace zebo {

namespace {
uint8_t Clamp255(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
} // namespace

uint8_t ZB3ClassByte(const TZB3TrainAttributes& t) {
    // Three bits hold the class, so SpClass 9 is stored as 7 and -1 as 0, while sonar risk (4)
    // becomes unclassed (2).
    const int sp = t.SpClass == kSpSonarRisk ? kSpUnClassed : std::clamp(t.SpClass, 0, 7);
    return zb3::QualityByte(t.Qclass, t.rateQ, t.spQ, sp);
}

void StoreZB3TrainAttributes(uint8_t* rec, const TZB3TrainAttributes& t, bool virtualClick) {
    using namespace zb3;
    if (t.BandN > 0) {
        // This move comes before any attribute byte is written, because those writes overwrite the
        // old own-band bytes.
        std::memmove(rec + kClusterBlock, rec + zb2::kOwnBlock, kClusterBlockBytes);
        std::memset(rec + zb2::kOwnBlock, 0, kClusterBlockBytes);
    }
    rec[kNinTrain] = PackedCount(t.Nin);
    rec[kModeKHz] = Clamp255(t.allFmodeF);
    PutPRF(rec, static_cast<uint32_t>(std::clamp(t.PRF, 0, 0xFFFF)));
    for (size_t i = 0; i < 4; ++i) rec[kTrainId + i] = Clamp255(t.GdID[i]);
    rec[kEncScore] = Clamp255(t.Gd);
    rec[kSpQscore] = Clamp255(t.Bad);
    rec[kAvSPL] = Clamp255(t.MnPk);
    rec[kWUTrisk] = static_cast<uint8_t>(std::clamp(t.WUTriskN, 0, 3));
    rec[kBandN] = FlagByte(std::clamp(t.BandN, 0, 127), virtualClick);
    rec[kQuality] = ZB3ClassByte(t);
    rec[kTrnSpN] = Clamp255(t.TrainSpN);
    rec[kEncSpN] = Clamp255(t.EncSpN);
    rec[kTrainNumber] =
        static_cast<uint8_t>(std::clamp(t.TrainNumber, kFirstTrainNumber, kLastTrainNumber));
}

void SetZB3MinuteCetaceanCounts(uint8_t* m, int64_t hiClicks, int64_t allClicks) {
    m[zb3::kMinCetHiClx] = zb3::PackedCount(hiClicks);
    m[zb3::kMinCetAllClx] = zb3::PackedCount(allClicks);
}

THeader MakeZB3Header(const THeader& zb2Header, const TSonarRules& rules) {
    THeader h = zb2Header;
    h.Bytes[293] = kCurrentTDAversion;
    const uint8_t bands = zb2Header.Bytes[kRuleSetByte];
    const uint8_t trains = RuleSetCode(rules);
    // When the bands and the trains were found under different rule sets, the header stores
    // kMixedRuleSet.
    h.Bytes[kRuleSetByte] = bands == trains ? trains : kMixedRuleSet;
    return h;
}

} // namespace zebo
