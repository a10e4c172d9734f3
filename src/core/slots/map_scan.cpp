#include "core/slots/map_scan.h"

#include "core/datafiles/file_rec.h"
#include "core/datafiles/record_block.h"
#include "core/datafiles/zb1_format.h"
#include "core/slots/slot_repairs.h"

#include "core/shell/big_endian.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zebo {

namespace {

constexpr int kIndexStep = 1440;                   // the index grows a day of minutes at a time
constexpr int64_t kPlausibleIndexSpan = 1'051'200; // two years of minutes

bool InSwitchRange(const TFileRec& f, int angle) {
    return f.SwitchNmin <= angle && angle <= f.SwitchNmax;
}

// Makes room for entry `index` and the one after it.
void EnsureEntries(TFileRec& f, int64_t index) {
    if (static_cast<int64_t>(f.MinStarts.size()) <= index + 1)
        f.MinStarts.resize(static_cast<size_t>(index + 1 + kIndexStep), 0);
}

constexpr const char* kHeaderDisagreed =
    "the header's minute and click counts disagreed with the data";

// Sets a big-endian header field in the slot's copy of the header and, in a repairable file,
// on disk when its bytes change.
void WriteHeaderField(TSlotState& s, TFileRec& f, int offset, int64_t value, int width) {
    std::array<uint8_t, 4> bytes{};
    for (int b = 0; b < width; ++b)
        bytes[static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * (width - 1 - b)));
    uint8_t* now = f.Header.Bytes.data() + offset;
    if (std::memcmp(now, bytes.data(), static_cast<size_t>(width)) == 0) return;
    std::memcpy(now, bytes.data(), static_cast<size_t>(width));
    if (f.Repairable)
        WriteRepair(s, f, offset, bytes.data(), static_cast<size_t>(width), kHeaderDisagreed, true);
}

} // namespace

bool MapDiagnostics(const TSlotState& s) {
    return s.AdminMode || s.ErrorsAsMessages;
}

int64_t RoundedQuotient(int64_t n, int64_t d) {
    const int64_t q = n / d;
    const int64_t r2 = 2 * (n % d);
    if (r2 > d || (r2 == d && q % 2 != 0)) return q + 1;
    return q;
}

TIoStatus RepairEndMarker(TSlotState& s, UserInterface& ui, TFileRec& f, const std::string& what) {
    int64_t size = 0;
    if (TIoStatus io = f.Infile.Size(size); !io.Ok()) return io;
    if (size <= 0) return {};
    const int markerBytes = 2 * f.RecBytes;
    const int64_t records = std::max<int64_t>(0, size - f.HeaderSize) / f.RecBytes;
    const int64_t boundary = f.HeaderSize + records * f.RecBytes;
    std::array<uint8_t, 2 * 64> marker;
    marker.fill(255);
    if (WriteRepair(s, f, boundary, marker.data(), static_cast<size_t>(markerBytes), what) &&
        MapDiagnostics(s))
        ui.ShowTimedMessage(2000, "Faulty file termination repaired");
    return {};
}

