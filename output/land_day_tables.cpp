#include "output/land_day_tables.hpp"

namespace molv {

// The table lines are not written yet: the land phase may call these already.
void write_hru_daily_table() {}
void write_impoundment_daily_table() {}
void write_subbasin_daily_table() {}

}  // namespace molv
