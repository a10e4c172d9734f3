#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {
class Session;
class UserInterface;
} // namespace zebo

namespace zebo::cli {

// The filter options that the commands reading clicks through the filters share:
// --quality, --species, --encounter-species, --train-khz, --clicks-in-train, --ignore-filters.
struct TFilterOptions {
    std::string Quality, Species, Encounter, TrainKHz, ClicksInTrain;
    bool Ignore = false;
};

// The usage lines of the filter options.
extern const char* const kFilterOptionsUsage;

// Takes args[i] (and its value, moving i on) when it is a filter option. Returns false when it
// is none; `error` is set when it is one without its value.
bool TakeFilterOption(const std::vector<std::string>& args, size_t& i, TFilterOptions& o,
                      std::string& error);

// Sets the filter boxes as the options say; options not given leave the boxes as they are.
// Empty, or why the options are wrong.
std::string ApplyFilterOptions(Session& s, UserInterface& ui, const TFilterOptions& o);

// "YYYY-MM-DD HH:MM" as a minute number.
bool ParseMinute(const std::string& text, int64_t& minute);

} // namespace zebo::cli
