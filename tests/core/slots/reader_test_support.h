#pragma once

#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zebo::test {

// First logged minute of the fixtures.
inline constexpr int64_t kFirst = 60'000'000;

// One record as the reader delivered it.
struct TDelivered {
    int Type; // NRtypeN
    int64_t Mn;
    int Tick;
    bool operator==(const TDelivered&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TDelivered& d) {
    return os << "{" << d.Type << ", " << d.Mn - kFirst << ", " << d.Tick << "}";
}

// A session with the start-up filters, a recording window and a folder for the files.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { StartUpFilters(s); }

    std::string Write(const TFixtureFile& f, const std::string& name) {
        const std::string path = dir.File(name);
        f.Write(path);
        return path;
    }
    std::string WriteRaw(const std::vector<uint8_t>& bytes, const std::string& name) {
        const std::string path = dir.File(name);
        WriteBytes(path, bytes);
        return path;
    }
    void Open(const std::string& path, int slot = 1) {
        ASSERT_TRUE(OpenFileIntoSlot(s, ui, path, slot)) << path;
    }
    TFileRec& Fs(int n) { return s.Fs[static_cast<size_t>(n)]; }

    TDelivered Current(int slot = 1) {
        const TFileRec& f = Fs(slot);
        return {f.NRtypeN, f.NrTime.Mn, f.NrTime.FiveMuSec};
    }
    // Every record delivered from the current position on (the current one first, when the
    // slot is in play), up to and without the end.
    std::vector<TDelivered> ReadAll(int slot = 1) {
        std::vector<TDelivered> out;
        if (Fs(slot).InPlay) out.push_back(Current(slot));
        for (int guard = 0; guard < 10'000'000; ++guard) {
            ReadNext(s, ui, slot);
            if (!Fs(slot).InPlay) break;
            out.push_back(Current(slot));
        }
        return out;
    }

    TTempDir dir;
    Session s;
    TRecordingUi ui;
};

inline TZB1Click Zb1Click(uint32_t time, uint8_t ncyc = 10, uint8_t khz = 130) {
    TZB1Click c;
    c.Time = time;
    c.Ncyc = ncyc;
    c.BW = 2;
    c.avF = khz;
    c.EndFreq = khz;
    c.MaxPk = 100;
    c.Envelope = 3;
    return c;
}

// A ZB1 click that the reader gives back at `tick` (10 cycles at 10 kHz: no correction).
inline TZB1Click Zb1ClickAt(uint32_t tick, uint8_t khz = 10) {
    return Zb1Click(tick, 10, khz);
}

// A minute record with this angle byte.
inline TMinuteRec MinuteWithAngle(uint8_t angle) {
    TMinuteRec m;
    m.AngleN = angle;
    return m;
}

} // namespace zebo::test
