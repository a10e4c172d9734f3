/*
 * Writes and reads the .sn2 text list of minute indices, one decimal number on each CRLF line.
 * Writing goes to path + ".tmp", which is then renamed to the list's path, and the temporary is
 * deleted if any step fails; an empty list deletes the file instead. Reading accepts LF or CRLF
 * endings and a final newline, and it stops at the first line that ParseBoxInt rejects.
 */
#include "core/detector/sonar_start_list.h"

#include "core/detector/detector_params.h"

#include "core/shell/file_system.h"

#include <cerrno>

namespace zebo {

std::string SonarListPath(const std::string& zb2Path) {
    return ChangeFileExt(zb2Path, ".sn2");
}

TIoStatus WriteSonarStartList(const std::string& path, const std::vector<int>& starts) {
    if (starts.empty()) return DeleteFile(path);
    std::string text;
    for (int s : starts) text += std::to_string(s) + "\r\n";
    const std::string tmp = path + ".tmp";
    TBinaryFile f;
    TIoStatus s = f.Open(tmp, TBinaryFile::TMode::CreateOrTruncate);
    if (s.Ok()) s = f.Write(text.data(), text.size());
    // Close runs even after a failed write, but its status replaces s only when every step before
    // it succeeded, so the first error is the one returned.
    if (TIoStatus c = f.Close(); s.Ok()) s = c;
    if (s.Ok()) s = RenameFile(tmp, path);
    if (!s.Ok()) DeleteFile(tmp);
    return s;
}

TIoStatus ReadSonarStartList(const std::string& path, std::vector<int>& starts, bool& badLine) {
    starts.clear();
    badLine = false;
    if (!FileExists(path)) return TIoStatus::Success();
    TBinaryFile f;
    if (TIoStatus s = f.Open(path, TBinaryFile::TMode::Read); !s.Ok()) return s;
    int64_t size = 0;
    if (TIoStatus s = f.Size(size); !s.Ok()) return s;
    std::string text(static_cast<size_t>(size), '\0');
    size_t got = 0;
    if (TIoStatus s = f.Read(text.data(), text.size(), got); !s.Ok()) return s;
    text.resize(got);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        // An empty line that ends the text is not read as an entry; an empty line with more text
        // after it still goes to ParseBoxInt.
        if (line.empty() && start >= text.size()) break;
        const std::optional<int> v = ParseBoxInt(line);
        if (!v) {
            badLine = true;
            // The returned status stays Success. Only badLine reports the stop, and starts keeps
            // the entries read before the bad line.
            break;
        }
        starts.push_back(*v);
    }
    return TIoStatus::Success();
}

} // namespace zebo
