#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zebo::cli {

// A command takes its arguments (after the command's name) and returns the exit status.
using TCommandFn = std::function<int(const std::vector<std::string>& args)>;

struct TCliCommand {
    std::string Name;
    std::string Usage; // one line: "header FILE      print the decoded header ..."
    TCommandFn Run;
};

// Each cli_*.cpp registers its commands with ZEBO_CLI_COMMAND, so adding a command touches
// no other file.
std::vector<TCliCommand>& Commands();

struct TCommandRegistrar {
    TCommandRegistrar(std::string name, std::string usage, TCommandFn fn) {
        Commands().push_back({std::move(name), std::move(usage), std::move(fn)});
    }
};

#define ZEBO_CLI_CONCAT2(a, b) a##b
#define ZEBO_CLI_CONCAT(a, b) ZEBO_CLI_CONCAT2(a, b)
#define ZEBO_CLI_COMMAND(name, usage, fn)                                                         \
    static const ::zebo::cli::TCommandRegistrar ZEBO_CLI_CONCAT(zeboCliRegistrar, __LINE__)(     \
        name, usage, fn)

} // namespace zebo::cli
