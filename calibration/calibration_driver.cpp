#include "calibration/calibration_driver.hpp"

namespace molv {

bool calibration_mode_is_built(int32_t mode) {
  return !(mode == 1 || (mode >= 2 && mode <= 6) || mode == 8 || mode == 9);
}

void run_calibration() {}

}  // namespace molv
