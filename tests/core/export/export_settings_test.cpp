/*
 * Tests saving export settings to .zbe INI files and loading them back: full round trips of two
 * definitions, the fixed order of sections and keys, the defaults used for missing keys or an
 * empty file, checks on encounter species codes, period handling, and the dialogs and messages of
 * the save and load buttons. The helpers read and write raw file text and cut parts out of it, so
 * tests can load hand-edited files into the fixture's session `s` and its extras through the
 * recording `ui`.
 */
#include "core/export/export_settings.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/shell/ini_file.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zebo {
namespace {

// Binary mode keeps the \r\n line ends, so files can be compared byte for byte.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Binary mode writes the text unchanged, so tests control the exact line ends the loader sees.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Removes the first occurrence of `part`; the test fails when it is not there.
std::string Without(std::string text, const std::string& part) {
    const size_t at = text.find(part);
    // A missing part fails the test, but the text is still returned unchanged so the test can go
    // on.
    EXPECT_NE(at, std::string::npos) << part;
    if (at != std::string::npos) text.erase(at, part.size());
    return text;
}

class ExportSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { StartUpFilters(s); }

    // Encounter species in all six boxes; the user picks 5, 6 and "unclassed"; every box text
    // and export choice away from its default.
    void EncounterDefinition(Session& a) {
        // The six codes are registered for file 2 and fill entries 1 to 6 in order; the round-trip
        // test relies on entry 6 holding 31 and being marked as used by file 2.
        StartUpFilters(a);
        for (int code : {1, 2, 4, 5, 30, 31}) RegisterEncounterSpecies(a, ui, 2, code);
        for (TFilterBox b : {fbDoubtfulBox, fbRateQHiBox, fbExcludeMarked, fbExcludeSedMins,
                             fbDoNotFilterF1, fbSp5Box, fbSp6Box, fbSpUnclassedBox})
            FilterBoxClick(a, ui, b, true);
        const std::pair<TFilterEdit, const char*> texts[] = {
            {feMinTrainKHZedit, "20"},  {feMaxTrainKHZedit, "150"}, {feMinNinEdit, "7"},
            {feMaxNinEdit, "400"},      {feMinPRFedit, "3"},        {feMaxPRFedit, "900"},
            {fetAvSPLMinEdit, "4"},     {fetAvSPLMaxEdit, "800"},   {feMinKHzEdit, "100"},
            {feMaxKHzEdit, "160"},      {feMinDurationEdit, "2"},   {feMaxDurationEdit, "40"},
            {feMinAmplitudeEdit, "10"}, {feMaxAmplitudeEdit, "200"}};
        for (const auto& [e, t] : texts) SetFilterEditText(a, ui, e, t);
        TExportControls& c = a.Export;
        c.ExpWhatRadioGp = 3;
        c.ExpPeriodRadioGp = 5;
        c.FileOrJotter = 0;
        c.ExportTimeFormatsGp = 2;
        c.DayOrMinGp = 1;
        c.ExportSavedTime = true;
        c.OmitSpreadsheetHeaders = true;
        c.ReportSPLasPa = true;
        c.ExportSightingsText = true;
        c.DropBlanksChkBox = true;
        c.SeparateFiles = true;
        c.ExportFile1 = false;
        c.ExportFile2 = true;
        c.ExportFile3 = true;
        c.SilentGapEdit = "25";
        c.ShowEncGraphs = true;
        c.HourNoiseThresholdEdit = "5000";
    }

    // The train detector's classes, quality "Hi" off, all filters ignored, DPH by days.
    void VeskaDefinition(Session& a) {
        // Unchecking NBHF and quality Hi leaves only the boxes listed above checked among these
        // choices.
        StartUpFilters(a);
        for (TFilterBox b : {fbDolType, fbSonarBox, fbVdoubtfulBox, fbOnlyMarked, fbExcludeNonWUTS,
                             fbExcludeSonarMins, fbSpQHiBox, fbIgnoreFilters})
            FilterBoxClick(a, ui, b, true);
        FilterBoxClick(a, ui, fbNBHFchk, false);
        FilterBoxClick(a, ui, fbqHiBox, false);
        a.Export.ExpWhatRadioGp = 2;
        a.Export.ExpPeriodRadioGp = 4;
        a.Export.ExportSelectedTime = true;
    }

