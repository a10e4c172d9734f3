#include "display_test_support.h"

#include "core/display/axis_controls.h"
#include "core/display/time_range.h"
#include "core/display/time_text.h"

namespace zebo {
namespace {

using test::At;
using test::DisplayTest;
using test::kFirst;
using test::MinutesWithClicks;
using test::TFixtureFile;
using test::Zb1ClickAt;

class NavigationTest : public DisplayTest {
protected:
    // Ten minutes with clicks at 1000 and 8,000,000 ticks; a td100Ms screen spans 1.5 minutes.
    void OpenTenMinutes(int slot = 1) {
        OpenFile(MinutesWithClicks(10, {1000, 8'000'000}), "ten" + std::to_string(slot) + ".ZB1",
                 slot);
    }
    int64_t Shown(int slot = 1) { return s.Display.Counts.ClicksInThisScreen[slot]; }
};

TEST_F(NavigationTest, WithoutFilesStartOpensAndNavigationDoesNothing) {
    StartBtnClick(c, TStartSender::StartBtn);
    EXPECT_EQ(host.OpenCommands, 1);
    ShowScreen(c, 100, smLater);
    FastForwardButtonClick(c, true);
    EXPECT_EQ(host.ScreensDrawn, 0);
    TimeDisplayLblAllClick(c, td1Ms);
    ShowWholeRange(c);
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{
                            "Fast forward requires one open file\r\nto be set as the seek file",
                            "No files open", "No files Open"}));
}

