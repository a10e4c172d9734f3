#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

namespace zebo {

// The synthetic logger's random numbers: the standard's 64-bit Mersenne Twister, whose output
// the standard fixes, with distributions of our own (the library's are not the same on every
// implementation), so one seed gives the same card everywhere.
class TSimRandom {
public:
    explicit TSimRandom(uint64_t seed) : gen_(seed) {}

    uint64_t Bits() { return gen_(); }
    // A whole number from lo to hi, both included (hi >= lo).
    int64_t Uniform(int64_t lo, int64_t hi) {
        const uint64_t range = static_cast<uint64_t>(hi - lo) + 1;
        return lo + static_cast<int64_t>(gen_() % range);
    }
    // True with the chance `num` in `den`.
    bool Chance(int64_t num, int64_t den) { return Uniform(0, den - 1) < num; }
    // Near `sd` times a standard normal number: the sum of three uniform ones, whose spread is
    // `sd` and whose tails end at three times it. 0 for sd <= 0.
    int64_t Normal(int64_t sd) {
        if (sd <= 0) return 0;
        return Uniform(-sd, sd) + Uniform(-sd, sd) + Uniform(-sd, sd);
    }
    // 0 or more, the chance of reaching k * step halving with each k: levels of sources spread
    // evenly over the sea, most of them far off and heard just above the threshold.
    int64_t Halving(int64_t step) {
        const int k = std::min(std::countr_one(gen_()), 40);
        return k * step + Uniform(0, std::max<int64_t>(step - 1, 0));
    }

private:
    std::mt19937_64 gen_;
};

} // namespace zebo
