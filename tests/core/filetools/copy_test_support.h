#pragma once

#include "core/datafiles/records.h"
#include "core/filetools/copy_tools.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/big_endian.h"
#include "core/shell/binary_file.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zebo::test {

// A minute the loggers count as ON (inside the fixtures' switch range) or OFF.
inline TMinuteRec OnMinute() {
    TMinuteRec m;
    m.AngleN = 64;
    return m;
}
inline TMinuteRec OffMinute() {
    TMinuteRec m;
    m.AngleN = 250;
    return m;
}

// `minutes` ON minutes from `first`; minute k holds one click at tick 1000 + k, so that every
// minute's records can be told apart. The header counts them, so that opening changes nothing.
inline TFixtureFile NumberedFile(TFileType type, int64_t first, int minutes) {
    TFixtureFile f(type);
    f.FirstMinute(first);
    f.Header().SetU32(128, minutes);
    f.Header().SetU24(340, minutes);
    f.Header().SetU16(344, 1); // clicks per minute
    for (int k = 0; k < minutes; ++k) {
        f.Minute(OnMinute());
        if (type == ftZB1) {
            TZB1Click c;
            c.Time = 1000u + static_cast<uint32_t>(k);
            c.Ncyc = 5;
            c.avF = 130;
            c.MaxPk = 50;
            f.Click(c);
        } else {
            TZB3Click c;
            c.Time = 1000u + static_cast<uint32_t>(k);
            c.Ncyc = 5;
            c.avF = 130;
            c.MaxPk = 50;
            c.Qn = 3;
            c.TrainNumber = 7;
            f.Click(c);
        }
    }
    return f.End();
}

// The position of minute k's record in a NumberedFile: two records a minute.
inline size_t MinutePos(const TFixtureFile& f, int64_t k) {
    return static_cast<size_t>(f.Type() == ftZB1 ? kZB1HeaderSize : kZB23HeaderSize) +
           static_cast<size_t>(2 * k * f.RecBytes());
}

inline uint32_t BE32At(const std::vector<uint8_t>& b, size_t at) {
    return BE32(b.data() + at);
}

// A recording window whose STOP is pressed at its `stopAt`-th poll.
class TStoppingUi : public TRecordingUi {
public:
    int StopAt = 1;
    int Polls = 0;
    bool StopRequested() override { return ++Polls >= StopAt; }
};

// A session with the start-up filters, a folder and the tools' controls.
class CopyToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartUpFilters(s);
        ClearFaults();
    }
    void TearDown() override { ClearFaults(); }

    std::string Write(const TFixtureFile& f, const std::string& name) {
        const std::string path = dir.File(name);
        f.Write(path);
        return path;
    }
    void Open(const std::string& path, int slot = 1) {
        ASSERT_TRUE(OpenFileIntoSlot(s, ui, path, slot)) << path;
    }
    void Range(int64_t first, int64_t last) {
        s.RangeStartMin = first;
        s.RangeEndMin = last;
        s.SelectionInForce = true;
    }

    TTempDir dir;
    Session s;
    TRecordingUi ui;
    TCopyToolControls c;
};

} // namespace zebo::test
