#include "land/water/hru_pothole.hpp"

namespace molv {

void simulate_hru_pothole() {}

}  // namespace molv
