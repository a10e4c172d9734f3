/*
 * Builds the text summary of a DATA0 header block and shows it in the upload page's list.
 * LoggingSummaryLines reads fixed header offsets: the digits at 164..167 give the Zebo number, and
 * big-endian counts at 128..138 and 256..263 give blocks, minutes and dates. SettingsLines then
 * picks one of two byte layouts, chosen from that number, and returns the gain, which is checked
 * against the registered gains. LoggingSummary copies the lines into a TTextList.
 * ShowSummaryBtnClick asks for DATA0.DEK, reads its header block and hands it on.
 */
#include "core/sdcard/card_summary.h"

#include "core/sdcard/card_header.h"
#include "core/sdcard/upload_controls.h"

#include "core/shell/big_endian.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"
#include "core/shell/minute_time.h"
#include "core/shell/shell_state.h"
#include "core/shell/text_helpers.h"

#include <algorithm>
#include <array>

namespace zebo {

namespace {

// The highest Zebo number whose gain is checked against the registered gains.
constexpr int kHighestGainChecked = 1731;

std::string Tildes(size_t n) {
    return std::string(n, '~');
}

// Only codes 0 to 3 have a named filter; any other byte value shows "?".
std::string FilterLine(int code) {
    switch (code) {
    case 0:
        return "Filter\t\t80 kHz";
    case 1:
        return "Filter\t\t40 kHz";
    case 2:
        return "Filter\t\t20 kHz";
    case 3:
        return "Filter\t\t10 kHz";
    default:
        return "Filter\t\t?";
    }
}

std::string N(int64_t v) {
    return std::to_string(v);
}

// The settings lines; returns the gain used.
int SettingsLines(const uint8_t* h, int layout, std::vector<std::string>& out) {
    // Each setting is one unsigned header byte, read as an int in 0..255.
    auto b = [h](int i) { return static_cast<int>(h[i]); };
    int gain = 0;
    // Layout 0 and every other layout keep the same settings at different offsets, e.g. the gain
    // is byte 64 in layout 0 and byte 77 otherwise.
    if (layout == 0) {
        out.push_back("Switch range\t" + N(b(66)) + "\t" + N(b(67)));
        if (b(68) > 0)
            out.push_back("Intermittent logging: " + N(b(68)) + "minutes OFF between minutes ON");
        out.push_back(FilterLine(b(80)));
        gain = b(64);
        out.push_back("G,H\t\t" + N(b(64)) + "," + N(b(65)));
        out.push_back("Pa p-p a,b,c\t\t" + N(b(82)) + "," + N(b(83)) + "," + N(b(84)));
        out.push_back("BW+\t\t" + N(b(85)));
        // Both bytes are raised to at least 1 so the division cannot be by zero: byte 86 = 50
        // gives 5000/50 = 100 kHz, and byte 86 = 0 is shown as 5000 kHz.
        const int start = std::max(b(86), 1), end = std::max(b(87), 1);
        out.push_back("Frange\t\t" + N(5000 / start) + " kHz" + "\t" + N(5000 / end) + " kHz");
    } else {
        out.push_back("Switch range\t" + N(b(64)) + "\t" + N(b(65)));
        if (b(66) > 0)
            out.push_back("Intermittent logging: " + N(b(66)) + "minutes OFF between minutes ON");
        out.push_back(FilterLine(b(79)));
        gain = b(77);
        out.push_back("Gain,Hys\t\t" + N(b(77)) + "," + N(b(78)));
        out.push_back("Pa p-p a,b,c\t\t" + N(b(85)) + "," + N(b(89)) + "," + N(b(84)));
        out.push_back("hrI,BW+\t\t" + N(b(86)) + "," + N(b(87)));
        out.push_back("LimitFilters\t\t" + N(b(90)) + "," + N(b(91)));
        // In this layout the line is left out unless both divisors are positive, rather than
        // clamping them as layout 0 does.
        if (b(82) > 0 && b(83) > 0)
            out.push_back("Frange\t\t" + N(5000 / b(82)) + " kHz" + "\t" + N(5000 / b(83)) +
                          " kHz");
    }
    return gain;
}

} // namespace

std::vector<std::string> LoggingSummaryLines(const uint8_t* h, const TRegisteredGains& gains,
                                             const std::optional<std::string>& slotName) {
    std::vector<std::string> out;
    if (slotName) out.push_back(*slotName);
    // Four zero bytes where the Zebo number sits mean no summary was written. The early return
    // closes with 31 "~", not the 27 of the normal end.
    if (std::all_of(h + 164, h + 168, [](uint8_t c) { return c == 0; })) {
        out.push_back("No settings summary present");
        out.push_back(Tildes(31));
        return out;
    }
    std::string digits;
    // Only digit characters are kept: the bytes '0',' ','4','2' give "042", which stoi reads as
    // 42. At most four digits are kept, so stoi cannot overflow, and the empty case becomes "0" so
    // it cannot throw.
    for (int i = 164; i < 168; ++i)
        if (h[i] >= '0' && h[i] <= '9') digits += static_cast<char>(h[i]);
    if (digits.empty()) digits = "0";
    out.push_back("Zebo number " + digits);
    const int n = std::stoi(digits);

    // x is the overall minute count, and l is the stored logging count plus one.
    const int64_t x = BE24(h + 132);
    if (x > 0) out.push_back("Overall minutes  \t" + DurationText(x));
    const int64_t l = static_cast<int64_t>(BE24(h + 135)) + 1;
    const int64_t blocks = BE32(h + 128);
    if (x > 0) {
        // Integer percent of logging minutes: x = 1000 and l = 250 give 25%.
        out.push_back("Logging minutes  \t" + DurationText(l) + "  " + N(l * 100 / x) + "%");
        if (BE32(h + 256) > 0)
            out.push_back(MinuteDateText(BE32(h + 256)) + " to " + MinuteDateText(BE32(h + 260)));
        // The blocks hold blocks*512 bytes, less 6 for each marker, at 10 bytes per click, spread
        // over l-1 minutes. For example, 100 blocks and l = 11 give (51200-66)/100 = 511.
        if (l > 1)
            out.push_back("Av clicks/m \t" +
                          N((blocks * 512 - 6 * l) / (10 * std::max<int64_t>(l - 1, 1))));
    } else {
        out.push_back("No summary of logging found.");
    }
    // The low two bits of byte 81 choose the per-minute click limit.
    switch (h[81] & 3) {
    case 0:
        out.push_back("No limit on number of clicks logged per minute");
        break;
    case 1:
        out.push_back("Limit on clicks logged per minute =  1024");
        break;
    case 2:
        out.push_back("Limit on clicks logged per minute =  4096");
        break;
    default:
        out.push_back("Limit on clicks logged per minute =  65536");
        break;
    }
    const int64_t m = BE24(h + 138);
    // Above 100 logging minutes, the minutes that reached the limit are shown as a percent of l;
    // otherwise the raw count is shown.
    if (l > 100)
        out.push_back("%mins reaching limit \t" + N(m * 100 / l));
    else
        out.push_back("Mins reaching limit \t" + N(m));

    const int g = SettingsLines(h, SettingsLayout(n), out);

    // Numbers above 1731 are never checked. A number beyond the registered list gets the warning
    // that the list is out of date. A registered gain of 0 or less is treated as unknown, so no
    // mismatch is reported for it.
    if (n <= kHighestGainChecked) {
        if (n > gains.HighestNumber) {
            out.push_back("\tWARNING Zebo gain has not been checked as");
            out.push_back("\ta version of ZEBO specific settings.txt");
            out.push_back("\tincluding this ZEBO was not found.");
            out.push_back("\tThe latest version can be downloaded from the maker's web site.");
        } else if (const int r = gains.GainOf(n); r > 0 && r != g) {
            out.push_back("\t!!! Warning !!!");
            out.push_back("\tZebo operated at incorrect gain");
            out.push_back("\tDo not re-use this SD card");
            out.push_back("\tGain used does not match calibration gain");
            out.push_back("\tCalibrated @ " + N(r) + "  Operated @" + N(g));
        }
    }
    out.push_back("");
    // The list drops the last 6 characters of its text: the closing line keeps 27 "~".
    out.push_back(Tildes(27));
    return out;
}

void LoggingSummary(const uint8_t* header, TTextList& list, const TRegisteredGains& gains,
                    const std::optional<std::string>& slotName) {
    for (std::string& line : LoggingSummaryLines(header, gains, slotName))
        list.Add(std::move(line));
}

bool ShowSummaryBtnClick(TUploadControls& page, TShellState& shell, UserInterface& ui) {
    // The memo is cleared only when it ends with "end.", so summaries shown one after another pile
    // up.
    if (!page.SDMemo.Empty() && page.SDMemo.Lines().back() == "end.") page.SDMemo.Clear();
    const std::vector<std::string> chosen = ui.ChooseOpenFiles(
        "Open DATA0.DEK file on SD card", "SD card DATA0 files (DATA0.DEK);;All files (*)", false,
        page.SDCardFolder.empty() ? "DATA0.DEK" : page.SDCardFolder + "/DATA0.DEK");
    if (chosen.empty()) return false;
    const std::string& path = chosen.front();
    TBinaryFile f;
    if (!f.Open(path, TBinaryFile::TMode::Read).Ok()) {
        ui.ShowMessage("DATA0.DEK not Opened successfully");
        return false;
    }
    page.SDCardFolder = ExtractFileDir(path);
    // The folder is remembered even when the chosen name is not DATA0.DEK, and then nothing is
    // shown and no message is given.
    if (AsciiUpper(ExtractFileName(path)) != "DATA0.DEK") return false;
    std::array<uint8_t, kCardHeaderSize> h{};
    size_t got = 0;
    // A read error is logged, but the code goes on with the buffer. Since h starts zeroed, a
    // failed read usually ends at the "No logging summary present" check below.
    if (const TIoStatus s = f.Read(h.data(), h.size(), got); !s.Ok())
        shell.ErrorsMemo.Add("ShowSumm IO error " + s.Text);
    if (std::all_of(h.begin() + 164, h.begin() + 168, [](uint8_t c) { return c == 0; })) {
        ui.ShowMessage("No logging summary present");
        return false;
    }
    std::fill(h.begin(), h.begin() + 64, 0);
    LoggingSummary(h.data(), page.SDMemo, shell.RegisteredGains);
    page.Changed();
    return true;
}

} // namespace zebo
