// The daily command sequence and its add, transfer and structure commands,
// on small hand-made command tables over the test state (12 storage
// locations, 4 reach slots, 1 reservoir).
#include "simulation/command_sequence.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/input_error.hpp"
#include "simulation/command_line_checks.hpp"
#include "simulation/network_commands.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/simulation_state_fixture.hpp"

using namespace molv;

namespace {

struct Row {
  int32_t code;
  int32_t ic;
  int32_t inum1 = 0;
  int32_t inum2 = 0;
  int32_t inum3 = 0;
  float real_arg = 0.0f;
  int32_t gis_code = 0;
  int32_t transfer_no = 0;
};

// The command table: the given rows, then the closing row with code 0.
void set_command_table(std::initializer_list<Row> rows) {
  int32_t i = 0;
  for (const Row& r : rows) {
    ++i;
    cmd_icode(i) = r.code;
    cmd_ic(i) = r.ic;
    cmd_inum1(i) = r.inum1;
    cmd_inum2(i) = r.inum2;
    cmd_inum3(i) = r.inum3;
    cmd_real_arg(i) = r.real_arg;
    cmd_gis_code(i) = r.gis_code;
    cmd_transfer_no(i) = r.transfer_no;
  }
  cmd_icode(i + 1) = 0;
}

// The current-command scalars, as the sequence sets them for one row.
void set_current_command(const Row& r) {
  cur_cmd_icode = r.code;
  cur_cmd_ic = r.ic;
  cur_cmd_inum1 = r.inum1;
  cur_cmd_inum2 = r.inum2;
  cur_cmd_inum3 = r.inum3;
  cur_cmd_real_arg = r.real_arg;
  cur_cmd_gis_code = r.gis_code;
  cur_cmd_transfer_no = r.transfer_no;
}

void set_slots(int32_t location, std::initializer_list<std::pair<int32_t, float>> slots) {
  for (const auto& [k, v] : slots) hyd_storage(k, location) = v;
}

std::vector<float> location_values(int32_t location) {
  std::vector<float> v;
  for (int32_t k = 1; k <= hyd_slot::count; ++k) v.push_back(hyd_storage(k, location));
  return v;
}

constexpr int32_t slot_temp = hyd_slot::water_temp_c, slot_water = hyd_slot::water_m3,
                  slot_sed = hyd_slot::sediment_t, slot_no3 = hyd_slot::no3_kg,
                  slot_do = hyd_slot::dis_ox_kg, slot_bact_p = hyd_slot::bact_p,
                  slot_bact_lp = hyd_slot::bact_lp;

class CommandSequence : public molv::testing::PristineState {};

}  // namespace

TEST_F(CommandSequence, CodeZeroEndsTheDaySequence) {
  set_slots(1, {{slot_water, 10.0f}});
  set_slots(2, {{slot_water, 5.0f}});
  set_command_table({{5, 3, 1, 2}, {0, 0}, {5, 4, 1, 2}});
  run_command_sequence();
  EXPECT_FLOAT_EQ(hyd_storage(slot_water, 3), 15.0f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_water, 4), 0.0f);
  EXPECT_FLOAT_EQ(hyd_storage_running_sum(hyd_sum::water_m3, 4), 0.0f);
  EXPECT_EQ(cur_cmd_icode, 0);  // the closing row was the last one read
}

TEST_F(CommandSequence, RunningSumsTakeWaterSedimentNutrientsAndPesticides) {
  using namespace hyd_slot;
  const int32_t summed_slots[8] = {water_m3, sediment_t, org_n_kg,    org_p_kg,
                                   no3_kg,   min_p_kg,   pest_sol_mg, pest_sorb_mg};
  for (int32_t s = 0; s < 8; ++s)
    hyd_storage(summed_slots[s], 1) = 10.0f * static_cast<float>(s + 1);
  hyd_storage(hyd_slot::chla_kg, 1) = 99.0f;  // chlorophyll-a: not a running sum
  set_command_table({{5, 3, 1, 2}});
  run_command_sequence();
  run_command_sequence();
  for (int32_t s = 1; s <= 8; ++s) {
    EXPECT_FLOAT_EQ(hyd_storage_running_sum(s, 3), 20.0f * static_cast<float>(s)) << "sum " << s;
  }
}