TIoStatus ScanMinuteIndex(TSlotState& s, UserInterface& ui, int slot, TMapScan& scan) {
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    scan = TMapScan{};
    const int recBytes = f.RecBytes;
    const int64_t headerSize = f.HeaderSize;
    int64_t size = 0;
    if (TIoStatus io = f.Infile.Size(size); !io.Ok()) return io;
    if (f.FBuf.size() < static_cast<size_t>(recBytes)) return TIoStatus::FromErrno(ENOMEM);

    // The stream must open with a minute record: a record of another class in its place is
    // overwritten by an empty minute record.
    std::array<uint8_t, 64> first{};
    size_t got = 0;
    if (TIoStatus io =
            f.Infile.ReadAt(headerSize, first.data(), static_cast<size_t>(recBytes), got);
        !io.Ok())
        return io;
    if (got < static_cast<size_t>(recBytes)) return TIoStatus::FromErrno(EIO);
    // A click or the end marker is never overwritten: the records stay as they are and the
    // first minute starts there all the same.
    const uint8_t firstClass = first[static_cast<size_t>(recBytes - 1)];
    if (firstClass >= rcFirstInvalid && firstClass != rcMinute && firstClass != rcEnd) {
        if (MapDiagnostics(s)) ui.ShowTimedMessage(2000, "Adding first min marker");
        first.fill(0);
        first[static_cast<size_t>(recBytes - 1)] = rcMinute;
        WriteRepair(s, f, headerSize, first.data(), static_cast<size_t>(recBytes),
                    "the first minute record was missing");
    } else if (firstClass != rcMinute && MapDiagnostics(s)) {
        s.ErrorsMemo.Add(f.ShortName + ": the first record is not a minute record");
    }
    scan.LoggingMins = InSwitchRange(f, first[zb1::kMinAngleN]) ? 1 : 0;

    try {
        const int64_t span = f.LastLoggedMin - f.FirstLoggedMin;
        const int64_t entries =
            f.LastLoggedMin > 0 && span >= 0 && span < kPlausibleIndexSpan ? span + 4 : kIndexStep;
        f.MinStarts.assign(static_cast<size_t>(entries), 0);
        f.MinStarts[0] = headerSize;
        f.MinStartsWritten = 1;

        // Only each record's class byte (and the angle of minute records) is looked at.
        int64_t blockPos = headerSize + recBytes; // file position of the buffer's first byte
        int held = 0;                             // bytes in the buffer
        int i = 0;                                // the next record in the buffer
        const int64_t progressStep = std::max<int64_t>(1, size / 20);
        int64_t nextProgress = progressStep;
        for (;;) {
            const int carry = held - i;
            if (TIoStatus io = RefillRecordBuffer(f.Infile, f.FBuf, blockPos, held, i); !io.Ok())
                return io;
            const bool nothingNew = held == carry;
            const uint8_t* buf = f.FBuf.data();
            for (i = 0; i + recBytes <= held; i += recBytes) {
                const uint8_t* r = buf + i;
                const uint8_t c = r[recBytes - 1];
                if (c < 128) {
                    ++scan.Clicks;
                } else if (c == 254) {
                    EnsureEntries(f, f.MinStartsWritten);
                    f.MinStarts[static_cast<size_t>(f.MinStartsWritten)] = blockPos + i;
                    ++f.MinStartsWritten;
                    if (InSwitchRange(f, r[zb1::kMinAngleN])) ++scan.LoggingMins;
                } else if (c == 255) {
                    EnsureEntries(f, f.MinStartsWritten);
                    f.MinStarts[static_cast<size_t>(f.MinStartsWritten)] = blockPos + i;
                    scan.MetEnd = true;
                    break;
                }
            }
            if (scan.MetEnd) break;
            if (nothingNew) {
                scan.EndOfRecords = blockPos + i;
                EnsureEntries(f, f.MinStartsWritten);
                f.MinStarts[static_cast<size_t>(f.MinStartsWritten)] = scan.EndOfRecords;
                break;
            }
            if (blockPos + i >= nextProgress) {
                ui.ProgressStep(blockPos + i);
                nextProgress = ((blockPos + i) / progressStep + 1) * progressStep;
            }
        }
        f.MinStarts[static_cast<size_t>(f.MinStartsWritten) + 1] = 0;
    } catch (const std::bad_alloc&) {
        return TIoStatus::FromErrno(ENOMEM);
    } catch (const std::length_error&) {
        return TIoStatus::FromErrno(ENOMEM);
    }
    return {};
}

void CorrectHeaderFromScan(TSlotState& s, UserInterface& ui, TFileRec& f, const TMapScan& scan) {
    // Average clicks per logging minute (ZB1 and ZB2), at most what 16 bits hold.
    if (f.FileType == ftZB1 || f.FileType == ftZB2) {
        const int64_t average =
            RoundedQuotient(scan.Clicks, std::max<int64_t>(scan.LoggingMins, 1));
        WriteHeaderField(s, f, 344, std::min<int64_t>(average, 65'535), 2);
    }
    if (scan.LoggingMins > 0)
        WriteHeaderField(s, f, 340, std::min<int64_t>(scan.LoggingMins, 0xFFFFFF), 3);

    // The last minute from the data, when the header is two or more minutes out or its stored
    // process end lies outside the logged minutes.
    const int64_t last = f.FirstLoggedMin + f.MinStartsWritten - 1;
    const int64_t storedEnd = f.Header.StoredLastProcessMin();
    if (std::abs(f.LastLoggedMin - last) > 1 || storedEnd < f.FirstLoggedMin ||
        storedEnd > f.LastLoggedMin) {
        if (MapDiagnostics(s)) {
            if (last > f.LastLoggedMin) {
                ui.ShowTimedMessage(3000, std::to_string(f.LastLoggedMin - last) + " UP");
            } else if (f.LastLoggedMin > f.FirstLoggedMin + f.MinStartsWritten + 1) {
                ui.ShowTimedMessage(
                    3000,
                    std::to_string(f.LastLoggedMin - (f.FirstLoggedMin + f.MinStartsWritten + 1)) +
                        " DOWN");
            }
        }
        f.LastLoggedMin = last;
        f.LastProcessMin = last;
        if (f.StoredLastProcessMin < f.FirstLoggedMin || f.StoredLastProcessMin > last)
            f.StoredLastProcessMin = last;
        const int64_t field = std::clamp<int64_t>(last, 0, 0xFFFFFFFF);
        WriteHeaderField(s, f, 260, field, 4);
        WriteHeaderField(s, f, 276, field, 4);
    }

    if (scan.MetEnd && f.FileType == ftZB1 && scan.Clicks > 0)
        WriteHeaderField(s, f, 128, std::min<int64_t>(scan.Clicks, 0xFFFFFFFF), 4);
}

} // namespace zebo
