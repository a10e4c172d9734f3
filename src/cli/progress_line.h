#pragma once

#include <cstdint>
#include <string>

namespace zebo::cli {

// The time a job has left, at the rate so far: "0:42", "12:05", "3:04:10". Empty until the job
// has run a second and done something, as an earlier rate says little.
std::string TimeLeftText(int64_t done, int64_t total, double elapsedSeconds);

// The progress bar's line, "NAME [#######      ]  35%  1:02 left", in fewer than `width`
// columns (a terminal wraps a line that fills its last column): the bar narrows first, then the
// name loses its start to "...". `done` counts from 0 to `total`.
std::string ProgressLine(const std::string& name, int64_t done, int64_t total,
                         double elapsedSeconds, int width);

} // namespace zebo::cli
