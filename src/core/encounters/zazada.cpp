/*
 * Finds encounters in one file's click stream, tallies them, completes each tally from the ZB1
 * clicks, and writes the decided species code and score into the encounter's records. The base
 * scan calls OnClick for each click and OnMinute for each minute record, then OnEnd. An encounter
 * opens on the first click with Qn of 2 or more. It gathers sums_, the NBHF cell map and the
 * per-slot, per-train kHz sums until a minute boundary ends it. EndEncounter then reads ZB1, runs
 * ZazadaFeatures and ZazadaDecide, rewrites the minutes, and calls Reset. Because that work moves
 * the slot readers, the ZB3 reader must be sought back to the minute record before the scan can go
 * on.
 */
#include "core/encounters/classifier_file.h"
#include "core/encounters/zazada_features.h"

#include "core/datafiles/zb3_format.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace zebo {

namespace {

// The number of train numbers, both ends included.
inline constexpr int kTrainNumbers = zb3::kLastTrainNumber - zb3::kFirstTrainNumber + 1;
// One bit per cell: kCellsPerMinute cells for each of the encounter's minute slots.
inline constexpr int kMapCells = kEncounterMinuteSlots * kCellsPerMinute;

// A cell is 65,536 ticks wide; ticks past the minute's last cell fold into that last cell. For
// example, tick 131,072 in slot 2 gives cell 2 * kCellsPerMinute + 2.
int CellOf(int slot, int32_t tick) {
    return slot * kCellsPerMinute + std::clamp(tick / 65'536, 0, kCellsPerMinute - 1);
}

// One file's scan: the ZB3 working copy in slot 2 is read once in time order; each encounter,
// when it ends, is completed from the ZB1 file in slot 1, decided, and written into its minutes.
class TZazadaScan : public TEncounterScan {
public:
    explicit TZazadaScan(TClassifierFileRun& r) : TEncounterScan(r) {}

private:
    // start_ is one minute before the opening minute, so Slot() is 1 for the minute that opened
    // the encounter. The opening minute's values are counted at once.
    void Open() {
        open_ = true;
        start_ = cur_ - 1;
        lastPositive_ = cur_;
        minutePositive_ = false;
        AccountMinute();
    }

    // The values of the minute the reader is in.
    void AccountMinute() {
        sums_.SonarSum += f3_.MinSonarRisk;
        if (f3_.SedNoiseKHz >= 1) ++sums_.SedimentMinutes;
        // A truncated minute adds only the time up to its last click; any other minute adds a full
        // minute of cells.
        sums_.RecordedTime += f3_.MinTruncated ? f3_.LastClkTimeInMin : kCellsPerMinute;
    }

    int Slot() const { return static_cast<int>(cur_ - start_); }

    // trainTime sums the first-to-last tick span of each run of clicks. Runs are closed at each
    // new train number and at each minute boundary, because the ticks count from the start of
    // their minute.
    void CloseTrainSegment() {
        if (segmentOpen_) sums_.trainTime += segmentLast_ - segmentFirst_;
        segmentOpen_ = false;
    }

    void OnClick(int cls) override {
        const tClk& c = f3_.NrClk;
        // The opening click is itself counted below if it is of a train class.
        if (!open_ && c.Qn >= 2) Open();
        if (!open_ || !zb3::IsTrainClass(cls)) return;
        TZazadaSums& z = sums_;
        const int slot = Slot();
        const int avF = std::clamp(c.avF, 0, 255);
        // MaxPascals is kept in tenths of a pascal and rounded half to even under the default
        // rounding mode.
        const int64_t pa10 = std::llround(std::nearbyint(static_cast<double>(c.MaxPascals) * 10));
        ++z.nClk;
        if (c.MaxPk >= 253) ++z.Clipped;
        z.splSum += pa10;
        z.ncycSum += c.Ncyc;
        z.PaKHzHist[static_cast<size_t>(avF)] += pa10;
        // These 107..139 kHz clicks are the denominator of LowFrqPerHi.
        if (avF >= 107 && avF < 140) ++z.hiBandClk;
        // The mean avF per slot and train number drives Write's choice of NB records. The index is
        // slot * kTrainNumbers + (cls - first train number).
        if (slot >= 0 && slot < kEncounterMinuteSlots) {
            const size_t k =
                static_cast<size_t>(slot * kTrainNumbers + cls - zb3::kFirstTrainNumber);
            trainKHzSum_[k] += avF;
            ++trainKHzCount_[k];
        }
        if (c.MaxPk >= 201) {
            z.loudSum += c.MaxPk / std::max(c.Ncyc, 1);
            ++z.nLoud;
        }
        // Rising and falling sweeps from avF to EndFreq are counted apart; an equal EndFreq counts
        // as neither.
        if (avF < c.EndFreq) {
            ++z.upN;
            z.upSum += c.EndFreq - avF;
        } else if (c.EndFreq < avF) {
            ++z.downN;
            z.downSum += avF - c.EndFreq;
        }
        if (c.NinClstr >= 2) {
            ++z.nClustered;
            z.NinClstrSum += c.NinClstr;
            z.cSlopeSum += c.cSlope;
            z.UPstepsSum += c.UPsteps;
            z.cFusedClksSum += c.cFusedClks;
            z.cDurSum += c.cDur;
            z.MxCycDvSPLSum += c.MxCycDvSPL;
            z.FminSum += c.Fmin;
            z.FmaxSum += c.Fmax;
        }
        // Train-level values are taken once per train, from the click at which NewTrainNumber
        // reports a change from the previous click's class.
        if (NewTrainNumber(cls, previousTrain_)) {
            ++z.nTrains;
            switch (c.Qn) {
            case 0:
                ++z.nQ0;
                break;
            case 1:
                ++z.nQ1;
                break;
            case 2:
                ++z.nQ2;
                break;
            default:
                ++z.nHi;
                break;
            }
            // A train of Qn 2 or more makes its minute positive.
            if (c.Qn >= 2) minutePositive_ = true;
            if (c.SpClass == spNBHF) ++z.nNB;
            if (c.SpClass == spNN) ++z.nBB;
            if (c.SpClass == spSonar) ++z.nSonarTrains;
            if (c.SpGood) ++z.nSpGood;
            CloseTrainSegment();
            z.tallModeFSum += c.tallModeF;
            z.NinTrainSum += c.NinTrain;
            z.avPRFSum += c.avPRF;
            z.spQscoreSum += c.spQscore;
            z.WUTriskSum += c.WUTrisk;
            z.maxWUTrisk = std::max(z.maxWUTrisk, c.WUTrisk);
            // The bucket is 200 / avPRF, capped at 255, and it is weighted by the train's gaps.
            // For example, avPRF 40 and NinTrain 12 add 11 to bucket 5.
            if (c.Qn >= 1 && c.avPRF < 200) {
                const size_t bucket =
                    static_cast<size_t>(std::min(200 / std::max(c.avPRF, 1), 255));
                const int gaps = std::max(c.NinTrain - 1, 0);
                z.TrainIntervalHist[bucket] += gaps;
                z.TrainIntervalTotal += gaps;
            }
        }
        previousTrain_ = cls;
        if (!segmentOpen_) segmentFirst_ = f3_.NrTime.FiveMuSec;
        segmentLast_ = f3_.NrTime.FiveMuSec;
        segmentOpen_ = true;
        // A click whose tallModeF is 107..150 marks its time cell; ReadZB1 later tests
        // low-frequency ZB1 clicks against these cells.
        if (c.tallModeF >= 107 && c.tallModeF <= 150 && slot >= 0 && slot < kEncounterMinuteSlots)
            nbhfMap_.set(static_cast<size_t>(CellOf(slot, f3_.NrTime.FiveMuSec)));
    }

    // A minute record: the minute before it is over.
    void OnMinute(int64_t minute) override {
        // While no encounter is open, only the current minute is tracked.
        if (!open_) {
            cur_ = minute;
            minutePositive_ = false;
            return;
        }
        AccountMinute();
        CloseTrainSegment();
        if (minutePositive_) {
            ++sums_.EncounterDPM;
            ++r_.RawDPM;
            lastPositive_ = cur_;
        }
        minutePositive_ = false;
        cur_ = minute;
        // An encounter ends when it has filled its minute slots, or has been silent for longer
        // than the gap; never before it has a positive minute.
        const bool ends = Slot() >= kEncounterMinuteSlots - 1 ||
                          cur_ - lastPositive_ > r_.SilentGap ||
                          lastPositive_ - start_ >= kEncounterMinuteSlots;
        // If an end condition holds but no minute was positive, the encounter stays open and keeps
        // accumulating.
        if (ends && sums_.EncounterDPM > 0) {
            EndEncounter();
            // Back to where the scan was: the minute record just read.
            if (!r_.ShortZB1 && !r_.WriteFailed) {
                // EndEncounter moved the readers, so the ZB3 reader is set back to the minute
                // record just handled. This is skipped after a short ZB1 file or a failed write.
                SeekSlot(s_, r_.ui, 2, minute, 0);
                cur_ = minute;
            }
        }
    }

    // The last minute has no following minute record, so its positive flag is counted here. A
    // decision also needs at least one train click.
    void OnEnd() override {
        if (!open_) return;
        CloseTrainSegment();
        if (minutePositive_) {
            ++sums_.EncounterDPM;
            ++r_.RawDPM;
            lastPositive_ = cur_;
        }
        if (sums_.nClk >= 1 && sums_.EncounterDPM > 0) EndEncounter();
    }

    void EndEncounter() {
        int64_t start = start_;
        // D counts the minutes from start to the last positive minute inclusive. When that exceeds
        // the slots, the window moves so that it ends at the last positive minute: three minutes
        // too many start it three minutes later.
        sums_.D = static_cast<int>(lastPositive_ - start + 1);
        if (sums_.D > kEncounterMinuteSlots) {
            start = lastPositive_ - (kEncounterMinuteSlots - 1);
            sums_.D = kEncounterMinuteSlots;
        }
        // The minutes whose recorded time was counted: from the one that opened the encounter.
        sums_.MinuteSlots =
            static_cast<int>(std::clamp<int64_t>(cur_ - start_, 1, kEncounterMinuteSlots));
        sums_.MarkedCells = static_cast<int>(nbhfMap_.count());
        ++r_.Encounters;
        // Without ZB1 clicks nothing is decided or written, yet the encounter is still counted and
        // reset.
        if (ReadZB1(start)) {
            const TZazadaFeatures features = ZazadaFeatures(sums_);
            const TZazadaDecision d = ZazadaDecide(features);
            if (r_.o.EncShowScoring)
                r_.s.Encounters.ScoringList.Add(
                    ZazadaScoringLine(r_.ShortName, start, features, d));
            if (r_.ShowGraphs) r_.o.ShowGraph(r_.ShortName, sums_);
            Write(start, d);
        }
        Reset();
    }

    // The ZB1 clicks from the encounter's start to its last positive minute.
    bool ReadZB1(int64_t start) {
        TZazadaSums& z = sums_;
        SeekSlot(s_, r_.ui, 1, start, 0);
        // If the seek left the reader out of play, the loop below does not run.
        int64_t minute = f1_.InPlay ? f1_.NrTime.Mn : start;
        int64_t previousTick = -1;
        while (f1_.InPlay && minute <= lastPositive_) {
            ReadNext(s_, r_.ui, 1);
            if (!f1_.InPlay) break;
            const int cls = f1_.NRtypeN;
            // Minute records only advance the current minute; reading stops once it passes the
            // last positive minute.
            if (cls == rcMinute) {
                minute = f1_.NrTime.Mn;
                if (minute > lastPositive_) break;
                continue;
            }
            // Records of class 128 or more are not clicks.
            if (cls >= 128) continue;
            if (minute < start) continue;
            const tClk& c = f1_.NrClk;
            const int avF = std::clamp(c.avF, 0, 255);
            ++z.nRaw;
            ++z.RawKHzHist[static_cast<size_t>(avF)];
            if (c.MaxPk >= 253) ++z.RawClipped;
            // Slots are taken from start_, the same origin OnClick used to mark nbhfMap_, so the
            // cells line up even when start was moved.
            const int slot = static_cast<int>(minute - start_);
            if (slot >= 0 && slot < kEncounterMinuteSlots && avF < 107) {
                if (nbhfMap_.test(static_cast<size_t>(CellOf(slot, f1_.NrTime.FiveMuSec))))
                    ++z.Coincident;
                else
                    ++z.NonCoincident;
            }
            const int64_t tick = minute * kTicksPerMinute + f1_.NrTime.FiveMuSec;
            if (previousTick >= 0) {
                // Gaps between consecutive ZB1 clicks, minute crossings included, are bucketed in
                // units of 1024 ticks. A gap of 5,000 ticks goes to bucket 4; bucket 0 and buckets
                // above 253 are dropped.
                const int64_t bucket = (tick - previousTick) / 1024;
                if (bucket >= 1 && bucket <= 253) ++z.RawIntervalHist[static_cast<size_t>(bucket)];
            }
            previousTick = tick;
        }
        if (z.nRaw == 0) {
            ReportShortZB1(r_);
            return false;
        }
        return true;
    }

    // The codes into the encounter's minutes.
    void Write(int64_t start, const TZazadaDecision& d) {
        // Unclassed maps to code 0, so its records are left unchanged.
        const int code = ZazadaCode(d.Class);
        if (code == 0) return;
        const auto score = static_cast<uint8_t>(d.WrittenScore);
        // BB classes mark every record of the minutes. NB classes mark only train-class records
        // whose slot and train had a mean avF of 107..150. Sonar classes mark records with avPRF
        // under 50.
        const bool everyClick = d.Class == TZazadaClass::BB || d.Class == TZazadaClass::BBposs;
        const bool nbhf = d.Class == TZazadaClass::NB || d.Class == TZazadaClass::NBposs;
        int64_t lastAccepted = start - 1;
        const bool ok = RewriteMinutes(
            s_, r_.ui, start, lastPositive_, [&](uint8_t* rec, const TFileRec& f, int64_t m) {
                const int cls = f.NRtypeN;
                const int slot = static_cast<int>(m - start_);
                bool take = false;
                if (everyClick) {
                    take = true;
                } else if (nbhf) {
                    if (zb3::IsTrainClass(cls) && slot >= 0 && slot < kEncounterMinuteSlots) {
                        const size_t k = static_cast<size_t>(slot * kTrainNumbers + cls -
                                                             zb3::kFirstTrainNumber);
                        const int n = trainKHzCount_[k];
                        const int mean = n > 0 ? trainKHzSum_[k] / n : 0;
                        take = n > 0 && mean >= 107 && mean <= 150;
                    }
                } else {
                    take = f.NrClk.avPRF < 50;
                }
                if (!take) return;
                rec[zb3::kEncSpN] = static_cast<uint8_t>(code);
                rec[zb3::kEncScore] = score;
                // A minute with a written record counts as accepted (sonar codes do not count).
                if ((everyClick || nbhf) && m != lastAccepted) {
                    ++r_.AcceptedDPM;
                    lastAccepted = m;
                }
            });
        // The flag also stops OnMinute from seeking back.
        if (!ok) r_.WriteFailed = true;
    }

    // cur_, start_ and lastPositive_ are left alone; Open sets them again.
    void Reset() {
        sums_ = TZazadaSums{};
        nbhfMap_.reset();
        std::fill(trainKHzSum_.begin(), trainKHzSum_.end(), 0);
        std::fill(trainKHzCount_.begin(), trainKHzCount_.end(), 0);
        open_ = false;
        minutePositive_ = false;
        segmentOpen_ = false;
        previousTrain_ = 0;
    }

    TZazadaSums sums_;
    std::bitset<kMapCells> nbhfMap_;
    std::array<int, kEncounterMinuteSlots * kTrainNumbers> trainKHzSum_{};
    std::array<int, kEncounterMinuteSlots * kTrainNumbers> trainKHzCount_{};
    bool open_ = false;
    bool minutePositive_ = false;
    int64_t start_ = 0;
    int64_t lastPositive_ = 0;
    int previousTrain_ = 0;
    bool segmentOpen_ = false;
    int32_t segmentFirst_ = 0;
    int32_t segmentLast_ = 0;
};

} // namespace

void ClassifyZazada(TClassifierFileRun& r) {
    TZazadaScan(r).Run();
}

} // namespace zebo
