#include "land/water/subbasin_aggregation.hpp"

namespace molv {

void aggregate_hrus_into_subbasin() {}
float compute_hourly_air_temperature(int32_t, int32_t) { return 0.0f; }

}  // namespace molv
