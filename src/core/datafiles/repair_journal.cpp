/*
 * Keeps a text journal beside a data file so that repair writes can be reversed. JournaledWrite
 * records each write's old and new bytes and the sizes before and after, then makes the write.
 * ParseRepairJournal reads the text back, holding every line to the same arithmetic. UndoRepairs
 * applies the entries newest first, but only if the file still matches the last entry. The journal
 * is tab-separated: a title line, a column line, then one line per write, with bytes in lowercase
 * hex and "-" for none.
 */
#include "core/datafiles/repair_journal.h"

#include "core/shell/file_system.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zebo {

namespace {

constexpr const char* kJournalTitle = "ZEBO repair journal";

// Each byte becomes two lowercase hex digits, high nibble first: {0x0a, 0xff} gives "0aff".
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

bool FromHex(const std::string& text, std::vector<uint8_t>& bytes) {
    // "-" is what JournaledWrite writes for an empty Old, meaning a write lying wholly past the
    // old end of the file.
    if (text == "-") {
        bytes.clear();
        return true;
    }
    if (text.size() % 2 != 0) return false;
    bytes.resize(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned v = 0;
        const auto r = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, v, 16);
        // The ptr check rejects a pair in which only the first character is a hex digit.
        if (r.ec != std::errc() || r.ptr != text.data() + 2 * i + 2) return false;
        bytes[i] = static_cast<uint8_t>(v);
    }
    return true;
}

bool ToInt(const std::string& text, int64_t& v) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Trailing text fails, and so does a negative value, since offsets and sizes cannot be
    // negative.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && v >= 0;
}

// The time is in UTC. It is only written; ParseRepairJournal ignores this field.
std::string NowText() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string ReadText(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    // exists tells a missing journal apart from an empty one.
    exists = static_cast<bool>(in);
    return exists ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// Keeps the journal's text free of tabs and line ends, which separate its fields.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

std::string RepairJournalPath(const std::string& dataPath) {
    return dataPath + ".repair";
}

TIoStatus JournaledWrite(TBinaryFile& file, const std::string& dataPath, int64_t offset,
                         const void* bytes, size_t count, const std::string& why) {
    TRepairWrite w;
    w.Offset = offset;
    if (TIoStatus io = file.Size(w.SizeBefore); !io.Ok()) return io;
    const auto* p = static_cast<const uint8_t*>(bytes);
    w.New.assign(p, p + count);
    // kept counts the bytes of the range that already exist. Example: size 100, offset 90 and
    // count 20 give kept 10, so 10 old bytes are saved and SizeAfter is 110. At offset 120, kept
    // is 0 and Old stays empty.
    const int64_t kept = std::clamp<int64_t>(w.SizeBefore - offset, 0, static_cast<int64_t>(count));
    w.Old.resize(static_cast<size_t>(kept));
    size_t got = 0;
    if (kept > 0) {
        if (TIoStatus io = file.ReadAt(offset, w.Old.data(), w.Old.size(), got); !io.Ok())
            return io;
        // A short read would leave Old unlike the file, so nothing is journaled or written.
        if (got != w.Old.size()) return TIoStatus::FromErrno(EIO);
    }
    // The write is skipped only when the range lies wholly inside the file and its bytes already
    // match. A write that extends the file is always made.
    if (kept == static_cast<int64_t>(count) && w.Old == w.New) return TIoStatus::Success();
    w.SizeAfter = std::max(w.SizeBefore, offset + static_cast<int64_t>(count));

    const std::string path = RepairJournalPath(dataPath);
    bool exists = false;
    const std::string before = ReadText(path, exists);
    std::string text = before;
    // A missing or empty journal gets the two heading lines that ParseRepairJournal expects and
    // skips.
    if (!exists || text.empty()) {
        text = std::string(kJournalTitle) + "\t" + ExtractFileName(dataPath) +
               "\tput the bytes back with: zebo-cli repair --undo FILE\n"
               "when\toffset\tsize_before\tsize_after\told_bytes\tnew_bytes\twhy\n";
    } else if (text.back() != '\n') {
        // Without this, a last line lacking its line end would merge with the new entry.
        text += '\n';
    }
    text += NowText() + "\t" + std::to_string(w.Offset) + "\t" + std::to_string(w.SizeBefore) +
            "\t" + std::to_string(w.SizeAfter) + "\t" + (w.Old.empty() ? "-" : Hex(w.Old)) + "\t" +
            Hex(w.New) + "\t" + OneLine(why) + "\n";
    // The journal is written before the data. If the data write never happens, UndoRepairs finds
    // the file unlike this entry's new bytes and refuses.
    if (TIoStatus io = WriteWholeFile(path, text); !io.Ok()) return io;

    if (TIoStatus io = file.WriteAt(offset, bytes, count); !io.Ok()) {
        // The journal keeps only writes that were made, so that an undo finds the file as the
        // last of them left it. (A write whose sync fails stays in it: its bytes may be on disk.)
        if (exists)
            WriteWholeFile(path, before);
        else
            DeleteFile(path);
        return io;
    }
    return file.Sync();
}

bool ParseRepairJournal(const std::string& text, std::vector<TRepairWrite>& writes,
                        std::string& error) {
    writes.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line.rfind(kJournalTitle, 0) != 0) {
                error = "it is not a repair journal (line 1)";
                return false;
            }
            continue;
        }
        if (number == 2 || line.empty()) continue; // the column names
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        TRepairWrite w;
        // A line must match JournaledWrite's arithmetic: Old as long as the part of the range
        // below SizeBefore, and SizeAfter the larger of SizeBefore and the range's end. One line
        // that breaks this rejects the whole journal.
        const bool ok =
            f.size() >= 6 && ToInt(f[1], w.Offset) && ToInt(f[2], w.SizeBefore) &&
            ToInt(f[3], w.SizeAfter) && FromHex(f[4], w.Old) && FromHex(f[5], w.New) &&
            !w.New.empty() &&
            static_cast<int64_t>(w.Old.size()) ==
                std::clamp<int64_t>(w.SizeBefore - w.Offset, 0,
                                    static_cast<int64_t>(w.New.size())) &&
            w.SizeAfter == std::max(w.SizeBefore, w.Offset + static_cast<int64_t>(w.New.size()));
        if (!ok) {
            error = "line " + std::to_string(number) + " cannot be read";
            return false;
        }
        if (f.size() > 6) w.Why = f[6];
        writes.push_back(std::move(w));
    }
    // A text with no lines fails. A journal with only its two heading lines parses as zero writes.
    if (number == 0) {
        error = "it is empty";
        return false;
    }
    return true;
}