    std::string Saved(const Session& a, const TExportSettingsExtras& x, const char* name) {
        const std::string path = dir.File(name);
        // Saving must succeed; the path is returned so callers can read the file or load it.
        EXPECT_TRUE(SaveExportSettings(a, x, path).Ok());
        return path;
    }

    void Load(const std::string& path) {
        // Every load in these tests must succeed, so an assertion failure stops the test here.
        ASSERT_TRUE(LoadExportSettings(s, ui, extras, path).Ok());
    }
    void LoadText(const std::string& text) {
        WriteText(dir.File("hand.zbe"), text);
        Load(dir.File("hand.zbe"));
    }

    Session s;
    TExportSettingsExtras extras;
    test::TRecordingUi ui;
    test::TTempDir dir;
};

TEST_F(ExportSettingsTest, SavingThenLoadingRestoresEveryControlOfTheDefinition) {
    for (bool encounters : {true, false}) {
        SCOPED_TRACE(encounters ? "encounter species" : "train detector classes");
        Session a;
        // "8" differs from the default "5", so the round trip shows the extra value was carried
        // over.
        TExportSettingsExtras ax{"8"};
        encounters ? EncounterDefinition(a) : VeskaDefinition(a);
        const std::string first = Saved(a, ax, "first.zbe");
        // The definition must differ from the defaults, or a load that changed nothing would also
        // pass.
        EXPECT_NE(ReadText(first), ReadText(Saved(s, extras, "defaults.zbe")));

        Session fresh;
        StartUpFilters(fresh);
        TExportSettingsExtras fx;
        ASSERT_TRUE(LoadExportSettings(fresh, ui, fx, first).Ok());
        // Saving the loaded session must reproduce the first file byte for byte.
        EXPECT_EQ(ReadText(Saved(fresh, fx, "second.zbe")), ReadText(first));
        EXPECT_EQ(fx.MinNinTrainEdit, "8");
        EXPECT_EQ(fresh.Filters.Checked, a.Filters.Checked);
        EXPECT_EQ(fresh.Filters.EditText, a.Filters.EditText);
        EXPECT_EQ(fresh.Filters.EncSpInUse, encounters);
        if (encounters) {
            EXPECT_TRUE(fresh.Filters.Box(fbSp5Box));
            EXPECT_TRUE(fresh.Filters.Box(fbSp6Box));
            EXPECT_TRUE(fresh.Filters.Box(fbSpUnclassedBox));
            EXPECT_EQ(fresh.Filters.LocalSp[6].EncSpByte, 31);
            EXPECT_EQ(fresh.Filters.LocalSp[6].LocalSpStr, a.Filters.LocalSp[6].LocalSpStr);
            EXPECT_TRUE(fresh.Filters.LocalSp[6].SpUsedByFile2);
            // The numeric minimum is set too, not only the edit text, so loading runs the edits'
            // change handlers.
            EXPECT_EQ(fresh.Filters.MinKHz, 100); // the change handlers ran
            EXPECT_EQ(fresh.Export.ExpPeriodRadioGp, 5);
            EXPECT_EQ(fresh.Export.FileOrJotter, 0);
        }
    }
}

