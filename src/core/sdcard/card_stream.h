#pragma once

#include "core/sdcard/card_files.h"

#include <cstdint>

namespace zebo {

enum TStreamItemKind {
    skMinute,     // a minute marker that opens a minute (Rec: its 6 bytes)
    skClick,      // a raw click (Rec: its 10 bytes)
    skStrayBytes, // bytes before the first minute marker were passed over
    skJump,       // a marker whose counter did not follow, and that stood for no minute
    skEnd,
};

enum TStreamEnd {
    seEndOfStream,   // the files ran out (or could not be read on: see the reader's reason)
    seBlanks,        // more consecutive blank records than the limit: the logger wrote no more
    seNoMinuteStart, // no minute marker within the search bound at the start
};

struct TStreamItem {
    TStreamItemKind Kind = skEnd;
    const uint8_t* Rec = nullptr; // valid until the next call of Next
    int NextAmplitude = -1;       // click: byte 7 of the next record, -1 beyond the data
    // skMinute with Jumped, and skJump: the counter that did not follow.
    bool Jumped = false;
    int64_t JumpBy = 0; // counter − expected
    int64_t Counter = 0;
    int64_t FilePosition = 0; // of the marker, in its DATA file
    // skStrayBytes, skEnd with seNoMinuteStart: bytes passed over; the stream's first byte.
    int64_t StrayBytes = 0;
    int FirstByte = 0;
    TStreamEnd End = seEndOfStream;
    int64_t LeftoverBytes = 0; // skEnd: bytes of a record cut off by the end of the data
};

// Splits the card's byte stream into minute markers and clicks, skipping blank records,
// passing over stray bytes before the first marker and finding the way back after a minute
// counter that does not follow.
class TCardStreamParser {
public:
    // The stray-byte search gives up after this many bytes; so much garbage is no card data.
    static constexpr int64_t kMaxStraySearch = 1'048'576;
    // How far past a marker with a bad counter the next good marker is looked for.
    static constexpr int kResyncSearch = 100'000;
    // A counter within this of the expected value is taken as following on.
    static constexpr int kCounterTolerance = 2;

    TCardStreamParser(TCardReader& reader, int64_t blanksLimit, int64_t skipBytes)
        : reader_(reader), blanksLimit_(blanksLimit), skipBytes_(skipBytes) {}

    TStreamItem Next();

    // The plain clicks that follow, at most `max`: each whole in the buffer together with the
    // byte the conversion looks at after it, none blank and none a marker. The caller converts
    // them where they lie (from the reader's Data) and consumes them; Next goes on after them.
    size_t ClickRun(size_t max);

    int64_t MaxBlankRun() const { return maxBlankRun_; }
    int64_t Jumps() const { return jumps_; }

private:
    TStreamItem Start();
    TStreamItem Marker();
    TStreamItem EndItem(TStreamEnd end);

    TCardReader& reader_;
    int64_t blanksLimit_;
    int64_t skipBytes_;
    bool started_ = false;
    bool haveExpected_ = false;
    int64_t expected_ = 0; // the counter of the last minute taken
    int64_t blankRun_ = 0;
    int64_t maxBlankRun_ = 0;
    int64_t jumps_ = 0;
};

} // namespace zebo
