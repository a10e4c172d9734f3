#pragma once

#include "core/shell/text_list.h"

#include <cstdint>
#include <string>

namespace zebo {

inline constexpr const char* kUploadLogHeader =
    "Event\tZebo\tLog_Mins\tLog_MB\tDelay\tDutyCyc\tSummary\tZBfile\tZB_mins\tZB_MB";

// The upload log: one tab-separated line per event. The fields after the event name (Zebo
// number, logged minutes, megabytes, start delay, OFF setting, summary) are gathered while the
// run starts and repeated in every line of the run.
class TUploadLog {
public:
    explicit TUploadLog(TTextList& memo) : memo_(memo) {}

    void AddHeaderIfEmpty() {
        if (memo_.Empty()) memo_.Add(kUploadLogHeader);
    }
    // Starts the fields with the Zebo number; the later fields add "\t" + value.
    void BeginFields(int zeboNumber) { fields_ = std::to_string(zeboNumber); }
    void AddField(const std::string& value) { fields_ += "\t" + value; }
    const std::string& Fields() const { return fields_; }

    void Add(const std::string& line) { memo_.Add(line); }
    // "error\t" + fields + "\t" + rest.
    void Error(const std::string& rest) { memo_.Add("error\t" + fields_ + "\t" + rest); }
    void File(const std::string& path, int64_t minutes, int64_t size);
    void EmptyFile(const std::string& path);
    void Stop(const std::string& path, int64_t minutes, int64_t size);

private:
    TTextList& memo_;
    std::string fields_;
};

// Bytes as "1.50 MB": GB above 1 GiB, MB above 1 MiB, bytes up to 1024, KB between.
std::string UploadSizeText(int64_t bytes, char decimalSeparator = '.');

} // namespace zebo