TEST_F(ExportSettingsTest, KeysAreWrittenInTheirFixedOrder) {
    const TIniFile written = [&] {
        TIniFile ini;
        EXPECT_TRUE(ReadIniFile(Saved(s, extras, "order.zbe"), ini).Ok());
        return ini;
    }();
    std::vector<std::string> sections;
    for (const auto& sec : written.Sections()) sections.push_back(sec.Name);
    EXPECT_EQ(sections,
              (std::vector<std::string>{"TrainFilters", "AllFilters", "VESKAsp", "VESKA", "EncSpN",
                                        "Encsp", "Encsp in use", "Train", "Click", "Export",
                                        "ExportFrom", "Encounters", "BatchDetection", "Files"}));
    std::vector<std::string> exportKeys;
    // Section 9 is "Export"; its keys must keep this order.
    for (const auto& e : written.Sections()[9].Entries) exportKeys.push_back(e.Key);
    EXPECT_EQ(exportKeys, (std::vector<std::string>{
                              "data group", "period", "File/Results", "time format",
                              "min/Julian day", "SelectedTime", "SavedTime", "OmitHeaders",
                              "SPLasPa", "ExportSightingsText", "Omit blanks", "multiple files"}));
    const std::string text = ReadText(dir.File("order.zbe"));
    // Keys are written with \r\n line ends, starting with the train quality keys.
    EXPECT_EQ(text.rfind("[TrainFilters]\r\nHiQ=1\r\nModQ=1\r\n", 0), 0u);
    EXPECT_NE(text.find("[Train]\r\nminKHz=0\r\nmaxKHz=255\r\nminNinTrainEdit=5\r\n"),
              std::string::npos);
}

TEST_F(ExportSettingsTest, MissingExportFromAndOmitHeadersTakeTheirDefaults) {
    // The start-up state: ExportFile1 checked, "omit headers" unchecked.
    std::string text = ReadText(Saved(s, extras, "start.zbe"));
    // The loader's defaults differ from the start-up state: File2 instead of File1, and headers
    // omitted.
    text = Without(text, "[ExportFrom]\r\nFile1=1\r\nFile2=0\r\nFile3=0\r\n");
    text = Without(text, "OmitHeaders=0\r\n");
    LoadText(text);
    EXPECT_FALSE(s.Export.ExportFile1);
    EXPECT_TRUE(s.Export.ExportFile2);
    EXPECT_FALSE(s.Export.ExportFile3);
    EXPECT_TRUE(s.Export.OmitSpreadsheetHeaders);
}

TEST_F(ExportSettingsTest, AnEmptyFileGivesEveryDefault) {
    // Every control is first set away from its default, so the empty file must reset each one.
    EncounterDefinition(s);
    extras.MinNinTrainEdit = "9";
    LoadText("");
    for (int i = 0; i < fbCount; ++i) {
        const auto b = static_cast<TFilterBox>(i);
        if (b == fbShowSPLasPa) continue; // not part of the definition
        EXPECT_EQ(s.Filters.Box(b), FilterBoxInitiallyChecked(b)) << FilterBoxName(b);
    }
    // Edits are checked up to fetAvSPLMaxEdit inclusive, skipping the slope and bandwidth edits.
    for (int i = 0; i <= fetAvSPLMaxEdit; ++i) {
        const auto e = static_cast<TFilterEdit>(i);
        if (e == feMinSlopeEdit || e == feMaxSlopeEdit || e == feMinBWEdit || e == feMaxBWEdit)
            continue; // not part of the definition
        EXPECT_EQ(s.Filters.Text(e), FilterEditInitialText(e)) << FilterEditName(e);
    }
    EXPECT_FALSE(s.Filters.EncSpInUse);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(s.Filters.LocalSp[static_cast<size_t>(k)].EncSpByte, 0);
    EXPECT_EQ(extras.MinNinTrainEdit, "5");
    const TExportControls& c = s.Export;
    EXPECT_EQ(c.ExpWhatRadioGp, 0);
    EXPECT_EQ(c.ExpPeriodRadioGp, 2);
    EXPECT_EQ(c.FileOrJotter, 1);
    EXPECT_EQ(c.ExportTimeFormatsGp, 0);
    EXPECT_EQ(c.DayOrMinGp, 0);
    EXPECT_FALSE(c.ExportSelectedTime || c.ExportSavedTime || c.ReportSPLasPa ||
                 c.ExportSightingsText || c.DropBlanksChkBox || c.SeparateFiles || c.ExportFile1 ||
                 c.ExportFile3 || c.ShowEncGraphs);
    EXPECT_TRUE(c.OmitSpreadsheetHeaders && c.ExportFile2);
    EXPECT_EQ(c.SilentGapEdit, "10");
    EXPECT_EQ(c.HourNoiseThresholdEdit, "100000");
}

