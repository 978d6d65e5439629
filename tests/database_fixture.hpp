// Shared by the database reader tests: the model state (allocated once per
// process from the small dimension record of tests/state_fixture.hpp, so the
// tables hold plant ids 1 to 6, tillage, pesticide and fertilizer ids 1 to
// 3, urban ids 1 to 2 and one septic record), a fresh working directory per
// test, and the database tables cleared before each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

// The value of an input error without the leading and trailing blanks of
// its fixed-column field.
inline std::string trim_blanks(const std::string& value) {
  const auto first = value.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

class DatabaseTest : public ScratchDirectory {
 protected:
  void SetUp() override {
    ensure_state_allocated();
    run_initialisation_sequence();
    clear_database_tables();
    ScratchDirectory::SetUp();
  }

  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }

  // The first `lines` lines of a file of the example input set.
  static std::string example_lines(const std::string& name, int lines) {
    std::ifstream f(std::string(MOLV_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::string text;
    std::string line;
    for (int n = 0; n < lines && std::getline(f, line); ++n) text += line + "\n";
    return text;
  }

  // Every element 0 or blank, including the tables that no initialisation
  // list sets, so each test starts from empty databases.
  static void clear_database_tables() {
    plant_db_code.fill(FixedText<4>());
    plant_db_type.fill(0);
    for (Array<float, 1>* a : {&plant_db_rue,
                               &plant_db_harvest_index,
                               &plant_db_max_lai,
                               &plant_db_lai_curve_c1,
                               &plant_db_lai_curve_c2,
                               &plant_db_lai_decline_frac,
                               &plant_db_max_height,
                               &plant_db_max_root_depth_m,
                               &plant_db_opt_temp_c,
                               &plant_db_base_temp_c,
                               &plant_db_yield_n_fraction,
                               &plant_db_yield_p_frac,
                               &plant_db_n_curve_c1,
                               &plant_db_n_curve_c2,
                               &plant_db_p_curve_c1,
                               &plant_db_p_curve_c2,
                               &plant_db_min_harvest_index,
                               &plant_db_ln_min_cfactor,
                               &plant_db_max_conductance,
                               &plant_db_conductance_decline,
                               &plant_db_line4_value6,
                               &plant_db_residue_decomp,
                               &plant_db_min_lai,
                               &plant_db_leaf_fall_frac,
                               &plant_db_max_tree_biomass_kg,
                               &plant_db_light_extinction,
                               &plant_db_dormancy_dieoff_frac,
                               &till_db_mix_efficiency,
                               &till_db_depth_mm,
                               &pest_db_koc,
                               &pest_db_washoff_frac,
                               &pest_db_foliage_half_life,
                               &pest_db_soil_half_life,
                               &pest_db_app_efficiency,
                               &pest_db_solubility,
                               &pest_db_foliage_decay,
                               &pest_db_soil_decay,
                               &fert_db_min_n_frac,
                               &fert_db_min_p_frac,
                               &fert_db_org_n_frac,
                               &fert_db_org_p_frac,
                               &fert_db_nh4_frac,
                               &fert_db_bactp,
                               &fert_db_bactlp,
                               &fert_db_bact_partition,
                               &urban_db_imperv_frac,
                               &urban_db_conn_imperv_frac,
                               &urban_db_curb_density,
                               &urban_db_washoff_coef,
                               &urban_db_max_solids,
                               &urban_db_half_max_days,
                               &urban_db_n_conc,
                               &urban_db_p_conc,
                               &urban_db_no3_conc,
                               &urban_db_impervious_cn,
                               &septic_db_flow,
                               &septic_db_value3,
                               &septic_db_nh4_conc,
                               &septic_db_no3_conc,
                               &septic_db_no2_conc,
                               &septic_db_orgn_conc,
                               &septic_db_minp_conc,
                               &septic_db_orgp_conc})
      a->fill(0.0f);
    plant_db_n_frac.fill(0.0f);
    plant_db_p_frac.fill(0.0f);
    plant_db_years_to_maturity.fill(0);
    till_db_names.fill(FixedText<8>());
    pest_db_names.fill(FixedText<17>());
  }

  std::filesystem::path dir_;

 private:
  std::filesystem::path previous_;
};

}  // namespace molv::testing
