// Steps: (1) overlapping pairs, the first applicable rule clearing one; (2) more than 25 "?"
// clicks clear the "?" trains; (3) too many Lo clicks clear the "?" trains and then the Lo
// trains of least amplitude until 50 Lo clicks remain; (4) whether trains are left.

#include "core/detector/minute_checks.h"

namespace zebo {

namespace {

void ClearCounted(TTrainTable& table, TFinderMinute& m, int s) {
    const TC2rec& t = table[s];
    if (t.Qclass >= 0 && t.Qclass <= 3) m.ClicksByQ[static_cast<size_t>(t.Qclass)] -= t.Act;
    table.Clear(s);
}

bool Overlap(const TC2rec& j, const TC2rec& k) {
    return j.Start < k.LastClk.Time && k.Start < j.LastClk.Time;
}

// Which of an overlapping pair j < k goes: 0 none, 1 j, 2 k.
int OverlapLoser(const TC2rec& j, const TC2rec& k) {
    const bool jNB = j.SpClass == spNBHF;
    const bool kNB = k.SpClass == spNBHF;
    if (jNB && k.Qclass < 2 && !kNB) return 2;
    if (kNB && j.Qclass < 2 && !jNB) return 1;
    if (k.Qclass < j.Qclass && k.Qclass < 2) return 2;
    if (j.Qclass < k.Qclass && j.Qclass < 2) return 1;
    if (k.tPkSum < j.tPkSum && k.Qclass < 2) return 2;
    if (j.tPkSum < k.tPkSum && j.Qclass <= 1) return 1;
    return 0;
}

void ClearClass0NonNBHF(TTrainTable& table, TFinderMinute& m) {
    for (int s = 1; s <= table.n; ++s)
        if (table[s].Act > 0 && table[s].Qclass == 0 && table[s].SpClass != spNBHF)
            ClearCounted(table, m, s);
}

} // namespace

bool MinuteChecks(TTrainTable& table, TFinderMinute& m) {
    m.ClicksByQ.fill(0);
    for (int s = 1; s <= table.n; ++s) {
        const TC2rec& t = table[s];
        if (t.Act > 0 && t.Qclass >= 0 && t.Qclass <= 3)
            m.ClicksByQ[static_cast<size_t>(t.Qclass)] += t.Act;
    }

    for (int k = 2; k <= table.n; ++k) {
        for (int j = 1; j < k; ++j) {
            if (table[k].Act <= 0) break;
            if (table[j].Act <= 0 || !Overlap(table[j], table[k])) continue;
            const int loser = OverlapLoser(table[j], table[k]);
            if (loser == 0) continue;
            ClearCounted(table, m, loser == 1 ? j : k);
            break;
        }
    }

    if (m.ClicksByQ[0] > 25) ClearClass0NonNBHF(table, m);

    const int64_t loLimit = m.ClicksByQ[2] + m.ClicksByQ[3] < 1 ? 50 : 150;
    if (m.ClicksByQ[1] > loLimit) {
        ClearClass0NonNBHF(table, m);
        while (m.ClicksByQ[1] > 50) {
            int weakest = 0;
            for (int s = 1; s <= table.n; ++s) {
                const TC2rec& t = table[s];
                if (t.Act > 0 && t.Qclass == 1 && t.SpClass != spNBHF &&
                    (weakest == 0 || t.tPkSum < table[weakest].tPkSum))
                    weakest = s;
            }
            if (weakest == 0) break;
            ClearCounted(table, m, weakest);
        }
    }
    return table.n >= 1;
}

} // namespace zebo
