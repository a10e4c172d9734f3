#pragma once

// Runs the command-line program built beside the tests (ZEBO_CLI_PATH) and keeps what it says.

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zebo::test {

struct TCliRun {
    int Status = -1; // exit status; -1 when the program did not exit normally
    std::string Out; // standard output
    std::string Err; // standard error
};

// A path as one shell word.
inline std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

namespace detail {

// A new empty file for what a run writes; removed by its destructor.
class TTempOutput {
public:
    TTempOutput() {
        path_ = (std::filesystem::temp_directory_path() / "zebo-cli-run-XXXXXX").string();
        const int fd = mkstemp(path_.data());
        if (fd >= 0) close(fd);
    }
    ~TTempOutput() { std::remove(path_.c_str()); }
    TTempOutput(const TTempOutput&) = delete;
    TTempOutput& operator=(const TTempOutput&) = delete;
    const std::string& Path() const { return path_; }
    std::string Text() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

// The shell command that runs zebo-cli with `args` in `workDir` (when given), reading nothing.
// A run that hangs is ended after two minutes (exit status 124), so that a test fails rather
// than waits for ever.
inline std::string CliCommand(const std::string& args, const std::string& workDir) {
    std::string cmd = "timeout 120 " + std::string(ZEBO_CLI_PATH) + " " + args + " </dev/null";
    return workDir.empty() ? cmd : "cd " + ShellQuoted(workDir) + " && " + cmd;
}

inline int ExitStatus(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

} // namespace detail

// `args` as the shell reads them, in `workDir` when one is given. Standard input is empty, so
// a command that waited for an answer would end at once rather than hang.
inline TCliRun RunZeboCli(const std::string& args, const std::string& workDir = "") {
    TCliRun r;
    const detail::TTempOutput err;
    const std::string cmd =
        "{ " + detail::CliCommand(args, workDir) + "; } 2>" + ShellQuoted(err.Path());
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 65536> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.Out.append(buf.data(), n);
    r.Status = detail::ExitStatus(pclose(p));
    r.Err = err.Text();
    return r;
}

// As RunZeboCli, with standard error on a terminal of 100 columns (a pseudo-terminal): Err is
// what the terminal was sent, its line ends "\r\n". With `outputToo` standard output goes to
// the terminal as well, as when someone runs the program by hand, and Out stays empty.
inline TCliRun RunZeboCliOnTerminal(const std::string& args, const std::string& workDir = "",
                                    bool outputToo = false) {
    TCliRun r;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return r;
    const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
    // The parent holds the terminal open until the child has it, so reading it cannot end
    // before the child starts.
    const int terminal = name != nullptr ? open(name, O_RDWR | O_NOCTTY) : -1;
    if (terminal < 0) {
        close(master);
        return r;
    }
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 100;
    ioctl(terminal, TIOCSWINSZ, &size);

    const detail::TTempOutput out;
    const std::string cmd =
        detail::CliCommand(args, workDir) + (outputToo ? "" : " >" + ShellQuoted(out.Path()));
    const pid_t child = fork();
    if (child == 0) {
        dup2(terminal, STDERR_FILENO);
        if (outputToo) dup2(terminal, STDOUT_FILENO);
        close(terminal);
        close(master);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(terminal);
    if (child < 0) {
        close(master);
        return r;
    }
    // Everything sent to the terminal, until its last holder has ended (EIO).
    std::array<char, 4096> buf{};
    for (;;) {
        const ssize_t n = read(master, buf.data(), buf.size());
        if (n > 0)
            r.Err.append(buf.data(), static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(master);
    int st = 0;
    while (waitpid(child, &st, 0) < 0 && errno == EINTR) {
    }
    r.Status = detail::ExitStatus(st);
    r.Out = out.Text();
    return r;
}

// A shell command's exit status, standard output and standard error.
inline TCliRun RunShell(const std::string& command) {
    TCliRun r;
    const std::string err = std::filesystem::temp_directory_path().string() + "/zebo-shell-" +
                            std::to_string(::getpid());
    FILE* p = popen((command + " 2>" + ShellQuoted(err)).c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.Out.append(buf.data(), n);
    const int status = pclose(p);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    r.Err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(err.c_str());
    return r;
}

} // namespace zebo::test
