// Feeds arbitrary text to the registered-gain list parser.
#include "core/shell/registered_gains.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const zebo::TRegisteredGains g = zebo::ParseRegisteredGains(text);
    if (g.Gains.size() > 9999 + 1000) __builtin_trap(); // the table never grows past its cap
    return 0;
}
