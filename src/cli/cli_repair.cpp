/*
 * Registers the "repair" command, which accepts exactly "--undo FILE", passes FILE to UndoRepairs
 * and prints that result's message: on standard output when it succeeded and on standard error
 * when it did not.
 */
#include "cli_commands.h"

#include "core/datafiles/repair_journal.h"

#include <iostream>

namespace zebo::cli {

namespace {

int RepairCommand(const std::vector<std::string>& args) {
    // The order is fixed: "FILE --undo" and any extra argument are refused as usage errors.
    if (args.size() != 2 || args[0] != "--undo") {
        std::cerr << "zebo-cli repair: --undo and one FILE, please\n";
        return kExitUsage;
    }
    const TUndoResult r = UndoRepairs(args[1]);
    (r.Ok ? std::cout : std::cerr) << r.Message << "\n";
    // Once the arguments are right, only r.Ok chooses between kExitDone and kExitFailed.
    return r.Ok ? kExitDone : kExitFailed;
}

} // namespace

ZEBO_CLI_COMMAND("repair", "undo the repairs made to a data file",
                 "usage: zebo-cli repair --undo FILE\n"
                 "\n"
                 "When a data file is opened or processed, damage that interrupted writes and\n"
                 "old versions leave (a missing end marker, a missing first minute record, header\n"
                 "counts that disagree with the data, an early version's header) is repaired in\n"
                 "the file, and the bytes each repair replaced are first kept in FILE.repair\n"
                 "beside it. --undo puts them all back, newest first, and renames the journal to\n"
                 "FILE.repair.undone. Nothing is changed when the file has changed since its\n"
                 "last repair or the journal cannot be read.\n",
                 RepairCommand);

} // namespace zebo::cli
