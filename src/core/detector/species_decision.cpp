// Steps of the decision of one train: (1) unclassed; (2) sonar by its score and the minute's
// sonar evidence; (3, 4) unclassed near the sonar's kHz or with extreme timing is a sonar risk;
// (5) narrow-band high-frequency trains; (6) spNBHF off the sonar's usual band in a sonar
// minute; (7..10) 'Dolphins' by broad-band score, memory, upgrade and high-frequency score;
// (11) spNBHF by memory; (12) cetaceans in a sonar minute; (13) the WUTS risk; (14) all
// cetaceans as 'Dolphins'; (15) the NBHF amplitude sum.
// The stage of a minute: pre-pass, scoring and decision band by band, end of minute, and the
// one repeat.

#include "core/detector/species_decision.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

// Runs at the start of each minute. The NB and NN possibilities hold while their last minute lies
// fewer than 10 minutes back: PrevNBmin 40 gives NBPoss up to minute 49. The sonar kHz is
// forgotten once more than 3 minutes have passed since PrevSonarMin.
void TSpeciesMemory::StartMinute(int64_t minute) {
    NBPoss = minute - PrevNBmin < 10;
    NNPoss = minute - PrevNNmin < 10;
    if (minute - PrevSonarMin > 3) SonarPossKHZ = 0;
    Reclassify = false;
}

void AddToSpeciesRun(const TC2rec& t, TSpeciesRun& run) {
    run.CumWutPos += t.WutPosScore;
    run.CumWutNeg += t.WutNegScore;
    // W is 1 while CumWutPos / (CumWutNeg + 1) truncates to 0 or less: positive 5 and negative 5
    // give 5 / 6 = 0, so W is 1, while 6 / 6 gives 0. Each later train of the run reads W in its
    // WUTS risk.
    run.W = run.CumWutPos / (run.CumWutNeg + 1) <= 0 ? 1 : 0;
    run.MnSonarScoreTotal += t.SonarScore;
}

