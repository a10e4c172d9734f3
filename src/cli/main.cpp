#include "cli_commands.h"

#include "core/shell/version.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: zebo-cli COMMAND [ARGS]\n"
           "  --version        print the program's version\n"
           "  header FILE      print the decoded header of a ZB1, ZB2 or ZB3 file\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--version" || command == "version") {
        std::cout << zebo::kZeboVersionText << "\n";
        return 0;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    if (command == "header") return zebo::cli::HeaderCommand(args);
    std::cerr << "zebo-cli: unknown command '" << command << "'\n";
    PrintUsage(std::cerr);
    return 2;
}
