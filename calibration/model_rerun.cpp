#include "calibration/model_rerun.hpp"

namespace molv {

void ParameterChangeTable::resize(int32_t n) {
  count = n;
  const std::size_t k = static_cast<std::size_t>(n > 0 ? n : 0);
  bounds.assign(2 * k, 0.0);
  code.assign(k, 0);
  unit_count.assign(k, 0);
  units.assign(k * max_parameter_units, 0);
  method.assign(k, 0);
  name.assign(k, FixedText<10>());
}

void rerun_model(const std::vector<double>&, const ParameterChangeTable&, int32_t, int32_t) {}

}  // namespace molv
