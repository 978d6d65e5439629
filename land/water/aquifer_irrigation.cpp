#include "land/water/aquifer_irrigation.hpp"

namespace molv {

void apply_irrigation_water(const int32_t&, const float&) {}

float usable_irrigation_efficiency(const float&) { return 0.0f; }

float water_use_depth_mm(const float&, const float&) { return 0.0f; }

bool scheduled_aquifer_irrigation_due() { return false; }

void irrigate_scheduled_from_aquifer_or_outside() {}

void irrigate_auto_from_aquifer_or_outside() {}

void withdraw_monthly_water_use() {}

}  // namespace molv
