/*
 * Applies the dated conservation practices of cur_hru by overwriting its erosion, curve number,
 * drain, filter strip or waterway values, or a plant's parameters.
 * apply_conservation_practice_updates walks the records from hru_practice_counter, and
 * apply_record sends each to the routine for its type. The counter moves on only past an applied
 * record and the walk stops at the first one not dated today, so an HRU's records must stand in
 * date order.
 */
#include "land/crop_chem/conservation_practices.hpp"

#include <algorithm>
#include <cmath>

#include "common/curve_number.hpp"
#include "common/reach_rating.hpp"
#include "input/tile_drain.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

enum PracticeType : int32_t {
  terrace = 1,
  tile_drain = 2,
  contouring = 3,
  filter_strip = 4,
  strip_cropping = 5,
  fire = 6,
  grassed_waterway = 7,
  plant_update = 8,
};

// Side slope (horizontal : vertical) of a grassed waterway's banks.
constexpr float waterway_side_slope = 8.0f;
constexpr int32_t hydraulic_values = 13;

// The rock slot of layer 1 holds a ready-made factor and not a percentage, so it is multiplied in
// as it stands.
float coarse_fragment_factor(int32_t j) { return sol_rock_pct(1, j); }

// USLE erosion factor of the sediment yield from its parts.
float combined_erosion_factor(int32_t j, float usle_p) {
  return coarse_fragment_factor(j) * hru_usle_k(j) * usle_p * hru_usle_ls(j) * 11.8f;
}

// The erosion factor with a new support-practice factor P in place of the
// HRU's own: scaled by their ratio, or rebuilt from its parts when the HRU's
// own P is 0.
void replace_usle_p(int32_t j, float new_p) {
  if (hru_usle_p(j) != 0.0f) {
    hru_usle_combined_factor(j) = hru_usle_combined_factor(j) * new_p / hru_usle_p(j);
  } else {
    hru_usle_combined_factor(j) = combined_erosion_factor(j, new_p);
  }
}

void apply_terrace(int32_t f, int32_t j) {
  const float slope = hru_slope(j);
  // The length exponent grows with slope towards 0.6. A slope of 0.05 gives m = 0.5, so a terrace
  // length of 88.5 m, four times 22.128, doubles the slope term of about 0.456 to an LS of 0.91.
  // LS must be stored before combined_erosion_factor runs, because that reads it.
  const float m = 0.6f * (1.0f - std::exp(-35.835f * slope));
  const float angle = std::atan(slope);
  const float s = std::sin(angle);
  hru_usle_ls(j) = std::pow(sched_terrace_slope_length_m(f, j) / 22.128f, m) *
                   (65.41f * s * s + 4.56f * s + 0.065f);
  hru_usle_combined_factor(j) = combined_erosion_factor(j, sched_terrace_usle_p(f, j));
  if (sched_terrace_cn2(f, j) > 1.0e-6f)
    compute_curve_number_coefficients(sched_terrace_cn2(f, j), j);
}

// New drains: their depth sets the drain layer and the lag its release
// coefficient; a drain time or lag of 0 or less keeps the HRU's value.
void apply_tile_drain(int32_t f, int32_t j) {
  hru_drain_depth_mm(j) = sched_tile_depth_mm(f, j);
  if (sched_tile_drain_time_h(f, j) > 0.0f) hru_drain_time_h(j) = sched_tile_drain_time_h(f, j);
  if (sched_tile_lag_h(f, j) > 0.0f) hru_drain_lag_h(j) = sched_tile_lag_h(f, j);
  hru_impervious_depth_mm(j) = sched_tile_impervious_depth_mm(f, j);
  // Comes last because it works from the depth and lag stored above.
  set_drain_layer_and_lag_coef(j);
}

void apply_filter_strip(int32_t f, int32_t j) {
  hru_filter_strip_flag(j) = sched_filter_strip_flag(f, j);
  hru_filter_area_ratio(j) = std::clamp(sched_filter_strip_area_ratio(f, j), 0.0f, 300.0f);
  float conc = sched_filter_strip_conc_frac(f, j);
  // The default is set before the clamp; otherwise a missing value of 0 would end up as 0.1 and
  // not 0.5. A given 0.05 does become 0.1.
  if (conc <= 0.0f) conc = 0.5f;
  hru_filter_conc_frac(j) = std::clamp(conc, 0.1f, 0.95f);
  hru_filter_chan_frac(j) = std::clamp(sched_filter_strip_chan_frac(f, j), 0.0f, 0.95f);
}

