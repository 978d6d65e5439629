#include "land/water/soil_water.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Water above field capacity (mm) below which a layer does not drain.
constexpr float min_drainable_excess_mm = 1.0e-5f;
// Water above saturation (mm) that a layer passes on.
constexpr float min_saturation_excess_mm = 1.0e-4f;
// Bypass flow (mm) too small to move.
constexpr float min_bypass_mm = 1.0e-4f;
// Shortest percolation travel time of a layer, h.
constexpr float min_travel_time_h = 2.0f;
// A profile drier than this share of field capacity lets its cracks open slowly.
constexpr float dry_profile_share = 0.9f;
// Irrigation sources above this one (aquifers, outside the watershed) are
// used up in the day they are applied.
constexpr int32_t irrigation_source_reservoir = 2;
// Row of the surface lag store holding the water.
constexpr int32_t lag_water_row = 1;

int32_t layer_count(int32_t h) {
  return std::clamp(hru_soil_layer_count(h), 0, sol_water_mm.extent(1));
}

float layer_top_mm(int32_t j, int32_t h) { return j > 1 ? sol_depth_mm(j - 1, h) : 0.0f; }

bool frozen(int32_t j, int32_t h) { return sol_tmp_c(j, h) <= 0.0f; }

// Water above saturation that reaches the surface joins the day's runoff
// through the surface lag store.
void send_to_surface(int32_t h, float depth_mm) {
  hru_surq_gen_mm(h) += depth_mm;
  hru_surf_lag_store(lag_water_row, h) += depth_mm;
  day_sat_excess_up_mm += depth_mm;
}

void drain_tiles(int32_t h, int32_t n) {
  const float sw = hru_sw_mm(h);
  const float fc = hru_sw_fc_mm(h);
  const float impervious = hru_impervious_depth_mm(h);
  const float drain = hru_drain_depth_mm(h);
  if (n >= 2 && frozen(2, h)) {
    day_tile_q_mm = 0.0f;
    return;
  }
  float height = 0.0f;
  if (sw > fc) {
    const float span = std::max(1.1f * fc, 0.5f * hru_sat_water_mm(h)) - fc;
    height = span > 0.0f ? std::min(1.0f, (sw - fc) / span) * impervious : impervious;
  }
  day_wtab_sol_m = (impervious - height) / 1000.0f;
  float tile = 0.0f;
  if (sw > fc && drain > 0.0f && impervious - drain <= height && height > 0.0f &&
      hru_drain_time_h(h) > 0.0f) {
    const float above_tiles = (sw - fc) * (height - (impervious - drain)) / height;
    tile = above_tiles * (1.0f - std::exp(-24.0f / hru_drain_time_h(h)));
  }
  float wanted = tile;
  for (int32_t j = 1; j <= n && wanted > 0.0f; ++j) {
    const float available = std::max(0.0f, sol_water_mm(j, h) - sol_fc_water_mm(j, h));
    const float taken = std::min(available, wanted);
    sol_water_mm(j, h) -= taken;
    wanted -= taken;
  }
  day_tile_q_mm = std::max(0.0f, tile - wanted);
}

}  // namespace

LayerDrainage drain_soil_layer(float excess_mm, float drainable_mm, float ksat_mm_h,
                               float thickness_mm, float slope, float slope_length_m,
                               bool bottom_layer, float impervious_gap_m) {
  float lateral = 0.0f;
  if (drainable_mm > 0.0f && slope_length_m > 0.0f && thickness_mm > 0.0f) {
    lateral = 0.024f * 2.0f * excess_mm * ksat_mm_h * slope /
              (slope_length_m * drainable_mm / thickness_mm);
    lateral = std::clamp(lateral, 0.0f, excess_mm);
  }
  float travel = min_travel_time_h;
  float perc = 0.0f;
  if (ksat_mm_h > 0.0f) {
    travel = std::max(min_travel_time_h, drainable_mm / ksat_mm_h);
    perc = excess_mm * (1.0f - std::exp(-24.0f / travel));
  }
  if (bottom_layer) {
    const float gap = impervious_gap_m;
    perc = gap < 1.0e-4f ? 0.0f : perc * gap / (gap + std::exp(8.833f - 2.598f * gap));
  }
  if (perc + lateral > excess_mm && perc + lateral > 0.0f) {
    const float total = perc + lateral;
    perc = excess_mm * perc / total;
    lateral = excess_mm * lateral / total;
  }
  return {perc, lateral, travel};
}