// Which commands add the day's values of their location to its running sums:
// the add and record commands do; structure, transfer, no-action and unknown
// codes do not (and the last two leave their location alone).
TEST_F(CommandSequence, RunningSumsGrowOnlyAfterTheirCommands) {
  struct Case {
    const char* name;
    Row row;
    float water_per_day;  // expected growth of running sum 1 of location 3 per day
  };
  const Case cases[] = {
      {"add", {5, 3, 1, 2}, 40.0f},
      {"constant record", {11, 3, 1}, 100.0f},
      {"structure", {12, 3, 1, 0, 0, 2.0f}, 0.0f},
      {"transfer", {4, 3, 1, 1, 2, 0.5f, 1, 1}, 0.0f},
      {"no action", {15, 3, 1, 2}, 0.0f},
      {"unknown code", {42, 3, 1, 2}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    molv::testing::start_from_pristine_state();
    set_slots(1, {{slot_water, 30.0f}, {slot_sed, 1.0f}});
    set_slots(2, {{slot_water, 10.0f}});
    set_slots(3, {{slot_water, 7.0f}});
    rec_cnst_flow_m3(1) = 100.0f;
    cmd_transfer_month_begin(1) = 1;
    cmd_transfer_month_end(1) = 12;
    cmd_transfer_src_hyd(1) = 4;
    cur_month = 6;
    set_command_table({c.row});
    run_command_sequence();
    run_command_sequence();
    EXPECT_FLOAT_EQ(hyd_storage_running_sum(hyd_sum::water_m3, 3), 2.0f * c.water_per_day);
    if (c.row.code == 15 || c.row.code == 42) {
      EXPECT_FLOAT_EQ(hyd_storage(slot_water, 3), 7.0f);
    }
  }
}

TEST_F(CommandSequence, ALocationWrittenFurtherDownIsReadAsYesterday) {
  set_slots(1, {{slot_water, 7.0f}});
  // Row 1 reads location 3 before row 2 writes it.
  set_command_table({{5, 5, 3, 4}, {12, 3, 1, 0, 0, 1.0f}});
  run_command_sequence();
  EXPECT_FLOAT_EQ(hyd_storage(slot_water, 5), 0.0f);
  run_command_sequence();
  EXPECT_FLOAT_EQ(hyd_storage(slot_water, 5), 7.0f);
}

TEST_F(CommandSequence, LocationsOutsideTheTableAreInputErrors) {
  const Row rows[] = {
      {5, 13, 1, 2},  // output location past the 12 locations
      {5, 3, 0, 2},   // first input 0
      {12, 3, -1},    // structure input negative
  };
  for (const Row& r : rows) {
    set_command_table({r});
    try {
      run_command_sequence();
      ADD_FAILURE() << "no error for code " << r.code;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), watershed_configuration_name()) << e.what();
    }
  }
}

// ---- Add (code 5) ----

