/*
 * Gives the period-table writers empty bodies: a call returns at once, writes no line, changes no
 * state and ignores the day or year count it receives. Callers can therefore call these writers in
 * any order without an effect on later steps.
 */
#include "output/period_tables.hpp"

namespace molv {

void write_hru_monthly_table() {}
void write_hru_annual_table() {}
void write_hru_average_annual_table(const float&) {}
void write_impoundment_monthly_table() {}
void write_impoundment_annual_table() {}
void write_impoundment_average_annual_table(const float&) {}
void write_subbasin_monthly_table() {}
void write_subbasin_annual_table() {}
void write_subbasin_average_annual_table(const float&) {}
void write_reach_daily_table() {}
void write_reach_monthly_table(const int32_t&) {}
void write_reach_annual_table() {}
void write_reach_average_annual_table(const float&) {}
void write_sediment_daily_table() {}
void write_sediment_monthly_table(const int32_t&) {}
void write_sediment_annual_table() {}
void write_sediment_average_annual_table(const float&) {}

}  // namespace molv