void compute_soil_crack_volume() {
  const int32_t h = cur_hru;
  const int32_t n = layer_count(h);
  const bool dry = hru_sw_mm(h) < dry_profile_share * hru_sw_fc_mm(h);
  float total = 0.0f;
  for (int32_t j = 1; j <= n; ++j) {
    const float fc = sol_fc_water_mm(j, h);
    const float v = fc > 0.0f ? sol_crack_max_mm(j, h) * (fc - sol_water_mm(j, h)) / fc : 0.0f;
    float c = sol_crack_volume_mm(j, h);
    if (dry && v > c) {
      c = 0.99f * c + 0.01f * v;
    } else {
      c = v;
    }
    c = std::max(0.0f, c);
    sol_crack_volume_mm(j, h) = c;
    total += c;
  }
  day_crack_volume_mm = total;
}

void reduce_runoff_by_crack_flow() {
  const int32_t h = cur_hru;
  const float v = day_crack_volume_mm;
  hru_surq_gen_mm(h) = std::max(0.0f, hru_surq_gen_mm(h) - v);
  if (!uses_hourly_routing()) return;
  float left = v;
  for (int32_t k = 1; k <= 24 && left > 0.0f; ++k) {
    const float taken = std::min(day_hourly_surq_mm(k), left);
    day_hourly_surq_mm(k) -= taken;
    left -= taken;
  }
}

void distribute_crack_bypass_flow() {
  const int32_t h = cur_hru;
  const int32_t n = layer_count(h);
  day_crack_bypass_mm = 0.0f;
  float b = std::min(day_crack_volume_mm, day_infiltration_mm);
  if (b <= min_bypass_mm || n < 1) return;
  const float start = b;
  const float thickness = sol_depth_mm(n, h) - layer_top_mm(n, h);
  const float bottom_share =
      thickness > 0.0f ? 0.5f * sol_crack_volume_mm(n, h) / thickness * day_crack_volume_mm : 0.0f;
  if (b > bottom_share) {
    hru_perc_mm(h) += bottom_share;
    sol_perc_mm(n, h) += bottom_share;
    b -= bottom_share;
  } else {
    hru_perc_mm(h) += b;
    sol_perc_mm(n, h) += b;
    b = 0.0f;
  }
  for (int32_t j = n; j >= 1 && !(b < 1.0e-6f); --j) {
    const float room = sol_fc_water_mm(j, h) - sol_water_mm(j, h);
    if (room > 0.0f) {
      const float a = std::min(b, room);
      sol_water_mm(j, h) += a;
      b -= a;
      if (j > 1) sol_perc_mm(j - 1, h) += a;
    }
  }
  if (b > min_bypass_mm) {
    hru_perc_mm(h) += b;
    sol_perc_mm(n, h) += b;
    b = 0.0f;
  }
  // What did not move stays with the water entering the top layer.
  day_crack_bypass_mm = start - b;
}

void percolate_soil_layer(int32_t layer) {
  const int32_t h = cur_hru;
  const int32_t j = layer;
  day_layer_perc_mm = 0.0f;
  day_layer_latq_mm = 0.0f;
  if (frozen(j, h)) return;
  const int32_t n = layer_count(h);
  const float drainable = sol_sat_water_mm(j, h) - sol_fc_water_mm(j, h);
  float k = sol_ksat_mm_h(j, h);
  // In a septic biozone the clogged layer conducts in proportion to its
  // filled drainable pores, for the day's travel time only.
  if (j == hru_biozone_layer(h) && drainable > 0.0f)
    k = std::max(1.0e-6f, k * (sol_water_mm(j, h) - sol_fc_water_mm(j, h)) / drainable);
  const float gap_m = (hru_impervious_depth_mm(h) - sol_depth_mm(j, h)) / 1000.0f;
  const LayerDrainage d =
      drain_soil_layer(day_layer_excess_mm, drainable, k, sol_depth_mm(j, h) - layer_top_mm(j, h),
                       hru_slope(h), hru_lateral_slope_length_m(h), j == n, gap_m);
  // The lateral flow uses the layer's own conductivity, the biozone's too.
  if (k != sol_ksat_mm_h(j, h)) {
    const LayerDrainage own =
        drain_soil_layer(day_layer_excess_mm, drainable, sol_ksat_mm_h(j, h),
                         sol_depth_mm(j, h) - layer_top_mm(j, h), hru_slope(h),
                         hru_lateral_slope_length_m(h), j == n, gap_m);
    float perc = d.perc_mm;
    float lateral = own.latq_mm;
    if (perc + lateral > day_layer_excess_mm && perc + lateral > 0.0f) {
      const float total = perc + lateral;
      perc = day_layer_excess_mm * perc / total;
      lateral = day_layer_excess_mm * lateral / total;
    }
    sol_travel_time_h(j, h) = d.travel_time_h;
    day_layer_perc_mm = perc;
    day_layer_latq_mm = lateral;
    return;
  }
  sol_travel_time_h(j, h) = d.travel_time_h;
  day_layer_perc_mm = d.perc_mm;
  day_layer_latq_mm = d.latq_mm;
}