TEST_F(CommandSequence, AddSumsLoadsAndWeightsTemperatureAndBacteriaByWater) {
  struct Input {
    float water, temp, bact_p, bact_lp, sed;
  };
  struct Case {
    const char* name;
    Input a, b;
    bool same_input;  // add location 1 to itself
    float water, temp, bact_p, bact_lp, sed;
  };
  const Case cases[] = {
      {"weighted", {30, 10, 100, 4, 1}, {10, 20, 200, 8, 2}, false, 40, 12.5f, 125, 5, 3},
      {"no water", {0, 15, 100, 4, 3}, {0, 10, 50, 2, 4}, false, 0, 0, 0, 0, 7},
      {"to itself", {5, 12, 80, 6, 2}, {}, true, 10, 12, 80, 6, 4},
      {"negative sum floored", {-5, 12, 80, 6, 2}, {2, 10, 50, 2, 1}, false, 0, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    molv::testing::start_from_pristine_state();
    set_slots(1, {{slot_water, c.a.water},
                  {slot_temp, c.a.temp},
                  {slot_bact_p, c.a.bact_p},
                  {slot_bact_lp, c.a.bact_lp},
                  {slot_sed, c.a.sed}});
    set_slots(2, {{slot_water, c.b.water},
                  {slot_temp, c.b.temp},
                  {slot_bact_p, c.b.bact_p},
                  {slot_bact_lp, c.b.bact_lp},
                  {slot_sed, c.b.sed}});
    hyd_storage(hyd_slot::unfilled_30, 3) = 5.0f;  // the output location is rewritten whole
    set_current_command({5, 3, 1, c.same_input ? 1 : 2});
    add_hydrographs();
    EXPECT_FLOAT_EQ(hyd_storage(slot_water, 3), c.water);
    EXPECT_FLOAT_EQ(hyd_storage(slot_temp, 3), c.temp);
    EXPECT_FLOAT_EQ(hyd_storage(slot_bact_p, 3), c.bact_p);
    EXPECT_FLOAT_EQ(hyd_storage(slot_bact_lp, 3), c.bact_lp);
    EXPECT_FLOAT_EQ(hyd_storage(slot_sed, 3), c.sed);
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::unfilled_30, 3), 0.0f);
  }
}

TEST_F(CommandSequence, AddIntoOneOfItsInputs) {
  set_slots(1, {{slot_water, 30.0f}, {slot_temp, 10.0f}, {slot_no3, 2.0f}});
  set_slots(2, {{slot_water, 10.0f}, {slot_temp, 20.0f}, {slot_no3, 1.0f}});
  set_current_command({5, 1, 1, 2});
  add_hydrographs();
  EXPECT_FLOAT_EQ(hyd_storage(slot_water, 1), 40.0f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_temp, 1), 12.5f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_no3, 1), 3.0f);
}

TEST_F(CommandSequence, AddOfHourlyValuesWithHourlyRouting) {
  rain_runoff_routing_option = routing_option::subdaily_hourly_routing;
  // Hour 5: too little water for a temperature; hour 6: weighted; hour 7:
  // the hourly water is summed without a floor; bacteria are hour amounts.
  hyd_storage_hourly(slot_water, 1, 5) = 0.05f;
  hyd_storage_hourly(slot_temp, 1, 5) = 9.0f;
  hyd_storage_hourly(slot_water, 2, 5) = 0.03f;
  hyd_storage_hourly(slot_temp, 2, 5) = 11.0f;
  hyd_storage_hourly(slot_water, 1, 6) = 1.0f;
  hyd_storage_hourly(slot_temp, 1, 6) = 10.0f;
  hyd_storage_hourly(slot_water, 2, 6) = 3.0f;
  hyd_storage_hourly(slot_temp, 2, 6) = 20.0f;
  hyd_storage_hourly(slot_bact_p, 1, 6) = 100.0f;
  hyd_storage_hourly(slot_bact_p, 2, 6) = 50.0f;
  hyd_storage_hourly(slot_water, 1, 7) = -2.0f;
  hyd_storage_hourly(slot_water, 2, 7) = 1.0f;
  hyd_storage_hourly(slot_temp, 3, 5) = 30.0f;  // yesterday's value in the output
  set_current_command({5, 3, 1, 2});
  add_hydrographs();
  EXPECT_FLOAT_EQ(hyd_storage_hourly(slot_temp, 3, 5), 0.0f);
  EXPECT_FLOAT_EQ(hyd_storage_hourly(slot_water, 3, 5), 0.08f);
  EXPECT_FLOAT_EQ(hyd_storage_hourly(slot_temp, 3, 6), 17.5f);
  EXPECT_FLOAT_EQ(hyd_storage_hourly(slot_bact_p, 3, 6), 150.0f);
  EXPECT_FLOAT_EQ(hyd_storage_hourly(slot_water, 3, 7), -1.0f);
}

// ---- Structure (code 12) ----

