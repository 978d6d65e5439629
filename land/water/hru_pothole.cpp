#include "land/water/hru_pothole.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/units.hpp"
#include "land/water/sediment_classes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float seep_m3_per_mm_h_ha = 240.0f;    // 1 mm/h over 1 ha for a day is 240 m3
constexpr float least_drained_volume_m3 = 1.0f;  // at or below it a tile outflow carries no load
constexpr float t_per_m3_per_mg_l = 1.0e-6f;     // 1 mg/L in 1 m3 is 1e-6 t
constexpr int32_t impounding = 0;                // impoundment state: water is being impounded
constexpr int32_t not_impounding = 1;

// Operation position of a schedule table, kept within the table.
int32_t table_position(int32_t k, int32_t extent) { return std::clamp(k, 1, std::max(1, extent)); }

// Impoundment state of HRU j at its own rotation year and operation position.
int32_t impoundment_state(int32_t j) {
  const int32_t y = table_position(hru_rotation_year(j), sched_impound_flag.extent(1));
  const int32_t k = table_position(hru_impound_op_counter(j), sched_impound_flag.extent(2));
  return sched_impound_flag(y, k, j);
}

void write_day_values(int32_t h, float seep_mm, float evap_mm, float out_mm) {
  day_pot_seep_mm = seep_mm;
  day_pot_evap_mm = evap_mm;
  day_pot_out_mm = out_mm;
  day_pot_precip_mm = 0.0f;
  if (cur_sim_year > output_skip_years) {
    const float f = hru_watershed_fraction(h);
    basin_aa_pot_out_mm += day_pot_out_mm * f;
    basin_aa_pot_evap_mm += day_pot_evap_mm * f;
    basin_aa_pot_seep_mm += day_pot_seep_mm * f;
    basin_aa_pot_precip_mm += day_pot_precip_mm * f;
  }
}

// Moves the share x (0 to 1) of the pothole's sediment, classes and nitrate to
// the HRU's loads of the day.
void release_pothole_loads(int32_t h, float x, float area_ha) {
  auto move = [x](float& from, float& to, float& day_out) {
    const float amount = std::min(from * x, from);
    from -= amount;
    to += amount;
    day_out += amount;
  };
  move(pot_sed_t(h), hru_sed_yield_t(h), day_pot_sed_out_t);
  move(pot_sand_t(h), hru_sed_sand_t(h), day_pot_sand_out_t);
  move(pot_silt_t(h), hru_sed_silt_t(h), day_pot_silt_out_t);
  move(pot_clay_t(h), hru_sed_clay_t(h), day_pot_clay_out_t);
  move(pot_small_agg_t(h), hru_sed_small_agg_t(h), day_pot_small_agg_out_t);
  move(pot_large_agg_t(h), hru_sed_large_agg_t(h), day_pot_large_agg_out_t);
  const float no3 = std::min(pot_no3_kg(h) * x, pot_no3_kg(h));
  pot_no3_kg(h) -= no3;
  hru_surq_no3_kg_ha(h) += no3 / area_ha;
}

// Water the soil profile of HRU h can still take up to the saturation water
// of its layers, mm.
float soil_room_mm(int32_t h, int32_t layers) {
  float room = 0.0f;
  for (int32_t i = 1; i <= layers; ++i) {
    room += std::max(0.0f, sol_sat_water_mm(i, h) - sol_water_mm(i, h));
  }
  return room;
}

// Fills the layers from the top down to their saturation water with the
// water added to layer 1; the excess of a saturated layer passes to the next.
void redistribute_seepage(int32_t h, int32_t layers) {
  for (int32_t i = 1; i <= layers; ++i) {
    const float capacity = sol_sat_water_mm(i, h);
    if (sol_water_mm(i, h) <= capacity) break;
    const float excess = sol_water_mm(i, h) - capacity;
    sol_water_mm(i, h) = capacity;
    if (i < layers) sol_water_mm(i + 1, h) += excess;
  }
  float sw = 0.0f;
  for (int32_t i = 1; i <= layers; ++i) sw += sol_water_mm(i, h);
  hru_sw_mm(h) = sw;
}

// Sends the HRU's share of its runoff, sediment and runoff nitrate into the
// pothole of HRU j.
void send_share_to_pothole(int32_t h, int32_t j, float m3_per_mm, float area_ha) {
  // A share above the whole is the whole runoff.
  const float f = std::min(1.0f, pot_inflow_fraction(h));
  const float water = day_surq_mm * f * m3_per_mm;
  pot_volume_m3(j) += water;
  pot_water_in_m3(j) += water;
  day_surq_mm *= 1.0f - f;
  auto send = [f](float& load, float& held, float& received) {
    const float amount = load * f;
    held += amount;
    received += amount;
    load -= amount;
  };
  send(hru_sed_yield_t(h), pot_sed_t(j), pot_sed_in_t(j));
  send(hru_sed_sand_t(h), pot_sand_t(j), pot_sand_in_t(j));
  send(hru_sed_silt_t(h), pot_silt_t(j), pot_silt_in_t(j));
  send(hru_sed_clay_t(h), pot_clay_t(j), pot_clay_in_t(j));
  send(hru_sed_small_agg_t(h), pot_small_agg_t(j), pot_small_agg_in_t(j));
  send(hru_sed_large_agg_t(h), pot_large_agg_t(j), pot_large_agg_in_t(j));
  pot_no3_kg(j) += hru_surq_no3_kg_ha(h) * f * area_ha;
  hru_surq_no3_kg_ha(h) *= 1.0f - f;
}

}  // namespace

