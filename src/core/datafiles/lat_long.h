#pragma once

#include <string>
#include <string_view>

namespace zebo {

// The result of ParseLatLong: the position in decimal degrees with five decimals ("-12.50000"),
// or empty, and one error message, or empty.
struct tParseReport {
    std::string Value;
    std::string Errors;
};

// Reads a typed latitude (`isLatitude`) or longitude: decimal degrees, minutes or seconds ("."
// or "," as the decimal mark), "DDDMMSS" without gaps or with d/m/s labels, ":" or other
// separators; a hemisphere letter at the end or "-" in front; north and east otherwise.
tParseReport ParseLatLong(std::string_view text, bool isLatitude);

// The hint the position boxes show.
inline constexpr const char* kLatLongHint =
    "decimal degrees, minutes or seconds; DDDMMSS with or without d m s labels or separators; "
    "N S E W at the end or - in front";

} // namespace zebo