TEST_F(CommandSequence, OxygenSaturationOfFreshWater) {
  const std::pair<float, float> table[] = {
      {0.0f, 14.621f}, {10.0f, 11.288f}, {20.0f, 9.0925f}, {30.0f, 7.5589f}};
  for (const auto& [temp, saturation] : table) {
    EXPECT_NEAR(compute_oxygen_saturation_mg_l(temp), saturation, 0.002f) << temp << " deg C";
  }
  EXPECT_EQ(compute_oxygen_saturation_mg_l(-300.0f), 0.0f);
}

TEST_F(CommandSequence, StructureMovesOxygenTowardSaturation) {
  const float saturation = compute_oxygen_saturation_mg_l(20.0f);
  struct Case {
    const char* name;
    float coefficient, water_m3, oxygen_kg, expected_kg;
  };
  const Case cases[] = {
      {"coefficient 0 leaves the oxygen", 0.0f, 1000.0f, 5.0f, 5.0f},
      {"coefficient 1 leaves the oxygen", 1.0f, 1000.0f, 5.0f, 5.0f},
      {"coefficient 2 halves the deficit", 2.0f, 1000.0f, 5.0f,
       saturation - (saturation - 5.0f) / 2},
      {"supersaturated water moves down", 2.0f, 1000.0f, 13.0f,
       saturation + (13.0f - saturation) / 2},
      {"almost no water", 2.0f, 0.001f, 5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    molv::testing::start_from_pristine_state();
    set_slots(
        1,
        {{slot_temp, 20.0f}, {slot_water, c.water_m3}, {slot_do, c.oxygen_kg}, {slot_sed, 4.0f}});
    set_current_command({12, 2, 1, 0, 0, c.coefficient});
    apply_structure_aeration();
    EXPECT_NEAR(hyd_storage(slot_do, 2), c.expected_kg, 1e-4f);
    EXPECT_FLOAT_EQ(hyd_storage(slot_sed, 2), 4.0f);
    EXPECT_FLOAT_EQ(hyd_storage(slot_water, 2), c.water_m3);
    EXPECT_FLOAT_EQ(hyd_storage(slot_do, 1), c.oxygen_kg);  // the input is not changed
  }
}

TEST_F(CommandSequence, StructureAeratesEachHourWithHourlyRouting) {
  rain_runoff_routing_option = routing_option::subdaily_hourly_routing;
  const float saturation = compute_oxygen_saturation_mg_l(10.0f);
  hyd_storage_hourly(slot_temp, 1, 3) = 10.0f;
  hyd_storage_hourly(slot_water, 1, 3) = 100.0f;
  hyd_storage_hourly(slot_do, 1, 3) = 0.5f;  // 5 mg/L
  hyd_storage_hourly(slot_water, 1, 4) = 0.00005f;
  hyd_storage_hourly(slot_do, 1, 4) = 0.25f;
  hyd_storage_hourly(slot_no3, 1, 4) = 3.0f;
  set_current_command({12, 2, 1, 0, 0, 4.0f});
  apply_structure_aeration();
  EXPECT_NEAR(hyd_storage_hourly(slot_do, 2, 3), (saturation - (saturation - 5.0f) / 4) * 0.1f,
              1e-5f);
  EXPECT_FLOAT_EQ(hyd_storage_hourly(slot_do, 2, 4), 0.25f);  // too little water: copied
  EXPECT_FLOAT_EQ(hyd_storage_hourly(slot_no3, 2, 4), 3.0f);
}

// ---- Transfer (code 4) ----

namespace {

// Reach 1 stores `stored` m3 and let `outflow_m3` flow out today, held in
// location 6 with its loads; transfer row 1 runs from `begin` to `end`.
void set_transfer_source(float stored, float outflow_m3, int32_t begin, int32_t end) {
  ch_storage_m3(1) = stored;
  ch_day_sums(2, 1) = outflow_m3 / 86400.0f;
  ch_mon_sums(2, 1) = outflow_m3 / 86400.0f;
  ch_day_sums(6, 1) = 8.0f;  // sediment out, t
  ch_mon_sums(4, 1) = 8.0f;
  set_slots(6, {{slot_water, outflow_m3},
                {slot_sed, 8.0f},
                {slot_no3, 4.0f},
                {slot_temp, 15.0f},
                {slot_bact_p, 50.0f}});
  cmd_transfer_month_begin(1) = begin;
  cmd_transfer_month_end(1) = end;
  cmd_transfer_src_hyd(1) = 6;
}

}  // namespace

TEST_F(CommandSequence, TransferByRuleInsideItsMonths) {
  struct Case {
    const char* name;
    int32_t begin, end, month, rule;
    float argument;
    float moved;  // m3 from the storage of reach 1 (1000 m3, no outflow) to reach 2
  };
  const Case cases[] = {
      {"fraction", 1, 12, 6, 1, 0.5f, 500.0f},
      {"outside the months", 4, 9, 1, 1, 0.5f, 0.0f},
      {"window over the year end, January", 10, 3, 1, 1, 0.5f, 500.0f},
      {"window over the year end, June", 10, 3, 6, 1, 0.5f, 0.0f},
      {"equal months run every month", 5, 5, 11, 1, 0.5f, 500.0f},
      {"fraction above 1 takes what there is", 1, 12, 6, 1, 1.5f, 1000.0f},
      {"all above what must remain", 1, 12, 6, 2, 300.0f, 700.0f},
      {"remaining at or above the water", 1, 12, 6, 2, 1000.0f, 0.0f},
      {"amount", 1, 12, 6, 3, 250.0f, 250.0f},
      {"amount above the water", 1, 12, 6, 3, 5000.0f, 1000.0f},
      {"unknown rule", 1, 12, 6, 7, 250.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    molv::testing::start_from_pristine_state();
    set_transfer_source(1000.0f, 0.0f, c.begin, c.end);
    ch_storage_m3(2) = 10.0f;
    cur_month = c.month;
    set_current_command({4, 1, 1, 1, 2, c.argument, c.rule, 1});
    transfer_water();
    EXPECT_FLOAT_EQ(ch_storage_m3(1), 1000.0f - c.moved);
    EXPECT_FLOAT_EQ(ch_storage_m3(2), 10.0f + c.moved);
  }
}

TEST_F(CommandSequence, TransferFromAReservoirChangesNoStorageLocation) {
  res_volume_m3(1) = 2000.0f;
  set_transfer_source(0.0f, 864.0f, 1, 12);
  const std::vector<float> before = location_values(6);
  cur_month = 3;
  set_current_command({4, 2, 1, 1, 3, 500.0f, 3, 1});
  transfer_water();
  EXPECT_FLOAT_EQ(res_volume_m3(1), 1500.0f);
  EXPECT_FLOAT_EQ(ch_storage_m3(3), 500.0f);
  EXPECT_EQ(location_values(6), before);
}

TEST_F(CommandSequence, TransferTakesTheRestFromTheReachOutflowWithItsLoads) {
  // 200 m3 stored and 864 m3 flowing out; 632 m3 wanted: the storage and
  // half of the outflow go, and the outflow keeps half of its loads.
  set_transfer_source(200.0f, 864.0f, 1, 12);
  cur_month = 7;
  set_current_command({4, 1, 1, 2, 1, 632.0f, 3, 1});
  transfer_water();
  EXPECT_FLOAT_EQ(ch_storage_m3(1), 0.0f);
  EXPECT_FLOAT_EQ(res_volume_m3(1), 632.0f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_water, 6), 432.0f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_sed, 6), 4.0f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_no3, 6), 2.0f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_temp, 6), 15.0f);    // a temperature
  EXPECT_FLOAT_EQ(hyd_storage(slot_bact_p, 6), 50.0f);  // a concentration
  // The reach's outflow values of the day and the month follow.
  EXPECT_FLOAT_EQ(ch_day_sums(2, 1), 0.005f);
  EXPECT_FLOAT_EQ(ch_day_sums(6, 1), 4.0f);
  EXPECT_FLOAT_EQ(ch_mon_sums(2, 1), 0.005f);
  EXPECT_FLOAT_EQ(ch_mon_sums(4, 1), 4.0f);
}

