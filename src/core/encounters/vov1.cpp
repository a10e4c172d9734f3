/*
 * Classifies one file's encounters through TEncounterScan's hooks. Clicks in bands with sonar risk
 * are skipped. The first remaining click opens an encounter, and each later click adds to the sums
 * and marks a cell in a time map of 183 cells per minute. The encounter ends when the gap since
 * its last click passes SilentGap, or at the end of data. Then the ZB1 clicks of its minutes are
 * read back into a raw histogram and checked against the map. The features are scored, and an
 * accepted encounter's ZB3 records are rewritten with the species code and score.
 */
#include "core/encounters/classifier_file.h"
#include "core/encounters/vov1_features.h"

#include "core/datafiles/zb3_format.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <bitset>

namespace zebo {

namespace {

inline constexpr int kCells = 183;
inline constexpr int kMapCells = kVov1TimeMapSlots * kCells;

// Divides the tick by 65536 and clamps to 0..182 within the slot's row. For example, slot 2 with
// tick 131072 gives cell 2 * 183 + 2 = 368.
int CellOf(int slot, int32_t tick) {
    return slot * kCells + std::clamp(tick / 65'536, 0, kCells - 1);
}

// One file's scan for the porpoise classifier: encounters of clicks in bands without sonar
// risk, each completed from the ZB1 file when it ends, scored and, when accepted, written.
class TVov1Scan : public TEncounterScan {
public:
    explicit TVov1Scan(TClassifierFileRun& r) : TEncounterScan(r) {}

private:
    // Counts the last minute if it had a click, then ends the encounter only when it holds at
    // least one click.
    void OnEnd() override {
        if (!open_) return;
        if (minutePositive_) ++sums_.PositiveMinutes;
        if (sums_.Clicks >= 1) EndEncounter();
    }

    int MinuteUnits() const { return f3_.MinTruncated ? f3_.LastClkTimeInMin : kCells; }

    void OnClick(int cls) override {
        const tClk& c = f3_.NrClk;
        const int band = c.BandN;
        // Bands outside 1..5 have no risk entry and are taken as risk 0.
        const int risk =
            band >= 1 && band <= 5 ? f3_.BandSonarRisk[static_cast<size_t>(band - 1)] : 0;
        if (risk >= 1) return;
        if (!open_) {
            open_ = true;
            start_ = cur_;
            recordedTime_ = MinuteUnits();
            previousTrain_ = 0;
        }
        TVov1Sums& v = sums_;
        ++v.Clicks;
        v.NcycSum += c.Ncyc;
        v.MaxPkSum += c.MaxPk;
        v.FminSum += c.Fmin;
        v.WeightedKHzHist[static_cast<size_t>(std::clamp(c.avF, 0, 255))] += c.MaxPk;
        const int64_t tick = cur_ * kTicksPerMinute + f3_.NrTime.FiveMuSec;
        // A click starting a new train adds to Trains. Any other click adds its interval from the
        // previous click in bins of 64 ticks, capped at bin 1000: an interval of 200 goes to bin
        // 3.
        if (NewTrainNumber(cls, previousTrain_)) {
            ++v.Trains;
        } else {
            const int64_t interval = tick - previousTick_;
            v.IntervalHist[static_cast<size_t>(std::clamp<int64_t>(interval / 64, 0, 1000))] += 1;
            v.IntervalSum += interval;
            ++v.IntervalCount;
        }
        previousTrain_ = cls;
        previousTick_ = tick;
        minutePositive_ = true;
        lastClickMin_ = cur_;
        // Recorded time is captured at each click, so silent minutes after the last click are left
        // out of RecordedTime.
        recordedAtLastClick_ = recordedTime_;
        // Only the first kVov1TimeMapSlots minutes of an encounter are mapped.
        const int slot = static_cast<int>(cur_ - start_);
        if (slot >= 0 && slot < kVov1TimeMapSlots)
            map_.set(static_cast<size_t>(CellOf(slot, f3_.NrTime.FiveMuSec)));
    }

    void OnMinute(int64_t minute) override {
        if (open_) {
            if (minutePositive_) ++sums_.PositiveMinutes;
            // The positive minute is counted before the gap test. On a gap, slot 2 is sought back
            // to this minute, except after a short ZB1 or a failed write. The return also skips
            // adding this minute's recorded time.
            if (minute - lastClickMin_ > r_.SilentGap) {
                cur_ = minute;
                minutePositive_ = false;
                EndEncounter();
                if (!r_.ShortZB1 && !r_.WriteFailed) SeekSlot(s_, r_.ui, 2, minute, 0);
                return;
            }
        }
        cur_ = minute;
        minutePositive_ = false;
        if (open_) recordedTime_ += MinuteUnits();
    }

    void EndEncounter() {
        TVov1Sums& v = sums_;
        // Runs from the first to the last click minute inclusive: start 100 and last click 104
        // give 5.
        v.EncounterMinutes = static_cast<int>(lastClickMin_ - start_ + 1);
        v.RecordedTime = recordedAtLastClick_;
        v.MarkedCells = static_cast<int>(map_.count());
        ++r_.Encounters;
        r_.RawDPM += v.PositiveMinutes;
        if (ReadZB1()) {
            const TVov1Score score = Vov1Decide(Vov1Features(v));
            // Below the threshold nothing is written: the copy's records were cleared already.
            if (score.Accepted()) Write(static_cast<uint8_t>(score.Score));
        }
        // Cleared whether or not the encounter was accepted, so each encounter starts from zero.
        sums_ = TVov1Sums{};
        map_.reset();
        open_ = false;
    }

    // The ZB1 clicks (with cycles) of the encounter's minutes.
    bool ReadZB1() {
        TVov1Sums& v = sums_;
        SeekSlot(s_, r_.ui, 1, start_, 0);
        int64_t minute = f1_.InPlay ? f1_.NrTime.Mn : start_;
        bool any = false;
        // Minute records move the current minute. Classes of 128 and above, and records before
        // start_, are skipped. `any` is set before the cycle test, so clicks without cycles still
        // keep the ZB1 from counting as short.
        while (f1_.InPlay && minute <= lastClickMin_) {
            ReadNext(s_, r_.ui, 1);
            if (!f1_.InPlay) break;
            const int cls = f1_.NRtypeN;
            if (cls == rcMinute) {
                minute = f1_.NrTime.Mn;
                continue;
            }
            if (cls >= 128 || minute < start_) continue;
            any = true;
            const tClk& c = f1_.NrClk;
            if (c.Ncyc <= 0) continue;
            const int avF = std::clamp(c.avF, 0, 255);
            v.RawWeightedKHzHist[static_cast<size_t>(avF)] += c.MaxPk;
            const int slot = static_cast<int>(minute - start_);
            // Only clicks below 107 in mapped minutes are tested for coincidence with a ZB3
            // click's cell.
            if (slot < kVov1TimeMapSlots && avF < 107) {
                ++v.LowFrequencyClicks;
                if (map_.test(static_cast<size_t>(CellOf(slot, f1_.NrTime.FiveMuSec))))
                    ++v.Coincident;
            }
        }
        // With no ZB1 clicks the encounter is reported and never scored or written.
        if (!any) {
            ReportShortZB1(r_);
            return false;
        }
        return true;
    }

    // Each record in the encounter's minutes gets the species code and score. A failed rewrite
    // sets WriteFailed, which also stops the slot 2 seek in OnMinute. AcceptedDPM grows only on
    // success.
    void Write(uint8_t score) {
        const bool ok = RewriteMinutes(s_, r_.ui, start_, lastClickMin_,
                                       [&](uint8_t* rec, const TFileRec&, int64_t) {
                                           rec[zb3::kEncSpN] = kVov1Code;
                                           rec[zb3::kEncScore] = score;
                                       });
        if (!ok) {
            r_.WriteFailed = true;
            return;
        }
        r_.AcceptedDPM += sums_.PositiveMinutes;
    }

    TVov1Sums sums_;
    std::bitset<kMapCells> map_;
    bool open_ = false;
    bool minutePositive_ = false;
    int64_t start_ = 0;
    int64_t lastClickMin_ = 0;
    int64_t previousTick_ = 0;
    int previousTrain_ = 0;
    int64_t recordedTime_ = 0;
    int64_t recordedAtLastClick_ = 0;
};

} // namespace

// A temporary scan runs the whole file in one call.
void ClassifyVov1(TClassifierFileRun& r) {
    TVov1Scan(r).Run();
}

} // namespace zebo
