/*
 * Shared argument handling for the export and listing commands. TakeFilterOption collects the
 * filter options into a TFilterOptions while a command walks its arguments. ApplyFilterOptions
 * later turns them into filter-box and edit settings on a Session, so every argument is parsed
 * before any filter changes. ExportInputs and ChooseTableOutput settle which files are read and
 * where the table goes, and ParseMinute turns a typed minute into a minute number.
 */
#include "cli_filter_options.h"

#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <tuple>

namespace zebo::cli {

namespace {

// Splits on commas and drops empty items, so "Hi,,Mod," gives Hi and Mod; an empty text gives an
// empty list.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

// Accepts only DIGITS-DIGITS with both sides non-empty. "120-145" gives lo 120 and hi 145, while
// "-5", "5-" and "5-6-7" all fail (in the last, hi would be "6-7"). Whether lo is below hi is not
// checked.
bool ParseRange(const std::string& text, std::string& lo, std::string& hi) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= text.size()) return false;
    lo = text.substr(0, dash);
    hi = text.substr(dash + 1);
    for (const std::string* p : {&lo, &hi})
        if (p->find_first_not_of("0123456789") != std::string::npos) return false;
    return true;
}

} // namespace

const char* const kFilterOptionsUsage =
    "  --quality LIST      of Hi,Mod,Lo,?\n"
    "  --species LIST      of NBHF,Dolphins,unclassed,sonar\n"
    "  --encounter-species CODE,...  encounter classifier species codes (0 =\n"
    "                      unclassed) instead of the species above\n"
    "  --train-khz MIN-MAX the train's modal kHz\n"
    "  --clicks-in-train MIN-MAX\n"
    "  --ignore-filters    every click of the file\n";

// A valued option with its value takes two arguments and moves i to the value. Without a value it
// still returns true, with `error` set and i unmoved. A repeated option keeps its last value.
bool TakeFilterOption(const std::vector<std::string>& args, size_t& i, TFilterOptions& o,
                      std::string& error) {
    const std::string& a = args[i];
    if (a == "--ignore-filters") {
        o.Ignore = true;
        return true;
    }
    // Each entry gives the option, the field it fills, and what the error message says is missing.
    const std::tuple<const char*, std::string*, const char*> valued[] = {
        {"--quality", &o.Quality, "a list"},
        {"--species", &o.Species, "a list"},
        {"--encounter-species", &o.Encounter, "a list"},
        {"--train-khz", &o.TrainKHz, "MIN-MAX"},
        {"--clicks-in-train", &o.ClicksInTrain, "MIN-MAX"}};
    for (const auto& [name, value, what] : valued) {
        if (a != name) continue;
        if (i + 1 >= args.size())
            error = a + " needs " + what;
        else
            *value = args[++i];
        return true;
    }
    return false;
}

