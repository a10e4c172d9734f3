/*
 * Tests archiving an SD card's DATA files into a folder and erasing an archived card.
 * ArchiveCardFiles copies and verifies each file, logs each copy and records the card's identity
 * in a register file. HasVerifiedArchive checks that identity against the card's header hash, its
 * file sizes and the files in the archive folder. ArchiveSD adds the file dialogs and the Zebo
 * number prompt around ArchiveCardFiles. EraseSDcardBtnClick checks the card, warns when no
 * verified archive is registered and asks before zeroing the DATA files in place. The cards are
 * built in temporary folders, the UI answers from a script, and injected write faults drive the
 * failure cases.
 */
#include "card_tools_fixture.h"
#include "core/sdcard/card_archive.h"
#include "core/sdcard/card_checks.h"
#include "core/sdcard/card_erase.h"
#include "core/sdcard/upload_controls.h"
#include "core/shell/binary_file.h"
#include "core/shell/shell_state.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace zebo {
namespace {

constexpr int64_t kToday = 45'000; // days since 1899-12-30: 45,000 mod 1440 = 360

// Reads the whole file in binary mode, so the text compared is exactly the bytes on disk.
std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixed options keep the folder name and log lines independent of the clock: Today is a fixed day
// and NowText returns a fixed time text.
TArchiveOptions Options(const std::string& registerPath) {
    TArchiveOptions o;
    o.RegisterPath = registerPath;
    o.Today = kToday;
    o.NowText = [] { return std::string("1/1/2025 10:00"); };
    return o;
}

// A card of `files` DATA files of two blocks each (DATA0 with its header) and SETUP.DEK.
void MakeCard(const std::string& folder, size_t files) {
    std::filesystem::create_directories(folder);
    std::vector<std::vector<uint8_t>> data;
    for (size_t n = 0; n < files; ++n)
        data.push_back(test::DataBytes(2, static_cast<uint8_t>(n), n == 0));
    test::WriteCard(folder, data);
}

TEST(ArchiveCardFiles, CopiesEveryDataFileVerifiedAndRegistersTheCard) {
    test::TTempDir d;
    // More files than the first 17: a card reaches DATA31.
    MakeCard(d.File("card"), 20);
    std::filesystem::create_directories(d.File("arch"));
    test::TScriptedUI ui;
    std::vector<std::string> logged;
    // The callback receives one log line for each copied file.
    const TArchiveResult r = ArchiveCardFiles(d.File("card/DATA0.DEK"), d.File("arch"), 1234, ui,
                                              Options(d.File("reg/archives.tsv")),
                                              [&](const std::string& l) { logged.push_back(l); });
    ASSERT_TRUE(r.Completed) << r.Failure;
    EXPECT_EQ(r.Folder, d.File("arch/Zebo1234  2260"));
    EXPECT_EQ(r.Copied.size(), 20u);
    for (int n = 0; n < 20; ++n) {
        const std::string name = "/DATA" + std::to_string(n) + ".DEK";
        EXPECT_EQ(test::ReadBytes(r.Folder + name), test::ReadBytes(d.File("card") + name)) << n;
    }
    EXPECT_EQ(test::ReadBytes(r.Folder + "/SETUP.DEK"), test::ReadBytes(d.File("card/SETUP.DEK")));
    ASSERT_EQ(logged.size(), 20u);
    // A log line is the copied path, a tab and the NowText time.
    EXPECT_EQ(logged[0], r.Folder + "/DATA0.DEK\t1/1/2025 10:00");
    // The last log line was also appended to the archive text file in the archive root.
    EXPECT_EQ(TextOf(d.File("arch/Zebo archive.txt")).find(logged[19] + "\n") != std::string::npos,
              true);
    // No temporary copies are left.
    for (const auto& e : std::filesystem::directory_iterator(r.Folder))
        EXPECT_FALSE(e.path().string().ends_with(".part")) << e.path();

    // CheckCardByContent reads the card's identity, which is what the register is keyed on.
    const TCardCheck card = CheckCardByContent(d.File("card/DATA0.DEK"));
    ASSERT_TRUE(card.Ok) << card.Problem;
    EXPECT_TRUE(HasVerifiedArchive(d.File("reg/archives.tsv"), card.Identity));
    // Another card: a header byte, the number of files or a size differs.
    for (int which = 0; which < 3; ++which) {
        TCardIdentity other = card.Identity;
        // Flipping one bit of the hash, dropping the last size or growing one file by a 512-byte
        // block each makes a different card.
        if (which == 0) other.HeaderHash ^= 1;
        if (which == 1) other.Sizes.pop_back();
        if (which == 2) other.Sizes[3] += 512;
        EXPECT_FALSE(HasVerifiedArchive(d.File("reg/archives.tsv"), other)) << which;
    }
    // A register file that does not exist holds no archive.
    EXPECT_FALSE(HasVerifiedArchive(d.File("reg/none.tsv"), card.Identity));
    // An archive counts only while its folder holds the files at the card's sizes.
    std::filesystem::resize_file(r.Folder + "/DATA7.DEK", 512);
    EXPECT_FALSE(HasVerifiedArchive(d.File("reg/archives.tsv"), card.Identity));
}

TEST(ArchiveCardFiles, NeverWritesIntoAnotherArchiveFolder) {
    test::TTempDir d;
    MakeCard(d.File("card"), 2);
    // A folder with the chosen name already exists with other content. The archive therefore goes
    // to the same name with " (2)" added, and the old file is left untouched.
    std::filesystem::create_directories(d.File("arch/Zebo1234  2260"));
    test::WriteBytes(d.File("arch/Zebo1234  2260/DATA0.DEK"), {1, 2, 3});
    test::TScriptedUI ui;
    const TArchiveResult r =
        ArchiveCardFiles(d.File("card/DATA0.DEK"), d.File("arch"), 1234, ui, Options(""), {});
    ASSERT_TRUE(r.Completed) << r.Failure;
    EXPECT_EQ(r.Folder, d.File("arch/Zebo1234  2260 (2)"));
    EXPECT_EQ(test::ReadBytes(d.File("arch/Zebo1234  2260/DATA0.DEK")),
              (std::vector<uint8_t>{1, 2, 3}));
}

// Each spoiled card must fail with its own text, report no completed status and create no register
// file.
TEST(ArchiveCardFiles, FailuresAreSaidAndNotRegistered) {
    struct TCase {
        const char* What;
        std::function<void(const std::string& card)> Spoil;
        std::string Failure; // part of the failure text
    };
    const std::vector<TCase> cases = {
        {"no SETUP.DEK", [](const std::string& c) { std::filesystem::remove(c + "/SETUP.DEK"); },
         "SETUP.DEK not found"},
        {"a gap in the numbering",
         [](const std::string& c) { std::filesystem::remove(c + "/DATA1.DEK"); },
         "DATA1.DEK is missing"},
    };
    // The archive folder on the card itself, or in a folder of it.
    for (const char* into : {"card", "card/sub"}) {
        test::TTempDir d;
        MakeCard(d.File("card"), 2);
        std::filesystem::create_directories(d.File(into));
        test::TScriptedUI ui;
        // Whichever of the two destinations is used, archiving fails and makes no archive folder
        // there.
        const TArchiveResult r =
            ArchiveCardFiles(d.File("card/DATA0.DEK"), d.File(into), 1234, ui, Options(""), {});
        EXPECT_FALSE(r.Completed) << into;
        EXPECT_NE(r.Failure.find("is on the SD card"), std::string::npos) << r.Failure;
        EXPECT_FALSE(std::filesystem::exists(d.File(into) + "/Zebo1234  2260")) << into;
    }
    for (const TCase& c : cases) {
        test::TTempDir d;
        MakeCard(d.File("card"), 3);
        std::filesystem::create_directories(d.File("arch"));
        c.Spoil(d.File("card"));
        test::TScriptedUI ui;
        // The Status callback keeps the last status text, so the test can see that the run never
        // reported completion.
        TArchiveOptions o = Options(d.File("archives.tsv"));
        std::string status;
        o.Status = [&](const std::string& t) { status = t; };
        const TArchiveResult r =
            ArchiveCardFiles(d.File("card/DATA0.DEK"), d.File("arch"), 1234, ui, o, {});
        EXPECT_FALSE(r.Completed) << c.What;
        EXPECT_NE(r.Failure.find(c.Failure), std::string::npos) << c.What << ": " << r.Failure;
        EXPECT_NE(status, "Archiving completed") << c.What;
        EXPECT_FALSE(std::filesystem::exists(d.File("archives.tsv"))) << c.What;
    }
}

TEST(ArchiveSD, AsksForTheNumberWhenNotConfirmedAndLogsToTheResults) {
    test::TTempDir d;
    MakeCard(d.File("card"), 2);
    std::filesystem::create_directories(d.File("arch"));
    TUploadControls page;
    TShellState shell;
    test::TScriptedUI ui;
    ui.SavePath = d.File("arch/Zebo archive.txt");
    ui.OpenPath = d.File("card/DATA0.DEK");
    // Answering No to the number read from the card makes ArchiveSD prompt for one. The values
    // 12x, 0 and 10000 are each refused with the same message.
    ui.Answers = {{"Zebo number = 1234", TAnswer::No}};
    for (const char* typed : {"12x", "0", "10000"}) {
        ui.TypedText = typed;
        const TArchiveResult r = ArchiveSD(page, shell, ui, Options(""));
        EXPECT_FALSE(r.Completed) << typed;
        EXPECT_EQ(ui.Messages.back(),
                  "Valid Zebo number not found. \r\nPlease start again  (ArchiveSD)");
    }
    EXPECT_EQ(ui.TextPrompts.back(), "Zebo number");
    // 77 is accepted, so the folder takes that number in place of the card's.
    ui.TypedText = "77";
    TArchiveOptions o = Options("");
    int shown = 0;
    o.ShowResultsPage = [&] { ++shown; };
    const TArchiveResult r = ArchiveSD(page, shell, ui, o);
    // The results page is shown once, and the data memo gets one line for each copied file.
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(r.Completed) << r.Failure;
    EXPECT_EQ(r.Folder, d.File("arch/Zebo77  2260"));
    EXPECT_EQ(page.BigLbl, "Archiving completed");
    ASSERT_EQ(shell.DataMemo().Count(), 2u);
    EXPECT_EQ(shell.DataMemo().Lines()[1], r.Folder + "/DATA1.DEK\t1/1/2025 10:00");
    // Key preview is switched on after archiving.
    EXPECT_TRUE(shell.KeyPreview);

    // A chosen save file that is not named Zebo archive.txt stops archiving with a timed message.
    ui.SavePath = d.File("arch/other.txt");
    EXPECT_FALSE(ArchiveSD(page, shell, ui, Options("")).Completed);
    EXPECT_EQ(ui.TimedMessages.back(), "Location of file   Zebo archive.txt   not found");
}

// std::all_of is true for an empty vector as well.
bool AllZero(const std::vector<uint8_t>& b) {
    return std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == 0; });
}

