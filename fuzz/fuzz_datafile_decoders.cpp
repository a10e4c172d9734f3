// Feeds arbitrary bytes to the header and record decoders as a data file of each type.
#include "core/datafiles/header.h"
#include "core/datafiles/header_fields.h"
#include "core/datafiles/zb1_format.h"
#include "core/datafiles/zb2_format.h"
#include "core/datafiles/zb3_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zebo;
    if (size < 1) return 0;
    // Byte 0 picks the type; with bit 7 set the rest are records behind a valid header, so
    // that the records are explored without first having to find a valid header.
    const TFileType type = static_cast<TFileType>(1 + (data[0] & 0x7F) % 3);
    const bool recordsOnly = (data[0] & 0x80) != 0;
    ++data;
    --size;

    THeader h = type == ftZB1 ? THeader::NewZB1() : THeader::NewZB23(type);
    std::vector<uint8_t> file;
    if (recordsOnly) {
        file.assign(h.Bytes.begin(), h.Bytes.begin() + h.Geometry().HeaderSize);
        file.insert(file.end(), data, data + size);
        data = file.data();
        size = file.size();
    }
    std::memcpy(h.Data(), data, std::min<size_t>(size, kMaxHeaderSize));
    const THeaderGeometry g = h.Geometry();
    if (HeaderGeometryProblem(type, h.Bytes[0], g)) return 0;
    volatile size_t sink = HeaderFieldList(h, type).size();
    sink = sink + h.LocationText().size() + h.NotesText().size();

    const size_t headerSize = static_cast<size_t>(g.HeaderSize);
    const size_t recBytes = static_cast<size_t>(g.RecBytes);
    if (size <= headerSize) return 0;
    const int version = h.ZB3version();
    for (size_t pos = headerSize; pos + recBytes <= size; pos += recBytes) {
        const uint8_t* rec = data + pos;
        const uint8_t cls = RecordClass(rec, static_cast<int>(recBytes));
        if (cls == rcMinute) {
            sink = sink + DecodeMinuteRec(rec, type, version).NClxInMin;
            // The train finder reads a ZB2 minute record whole.
            if (type == ftZB2) sink = sink + static_cast<size_t>(DecodeZB2MinuteRec(rec).NClxInMin);
        } else if (cls < rcDeleted) {
            switch (type) {
            case ftZB1:
                sink = sink + DecodeZB1Click(rec).Time;
                break;
            case ftZB2:
                sink = sink + DecodeZB2Click(rec, version).Own.ClDur;
                break;
            default:
                sink = sink + static_cast<size_t>(DecodeZB3Click(rec, version).NinTrain);
                break;
            }
        }
    }
    return 0;
}
