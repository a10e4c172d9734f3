#pragma once

#include "core/datafiles/header.h"

#include <string>
#include <utility>
#include <vector>

namespace zebo {

// The named fields of a header as (name, value) text pairs, for listings: the fields the
// file's type carries, texts converted to UTF-8 and cleaned up as when a file is opened,
// minute numbers as numbers, and the logger settings in the file's layout.
std::vector<std::pair<std::string, std::string>> HeaderFieldList(const THeader& h, TFileType type);

} // namespace zebo