void push_saturation_excess_upward(int32_t layer) {
  const int32_t h = cur_hru;
  const int32_t n = layer_count(h);
  const int32_t j = layer;
  const float excess = sol_water_mm(j, h) - sol_sat_water_mm(j, h);
  if (!(excess > min_saturation_excess_mm)) return;
  sol_water_mm(j, h) = sol_sat_water_mm(j, h);
  if (j < n) {
    day_layer_perc_mm += excess;
    return;
  }
  float moving = excess;
  for (int32_t up = j - 1; up >= 1; --up) {
    sol_water_mm(up, h) += moving;
    moving = sol_water_mm(up, h) - sol_sat_water_mm(up, h);
    if (!(moving > 0.0f)) return;
    sol_water_mm(up, h) = sol_sat_water_mm(up, h);
  }
  send_to_surface(h, moving);
}

void percolate_soil_profile() {
  const int32_t h = cur_hru;
  const int32_t n = layer_count(h);
  // Today's flows out of the layers start from none here rather than in the
  // clearing of the whole day: this is their only writer, and every reader
  // (the pesticide, nitrate, phosphorus and bacteria transport) runs after
  // it in the same HRU's day.
  for (int32_t j = 1; j <= sol_perc_mm.extent(1); ++j) {
    sol_perc_mm(j, h) = 0.0f;
    sol_lateral_flow_mm(j, h) = 0.0f;
  }
  float w = day_infiltration_mm + hru_irr_mm(h);
  if (hru_irr_source(h) > irrigation_source_reservoir) hru_irr_mm(h) = 0.0f;
  if (basin_crack_flow_flag == 1) {
    distribute_crack_bypass_flow();
    // Water taken through the cracks has entered the profile already.
    w = std::max(0.0f, w - day_crack_bypass_mm);
  }
  if (n < 1) {
    hru_perc_mm(h) += w;
  }
  for (int32_t j = 1; j <= n; ++j) {
    sol_water_mm(j, h) += w;
    day_layer_excess_mm = sol_water_mm(j, h) - sol_fc_water_mm(j, h);
    day_layer_perc_mm = 0.0f;
    day_layer_latq_mm = 0.0f;
    if (day_layer_excess_mm > min_drainable_excess_mm) {
      percolate_soil_layer(j);
      sol_water_mm(j, h) =
          std::max(1.0e-6f, sol_water_mm(j, h) - day_layer_perc_mm - day_layer_latq_mm);
      push_saturation_excess_upward(j);
    }
    w = day_layer_perc_mm;
    if (j == n) hru_perc_mm(h) += w;
    float lateral = day_layer_latq_mm;
    if (lateral < 1.0e-6f) lateral = 0.0f;
    hru_latq_mm(h) += lateral;
    if (hru_latq_mm(h) < 1.0e-6f) hru_latq_mm(h) = 0.0f;
    sol_lateral_flow_mm(j, h) = lateral;
    sol_perc_mm(j, h) += day_layer_perc_mm;
  }
  drain_tiles(h, n);
  float sw = 0.0f;
  for (int32_t j = 1; j <= n; ++j) sw += sol_water_mm(j, h);
  hru_sw_mm(h) = sw;
}

}  // namespace molv