TEST_F(NavigationTest, ShowFromStartThenNextScreensSkipEmptyStretches) {
    OpenTenMinutes();
    StartBtnClick(c, TStartSender::StartBtn);
    EXPECT_EQ(m().ScreenFrom, At(0, 0));
    EXPECT_EQ(s.ScreenCursor, At(1, 6'000'000));
    EXPECT_EQ(Shown(), 3); // 1000 and 8,000,000 of minute 0, 1000 of minute 1
    EXPECT_EQ(s.FileControls.ScreenStartTimeLbl, ScreenTimeText(At(0, 0)));
    EXPECT_EQ(s.FileControls.ClickCountLbl.rfind("Clicks shown: 3", 0), 0u);

    // Next screen: one pixel before the earliest unread click (8,000,000 of minute 1).
    StartBtnClick(c, TStartSender::GoOnBtn);
    EXPECT_EQ(host.Flashed.size(), 1u); // no seek file
    EXPECT_EQ(m().GoToPoint, At(1, 6'000'000));
    EXPECT_EQ(m().ScreenFrom, At(1, 8'000'000 - 20'000));
    EXPECT_EQ(Shown(), 4); // to minute 3, tick 1,980,000

    // The history keeps each screen's right edge; Shift+F1 returns to the go-to point.
    EXPECT_EQ(s.Display.History.HistoryNext, 2);
    ShowScreen(c, 0, smGoToPoint);
    EXPECT_EQ(s.ScreenCursor, At(1, 6'000'000));
}

TEST_F(NavigationTest, RefreshRedrawsTheSameScreen) {
    OpenTenMinutes();
    StartBtnClick(c, TStartSender::StartBtn);
    StartBtnClick(c, TStartSender::GoOnBtn);
    const TRecTime from = m().ScreenFrom;
    const TRecTime to = s.ScreenCursor;
    const int64_t shown = Shown();
    for (int i = 0; i < 3; ++i) {
        RefreshBtnClick(c, true);
        EXPECT_EQ(m().ScreenFrom, from);
        EXPECT_EQ(s.ScreenCursor, to);
        EXPECT_EQ(Shown(), shown);
    }
    // Earlier and later at the display's edges.
    ShowScreen(c, g().DisplayLeft, smEarlier);
    EXPECT_EQ(s.ScreenCursor, from);
    ShowScreen(c, g().DisplayRight, smLater);
    EXPECT_EQ(m().ScreenFrom, from);
}

TEST_F(NavigationTest, GoBackOneScreenAndAtTheEndOfTheData) {
    OpenTenMinutes();
    StartBtnClick(c, TStartSender::StartBtn);
    StartBtnClick(c, TStartSender::GoOnBtn);
    const TRecTime second = m().ScreenFrom;
    GoBackBtnClick(c);
    EXPECT_EQ(s.ScreenCursor, second);
    // With every file read to its end, going back starts from the end of the range.
    while (AnyFileInPlay(s)) StartBtnClick(c, TStartSender::GoOnBtn);
    const TRecTime end{static_cast<int32_t>(kFirst + 9), s.ScreenCursor.FiveMuSec};
    GoBackBtnClick(c);
    EXPECT_EQ(s.ScreenCursor, AddTicks(end, -ScreenSpanTicks(s.Display)));
}

TEST_F(NavigationTest, SeekFileSkipsScreensWithoutEnoughClicks) {
    TFixtureFile f(ftZB1);
    f.Minute().Click(Zb1ClickAt(1000)); // one click in each of minutes 0 and 2
    f.Minute();
    f.Minute().Click(Zb1ClickAt(3'000'000));
    f.Minute(); // minute 3: twelve clicks 10 ms apart from 6,000,000
    for (uint32_t i = 0; i < 12; ++i) f.Click(Zb1ClickAt(6'000'000 + i * 2000));
    f.Minute().Click(Zb1ClickAt(500));
    OpenFile(f.End(), "seek.ZB1");
    StartBtnClick(c, TStartSender::StartBtn);
    SkipOnClick(s, 1, true);
    EXPECT_EQ(s.FileControls.MinNToShowEditText, "2");
    MinNToShowEditChange(s, "10");

    StartBtnClick(c, TStartSender::GoOnBtn);
    // The 11th click (6,020,000) passed the threshold; the screen starts a quarter screen
    // before it, and shows it with the click of minute 4.
    EXPECT_EQ(m().ScreenFrom, AddTicks(At(3, 6'020'000), -4'500'000 - 20'000));
    EXPECT_EQ(Shown(), 13);
    EXPECT_TRUE(host.Flashed.empty());
    EXPECT_EQ(s.FileControls.ClickCountLbl.rfind("Clicks shown: 13  (2 m skipped)", 0), 0u);

    // No later screen qualifies.
    StartBtnClick(c, TStartSender::GoOnBtn);
    EXPECT_TRUE(ui.WasShown("no more clicks in File 1"));

    // With MinNToShow 1 nothing is skipped: the next screen starts at minute 2.
    StartBtnClick(c, TStartSender::StartBtn);
    MinNToShowEditChange(s, "1");
    StartBtnClick(c, TStartSender::GoOnBtn);
    EXPECT_EQ(m().ScreenFrom, At(2, 0));
    EXPECT_EQ(Shown(), 1);

    // More than the rest of the file holds: the seek runs out while counting.
    StartBtnClick(c, TStartSender::StartBtn);
    MinNToShowEditChange(s, "20");
    StartBtnClick(c, TStartSender::GoOnBtn);
    EXPECT_EQ(s.FileControls.ProgressLbl, "END of DATA in File 1");
}

TEST_F(NavigationTest, SeekButtonsChooseASeekFileAndStepTheCount) {
    OpenTenMinutes(2);
    SkipUpBtnClick(s);
    EXPECT_EQ(s.SeekFile, 2);
    EXPECT_TRUE(s.FileControls.SkipOn[2].Checked);
    EXPECT_EQ(s.FileControls.MinNToShowEditText, "2");
    SkipUpBtnClick(s);
    EXPECT_EQ(MinNToShow(s), 4);
    SkipDownBtnClick(s);
    SkipDownBtnClick(s);
    SkipDownBtnClick(s);
    EXPECT_EQ(MinNToShow(s), 1);
    MinNToShowEditChange(s, "x");
    SkipUpBtnClick(s);
    EXPECT_EQ(s.FileControls.MinNToShowEditText, "1");
    SkipCountLblClick(s);
    EXPECT_EQ(s.Display.Labels.SkipCountLbl, "Hi+Mod");
    SkipCountLblClick(s);
    EXPECT_EQ(s.Display.Labels.SkipCountLbl, "Seek");
}

TEST_F(NavigationTest, FastForwardNeedsASeekFileAndLeavesItsFlagClear) {
    OpenTenMinutes();
    StartBtnClick(c, TStartSender::StartBtn);
    FastForwardButtonClick(c, true);
    EXPECT_TRUE(ui.WasShown("Fast forward requires one open file\r\nto be set as the seek file"));
    EXPECT_FALSE(m().FastForwardOn);
    // A later click starts fast forward instead of changing a delay.
    SkipOnClick(s, 1, true);
    MinNToShowEditChange(s, "1");
    host.EscAfterWaits = 2;
    FastForwardButtonClick(c, true);
    EXPECT_EQ(host.Waits, (std::vector<int>{2048, 2048}));
    EXPECT_FALSE(m().FastForwardOn);
}

TEST_F(NavigationTest, FastForwardRunsToTheEndAtALowResolution) {
    OpenFile(MinutesWithClicks(30, {1000}), "thirty.ZB1");
    Layout(18 + 36 + 50, 740); // 36 pixels: 12 one-minute columns a screen
    SetResolution(tdMins);
    StartBtnClick(c, TStartSender::StartBtn);
    SkipOnClick(s, 1, true);
    const int before = host.ScreensDrawn;
    FastForwardButtonClick(c, true);
    // Two more screens of twelve minutes each, until no file has data left.
    EXPECT_EQ(host.ScreensDrawn - before, 2);
    EXPECT_FALSE(AnyFileInPlay(s));
    EXPECT_FALSE(m().FastForwardOn);
}

TEST_F(NavigationTest, FastForwardDelayChangesWhileItRuns) {
    OpenTenMinutes();
    StartBtnClick(c, TStartSender::StartBtn);
    SkipOnClick(s, 1, true);
    MinNToShowEditChange(s, "1");
    int clicks = 0;
    host.OnWait = [&] {
        // The button halves the delay, the keypad's minus doubles it.
        if (clicks == 0) FastForwardButtonClick(c, true);
        if (clicks == 1) FastForwardButtonClick(c, true);
        if (clicks == 2) FastForwardButtonClick(c, false);
        if (++clicks == 3) s.StopFlag = true;
    };
    FastForwardButtonClick(c, true);
    EXPECT_EQ(host.Waits, (std::vector<int>{2048, 1024, 512}));
    EXPECT_EQ(m().FastForwardDelay, 1024);
    EXPECT_EQ(s.FileControls.DataPosnLbl, "Delay: 1024ms.   Hold ESC to stop");
    EXPECT_FALSE(m().FastForwardOn);
    EXPECT_FALSE(s.StopFlag);
}

TEST_F(NavigationTest, GoToTypedTimeCentresIt) {
    OpenTenMinutes();
    const TRecTime t = At(4, 8'460'000);
    GoToTimeBtnClick(c, FullTimeText(t));
    EXPECT_EQ(m().ScreenFrom, AddTicks(t, -HalfSpanTicks(s.Display)));
    EXPECT_EQ(s.ScreenCursor, AddTicks(t, HalfSpanTicks(s.Display)));
    EXPECT_TRUE(ui.Shown.empty());

    GoToTimeBtnClick(c, "4/4/2008 x");
    GoToTimeBtnClick(c, FullTimeText(At(20)));
    GoToTimeBtnClick(c, "01/01/1990 00:00"); // minutes below 50,000,000 are ignored
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{kTimeFormatError,
                                                  " Time not within range currently in use"}));
    CloseSlot(s, ui, 1);
    OpenTenMinutes(2);
    GoToTimeBtnClick(c, FullTimeText(t));
    EXPECT_EQ(ui.Shown.back(), "File 1 must be Open... then try again");
    EXPECT_EQ(s.Display.Labels.DropTimeTextEdit, "");

    DropTimeTextEditDblClick(s, ui, "22/10/2008 05:55:42.3");
    EXPECT_EQ(s.Display.Labels.MinuteNumberTranslatorEdit,
              std::to_string(ParseTypedTime("22/10/2008 05:55")->Mn));
}

TEST_F(NavigationTest, SelectionCoversEveryOpenSlotAndNeverTurnsInsideOut) {
    // Slots 1 and 3 open, slot 2 closed.
    OpenTenMinutes(1);
    TFixtureFile later(ftZB1);
    later.FirstMinute(kFirst + 5);
    for (int i = 0; i < 10; ++i) later.Minute().Click(Zb1ClickAt(1000));
    OpenFile(later.End(), "later.ZB1", 3);
    ASSERT_EQ(s.RangeStartMin, kFirst);
    ASSERT_EQ(s.RangeEndMin, kFirst + 14);
    SetResolution(tdMins); // 300 one-minute columns ending at the cursor
    s.ScreenCursor = At(300);
    const auto xOfMinute = [&](int m) { return g().DisplayLeft + 3 * m; };

    SetSelecStart(c, xOfMinute(7));
    EXPECT_TRUE(s.SelectionInForce);
    EXPECT_EQ(s.RangeStartMin, kFirst + 7);
    EXPECT_EQ(s.Fs[1].FirstProcessMin, kFirst + 7);
    EXPECT_EQ(s.Fs[3].FirstProcessMin, kFirst + 7);
    SetSelecEnd(c, xOfMinute(8));
    EXPECT_EQ(s.Fs[1].LastProcessMin, kFirst + 8);
    EXPECT_EQ(s.Fs[3].LastProcessMin, kFirst + 8);
    EXPECT_EQ(s.FileControls.RangeLbl, "Range 2m (selection)");

    // A start after the end takes the end to the end of the data, an end before the start
    // takes the start to its beginning.
    SetSelecStart(c, xOfMinute(12));
    EXPECT_EQ(s.RangeStartMin, kFirst + 12);
    EXPECT_EQ(s.RangeEndMin, kFirst + 14);
    SetSelecEnd(c, xOfMinute(3));
    EXPECT_EQ(s.RangeStartMin, kFirst);
    EXPECT_EQ(s.RangeEndMin, kFirst + 3);
    EXPECT_EQ(s.Fs[3].LastProcessMin, s.Fs[3].LastLoggedMin); // entirely after the range

    ClearSelectionLblClick(s);
    EXPECT_FALSE(s.SelectionInForce);
    EXPECT_EQ(s.RangeStartMin, kFirst);
    EXPECT_EQ(s.RangeEndMin, kFirst + 14);
    EXPECT_EQ(s.Fs[1].FirstProcessMin, kFirst);
    EXPECT_EQ(s.Fs[3].FirstProcessMin, kFirst + 5);

    EXPECT_FALSE(SetSelectionStartFromText(s, ui, ""));
    EXPECT_EQ(ui.Messages.back(), "Enter the start time in the box below");
    EXPECT_FALSE(SetSelectionEndFromText(s, ui, ""));
    EXPECT_EQ(ui.Messages.back(), "Enter the end time in the box below");
    EXPECT_TRUE(SetSelectionStartFromText(s, ui, FullTimeText(At(20))));
    EXPECT_EQ(s.RangeEndMin, kFirst + 20 + 2'628'000);
    EXPECT_EQ(ui.Messages.back().rfind("Selection start ", 0), 0u);
    EXPECT_TRUE(SetSelectionEndFromText(s, ui, FullTimeText(At(2))));
    EXPECT_EQ(s.RangeStartMin, kFirst);
    EXPECT_EQ(s.RangeEndMin, kFirst + 2);

    DurationLblClick(s, 3);
    EXPECT_EQ(s.RangeStartMin, kFirst + 5);
    EXPECT_EQ(s.Fs[1].FirstProcessMin, kFirst + 5);
}

TEST_F(NavigationTest, ResolutionStepsAndLabels) {
    OpenTenMinutes();
    SetResolution(tdMins);
    SetYAxis(c, tyNoise, false);
    ApplyResolutionControls(s);
    EXPECT_FALSE(s.Display.Axis.MinNToShowEditEnabled);
    ZoomIn(c);
    EXPECT_EQ(m().Zoom.Resolution(), td100Ms);
    // The noise view has no high-resolution form.
    EXPECT_EQ(s.Display.Axis.Ytype, tyMaxPk);
    EXPECT_EQ(s.Fs[1].FileYaxisType, tyMaxPk);
    EXPECT_TRUE(s.Display.Axis.MinNToShowEditEnabled);
    EXPECT_TRUE(s.Display.Axis.YLabelEnabled[tyEnvelope]);
    EXPECT_FALSE(s.Display.Axis.YLabelEnabled[tyNoise]);
    m().AutoAdvance = true;
    ZoomOut(c);
    EXPECT_FALSE(m().AutoAdvance);
    EXPECT_EQ(s.Display.Labels.TimeResLbl, "1min");

    // A resolution label keeps the screen's centre.
    s.ScreenCursor = At(5);
    SetResolution(td100Ms);
    const TRecTime centre = PixelToTime(s, g().DisplayLeft + g().DisplayWidth / 2);
    TimeDisplayLblAllClick(c, td1Ms);
    EXPECT_EQ(m().Zoom.Resolution(), td1Ms);
    EXPECT_EQ(s.ScreenCursor, AddTicks(centre, HalfSpanTicks(s.Display)));

    // The whole range: 10 minutes fit in the one-minute columns, drawn at once from the range's
    // first minute, and a refresh draws the same screen.
    for (bool refresh : {false, true}) {
        const int drawn = host.ScreensDrawn;
        if (refresh)
            RefreshBtnClick(c, true);
        else
            ShowWholeRange(c);
        EXPECT_EQ(host.ScreensDrawn, drawn + 1);
        EXPECT_EQ(m().Zoom.Resolution(), tdMins);
        EXPECT_EQ(PixelToTime(s, g().DisplayLeft), MinuteStart(kFirst));
        EXPECT_EQ(s.ScreenCursor, MinuteStart(kFirst + g().LowResColumns));
        EXPECT_EQ(Shown(), 20);
    }
}

TEST_F(NavigationTest, ExpandSpreadsTheClosestClicksAroundThePointer) {
    OpenTenMinutes();
    StartBtnClick(c, TStartSender::StartBtn);
    const int x = g().DisplayLeft + 300;
    const TRecTime t = PixelToTime(s, x);
    s.Display.Counts.SmallestClickInterval = 300;
    ExpandDisplay(c, x);
    EXPECT_EQ(m().Zoom.Resolution(), td500us);
    EXPECT_EQ(MinNToShow(s), 2);
    EXPECT_EQ(m().ScreenFrom, AddTicks(t, -HalfSpanTicks(s.Display)));
    // Too far apart: nothing happens.
    s.Display.Counts.SmallestClickInterval = 40'001;
    ExpandDisplay(c, x);
    EXPECT_EQ(m().Zoom.Resolution(), td500us);
}

TEST_F(NavigationTest, DragZoom) {
    OpenTenMinutes();
    s.ScreenCursor = At(5);
    const int left = g().DisplayLeft;
    // Too short, leftward, or at td10us: nothing.
    EXPECT_FALSE(DragZoom(c, left + 100, left + 110, 300));
    EXPECT_FALSE(DragZoom(c, left + 200, left + 100, 300));
    SetResolution(td10us);
    EXPECT_FALSE(DragZoom(c, left + 100, left + 300, 300));

    // 100 pixels of a 900-pixel td100Ms screen (10 s): 2222 ticks a pixel, td20ms, centred.
    SetResolution(td100Ms);
    const TRecTime a = PixelToTime(s, left + 100);
    EXPECT_TRUE(DragZoom(c, left + 100, left + 200, 300));
    EXPECT_EQ(m().Zoom.Resolution(), td20ms);
    EXPECT_EQ(m().ScreenFrom, AddTicks(a, 1'000'000 - 4000 * 450));

    // At tdMins every drag goes to a high resolution, even one of nearly 300 minutes whose
    // ticks per pixel do not fit in 32-bit arithmetic; the noise view gives way.
    SetResolution(tdMins);
    SetYAxis(c, tyNoise, false);
    s.ScreenCursor = At(300);
    EXPECT_TRUE(DragZoom(c, left, g().DisplayRight - 1, 300));
    EXPECT_EQ(m().Zoom.Resolution(), td100Ms);
    EXPECT_EQ(s.Display.Axis.Ytype, tyMaxPk);

    // A long drag at a coarse resolution picks a low one.
    SetResolution(tdHours);
    s.ScreenCursor = At(18'000);
    EXPECT_TRUE(DragZoom(c, left + 30, left + 330, 300)); // 100 hours
    EXPECT_EQ(m().Zoom.Resolution(), td30Mins);           // 6000 min / 300 = 20 a column
}

TEST_F(NavigationTest, HistoryStepsBackTwentyScreensThenWraps) {
    OpenFile(MinutesWithClicks(60, {1000, 8'000'000}), "long.ZB1");
    StartBtnClick(c, TStartSender::StartBtn);
    std::vector<TRecTime> ends{s.ScreenCursor};
    for (int i = 0; i < 24; ++i) {
        StartBtnClick(c, TStartSender::GoOnBtn);
        ends.push_back(s.ScreenCursor);
    }
    for (int step = 1; step <= 20; ++step) {
        GoBackToPrevHiResScreen(c);
        EXPECT_EQ(s.ScreenCursor, ends[ends.size() - 1 - static_cast<size_t>(step - 1)])
            << "step " << step;
    }
    GoBackToPrevHiResScreen(c); // the 21st step wraps to the latest screen
    EXPECT_EQ(s.ScreenCursor, ends.back());
    // A new screen ends the walk: the next step starts from the newest entry again.
    StartBtnClick(c, TStartSender::GoOnBtn);
    const TRecTime newest = s.ScreenCursor;
    GoBackToPrevHiResScreen(c);
    EXPECT_EQ(s.ScreenCursor, newest);
}

TEST_F(NavigationTest, HistoryRestoresTheViewAndTheTrainBoxes) {
    OpenTenMinutes();
    StartBtnClick(c, TStartSender::StartBtn);
    const TRecTime first = s.ScreenCursor;
    const bool hi = s.Filters.Box(fbqHiBox);
    // A later screen with other boxes and view.
    FilterBoxClick(s, ui, fbqHiBox, !hi);
    SetYAxis(c, tyNcyc, false);
    YScaleEditChange(c, "7.0");
    StartBtnClick(c, TStartSender::GoOnBtn);
    GoBackToPrevHiResScreen(c); // the screen just drawn
    GoBackToPrevHiResScreen(c); // the first one
    EXPECT_EQ(s.ScreenCursor, first);
    EXPECT_EQ(s.Filters.Box(fbqHiBox), hi);
    EXPECT_EQ(s.Display.Axis.Ytype, tyAvFreq);
    EXPECT_EQ(s.Display.Axis.YScaleEditText, "2.0");
    // Nothing before the first screen: the walk stays.
    GoBackToPrevHiResScreen(c);
    EXPECT_EQ(s.ScreenCursor, first);
}

TEST_F(NavigationTest, SavedTimePointIsWrittenToTheFileAndCentredOnReturn) {
    OpenTenMinutes();
    StartBtnClick(c, TStartSender::StartBtn);
    const int x = g().DisplayLeft + 450;
    const TRecTime t = PixelToTime(s, x);
    SaveGoToTime(c, x);
    const std::vector<uint8_t> bytes = test::ReadBytes(s.Fs[1].Name);
    const auto u32 = [&](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
               uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    EXPECT_EQ(u32(314), static_cast<uint32_t>(t.Mn));
    EXPECT_EQ(u32(318), static_cast<uint32_t>(t.FiveMuSec));
    EXPECT_EQ(s.Fs[1].GoToMin, t.Mn);

    StartBtnClick(c, TStartSender::GoOnBtn);
    GoToStoredTimeBtnClick(c, g().Band[1].YOffset - 100);
    EXPECT_EQ(m().ScreenFrom, AddTicks(t, -HalfSpanTicks(s.Display)));
    // A reopened file starts with the saved point.
    const std::string path = s.Fs[1].Name;
    CloseSlot(s, ui, 1);
    Open(path, 1);
    EXPECT_EQ(s.Fs[1].GoToMin, t.Mn);
    EXPECT_EQ(s.Fs[1].GoToFiveMusec, t.FiveMuSec);
}

TEST_F(NavigationTest, SliderAndBackBar) {
    OpenFile(MinutesWithClicks(100, {1000}), "hundred.ZB1");
    StartBtnClick(c, TStartSender::StartBtn);
    const TFrontBar bar = s.Display.Labels.FrontBar;
    EXPECT_EQ(bar.Left, g().FrontBarLeft);
    EXPECT_EQ(FrontBarDragText(s, g().DisplayLeft + 450), MinuteDateText(kFirst + 50));
    FrontBarRelease(c, g().DisplayLeft + 450);
    EXPECT_EQ(m().ScreenFrom, At(50));
    EXPECT_GT(s.Display.Labels.FrontBar.Left, g().DisplayLeft + 400);
    FrontBarRelease(c, g().DisplayRight - 5);
    EXPECT_EQ(m().ScreenFrom, At(99 - 1)); // the range end less a screen's whole minutes
    FrontBarRelease(c, 0);
    EXPECT_EQ(m().ScreenFrom, At(0));
    // Right of the slider: the screen from the time clicked.
    const TRecTime t = PixelToTime(s, g().DisplayLeft + 600);
    BackBarClick(c, g().DisplayLeft + 600);
    EXPECT_EQ(m().ScreenFrom, t);
}

// A count screen starts at a whole column, so the whole range must fit from the column that
// holds its first minute: 58 minutes from minute 3 of an hour need 61 minutes of 5-minute
// columns, one more than a 12-column screen holds.
TEST_F(NavigationTest, WholeRangeFitsFromTheColumnOfItsFirstMinute) {
    TFixtureFile f(ftZB1);
    f.FirstMinute(kFirst + 3);
    for (int m = 0; m < 58; ++m) f.Minute().Click(Zb1ClickAt(1000));
    OpenFile(f.End(), "late.ZB1");
    Layout(40, 60);
    ASSERT_EQ(g().LowResColumns, 12);
    ASSERT_EQ(s.RangeStartMin, kFirst + 3);
    ASSERT_EQ(s.RangeEndMin, kFirst + 60);
    ShowWholeRange(c);
    EXPECT_EQ(m().Zoom.Resolution(), td30Mins);
    EXPECT_EQ(PixelToTime(s, g().DisplayLeft), MinuteStart(kFirst));
    EXPECT_EQ(Shown(), 58);
}

TEST_F(NavigationTest, ATinyWindowNavigatesWithoutFault) {
    OpenTenMinutes();
    Layout(40, 60);
    ASSERT_EQ(g().DisplayWidth, kMinDisplayWidth);
    SkipOnClick(s, 1, true);
    StartBtnClick(c, TStartSender::StartBtn);
    // The seek reports its progress in steps of the range / (width div 4); no 3.6 s screen
    // holds more than two clicks.
    StartBtnClick(c, TStartSender::GoOnBtn);
    EXPECT_EQ(s.FileControls.ProgressLbl, "END of DATA in File 1");
    EXPECT_EQ(m().ScreenFrom, At(0, 0));
    ShowWholeRange(c);
    EXPECT_EQ(m().Zoom.Resolution(), tdMins);
    EXPECT_EQ(g().LowResColumns, 12);
    EXPECT_EQ(PixelToTime(s, g().DisplayLeft), MinuteStart(kFirst));
    EXPECT_EQ(s.ScreenCursor, MinuteStart(kFirst + 12));
}

} // namespace
} // namespace zebo
