/*
 * Runs the edit subcommand. It parses the arguments into exactly one action and its operands. It
 * checks that the train, time, minute and filter options fit that action, opens the one file into
 * slot 2 of a fresh Session, and calls the matching display or filter-page handler. Filter options
 * go onto the session before the file opens, and train edits then switch the filters off so the
 * record at TIME can be found whatever they pass. The slots are closed before the result is
 * judged, and a single Ok result is printed either as a log line or as a name, action and count
 * line.
 */
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/display/time_text.h"
#include "core/display/train_edits.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/slots/file_slots.h"

#include <iostream>
#include <map>

namespace zebo::cli {

namespace {

// Printed ahead of the shared filter-option text and kUsageTail by the help lambda registered at
// the end of the file.
const char* const kUsageHead =
    "usage: zebo-cli edit FILE.ZB3 --train N --at TIME ACTION\n"
    "       zebo-cli edit FILE.ZB3 --minute MINUTE --mark-minute [filters]\n"
    "       zebo-cli edit FILE.ZB3 --mark-passing [filters]\n"
    "       zebo-cli edit FILE.ZB3 --clear-marks | --clear-species-quality\n"
    "\n"
    "Changes the click records of a ZB3 file in place, as the display's pop-up menu\n"
    "and the filter page's buttons do. The bytes each edit replaces go to the file's\n"
    "repair journal FILE.ZB3.repair: `zebo-cli repair --undo FILE.ZB3` puts them\n"
    "back. Every write is read back; a read-only file is refused.\n"
    "\n"
    "Train edits: the record found is the first record at or after TIME\n"
    "(\"YYYY-MM-DD HH:MM:SS\", the file's own clock, seconds may have a fraction),\n"
    "whatever the filters; it must be a click of train N (5 to 127). The edit\n"
    "changes the clicks of train N from that record to the end of its minute.\n"
    "ACTION is one of:\n"
    "  --mark              mark the train\n"
    "  --unmark            remove the mark (after --mark: the file as it was)\n"
    "  --species NAME      NBHF, Dolphins, sonar or unclassed (without --train,\n"
    "                      --species is the filter)\n"
    "  --lower-quality     the quality class one lower (none below 0)\n"
    "  --delete            turn the train's clicks into deleted records\n"
    "Standard output gets the edit log line (after the header line of the log).\n"
    "\n"
    "  --minute MINUTE --mark-minute\n"
    "                      mark the clicks of MINUTE (\"YYYY-MM-DD HH:MM\") that\n"
    "                      pass the filters\n"
    "  --mark-passing      mark every click that passes the filters\n"
    "  --clear-marks       clear every mark of the file\n"
    "  --clear-species-quality\n"
    "                      clear the species-good flag of every click\n"
    "These print the file's name, what was done and the records changed.\n"
    "\n"
    "Filters (start-up filters: Hi and Mod quality, NBHF):\n";
const char* const kUsageTail =
    "\n"
    "Exits 1 when the edit is refused or a write fails (standard error says why and\n"
    "which records are not as intended), 2 when the arguments are wrong.\n";

// Reports the argument problem on standard error and yields the usage exit status, so each parse
// failure is a single return Usage(...).
int Usage(const std::string& why) {
    std::cerr << "zebo-cli edit: " << why << "\n";
    return kExitUsage;
}

// aTrain covers mark, unmark, species, lower-quality and delete; which of these is meant is held
// separately in a TTrainEdit.
enum TAction { aNone, aTrain, aMarkMinute, aMarkPassing, aClearMarks, aClearSpeciesQuality };

int EditCommand(const std::vector<std::string>& args) {
    // Species names accepted for a train's species edit, matched exactly and case-sensitively;
    // "unclassed" maps to the edit that removes the species.
    static const std::map<std::string, TTrainEdit> kSpecies = {{"NBHF", teNBHF},
                                                               {"Dolphins", teDolphin},
                                                               {"sonar", teSonar},
                                                               {"unclassed", teRemoveSpecies}};
    std::vector<std::string> files;
    TFilterOptions filters;
    // Counts every action option seen, repeats included, so --mark given twice or --mark with
    // --clear-marks fails the one-edit check; action keeps only the last one.
    int actions = 0;
    TAction action = aNone;
    TTrainEdit edit = teMark;
    int train = 0;
    std::string at, minuteText, species;
    const auto setAction = [&](TAction a) {
        ++actions;
        action = a;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string filterError;
        // Consumes the next argument as the option's value and advances i past it; false when the
        // option is the last argument.
        const auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        // Tested ahead of TakeFilterOption so this branch claims --species; whether it is an edit
        // or a filter is settled after the loop, once --train is known.
        if (a == "--species") {
            // The species edit of a train, or the species filter of the other edits.
            if (!value(species)) return Usage("--species needs a name");
        } else if (TakeFilterOption(args, i, filters, filterError)) {
            if (!filterError.empty()) return Usage(filterError);
        } else if (a == "--train") {
            // Only 1 to 3 decimal digits pass, so std::stoi cannot throw or overflow; "0127" is
            // refused for its length and "4" by the range check below.
            if (!value(v) || v.empty() || v.size() > 3 ||
                v.find_first_not_of("0123456789") != std::string::npos)
                return Usage("--train needs a train number from 5 to 127");
            train = std::stoi(v);
            if (train < 5 || train > 127) return Usage("train numbers are 5 to 127: " + v);
        } else if (a == "--at") {
            if (!value(at)) return Usage("--at needs a time");
        } else if (a == "--minute") {
            if (!value(minuteText)) return Usage("--minute needs \"YYYY-MM-DD HH:MM\"");
        } else if (a == "--mark" || a == "--unmark" || a == "--lower-quality" || a == "--delete") {
            setAction(aTrain);
            // --lower-quality is the only one of the four names left, so it takes the last arm.
            edit = a == "--mark"     ? teMark
                   : a == "--unmark" ? teUnmark
                   : a == "--delete" ? teTrash
                                     : teLowerQuality;
        } else if (a == "--mark-minute") {
            setAction(aMarkMinute);
        } else if (a == "--mark-passing") {
            setAction(aMarkPassing);
        } else if (a == "--clear-marks") {
            setAction(aClearMarks);
        } else if (a == "--clear-species-quality") {
            setAction(aClearSpeciesQuality);
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    // With a train, --species is the edit and counts as an action, so --species with --mark fails
    // the one-edit check; without a train the name is not checked here and goes to the species
    // filter.
    if (!species.empty() && train != 0) {
        const auto it = kSpecies.find(species);
        if (it == kSpecies.end()) return Usage("unknown species " + species);
        setAction(aTrain);
        edit = it->second;
    } else {
        filters.Species = species;
    }
    if (files.size() != 1) return Usage("give one FILE.ZB3");
    if (actions != 1) return Usage("give one edit");
    const bool trainEdit = action == aTrain;
    // Train number, --at and a train action must all be given or all be absent; train 0 means no
    // --train, since the parse refuses 0. For example, --mark without --at makes trainEdit true
    // while at is empty, so it is refused.
    if (trainEdit != (train != 0) || trainEdit != !at.empty())
        return Usage("--train and --at go with --mark, --unmark, --species, --lower-quality "
                     "and --delete, and those need both");
    if ((action == aMarkMinute) != !minuteText.empty())
        return Usage("--minute and --mark-minute go together");
    const bool filtered = action == aMarkMinute || action == aMarkPassing;
    // Filters only choose clicks for the two filtered edits; for the others, any filter option
    // given is refused.
    if (!filtered &&
        (filters.Ignore || !filters.Quality.empty() || !filters.Species.empty() ||
         !filters.Encounter.empty() || !filters.TrainKHz.empty() || !filters.ClicksInTrain.empty()))
        return Usage("filter options go with --mark-minute and --mark-passing only");
    // t is set and used only for train edits.
    TRecTime t;
    if (trainEdit) {
        const auto parsed = ParseTypedTime(at);
        if (!parsed) return Usage("--at: a time is \"YYYY-MM-DD HH:MM:SS\": " + at);
        t = *parsed;
    }
    int64_t minute = 0;
    if (action == aMarkMinute && !ParseMinute(minuteText, minute))
        return Usage("--minute: a minute is \"YYYY-MM-DD HH:MM\": " + minuteText);

    const std::string& path = files.front();
    // InputFileProblem gives an empty string when the path is usable; a problem here is a refused
    // edit (exit 1), not a usage error.
    if (const std::string why = InputFileProblem(path); !why.empty()) {
        std::cerr << path << ": not edited: " << why << "\n";
        return kExitFailed;
    }
    Session s;
    TCliUi ui;
    // The start-up filters go in first, so filter options not given keep their start-up values.
    StartUpFilters(s);
    if (const std::string why = ApplyFilterOptions(s, ui, filters); !why.empty()) return Usage(why);
    // The edits work on the file in slot 2, where "Mark this minute" and the filter page's
    // tools look for it.
    if (!OpenFileIntoSlot(s, ui, path, 2)) {
        std::cerr << path << ": not edited: the file could not be opened\n";
        return kExitFailed;
    }
    // Taken while the slot is still open, because the summary line is printed after CloseAllSlots.
    const std::string name = s.Fs[2].ShortName;
    std::vector<TEditResult> results;
    std::string done;
    // The train, minute and passing edits yield one result each; the two clear buttons return a
    // vector, which must also hold exactly one result to count as success.
    switch (action) {
    case aTrain:
        // Any click can be found, not only those the start-up filters pass.
        FilterBoxClick(s, ui, fbIgnoreFilters, true);
        results.push_back(MarkClick(s, ui, 2, t, edit, train));
        break;
    case aMarkMinute:
        results.push_back(Markthisminute1Click(s, ui, minute));
        done = "clicks marked in the minute";
        break;
    case aMarkPassing:
        results.push_back(MarkSelectedTrainsClick(s, ui));
        done = "clicks marked";
        break;
    case aClearMarks:
        results = RemoveMarksBtnClick(s, ui);
        done = "marks cleared";
        break;
    case aClearSpeciesQuality:
        results = ClearSpClassQBtnClick(s, ui);
        done = "species quality set low";
        break;
    // Cannot be reached once actions is 1; it would leave results empty, which fails below.
    case aNone:
        break;
    }
    // Slots are closed before the outcome is judged, so the file is closed on failure as well as
    // on success.
    CloseAllSlots(s, ui);
    // No result, more than one result, or one that is not Ok all count as not edited.
    if (results.size() != 1 || !results.front().Ok()) {
        std::cerr << path << ": not edited\n";
        return kExitFailed;
    }
    const TEditResult& r = results.front();
    if (trainEdit) {
        // Train edits print the log header and then the edit's log line; the others print the file
        // name, the action text and the count of records changed, separated by tabs.
        std::cout << kEditLogHeader << "\n" << r.LogLine << "\n";
    } else {
        std::cout << name << "\t" << done << "\t" << r.RecordsChanged << "\n";
    }
    return kExitDone;
}

} // namespace

// Registers the command name, its one-line summary, a lambda building the full usage text, and the
// handler.
ZEBO_CLI_COMMAND(
    "edit", "mark, unmark, reclassify or delete trains of a ZB3 file in place",
    [] { return std::string(kUsageHead) + kFilterOptionsUsage + kUsageTail; }, EditCommand);

} // namespace zebo::cli