std::string ApplyFilterOptions(Session& s, UserInterface& ui, const TFilterOptions& o) {
    static const std::map<std::string, TFilterBox> kQuality = {
        {"Hi", fbqHiBox}, {"Mod", fbQLoBox}, {"Lo", fbDoubtfulBox}, {"?", fbVdoubtfulBox}};
    static const std::map<std::string, TFilterBox> kSpecies = {{"NBHF", fbNBHFchk},
                                                               {"Dolphins", fbDolType},
                                                               {"unclassed", fbUnclassedBox},
                                                               {"sonar", fbSonarBox}};
    // Every name is looked up before any box changes, so an unknown class returns with the quality
    // boxes untouched. Then all four classes and fbAllQClass are set to false and only the chosen
    // ones to true, so the list replaces the start-up choice instead of adding to it.
    if (!o.Quality.empty()) {
        std::vector<TFilterBox> chosen;
        for (const std::string& q : SplitList(o.Quality)) {
            const auto it = kQuality.find(q);
            if (it == kQuality.end()) return "unknown quality class " + q;
            chosen.push_back(it->second);
        }
        for (const auto& [name, box] : kQuality) FilterBoxClick(s, ui, box, false);
        FilterBoxClick(s, ui, fbAllQClass, false);
        for (TFilterBox b : chosen) FilterBoxClick(s, ui, b, true);
    }
    // Species follow the same pattern as quality, without an all-box.
    if (!o.Species.empty()) {
        std::vector<TFilterBox> chosen;
        for (const std::string& sp : SplitList(o.Species)) {
            const auto it = kSpecies.find(sp);
            if (it == kSpecies.end()) return "unknown species " + sp;
            chosen.push_back(it->second);
        }
        for (const auto& [name, box] : kSpecies) FilterBoxClick(s, ui, box, false);
        for (TFilterBox b : chosen) FilterBoxClick(s, ui, b, true);
    }
    if (!o.Encounter.empty()) {
        for (const std::string& code : SplitList(o.Encounter)) {
            // A code must be one to three digits and at most 255. SplitList never yields an empty
            // code, and the digit check runs before std::stoi, so stoi always gets a valid number.
            if (code.find_first_not_of("0123456789") != std::string::npos || code.size() > 3 ||
                std::stoi(code) > 255)
                return "encounter species codes are 0 to 255: " + code;
            const int n = std::stoi(code);
            int entry = 0;
            // Code 0 uses entry 0 directly. Any other code is registered and then looked up in
            // LocalSp entries 1 to 6 by its EncSpByte, and a code not found there is refused.
            if (n != 0) {
                RegisterEncounterSpecies(s, ui, 1, n);
                entry = -1;
                for (int k = 1; k <= 6; ++k)
                    if (s.Filters.LocalSp[static_cast<size_t>(k)].EncSpByte == n) entry = k;
                if (entry < 0) return "at most 6 encounter species: " + code;
            }
            FilterBoxClick(s, ui, EncounterSpeciesBox(entry), true);
        }
        // Called once, after every code's box has been set.
        ReleaseEncounterSpecies(s, 1);
    }
    // Both ranges are handled alike: a given text is split by ParseRange and its halves are
    // written to the minimum and maximum edits, so "120-145" sets the train kHz edits to 120 and
    // 145.
    for (const auto& [text, lo, hi] : {std::tuple{o.TrainKHz, feMinTrainKHZedit, feMaxTrainKHZedit},
                                       std::tuple{o.ClicksInTrain, feMinNinEdit, feMaxNinEdit}}) {
        if (text.empty()) continue;
        std::string a, b;
        if (!ParseRange(text, a, b)) return "a range is MIN-MAX: " + text;
        SetFilterEditText(s, ui, lo, a);
        SetFilterEditText(s, ui, hi, b);
    }
    // Applied last, after every other box and edit has been set.
    if (o.Ignore) FilterBoxClick(s, ui, fbIgnoreFilters, true);
    return {};
}

bool ParseMinute(const std::string& text, int64_t& minute) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = 0;
    // sscanf returns 5 only when nothing follows the minute: any trailing character fills `tail`
    // and makes the count 6, and a missing field makes it fewer. The year is not range-checked.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || h < 0 || mi < 0) return false;
    // A DaysFromCivil result of 1 at 02:30 gives 1 × 1440 + 150 = 1590. Converting back catches a
    // day the month lacks, which the range check above lets through.
    minute = DaysFromCivil(y, mo, d) * 1440 + h * 60 + mi;
    return CivilFromMinute(minute).Day == d; // 31 April and the like are no dates
}

std::vector<std::string>
ExportInputs(const std::vector<std::string>& files,
             const std::function<std::string(const std::string&)>& kindProblem, int& status) {
    std::vector<std::string> found;
    for (const std::string& f : files) {
        // InputFileProblem is asked first, and kindProblem only for a file that passed it, so each
        // rejected file gets one reason. Accepted files keep their given order, duplicates
        // included.
        std::string why = InputFileProblem(f);
        if (why.empty()) why = kindProblem(f);
        if (why.empty()) {
            found.push_back(f);
        } else {
            std::cerr << f << ": not exported: " << why << "\n";
            status = 1;
        }
    }
    return found;
}

bool ChooseTableOutput(Session& s, std::string& out, const std::string& defaultName, bool force) {
    // For "-", `out` is emptied and the session's ResultsSink prints each line to standard output;
    // no existing file is checked.
    if (out == "-") {
        out.clear();
        s.Export.ResultsSink = [](const std::string& line) { std::cout << line << '\n'; };
        return true;
    }
    // An empty `out` means no --out was given, so the caller's default name is used.
    if (out.empty()) out = defaultName;
    // The output replaces a file only when told to.
    if (FileExists(out) && !force) {
        std::cerr << out << ": exists; not replaced (--force replaces it)\n";
        return false;
    }
    return true;
}

} // namespace zebo::cli
