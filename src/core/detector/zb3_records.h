#pragma once

#include "core/datafiles/header.h"
#include "core/detector/sonar_rules.h"

#include <array>
#include <cstdint>

namespace zebo {

// Species classes in the order ZB3 records store them (bits 4..6 of byte 36).
inline constexpr int kSpNBHF = 0;
inline constexpr int kSpNN = 1;
inline constexpr int kSpUnClassed = 2;
inline constexpr int kSpSonar = 3;
inline constexpr int kSpSonarRisk = 4;

// What the train writer stores in every click record of an accepted train.
struct TZB3TrainAttributes {
    int Nin = 0;       // clicks in the train, virtual ones included
    int allFmodeF = 0; // modal kHz
    int PRF = 0;       // click rate
    std::array<int, 4> GdID{};
    int Gd = 0;
    int Bad = 0;
    int MnPk = 0;
    int WUTriskN = 0;
    int BandN = 0;
    int Qclass = 0; // 0..3
    bool rateQ = false;
    bool spQ = false;
    int SpClass = kSpUnClassed;
    int TrainSpN = 0;
    int EncSpN = 0;
    int TrainNumber = 5; // 5..127
};

// Turns a ZB2 click record (in the minute buffer) into the ZB3 record of a train's click: a
// train found in a band above 0 brings its own band block (bytes 24..36) to bytes 10..22 and
// clears it; bytes 23..39 take the train's attributes. `virtualClick` marks a record that
// also stands for a virtual click.
void StoreZB3TrainAttributes(uint8_t* rec, const TZB3TrainAttributes& t, bool virtualClick);

// Byte 36: Qclass + 4 rateQ + 8 spQ + 16 SpClass, sonar risk stored as unclassed.
uint8_t ZB3ClassByte(const TZB3TrainAttributes& t);

// One counter per file: the first train is 5, and after 127 the numbers start again at 5.
class TTrainNumbers {
public:
    int Next() {
        n_ = n_ >= 127 ? 5 : n_ + 1;
        return n_;
    }
    int Current() const { return n_; }

private:
    int n_ = 4;
};

// Minute bytes 10 and 11 of a ZB3 minute record: packed counts of the clicks of cetacean
// trains (spNBHF or spNN without WUTS risk) that are Hi, and of any Q class; 0 when none.
void SetZB3MinuteCetaceanCounts(uint8_t* minuteRec, int64_t hiClicks, int64_t allClicks);

// The ZB3 header starts as the ZB2 header marked as made by this detector version.
// With byte 322 the rule set of the trains beside that of the ZB2 file's bands.
THeader MakeZB3Header(const THeader& zb2Header, const TSonarRules& rules = {});

} // namespace zebo
