/*
 * Formats upload sizes for the log and builds the lines for file, empty-file and STOP events, each
 * carrying the fields gathered while the run started.
 */
#include "core/sdcard/upload_log.h"

#include "core/shell/text_helpers.h"

#include <cstdio>

namespace zebo {

std::string UploadSizeText(int64_t bytes, char decimalSeparator) {
    double value = static_cast<double>(bytes);
    const char* unit = " KB";
    // Example: 1,572,864 bytes is above 1 MiB but not above 1 GiB, so it shows as "1.50 MB";
    // exactly 1024 shows as "1024.00 bytes".
    if (bytes > 1'073'741'824) {
        value /= 1'073'741'824.0;
        unit = " GB";
    } else if (bytes > 1'048'576) {
        value /= 1'048'576.0;
        unit = " MB";
    } else if (bytes <= 1024) {
        unit = " bytes";
    } else {
        value /= 1024.0;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    for (char& c : out)
        if (c == '.') c = decimalSeparator;
    return out + unit;
}

void TUploadLog::File(const std::string& path, int64_t minutes, int64_t size) {
    memo_.Add("file\t" + fields_ + "\t" + path + "\t" + std::to_string(minutes) + "\t" +
              UploadSizeText(size));
}

void TUploadLog::EmptyFile(const std::string& path) {
    memo_.Add("file\t" + fields_ + "\t" + path + "\tno data\tdeleted");
}

void TUploadLog::Stop(const std::string& path, int64_t minutes, int64_t size) {
    // Unlike File, this gives the size in whole MiB, rounded down, and the time as DurationText.
    memo_.Add("STOP\t" + fields_ + "\t" + path + "\t" + DurationText(minutes) + "\t" +
              std::to_string(size / 1'048'576) + "\tUpload terminated by STOP button:");
}

} // namespace zebo
