/*
 * Tests of the card verifier. Each test builds DATAn.DEK files from a header block followed by a
 * stream of minute markers and clicks, made with the fixture helpers. It runs VerifyDataFile on
 * them and checks the kinds, positions and values of the code errors reported, and how a later
 * file carries on the stream of the files before it. The last test drives
 * ReadDATAfileForCodeErrors through a scripted UI. It checks the lines written to the shell's data
 * memo, the cap on listed errors and the files it declines to verify.
 */
#include "card_tools_fixture.h"
#include "core/sdcard/card_verify.h"
#include "core/sdcard/upload_controls.h"
#include "core/shell/shell_state.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zebo {
namespace {

using TStream = std::vector<uint8_t>;

// The header block, then `s`, then `zeros` zero bytes, in one vector sized once.
std::vector<uint8_t> Data0With(const TStream& s, size_t zeros = 60) {
    const std::vector<uint8_t> h = test::CardHeaderBlock();
    // The vector starts zero-filled, so once h and s are copied the trailing `zeros` bytes are
    // already in place. With the default of 60, each case of the first test ends in a run of zeros
    // that the verifier marks as the end.
    std::vector<uint8_t> f(h.size() + s.size() + zeros, 0);
    std::copy(h.begin(), h.end(), f.begin());
    std::copy(s.begin(), s.end(), f.begin() + static_cast<ptrdiff_t>(h.size()));
    return f;
}

// Gathers every error passed to the callback, in the order reported. A failure to read the file
// shows up as a test failure here rather than as a return value.
std::vector<TCodeError> ErrorsOf(const std::string& path, TCardVerifyResult* result = nullptr) {
    std::vector<TCodeError> errors;
    const TCardVerifyResult r =
        VerifyDataFile(path, [&](const TCodeError& e) { errors.push_back(e); });
    EXPECT_TRUE(r.Error.empty()) << r.Error;
    // The whole result is copied out only for callers that want its counters as well as the
    // errors.
    if (result) *result = r;
    return errors;
}

struct TVerifyCase {
    const char* What;
    // Each case runs after a first marker with counter 0. Any minute check therefore measures the
    // case's markers against 0.
    std::function<void(TStream&)> Records; // after a first marker, counter 0
    // The expected kinds, in report order; an empty list means the stream must verify clean.
    std::vector<TCodeErrorKind> Kinds;
    int64_t Value = -1; // of the first error, when checked
};

TEST(VerifyDataFile, FindsEachKindOfCodeError) {
    const std::vector<TVerifyCase> cases = {
        {"clean; a new minute starts the times again",
         [](TStream& s) {
             // Marker 1 starts a new minute, so the click at 50 after the one at 200 is not a time
             // error.
             test::AddClick(s, 100);
             test::AddClick(s, 200);
             test::AddMarker(s, 1);
             test::AddClick(s, 50);
         },
         {}},
        {"time below the one before",
         [](TStream& s) {
             // 100 after 200 in the same minute is reported as ceTime, and the error's Value is
             // the later time, 100.
             test::AddClick(s, 200);
             test::AddClick(s, 100);
         },
         {ceTime},
         100},
        {"3 cycles", [](TStream& s) { test::AddClick(s, 100, 3); }, {ceCycles}, 3},
        {"2 cycles: no frequency either",
         [](TStream& s) { test::AddClick(s, 100, 2); },
         {ceCycles, ceFrequency},
         2},
        {"1 cycle, no duration: zero sum",
         [](TStream& s) { test::AddClick(s, 100, 1, 0); },
         {ceCycles, ceZeroSum},
         1},
        {"frequency below 19 kHz",
         [](TStream& s) { test::AddClick(s, 100, 12, 2047); },
         {ceFrequency},
         17},
        {"minute counter that jumps", [](TStream& s) { test::AddMarker(s, 5); }, {ceMinute}, 5},
        {"six 255 bytes end the data",
         [](TStream& s) {
             // The six 255 bytes end the data, so the 3-cycle click after them is never checked
             // and the case reports no error.
             test::AddClick(s, 100);
             s.insert(s.end(), 6, 255);
             test::AddClick(s, 100, 3);
         },
         {}},
    };
    for (const TVerifyCase& c : cases) {
        // A new directory for each case keeps one case's DATA0.DEK from being read by the next.
        test::TTempDir d;
        TStream s;
        test::AddMarker(s, 0);
        c.Records(s);
        test::WriteBytes(d.File("DATA0.DEK"), Data0With(s));
        TCardVerifyResult r;
        const std::vector<TCodeError> errors = ErrorsOf(d.File("DATA0.DEK"), &r);
        std::vector<TCodeErrorKind> kinds;
        for (const TCodeError& e : errors) kinds.push_back(e.Kind);
        EXPECT_EQ(kinds, c.Kinds) << c.What;
        // Value is checked only where a case gives one. If no error came back, the kinds
        // comparison above has already failed.
        if (c.Value >= 0 && !errors.empty()) {
            EXPECT_EQ(errors[0].Value, c.Value) << c.What;
        }
        // Every case, even those with errors, must still find the end of its data.
        EXPECT_TRUE(r.EndMarked) << c.What;
    }
}

// DATA1's stream is the continuation of DATA0's: it has no header, a record may start in
// DATA0 and end in DATA1, and its minutes count on from DATA0's markers.
TEST(VerifyDataFile, LaterFilesContinueTheStreamOfTheFilesBefore) {
    test::TTempDir d;
    TStream s0;
    test::AddMarker(s0, 0);
    test::AddClick(s0, 100);
    test::AddMarker(s0, 1);
    TStream cut;
    test::AddClick(cut, 500);
    // Only the first 4 bytes of the click at 500 go into DATA0, so the record is split across the
    // two files.
    s0.insert(s0.end(), cut.begin(), cut.begin() + 4);
    // No trailing zeros: DATA0 ends exactly where the split click is cut.
    const std::vector<uint8_t> data0 = Data0With(s0, 0);
    // DATA1 starts with the rest of the split click and has no header of its own.
    TStream s1(cut.begin() + 4, cut.end());
    test::AddClick(s1, 300); // before the click cut in two: a time error at byte 6
    test::AddMarker(s1, 2);
    test::AddClick(s1, 100);
    test::AddClick(s1, 200);
    // The 600 zero bytes end the stream inside DATA1.
    s1.insert(s1.end(), 600, 0);
    test::WriteCard(d.Path(), {data0, s1});

    TCardVerifyResult r;
    // Verifying DATA1 has to read DATA0 first, both to join the split click and to carry on its
    // minutes.
    std::vector<TCodeError> errors = ErrorsOf(d.File("DATA1.DEK"), &r);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Kind, ceTime);
    EXPECT_EQ(errors[0].File, 1);
    // FilePosn counts from the start of DATA1, not from the start of the stream.
    EXPECT_EQ(errors[0].FilePosn, 6);
    // Minute is 2 even though the last marker before the error holds 1; marker 2 comes after the
    // error.
    EXPECT_EQ(errors[0].Minute, 2);
    EXPECT_EQ(errors[0].Value, 300);
    // LastValue is the time of the split click, so the two halves were joined into one record.
    EXPECT_EQ(errors[0].LastValue, 500);
    EXPECT_EQ(r.Clicks, 3); // the click cut in two is DATA0's
    // Three markers are in the stream and only one of them is in DATA1, while Clicks counts only
    // DATA1's clicks.
    EXPECT_EQ(r.Minutes, 3);
    EXPECT_EQ(r.File, 1);

