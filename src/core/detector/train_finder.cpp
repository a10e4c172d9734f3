#include "train_finder.h"

namespace zebo {

TFindTrainsStatus FindTrains(const TFindTrainsInput& /*in*/, TFindTrainsOutput& /*out*/,
                             Session& /*session*/, UserInterface& /*ui*/) {
    return TFindTrainsStatus::NotBuilt;
}

} // namespace zebo
