/*
 * Runs zebo-cli open on small ZB1 and ZB3 fixtures and checks three things: the slot listings it
 * prints, how --set pairs a ZB3 with its ZB1, and its refusals. RunOpen runs each command with the
 * temporary folder as its working folder. A refused file has its reason written to standard error
 * and at the head of standard output, and the file is left unchanged. The other files are still
 * listed and the exit status is 1. Bad argument lists exit with status 2.
 */
#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

// Run in the folder, where the registered-gain list would be looked for.
test::TCliRun RunOpen(const test::TTempDir& dir, const std::string& args) {
    // The second argument sets the working folder for the run.
    return test::RunZeboCli("open " + args, dir.Path());
}

void WriteZB1(const std::string& path) {
    test::TFixtureFile f(ftZB1);
    f.Header().SetU24(340, 2);
    // Two minutes give the 2-minute running and logging times in the listing below.
    f.Minute().Minute().End();
    f.Write(path);
}

void WriteZB3(const std::string& path) {
    test::TFixtureFile f(ftZB3);
    f.Minute().Minute().End();
    f.Write(path);
}

TEST(CliOpen, PrintsTheListsOfEachOpenSlot) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    const test::TCliRun r = RunOpen(d, d.File("a.ZB1"));
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    // The whole listing is compared, so any change of wording, spacing or order fails the test.
    EXPECT_EQ(r.Out, "Slot 1\n"
                     "File 1\n" +
                         d.File("a.ZB1") +
                         "\n"
                         "Zebo 123   Version 0, made in \n"
                         "Running     from   27/1/2014 16:00    to    27/1/2014 16:01\n"
                         "                  time   2m         Actual logging time   2m\n"
                         "Av clicks/min logged:        1     File size 400 bytes\n"
                         "Minute click limit 65536\n"
                         "Switch angle range 0 to 82\n" // no range logged: 0..110
                         "Filter 80kHz\n"
                         "Gain 0\n"
                         "Duty cycle 1\n"
                         "PICSoftwareVersion\t:  0.0\n"
                         "CPLDFirmware\t:  0.0\n"
                         "MainBoardVersion\t:  0\n"
                         "PreampVersion\t:  0\n"
                         "AmplifierID\t:  0\n"
                         "ADCID\t  \t:  0\n"
                         "ProcessorID\t:  0\n"
                         "CPLDID\t\t:  0\n"
                         "GsensorID\t:  0\n"
                         "GsensorOffset\t:  0,0\n"
                         "GsensorScale\t:  0,0\n"
                         "TempSensorID\t:  0\n"
                         "TempSensorOffset\t:  0,0\n"
                         "TempSensorScale\t:  0,0\n");
}

TEST(CliOpen, FileSetOpensTheZB1WithItsZB3) {
    test::TTempDir d;
    WriteZB1(d.File("x.ZB1"));
    WriteZB3(d.File("x.ZB3"));
    const test::TCliRun r = RunOpen(d, "--set " + d.File("x.ZB3"));
    EXPECT_EQ(r.Status, 0);
    // Slot 1 holds the ZB1 even though only the ZB3 was named.
    EXPECT_NE(r.Out.find("Slot 1\nFile 1\n" + d.File("x.ZB1") + "\n"), std::string::npos);
    EXPECT_NE(
        r.Out.find("Slot 2\nFile 2\n" + d.File("x.ZB3") + "\nTrain Filter: VESKA classifier\n"),
        std::string::npos);
    EXPECT_NE(r.Out.find("x.ZB3:     No warnings\n"), std::string::npos);
}

TEST(CliOpen, RefusedFileGivesItsTextAndStatusOne) {
    test::TTempDir d;
    test::TFixtureFile old(ftZB3);
    // A zero first header byte makes open refuse the file.
    old.Header().Bytes[0] = 0;
    old.Minute().End();
    old.Write(d.File("old.ZB3"));
    const std::vector<uint8_t> before = test::ReadBytes(d.File("old.ZB3"));
    WriteZB1(d.File("a.ZB1"));

    test::TCliRun r = RunOpen(d, d.File("a.ZB1") + " " + d.File("old.ZB3"));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "old.ZB3 cetacean detection used a wrong setting\nYou should recreate it from "
                     "the ZB1 file\n");
    // The reason is printed on standard output too, ahead of the accepted ZB1's listing.
    EXPECT_EQ(r.Out.rfind("old.ZB3 cetacean detection used a wrong setting\nSlot 1\n", 0), 0u);
    EXPECT_EQ(r.Out.find("Slot 2"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(d.File("old.ZB3")), before);

    // At 100 bytes the file is too small for any data; the message gives its size.
    test::WriteBytes(d.File("short.ZB1"), std::vector<uint8_t>(100, 36));
    r = RunOpen(d, d.File("short.ZB1"));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, d.File("short.ZB1") + " is too small to hold any data (100)\n");
    EXPECT_EQ(r.Out, "");

    // No file, four files, or two files after --set are all usage errors with status 2.
    EXPECT_EQ(RunOpen(d, "").Status, 2);
    EXPECT_EQ(RunOpen(d, "a b c d").Status, 2);
    EXPECT_EQ(RunOpen(d, "--set a.ZB1 b.ZB1").Status, 2);
}

} // namespace
} // namespace zebo
