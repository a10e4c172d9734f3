/*
 * Runs ParseLatLong over a table of coordinate texts and compares the returned value string and
 * error text with each row's. Each text is read either as a latitude or as a longitude. The rows
 * cover degree, minute and second forms written with spaces, colons, letter labels or packed
 * digits, along with hemisphere letters and signs, the 90 and 180 degree limits, and the texts
 * that are refused with a message.
 */
#include "core/datafiles/lat_long.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

// Value is the expected degrees to five decimals, empty when the text is refused; Errors is empty
// on a clean read. A row with both, such as a sign against the hemisphere letter, expects the
// letter to set the sign while the conflict is still reported.
struct TCase {
    const char* Text;
    bool IsLatitude;
    const char* Value;
    const char* Errors;
};

TEST(ParseLatLongTest, ReadsEachFormOrSaysWhatIsWrong) {
    // Worked value: "50 30 15s" is 50 + 30/60 + 15/3600 = 50.504166..., which is written to five
    // places as 50.50417.
    const TCase cases[] = {
        // The worked examples.
        {"50 30 00N", true, "50.50000", ""},
        {"0503000", true, "50.50000", ""},
        {"12.5W", false, "-12.50000", ""},
        {"-12.5E", false, "12.50000", "E/- conflict"},
        {"50.5E", true, "", "Lat cannot be E"},
        {"181", false, "", "Deg too big"},
        {"50 75", true, "", "Min too big"},
        // A seconds label straight after the seconds; S alone after a space is South.
        {"50 30 15s", true, "50.50417", ""},
        {"50 30 15s", false, "50.50417", ""},
        {"50d30m10s", true, "50.50278", ""},
        {"52 30 S", true, "-52.50000", ""},
        {"52 30S", true, "-52.50000", ""},
        {"45.5S", true, "-45.50000", ""},
        {"0503000S", true, "-50.50000", ""},
        {"50 30 15 S", true, "-50.50417", ""},
        {"52 30 S", false, "", "Long cannot be S"},
        // Latitudes end at 90 degrees, longitudes at 180.
        {"91 00", true, "", "Deg too big"},
        {"90 00", true, "90.00000", ""},
        {"90 30", true, "", "Deg too big"},
        {"180", false, "180.00000", ""},
        {"180 30", false, "", "Value > 180deg"},
        // Decimal minutes and seconds, either decimal mark.
        {"12 30,5", false, "12.50833", ""},
        {"50 30 15.5", true, "50.50431", ""},
        {"-50 30", true, "-50.50000", ""},
        {"-50 30 N", true, "50.50000", "N/- conflict"},
        {"10:20:30E", false, "10.34167", ""},
        // Refusals.
        {"", true, "", "valid entry not found"},
        {"5", true, "", "too short"},
        {"1d", true, "", "misplaced label"},
        {"d50 30", true, "", "misplaced label"},
        {"50 30 00 12", true, "", "Sec decimal?"},
        {"50.5 30 10", true, "", "too many numbers"},
        {"1 2 3 4 5", true, "", "too many numbers"},
        {"50.5.", true, "", "too many dec separators"},
        {"50 30 10d", true, "", "deg label misplaced"},
        {"50 30d", true, "", "deg label misplaced"},
        {"50.5d", true, "", "Degree type conflict"},
        {"50s 30", true, "", "sec label misplaced"},
        {"50m 30", true, "", "min label misplaced"},
        {"50 30.5m", true, "", "Min type conflict"},
        {"50 30.5 20m", true, "", "min label misplaced"},
        {"50 123", true, "50.20083", ""}, // minutes end after two digits
        {"50 30 75", true, "", "Sec too big or long"},
    };
    // Both fields are checked for every row, and the text and latitude flag go into each failure
    // message so the failing row can be found.
    for (const TCase& c : cases) {
        const tParseReport r = ParseLatLong(c.Text, c.IsLatitude);
        EXPECT_EQ(r.Value, c.Value) << '"' << c.Text << "\" lat=" << c.IsLatitude;
        EXPECT_EQ(r.Errors, c.Errors) << '"' << c.Text << "\" lat=" << c.IsLatitude;
    }
}

} // namespace
} // namespace zebo