namespace {

int SonarDistance(const TC2rec& t, const TSpeciesMemory& mem) {
    // With no sonar remembered (0), this is the train's own kHz, so only a train below 10 kHz
    // counts as near.
    return std::abs(t.sentFmodeF - mem.SonarPossKHZ);
}

void DecideSonar(TC2rec& t, const TFinderMinute& m, TSpeciesMemory& mem) {
    const bool sonarLike = t.PRF < 40 && t.tICIavDev < 30 && t.IntervalRange < 150;
    const int d = SonarDistance(t, mem);
    // Only a good sonar updates the memory: the remembered kHz becomes this train's, and
    // ShiftSonar gets the minute's index.
    const auto goodSonar = [&] {
        t.SpClass = spSonar;
        t.spQ = 1;
        mem.SonarPossKHZ = t.sentFmodeF;
        mem.ShiftSonar(m.Index);
    };
    // In a minute with sonar risk, a score of 1 needs d below 10; a higher score is a good sonar
    // unless the train is not sonar-like or lies more than 10 kHz from a remembered sonar. A d of
    // exactly 10 counts as far for score 1 but not as far for higher scores.
    if (t.SonarScore >= 1 && m.MnSonarRisk >= 1) {
        if (t.SonarScore == 1) {
            if (sonarLike && d < 10) {
                t.SpClass = spSonar;
                t.spQ = 1;
            } else if (d < 10) {
                t.SpClass = spSonarRisk;
            }
        } else if (!sonarLike || (mem.SonarPossKHZ > 0 && d > 10)) {
            t.SpClass = spSonarRisk;
        } else {
            goodSonar();
        }
    } else if (t.SonarScore == 1) {
        t.SpClass = spSonarRisk;
    } else if (t.SonarScore >= 2) {
        if (!sonarLike)
            t.SpClass = spSonarRisk;
        else if (t.SonarScore > 2)
            goodSonar();
        else
            t.SpClass = spSonar;
    }
}

void DecideNBHF(TC2rec& t, const TFinderMinute& m, const TSpeciesMinuteSums& s, TSpeciesMemory& mem,
                TSpeciesRun& run) {
    // Acts only on high-frequency trains still unclassed. Only the first branch marks the class
    // well supported and shifts the NB memory.
    if (t.HFscore <= 0 || t.SpClass != spUnClassed) return;
    if (t.NBSum > 8 && s.LowFratio < 100 && s.F105ratio < 5) {
        t.SpClass = spNBHF;
        t.spQ = 1;
        mem.ShiftNB(m.Index);
        run.NBpeakSum += t.MnPk;
    } else if (t.NBSum > 4 && s.LowFratio < 20 && s.F105ratio < 5) {
        t.SpClass = spNBHF;
        run.NBpeakSum += t.MnPk;
    }
    // The memory test runs after both branches, and NBpeakSum takes MnPk for every train that
    // reaches it, whether or not the kHz check makes it spNBHF.
    if (mem.NBPoss && !mem.NNPoss && t.SpClass == spUnClassed) {
        if (std::abs(t.allFmodeF - t.sentFmodeF) < 2 && s.F105ratio < 20) t.SpClass = spNBHF;
        run.NBpeakSum += t.MnPk;
    }
}

void DecideDolphins(TC2rec& t, const TFinderMinute& m, int band, const TSpeciesMinuteSums& s,
                    TSpeciesMemory& mem) {
    const size_t b = static_cast<size_t>(band);
    // The broad-band threshold falls as LowFratio grows: LowFratio 1024 gives 5 - 2 = 3, so a
    // BBsum of 4 suffices.
    if (t.SpClass == spUnClassed && t.BBsum > 5 - s.LowFratio / 512) {
        t.SpClass = spNN;
        if (t.Qclass > 1) {
            t.spQ = 1;
            mem.ShiftNN(m.Index);
        }
    }
    if (t.SpClass == spUnClassed && mem.NNPoss && !mem.NBPoss && t.Qclass > 0) t.SpClass = spNN;
    // Upgrade of a broad-band train with many negative WUTS points in a band with gaps.
    if (t.SpClass == spUnClassed && t.Qclass > 0 && t.SonarScore < 0 && !mem.NBPoss &&
        t.HFscore <= 0 && t.NBSum - t.BBsum < -3 && t.WutNegScore >= 6 && m.GapsBand[b] >= 35) {
        // For example, Qclass 2, ICIseqNband 1, bandQratio 2048, MnPk 80 and PRF 6 give 1 + 1 + 2
        // + 1 + 2 = 7, which is above 1, so the train becomes spNN.
        t.NNUpgradeScore = (t.Qclass == 2 ? 1 : 0) + m.ICIseqNband[b] + m.bandQratio[b] / 1024 +
                           (t.MnPk > 70 ? 1 : 0) + (t.PRF < 8 ? t.PRF / 4 + 1 : 0);
        if (t.NNUpgradeScore > 1) t.SpClass = spNN;
    }
    // The score must exceed 4 and be at most 2 x tGapsFraction - 4. With tGapsFraction 6 the
    // ceiling is 8, so scores 5 to 8 qualify and none reaches the supported mark above 8.
    if (t.SpClass == spUnClassed && t.HFscore > 0 && t.HFunClassNNscore > 4 &&
        int64_t{t.HFunClassNNscore} <= 2 * int64_t{t.tGapsFraction} - 4) {
        t.SpClass = spNN;
        if (t.HFunClassNNscore > 8) {
            t.spQ = 1;
            mem.ShiftNN(m.Index);
        }
    }
}

} // namespace

