#include "output/close_out.hpp"

namespace molv {

void write_annual_summary_header() {}
void close_day() {}
void close_month() {}
void close_year() {}
void write_soil_nutrient_daily_table() {}

}  // namespace molv
