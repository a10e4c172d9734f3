#include "cli_commands.h"

#include "core/shell/version.h"

#include <algorithm>
#include <cstdio>
#include <exception>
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

using zebo::cli::kExitDone;
using zebo::cli::kExitFailed;
using zebo::cli::kExitUsage;
using zebo::cli::TCliCommand;

const TCliCommand* FindCommand(const std::string& name) {
    for (const TCliCommand& c : zebo::cli::Commands())
        if (c.Name == name) return &c;
    return nullptr;
}

// Help is asked for anywhere among a command's arguments, as no command takes "--help" or
// "-h" as a value.
bool AsksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// The usage up to its first blank line: the lines that say what the arguments are.
std::string Synopsis(const std::string& usage) {
    const size_t blank = usage.find("\n\n");
    return blank == std::string::npos ? usage : usage.substr(0, blank + 1);
}

void PrintUsage(std::ostream& out) {
    out << "usage: zebo-cli COMMAND [ARGS]\n"
           "       zebo-cli COMMAND --help   the command's usage\n"
           "       zebo-cli --version        the program's version\n"
           "\n"
           "commands:\n";
    std::vector<const TCliCommand*> commands;
    size_t width = 0;
    // The summaries start in one column set by the names of up to 8 letters; a longer name
    // pushes only its own summary, so that every line fits in 79 columns.
    constexpr size_t kLongName = 8;
    for (const TCliCommand& c : zebo::cli::Commands()) {
        commands.push_back(&c);
        if (c.Name.size() <= kLongName) width = std::max(width, c.Name.size());
    }
    std::sort(commands.begin(), commands.end(),
              [](const auto* a, const auto* b) { return a->Name < b->Name; });
    for (const TCliCommand* c : commands)
        out << "  " << c->Name
            << std::string(c->Name.size() <= width ? width + 3 - c->Name.size() : 2, ' ')
            << c->Summary << "\n";
    out << "\n"
           "exit status:\n"
           "  0  done\n"
           "  1  some input failed (named on standard error)\n"
           "  2  usage: the arguments were wrong and nothing was done\n";
}

int RunCommand(const std::string& name, const std::vector<std::string>& args) {
    const TCliCommand* c = FindCommand(name);
    if (c == nullptr) {
        std::cerr << "zebo-cli: unknown command '" << name << "'; zebo-cli --help lists them\n";
        return kExitUsage;
    }
    if (AsksForHelp(args)) {
        std::cout << c->Usage();
        return kExitDone;
    }
    int status = kExitFailed;
    try {
        status = c->Run(args);
    } catch (const std::exception& e) {
        std::cerr << "zebo-cli " << name << ": " << e.what() << "\n";
        return kExitFailed;
    }
    if (status == kExitUsage)
        std::cerr << Synopsis(c->Usage()) << "(zebo-cli " << name << " --help says more)\n";
    return status;
}

int Run(std::vector<std::string> args) {
    if (args.empty()) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--version" || command == "version") {
        std::cout << zebo::kZeboVersionText << "\n";
        return kExitDone;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        // "help COMMAND" is "COMMAND --help".
        if (args.size() == 1) return RunCommand(args.front(), {"--help"});
        PrintUsage(args.empty() ? std::cout : std::cerr);
        return args.empty() ? kExitDone : kExitUsage;
    }
    return RunCommand(command, args);
}

} // namespace

int main(int argc, char** argv) {
    int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    // Results that did not reach standard output (a full disk, a closed pipe) are a failure.
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "zebo-cli: writing standard output failed\n";
        if (status == kExitDone) status = kExitFailed;
    }
    return status;
}
