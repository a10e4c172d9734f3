#include "core/sdcard/card_stream.h"

#include "core/sdcard/click_conversion.h"

#include "core/shell/big_endian.h"

#include <algorithm>
#include <cstring>

namespace zebo {

namespace {

bool IsBlank(const uint8_t* r) {
    return (r[0] == 255 && r[1] == 255) || (r[3] == 0 && r[4] == 0 && r[5] == 0);
}

// The first minute marker of a card: 254, then a counter below 524,288.
bool IsFirstMarker(const uint8_t* p) {
    return p[0] == kMarkerByte && p[1] == 0 && p[2] < 8;
}

} // namespace

TStreamItem TCardStreamParser::EndItem(TStreamEnd end) {
    TStreamItem item;
    item.Kind = skEnd;
    item.End = end;
    item.LeftoverBytes = static_cast<int64_t>(reader_.Available());
    return item;
}

TStreamItem TCardStreamParser::Start() {
    started_ = true;
    if (!reader_.Ensure(1)) return EndItem(seEndOfStream);
    const int firstByte = reader_.Data()[0];
    if (firstByte == kMarkerByte) return Next();

    // Stray bytes: skip what the user asked, then look for the first marker byte by byte.
    TStreamItem item;
    item.FirstByte = firstByte;
    const int64_t origin = reader_.StreamPosition();
    for (int64_t left = skipBytes_; left > 0;) {
        if (!reader_.Ensure(1)) break;
        const size_t n =
            static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(reader_.Available())));
        reader_.Consume(n);
        left -= static_cast<int64_t>(n);
    }
    int64_t searched = 0;
    while (searched < kMaxStraySearch && reader_.Ensure(3)) {
        const uint8_t* p = reader_.Data();
        const size_t span = std::min<size_t>(reader_.Available() - 2,
                                             static_cast<size_t>(kMaxStraySearch - searched));
        const void* hit = std::memchr(p, kMarkerByte, span);
        if (!hit) {
            reader_.Consume(span);
            searched += static_cast<int64_t>(span);
            continue;
        }
        const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(hit) - p);
        reader_.Consume(at);
        searched += static_cast<int64_t>(at);
        if (IsFirstMarker(reader_.Data())) {
            item.Kind = skStrayBytes;
            item.StrayBytes = reader_.StreamPosition() - origin;
            return item;
        }
        reader_.Consume(1);
        ++searched;
    }
    TStreamItem end = EndItem(seNoMinuteStart);
    end.FirstByte = firstByte;
    end.StrayBytes = reader_.StreamPosition() - origin;
    return end;
}

TStreamItem TCardStreamParser::Next() {
    if (!started_) return Start();
    for (;;) {
        if (!reader_.Ensure(1)) return EndItem(seEndOfStream);
        if (reader_.Data()[0] == kMarkerByte) {
            if (!reader_.Ensure(kMarkerBytes)) return EndItem(seEndOfStream);
            blankRun_ = 0;
            return Marker();
        }
        if (!reader_.Ensure(kRawClickBytes)) return EndItem(seEndOfStream);
        if (IsBlank(reader_.Data())) {
            reader_.Consume(kRawClickBytes);
            maxBlankRun_ = std::max(maxBlankRun_, ++blankRun_);
            if (blankRun_ > blanksLimit_) return EndItem(seBlanks);
            continue;
        }
        blankRun_ = 0;
        TStreamItem item;
        item.Kind = skClick;
        if (reader_.Ensure(kRawClickBytes + 8)) item.NextAmplitude = reader_.Data()[17];
        item.Rec = reader_.Data();
        reader_.Consume(kRawClickBytes);
        return item;
    }
}

size_t TCardStreamParser::ClickRun(size_t max) {
    const size_t avail = reader_.Available();
    if (!started_ || avail < kRawClickBytes + 8) return 0;
    const uint8_t* p = reader_.Data();
    const size_t limit = std::min(max, (avail - 8) / kRawClickBytes);
    size_t n = 0;
    for (const uint8_t* r = p; n < limit && r[0] != kMarkerByte && !IsBlank(r);
         ++n, r += kRawClickBytes) {
    }
    if (n > 0) blankRun_ = 0;
    return n;
}

TStreamItem TCardStreamParser::Marker() {
    TStreamItem item;
    item.Kind = skMinute;
    item.Rec = reader_.Data();
    const int64_t counter = BE24(item.Rec + 1);
    if (!haveExpected_) {
        haveExpected_ = true;
        expected_ = counter;
        reader_.Consume(kMarkerBytes);
        return item;
    }
    const int64_t e = expected_ + 1;
    if (std::abs(counter - e) <= kCounterTolerance) {
        expected_ = counter;
        reader_.Consume(kMarkerBytes);
        return item;
    }

    // The counter jumped. Look ahead, from after this marker, for a marker that follows on
    // from the minutes before: found as minute e + 1, this marker stood for minute e and the
    // bytes between are passed over; found as minute e (or just before), this was no marker
    // at all. Nothing found: the logger's count itself moved, and reading goes on from here.
    ++jumps_;
    item.Jumped = true;
    item.JumpBy = counter - e;
    item.Counter = counter;
    item.FilePosition = reader_.FilePosition();
    reader_.Ensure(kMarkerBytes + kResyncSearch + 3);
    const uint8_t* p = reader_.Data();
    item.Rec = p;
    const size_t avail = reader_.Available();
    const size_t limit = std::min<size_t>(avail >= 3 ? avail - 3 : 0, kMarkerBytes + kResyncSearch);
    for (size_t i = kMarkerBytes; i < limit; ++i) {
        const void* hit = std::memchr(p + i, kMarkerByte, limit - i);
        if (!hit) break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - p);
        const int64_t v = BE24(p + i + 1);
        if (v < e - kCounterTolerance || v > e + kCounterTolerance) continue;
        reader_.Consume(i);
        if (v > e) {
            expected_ = e;
            return item; // a minute; its clicks are lost with the bytes passed over
        }
        expected_ = e - 1;
        item.Kind = skJump;
        item.Rec = nullptr;
        return item;
    }
    expected_ = counter;
    reader_.Consume(kMarkerBytes);
    return item;
}

} // namespace zebo
