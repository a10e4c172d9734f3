/*
 * Registers two commands that edit data file headers in place. "set" writes chosen header texts
 * and depths and can shift the file's minutes; "endpoints" saves, clears or whole-day-crops the
 * saved analysis period. Both check every argument before touching a file. Each file is then
 * opened alone into slot 1 of a fresh Session, the change is made through the same session
 * routines the window uses, all slots are closed, and the session's error lines are copied to
 * standard error prefixed by the path. Standard output gets one result line per changed file.
 */
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/datafiles/lat_long.h"
#include "core/filetools/crop_tools.h"
#include "core/filetools/header_edits.h"
#include "core/sdcard/upload_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/slots/file_slots.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace zebo::cli {

namespace {

const char* const kSetUsage =
    "usage: zebo-cli set FILE... [--location T] [--notes T] [--lat T] [--long T]\n"
    "                   [--gmt T] [--depth N] [--water-depth N] [--add-minutes N]\n"
    "\n"
    "Changes header fields of each FILE (ZB1, ZB2 or ZB3) in place; only the fields\n"
    "named change. The bytes replaced go to the file's repair journal FILE.repair\n"
    "(`zebo-cli repair --undo FILE` puts them back); every write is read back.\n"
    "  --location T        the place, 31 characters kept\n"
    "  --notes T           the notes, 45 characters kept\n"
    "  --lat T, --long T   the position as typed, 8 characters kept; a text the\n"
    "                      position boxes would not read, or whose first 8\n"
    "                      characters read as another position, is refused\n"
    "  --gmt T             the time zone text, 3 characters kept (+10:30 is +10)\n"
    "  --depth N           the deployment depth, 0 to 65535\n"
    "  --water-depth N     the water depth, 0 to 65535\n"
    "  --add-minutes N     moves the file's logged range and saved endpoints by N\n"
    "                      minutes (negative: earlier); no minute may go below 1\n"
    "Standard output gets a line a file: its name and the fields changed.\n"
    "Exits 1 when a file is refused or a write fails, 2 when the arguments are\n"
    "wrong (nothing is then changed).\n";

const char* const kEndpointsUsage =
    "usage: zebo-cli endpoints FILE --from T --to T\n"
    "       zebo-cli endpoints FILE --whole-days\n"
    "       zebo-cli endpoints FILE --clear\n"
    "\n"
    "Sets the saved endpoints of FILE in place: the analysis period kept in its\n"
    "header. T is \"YYYY-MM-DD HH:MM\" on the file's own clock.\n"
    "  --from T --to T     the saved endpoints become T to T; a period that goes\n"
    "                      beyond the file's logged range is refused\n"
    "  --whole-days        the saved endpoints become the whole days of the file\n"
    "                      (midnight to midnight) whose first and last hours are\n"
    "                      ON; a file numbered in a series keeps its ends where\n"
    "                      the neighbouring files go on. Standard output gets\n"
    "                      the day table (header and one line)\n"
    "  --clear             the saved endpoints become the logged range\n"
    "The bytes replaced go to the file's repair journal (`zebo-cli repair --undo\n"
    "FILE` puts them back). Exits 1 when refused or a write fails, 2 when the\n"
    "arguments are wrong.\n";

// Prints the reason prefixed with the command name and returns kExitUsage, so callers can return
// it directly.
int Usage(const std::string& command, const std::string& why) {
    std::cerr << "zebo-cli " << command << ": " << why << "\n";
    return kExitUsage;
}

// Opens `path` into slot 1 of `s` for writing; false, with the reason on standard error.
bool OpenForEdit(Session& s, TCliUi& ui, const std::string& path) {
    // The checks run in this order: the file must be usable, then writable, and only then is it
    // opened into slot 1. Each refusal names its reason and leaves the file untouched.
    if (const std::string why = InputFileProblem(path); !why.empty()) {
        std::cerr << path << ": not changed: " << why << "\n";
        return false;
    }
    if (!FileWritable(path)) {
        std::cerr << path << ": not changed: the file is read-only\n";
        return false;
    }
    if (!OpenFileIntoSlot(s, ui, path, 1)) {
        std::cerr << path << ": not changed: the file could not be opened\n";
        return false;
    }
    return true;
}

// The ErrorsMemo lines added since `from`, on standard error.
void PrintErrors(const Session& s, size_t from, const std::string& path) {
    const auto& lines = s.ErrorsMemo.Lines();
    // Starts at index `from`, so lines that were already in the memo before the change are not
    // printed again.
    for (size_t i = from; i < lines.size(); ++i) std::cerr << path << ": " << lines[i] << "\n";
}

// A position text as the header keeps it (its first 8 characters), checked as the position
// boxes check it. Empty, or why it is refused.
std::string PositionProblem(const std::string& option, const std::string& text, bool isLatitude) {
    // The whole text is first parsed as typed; only if that succeeds is the stored form checked.
    const tParseReport full = ParseLatLong(text, isLatitude);
    if (!full.Errors.empty()) return option + ": " + full.Errors + ": " + text;
    // Converting to Latin-1 first makes each character one byte, so substr keeps 8 characters
    // rather than 8 UTF-8 bytes; the result is converted back before parsing.
    const std::string kept = Utf8ToLatin1(text).substr(0, 8);
    const tParseReport stored = ParseLatLong(Latin1ToUtf8(kept), isLatitude);
    // The text is refused when its stored 8 characters fail to parse or parse to a different value
    // from the full text, since the header would then hold another position.
    if (!stored.Errors.empty() || stored.Value != full.Value)
        return option + ": only 8 characters are kept, and \"" + Latin1ToUtf8(kept) +
               "\" does not read as " + full.Value + ": " + text;
    return {};
}

std::optional<int64_t> Depth(const std::string& text) {
    const auto v = ParseWholeNumber(text);
    // Depths must fit in 0 to 65535; "-1", "65536" and text that is not a whole number all give
    // nullopt.
    if (!v || *v < 0 || *v > 65535) return std::nullopt;
    return v;
}

int SetCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    THeaderTexts t;
    std::optional<std::string> addMinutes;
    std::vector<std::string> changed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // take consumes the next argument as the option's value and records the option's name
        // without "--", for example "water-depth". It returns false only when no argument follows.
        const auto take = [&](std::optional<std::string>& field) {
            if (i + 1 >= args.size()) return false;
            field = args[++i];
            // A repeated option keeps its last value but is listed only once in the output fields.
            if (std::find(changed.begin(), changed.end(), a.substr(2)) == changed.end())
                changed.push_back(a.substr(2));
            return true;
        };
        bool ok = true;
        if (a == "--location")
            ok = take(t.Location);
        else if (a == "--notes")
            ok = take(t.Notes);
        else if (a == "--lat")
            ok = take(t.Lat);
        else if (a == "--long")
            ok = take(t.Long);
        else if (a == "--gmt")
            ok = take(t.GMT);
        else if (a == "--depth")
            ok = take(t.Depth);
        else if (a == "--water-depth")
            ok = take(t.WaterDepth);
        else if (a == "--add-minutes")
            ok = take(addMinutes);
        else if (a.rfind("--", 0) == 0)
            return Usage("set", "unknown option " + a);
        else
            files.push_back(a);
        // Reached after an option whose value was missing; the loop stops at once, so no file has
        // been touched.
        if (!ok) return Usage("set", a + " needs a value");
    }
    if (files.empty()) return Usage("set", "give at least one FILE");
    // All checks up to the file loop return kExitUsage before any file is opened, so wrong
    // arguments change nothing.
    if (changed.empty()) return Usage("set", "name at least one field to change");
    if (t.Lat)
        if (const std::string why = PositionProblem("--lat", *t.Lat, true); !why.empty())
            return Usage("set", why);
    if (t.Long)
        if (const std::string why = PositionProblem("--long", *t.Long, false); !why.empty())
            return Usage("set", why);
    if (t.Depth && !Depth(*t.Depth)) return Usage("set", "--depth needs 0 to 65535: " + *t.Depth);
    // Depth texts are only validated here; t still holds them as typed for WriteHeaderTexts.
    if (t.WaterDepth && !Depth(*t.WaterDepth))
        return Usage("set", "--water-depth needs 0 to 65535: " + *t.WaterDepth);
    if (addMinutes && !ParseWholeNumber(*addMinutes))
        return Usage("set", "--add-minutes needs a whole number: " + *addMinutes);

    std::string fields;
    // The output field list is the option names in the order first given, for example "--notes a
    // --depth 5" gives "notes depth".
    for (const std::string& c : changed) fields += (fields.empty() ? "" : " ") + c;
    int status = kExitDone;
    for (const std::string& path : files) {
        // Each file gets its own Session and UI, so nothing from one file's slot carries over to
        // the next.
        Session s;
        TCliUi ui;
        if (!OpenForEdit(s, ui, path)) {
            status = kExitFailed;
            continue;
        }
        // The count is taken after opening, so only errors raised by the writes below are printed.
        const size_t errorsBefore = s.ErrorsMemo.Lines().size();
        // t carries only the fields that were named; unnamed optionals stay empty.
        bool ok = WriteHeaderTexts(s, s.Fs[1], t);
        // The minutes are moved only when the header texts were written; a failed text write skips
        // the move.
        if (ok && addMinutes) ok = AddMinsToStartBtnClick(s, ui, *addMinutes);
        // Slots are closed before errors are printed, so any errors raised while closing are
        // printed too.
        CloseAllSlots(s, ui);
        PrintErrors(s, errorsBefore, path);
        if (!ok) {
            std::cerr << path << ": not all fields changed\n";
            status = kExitFailed;
            continue;
        }
        std::cout << path << "\t" << fields << "\n";
    }
    return status;
}