TEST_F(CommandSequence, TransferNeverMovesMoreThanTheOutflowLocationHolds) {
  // The reach reports 864 m3 of outflow but its location holds 100 m3: the
  // destination receives only the water that left the source.
  set_transfer_source(0.0f, 864.0f, 1, 12);
  hyd_storage(slot_water, 6) = 100.0f;
  cur_month = 7;
  set_current_command({4, 1, 1, 1, 2, 864.0f, 3, 1});
  transfer_water();
  EXPECT_FLOAT_EQ(ch_storage_m3(2), 100.0f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_water, 6), 0.0f);
  EXPECT_FLOAT_EQ(hyd_storage(slot_sed, 6), 0.0f);
}

TEST_F(CommandSequence, TransferLinesThatNameNothingAreInputErrors) {
  const Row rows[] = {
      {4, 1, 1, 3, 2, 0.5f, 1, 1},    // destination kind 3
      {4, 1, 1, 0, 2, 0.5f, 1, 1},    // destination kind 0
      {4, 1, 1, 1, 9, 0.5f, 1, 1},    // destination reach 9
      {4, 1, 1, 2, 2, 0.5f, 1, 1},    // destination reservoir 2 (one reservoir)
      {4, 2, 3, 1, 2, 0.5f, 1, 1},    // source reservoir 3
      {4, 1, 0, 1, 2, 0.5f, 1, 1},    // source reach 0
      {4, 1, 1, 1, 2, 0.5f, 1, 101},  // transfer number past the 100 rows
  };
  for (const Row& r : rows) {
    molv::testing::start_from_pristine_state();
    set_transfer_source(1000.0f, 0.0f, 1, 12);
    cur_month = 6;
    set_current_command(r);
    EXPECT_THROW(transfer_water(), InputError)
        << "kind " << r.inum2 << " number " << r.inum3 << " source " << r.inum1;
  }
  // A reach source whose outflow location is none, and a line outside its
  // months: checked all the same.
  molv::testing::start_from_pristine_state();
  set_transfer_source(1000.0f, 0.0f, 1, 12);
  cmd_transfer_src_hyd(1) = 0;
  set_current_command({4, 1, 1, 1, 2, 0.5f, 1, 1});
  EXPECT_THROW(transfer_water(), InputError);
  set_transfer_source(1000.0f, 0.0f, 4, 5);
  cur_month = 9;
  set_current_command({4, 1, 1, 3, 2, 0.5f, 1, 1});
  EXPECT_THROW(transfer_water(), InputError);
}

