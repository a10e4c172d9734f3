#pragma once

#include "core/export/export_controls.h"

#include <string>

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
bool WriteExportLine(TExportSession& s, const std::string& line);

} // namespace zebo
