// Feeds arbitrary bytes to the record reader and the minute mapping as a data file: the file is
// opened into a slot, sought to minutes before, inside and after its data, read to its end,
// mapped, and read again with the write-back of slot 2. A record that the reader does not pass
// over (a stall) traps.
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/silent_user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"
#include "core/slots/record_reader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zebo;

// The folder of the data files, removed when the run ends.
struct TWorkFolder {
    std::string Path;
    TWorkFolder() {
        const auto p = std::filesystem::temp_directory_path() /
                       ("zebo-fuzz-reader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        Path = p.string();
    }
    ~TWorkFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

const std::string& WorkFolder() {
    static const TWorkFolder folder;
    return folder.Path;
}

// Reads the slot to its end; every call must pass over at least one record.
void ReadToTheEnd(Session& s, UserInterface& ui, int slot, int64_t records, bool mark) {
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    for (int64_t calls = 0; f.InPlay; ++calls) {
        if (calls > records + 2) __builtin_trap();
        ReadNext(s, ui, slot);
        if (mark && f.InPlay && f.NRtypeN < 128 && f.BufPosn >= f.RecBytes)
            f.FBuf[static_cast<size_t>(f.BufPosn - f.RecBytes)] ^= 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Byte 0: the file type, and with bit 7 a valid header before the remaining bytes, so
    // that the records are explored without first having to find a header. Byte 1: options.
    const TFileType type = static_cast<TFileType>(1 + (data[0] & 0x7F) % 3);
    const bool recordsOnly = (data[0] & 0x80) != 0;
    const uint8_t options = data[1];
    data += 2;
    size -= 2;

    std::vector<uint8_t> bytes;
    if (recordsOnly) {
        THeader h = type == ftZB1 ? THeader::NewZB1() : THeader::NewZB23(type);
        h.SetZeboNumber(123);
        h.SetU32(256, 60'000'000);
        h.SetU32(260, 60'000'000 + (options & 7));
        h.SetU24(340, options & 8 ? 1 : 0);
        bytes.assign(h.Bytes.begin(), h.Bytes.begin() + h.Geometry().HeaderSize);
    }
    bytes.insert(bytes.end(), data, data + size);
    const std::string path = WorkFolder() + "/f" + FileTypeExtension(type);
    // A new file for each input: a file cut to nothing and written again is flushed to the disk
    // when it is closed (the file system guards files replaced in place).
    DeleteFile(path);
    {
        TBinaryFile out;
        if (!out.Open(path, TBinaryFile::TMode::CreateOrTruncate).Ok()) return 0;
        if (!out.Write(bytes.data(), bytes.size()).Ok()) return 0;
    }

    Session s;
    TSilentUi ui;
    StartUpFilters(s);
    s.ErrorsAsMessages = (options & 16) != 0;
    if (options & 32) FilterBoxClick(s, ui, fbIgnoreFilters, true);
    if (!OpenFileIntoSlot(s, ui, path, 1)) return 0;
    TFileRec& f = s.Fs[1];
    const int64_t records = static_cast<int64_t>(bytes.size()) / f.RecBytes + 2;

    const int64_t first = f.FirstLoggedMin;
    const int64_t last = f.LastLoggedMin;
    for (const int64_t minute : {first - 1, first, first + 1 + (options >> 6), last, last + 1}) {
        SeekSlot(s, ui, 1, minute, (options & 64) ? 6'000'000 : 0);
        ReadToTheEnd(s, ui, 1, records, false);
    }
    MapSlot(s, ui, 1, true);
    SeekSlot(s, ui, 1, first + 2, 0);
    ReadToTheEnd(s, ui, 1, records, false);

    // Slot 2 written back as the mark tools do.
    if (OpenFileIntoSlot(s, ui, path, 2)) {
        SeekSlot(s, ui, 2, first, 0);
        s.WriteBack = true;
        ReadToTheEnd(s, ui, 2, records, true);
        s.WriteBack = false;
    }
    CloseAllSlots(s, ui);
    return 0;
}
