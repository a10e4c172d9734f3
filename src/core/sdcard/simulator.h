#pragma once

#include "core/sdcard/sim_card_writer.h"
#include "core/sdcard/sim_click_models.h"

#include "core/shell/binary_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zebo {

struct TSimOptions {
    int Zebo = 1234;
    // The logger's start as the user enters it for the upload; the first minute of data is the
    // minute after it.
    int64_t StartMinute = 0;
    int64_t Minutes = 1440;
    uint64_t Seed = 1;
    int NoiseRate = 20; // mean sporadic noise clicks a minute
    int64_t FileBytes = TSimCardWriter::kDefaultFileBytes;
    // Every DATA file at its full size, as on a formatted card (the command line's cards).
    bool Preallocate = false;
    // With Preallocate: DATA files on the card in all (at least those the data needs; the
    // others all zeros).
    int CardFiles = 0;
};

// One simulated train as it reached the card (clicks beyond a minute's limit are not logged).
// Minutes are numbered as the ZB1 file numbers them: the start minute + 1 for the first; ticks
// are those of the logged clicks, which the logger stamps at the end of each click (ZB1 bytes
// 0..2 hold them unchanged).
struct TSimTrainTruth {
    TSimKind Kind = skPorpoise;
    int64_t FirstMinute = 0, FirstTick = 0, LastMinute = 0, LastTick = 0, Clicks = 0;
};

// The logged clicks of one train in one minute. Train is the train's place in
// TSimResult::Trains (0 for the first line after truth.tsv's header).
struct TSimMinuteTruth {
    int64_t Minute = 0;
    int32_t Train = 0;
    TSimKind Kind = skPorpoise;
    int64_t Clicks = 0;
};

struct TSimResult {
    std::vector<std::string> Files; // DATA0.DEK, DATA1.DEK, ...
    int64_t Minutes = 0;
    int64_t Clicks = 0;
    int64_t LimitMinutes = 0;
    std::vector<TSimTrainTruth> Trains;        // in order of their first click; empty ones left out
    std::vector<TSimMinuteTruth> MinuteTrains; // by minute, then train
};

// Every click written: its ZB1 minute, its 10 raw bytes, its kind and its train (an index
// that is the same for all clicks of one train; -1 for sporadic noise).
using TSimClickObserver =
    std::function<void(int64_t minute, const uint8_t* raw, TSimKind kind, int32_t train)>;

// The logger's settings on a simulated card: switch range 20..200, no OFF minutes, no start
// delay, at most 4096 clicks a minute; its amplitude thresholds are those of the click models.
inline constexpr int kSimSwitchMin = 20;
inline constexpr int kSimSwitchMax = 200;
inline constexpr int kSimClickLimitCode = 2;

// Writes a whole card for a deployment into `folder` (which must not hold a DATA0.DEK yet).
// The same options give the same bytes.
TIoStatus SimulateCard(const std::string& folder, const TSimOptions& options, TSimResult& result,
                       const TSimClickObserver& observer = {});

// "truth.tsv": a header line, then one line per train: kind, first minute, first tick, last
// minute, last tick, clicks. A train's clicks include its echoes (the logger hears them as
// clicks of their own, and they come from the same animal or boat).
TIoStatus WriteTruthFile(const std::string& path, const std::vector<TSimTrainTruth>& trains);

// "truth-minutes.tsv": a header line, then one line per minute and train: minute, train (its
// place among truth.tsv's lines, from 0), kind, clicks logged in that minute. Each train's
// clicks add up to its clicks in truth.tsv.
TIoStatus WriteMinuteTruthFile(const std::string& path, const std::vector<TSimMinuteTruth>& rows);

} // namespace zebo
