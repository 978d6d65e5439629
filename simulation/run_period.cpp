#include "simulation/run_period.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/master_control_lines.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/random_streams.hpp"
#include "common/text_io.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "land/crop_chem/soil_mixing.hpp"
#include "output/close_out.hpp"
#include "output/value_checks.hpp"
#include "routing/reach_processes.hpp"
#include "simulation/command_sequence.hpp"
#include "simulation/daily_resets.hpp"
#include "simulation/daily_weather.hpp"
#include "simulation/land_use_update.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t tree_plant_type = 7;

int32_t days_in_year(int64_t calendar_year) { return calendar_year % 4 == 0 ? 366 : 365; }

const Layout<Int> progress("(1X,\" Executing year \",I4)");

void write_progress_line() { console_output().write(progress, cur_sim_year); }

// Advances the 30-day windows of the water-table routine by one day.
void advance_30_day_window() {
  ++window_30_day_index;
  if (window_30_day_index > 30) window_30_day_index = 1;
}

void simulate_day(int32_t day) {
  cur_index = day;
  reset_daily_values();
  if (forecast_start_year == cur_year && forecast_start_day == cur_index) {
    switch_to_forecast_weather();
  }
  advance_30_day_window();
  const bool written = cur_sim_year > output_skip_years;
  if (written) ++basin_aa_month_day_count(cur_month);

  set_daily_weather();
  apply_due_land_use_updates();
  run_command_sequence();
  // Every day, printed or not: a value gone to NaN or infinity would be
  // carried into every later day.
  check_watershed_day_values();

  if (written) {
    close_day();
    if (soil_nutrient_print_flag == 1) write_soil_nutrient_daily_table();
  }
  // The month of the next day: after the last day of a whole year it is 1.
  cur_day = cur_index + 1;
  compute_month_from_day_of_year();
  if (written) close_month();
}

void simulate_year(int32_t years) {
  write_progress_line();
  reset_annual_accumulators();
  write_annual_summary_header();

  nonleap_flag = cur_year % 4 == 0 ? 0 : 1;
  const int32_t start_day =
      cur_sim_year == 1 && first_year_start_day >= 1 ? first_year_start_day : 1;
  const int32_t end_day =
      cur_sim_year == years && last_year_end_day >= 1 ? last_year_end_day : 366 - nonleap_flag;
  year_start_day = start_day;
  cur_day = start_day;
  compute_month_from_day_of_year();

  cur_index = start_day;
  for (int32_t day = start_day; day <= end_day; ++day) simulate_day(day);
  if (end_day >= start_day) cur_index = end_day + 1;

  advance_rotations_at_year_end();
}

[[noreturn]] void raise_day_error(int32_t line, int32_t value, const std::string& detail) {
  raise_input_error("file.cio", line, std::to_string(value), detail);
}

}  // namespace

void check_simulation_days() {
  if (num_sim_years < 1) return;
  const int32_t first_year_days = days_in_year(cur_year);
  const int32_t last_year_days = days_in_year(static_cast<int64_t>(cur_year) + num_sim_years - 1);
  // A day beyond 366 is refused already where "file.cio" is read.
  const auto beyond_its_year = [](const char* which, int64_t year, int32_t days,
                                  const char* day_taken) {
    return std::string("the day of year on which the run ") + which + " must be " +
           cio_line::day_of_year_allowed + " (" + std::to_string(year) + " has " +
           std::to_string(days) + " days; 0 or less: the " + day_taken + " day of the year)";
  };
  if (first_year_start_day > first_year_days) {
    raise_day_error(cio_line::first_day, first_year_start_day,
                    beyond_its_year("starts", cur_year, first_year_days, "first"));
  }
  if (last_year_end_day > last_year_days) {
    raise_day_error(cio_line::last_day, last_year_end_day,
                    beyond_its_year("ends", static_cast<int64_t>(cur_year) + num_sim_years - 1,
                                    last_year_days, "last"));
  }
  if (num_sim_years == 1 && first_year_start_day >= 1 && last_year_end_day >= 1 &&
      last_year_end_day < first_year_start_day) {
    raise_day_error(cio_line::last_day, last_year_end_day,
                    "in a one-year run the last day must not come before the first day (" +
                        std::to_string(first_year_start_day) + ")");
  }
}

void run_simulation_period() {
  const int32_t years = num_sim_years;  // taken once, at entry
  cur_sim_year = 1;
  if (years < 1) return;
  check_simulation_days();
  index_reach_irrigators();
  digest_management_schedules();
  for (; cur_sim_year <= years; ++cur_year, ++cur_sim_year) simulate_year(years);
}

