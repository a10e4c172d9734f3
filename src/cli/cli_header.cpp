/*
 * Prints a data file's decoded header as name/value lines. The file type comes from the path, the
 * file is opened for reading, ReadHeader decodes it and HeaderFieldList supplies the lines. After
 * the lines are printed, the first two header bytes are checked for soundness.
 */
#include "cli_commands.h"

#include "core/datafiles/header_fields.h"
#include "core/datafiles/header_io.h"
#include "core/shell/binary_file.h"

#include <iostream>

namespace zebo::cli {

namespace {

int HeaderCommand(const std::vector<std::string>& args) {
    // Any count of arguments other than one FILE is a usage error.
    if (args.size() != 1) {
        std::cerr << "zebo-cli header: one FILE, please\n";
        return kExitUsage;
    }
    const std::string& path = args[0];
    // The type is decided by the path alone, before the file is opened.
    const TFileType type = FileTypeFromPath(path);
    if (type == ftUnknown) {
        std::cerr << "File type not recognised " << path << "\n";
        return 1;
    }
    TBinaryFile file;
    if (TIoStatus s = file.Open(path, TBinaryFile::TMode::Read); !s.Ok()) {
        std::cerr << path << " not opened: " << s.Text << "\n";
        return 1;
    }
    const THeaderReadResult r = ReadHeader(file, type);
    if (!r.Ok) {
        std::cerr << path << ": " << r.Error << "\n";
        return 1;
    }
    for (const auto& [name, value] : HeaderFieldList(r.Header, type))
        std::cout << name << '\t' << value << '\n';
    // The fields are printed all the same, as they help to see what went wrong.
    if (const auto problem = HeaderSoundnessProblem(type, r.Header.Bytes[0], r.Header.Bytes[1])) {
        // HeaderSoundnessProblem gets the type and the first two header bytes. An unsound header
        // returns kExitFailed, while the earlier failures return the literal 1.
        std::cerr << path << ": the header is not sound: " << *problem << "\n";
        return kExitFailed;
    }
    return 0;
}

} // namespace

ZEBO_CLI_COMMAND("header", "print the decoded header of a ZB1, ZB2 or ZB3 file",
                 "usage: zebo-cli header FILE\n"
                 "\n"
                 "Prints the decoded header of FILE, a ZB1, ZB2 or ZB3 file (told apart by its\n"
                 "extension), one name<TAB>value line a field. A header that no version of\n"
                 "the format describes is printed as well, and standard error says which field\n"
                 "is wrong; the exit status is then 1.\n",
                 HeaderCommand);

} // namespace zebo::cli
