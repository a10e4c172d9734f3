/*
 * Shows one 512-byte block of a file the user picks as "index\tvalue" lines: the button handler
 * takes the block number from the page (falling back to 1), asks for a file and passes both to
 * BlockLines, whose lines or error text end up in SDMemo.
 */
#include "core/sdcard/card_block.h"

#include "core/sdcard/upload_controls.h"

#include "core/shell/file_system.h"

#include <array>
#include <cstdint>

namespace zebo {

TBlockDump BlockLines(const std::string& path, int64_t n) {
    TBlockDump d;
    const std::string name = ExtractFileName(path);
    TBinaryFile f;
    if (const TIoStatus s = f.Open(path, TBinaryFile::TMode::Read); !s.Ok()) {
        d.Error = "File not Opened successfully";
        return d;
    }
    // The bound keeps (n - 1) * 512 from overflowing int64_t, so an out-of-range number reports
    // the seek error. For example, n = 3 reads from byte 1024. The file is opened before this
    // test, so a bad path reports the open failure first.
    if (n < 1 || n > INT64_MAX / 512) {
        d.Error = "Seek error reading file " + name;
        return d;
    }
    // 64-bit positions: no block of any card is out of reach.
    std::array<uint8_t, 512> block{};
    size_t got = 0;
    if (const TIoStatus s = f.ReadAt((n - 1) * 512, block.data(), block.size(), got); !s.Ok()) {
        d.Error = "Read failed in file " + name;
        return d;
    }
    // got is below 512 when the file ends inside the block and 0 beyond its end, which gives no
    // lines rather than an error.
    for (size_t i = 0; i < got; ++i)
        d.Lines.push_back(std::to_string(i) + "\t" + std::to_string(block[i]));
    return d;
}

bool ShowBlockBtnClick(TUploadControls& page, UserInterface& ui) {
    page.SDMemo.Clear();
    std::optional<int64_t> n = ParseWholeNumber(page.BlockNEdit);
    if (!n || *n <= 0) {
        // The end of DATA0.DEK is at block 2,097,152.
        page.BlockNEdit = "1";
        n = 1;
    }
    page.Changed();
    const std::vector<std::string> chosen =
        ui.ChooseOpenFiles("Open any file", "All files (*)", false, page.SDCardFolder);
    if (chosen.empty()) return false;
    const TBlockDump d = BlockLines(chosen.front(), *n);
    // Only the open failure is matched by its text; it is shown as a timed message and leaves
    // SDMemo empty, while other errors go into the memo ahead of any lines.
    if (d.Error == "File not Opened successfully") {
        ui.ShowTimedMessage(10000, d.Error);
        return false;
    }
    if (!d.Error.empty()) page.SDMemo.Add(d.Error);
    for (const std::string& line : d.Lines) page.SDMemo.Add(line);
    page.Changed();
    // True only when the read succeeded, even if the block lay past the end and added no lines.
    return d.Error.empty();
}

} // namespace zebo
