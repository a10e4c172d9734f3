#pragma once

#include <cstdint>
#include <functional>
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

// The FILEs of an export that can be read and are of its kind (`kindProblem` says why a file is
// not, or returns nothing); every other is named on standard error and sets `status` to 1.
std::vector<std::string>
ExportInputs(const std::vector<std::string>& files,
             const std::function<std::string(const std::string&)>& kindProblem, int& status);

// Where an export's table goes: "-" is standard output (the Results sink of `s`; `out` becomes
// empty), else `out`, or `defaultName` when none was given. An existing file is replaced only
// with `force`; false, said on standard error, when it would be.
bool ChooseTableOutput(Session& s, std::string& out, const std::string& defaultName, bool force);

// "YYYY-MM-DD HH:MM" as a minute number.
bool ParseMinute(const std::string& text, int64_t& minute);

} // namespace zebo::cli
