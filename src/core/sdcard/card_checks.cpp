/*
 * Decides whether a folder is a card that may be written to and records which archives of cards
 * exist. CheckCardByContent reads DATA0.DEK's header, lists the DATAn.DEK files through
 * ListCardDataFiles and builds a TCardIdentity from the Zebo number, the header's FNV-1a hash and
 * the file sizes. The archive register is a tab-separated text file: AddToArchiveRegister appends
 * one identity line, and ReadArchiveRegister parses the lines back, skipping the header and
 * damaged lines. HasVerifiedArchive compares a card's identity with each entry and with the sizes
 * of the copies still on disk.
 */
#include "core/sdcard/card_checks.h"

#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zebo {

namespace {} // namespace

// "DATA" plus ".DEK" make 8 characters, so at least 9 leaves room for one digit. For example,
// "data12.dek" becomes "DATA12.DEK", substr(4, 2) gives "12", and the result is 12.
int CardDataFileNumber(const std::string& name) {
    const std::string upper = AsciiUpper(name);
    if (upper.size() < 9 || !upper.starts_with("DATA") || !upper.ends_with(".DEK")) return -1;
    const std::string digits = upper.substr(4, upper.size() - 8);
    // At most six digits, so std::stoi cannot overflow. A leading zero is refused except in "0"
    // itself, so each number has one name.
    if (digits.empty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return -1;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(digits);
}

namespace {

// Joins the sizes with commas and no spaces, e.g. {512, 1024} gives "512,1024";
// ReadArchiveRegister splits the same field on ','.
std::string SizesText(const std::vector<int64_t>& sizes) {
    std::string t;
    for (size_t i = 0; i < sizes.size(); ++i) t += (i ? "," : "") + std::to_string(sizes[i]);
    return t;
}

// Splits on every tab, so empty fields and a trailing tab each give a field. Carriage returns are
// dropped so that lines ending in "\r\n" parse like "\n".
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            f.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    f.push_back(cur);
    return f;
}

constexpr const char* kRegisterHeader = "Zebo\tHeaderHash\tFiles\tSizes\tFolder\tVerified";

} // namespace

// A folder that cannot be read gives an empty list rather than an error. The number is tested
// before the file type, so only entries with a valid name are examined further.
std::vector<TCardDataFile> ListCardDataFiles(const std::string& folder) {
    std::vector<TCardDataFile> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const int n = CardDataFileNumber(e.path().filename().string());
        if (n < 0 || !e.is_regular_file(ec)) continue;
        files.push_back({n, e.path().string(), FileSizeOnDisk(e.path().string(), 0)});
    }
    // Sorting by number lets CheckCardByContent detect gaps by comparing each entry with its
    // index.
    std::sort(files.begin(), files.end(),
              [](const TCardDataFile& a, const TCardDataFile& b) { return a.Number < b.Number; });
    return files;
}

uint64_t HeaderHash64(const uint8_t* data, size_t count) {
    uint64_t h = 14695981039346656037ULL;
    for (size_t i = 0; i < count; ++i) {
        h ^= data[i];
        h *= 1099511628211ULL;
    }
    return h;
}

TCardCheck CheckCardByContent(const std::string& data0Path) {
    TCardCheck c;
    c.Folder = ExtractFileDir(data0Path);
    // A bare file name has no directory part, so the current directory is listed instead.
    if (c.Folder.empty()) c.Folder = ".";
    const std::string name = ExtractFileName(data0Path);
    if (AsciiUpper(name) != "DATA0.DEK") {
        c.Problem = name + " is not DATA0.DEK";
        return c;
    }
    TBinaryFile f;
    if (TIoStatus s = f.Open(data0Path, TBinaryFile::TMode::Read); !s.Ok()) {
        c.Problem = "Failed to open " + data0Path + ": " + s.Text;
        return c;
    }
    size_t got = 0;
    if (TIoStatus s = f.Read(c.Header.data(), c.Header.size(), got); !s.Ok()) {
        c.Problem = "Failed to read the header of " + data0Path + ": " + s.Text;
        return c;
    }
    if (got < c.Header.size()) {
        c.Problem = data0Path + " is too short to hold a 512-byte header";
        return c;
    }
    // Bytes 164..167 hold the Zebo number; four zero bytes are also accepted, and CardZeboNumber
    // later turns them into 0.
    const uint8_t* z = c.Header.data() + 164;
    const bool digits = std::all_of(z, z + 4, [](uint8_t b) { return b >= '0' && b <= '9'; });
    const bool zeros = std::all_of(z, z + 4, [](uint8_t b) { return b == 0; });
    if (!digits && !zeros) {
        c.Problem = "The header of " + data0Path +
                    " holds no Zebo number (bytes 164-167 are neither four digits nor zeros)";
        return c;
    }
    c.Files = ListCardDataFiles(c.Folder);
    // With the files sorted, file i must be DATAi.DEK. For example, DATA0 and DATA2 without DATA1
    // fail at i = 1. A duplicate number, as from data1.dek beside DATA1.DEK, also fails here. An
    // empty list passes this loop and is caught below.
    for (size_t i = 0; i < c.Files.size(); ++i) {
        if (c.Files[i].Number != static_cast<int>(i)) {
            c.Problem = "DATA" + std::to_string(i) + ".DEK is missing before " +
                        ExtractFileName(c.Files[i].Path) + ": the DATA files have a gap";
            return c;
        }
        if (c.Files[i].Size <= 0 || c.Files[i].Size % 512 != 0) {
            c.Problem = ExtractFileName(c.Files[i].Path) + " holds " +
                        std::to_string(c.Files[i].Size) + " bytes, not whole 512-byte blocks";
            return c;
        }
    }
    if (c.Files.empty()) {
        c.Problem = "No DATA files found in " + c.Folder;
        return c;
    }
    // The identity is built only after every check has passed, so a card with Ok false keeps the
    // default identity.
    c.Identity.Zebo = CardZeboNumber(c.Header.data());
    c.Identity.HeaderHash = HeaderHash64(c.Header.data(), c.Header.size());
    for (const TCardDataFile& d : c.Files) c.Identity.Sizes.push_back(d.Size);
    c.Ok = true;
    return c;
}

