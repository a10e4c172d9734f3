#include "display_test_support.h"

#include "core/display/zoom_menu.h"

#include <map>
#include <set>

namespace zebo {
namespace {

using test::DisplayTest;
using test::MinutesWithClicks;
using test::TFixtureFile;
using C = TZoomMenuCommand;

TEST(ZoomMenuItems, CaptionsAndHandlersInOrder) {
    const Session none;
    const std::vector<TZoomMenuItem> items = ZoomMenuItems(none, 300);
    std::vector<std::string> captions;
    for (const TZoomMenuItem& i : items) captions.push_back(i.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"    Put file name into results memo",
                                                  "    Put time into results memo",
                                                  "    Put raw data into clipboard",
                                                  "Set selection start",
                                                  "Set selection end",
                                                  "Clear selection",
                                                  "    Set species to NBHF",
                                                  "    Set species to 'dolphin'",
                                                  "    Set species to sonar",
                                                  "       remove species class",
                                                  "    Mark this train",
                                                  "    Mark this minute",
                                                  "       remove mark",
                                                  "    Move to lower Q class",
                                                  "    send train to trash - irreversible ",
                                                  "Downscale ZB1 counts",
                                                  "    Save time point to file",
                                                  "    Go to saved time point",
                                                  "    Go to next Landmark sequence",
                                                  "Show interclick interval",
                                                  "    Close this File",
                                                  "                    close"}));
    // With no file open only "close" applies.
    for (const TZoomMenuItem& i : items)
        EXPECT_EQ(i.Enabled, i.Command == C::CloseMenu) << i.Caption;
    EXPECT_EQ(std::string(items[6].Handler), "declassifyClick");
    EXPECT_EQ(std::string(items[11].Handler), "Markthisminute1Click");
}

class ZoomMenuTest : public DisplayTest {
protected:
    // A ZB1 file in slot 1 (the lower band) and a ZB3 file in slot 2 (the upper band).
    void SetUp() override {
        DisplayTest::SetUp();
        OpenFile(MinutesWithClicks(3, {1000}), "one.ZB1", 1);
        TFixtureFile f(ftZB3);
        TZB3Click click;
        click.Time = 1000;
        click.Qn = 3;
        f.Minute().Click(click).Minute();
        OpenFile(f.End(), "two.ZB3", 2);
    }
    std::set<C> Enabled(int y) {
        std::set<C> on;
        for (const TZoomMenuItem& i : ZoomMenuItems(s, y))
            if (i.Enabled) on.insert(i.Command);
        return on;
    }
};

const std::set<C> kEdits{C::SetSpeciesNBHF,     C::SetSpeciesDolphin, C::SetSpeciesSonar,
                         C::RemoveSpeciesClass, C::MarkTrain,         C::RemoveMark,
                         C::MoveToLowerQClass,  C::SendTrainToTrash};

TEST_F(ZoomMenuTest, ItemsFollowTheFileUnderThePressAndTheResolution) {
    const int inZB3 = g().Band[2].YOffset - 10;
    const int inZB1 = g().Band[1].YOffset - 10;
    const int aboveZB1 = g().Band[1].Yminimum - 10; // its annotation rows: no band strictly
    ASSERT_EQ(g().SlotAtY(inZB3), 2);
    ASSERT_EQ(g().SlotAtY(aboveZB1), 0);
    ASSERT_EQ(g().SlotAtYWithMargin(aboveZB1), 1);

    const std::set<C> always{C::PutTimeIntoJotter,  C::SetSelecStart, C::SetSelecEnd,
                             C::DownscaleZB1Counts, C::SaveGoToTime,  C::ShowInterclickInterval,
                             C::CloseThisFile,      C::CloseMenu};
    std::set<C> zb3High = always;
    zb3High.insert(kEdits.begin(), kEdits.end());
    zb3High.insert({C::PasteFileName, C::ClipRawData, C::MarkMinute});
    EXPECT_EQ(Enabled(inZB3), zb3High);

    // "Mark this minute" works on slot 2 (a ZB3 file here) wherever the press is; the train
    // edits only over a ZB3 file's band.
    std::set<C> zb1High = always;
    zb1High.insert({C::PasteFileName, C::ClipRawData, C::MarkMinute});
    EXPECT_EQ(Enabled(inZB1), zb1High);
    // Above a band no train edit is offered (it would change a file the press is not over); no
    // file name is put, but the file can be closed.
    std::set<C> margin = always;
    margin.insert({C::ClipRawData, C::MarkMinute});
    EXPECT_EQ(Enabled(aboveZB1), margin);

    SetResolution(tdHours);
    std::set<C> zb3Low = always;
    zb3Low.insert({C::PasteFileName, C::MarkMinute});
    EXPECT_EQ(Enabled(inZB3), zb3Low);

    // A selection, and a time point saved in the file under the press.
    s.SelectionInForce = true;
    Fs(2).GoToMin = Fs(2).FirstLoggedMin;
    zb3Low.insert({C::ClearSelection, C::GoToStoredTime});
    EXPECT_EQ(Enabled(inZB3), zb3Low);

    // A batch job owns the slots: only "close".
    s.BatchRunning = true;
    EXPECT_EQ(Enabled(inZB3), std::set<C>{C::CloseMenu});
}

TEST_F(ZoomMenuTest, LandmarkItemShowsOnlyToTheAdministratorAndNeverRuns) {
    auto landmark = [this] {
        for (const TZoomMenuItem& i : ZoomMenuItems(s, 300))
            if (i.Command == C::NextLandmarkSequence) return i;
        return TZoomMenuItem{C::CloseMenu, "", ""};
    };
    EXPECT_FALSE(landmark().Visible);
    s.AdminMode = true;
    EXPECT_TRUE(landmark().Visible);
    EXPECT_FALSE(landmark().Enabled);
}

} // namespace
} // namespace zebo