TEST_F(ExportSettingsTest, ASixthSpeciesBoxWithoutItsSpeciesStaysUnchecked) {
    // A file of a writer that kept no SpN6: the box would pass trains of no species at all.
    Session a;
    EncounterDefinition(a);
    // Only SpN6 is cut, so box 6 has no species and must stay unchecked and disabled, while boxes
    // 5 and unclassed stay checked.
    LoadText(Without(ReadText(Saved(a, TExportSettingsExtras{}, "a.zbe")), "SpN6=31\r\n"));
    EXPECT_FALSE(s.Filters.Box(fbSp6Box));
    EXPECT_EQ(s.Filters.LocalSp[6].EncSpByte, 0);
    EXPECT_FALSE(FilterBoxEnabled(s.Filters, fbSp6Box));
    EXPECT_TRUE(s.Filters.Box(fbSp5Box));
    EXPECT_TRUE(s.Filters.Box(fbSpUnclassedBox));
    EXPECT_TRUE(s.Filters.EncSpInUse);
}

TEST_F(ExportSettingsTest, ASpeciesCodeOutsideAByteLeavesItsBoxEmptyAndIsReported) {
    struct TCase {
        const char* Value;
        int Code;     // in entry 3 afterwards
        bool Checked; // Sp3Box afterwards
        bool Reported;
    };
    // 300, 256 and -1 do not fit a byte, so they are reported and leave the box empty. 255 fits
    // and is kept. "abc" and "0" leave 0 without a report.
    const TCase cases[] = {{"300", 0, false, true},  {"256", 0, false, true},
                           {"-1", 0, false, true},   {"255", 255, true, false},
                           {"abc", 0, false, false}, {"0", 0, false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        // Each case starts from a fresh session, so no earlier species fills entry 3.
        s = Session{};
        StartUpFilters(s);
        // These hand-written files use bare \n line ends, which the loader also accepts.
        LoadText(std::string("[EncSpN]\nSpN3=") + c.Value +
                 "\n[Encsp]\nSP3=1\n[Encsp in use]\nEncsp in use=1\n");
        EXPECT_EQ(s.Filters.LocalSp[3].EncSpByte, c.Code);
        EXPECT_EQ(s.Filters.Box(fbSp3Box), c.Checked);
        // Counts as reported only when the last error line names this key and value.
        const bool reported =
            !s.ErrorsMemo.Empty() &&
            s.ErrorsMemo.Lines().back().find(std::string("SpN3=") + c.Value) != std::string::npos;
        EXPECT_EQ(reported, c.Reported);
    }
}

TEST_F(ExportSettingsTest, ASpeciesNamedTwiceKeepsItsFirstBoxOnly) {
    // As a registration does, one species has one box: the later box is left empty.
    LoadText("[EncSpN]\nSpN1=4\nSpN2=4\nSpN3=142\n[Encsp]\nSP1=1\nSP2=1\nSP3=1\n");
    EXPECT_EQ(s.Filters.LocalSp[1].EncSpByte, 4);
    EXPECT_EQ(s.Filters.LocalSp[2].EncSpByte, 0);
    EXPECT_EQ(s.Filters.LocalSp[3].EncSpByte, 142);
    EXPECT_TRUE(s.Filters.Box(fbSp1Box));
    EXPECT_FALSE(s.Filters.Box(fbSp2Box));
    EXPECT_TRUE(s.Filters.Box(fbSp3Box));
}

TEST_F(ExportSettingsTest, TheDataTypeAndPeriodHandlersKeepThePeriodUsable) {
    struct TCase {
        const char* Type;
        const char* Period;
        int TypeAfter;
        int PeriodAfter;
        const char* Message; // empty: none
    };
    // From the start-up state: DP10M by hours.
    const TCase cases[] = {
        {"2", "0", 2, 4, "Time period changed to enable export of Detection Postive Hours"},
        {"1", "0", 1, 4, "Time period changed to enable export of Detection Postive Ten Minutes"},
        {"2", "5", 2, 5, ""},
        {"0", "0", 0, 0, ""},
        {"9", "1", 0, 1, ""}, // no such data type: the default
        {"1", "7", 1, 2, ""}, // no such period: the default
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + "/" + c.Period);
        // The session and the messages are reset, so each case sees only its own handler's
        // message.
        s = Session{};
        StartUpFilters(s);
        ui.Messages.clear();
        LoadText(std::string("[Export]\r\ndata group=") + c.Type + "\r\nperiod=" + c.Period +
                 "\r\n");
        EXPECT_EQ(s.Export.ExpWhatRadioGp, c.TypeAfter);
        EXPECT_EQ(s.Export.ExpPeriodRadioGp, c.PeriodAfter);
        EXPECT_EQ(ui.Messages,
                  *c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{});
    }
}

