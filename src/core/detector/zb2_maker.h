#pragma once

#include "core/detector/detector_params.h"

#include "core/datafiles/file_format.h"
#include "core/datafiles/header.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TSlotState;
class UserInterface;

// The open ZB1 file as the ZB2 maker needs it: where it is, its header, and the values that
// opening a file derives from the header (switch angle range, the logger's minute click limit).
struct TZB1Source {
    std::string Path;
    THeader Header;
    THeaderGeometry Geometry;
    int SwitchNmin = 0;
    int SwitchNmax = 110;
    int FileClickLimit = 65'536;
    int64_t FileSize = 0;
};

// The source values as opening the file sets them (no "use default cycle" override).
TZB1Source ZB1SourceFromHeader(const std::string& path, const THeader& header, int64_t fileSize);

struct TZB2MakerResult {
    std::string ZB2Path; // empty when no ZB2 file was written
    bool Stopped = false;
    std::vector<int64_t> MinStarts; // the ZB2 minute index: each minute record, then the end
    int64_t Minutes = 0;
    int64_t ClicksRead = 0;
    int64_t ClicksWritten = 0;
    int64_t LoggingMinutes = 0;
    int64_t HighFreqClicks = 0;
    int64_t FreeClicks = 0;   // "Fr"
    int64_t SonarMinutes = 0; // "Son"
    int SonarStarts = 0;
    std::string ShowAsLblText; // "Fr n\t  Son m", shown in administrator mode
};

// Makes the ZB2 file beside the ZB1 file: per minute the raw filters, the time correction and
// the band analysis, then the end marker, the header counts, the ".z2m" map and the ".sn2"
// sonar start list. The file is written under a temporary name and renamed when complete, so
// a failed write leaves no half file behind; STOP ends it early as a complete, shorter file.
TZB2MakerResult MakeZB2File(const TZB1Source& src, const TZB2MakerParams& params,
                            TSlotState& session, UserInterface& ui);

// The stop flag: STOP pressed in the window (polled through the interface) or set before.
bool JobStopped(TSlotState& session, UserInterface& ui);

} // namespace zebo