TUndoResult UndoRepairs(const std::string& dataPath) {
    TUndoResult r;
    const std::string path = RepairJournalPath(dataPath);
    bool exists = false;
    const std::string text = ReadText(path, exists);
    if (!exists) {
        r.Message = dataPath + " has no repair journal (" + ExtractFileName(path) + ")";
        return r;
    }
    std::vector<TRepairWrite> writes;
    std::string error;
    if (!ParseRepairJournal(text, writes, error)) {
        r.Message = path + " cannot be used: " + error + "; nothing undone";
        return r;
    }
    TBinaryFile file;
    if (TIoStatus io = file.Open(dataPath, TBinaryFile::TMode::ReadWrite); !io.Ok()) {
        r.Message = dataPath + " cannot be opened for writing: " + io.Text + "; nothing undone";
        return r;
    }
    if (!writes.empty()) {
        // The file must be as the last repair left it, or putting bytes back would damage it.
        const TRepairWrite& last = writes.back();
        int64_t size = 0;
        std::vector<uint8_t> now(last.New.size());
        size_t got = 0;
        // The size and the last write's new bytes are both compared; the && chain stops at the
        // first mismatch or failed call.
        const bool same = file.Size(size).Ok() && size == last.SizeAfter &&
                          file.ReadAt(last.Offset, now.data(), now.size(), got).Ok() &&
                          got == now.size() && now == last.New;
        if (!same) {
            r.Message = dataPath + " has changed since its last repair; nothing undone";
            return r;
        }
    }
    // Example: a write that grew the file from 100 to 110 bytes at offset 90 puts its 10 old bytes
    // back at 90, then truncates the file to 100.
    for (auto w = writes.rbegin(); w != writes.rend(); ++w) {
        TIoStatus io = TIoStatus::Success();
        if (!w->Old.empty()) io = file.WriteAt(w->Offset, w->Old.data(), w->Old.size());
        if (io.Ok() && w->SizeAfter != w->SizeBefore) io = file.Truncate(w->SizeBefore);
        // Writes already undone stay undone; the message counts them.
        if (!io.Ok()) {
            r.Message = dataPath + ": putting back the bytes failed (" + io.Text + ") after " +
                        std::to_string(r.Writes) + " of " + std::to_string(writes.size()) +
                        " writes; the journal is kept";
            return r;
        }
        ++r.Writes;
    }
    if (TIoStatus io = file.Sync(); !io.Ok()) {
        r.Message = dataPath + ": " + io.Text + "; the journal is kept";
        return r;
    }
    file.Close();
    // After the rename, a second undo finds no journal, so the same writes are never put back
    // twice.
    if (TIoStatus io = RenameFile(path, path + ".undone"); !io.Ok()) {
        r.Message = dataPath + " is back as it was before its repairs, but " + path +
                    " could not be renamed (" + io.Text + "): remove it before the next undo";
        return r;
    }
    r.Ok = true;
    r.Message = dataPath + ": " + std::to_string(r.Writes) +
                " repair writes undone; the journal is now " + ExtractFileName(path) + ".undone";
    return r;
}

TIoStatus WriteHeaderBytes(TBinaryFile& file, const std::string& path, int64_t offset,
                           const void* bytes, size_t count, const std::string& why) {
    // When JournaledWrite skips an unchanged write, the read-back below still compares equal, so
    // that case succeeds.
    const TIoStatus io = JournaledWrite(file, path, offset, bytes, count, why);
    if (!io.Ok()) return io;
    std::vector<uint8_t> back(count);
    size_t got = 0;
    const TIoStatus reread = file.ReadAt(offset, back.data(), count, got);
    if (!reread.Ok()) return reread;
    // A short read or differing bytes returns EIO with its own text.
    if (got != count || std::memcmp(back.data(), bytes, count) != 0) {
        TIoStatus bad = TIoStatus::FromErrno(EIO);
        bad.Text = "the header read back is not as written";
        return bad;
    }
    return io;
}

} // namespace zebo