void simulate_hru_pothole() {
  const int32_t h = cur_hru;
  const int32_t j = hru_pothole_hru(h);
  const float area_ha = hru_area_ha(h);
  if (j < 1 || j > num_hrus || area_ha <= 0.0f) return;
  if (impoundment_state(j) != impounding) {
    write_day_values(h, 0.0f, 0.0f, 0.0f);
    return;
  }
  const float m3_per_mm = units::m3_per_mm_ha * area_ha;

  if (h != j) {
    send_share_to_pothole(h, j, m3_per_mm, area_ha);
    write_day_values(h, 0.0f, 0.0f, 0.0f);
    return;
  }

  const float rain_m3 = day_precip_eff_mm * m3_per_mm;
  pot_volume_m3(h) += rain_m3;
  pot_water_in_m3(h) += rain_m3;
  float v = pot_volume_m3(h);
  if (v <= 0.0f) {
    write_day_values(h, 0.0f, 0.0f, 0.0f);
    return;
  }

  // Surface area of the cone of water; a flat HRU spreads it over the HRU.
  const float slope = hru_slope(h);
  float area = area_ha;
  if (slope > 0.0f) {
    const float cone =
        3.1416f * std::pow(3.0f * v / (slope * 3.1416f), 0.66666f) / units::m2_per_ha;
    area = std::min(cone, area_ha);
  }
  pot_area_ha(h) = area;

  // Spill above the maximum volume; a maximum of 0 spills everything.
  float outflow = 0.0f;
  float runoff_base_mm = day_surq_mm;
  const float vmax = std::max(0.0f, pot_max_volume_m3(h));
  if (v > vmax) {
    const float spill = v - vmax;
    v = vmax;
    pot_volume_m3(h) = v;
    const float x = vmax > 0.0f ? spill / vmax : 1.0f;
    release_pothole_loads(h, x, area_ha);
    outflow = spill;
    runoff_base_mm = spill / m3_per_mm + day_surq_mm;
  }

  // Seepage into the soil, the less the wetter the soil, and no more than
  // the layers can take.
  const float fc = hru_sw_fc_mm(h);
  const float wetness = fc > 0.0f ? hru_sw_mm(h) / fc : 1.0f;
  float w = 0.0f;
  if (wetness < 0.5f) {
    w = 1.0f;
  } else if (wetness < 1.0f) {
    w = 1.0f - wetness;
  }
  const int32_t layers = std::min(hru_soil_layer_count(h), sol_water_mm.extent(1));
  float seep = std::min(w * sol_ksat_mm_h(1, h) * area * seep_m3_per_mm_h_ha, v);
  seep = std::max(0.0f, std::min(seep, soil_room_mm(h, layers) * m3_per_mm));
  const float seep_mm = seep / m3_per_mm;
  if (layers >= 1) {
    sol_water_mm(1, h) += seep_mm;
    redistribute_seepage(h, layers);
  }
  v -= seep;

  // Evaporation from open water not shaded by the canopy.
  float evap = 0.0f;
  if (basin_evap_lai_threshold > hru_lai(h)) {
    evap = std::min(
        (1.0f - hru_lai(h) / basin_evap_lai_threshold) * day_pet_mm * units::m3_per_mm_ha * area,
        v);
    v -= evap;
  }

  // Release on the day of an operation that ends impounding, else tile
  // drainage at its daily limit.
  const int32_t y = table_position(hru_rotation_year(h), sched_impound_day.extent(1));
  const int32_t k = table_position(hru_impound_op_counter(h), sched_impound_day.extent(2));
  const bool release_day = cur_day == sched_impound_day(y, k, h) &&
                           k + 1 <= sched_impound_flag.extent(2) &&
                           sched_impound_flag(y, k + 1, h) == not_impounding;
  if (release_day) {
    day_surq_mm = v / m3_per_mm + runoff_base_mm;
    outflow += v;
    v = 0.0f;
    pot_volume_m3(h) = 0.0f;
    release_pothole_loads(h, 1.0f, area_ha);
    pot_sed_t(h) = 0.0f;
    pot_no3_kg(h) = 0.0f;
  } else {
    const float tile = std::min(std::max(0.0f, pot_tile_max_m3(h)), v);
    v -= tile;
    pot_volume_m3(h) = v;
    day_surq_mm = runoff_base_mm + tile / m3_per_mm;
    outflow += tile;
    // A pothole left with 1 m3 or less moves no load with its tile water.
    if (v > least_drained_volume_m3) release_pothole_loads(h, tile / v, area_ha);
  }

  // Settling toward the equilibrium mass (never below it) and nitrate loss.
  const float held = pot_sed_t(h);
  const float eq_mass = v * pot_equilibrium_sed_conc(h) * t_per_m3_per_mg_l;
  const float settled = std::max(0.0f, std::min((held - eq_mass) * hru_sed_settle_factor(h), held));
  pot_sed_t(h) = std::max(0.0f, held - settled);
  pot_no3_kg(h) *= 1.0f - pot_no3_loss_rate(h);
  remove_from_size_classes(settled, pot_large_agg_t(h), pot_sand_t(h), pot_small_agg_t(h),
                           pot_silt_t(h), pot_clay_t(h));
  day_pot_sed_settled_t = settled;

  write_day_values(h, seep_mm, evap / m3_per_mm, outflow / m3_per_mm);
}

}  // namespace molv