// A missing or unreadable register yields no entries. Lines with fewer than six fields, and the
// header line (first field "Zebo"), are skipped.
std::vector<TArchiveEntry> ReadArchiveRegister(const std::string& path) {
    std::vector<TArchiveEntry> entries;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() < 6 || f[0] == "Zebo") continue;
        TArchiveEntry e;
        char* end = nullptr;
        e.Card.Zebo = static_cast<int>(std::strtol(f[0].c_str(), &end, 10));
        // The hash is read back as hexadecimal, matching the "%016llx" text that
        // AddToArchiveRegister writes.
        e.Card.HeaderHash = std::strtoull(f[1].c_str(), &end, 16);
        std::istringstream sizes(f[3]);
        std::string s;
        while (std::getline(sizes, s, ','))
            if (!s.empty()) e.Card.Sizes.push_back(std::strtoll(s.c_str(), &end, 10));
        // The count field must equal the number of sizes actually parsed. For example, "2" with
        // sizes "512" drops the line.
        if (std::to_string(e.Card.Sizes.size()) != f[2])
            continue; // a damaged line counts for nothing
        e.Folder = f[4];
        e.Verified = f[5];
        entries.push_back(std::move(e));
    }
    return entries;
}

// Reads the whole existing register, appends one line and writes the whole text back, so earlier
// lines are kept.
bool AddToArchiveRegister(const std::string& path, const TArchiveEntry& entry, std::string& error) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream old;
        old << in.rdbuf();
        text = old.str();
    }
    // A new or empty register starts with the header line, and a last line without a newline gets
    // one before the new line is added.
    if (text.empty()) text = std::string(kRegisterHeader) + "\n";
    if (!text.ends_with('\n')) text += '\n';
    // 16 hex digits plus the terminating zero; the zero padding gives every hash the same width.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(entry.Card.HeaderHash));
    text += std::to_string(entry.Card.Zebo) + "\t" + hash + "\t" +
            std::to_string(entry.Card.Sizes.size()) + "\t" + SizesText(entry.Card.Sizes) + "\t" +
            entry.Folder + "\t" + entry.Verified + "\n";
    std::error_code ec;
    const std::string dir = ExtractFileDir(path);
    // A failure to create the directory is not reported here; WriteWholeFile then reports the
    // failure to write.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    const TIoStatus s = WriteWholeFile(path, text);
    if (!s.Ok()) error = "Failed to write the archive register " + path + ": " + s.Text;
    return s.Ok();
}

// An entry counts only when its identity matches exactly and each file DATAi.DEK in its folder
// still has the card's size for that file; the first entry that passes is enough.
bool HasVerifiedArchive(const std::string& registerPath, const TCardIdentity& card) {
    for (const TArchiveEntry& e : ReadArchiveRegister(registerPath)) {
        if (!(e.Card == card)) continue;
        bool whole = true;
        // A file that is missing gets the size -1 from FileSizeOnDisk here, which never equals a
        // card size, so that entry fails.
        for (size_t i = 0; i < card.Sizes.size() && whole; ++i)
            whole = FileSizeOnDisk(e.Folder + "/DATA" + std::to_string(i) + ".DEK", -1) ==
                    card.Sizes[i];
        if (whole) return true;
    }
    return false;
}

// An environment variable that is set but empty counts as unset. With neither variable set, the
// register lies under the current directory.
std::string DefaultArchiveRegisterPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/zebo/card-archives.tsv";
}

} // namespace zebo
