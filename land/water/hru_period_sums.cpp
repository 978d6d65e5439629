#include "land/water/hru_period_sums.hpp"

namespace molv {

void accumulate_hru_outputs() {}

}  // namespace molv