    // DATA0 alone holds no error; DATA1's are not its.
    EXPECT_TRUE(ErrorsOf(d.File("DATA0.DEK")).empty());
}

TEST(VerifyDataFile, DataEndingBeforeTheFileAndMissingFilesBefore) {
    test::TTempDir d;
    TStream s;
    test::AddMarker(s, 0);
    test::AddClick(s, 100);
    TStream zeros(2048, 0);
    TStream bad;
    test::AddClick(bad, 100, 3);
    bad.insert(bad.end(), 600, 0);
    // DATA1 is all zeros and DATA2 holds a 3-cycle click, which would be an error if the stream
    // reached it.
    test::WriteCard(d.Path(), {Data0With(s), zeros, bad}, false);
    // The data end in DATA0: DATA2's bytes are not part of the stream.
    TCardVerifyResult r;
    EXPECT_TRUE(ErrorsOf(d.File("DATA2.DEK"), &r).empty());
    // EndFile reports that the data ended in DATA0, the file before the one verified.
    EXPECT_EQ(r.EndFile, 0);

    // Without DATA1 the stream cannot be followed from DATA0 to DATA2. The verify is not Done, and
    // the message names the missing file.
    std::filesystem::remove(d.File("DATA1.DEK"));
    // An empty callback is passed, since no errors are expected to be reported here.
    const TCardVerifyResult missing = VerifyDataFile(d.File("DATA2.DEK"), {});
    EXPECT_FALSE(missing.Done);
    EXPECT_NE(missing.Error.find("DATA1.DEK not found"), std::string::npos) << missing.Error;
}