TEST_F(ExportSettingsTest, SaveButtonWritesTheChosenNameAsZbeOrSaysWhyNot) {
    // Cancelling the save dialog still shows "Failed to create file " with no name, for 10,000 ms.
    EXPECT_FALSE(SaveExportINIbtnClick(s, ui, extras)); // cancelled
    ASSERT_EQ(ui.Timed.size(), 1u);
    EXPECT_EQ(ui.Timed[0].Ms, 10000);
    EXPECT_EQ(ui.Timed[0].Text, "Failed to create file ");
    EXPECT_EQ(ui.SaveDialogTitles,
              std::vector<std::string>{"Save current export settings as an  *.zbe file "});
    EXPECT_EQ(ui.DialogFilters, std::vector<std::string>{"Export settings files (*.zbe)"});

    ui.SaveChoices.push_back(dir.File("mine.txt"));
    // The chosen name's extension is replaced by .zbe; no .txt file is made.
    EXPECT_TRUE(SaveExportINIbtnClick(s, ui, extras));
    EXPECT_TRUE(FileExists(dir.File("mine.zbe")));
    EXPECT_FALSE(FileExists(dir.File("mine.txt")));

    ui.SaveChoices.push_back(dir.File("no/such/folder/x.zbe"));
    // A folder that does not exist fails the save. The message starts with the path, and no file
    // is left behind.
    EXPECT_FALSE(SaveExportINIbtnClick(s, ui, extras));
    EXPECT_EQ(
        ui.Timed.back().Text.rfind("Failed to create file " + dir.File("no/such/folder/x.zbe"), 0),
        0u);
    EXPECT_FALSE(FileExists(dir.File("no/such/folder/x.zbe")));
}

TEST_F(ExportSettingsTest, LoadButtonLoadsTheChosenFileOrSaysItWasNotFound) {
    // Cancelling and choosing a missing file both show "Settings file not found" for 10 seconds,
    // which gives the two timed messages checked below.
    EXPECT_FALSE(LoadExportINIsettingsBtnClick(s, ui, extras)); // cancelled
    ui.FileChoices.push_back({dir.File("gone.zbe")});
    EXPECT_FALSE(LoadExportINIsettingsBtnClick(s, ui, extras));
    ASSERT_EQ(ui.Timed.size(), 2u);
    for (const auto& t : ui.Timed) {
        EXPECT_EQ(t.Ms, 10000);
        EXPECT_EQ(t.Text, "Settings file not found");
    }
    EXPECT_EQ(ui.DialogTitles.front(), "Open Zebo export settings file   *.zbe");
    EXPECT_EQ(ui.DialogFilters.front(), "Zebo Export settings files (*.zbe);;all files (*)");

    // A file holding only these two keys loads; the other keys take their defaults.
    WriteText(dir.File("dpm.zbe"), "[Export]\r\ndata group=0\r\nFile/Results=0\r\n");
    ui.FileChoices.push_back({dir.File("dpm.zbe")});
    EXPECT_TRUE(LoadExportINIsettingsBtnClick(s, ui, extras));
    EXPECT_EQ(s.Export.ExpWhatRadioGp, 0);
    EXPECT_EQ(s.Export.FileOrJotter, 0);
    // A successful load adds no timed message.
    EXPECT_EQ(ui.Timed.size(), 2u);
}

} // namespace
} // namespace zebo
