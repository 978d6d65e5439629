#include "land/water/hru_day.hpp"

#include "state/model_state.hpp"

namespace molv {

void simulate_subbasin_hrus_day() {}
void reset_hru_daily_state() {}
bool is_open_water_hru(int32_t) { return false; }
float open_water_pet_mm(float, float) { return 0.0f; }
float updated_retention_mm(int32_t, float retention_mm, float, float, float, float, float, float,
                           float, float, float) {
  return retention_mm;
}

}  // namespace molv