// ---- Transfer: the water moves with what it carries ----

namespace {

// N and P (kg) the reaches, the reservoir and location 6 hold: the reaches'
// water at its concentrations, the reservoir's pools and the location's
// loads (the algae and chlorophyll-a are left out: none is set below).
struct HeldNP {
  double n = 0.0, p = 0.0;
};
HeldNP held_n_and_p() {
  auto sum = [](std::initializer_list<float> kg) {
    double total = 0.0;
    for (const float x : kg) total += static_cast<double>(x);
    return total;
  };
  HeldNP h;
  for (int32_t r = 1; r <= 4; ++r) {
    const double m3 = static_cast<double>(ch_storage_m3(r)) / 1000.0;
    h.n += sum({ch_orgn_mg_l(r), ch_nh4_mg_l(r), ch_no2_mg_l(r), ch_no3_mg_l(r)}) * m3;
    h.p += sum({ch_orgp_mg_l(r), ch_minp_mg_l(r)}) * m3;
  }
  h.n += sum({res_orgn_kg(1), res_nh3_kg(1), res_no2_kg(1), res_no3_kg(1)});
  h.p += sum({res_orgp_kg(1), res_minp_kg(1)});
  h.n += sum({hyd_storage(hyd_slot::org_n_kg, 6), hyd_storage(slot_no3, 6),
              hyd_storage(hyd_slot::nh4_kg, 6), hyd_storage(hyd_slot::no2_kg, 6)});
  h.p += sum({hyd_storage(hyd_slot::org_p_kg, 6), hyd_storage(hyd_slot::min_p_kg, 6)});
  return h;
}

// Reach r stores `m3` of water of 3 mg/L nitrate, 1 mg/L organic N and 0.5
// mg/L mineral P.
void store_reach_water(int32_t r, float m3) {
  ch_storage_m3(r) = m3;
  ch_no3_mg_l(r) = 3.0f;
  ch_orgn_mg_l(r) = 1.0f;
  ch_minp_mg_l(r) = 0.5f;
}

}  // namespace

