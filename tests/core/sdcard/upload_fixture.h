#pragma once

// Runs the upload on a card built in the test, with a scripted user, and reads back what it
// wrote.

#include "card_fixture.h"
#include "scripted_ui.h"

#include "core/datafiles/file_format.h"
#include "core/datafiles/minute_map_file.h"
#include "core/sdcard/upload_job.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace zebo::test {

// A ZB1 file split into its header and minutes (each: the minute record, then its clicks).
struct TZB1Content {
    THeader Header;
    std::vector<std::vector<std::array<uint8_t, 10>>> Minutes;
    bool EndMarker = false;
    size_t Size = 0;
    int64_t Clicks() const {
        int64_t n = 0;
        for (const auto& m : Minutes) n += static_cast<int64_t>(m.size()) - 1;
        return n;
    }
};

inline TZB1Content ReadZB1(const std::string& path) {
    TZB1Content z;
    const std::vector<uint8_t> b = ReadBytes(path);
    z.Size = b.size();
    if (b.size() < 380) return z;
    std::copy(b.begin(), b.begin() + 360, z.Header.Bytes.begin());
    size_t p = 360;
    for (; p + 10 <= b.size(); p += 10) {
        std::array<uint8_t, 10> r;
        std::copy(b.begin() + static_cast<ptrdiff_t>(p), b.begin() + static_cast<ptrdiff_t>(p + 10),
                  r.begin());
        if (r[9] == rcEnd) break;
        if (r[9] == rcMinute) z.Minutes.emplace_back();
        if (z.Minutes.empty()) return z; // a click before any minute: not a valid file
        z.Minutes.back().push_back(r);
    }
    z.EndMarker = p + 20 == b.size() && std::all_of(b.begin() + static_cast<ptrdiff_t>(p), b.end(),
                                                    [](uint8_t v) { return v == 255; });
    return z;
}

inline int64_t MinuteOf(int year, int month, int day, int hour, int minute) {
    TCivilDateTime dt;
    dt.Year = year;
    dt.Month = month;
    dt.Day = day;
    dt.Hour = hour;
    dt.Minute = minute;
    return MinuteFromCivil(dt);
}

struct TUploadFixture {
    TTempDir Dir;
    TUploadControls Page;
    Session Sess;
    TScriptedUI UI;
    TUploadOptions Options;
    std::vector<std::string> Hooks; // the window hooks in the order they were called
    std::string Out;                // the chosen ZB1 path

    // Start 2024-06-01 12:00; the clock at 2025-01-01 00:00.
    TUploadFixture() {
        Page.SetFileYearEdit("2024");
        Page.SetFileMonthEdit("6");
        Page.SetFileDayEdit("1");
        Page.SetFileHrEdit("12");
        Page.SetFileMnEdit("0");
        const int64_t now = MinuteOf(2025, 1, 1, 0, 0);
        Options.NowMinute = [now] { return now; };
        auto& h = Options.Hooks;
        h.DisableVideoButtons = [this] { Hooks.push_back("disable"); };
        h.EnableVideoButtons = [this] { Hooks.push_back("enable"); };
        h.SetKeyPreview = [this](bool on) { Hooks.push_back(on ? "keys on" : "keys off"); };
        h.KeepAwake = [this](bool on) { Hooks.push_back(on ? "awake" : "sleep"); };
        h.OpenAfterDownload = [this](const std::string& p) {
            Hooks.push_back("open " + ExtractFileName(p));
            return true;
        };
        Out = Dir.File("Site Zebo1234 file01.ZB1");
        UI.SavePath = Out;
    }

    static int64_t StartMinute() { return MinuteOf(2024, 6, 1, 12, 0); }

    TUploadResult Run(const TCardFixture& card, size_t firstBytes = 0, size_t fileBytes = 0) {
        std::filesystem::create_directories(Dir.Path() + "/card");
        UI.OpenPath = card.Write(Dir.Path() + "/card", firstBytes, fileBytes);
        return ReadSDdataBtnClick(Page, Sess, UI, Options);
    }

    const std::vector<std::string>& Log() const { return Page.UploadMemo.Lines(); }
    bool LogHas(const std::string& part) const {
        for (const std::string& l : Log())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Every exit leaves the window as it was: what was disabled is enabled again, the key
    // preview is back on, the machine may sleep, the batch flag is clear.
    void ExpectWindowRestored() const {
        auto count = [&](const char* h) { return std::count(Hooks.begin(), Hooks.end(), h); };
        EXPECT_EQ(count("disable"), count("enable"));
        EXPECT_EQ(count("keys off"), count("keys on"));
        EXPECT_EQ(count("awake"), count("sleep"));
        EXPECT_EQ(UI.ProgressStarts, UI.ProgressEnds);
        EXPECT_FALSE(Sess.BatchRunning);
        EXPECT_FALSE(FileExists(Out + ".part"));
    }
};

} // namespace zebo::test
