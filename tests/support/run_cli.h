#pragma once

// Runs the command-line program built beside the tests (ZEBO_CLI_PATH) and keeps what it says.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace zebo::test {

struct TCliRun {
    int Status = -1; // exit status; -1 when the program did not exit normally
    std::string Out; // standard output
};

// A path as one shell word.
inline std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `args` as the shell reads them; standard error is dropped unless `errTo` names a file.
inline TCliRun RunZeboCli(const std::string& args, const std::string& errTo = "/dev/null") {
    TCliRun r;
    const std::string cmd = std::string(ZEBO_CLI_PATH) + " " + args + " 2>" + ShellQuoted(errTo);
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 65536> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.Out.append(buf.data(), n);
    const int st = pclose(p);
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

} // namespace zebo::test