TEST_F(CommandSequence, TransferredWaterTakesItsNAndPFromTheSourceToTheDestination) {
  struct Case {
    const char* name;
    Row command;         // code 4, source kind, source, destination kind, destination, ...
    float stored;        // m3 in reach 1 (the reach source)
    float outflow;       // m3 of reach 1's outflow in location 6 (4 kg of nitrate)
    float source_no3;    // mg/L (reach) or kg (reservoir) of nitrate the source keeps
    float source_water;  // m3 the source keeps
    float dest_water;    // m3 the destination holds after
    float dest_no3;      // mg/L (reach) or kg (reservoir) of nitrate there after
    float dest_minp;     // mg/L or kg of mineral P there after
    float outflow_no3;   // kg of nitrate location 6 keeps
  };
  // Reach 2 holds 1000 m3 of 0.5 mg/L nitrate; the reservoir 2000 m3 with 4
  // kg of nitrate and 1 kg of mineral P.
  const Case cases[] = {
      // Half of 1000 m3 leaves reach 1 with 1.5 kg nitrate and 0.25 kg P:
      // reach 2 holds 0.5 + 1.5 = 2 kg in 1500 m3.
      {"reach storage to a reach",
       {4, 1, 1, 1, 2, 0.5f, 1, 1},
       1000.0f,
       0.0f,
       3.0f,
       500.0f,
       1500.0f,
       2.0f / 1.5f,
       0.25f / 1.5f,
       4.0f},
      // All 200 m3 stored (0.6 kg nitrate, 0.1 kg P) and 432 of the 864 m3
      // flowing out (2 of its 4 kg of nitrate): 1000 + 632 m3 with 0.5 +
      // 0.6 + 2 = 3.1 kg.
      {"reach storage and outflow to a reach",
       {4, 1, 1, 1, 2, 632.0f, 3, 1},
       200.0f,
       864.0f,
       3.0f,
       0.0f,
       1632.0f,
       3.1f / 1.632f,
       0.1f / 1.632f,
       2.0f},
      // The same 632 m3 into the reservoir: 4 + 0.6 + 2 = 6.6 kg of
      // nitrate, 1 + 0.1 = 1.1 kg of P.
      {"reach storage and outflow to the reservoir",
       {4, 1, 1, 2, 1, 632.0f, 3, 1},
       200.0f,
       864.0f,
       3.0f,
       0.0f,
       2632.0f,
       6.6f,
       1.1f,
       2.0f},
      // A quarter of the reservoir (500 of 2000 m3) leaves with 1 kg nitrate
      // and 0.25 kg P: reach 2 holds 0.5 + 1 = 1.5 kg in 1500 m3.
      {"reservoir to a reach",
       {4, 2, 1, 1, 2, 500.0f, 3, 1},
       0.0f,
       0.0f,
       3.0f,
       1500.0f,
       1500.0f,
       1.0f,
       0.25f / 1.5f,
       4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    molv::testing::start_from_pristine_state();
    set_transfer_source(0.0f, c.outflow, 1, 12);
    store_reach_water(1, c.stored);
    ch_storage_m3(2) = 1000.0f;
    ch_no3_mg_l(2) = 0.5f;
    res_volume_m3(1) = 2000.0f;
    res_no3_kg(1) = 4.0f;
    res_minp_kg(1) = 1.0f;
    cur_month = 5;
    const HeldNP before = held_n_and_p();
    set_current_command(c.command);
    transfer_water();
    const HeldNP after = held_n_and_p();
    EXPECT_NEAR(after.n, before.n, 1e-5);
    EXPECT_NEAR(after.p, before.p, 1e-5);

    const bool from_reservoir = c.command.ic == 2;
    EXPECT_FLOAT_EQ(from_reservoir ? res_volume_m3(1) : ch_storage_m3(1), c.source_water);
    EXPECT_FLOAT_EQ(from_reservoir ? res_no3_kg(1) : ch_no3_mg_l(1), c.source_no3);
    if (c.command.inum2 == 1) {
      EXPECT_FLOAT_EQ(ch_storage_m3(2), c.dest_water);
      EXPECT_NEAR(ch_no3_mg_l(2), c.dest_no3, 1e-5f);
      EXPECT_NEAR(ch_minp_mg_l(2), c.dest_minp, 1e-6f);
    } else {
      EXPECT_FLOAT_EQ(res_volume_m3(1), c.dest_water);
      EXPECT_NEAR(res_no3_kg(1), c.dest_no3, 1e-5f);
      EXPECT_NEAR(res_minp_kg(1), c.dest_minp, 1e-6f);
    }
    EXPECT_NEAR(hyd_storage(slot_no3, 6), c.outflow_no3, 1e-6f);
  }
}

TEST_F(CommandSequence, TransferredWaterTakesItsSedimentPesticideAndBacteria) {
  // Reach 1: 1000 m3 holding 2 t of suspended sediment (0.5 t of it sand),
  // 30 mg/m3 of pesticide and persistent bacteria at 100; 400 m3 go to
  // reach 2, which holds 600 m3 of none: 0.8 t (0.2 t sand) and 12000 mg
  // reach it, 12000 / 1000 = 12 mg/m3, and bacteria at 100 x 400 / 1000 =
  // 40.
  set_transfer_source(1000.0f, 0.0f, 1, 12);
  ch_sed_storage_t(1) = 2.0f;
  ch_sand_storage_t(1) = 0.5f;
  ch_pest_conc(1) = 30.0f;
  ch_bactp(1) = 100.0f;
  ch_storage_m3(2) = 600.0f;
  cur_month = 5;
  set_current_command({4, 1, 1, 1, 2, 400.0f, 3, 1});
  transfer_water();
  EXPECT_FLOAT_EQ(ch_sed_storage_t(1), 1.2f);
  EXPECT_FLOAT_EQ(ch_sand_storage_t(1), 0.3f);
  EXPECT_FLOAT_EQ(ch_pest_conc(1), 30.0f);
  EXPECT_FLOAT_EQ(ch_bactp(1), 100.0f);
  EXPECT_FLOAT_EQ(ch_sed_storage_t(2), 0.8f);
  EXPECT_FLOAT_EQ(ch_sand_storage_t(2), 0.2f);
  EXPECT_FLOAT_EQ(ch_pest_conc(2), 12.0f);
  EXPECT_FLOAT_EQ(ch_bactp(2), 40.0f);

  // Half of a reservoir of 2000 m3 at 0.001 t/m3 of sediment and 600 mg of
  // pesticide goes to reach 3, empty: 1 t and 300 mg in 1000 m3; the
  // reservoir keeps its sediment concentration and 300 mg.
  molv::testing::start_from_pristine_state();
  set_transfer_source(0.0f, 0.0f, 1, 12);
  res_volume_m3(1) = 2000.0f;
  res_sed_conc_t_m3(1) = 0.001f;
  res_pest_mass_mg(1) = 600.0f;
  cur_month = 5;
  set_current_command({4, 2, 1, 1, 3, 0.5f, 1, 1});
  transfer_water();
  EXPECT_FLOAT_EQ(res_sed_conc_t_m3(1), 0.001f);
  EXPECT_FLOAT_EQ(res_pest_mass_mg(1), 300.0f);
  EXPECT_FLOAT_EQ(ch_storage_m3(3), 1000.0f);
  EXPECT_FLOAT_EQ(ch_sed_storage_t(3), 1.0f);
  EXPECT_FLOAT_EQ(ch_pest_conc(3), 0.3f);
}
