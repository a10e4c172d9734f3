// Steps of the class mapping: (1) many dropped clicks add a bad point; (2..3) the band's
// context (no sediment noise: a band without gaps, a good-train ratio, regular interval
// sequences; sediment noise: one bad point); (4) a very bad score lowers the good one;
// (5) tempGd and tempBad; (6) the class; (7) the caps.

#include "core/detector/quality_class.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

int QualityClassOfScores(int g, int d, int unchanged) {
    if (g >= 6) return 3;
    if (g >= 3) return 2;
    if (g == 2) return d > 3 ? 1 : 2;
    if (g == 1) return d > 2 ? 1 : 2;
    if (g == 0) {
        if (d <= 2) return 1;
        return d <= 9 ? 0 : -1;
    }
    return unchanged;
}

void MapQualityClassOf(TC2rec& t, const TQualityContext& c) {
    int d = t.Bad;
    if (t.Nin < 8 * (t.Nin - t.Act)) d += 1;
    int g = t.Gd;
    if (c.SedKHZ == 0) {
        if (c.GapsBand < 1) d += 1;
        if (c.bandQratio > 2) g += std::min(c.bandQratio / 16 + 1, 2);
        const int e = c.ICIseqNband;
        if (e >= 1 && e <= 5)
            d -= e;
        else if (e >= 6 && e < 100'000)
            g += std::min(e / 8 + 1, 2);
    } else {
        d += 1;
    }
    if (d > 31) g -= d / 32;
    t.tempGd = g;
    t.tempBad = d;
    t.Qclass = QualityClassOfScores(g, d, t.Qclass);

    // Caps: many bad points, too little amplitude for the band's clusters, and a weak train
    // at the sediment noise's frequency are at most Lo.
    if (t.Gd < 3 && t.Bad > 100) t.Qclass = std::min(t.Qclass, 1);
    if (t.Qclass > 1 && t.tPkSum < c.bandNclstrs / 32 + 70) t.Qclass = std::min(t.Qclass, 1);
    if (t.Gd <= 2 && t.Qclass >= 2 && std::abs(t.sentFmodeF - c.SedKHZ) <= 14)
        t.Qclass = std::min(t.Qclass, 1);
}

} // namespace zebo