void apply_strip_cropping(int32_t f, int32_t j) {
  compute_curve_number_coefficients(sched_strip_crop_cn2(f, j), j);
  replace_usle_p(j, sched_strip_crop_usle_p(f, j));
  // Takes the overland part out of the concentration time and puts in one computed with the
  // strip's roughness. A flat HRU keeps its time, since the formula divides by a power of the
  // slope.
  if (hru_slope(j) > 0.0f) {
    hru_conc_time_h(j) =
        hru_conc_time_h(j) - hru_overland_time_h(j) +
        0.0556f * std::pow(hru_slope_length_m(j) * sched_strip_crop_manning_n(f, j), 0.6f) /
            std::pow(hru_slope(j), 0.3f);
  }
}

void apply_grassed_waterway(int32_t f, int32_t j) {
  const float n = sched_waterway_manning_n(f, j);
  const float length = sched_waterway_length_km(f, j);
  const float width = sched_waterway_width_m(f, j);
  float depth = sched_waterway_depth_m(f, j);
  const float slope = sched_waterway_slope(f, j);
  hru_waterway_manning_n(j) = n;
  hru_waterway_flag(j) = sched_waterway_flag(f, j);
  hru_waterway_length_km(j) = length;
  hru_waterway_width_m(j) = width;
  hru_waterway_slope(j) = slope;
  hru_waterway_sed_coef(j) = sched_waterway_sed_coef(f, j);
  if (hru_area_km2(j) > 0.0f && slope > 0.0f) {
    hru_waterway_conc_time_h(j) =
        0.62f * length * std::pow(n, 0.6f) /
            (std::pow(hru_area_km2(j), 0.125f) * std::pow(slope, 0.375f)) +
        hru_overland_time_h(j);
  }
  // With 8:1 banks the bottom width is the top width less 16 times the depth. A 10 m waterway 0.5
  // m deep keeps a 2 m bottom; at 0.7 m the banks would cross (10 - 11.2), so the depth becomes 0.
  if (width - 2.0f * depth * waterway_side_slope <= 0.0f) depth = 0.0f;
  hru_waterway_depth_m(j) = depth;

  // The waterway's rating table, computed in the spare channel slot.
  const int32_t k = max_subbasins + 1;
  // The slot lies past the last subbasin, so no real reach is overwritten. Each waterway reuses
  // it, so the table has to be copied to the HRU before the next one is computed.
  ch_manning_n(2, k) = n;
  ch_length_km(k) = length;
  ch_width_m(2, k) = width;
  ch_bankfull_depth_m(k) = depth;
  ch_slope(2, k) = slope;
  compute_reach_rating_coefficients(k);
  for (int32_t i = 1; i <= hydraulic_values; ++i)
    hru_waterway_chan_table(i, j) = ch_hydraulic_table(i, k);
}

void apply_plant_update(int32_t f, int32_t j) {
  const int32_t p = static_cast<int32_t>(sched_plant_update_id(f, j));
  // An id outside the plant database changes nothing, though the record still counts as applied.
  // The values are stored per plant and not per HRU, so they hold for every HRU that grows it.
  if (p < 1 || p > plant_db_max_lai.extent(1)) return;
  plant_db_max_lai(p) = sched_plant_update_max_lai(f, j);
  plant_db_harvest_index(p) = sched_plant_update_harvest_index(f, j);
}

void apply_record(int32_t f, int32_t j) {
  switch (sched_practice_type(f, j)) {
    case terrace:
      apply_terrace(f, j);
      break;
    case tile_drain:
      apply_tile_drain(f, j);
      break;
    case contouring:
      replace_usle_p(j, sched_contour_usle_p(f, j));
      compute_curve_number_coefficients(sched_contour_cn2(f, j), j);
      break;
    case filter_strip:
      apply_filter_strip(f, j);
      break;
    case strip_cropping:
      apply_strip_cropping(f, j);
      break;
    case fire:
      compute_curve_number_coefficients(sched_fire_cn2(f, j), j);
      break;
    case grassed_waterway:
      apply_grassed_waterway(f, j);
      break;
    case plant_update:
      apply_plant_update(f, j);
      break;
    default:
      break;
  }
}

}  // namespace

void apply_conservation_practice_updates() {
  const int32_t j = cur_hru;
  if (!sched_digest::practice_may_be_dated(j, cur_day)) return;
  const int32_t records = sched_practice_day.extent(1);
  int32_t f = hru_practice_counter(j);
  // The bounds are tested before the record is read, because the counter ends one past the last
  // record.
  while (f >= 1 && f <= records && sched_practice_day(f, j) == cur_day &&
         sched_practice_year(f, j) == cur_year) {
    apply_record(f, j);
    f += 1;
    hru_practice_counter(j) = f;
  }
}

}  // namespace molv
