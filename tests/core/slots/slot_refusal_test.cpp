/*
 * Checks that OpenFileIntoSlot refuses files it cannot read and leaves everything as it was. Small
 * ZB1 and ZB3 files are built with TFixtureFile, damaged on purpose and written to a temporary
 * folder. Each refusal is then checked through the last timed message the recording UI got, the
 * Session's slot records and the file's bytes on disk. A readable file sits in slot 2 while slot 1
 * is refused, so the test can see that a refusal disturbs no other slot. Folders and FIFOs are
 * checked separately, because they are refused through the error memo instead.
 */
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace zebo {
namespace {

using test::TFixtureFile;

// A readable ZB1 of two minutes, used whole or as the base that a case damages.
std::vector<uint8_t> SmallZB1() {
    TFixtureFile f(ftZB1);
    f.Minute().Minute().End();
    return f.Bytes();
}

// The change runs on the header before any minute is added, so the edited header fields end up in
// the returned bytes.
std::vector<uint8_t> SmallZB3(const std::function<void(THeader&)>& change = {}) {
    TFixtureFile f(ftZB3);
    if (change) change(f.Header());
    f.Minute().Minute().End();
    return f.Bytes();
}

// One refused case: what is written under which name, and the text the refusal must show.
struct TRefusal {
    std::string Name;           // the file chosen
    std::vector<uint8_t> Bytes; // its content; empty with NoFile
    bool NoFile;                // the file does not exist
    std::string Message;        // after the path (or the whole text when no path)
    // When true, the expected text is the full path followed by Message; otherwise Message stands
    // alone.
    bool MessageHasPath;
};

// Every refusal shows its text, leaves the slot vacant, changes no byte of the file and
// leaves the file in the other slot open.
TEST(SlotRefusal, RefusedFilesLeaveTheSlotVacantAndEveryFileUnchanged) {
    std::vector<uint8_t> zb3Header800 = SmallZB3();
    zb3Header800.resize(800); // a whole 720-byte header but no room for its records
    const TRefusal cases[] = {
        {"x.txt", SmallZB1(), false, "File type not recognised ", false},
        {"missing.ZB1", {}, true, " not opened successfully.", true},
        {"short.ZB1", std::vector<uint8_t>(389, 36), false, " is too small to hold any data (389)",
         true},
        {"empty.ZB1", {}, false, " is too small to hold any data (0)", true},
        {"header.ZB3", zb3Header800, false, " is too small to hold any data (800)", true},
        {"records.ZB3", SmallZB3([](THeader& h) { h.Bytes[1] = 10; }), false,
         " cannot be read: record length 10 bytes is too short for a .ZB3 file (at least 40)",
         true},
        {"long.ZB1",
         [] {
             // A readable ZB1 whose first header byte is raised to 80. Padding to 2000 bytes takes
             // it past the size checks that refuse the smaller cases, so the header-length check
             // is what refuses it.
             std::vector<uint8_t> b = SmallZB1();
             b[0] = 80;
             b.resize(2000, 0);
             return b;
         }(),
         false,
         " cannot be read: header length 800 bytes is longer than the 720 bytes of any data file",
         true},
    };
    // Each case gets a fresh folder, session and UI, so no message or slot state carries over from
    // the case before.
    for (const TRefusal& c : cases) {
        test::TTempDir dir;
        Session s;
        test::TRecordingUi ui;
        StartUpFilters(s);
        TFixtureFile other(ftZB1);
        other.Minute().End();
        other.Write(dir.File("other.ZB1"));
        // Slot 2 is filled first, so the test can check that a refusal in slot 1 leaves an open
        // file elsewhere untouched.
        ASSERT_TRUE(OpenFileIntoSlot(s, ui, dir.File("other.ZB1"), 2));
        const std::string path = dir.File(c.Name);
        // For the NoFile case nothing is written, so the path stays absent.
        if (!c.NoFile) test::WriteBytes(path, c.Bytes);

        EXPECT_FALSE(OpenFileIntoSlot(s, ui, path, 1)) << c.Name;
        ASSERT_FALSE(ui.Timed.empty()) << c.Name;
        // Only the last timed message is compared, since opening other.ZB1 may have shown messages
        // of its own.
        EXPECT_EQ(ui.Timed.back().Text, (c.MessageHasPath ? path : "") + c.Message) << c.Name;
        EXPECT_FALSE(s.Fs[1].Open) << c.Name;
        EXPECT_FALSE(s.Fs[1].Infile.IsOpen()) << c.Name;
        EXPECT_EQ(s.FileControls.Slot[1].FileLbl, "(File 1 - vacant)") << c.Name;
        EXPECT_TRUE(s.Fs[2].Open) << c.Name;
        EXPECT_EQ(s.Fs[2].ShortName, "other.ZB1") << c.Name;
        // A count of 1 means the refused file was never counted as open.
        EXPECT_EQ(s.OpenFileCount, 1) << c.Name;
        if (c.NoFile) {
            // The refusal must not create the missing file.
            EXPECT_FALSE(std::filesystem::exists(path)) << c.Name;
        } else {
            EXPECT_EQ(test::ReadBytes(path), c.Bytes) << c.Name;
        }
        // These refusals report through timed messages only, never through the error memo.
        EXPECT_TRUE(s.ErrorsMemo.Empty()) << c.Name;
    }
}

TEST(SlotRefusal, ZB3FromTheOldestDetectorIsRefusedAndPointsToItsZB1File) {
    test::TTempDir dir;
    Session s;
    test::TRecordingUi ui;
    StartUpFilters(s);
    // Zeroing header bytes 0 and 2 makes the header the kind this test's name describes; the rest
    // of the file stays readable.
    const std::vector<uint8_t> bytes = SmallZB3([](THeader& h) {
        h.Bytes[0] = 0;
        h.Bytes[2] = 0;
    });
    const std::string path = dir.File("old.ZB3");
    test::WriteBytes(path, bytes);

    EXPECT_FALSE(OpenFileIntoSlot(s, ui, path, 1));
    ASSERT_EQ(ui.Timed.size(), 1u);
    // The message stays on screen for 1000 ms. Its first line alone goes to the data memo, as the
    // next check shows.
    EXPECT_EQ(ui.Timed[0].Ms, 1000);
    EXPECT_EQ(ui.Timed[0].Text, "old.ZB3 cetacean detection used a wrong setting\nYou should "
                                "recreate it from the ZB1 file");
    EXPECT_EQ(s.DataMemo().Lines(),
              std::vector<std::string>{"old.ZB3 cetacean detection used a wrong setting"});
    // The open dialog is pointed at the file with the same stem and a .ZB1 extension in the same
    // folder, and the Files page is requested exactly once.
    EXPECT_EQ(s.FileControls.OpenDialogFileName, dir.File("old.ZB1"));
    EXPECT_EQ(s.FileControls.FilesPageRequests, 1);
    EXPECT_FALSE(s.Fs[1].Open);
    EXPECT_EQ(test::ReadBytes(path), bytes);
}

// A path that is no regular file is refused at once, saying what it is: a FIFO must not make
// the open wait for a writer for ever.
TEST(SlotRefusal, PathsThatAreNoFilesAreRefusedSayingWhatTheyAre) {
    test::TTempDir dir;
    const std::string folder = dir.File("folder.ZB1");
    std::filesystem::create_directory(folder);
    const std::string fifo = dir.File("pipe.ZB1");
    // mkfifo returns 0 on success; mode 0600 gives the owner read and write.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string Path;
        std::string Text;
    } cases[] = {
        {folder, folder + " not opened successfully: is a folder, not a file  (IOerror 21)"},
        {fifo, fifo + " not opened successfully: is a FIFO (named pipe), not a file  (IOerror 22)"},
    };
    for (const auto& c : cases) {
        // Failures are tagged with the path, so the two cases can be told apart.
        SCOPED_TRACE(c.Path);
        Session s;
        test::TRecordingUi ui;
        EXPECT_FALSE(OpenFileIntoSlot(s, ui, c.Path, 1));
        ASSERT_EQ(s.ErrorsMemo.Count(), 1u);
        // rfind from position 0 checks only that the single error line starts with this prefix.
        EXPECT_EQ(s.ErrorsMemo.Lines()[0].rfind("OpenFs IO error ", 0), 0u);
        EXPECT_EQ(ui.Timed.back().Text, c.Text);
        EXPECT_FALSE(s.Fs[1].Open);
    }
}

} // namespace
} // namespace zebo
