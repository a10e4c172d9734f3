#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zebo::cli {

// Exit statuses of every command.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1; // some input failed; standard error names it
constexpr int kExitUsage = 2;  // the arguments were wrong; nothing was done

// A command takes its arguments (after the command's name) and returns the exit status. A
// usage error says why on standard error and returns kExitUsage; main then adds the synopsis.
using TCommandFn = std::function<int(const std::vector<std::string>& args)>;

struct TCliCommand {
    std::string Name;
    std::string Summary; // one line for the command list
    // The full usage, "usage: zebo-cli NAME ..." first, then a blank line and what the command
    // does with each option. Built when asked for, so it may read tables of the core.
    std::function<std::string()> Usage;
    TCommandFn Run;
};

// Each cli_*.cpp registers its commands with ZEBO_CLI_COMMAND, so adding a command touches
// no other file.
std::vector<TCliCommand>& Commands();

struct TCommandRegistrar {
    TCommandRegistrar(std::string name, std::string summary, std::function<std::string()> usage,
                      TCommandFn fn) {
        Commands().push_back(
            {std::move(name), std::move(summary), std::move(usage), std::move(fn)});
    }
    TCommandRegistrar(std::string name, std::string summary, const char* usage, TCommandFn fn)
        : TCommandRegistrar(
              std::move(name), std::move(summary), [usage] { return std::string(usage); },
              std::move(fn)) {}
};

#define ZEBO_CLI_CONCAT2(a, b) a##b
#define ZEBO_CLI_CONCAT(a, b) ZEBO_CLI_CONCAT2(a, b)
#define ZEBO_CLI_COMMAND(name, summary, usage, fn)                                                 \
    static const ::zebo::cli::TCommandRegistrar ZEBO_CLI_CONCAT(zeboCliRegistrar, __LINE__)(       \
        name, summary, usage, fn)

} // namespace zebo::cli