// --whole-days: the whole-day endpoints as the window's Auto crop sets them, and its table.
int WholeDays(Session& s, TCliUi& ui, const std::string& path) {
    if (const std::string why = InputFileProblem(path); !why.empty()) {
        std::cerr << path << ": not changed: " << why << "\n";
        return kExitFailed;
    }
    // AutoCropFiles gets the path itself, without OpenForEdit; its day table goes to DataMemo,
    // which is printed as is.
    const TCropRunResult r = AutoCropFiles(s, ui, s.CopyTools, {path}, false);
    for (const std::string& line : s.DataMemo().Lines()) std::cout << line << "\n";
    PrintErrors(s, 0, path);
    const std::vector<std::string>& lines = s.DataMemo().Lines();
    // Success needs no failed crop, a non-empty table whose last line contains "\tY", and no "not
    // saved" in that line; an empty table counts as failure.
    const bool set = r.Failed == 0 && !lines.empty() &&
                     lines.back().find("\tY") != std::string::npos &&
                     lines.back().find("not saved") == std::string::npos;
    if (!set) {
        std::cerr << path << ": no whole-day endpoints saved\n";
        return kExitFailed;
    }
    return kExitDone;
}

int EndpointsCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::optional<std::string> from, to;
    bool clear = false, wholeDays = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--whole-days") {
            wholeDays = true;
        } else if (a == "--from" || a == "--to") {
            if (i + 1 >= args.size()) return Usage("endpoints", a + " needs \"YYYY-MM-DD HH:MM\"");
            (a == "--from" ? from : to) = args[++i];
        } else if (a == "--clear") {
            clear = true;
        } else if (a.rfind("--", 0) == 0) {
            return Usage("endpoints", "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) return Usage("endpoints", "give one FILE");
    // Exactly one mode must be chosen, and --from needs --to. For example, "--from T" alone gives
    // 0+0+1 = 1 but fails the second test, while "--clear --whole-days" gives 2.
    if (int{clear} + int{wholeDays} + int{from || to} != 1 || from.has_value() != to.has_value())
        return Usage("endpoints", "give --from and --to, --whole-days or --clear");
    int64_t start = 0, end = 0;
    if (from && !ParseMinute(*from, start))
        return Usage("endpoints", "--from: a time is \"YYYY-MM-DD HH:MM\": " + *from);
    if (to && !ParseMinute(*to, end))
        return Usage("endpoints", "--to: a time is \"YYYY-MM-DD HH:MM\": " + *to);
    // Equal --from and --to are accepted; only a period that ends before it starts is refused.
    if (from && end < start) return Usage("endpoints", "--to comes before --from");

    const std::string& path = files.front();
    Session s;
    TCliUi ui;
    // --whole-days skips OpenForEdit and never uses start and end.
    if (wholeDays) return WholeDays(s, ui, path);
    if (!OpenForEdit(s, ui, path)) return kExitFailed;
    bool ok = false;
    if (clear) {
        ok = DeleteSavedEndpointsClick(s, ui);
    } else {
        // The parsed period is placed in the session as an active selection, which SaveEndPoints
        // then writes.
        s.RangeStartMin = start;
        s.RangeEndMin = end;
        s.SelectionInForce = true;
        ok = SaveEndPoints(s, ui);
    }
    // The logged range is read while the file is still in slot 1; it is used for the refusal
    // message and for the --clear output line.
    const int64_t first = s.Fs[1].FirstLoggedMin, last = s.Fs[1].LastLoggedMin;
    CloseAllSlots(s, ui);
    PrintErrors(s, 0, path);
    if (!ok) {
        // For --clear no range is printed on failure; the session's own error lines explain it.
        if (!clear)
            std::cerr << path << ": not changed; the file runs from " << MinuteDateText(first)
                      << " to " << MinuteDateText(last) << "\n";
        return kExitFailed;
    }
    // --clear reports the logged range as the new endpoints; otherwise the requested period is
    // printed.
    std::cout << path << "\t" << MinuteDateText(clear ? first : start) << "\t"
              << MinuteDateText(clear ? last : end) << "\n";
    return kExitDone;
}

} // namespace

ZEBO_CLI_COMMAND("set", "change texts, depths or the start of data files in place", kSetUsage,
                 SetCommand);
ZEBO_CLI_COMMAND("endpoints", "set or clear the saved endpoints of a data file in place",
                 kEndpointsUsage, EndpointsCommand);

} // namespace zebo::cli
