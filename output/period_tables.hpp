#pragma once

#include <cstdint>

// The monthly, yearly and average-annual writers of the HRU, impoundment,
// subbasin, reach and sediment tables, and the daily reach and sediment
// writers (the daily HRU, impoundment and subbasin writers are in
// land_day_tables.hpp). The average-annual writers receive the number of
// printed years the run sums were divided by; the monthly reach and sediment
// writers receive the printed days of the month.
namespace molv {

void write_hru_monthly_table();
void write_hru_annual_table();
void write_hru_average_annual_table(const float& years);

void write_impoundment_monthly_table();
void write_impoundment_annual_table();
void write_impoundment_average_annual_table(const float& years);

void write_subbasin_monthly_table();
void write_subbasin_annual_table();
void write_subbasin_average_annual_table(const float& years);

void write_reach_daily_table();
void write_reach_monthly_table(const int32_t& days);
// Sets days_in_period to the days of the year closed.
void write_reach_annual_table();
void write_reach_average_annual_table(const float& years);

void write_sediment_daily_table();
void write_sediment_monthly_table(const int32_t& days);
void write_sediment_annual_table();
void write_sediment_average_annual_table(const float& years);

}  // namespace molv
