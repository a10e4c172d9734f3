#pragma once

// The record codecs of the three file types, for code that handles all of them.
#include "core/datafiles/zb1_format.h"
#include "core/datafiles/zb2_format.h"
#include "core/datafiles/zb3_format.h"
