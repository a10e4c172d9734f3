#include "core/detector/zb3_records.h"

#include "core/datafiles/file_format.h"
#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"

#include <algorithm>
#include <cstring>

namespace zebo {

namespace {
uint8_t Clamp255(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
} // namespace

uint8_t ZB3ClassByte(const TZB3TrainAttributes& t) {
    const int sp = t.SpClass == kSpSonarRisk ? kSpUnClassed : std::clamp(t.SpClass, 0, 7);
    return static_cast<uint8_t>((t.Qclass & 3) + (t.rateQ ? 4 : 0) + (t.spQ ? 8 : 0) + 16 * sp);
}

void StoreZB3TrainAttributes(uint8_t* rec, const TZB3TrainAttributes& t, bool virtualClick) {
    if (t.BandN > 0) {
        std::memmove(rec + 10, rec + 24, 13);
        std::memset(rec + 24, 0, 13);
    }
    rec[23] = t.Nin >= 1 ? PackByte(t.Nin) : 0;
    rec[24] = Clamp255(t.allFmodeF);
    PutBE16(rec + 25, static_cast<uint32_t>(std::clamp(t.PRF, 0, 0xFFFF)));
    for (size_t i = 0; i < 4; ++i) rec[27 + i] = Clamp255(t.GdID[i]);
    rec[31] = Clamp255(t.Gd);
    rec[32] = Clamp255(t.Bad);
    rec[33] = Clamp255(t.MnPk);
    rec[34] = static_cast<uint8_t>(std::clamp(t.WUTriskN, 0, 3));
    rec[35] = static_cast<uint8_t>((std::clamp(t.BandN, 0, 127)) + (virtualClick ? 128 : 0));
    rec[36] = ZB3ClassByte(t);
    rec[37] = Clamp255(t.TrainSpN);
    rec[38] = Clamp255(t.EncSpN);
    rec[39] = static_cast<uint8_t>(std::clamp(t.TrainNumber, 5, 127));
}

void SetZB3MinuteCetaceanCounts(uint8_t* m, int64_t hiClicks, int64_t allClicks) {
    m[10] = hiClicks >= 1 ? PackByte(hiClicks) : 0;
    m[11] = allClicks >= 1 ? PackByte(allClicks) : 0;
}

THeader MakeZB3Header(const THeader& zb2Header, const TSonarRules& rules) {
    THeader h = zb2Header;
    h.Bytes[293] = kCurrentTDAversion;
    const uint8_t bands = zb2Header.Bytes[kRuleSetByte];
    const uint8_t trains = RuleSetCode(rules);
    h.Bytes[kRuleSetByte] = bands == trains ? trains : kMixedRuleSet;
    return h;
}

} // namespace zebo