TEST(EraseSDcardBtnClick, ErasesACheckedArchivedCardToZerosOfTheSameSize) {
    test::TTempDir d;
    MakeCard(d.File("card"), 4);
    // DATA3 is replaced by three 64 KiB blocks plus one 512-byte block, all nines, so the erase
    // has to handle a tail shorter than 64 KiB.
    test::WriteBytes(d.File("card/DATA3.DEK"), std::vector<uint8_t>(3 * 65'536 + 512, 9));
    std::filesystem::create_directories(d.File("arch"));
    test::TScriptedUI ui;
    ASSERT_TRUE(ArchiveCardFiles(d.File("card/DATA0.DEK"), d.File("arch"), 1234, ui,
                                 Options(d.File("archives.tsv")), {})
                    .Completed);
    // The sizes are read after archiving so the test can check that the erase keeps each one.
    std::vector<size_t> sizes;
    for (int n = 0; n < 4; ++n)
        sizes.push_back(test::ReadBytes(d.File("card/DATA" + std::to_string(n) + ".DEK")).size());

    TUploadControls page;
    ui.OpenPath = d.File("card/DATA0.DEK");
    // The register written by the archive above lets the erase go ahead without the no-archive
    // warning.
    const TEraseResult r = EraseSDcardBtnClick(page, ui, d.File("archives.tsv"));
    ASSERT_TRUE(r.Erased) << r.Failure;
    EXPECT_EQ(r.Files, 4);
    for (int n = 0; n < 4; ++n) {
        const std::vector<uint8_t> b =
            test::ReadBytes(d.File("card/DATA" + std::to_string(n) + ".DEK"));
        EXPECT_EQ(b.size(), sizes[static_cast<size_t>(n)]) << n;
        EXPECT_TRUE(AllZero(b)) << n;
    }
    EXPECT_NE(std::find(ui.TimedMessages.begin(), ui.TimedMessages.end(),
                        "4 data files erased. Please wait for finalization"),
              ui.TimedMessages.end());
    ASSERT_FALSE(ui.Asked.empty());
    // The question names the card's folder and the number of DATA files.
    EXPECT_TRUE(ui.Asked[0].starts_with("Erase all data on the SD card in ")) << ui.Asked[0];
    EXPECT_NE(ui.Asked[0].find("The 4 DATA files"), std::string::npos) << ui.Asked[0];
    EXPECT_FALSE(ui.WasAsked("No verified archive")); // the archive is registered
    EXPECT_EQ(page.ProgressLbl, "... finalizing ...");
    // The SETUP.DEK file is no DATA file.
    EXPECT_FALSE(AllZero(test::ReadBytes(d.File("card/SETUP.DEK"))));
}

// Each refusal leaves every byte of the card as it was.
TEST(EraseSDcardBtnClick, RefusesAndWritesNothing) {
    struct TCase {
        const char* What;
        std::function<void(const std::string& card, test::TScriptedUI& ui)> Set;
        std::string Said; // part of a message or question, or of the failure
    };
    // Each case spoils either the card or the scripted answers in one way. Said is then searched
    // for in the failure text, the messages and the questions taken together.
    const std::vector<TCase> cases = {
        {"not DATA0.DEK",
         [](const std::string& c, test::TScriptedUI& ui) { ui.OpenPath = c + "/DATA1.DEK"; },
         "DATA1.DEK is not DATA0.DEK"},
        {"no Zebo number in the header",
         [](const std::string& c, test::TScriptedUI&) {
             std::vector<uint8_t> b = test::ReadBytes(c + "/DATA0.DEK");
             // Puts a non-digit into the four bytes at offset 164 so that the header holds no
             // number.
             std::copy_n("12a4", 4, b.begin() + 164);
             test::WriteBytes(c + "/DATA0.DEK", b);
         },
         "holds no Zebo number"},
        {"a gap in the numbering",
         [](const std::string& c, test::TScriptedUI&) {
             // Renaming DATA2 to DATA3 leaves a gap after DATA1.
             std::filesystem::rename(c + "/DATA2.DEK", c + "/DATA3.DEK");
         },
         "DATA2.DEK is missing"},
        {"a file not in whole blocks",
         [](const std::string& c, test::TScriptedUI&) {
             // 700 bytes is not a multiple of 512.
             test::WriteBytes(c + "/DATA1.DEK", std::vector<uint8_t>(700, 3));
         },
         "not whole 512-byte blocks"},
        {"DATA0 shorter than its header",
         [](const std::string& c, test::TScriptedUI&) {
             // 100 bytes is shorter than the header.
             test::WriteBytes(c + "/DATA0.DEK", std::vector<uint8_t>(100, 3));
         },
         "too short"},
        {"No answered",
         [](const std::string&, test::TScriptedUI& ui) {
             ui.Answers = {{"Erase all data", TAnswer::No}};
         },
         "cancelled"},
        {"no archive: warned, No answered",
         [](const std::string&, test::TScriptedUI& ui) {
             ui.Answers = {{"No verified archive", TAnswer::No}};
         },
         "No verified archive of this card was found."},
        {"no dialog choice", [](const std::string&, test::TScriptedUI& ui) { ui.OpenPath.clear(); },
         "File not found"},
    };
    for (const TCase& c : cases) {
        test::TTempDir d;
        MakeCard(d.File("card"), 3);
        test::TScriptedUI ui;
        ui.OpenPath = d.File("card/DATA0.DEK");
        c.Set(d.File("card"), ui);
        // The card's contents are read in directory order, both before and after the attempt.
        std::vector<std::vector<uint8_t>> before;
        for (const auto& e : std::filesystem::directory_iterator(d.File("card")))
            before.push_back(test::ReadBytes(e.path().string()));
        TUploadControls page;
        const TEraseResult r = EraseSDcardBtnClick(page, ui, d.File("archives.tsv"));
        EXPECT_FALSE(r.Erased) << c.What;
        // Files counts erased files, so a refusal gives 0.
        EXPECT_EQ(r.Files, 0) << c.What;
        std::string said = r.Failure;
        for (const std::string& m : ui.Messages) said += "|" + m;
        for (const std::string& q : ui.Asked) said += "|" + q;
        EXPECT_NE(said.find(c.Said), std::string::npos) << c.What << ": " << said;
        std::vector<std::vector<uint8_t>> after;
        for (const auto& e : std::filesystem::directory_iterator(d.File("card")))
            after.push_back(test::ReadBytes(e.path().string()));
        EXPECT_EQ(after, before) << c.What;
    }
}

TEST(EraseCardFiles, StopEndsItBetweenBlocksAndOnlyNonZeroBlocksAreWritten) {
    test::TTempDir d;
    MakeCard(d.File("card"), 1);
    // DATA1 is 40 blocks of 64 KiB, every byte 0xAA.
    test::WriteBytes(d.File("card/DATA1.DEK"), std::vector<uint8_t>(40 * 65'536, 0xAA));
    const TCardCheck card = CheckCardByContent(d.File("card/DATA0.DEK"));
    ASSERT_TRUE(card.Ok) << card.Problem;
    test::TScriptedUI ui;
    // The script stops after the third message, partway through DATA1.
    ui.StopAtMessages = 3;
    const TEraseResult r = EraseCardFiles(card, ui);
    EXPECT_TRUE(r.Stopped);
    EXPECT_FALSE(r.Erased);
    EXPECT_EQ(r.Failure, "File erasure aborted in DATA1.DEK");
    const std::vector<uint8_t> b = test::ReadBytes(d.File("card/DATA1.DEK"));
    EXPECT_EQ(b.size(), 40u * 65'536u);
    // The first block was zeroed and the last one was not, so the stop fell between blocks and the
    // size is kept.
    EXPECT_EQ(b.front(), 0);
    EXPECT_EQ(b.back(), 0xAA);

    // Blocks that are zero already are not written again: DATA0 and DATA1's first two.
    const TCardCheck again = CheckCardByContent(d.File("card/DATA0.DEK"));
    test::TScriptedUI ui2;
    // The fault counters are reset so that only this erasure's writes are counted.
    ClearFaults();
    ASSERT_TRUE(EraseCardFiles(again, ui2).Erased);
    // 38 writes: the 40 blocks of DATA1 less the two zeroed before the stop, and none for DATA0.
    EXPECT_EQ(FaultOpCount(TFaultOp::Write), 38);
    ClearFaults();
    EXPECT_TRUE(AllZero(test::ReadBytes(d.File("card/DATA1.DEK"))));
}

// A write that fails is said, and the erasure goes no further.
TEST(EraseCardFiles, AFailedWriteIsReported) {
    test::TTempDir d;
    MakeCard(d.File("card"), 2);
    const TCardCheck card = CheckCardByContent(d.File("card/DATA0.DEK"));
    ASSERT_TRUE(card.Ok) << card.Problem;
    test::TScriptedUI ui;
    // Only one write is made to fail.
    InjectFault(TFaultOp::Write, 1, 5 /* EIO */);
    const TEraseResult r = EraseCardFiles(card, ui);
    ClearFaults();
    EXPECT_FALSE(r.Erased);
    EXPECT_EQ(ui.Messages, std::vector<std::string>{"Error erasing file"});
    // DATA1 is left non-zero because the erasure stops at the failed write.
    EXPECT_FALSE(AllZero(test::ReadBytes(d.File("card/DATA1.DEK"))));
}

} // namespace
} // namespace zebo
