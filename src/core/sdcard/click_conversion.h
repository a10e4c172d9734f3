#pragma once

#include <cstdint>

namespace zebo {

// The logger writes 10-byte raw click records and 6-byte minute markers to its card; the upload
// turns them into 10-byte ZB1 records. A raw click's time is the tick at which the click ended.
inline constexpr int kRawClickBytes = 10;
inline constexpr int kMarkerBytes = 6;
inline constexpr uint8_t kMarkerByte = 254;

// The envelope encoding of a logger: 0 below Zebo 401, 1 for 401..488, 2 from 489.
int HardwareGeneration(int zeboNumber);

// One raw click (s[0..9]) into a ZB1 click record. `nextAmplitude` is byte 7 of the next raw
// record (the byte 10 places on), or -1 when that byte lies beyond the data read; it decides
// whether a clipped amplitude of 255 is kept (the click after it is clipped too) or stored as
// 254.
void ConvertRawClick(const uint8_t* s, int nextAmplitude, int generation, uint8_t* out);

// A minute marker (m[0..5]) into a ZB1 minute record: temperature and angle only; the logger's
// minute counter is not kept, since a ZB1 minute is counted from the file's first minute.
void ConvertMinuteMarker(const uint8_t* m, uint8_t* out);

// The kHz a raw click's duration count and cycles give before the end-period code stands in
// for values of 220 and more (exposed for the simulator, which inverts it).
int RawDurationKHz(int cycles, int durationCount);

} // namespace zebo
