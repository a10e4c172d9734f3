#pragma once

#include <cstdint>

namespace zebo {

// DATA0.DEK begins with a 512-byte header block laid out as the first 512 bytes of a ZB1
// header; the click stream starts after it.
inline constexpr int kCardHeaderSize = 512;

// The logging summary the logger keeps in its header block.
struct TCardSummary {
    int64_t BlocksWritten = 0;  // 128..131: 512-byte blocks written
    int64_t OverallMinutes = 0; // 132..134: minutes of the deployment; 0 = no summary
    int64_t LoggingMinutes = 0; // 135..137 holds this − 1
    int64_t LimitMinutes = 0;   // 138..140: minutes that reached the click limit
    int ProcessorMajor = 0, ProcessorMinor = 0, LogicMajor = 0, LogicMinor = 0; // 144..147
    int64_t FirstMinute = 0; // 256..259, when the logger set it
    int64_t LastMinute = 0;  // 260..263
};

// A block count outside 2..66,000,000 means the logger wrote no summary.
bool CardSummaryPresent(int64_t blocksWritten);

TCardSummary DecodeCardSummary(const uint8_t* header);
void EncodeCardSummary(const TCardSummary& s, uint8_t* header);

// The Zebo number in bytes 164..167 (four ASCII digits). 0 when the four bytes are all 0 or
// are not four digits.
int CardZeboNumber(const uint8_t* header);

} // namespace zebo
