#pragma once

// Minute blocks of ZB2 records as the band analysis leaves them for the train finder, a grader
// whose classes a test chooses, and the tracking of one minute set up as the finder sets it up.

#include "core/detector/train_grading.h"
#include "core/detector/train_table.h"
#include "core/detector/train_tracking.h"
#include "core/session/session.h"
#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace zebo::test {

// One click record: a cluster start in band 0 (and in its own band when it has one).
struct TFinderClick {
    int32_t Time = 0;
    int kHz = 130;
    int Pmax = 100;
    int Ncyc = 10;
    int Band = 0;        // byte 38
    int Status = 3;      // byte 39
    int cStatus = 3;     // the band blocks' status
    int PreICI = 10'000; // ticks
    int NinClstr = 1;
    int Envelope = 0x37;
};

inline void PutFinderClick(uint8_t* r, const TFinderClick& c) {
    std::fill(r, r + 40, uint8_t{0});
    PutBE24(r, static_cast<uint32_t>(c.Time));
    r[3] = static_cast<uint8_t>(c.Ncyc);
    r[4] = 3;
    r[5] = static_cast<uint8_t>(c.kHz);
    r[6] = static_cast<uint8_t>(c.kHz);
    r[7] = static_cast<uint8_t>(c.Pmax);
    r[8] = static_cast<uint8_t>(c.Envelope);
    r[9] = static_cast<uint8_t>(c.kHz);
    auto block = [&](int k) {
        r[k] = static_cast<uint8_t>(c.NinClstr);
        r[k + 6] = static_cast<uint8_t>(c.kHz);
        r[k + 7] = static_cast<uint8_t>(c.kHz);
        r[k + 9] = PackByte(c.Pmax);
        r[k + 10] = PackByte(c.PreICI / 16);
        r[k + 11] = static_cast<uint8_t>(c.Pmax);
        r[k + 12] = static_cast<uint8_t>(c.Pmax);
        r[k + 13] = static_cast<uint8_t>(c.cStatus);
    };
    block(10);
    if (c.Band > 0) block(24);
    r[38] = static_cast<uint8_t>(c.Band);
    r[39] = static_cast<uint8_t>(c.Status);
}

// A ZB2 minute block: the minute record, then the clicks in time order.
class TMinuteBlock {
public:
    explicit TMinuteBlock(int bands = 0) : minute_(40, 0) {
        minute_[0] = static_cast<uint8_t>(bands);
        minute_[4] = 50; // angle
        minute_[12] = 20;
        minute_[26] = 10; // band 0's gap seconds
        minute_[39] = 254;
    }
    TMinuteBlock& BandKHz(int band, int kHz) {
        minute_[static_cast<size_t>(12 + band)] = static_cast<uint8_t>(kHz);
        return *this;
    }
    TMinuteBlock& Byte(int i, int v) {
        minute_[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
        return *this;
    }
    TMinuteBlock& Add(const TFinderClick& c) {
        clicks_.push_back(c);
        return *this;
    }
    // n clicks from `start` at `interval`, all like `proto`.
    TMinuteBlock& Train(int32_t start, int32_t interval, int n, TFinderClick proto = {}) {
        for (int i = 0; i < n; ++i) {
            proto.Time = start + i * interval;
            clicks_.push_back(proto);
        }
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<TFinderClick> sorted = clicks_;
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const TFinderClick& a, const TFinderClick& b) { return a.Time < b.Time; });
        std::vector<uint8_t> b = minute_;
        b.resize(40 * (sorted.size() + 1));
        for (size_t i = 0; i < sorted.size(); ++i)
            PutFinderClick(b.data() + 40 * (i + 1), sorted[i]);
        return b;
    }

private:
    std::vector<uint8_t> minute_;
    std::vector<TFinderClick> clicks_;
};

// A grader whose quality classes and species the test chooses; the scoring bookkeeping is the
// built-in one.
class TStandInGrader : public TTrainGrading {
public:
    // Class of a train still being tracked, and of an ended one.
    int Interim = 2;
    int Final = 2;
    std::function<void(TC2rec&)> Classify; // species of each train of the minute
    int Assessments = 0;

    void MapQualityClass(TC2rec& t, const TFinderMinute&, const TGradingEnv&) override {
        ++Assessments;
        t.tempGd = t.Gd;
        t.tempBad = t.Bad;
        t.Qclass = t.Ended ? Final : Interim;
    }
    void ClassifyMinute(TTrainTable& table, TFinderMinute&, const TGradingEnv&) override {
        if (!Classify) return;
        for (int s = 1; s <= table.n; ++s)
            if (table[s].Act > 0) Classify(table[s]);
    }
};

// The tracking of one minute's band, as the finder runs it.
struct TTrackingBench {
    TTrackingParams Params;
    TTrainTable Table;
    TFinderMinute Minute;
    TStandInGrader Grader;
    Session S;
    TGradingEnv Env;
    std::unique_ptr<TTrainTracker> Tracker;

    void Load(const TMinuteBlock& block, int band = 0) {
        Minute.Buf = block.Bytes();
        Minute.BlockLen = static_cast<int32_t>(Minute.Buf.size());
        Minute.N = Minute.BlockLen / 40 - 1;
        Minute.Index = 1;
        ReadMinuteBandValues(Minute, false, false);
        Env.Params = &Params;
        Env.session = &S;
        Tracker = std::make_unique<TTrainTracker>(Table, Minute, Params, Grader, Env);
        Minute.Band = band;
        Minute.Pass = 1;
        Tracker->StartPass(band, Minute.BandKHz[static_cast<size_t>(band)], 1);
    }
    tTDAClk Click(int i) const {
        tTDAClk k;
        const int32_t p = TFinderMinute::ClickPosn(i);
        DecodeTDAClk(Minute.Rec(p), p, Minute.Band, k);
        return k;
    }
    void Offer(int i) { Tracker->Trfdr(Click(i)); }
    void OfferAll() {
        for (int i = 0; i < Minute.N; ++i) Offer(i);
    }
    // The live trains' slots.
    std::vector<int> Trains() const {
        std::vector<int> s;
        for (int i = 1; i <= Table.n; ++i)
            if (Table[i].Act > 0) s.push_back(i);
        return s;
    }
    // The longest live train starting at `start` (0 when none).
    int LongestFrom(int32_t start) const {
        int best = 0;
        for (int s : Trains())
            if (Table[s].Start == start && (best == 0 || Table[s].Act > Table[best].Act)) best = s;
        return best;
    }
};

} // namespace zebo::test
