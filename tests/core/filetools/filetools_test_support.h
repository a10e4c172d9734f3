#pragma once

#include "core/datafiles/repair_journal.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zebo::test {

// Big-endian 32-bit value of a file's bytes at `offset`.
inline int64_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
    return (int64_t{bytes[offset]} << 24) | (int64_t{bytes[offset + 1]} << 16) |
           (int64_t{bytes[offset + 2]} << 8) | int64_t{bytes[offset + 3]};
}

// The bytes of `a` and `b` that differ, outside the ranges [from, to) of `allowed`.
inline std::vector<size_t> DiffOutside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                       const std::vector<std::pair<size_t, size_t>>& allowed) {
    std::vector<size_t> diff;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        bool inside = false;
        for (const auto& [from, to] : allowed) inside = inside || (i >= from && i < to);
        if (!inside && a[i] != b[i]) diff.push_back(i);
    }
    if (a.size() != b.size()) diff.push_back(SIZE_MAX);
    return diff;
}

// A session with small data files in a folder of their own.
class FileToolsTest : public ::testing::Test {
protected:
    void SetUp() override { StartUpFilters(s); }

    // A file of `minutes` empty minutes from `first`.
    std::string Make(const std::string& name, int64_t first, int minutes) {
        const TFileType type = FileTypeFromPath(name);
        TFixtureFile f(type);
        f.FirstMinute(first);
        for (int m = 0; m < minutes; ++m) f.Minute();
        f.End();
        const std::string path = dir.File(name);
        f.Write(path);
        return path;
    }
    bool Open(const std::string& path, int slot) { return OpenFileIntoSlot(s, ui, path, slot); }
    // Opens, maps and closes the file, so that the header counts the mapping corrects are
    // right before a test takes the file's bytes; the journal of those corrections goes, so
    // that the file's journal holds only what the test does.
    void Settle(const std::string& path) {
        ASSERT_TRUE(Open(path, 1)) << path;
        MapSlot(s, ui, 1, false);
        CloseAllSlots(s, ui);
        ASSERT_TRUE(DeleteFile(RepairJournalPath(path)).Ok());
    }
    TFileRec& Fs(int n) { return s.Fs[static_cast<size_t>(n)]; }

    TTempDir dir;
    Session s;
    TRecordingUi ui;
};

} // namespace zebo::test
