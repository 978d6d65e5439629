// For the tests of the HRU impoundments, erosion and field-edge practices:
// the pristine test state with the current HRU's day values cleared as the
// start of an HRU day clears them.
#pragma once

#include "state/model_state.hpp"
#include "tests/simulation_state_fixture.hpp"

namespace molv::testing {

// Zeroes the shared day values of ponds, wetlands, potholes, runoff and erosion, and wraps that
// clearing around each test through a fixture. The values are globals that outlive a test, so a
// result left by one test could otherwise feed the next. A test that calls several day routines in
// a row can also call the function directly between them.
inline void clear_impoundment_day_values() {
  // The list is kept by hand: a day value missing from it keeps whatever the previous calculation
  // stored. It takes addresses of single floats, so arrays per HRU or per layer need their own
  // reset.
  for (float* v : {&day_pnd_in_m3,
                   &day_pnd_out_m3,
                   &day_pnd_precip_m3,
                   &day_pnd_evap_m3,
                   &day_pnd_seep_m3,
                   &day_pnd_sed_in_t,
                   &day_pnd_sed_out_t,
                   &day_pnd_seep_mm,
                   &day_pnd_sed_settled_t,
                   &day_pnd_sand_in_t,
                   &day_pnd_silt_in_t,
                   &day_pnd_clay_in_t,
                   &day_pnd_small_agg_in_t,
                   &day_pnd_large_agg_in_t,
                   &day_pnd_sand_out_t,
                   &day_pnd_silt_out_t,
                   &day_pnd_clay_out_t,
                   &day_pnd_small_agg_out_t,
                   &day_pnd_large_agg_out_t,
                   &day_wet_in_m3,
                   &day_wet_out_m3,
                   &day_wet_precip_m3,
                   &day_wet_evap_m3,
                   &day_wet_seep_m3,
                   &day_wet_sed_in_t,
                   &day_wet_sed_out_t,
                   &day_wet_seep_mm,
                   &day_wet_sed_settled_t,
                   &day_pot_precip_mm,
                   &day_pot_evap_mm,
                   &day_pot_seep_mm,
                   &day_pot_out_mm,
                   &day_pot_sed_out_t,
                   &day_pot_sand_out_t,
                   &day_pot_silt_out_t,
                   &day_pot_clay_out_t,
                   &day_pot_small_agg_out_t,
                   &day_pot_large_agg_out_t,
                   &day_pot_sed_settled_t,
                   &day_surq_mm,
                   &day_pet_mm,
                   &day_precip_eff_mm,
                   &day_usle_ei,
                   &day_usle_t_ha,
                   &day_enrich_ratio,
                   &day_snowmelt_mm,
                   &day_tile_q_mm,
                   &peak_flow_rate_m3s,
                   &day_bact_p_surq_sol,
                   &day_bact_p_surq_sorbed,
                   &day_bact_lp_surq_sol,
                   &day_bact_lp_surq_sorbed,
                   &irr_runoff_fraction}) {
    *v = 0.0f;
  }
}

// Tests derived from this start with the listed day values at zero and set only the inputs they
// need. A derived fixture that overrides SetUp or TearDown must call these versions, or the
// clearing is skipped.
class ImpoundmentDay : public PristineState {
 protected:
  void SetUp() override {
    // The base state is prepared first so that the zeros written next are what the test body sees.
    PristineState::SetUp();
    clear_impoundment_day_values();
  }
  void TearDown() override {
    // Clearing again here keeps this test's day values from reaching a later test in the same
    // process whose fixture does not clear them.
    clear_impoundment_day_values();
    PristineState::TearDown();
  }
};

}  // namespace molv::testing
