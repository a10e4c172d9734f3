/*
 * Checks the INI reader and writer: parsing with a byte-order mark and mixed line endings, lookups
 * that ignore case, integer and boolean conversion with fallbacks, writing in first-use order, and
 * a round trip through a file on disk. Parse builds the sections in file order, the Read calls
 * look values up in them, and Text turns them back into text with CRLF line ends.
 */
#include "core/shell/file_system.h"
#include "core/shell/ini_file.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace zebo {
namespace {

TEST(IniFileTest, ReadsKeysWithSlashesQuestionMarksAndBlanksWhateverTheLineEnds) {
    // The input starts with a UTF-8 byte-order mark, ends its lines with CRLF, LF or a lone CR,
    // and has no final line break; the lookups below must find names and values free of all of
    // these.
    const TIniFile ini = TIniFile::Parse("\xEF\xBB\xBF[Export]\r\n"
                                         "File/Results=0\r\n"
                                         "min/Julian day = 1 \r\n"
                                         "; a comment=9\n"
                                         "[TrainFilters]\n"
                                         "?Q=1\r"
                                         "no equals sign\r\n"
                                         "[Encsp in use]\r\n"
                                         "Encsp in use=1");
    EXPECT_EQ(ini.ReadString("Export", "File/Results", "x"), "0");
    // Blanks around the equals sign and after the value are trimmed, while the blank inside the
    // key is kept.
    EXPECT_EQ(ini.ReadString("Export", "min/Julian day", "x"), "1");
    // A line that starts with ';' is a comment and adds no key, even though it holds an equals
    // sign.
    EXPECT_EQ(ini.ReadString("Export", "; a comment", "none"), "none");
    EXPECT_TRUE(ini.ReadBool("TrainFilters", "?Q", false));
    EXPECT_TRUE(ini.ReadBool("Encsp in use", "Encsp in use", false));
    // The line without an equals sign adds no entry, so [TrainFilters] holds only ?Q.
    EXPECT_EQ(ini.Sections().size(), 3u);
    EXPECT_EQ(ini.Sections()[1].Entries.size(), 1u);
}

TEST(IniFileTest, NamesMatchWithoutCaseAndTheFirstOfTwoWins) {
    const TIniFile ini = TIniFile::Parse("[Train]\nminKHz=20\nMINKHZ=30\n[Click]\nminKHz=40\n"
                                         "[train]\nmaxKHz=150\n");
    // Section and key names are compared ignoring case, and the first matching key wins, so
    // MINKHZ=30 is never read.
    EXPECT_EQ(ini.ReadString("TRAIN", "minkhz", ""), "20");
    EXPECT_EQ(ini.ReadString("Click", "minKHz", ""), "40");
    // A second [train] section, differing only in case, still answers for a key that the first one
    // lacks.
    EXPECT_EQ(ini.ReadString("Train", "maxKHz", ""), "150");
    EXPECT_FALSE(ini.SectionExists("ExportFrom"));
    // A section that is not there gives the fallback.
    EXPECT_EQ(ini.ReadString("ExportFrom", "File1", "fallback"), "fallback");
}

TEST(IniFileTest, IntegersAndBooleansFallBackOnWhatIsNoWholeNumber) {
    struct TCase {
        const char* Value;
        long long Integer; // with fallback 7
        bool Bool;         // with fallback true
    };
    // Only whole numbers in range count, and a leading sign is allowed. Text, an empty value,
    // trailing letters, decimals and a number beyond 64 bits fall back to 7 for integers and true
    // for booleans; any other whole number reads as true except 0.
    const TCase cases[] = {{"12", 12, true}, {"-3", -3, true},
                           {"+4", 4, true},  {"0", 0, false},
                           {"00", 0, false}, {"abc", 7, true},
                           {"", 7, true},    {"1x", 7, true},
                           {"2.5", 7, true}, {"99999999999999999999", 7, true}};
    for (const TCase& c : cases) {
        const TIniFile ini = TIniFile::Parse(std::string("[S]\nk=") + c.Value + "\n");
        EXPECT_EQ(ini.ReadInteger("S", "k", 7), c.Integer) << c.Value;
        EXPECT_EQ(ini.ReadBool("S", "k", true), c.Bool) << c.Value;
    }
    // A value that is not a number gives the fallback false rather than being read as true.
    EXPECT_FALSE(TIniFile::Parse("[S]\nk=zero\n").ReadBool("S", "k", false));
}

TEST(IniFileTest, WritingKeepsTheOrderOfSectionsAndKeys) {
    TIniFile ini;
    ini.WriteBool("TrainFilters", "HiQ", true);
    ini.WriteBool("TrainFilters", "?Q", false);
    ini.WriteInteger("Export", "File/Results", 1);
    ini.WriteString("Encsp in use", "Encsp in use", "0");
    ini.WriteBool("TrainFilters", "allQ", true); // an earlier section grows in place
    ini.WriteBool("TrainFilters", "HIQ", false); // a known key keeps its place
    // Text writes sections and keys in the order they were first written, with CRLF after every
    // line and no blank line between sections; WriteBool stores 1 and 0.
    EXPECT_EQ(ini.Text(), "[TrainFilters]\r\nHiQ=0\r\n?Q=0\r\nallQ=1\r\n"
                          "[Export]\r\nFile/Results=1\r\n"
                          "[Encsp in use]\r\nEncsp in use=0\r\n");
}

TEST(IniFileTest, AFileWrittenAndReadBackHoldsTheSameTextAndNoTemporaryFile) {
    test::TTempDir dir;
    const std::string path = dir.File("a.zbe");
    TIniFile ini;
    ini.WriteString("Export", "min/Julian day", "1");
    ini.WriteString("BatchDetection", "Clicks In Noisy Hours", "250");
    ASSERT_TRUE(WriteIniFile(path, ini).Ok());
    TIniFile back;
    ASSERT_TRUE(ReadIniFile(path, back).Ok());
    // Reading the written file back and turning it into text again gives identical text, so Parse
    // and Text agree on the format.
    EXPECT_EQ(back.Text(), ini.Text());
    EXPECT_FALSE(FileExists(path + ".part"));

    TIniFile missing;
    EXPECT_EQ(ReadIniFile(dir.File("none.zbe"), missing).Code, ENOENT);
    // A folder that does not exist makes the write fail; it is not created.
    EXPECT_FALSE(WriteIniFile(dir.File("no/such/folder.zbe"), ini).Ok());
}

} // namespace
} // namespace zebo
