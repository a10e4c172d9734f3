/*
 * Tests stepping slot 1's display to the next marked landmark sequence. A fixture file with one
 * closing run is searched, which marks it, and then opened again. Stepping must raise a minutes
 * view to 100 ms and start the screen at the run's minute, and it must leave the ignore-filters
 * box as it was. An unmarked file only gets a message.
 */
#include "core/filetools/landmarks.h"

#include "core/display/display_test_support.h"
#include "landmark_test_support.h"

namespace zebo {
namespace {

class LandmarkStepTest : public test::DisplayTest {
protected:
    // A searched and marked ZB3 file in slot 1 whose one run starts in its second minute.
    void OpenMarked() {
        // The run lies in minute index 1 of 7, so it starts at kFirst + 1.
        test::TFixtureFile f = test::LandmarkRunFile(test::kFirst, 7, 1, test::ClosingRun());
        const std::string path = Write(f, "a.ZB3");
        Open(path, 1);
        ASSERT_TRUE(SearchLandmarkSequences(s, ui, true).Marked);
        CloseAllSlots(s, ui);
        // Opens the file again after the search so that the slot reads the marks the search left
        // in the file.
        Open(path, 1);
        LayOutDisplay(s);
    }
};

TEST_F(LandmarkStepTest, StepsToTheRunsMinuteAtAHighResolutionAndKeepsIgnoreFilters) {
    OpenMarked();
    SetResolution(tdMins);
    FilterBoxClick(s, ui, fbIgnoreFilters, false);
    // Stepping from a minutes view switches to 100 ms so that the run's trains can be seen.
    GoTonextLandmarksequnce1Click(c);
    EXPECT_EQ(s.SeekFile, 1);
    EXPECT_EQ(m().Zoom.Resolution(), td100Ms);
    EXPECT_EQ(m().ScreenFrom.Mn, test::kFirst + 1);
    EXPECT_FALSE(s.Filters.Checked[fbIgnoreFilters]);
    // No run after it.
    GoTonextLandmarksequnce1Click(c);
    EXPECT_TRUE(ui.WasShown("No more landmark sequences found."));
    EXPECT_FALSE(s.Filters.Checked[fbIgnoreFilters]);
}

TEST_F(LandmarkStepTest, AFileNeverSearchedSaysHowToMarkIt) {
    // An empty plan gives a file with no run, and it is never searched.
    Open(Write(test::LandmarkRunFile(test::kFirst, 3, 1, {}), "b.ZB3"), 1);
    LayOutDisplay(s);
    GoTonextLandmarksequnce1Click(c);
    EXPECT_TRUE(ui.ShownContaining("Landmark sequences have not been marked in file 1"));
}

} // namespace
} // namespace zebo