void DecideSpecies(TC2rec& t, const TFinderMinute& m, int band, const TSpeciesMinuteSums& s,
                   TSpeciesMemory& mem, TSpeciesRun& run, bool classifyAllCetAsNN) {
    // (1) A repeated run decides afresh: the flag of a well supported class goes with the class.
    t.SpClass = spUnClassed;
    t.spQ = 0;
    // (2..4)
    DecideSonar(t, m, mem);
    // Steps 3 and 4 act only on trains that the sonar step left unclassed; with the mended rules a
    // nearby train needs a sonar score of 1 or more.
    if (t.SpClass == spUnClassed && SonarDistance(t, mem) < 10 &&
        SonarMemoryApplies(t.SonarScore, m.Rules))
        t.SpClass = spSonarRisk;
    if (t.SpClass == spUnClassed && t.NxtremeTimeFts > 2) t.SpClass = spSonarRisk;
    // (5, 6)
    DecideNBHF(t, m, s, mem, run);
    // In a minute with sonar risk, an NBHF train stays NBHF only between 126 and 134 kHz
    // inclusive.
    if (t.SpClass == spNBHF && m.MnSonarRisk > 0 && (t.sentFmodeF < 126 || t.sentFmodeF > 134))
        t.SpClass = spSonarRisk;
    // (7..10)
    DecideDolphins(t, m, band, s, mem);
    // (11)
    if (t.SpClass == spUnClassed && t.Qclass > 1 && mem.NBPoss && !mem.NNPoss &&
        m.MnSonarRisk == 0 && t.HFscore > 0)
        t.SpClass = spNBHF;
    // (12)
    if (m.MnSonarRisk > 0) {
        // Every NN train in a sonar-risk minute becomes a sonar risk, but an NBHF train does only
        // when it lies near the remembered sonar.
        if (t.SpClass == spNN) t.SpClass = spSonarRisk;
        if (t.SpClass == spNBHF && SonarDistance(t, mem) < 10) t.SpClass = spSonarRisk;
    }
    // (13)
    t.WUTriskN = 0;
    // This needs a minute that is not loud and a band without sonar risk. With W 1, a train is at
    // risk with 2 or more positive points, or with 1 positive and at most 1 negative; with W 0,
    // with any positive point, or with none and no negative.
    if (!s.LoudMinute && m.bSonRisk[static_cast<size_t>(band)] <= 0) {
        const int W = run.W;
        if (t.WutPosScore > W || (t.WutPosScore == W && t.WutNegScore < W + 1)) t.WUTriskN = 1;
    }
    // (14)
    if (classifyAllCetAsNN) {
        if ((t.SpClass == spUnClassed || t.SpClass == spNBHF) &&
            (t.Qclass > 1 || mem.NNPoss || mem.NBPoss || t.BBscore > 2))
            t.SpClass = spNN;
        // This cap applies to every train whatever its class: a broad-band score below 2 leaves at
        // most Qclass 1.
        if (t.BBscore < 2) t.Qclass = std::min(t.Qclass, 1);
    }
    // (15)
    if (t.SpClass == spNBHF) run.NBpeakSum += t.MnPk;
}

void EndSpeciesMinute(TTrainTable& table, const TFinderMinute& m, TSpeciesMemory& mem,
                      const TSpeciesRun& run) {
    // The possibilities are recomputed with this minute's shifts. A flag that turns on here asks
    // for a repeat, and the per-train pass below is left to that repeat.
    const int64_t minute = m.Index;
    const bool nb = minute - mem.PrevNBmin < 10;
    if (nb && !mem.NBPoss) mem.Reclassify = true;
    mem.NBPoss = nb;
    const bool nn = minute - mem.LastNNmin < 10 && minute - mem.PrevNNmin < 10;
    if (nn && !mem.NNPoss) mem.Reclassify = true;
    mem.NNPoss = nn;
    if (mem.Reclassify) return;
    // Table rows run from 1 to n; rows with no clicks are skipped.
    for (int i = 1; i <= table.n; ++i) {
        TC2rec& t = table[i];
        if (t.Act < 1) continue;
        const bool cetacean = t.SpClass == spNBHF || t.SpClass == spNN;
        // A cetacean train becomes unclassed when the run's sonar scores sum above 0, the minute
        // has no sonar risk, and the train lies within 10 kHz of the remembered sonar.
        if (run.MnSonarScoreTotal > 0 && m.MnSonarRisk == 0 && cetacean &&
            SonarDistance(t, mem) < 10)
            t.SpClass = spUnClassed;
        // When the NBHF peaks of the run sum below 30, each NBHF train gets one more WUTS risk
        // point.
        if (run.NBpeakSum < 30 && t.SpClass == spNBHF) t.WUTriskN += 1;
    }
}

void ClassifySpeciesOfMinute(TTrainTable& table, const TFinderMinute& m, TSpeciesMemory& mem,
                             bool classifyAllCetAsNN, bool noReclass, const TSpeciesRowFn& row) {
    // Each pass rebuilds the minute sums and a fresh run and goes from the highest band down to 0.
    // The run's sums and W, as seen by each train, cover only that train and the trains decided
    // before it.
    for (int repeat = 0; repeat < 2; ++repeat) {
        mem.Reclassify = false;
        const TSpeciesMinuteSums sums = SpeciesPrePass(table, m);
        TSpeciesRun run;
        for (int band = m.BandCount; band >= 0; --band) {
            for (int i = 1; i <= table.n; ++i) {
                TC2rec& t = table[i];
                if (t.Act < 1 || t.BandN != band) continue;
                ScoreSpecies(t, m, sums, band);
                AddToSpeciesRun(t, run);
                DecideSpecies(t, m, band, sums, mem, run, classifyAllCetAsNN);
                if (row) row(t, band, mem, run);
            }
        }
        EndSpeciesMinute(table, m, mem, run);
        // The flags cannot rise twice: one repeat at most.
        if (!mem.Reclassify || noReclass) break;
    }
}

} // namespace zebo
