// Whole runs of the example watershed and its two routing configurations,
// with the balances of every reach-day and reservoir-day checked as the
// route and reservoir commands finish them: channel water, bank storage,
// sediment, the hourly outflows against the day, the reservoir water and
// the reservoir pesticide; then every printed line of "output.rch" against
// the reach's channel and bank storages. Each run sizes the state by the
// dimension pre-pass, so it runs in a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "main/run_watershed_model.hpp"
#include "routing/reservoir_processes.hpp"
#include "routing/routed_day_observer.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"

namespace molv {
namespace {

int balance_faults = 0;
int reach_days = 0;
int reservoir_days = 0;
int reach_irrigation_days = 0;
int reservoir_irrigation_days = 0;
int withdrawal_days = 0;

// What a reach-day leaves in the state, for the table check after the run.
struct ReachDay {
  int32_t day_of_year;
  float start_storage_m3, end_storage_m3, start_bank_m3, end_bank_m3;
  float bank_evap_capacity_m3, bank_recession, deep_fraction, irrigation_m3;
  float withdrawal_m3, withdrawal_demand_m3;
};
std::map<int32_t, std::vector<ReachDay>> reach_record;

void check_balance(float error, float scale, float floor, const char* what) {
  if (std::fabs(error) <= 1e-5f * scale + floor) return;
  if (++balance_faults <= 10) {
    std::fprintf(stderr, "%s: reach/reservoir %d, day %d of year %d: off by %g of %g\n", what,
                 cur_cmd_inum1, cur_day, cur_year, static_cast<double>(error),
                 static_cast<double>(scale));
  }
}

float inflow_of_day(int32_t slot, int32_t location) {
  if (!uses_hourly_routing()) return hyd_storage(slot, location);
  float sum = 0.0f;
  for (int32_t h = 1; h <= 24; ++h) sum += hyd_storage_hourly(slot, location, h);
  return sum;
}

void check_reach_day() {
  ++reach_days;
  if (reach_irrigation_m3 > 0.0f) ++reach_irrigation_days;
  if (reach_withdrawal_m3 > 0.0f) ++withdrawal_days;
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const int32_t out = cur_cmd_ic;
  const float g = 1.0f - cur_cmd_real_arg;
  // The bank can evaporate at most this much today (m3).
  const float bank_evap_capacity = std::max(
      0.0f, ch_bank_revap_coef(r) * sub_day_pet_mm(r) * ch_length_km(r) * ch_width_m(2, r));
  // The water-use file's withdrawal of the month (10^4 m3 a day).
  const float demand = sub_wuse_reach_1e4_m3(cur_month, r) * 10000.0f;
  reach_record[r].push_back({cur_index, reach_start_storage_m3, ch_storage_m3(r),
                             reach_start_bank_storage_m3, ch_bank_storage_m3(r), bank_evap_capacity,
                             ch_bank_recession_factor(r), basin_trans_loss_deep_fraction,
                             reach_irrigation_m3, reach_withdrawal_m3, demand});
  // An hourly run routes the hourly inflows.
  const float inflow_m3 = g * inflow_of_day(hyd_slot::water_m3, in);
  const float scale = reach_start_storage_m3 + inflow_m3 + reach_start_bank_storage_m3;
  check_balance(
      reach_start_storage_m3 + inflow_m3 -
          (reach_outflow_m3 - reach_bank_return_m3 + ch_storage_m3(r) + reach_trans_loss_m3 +
           reach_evap_m3 + reach_irrigation_m3 + reach_withdrawal_m3),
      scale, 1e-6f, "reach water");
  check_balance(reach_start_bank_storage_m3 +
                    (1.0f - basin_trans_loss_deep_fraction) * reach_trans_loss_m3 -
                    reach_bank_evap_m3 - reach_bank_return_m3 - ch_bank_storage_m3(r),
                scale, 1e-6f, "bank storage");
  const float sed_in = g * inflow_of_day(hyd_slot::sediment_t, in);
  const float eroded = ch_day_sums(reach_day_slot::bank_erosion_t, r) +
                       ch_day_sums(reach_day_slot::bed_erosion_t, r);
  const float sed_end = ch_sed_storage_t(r) + ch_channel_deposit_t(r) + ch_floodplain_deposit_t(r);
  check_balance(
      reach_start_sed_t + sed_in + eroded - reach_sed_out_t - reach_sed_withdrawn_t - sed_end,
      reach_start_sed_t + sed_in + eroded, 2e-5f, "reach sediment");
  if (uses_hourly_routing()) {
    float water = 0.0f;
    for (int32_t h = 1; h <= 24; ++h) water += hyd_storage_hourly(hyd_slot::water_m3, out, h);
    check_balance(water - reach_outflow_m3, reach_outflow_m3, 1e-6f, "hourly outflows");
    for (int32_t k : {hyd_slot::org_n_kg, hyd_slot::no3_kg, hyd_slot::min_p_kg, hyd_slot::nh4_kg,
                      hyd_slot::cbod_kg, hyd_slot::dis_ox_kg, hyd_slot::pest_sol_mg}) {
      float sum = 0.0f;
      for (int32_t h = 1; h <= 24; ++h) sum += hyd_storage_hourly(k, out, h);
      check_balance(sum - hyd_storage(k, out), hyd_storage(k, out), 1e-6f, "hourly slots");
    }
  }
}

void check_reservoir_day() {
  const int32_t r = cur_cmd_inum1;
  if (!reservoir_in_operation(r)) return;
  ++reservoir_days;
  if (day_res_irrigation_m3 > 0.0f) ++reservoir_irrigation_days;
  const float end = res_volume_m3(r);
  const float scale = day_res_start_volume_m3 + day_res_in_m3 + day_res_precip_m3;
  check_balance(day_res_start_volume_m3 + day_res_precip_m3 + day_res_in_m3 - day_res_evap_m3 -
                    day_res_seep_m3 - day_res_out_m3 -
                    (1.0f - res_withdrawal_return_fraction(r)) * day_res_withdrawal_m3 -
                    day_res_irrigation_m3 - end,
                scale, 1e-6f, "reservoir water");
  const float pest_end = res_pest_mass_mg(r) + res_bed_pest_mass_mg(r);
  const float pest_out = reach_sol_pest_out_conc + reach_sorbed_pest_out_conc;
  check_balance(day_res_start_pest_mg + day_res_pest_in_mg - reach_pest_reacted_mg -
                    reach_pest_volatilized_mg - reach_pest_buried_mg - reach_bed_pest_reacted_mg -
                    pest_out - pest_end,
                day_res_start_pest_mg + day_res_pest_in_mg, 1e-6f, "reservoir pesticide");
}

// Column of the field labelled `label` in the run's "rch.dat" (1-based).
int32_t reach_column(const std::string& label) {
  std::ifstream in("rch.dat");
  std::string name;
  int32_t column = 0, width = 0;
  while (in >> name >> column >> width) {
    if (name == label) return column;
  }
  return 0;
}

// Every daily line of "output.rch" against the storages the route command
// left: the water in, out, evaporated and lost to the bed as printed (m3/s,
// four digits) must account for the change of the channel and bank
// storages together, with the deep share of the loss, the bank
// evaporation, the water taken by irrigation and the withdrawal of the
// water-use file (the whole demand while the reach still flows); and the
// bank must end at its recession share of what it held before returning
// water. Returns the number of faults.
int check_reach_table() {
  const int32_t c_in = reach_column("FLOW_INcms");
  const int32_t c_out = reach_column("FLOW_OUTcms");
  const int32_t c_evap = reach_column("EVAPcms");
  const int32_t c_loss = reach_column("TLOSScms");
  if (c_in == 0 || c_out == 0 || c_evap == 0 || c_loss == 0) {
    std::fprintf(stderr, "rch.dat lacks the flow columns\n");
    return 1;
  }
  auto field = [](const std::string& line, int32_t column) {
    return std::stof(line.substr(static_cast<std::size_t>(column - 1), 12)) * 86400.0f;
  };
  std::map<int32_t, std::size_t> next;
  int faults = 0, lines = 0;
  std::ifstream table("output.rch");
  std::string line;
  while (std::getline(table, line)) {
    if (line.rfind("REACH", 0) != 0) continue;
    ++lines;
    const int32_t r = std::stoi(line.substr(5, 5));
    const int32_t day = std::stoi(line.substr(20, 6));
    std::vector<ReachDay>& days = reach_record[r];
    const std::size_t k = next[r]++;
    if (k >= days.size() || days[k].day_of_year != day) {
      if (++faults <= 10) std::fprintf(stderr, "unexpected line: %s\n", line.c_str());
      continue;
    }
    const ReachDay& d = days[k];
    const float in = field(line, c_in), out = field(line, c_out);
    const float evap = field(line, c_evap), loss = field(line, c_loss);
    // A reach still flowing after its withdrawal gave the whole demand of
    // the water-use file; one left dry gave at most that.
    const float withdrawal = out > 0.0f ? d.withdrawal_demand_m3 : d.withdrawal_m3;
    if (d.withdrawal_m3 > d.withdrawal_demand_m3 * (1.0f + 1e-6f) && ++faults <= 10) {
      std::fprintf(stderr, "reach %d day %d: %g m3 withdrawn of a demand of %g m3\n", r, day,
                   static_cast<double>(d.withdrawal_m3),
                   static_cast<double>(d.withdrawal_demand_m3));
    }
    const float bank_before_evap = d.start_bank_m3 + (1.0f - d.deep_fraction) * loss;
    const float bank_evap = std::min(d.bank_evap_capacity_m3, bank_before_evap);
    const float error = d.start_storage_m3 + d.start_bank_m3 + in - out - evap -
                        d.deep_fraction * loss - bank_evap - d.irrigation_m3 - withdrawal -
                        d.end_storage_m3 - d.end_bank_m3;
    const float printed = in + out + evap + loss;
    const float stored = d.start_storage_m3 + d.end_storage_m3 + d.start_bank_m3 + d.end_bank_m3 +
                         d.irrigation_m3 + withdrawal;
    // Each printed field carries four digits: 5e-4 of itself at most.
    if (std::fabs(error) > 6e-4f * printed + 2e-5f * stored + 1e-3f && ++faults <= 10) {
      std::fprintf(stderr, "reach %d day %d: storages and output.rch differ by %g m3\n", r, day,
                   static_cast<double>(error));
    }
    const float bank_error =
        d.end_bank_m3 - d.bank_recession * std::max(0.0f, bank_before_evap - bank_evap);
    if (std::fabs(bank_error) > 6e-4f * loss + 2e-5f * (d.start_bank_m3 + d.end_bank_m3) + 1e-3f &&
        ++faults <= 10) {
      std::fprintf(stderr, "reach %d day %d: bank storage off by %g m3\n", r, day,
                   static_cast<double>(bank_error));
    }
  }
  for (const auto& [r, days] : reach_record) {
    if (next[r] != days.size()) {
      std::fprintf(stderr, "reach %d: %zu lines for %zu days\n", r, next[r], days.size());
      ++faults;
    }
  }
  std::fprintf(stderr, "%d lines of output.rch, %d faults\n", lines, faults);
  return faults;
}

[[noreturn]] void run_checked(const std::string& variant) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
  const fs::path dir =
      fs::temp_directory_path() / ("molv_routed_" + variant + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const fs::path& source : {examples, examples / variant}) {
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.is_regular_file()) {
        fs::copy_file(entry.path(), dir / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
      }
    }
    if (variant.empty()) break;
  }
  fs::current_path(dir);
  reach_day_observer = check_reach_day;
  reservoir_day_observer = check_reservoir_day;
  const int status = run_watershed_model();
  const int table_faults = status == 0 ? check_reach_table() : 0;
  std::fprintf(stderr,
               "%d reach-days, %d reservoir-days, %d faults; irrigation %d, %d; withdrawal %d\n",
               reach_days, reservoir_days, balance_faults, reach_irrigation_days,
               reservoir_irrigation_days, withdrawal_days);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  // Three years of three reaches and one reservoir.
  bool counted = reach_days == 3 * 3 * 365 && reservoir_days == 3 * 365;
  // The channel options irrigate from reach 1 and the reservoir and take a
  // withdrawal from reach 3 in the second half of every year.
  if (variant == "channel-options") {
    counted = counted && reach_irrigation_days > 0 && reservoir_irrigation_days > 0 &&
              withdrawal_days >= 3 * 184;
  }
  std::exit(status != 0 ? 10 + status
                        : (balance_faults > 0 || table_faults > 0 || !counted ? 1 : 0));
}

class RoutedExampleBalanceDeathTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RoutedExampleBalanceDeathTest, EveryReachDayAndReservoirDayBalances) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_checked(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Configurations, RoutedExampleBalanceDeathTest,
                         ::testing::Values("", "hourly-routing", "channel-options"));

}  // namespace
}  // namespace molv
