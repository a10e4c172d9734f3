// The byte-insertion repair of ZB1 files.
#include "core/filetools/insert_bytes.h"

#include "core/filetools/copy_output.h"
#include "core/filetools/copy_tools.h"

#include "core/datafiles/minute_map_file.h"
#include "core/display/display_session.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"

#include <cerrno>
#include <charconv>
#include <vector>

namespace zebo {

namespace {

// Records are 10 bytes long. A block of 6,553 records makes a 65,530-byte buffer that holds whole
// records only.
constexpr size_t kGroup = 10;
constexpr size_t kGroupsPerBlock = 6'553;

// Shows `why` for `ms` milliseconds and returns a result that holds only the reason.
TInsertBytesResult Refuse(UserInterface& ui, int ms, const std::string& why) {
    ui.ShowTimedMessage(ms, why);
    TInsertBytesResult r;
    r.Why = why;
    return r;
}

} // namespace

// The copy sits beside the file: "b.ZB1" becomes "b +.ZB1".
std::string InsertBytesName(const std::string& path) {
    return ChangeFileExt(path, " +.ZB1");
}

TInsertBytesResult InsertBytesBtnClick(TDisplaySession& s, UserInterface& ui,
                                       TCopyToolControls& c) {
    TFileRec& f = s.Fs[1];
    if (!f.Open) return Refuse(ui, 5'000, "File 1 must be Open");
    // The repair knows only the 10-byte records of ZB1 files.
    if (f.FileType != ftZB1) return Refuse(ui, 5'000, "insert bytes repairs ZB1 files only");
    int64_t p = 0;
    const std::string& t = c.InsertAtEditText;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), p);
    // The bytes left out pass through a buffer of 10,000 bytes after the 360-byte header.
    if (ec != std::errc() || end != t.data() + t.size() || p < kInsertAtMin || p > kInsertAtMax)
        return Refuse(ui, 5'000, "Insert at must be a number from 360 to 10,360");
    const std::string name = InsertBytesName(f.Name);
    if (!MayReplace(ui, name)) return Refuse(ui, 3'000, "Existing file kept: " + name);
    TCopyOutput out;
    TIoStatus io = out.Create(name);
    if (!io.Ok()) {
        if (io.Code != ENOENT) s.ErrorsMemo.Add("ShortCopy IO error " + io.Text);
        return Refuse(ui, 60'000, "Failed to create copy file ");
    }
    std::vector<uint8_t> buf(kGroup * kGroupsPerBlock);
    size_t got = 0;
    // The header is copied as it is, through the first kZB1HeaderSize bytes of the buffer.
    io = f.Infile.ReadAt(0, buf.data(), kZB1HeaderSize, got);
    if (io.Ok() && got != kZB1HeaderSize) io = TIoStatus::FromErrno(EIO);
    if (io.Ok()) io = out.Write(buf.data(), kZB1HeaderSize);
    // Copying resumes at p, so the bytes from the end of the header up to p are left out; p = 360
    // leaves out none.
    int64_t pos = p;
    int64_t records = 0;
    while (io.Ok()) {
        io = f.Infile.ReadAt(pos, buf.data(), buf.size(), got);
        if (!io.Ok()) break;
        // A partial record at the end of the file is not copied.
        const size_t whole = got / kGroup * kGroup;
        // In each record byte 6 is dropped, the bytes after it move up one place and a 0 ends the
        // record: bytes 6..9 holding A B C D become B C D 0.
        for (size_t g = 0; g < whole; g += kGroup) {
            uint8_t* r = buf.data() + g;
            r[6] = r[7];
            r[7] = r[8];
            r[8] = r[9];
            r[9] = 0;
        }
        if (whole > 0) io = out.Write(buf.data(), whole);
        records += static_cast<int64_t>(whole / kGroup);
        pos += static_cast<int64_t>(got);
        if (got < buf.size()) break;
    }
    if (io.Ok()) {
        // Twenty bytes 255, which is two records' worth.
        const std::vector<uint8_t> marker(2 * kGroup, 255);
        // The last two records written become the end marker; fewer than two get one added.
        if (records >= 2)
            io = out.WriteAt(out.Written() - static_cast<int64_t>(marker.size()), marker.data(),
                             marker.size());
        else
            io = out.Write(marker.data(), marker.size());
    }
    // A minute map left under the copy's name would describe another file, so it is deleted before
    // the copy is committed.
    if (io.Ok()) io = DeleteFile(MapFileName(name, ftZB1));
    if (io.Ok()) io = out.Commit();
    // On any failure the copy is abandoned and not committed; a missing file is kept out of the
    // memo.
    if (!io.Ok()) {
        out.Abandon();
        if (io.Code != ENOENT) s.ErrorsMemo.Add("ShortCopy IO error " + io.Text);
        if (DiskFull(io)) ui.ShowMessage("Error: drive is full");
        return Refuse(ui, 10'000, "Copy not made: " + name + "  " + io.Text);
    }
    TInsertBytesResult r;
    r.Ok = true;
    r.Made = name;
    ui.ShowTimedMessage(1'500, ExtractFileName(name) + " saved.");
    return r;
}

} // namespace zebo
