#pragma once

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

private:
    std::mt19937_64 gen_;
};

} // namespace zebo
