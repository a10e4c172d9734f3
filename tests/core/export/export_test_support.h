#pragma once

#include "core/export/data_export.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zebo::test {

// The fixture's first minute: 30 minutes into a clock hour, at the start of a 10-minute block,
// 990 minutes into its day.
inline constexpr int64_t kExportFirst = 60'000'030;
inline constexpr int kExportMinutes = 130;

// A click of train `train` at `tick` that the start-up filters accept (quality Hi, NBHF).
inline TZB3Click TrainClick(uint32_t tick, uint8_t train, uint8_t species = spNBHF) {
    TZB3Click c;
    c.Time = tick;
    c.Ncyc = 10;
    c.BW = 3;
    c.avF = 130;
    c.EndFreq = 125;
    c.MaxPk = 100;
    c.NinClstr = 7;
    c.Pmin = 13;
    c.NinTrain = 20;
    c.tallModeF = 130;
    c.avPRF = 100;
    c.tavSPL = 50;
    c.BandN = 1;
    c.Qn = 3;
    c.SpClass = species;
    c.TrainNumber = train;
    return c;
}

// 130 minutes from kExportFirst. Every minute is ON (angle 60 degrees), 25 degC (DegC 125)
// and holds 10 clicks before filtering. Accepted clicks: minute 0 train 7 at ticks 1000 and
// 1400; minute 5 train 8 at 5000; minute 12 train 9 at 2000, 2600 and 4000; minute 31 train
// 10 at 700; minute 95 train 7 at 100,000 and 300,000. Minute 40 holds one dolphin click,
// which the start-up filters refuse.
inline TFixtureFile ExportFixture(TFileType type = ftZB3) {
    TFixtureFile f(type);
    f.FirstMinute(kExportFirst);
    for (int m = 0; m < kExportMinutes; ++m) {
        TMinuteRec rec;
        rec.AngleN = 64;
        rec.DegC = 125;
        rec.NClxInMin = 10;
        f.Minute(rec);
        if (type != ftZB3) continue;
        switch (m) {
        case 0:
            f.Click(TrainClick(1000, 7)).Click(TrainClick(1400, 7));
            break;
        case 5:
            f.Click(TrainClick(5000, 8));
            break;
        case 12:
            f.Click(TrainClick(2000, 9)).Click(TrainClick(2600, 9)).Click(TrainClick(4000, 9));
            break;
        case 31:
            f.Click(TrainClick(700, 10));
            break;
        case 40:
            f.Click(TrainClick(900, 11, spNN));
            break;
        case 95:
            f.Click(TrainClick(100'000, 7)).Click(TrainClick(300'000, 7));
            break;
        default:
            break;
        }
    }
    return f.End();
}

using Row = std::map<std::string, std::string>;

inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f(1);
    for (char c : line) {
        if (c == '\t')
            f.emplace_back();
        else
            f.back() += c;
    }
    return f;
}

// The lines under a header, each as column name -> field; every line must have the header's
// number of fields.
inline std::vector<Row> Rows(const std::vector<std::string>& lines) {
    std::vector<Row> rows;
    if (lines.empty()) return rows;
    const std::vector<std::string> names = Fields(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        EXPECT_EQ(f.size(), names.size()) << "line " << i << ": " << lines[i];
        Row row;
        for (size_t k = 0; k < names.size() && k < f.size(); ++k) row[names[k]] = f[k];
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A session with the start-up filters and a folder for the files.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { StartUpFilters(s); }

    std::string Write(const TFixtureFile& f, const std::string& name) {
        const std::string path = dir.File(name);
        f.Write(path);
        return path;
    }
    void Open(const std::string& path, int slot = 1) {
        ASSERT_TRUE(OpenFileIntoSlot(s, ui, path, slot)) << path;
    }
    // The data lines an export of slot 1 adds to the Results list, with the time columns left
    // out.
    std::vector<std::string> ExportToResults(int type, int period,
                                             TExportResult* result = nullptr) {
        s.Export.FileOrJotter = 1;
        s.Export.OmitSpreadsheetHeaders = true;
        s.Export.ExportTimeFormatsGp = 3;
        ExpWhatRadioGpClick(s, ui, type);
        s.Export.ExpPeriodRadioGp = period;
        s.ExportOutput.OutputStarted = false;
        s.ClearResults();
        const TExportResult r = ExportDataFrom(s, ui, 1);
        if (result != nullptr) *result = r;
        std::vector<std::string> lines = s.DataMemo().Lines();
        if (!lines.empty()) lines.erase(lines.begin()); // the column header
        return lines;
    }

    TTempDir dir;
    Session s;
    TRecordingUi ui;
};

} // namespace zebo::test
