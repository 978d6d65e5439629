// The example watershed read as the program reads it at start-up, up to the
// end of the model initialisation: the command table, the counts, the
// record tables, the open record files, the area shares and drainage areas
// and the pesticides in use, against values worked out by hand from the
// example's files (examples/README.md). The state is sized by the
// dimension pre-pass, as the program sizes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/file_units.hpp"
#include "control/basin_parameters.hpp"
#include "control/dimension_prepass.hpp"
#include "control/management_databases.hpp"
#include "control/master_control_file.hpp"
#include "control/plant_database.hpp"
#include "control/rain_nitrogen_and_land_use.hpp"
#include "control/urban_septic_databases.hpp"
#include "control/watershed_water_quality.hpp"
#include "input/command_files.hpp"
#include "input/model_initialisation.hpp"
#include "input/watershed_configuration.hpp"
#include "state/model_state.hpp"
#include "tests/example_watershed_fixture.hpp"

namespace molv {
namespace {

void check(const bool& ok, const char* what, const int line) {
  if (ok) return;
  ADD_FAILURE_AT(__FILE__, line) << what;
}
#define EXAMPLE_CHECK(cond) check((cond), #cond, __LINE__)
#define EXAMPLE_NEAR(a, b) \
  check(std::fabs((a) - (b)) <= 1e-5f * std::fmax(1.0f, std::fabs(b)), #a " near " #b, __LINE__)

std::string next_line(TextInput& in) {
  std::string_view line;
  if (in.try_read_line(line) != ReadStatus::ok) return "(no line)";
  return std::string(line);
}

void check_example_input() {
  // Command table: 19 commands and the closing line fill its 20 rows.
  const int32_t expected_codes[20] = {1, 1,  1, 7, 5, 2,  13, 5, 2, 5,
                                      5, 11, 5, 8, 5, 10, 5,  2, 3, 0};
  EXAMPLE_CHECK(cmd_icode.extent(1) == 20);
  for (int32_t r = 1; r <= 20; ++r) {
    EXAMPLE_CHECK(cmd_icode(r) == expected_codes[r - 1]);
    EXAMPLE_CHECK(cmd_ic(r) == (r < 20 ? r : 0));
  }
  EXAMPLE_CHECK(num_subbasins == 3 && num_hrus == 7);
  EXAMPLE_CHECK(num_route_cmds == 3 && num_reservoir_cmds == 1);
  EXAMPLE_CHECK(sub_gis_code(1) == 101 && sub_gis_code(3) == 103);
  EXAMPLE_CHECK(hyd_subed(2) == 102 && hyd_subed(4) == 0);
  EXAMPLE_CHECK(sub_first_hru(3) == 6 && sub_num_hrus(3) == 2);
  EXAMPLE_NEAR(cmd_real_arg(16), 6.4f);  // Sorrel Brook, 6.4 km2

  // Records: creamery by month from January 2001 (2000 passed over), the
  // hatchery by year, the sewage works constant.
  EXAMPLE_CHECK(hyd_recmonps(4) == FixedText<10>("creamery"));
  EXAMPLE_CHECK(hyd_reccnstps(12) == FixedText<10>("sewage"));
  EXAMPLE_NEAR(rec_mon_flow_m3(1, 1, 1), 225.4f);
  EXAMPLE_NEAR(rec_mon_cbod_kg(1, 1, 1), 18.03f);
  EXAMPLE_NEAR(rec_mon_flow_m3(1, 3, 12), 234.3f);
  EXAMPLE_CHECK(rec_mon_flow_m3(1, 4, 1) == 0.0f);  // the file ends with 2003
  EXAMPLE_NEAR(rec_yr_flow_m3(1, 1), 3550.0f);
  EXAMPLE_NEAR(rec_yr_flow_m3(1, 2), 3300.0f);
  EXAMPLE_NEAR(rec_yr_disox_kg(1, 3), 30.6f);
  EXAMPLE_CHECK(rec_yr_flow_m3(1, 4) == 0.0f);
  EXAMPLE_NEAR(rec_cnst_flow_m3(1), 1900.0f);
  EXAMPLE_NEAR(rec_cnst_cmetal1_kg(1), 0.095f);
  // The day-by-day files wait at their first data line.
  EXAMPLE_CHECK(next_line(daily_record_file(1)).rfind("  1 2001 3104.0", 0) == 0);
  EXAMPLE_CHECK(next_line(external_inflow_file(1)).rfind("  1 2001 7020.0", 0) == 0);

  // Areas: 18.6 + 27.4 + 12.3 = 58.3 km2; HRU 1 holds 0.22 of subbasin 1.
  EXAMPLE_NEAR(basin_area_km2, 58.3f);
  EXAMPLE_NEAR(basin_area_ha, 5830.0f);
  EXAMPLE_NEAR(sub_watershed_fraction(1), 18.6f / 58.3f);
  EXAMPLE_NEAR(sub_watershed_fraction(3), 12.3f / 58.3f);
  EXAMPLE_NEAR(hru_watershed_fraction(1), 0.22f * 18.6f / 58.3f);
  EXAMPLE_NEAR(hru_watershed_fraction(7), 0.65f * 12.3f / 58.3f);
  // Every HRU's first crop grows: the land shares are the subbasin shares.
  for (int32_t i = 1; i <= 3; ++i)
    EXAMPLE_NEAR(sub_land_watershed_fraction(i), sub_watershed_fraction(i));

  // Drainage areas along the network; the records carry no area but
  // Sorrel Brook's 6.4 km2.
  const float area_of[20] = {18.6f, 27.4f, 12.3f, 0.0f, 18.6f, 18.6f, 0.0f,  27.4f, 27.4f, 46.0f,
                             58.3f, 0.0f,  58.3f, 0.0f, 58.3f, 6.4f,  64.7f, 64.7f, 64.7f, 0.0f};
  for (int32_t loc = 1; loc <= 19; ++loc)
    EXAMPLE_NEAR(hyd_drainage_area_km2(loc), area_of[loc - 1]);
  EXAMPLE_NEAR(ch_drainage_area_km2(1), 18.6f);
  EXAMPLE_NEAR(ch_drainage_area_km2(2), 27.4f);
  EXAMPLE_NEAR(ch_drainage_area_km2(3), 64.7f);  // the route overrides subbasin 3's 12.3

  // Pesticides: HRU 1's chemical file names metolachlor (2) before its
  // management file names atrazine (1); all four are in use; the basin
  // routes atrazine, the second of the list.
  EXAMPLE_CHECK(num_pest_used == 4);
  EXAMPLE_CHECK(pest_used_db_id(1) == 2 && pest_used_db_id(2) == 1);
  EXAMPLE_CHECK(basin_routed_pest == 2);

  // The example's files are complete: no reader had anything to report.
  input_std_file.flush();
  std::ifstream report("input.std");
  const std::string text((std::istreambuf_iterator<char>(report)),
                         std::istreambuf_iterator<char>());
  EXAMPLE_CHECK(text.find("Warning") == std::string::npos);
  EXAMPLE_CHECK(!config_file.is_open());
}

class ExampleWatershedInput : public molv::testing::ExampleWatershed {};

TEST_F(ExampleWatershedInput, ConfigurationAndInitialisationOfTheExample) {
  copy_example();
  try {
    read_example_inputs();
    init_model_state();
  } catch (const InputError& e) {
    FAIL() << "input error: " << e.what();
  }
  check_example_input();
}

}  // namespace
}  // namespace molv
