#include "cli_commands.h"

#include "core/shell/version.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace zebo::cli {

std::vector<TCliCommand>& Commands() {
    static std::vector<TCliCommand> commands;
    return commands;
}

} // namespace zebo::cli

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: zebo-cli COMMAND [ARGS]\n"
           "  --version        print the program's version\n";
    auto commands = zebo::cli::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    for (const auto& c : commands) out << "  " << c.Usage << "\n";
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
    for (const auto& c : zebo::cli::Commands())
        if (c.Name == command) return c.Run(args);
    std::cerr << "zebo-cli: unknown command '" << command << "'\n";
    PrintUsage(std::cerr);
    return 2;
}