TEST(ReadDATAfileForCodeErrors, LinesIntoTheResultsListAtMost500) {
    test::TTempDir d;
    TStream s;
    test::AddMarker(s, 0);
    test::AddClick(s, 200);
    test::AddClick(s, 100);
    // With the pair of 200 then 100, this gives one time error plus a cycle error for each of the
    // 600 three-cycle clicks, 601 in all.
    for (int k = 0; k < 600; ++k) test::AddClick(s, 1000 + k, 3);
    test::WriteBytes(d.File("DATA0.DEK"), Data0With(s));
    TShellState shell;
    TUploadControls page;
    test::TScriptedUI ui;
    ui.OpenPath = d.File("DATA0.DEK");
    const TCardVerifyResult r = ReadDATAfileForCodeErrors(shell, page, ui);
    // Dropped counts all 601 faulty clicks, not only those left out of the memo.
    EXPECT_EQ(r.Dropped, 601);
    const std::vector<std::string>& lines = shell.DataMemo().Lines();
    // A header line, 499 error lines, the end line and the dropped-count line make 502.
    ASSERT_EQ(lines.size(), 502u);
    EXPECT_EQ(lines[0], "ClickN\tFilePosn\tminread\ttime\tlasttime");
    EXPECT_EQ(lines[1], "2\t528\t1\t100\t200");
    // 538 is 10 bytes past 528, the length of one click record here; this line has no last-time
    // column.
    EXPECT_EQ(lines[2], "ncyc\t538\t1\t3");
    EXPECT_EQ(lines[500], "End of 6 * zero");
    EXPECT_EQ(lines[501], "dropped clicks 601");
    // The first error line is also shown as a timed message, and the last message is Done.
    EXPECT_EQ(ui.TimedMessages.front(), "2\t528\t1\t100\t200");
    EXPECT_EQ(ui.TimedMessages.back(), "Done");
    EXPECT_TRUE(shell.KeyPreview);

    // A file of 521 bytes or less is not verified; another extension ends it silently.
    std::filesystem::create_directories(d.File("S"));
    // 521 bytes of ones is too short to verify, so the page reports the file as not opened.
    test::WriteBytes(d.File("S/DATA0.DEK"), std::vector<uint8_t>(521, 1));
    ui.OpenPath = d.File("S/DATA0.DEK");
    EXPECT_FALSE(ReadDATAfileForCodeErrors(shell, page, ui).Done);
    EXPECT_EQ(ui.TimedMessages.back(), "File DATA0.DEKnot opened successfully");
    // This file holds valid data yet only its extension differs. The run shows no message at all,
    // so the name is checked before the content.
    test::WriteBytes(d.File("x.txt"), Data0With(s));
    ui.OpenPath = d.File("x.txt");
    const size_t before = ui.TimedMessages.size();
    EXPECT_FALSE(ReadDATAfileForCodeErrors(shell, page, ui).Done);
    EXPECT_EQ(ui.TimedMessages.size(), before);
}

} // namespace
} // namespace zebo
