#pragma once

#include "core/datafiles/file_rec.h"

#include "core/shell/text_helpers.h"

#include <string>

namespace zebo {

struct TSlotState;
class UserInterface;

// The file information lists that opening builds, one step each.

// Meta[4]: processor and logic versions and the hardware identifiers.
void AddHardwareLines(TFileRec& f, const THeader& h);

// The ZB3 statistics of the header (ZB3 files of version 2).
void ReadZB3Statistics(TFileRec& f, const THeader& h);
// Meta[1] validation warnings and Meta[2] site conditions of a ZB3 file of version 2.
void AddZB3Warnings(TFileRec& f, const TFormatSettings& fs);

// Meta[0]: the Zebo, the running time and the logging time.
void AddRunningLines(TFileRec& f, const THeader& h, const TFormatSettings& fs);
// Estimates nAllClxPerMin when the header has none; Meta[0] gets the click lines unless a
// batch runs.
void AddClickRateLines(TFileRec& f, bool batchRunning, const TFormatSettings& fs);

// Meta[3]: the logger settings, with the registered-gain check. Sets Filter and Gain.
void AddSettingsLines(TSlotState& s, UserInterface& ui, TFileRec& f, const TLoggerSettings& set);

} // namespace zebo