void switch_to_forecast_weather() {
  forecast_active_flag = 1;
  precip_source = weather_source::generated;
  temperature_source = weather_source::generated;
  humidity_source = weather_source::generated;
  solar_source = weather_source::generated;
  wind_source = weather_source::generated;

  // A new cycle code per forecast run, so every run draws its own weather.
  random_generator_cycles += cur_run;
  init_random_streams();

  const int32_t subbasins = std::min(num_subbasins, wgn_tmax_mean.extent(2));
  const int32_t regions = wgn_fcst_tmax_mean.extent(2);
  for (int32_t s = 1; s <= subbasins; ++s) {
    const int32_t r = std::max(1, sub_forecast_region(s));
    if (r > regions) {
      raise_input_error(forecast_file_name.trimmed(), 0, std::to_string(r),
                        "subbasin " + std::to_string(s) +
                            " names a forecast region that the forecast statistics do not hold");
    }
    for (int32_t m = 1; m <= 12; ++m) {
      wgn_tmax_mean(m, s) = wgn_fcst_tmax_mean(m, r);
      wgn_tmin_mean(m, s) = wgn_fcst_tmin_mean(m, r);
      wgn_tmax_sd(m, s) = wgn_fcst_tmax_sd(m, r);
      wgn_tmin_sd(m, s) = wgn_fcst_tmin_sd(m, r);
      for (int32_t k = 1; k <= 3; ++k) {
        wgn_precip_stats(m, k, s) = wgn_fcst_precip_stats(m, k, r);
        wgn_wet_probabilities(k, m, s) = wgn_fcst_wet_probabilities(k, m, r);
      }
    }
  }
}

void advance_rotations_at_year_end() {
  const int32_t hrus = std::min(num_hrus, hru_rotation_year.extent(1));
  const int32_t rotation_slots = sched_plant_id.extent(1);
  const int32_t crop_slots = sched_plant_id.extent(2);
  const float completed_years = static_cast<float>(cur_sim_year);
  const bool printed_year = cur_sim_year > output_skip_years;
  for (int32_t j = 1; j <= hrus; ++j) {
    // Biological mixing of the soil layers by the soil organisms.
    if (hru_biomix_efficiency(j) > 0.001f) mix_soil_layers(j, hru_biomix_efficiency(j));

    // The rotation year and crop of the year just ended; outside the
    // schedule tables there is no crop to carry.
    const int32_t y = hru_rotation_year(j);
    const int32_t c = hru_crop_index(j);
    const bool in_schedule = y >= 1 && y <= rotation_slots && c >= 1 && c <= crop_slots;
    const int32_t p = in_schedule ? sched_plant_id(y, c, j) : 0;
    if (p >= 1 && p <= plant_db_type.extent(1) && plant_db_type(p) == tree_plant_type) {
      hru_tree_age(j) = std::min(hru_tree_age(j) + 1, plant_db_years_to_maturity(p));
    }

    int32_t n = y + 1;
    if (n > hru_rotation_years(j) || n > rotation_slots || n < 1) n = 1;
    hru_rotation_year(j) = n;
    hru_crop_index(j) = 1;
    hru_harv_op_counter(j) = 1;
    hru_till_op_counter(j) = 1;
    hru_cn_op_counter(j) = 1;

    // A crop growing across the year end goes on as the first crop of the
    // new rotation year; its season is counted, like its yields are summed,
    // only in a printed year.
    if (hru_growing_flag(j) == 1 && in_schedule) {
      sched_plant_id(n, 1, j) = sched_plant_id(y, c, j);
      sched_plant_maturity_heat_units(n, 1, j) = sched_plant_maturity_heat_units(y, c, j);
      sched_harvest_index_target(n, 1, j) = sched_harvest_index_target(y, c, j);
      digest_first_crop(j);
      if (printed_year) ++crop_season_count(y, c, j);
    }

    // Nitrogen target of each crop slot: the running mean over the simulated
    // years of the nitrogen in its harvests.
    const int32_t slots = std::min(max_crops_per_year, crop_slots);
    for (int32_t k = 1; k <= slots; ++k) {
      sched_plant_target_n_kg_ha(n, k, j) =
          (completed_years * sched_plant_target_n_kg_ha(n, k, j) + crop_harvest_n_kg_ha(n, k, j)) /
          (completed_years + 1.0f);
    }
  }
}

}  // namespace molv
