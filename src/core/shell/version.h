#pragma once

namespace zebo {

// The program's version as users and data files know it.
inline constexpr const char* kZeboVersionText = "2.048";

} // namespace zebo
