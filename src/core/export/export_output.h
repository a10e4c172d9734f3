#pragma once

#include "core/export/export_controls.h"

#include "core/shell/system_critical_scope.h"

#include <string>
#include <string_view>

namespace zebo {

class UserInterface;

// The output of the data export: a text file written in blocks under a temporary name, or the
// Results list. Used by the export itself; callers finish the output with FinishExportOutput
// (data_export.h).

// Creates the output text file `finalName` (under its temporary name). False, with the
// failure reported as the export reports it, when it cannot be created; a failure other than a
// missing folder goes to the Errors list after `errorPrefix`.
bool CreateExportOutput(TExportSession& s, UserInterface& ui, const std::string& finalName,
                        const std::string& errorPrefix = "ExpData file IO error ");

// One line (without its line end) to the output in use: the text file when one is open, else
// the Results list. False once a write has failed.
bool WriteExportLine(TExportSession& s, std::string_view line);

// A long export's state on every way out: busy (the batch-running flag), key preview off, the
// machine kept awake; the previous state comes back at the end.
class TExportBusyScope {
public:
    TExportBusyScope(TExportSession& s, UserInterface& ui)
        : s_(s), awake_(ui), batch_(s.BatchRunning), keys_(s.KeyPreview) {
        s_.BatchRunning = true;
        s_.KeyPreview = false;
    }
    ~TExportBusyScope() {
        s_.BatchRunning = batch_;
        s_.KeyPreview = keys_;
    }
    TExportBusyScope(const TExportBusyScope&) = delete;
    TExportBusyScope& operator=(const TExportBusyScope&) = delete;

private:
    TExportSession& s_;
    TSystemCriticalScope awake_;
    bool batch_;
    bool keys_;
};

// Whether a path names a ZB3 file, whatever the case of its extension.
bool IsZB3Path(const std::string& path);

} // namespace zebo
