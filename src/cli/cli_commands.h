#pragma once

#include <string>
#include <vector>

namespace zebo::cli {

// Each command takes its arguments (after the command's name) and returns the exit status.
int HeaderCommand(const std::vector<std::string>& args);

} // namespace zebo::cli
