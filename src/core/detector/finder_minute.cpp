/*
 * Copies the ZB2 minute record at the start of the buffer into the minute's band, sonar and
 * cluster fields.
 */
#include "core/detector/finder_minute.h"

#include "core/detector/zb2_records.h"

#include <algorithm>

namespace zebo {

void ReadMinuteBandValues(TFinderMinute& m, bool suppressBanding, bool sonarStartHere) {
    const TZB2MinuteRec r = DecodeZB2MinuteRec(m.Buf.data());
    m.BandCount = suppressBanding ? 0 : std::min(r.NofBands, 4);
    m.LastClkTimeInMin = r.LastClkTimeInMin;
    m.SedKHZ = r.SedNoiseKHz;
    m.BandKHz = r.BandKHz;
    m.GapsBand = r.GapsBand;
    m.bandNclstrs = r.Nclstrs;
    m.bSonRisk = r.SonarCount;
    if (sonarStartHere) ++m.bSonRisk[0];
    m.MnSonarRisk = *std::max_element(m.bSonRisk.begin(), m.bSonRisk.end());
    // 0 and 255 both mean that clicks were logged all through the minute.
    const int t = (m.LastClkTimeInMin == 0 || m.LastClkTimeInMin == 255) ? 183 : m.LastClkTimeInMin;
    m.MnClstrsPerSec = std::max(0, 3 * m.bandNclstrs[0] / t);
}

} // namespace zebo
