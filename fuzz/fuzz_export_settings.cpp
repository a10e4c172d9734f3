// Feeds arbitrary text to the export definition loader, as a ".zbe" file chosen by the user.
#include "core/export/export_settings.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/silent_user_interface.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zebo::Session s;
    zebo::StartUpFilters(s);
    zebo::TSilentUi ui;
    zebo::TExportSettingsExtras extras;
    zebo::LoadExportSettings(s, ui, extras, zebo::TIniFile::Parse(text));
    // Whatever the file says, every radio group names one of its items.
    const zebo::TExportControls& c = s.Export;
    if (c.ExpWhatRadioGp < 0 || c.ExpWhatRadioGp > 7 || c.ExpPeriodRadioGp < 0 ||
        c.ExpPeriodRadioGp > 5 || c.FileOrJotter < 0 || c.FileOrJotter > 1 ||
        c.ExportTimeFormatsGp < 0 || c.ExportTimeFormatsGp > 3 || c.DayOrMinGp < 0 ||
        c.DayOrMinGp > 1)
        __builtin_trap();
    return 0;
}
