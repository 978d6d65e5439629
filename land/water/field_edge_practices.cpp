#include "land/water/field_edge_practices.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/numeric.hpp"
#include "common/units.hpp"
#include "land/water/sediment_classes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float least_strip_runoff_mm = 1.0e-4f;     // less runoff passes the strip untouched
constexpr float least_waterway_runoff_mm = 0.001f;   // less runoff passes the waterway untouched
constexpr float sheet_flow_strip_share = 0.9f;       // share of the strip treating the sheet flow
constexpr float concentrated_strip_share = 0.1f;     // share treating the concentrated flow
constexpr float waterway_side_slope = 8.0f;          // horizontal to vertical, both banks
constexpr float waterway_bank_length = 8.062258f;    // bank length per m of depth, sqrt(1 + 8^2)
constexpr float waterway_grass_bank = 0.2f * 8.06f;  // filtering grass per m of dry bank height
constexpr float waterway_depth_step_m = 0.01f;       // step of the flow-depth search
constexpr float runoff_spread_s = 10800.0f;          // runoff reaches the waterway over 3 hours
constexpr float least_flow_area_m2 = 1.0e-4f;
constexpr float still_water_velocity = 0.001f;  // m/s, through a channel without flow area
constexpr float least_mean_flow_m3s = 1.0e-4f;  // no deposition below it
constexpr float least_sediment_t = 1.0e-4f;
constexpr float least_conc_time_h = 1.0e-3f;

namespace rating {
constexpr int32_t bankfull_area_m2 = 1;
constexpr int32_t bankfull_flow_m3s = 5;
constexpr int32_t bottom_width_m = 6;
constexpr int32_t bankfull_celerity_ms = 9;
}  // namespace rating

float percent(float x) { return std::clamp(x, 0.0f, 100.0f); }
float keep_after(float reduction_pct) { return 1.0f - reduction_pct / units::percent_per_fraction; }

// Lowers the HRU's sediment yield to new_yield_t and takes the removed mass
// out of its size classes, coarsest first.
void lower_sediment_yield(int32_t h, float removed_t, float new_yield_t) {
  hru_sed_yield_t(h) = new_yield_t;
  remove_from_size_classes(removed_t, hru_sed_large_agg_t(h), hru_sed_sand_t(h),
                           hru_sed_small_agg_t(h), hru_sed_silt_t(h), hru_sed_clay_t(h));
}

void lower_pesticides(int32_t h, float sol_keep, float sorbed_keep) {
  if (hru_has_pesticide(h) != 1) return;
  for (int32_t k = 1; k <= num_pest_used; ++k) {
    hru_surq_pest_sol(k, h) *= sol_keep;
    hru_surq_pest_sorbed(k, h) *= sorbed_keep;
  }
}

void lower_bacteria(float sol_keep, float sorbed_keep) {
  day_bact_p_surq_sol *= sol_keep;
  day_bact_lp_surq_sol *= sol_keep;
  day_bact_p_surq_sorbed *= sorbed_keep;
  day_bact_lp_surq_sorbed *= sorbed_keep;
}

}  // namespace

float riparian_buffer_removal_fraction(const float& width_m) {
  return std::clamp((2.1661f * width_m - 5.1302f) / units::percent_per_fraction, 0.0f, 1.0f);
}

float filter_runoff_reduction_pct(const float& runoff_loading_mm, const float& ksat_mm_h) {
  // Without runoff loading the strip holds all; without conductivity none.
  if (runoff_loading_mm <= 0.0f) return 100.0f;
  if (ksat_mm_h <= 0.0f) return 0.0f;
  return percent(75.8f - 10.8f * std::log(runoff_loading_mm) + 25.9f * std::log(ksat_mm_h));
}

float filter_sediment_reduction_pct(const float& sed_loading_kg_m2,
                                    const float& runoff_reduction_pct) {
  return percent(79.0f - 1.04f * sed_loading_kg_m2 + 0.213f * runoff_reduction_pct);
}

void apply_riparian_buffer() {
  const int32_t h = cur_hru;
  const float keep = 1.0f - riparian_buffer_removal_fraction(hru_buffer_width_m(h));
  hru_latq_no3_kg_ha(h) *= keep;
  hru_gw_no3_kg_ha(h) *= keep;
}

void apply_filter_strip() {
  const int32_t h = cur_hru;
  const float runoff = hru_surq_gen_mm(h);
  const float ratio = hru_filter_area_ratio(h);
  const float area = hru_area_ha(h);
  if (runoff <= least_strip_runoff_mm || ratio <= 0.0f || area <= 0.0f) return;
  const float conc = hru_filter_conc_frac(h);
  const float chan = hru_filter_chan_frac(h);
  const float ksat = sol_ksat_mm_h(1, h);
  const float sed0 = hru_sed_yield_t(h);

  // Field areas feeding the two sections and the strip area of each (ha).
  const float field[2] = {(1.0f - conc) * area, (1.0f - chan) * conc * area};
  const float strip[2] = {sheet_flow_strip_share * area / ratio,
                          concentrated_strip_share * area / ratio};
  float rr_w = 0.0f, sr_w = 0.0f, orgn_w = 0.0f, no3_w = 0.0f, p_w = 0.0f, solp_w = 0.0f;
  for (int i = 0; i < 2; ++i) {
    if (field[i] <= 0.0f) continue;
    const float runoff_loading = field[i] / strip[i] * runoff;
    const float sed_loading =
        sed0 / area * units::kg_per_t * field[i] / (strip[i] * units::m2_per_ha);
    const float rr = filter_runoff_reduction_pct(runoff_loading, ksat);
    const float sr = filter_sediment_reduction_pct(sed_loading, rr);
    const float wgt = field[i] / area;
    rr_w += rr * wgt;
    sr_w += sr * wgt;
    orgn_w += percent(0.036f * std::pow(sr, 1.69f)) * wgt;
    no3_w += percent(39.4f + 0.584f * rr) * wgt;
    p_w += percent(0.903f * sr) * wgt;
    solp_w += percent(29.3f + 0.51f * rr) * wgt;
  }

  const float new_sed = std::max(0.0f, sed0 * keep_after(sr_w));
  lower_sediment_yield(h, sed0 - new_sed, new_sed);
  hru_sed_org_n_kg_ha(h) *= keep_after(orgn_w);
  hru_surq_no3_kg_ha(h) *= keep_after(no3_w);
  hru_sed_active_min_p_kg_ha(h) *= keep_after(p_w);
  hru_sed_stable_min_p_kg_ha(h) *= keep_after(p_w);
  hru_sed_org_p_kg_ha(h) *= keep_after(p_w);
  hru_surq_solp_kg_ha(h) *= keep_after(solp_w);
  lower_pesticides(h, keep_after(rr_w), keep_after(sr_w));
  lower_bacteria(keep_after(rr_w), keep_after(sr_w));
}

void apply_grassed_waterway() {
  const int32_t h = cur_hru;
  const float runoff = hru_surq_gen_mm(h);
  if (runoff <= least_waterway_runoff_mm) return;
  const float area_km2 = hru_area_km2(h);
  const float sed0 = hru_sed_yield_t(h);
  const float depth = hru_waterway_depth_m(h);

  // Runoff volume and its peak rate through the waterway.
  const float volume = runoff * units::mm_per_m * area_km2;
  const float mean_flow = volume / runoff_spread_s;
  const float peak =
      2.0f * mean_flow / (1.5f * std::max(least_conc_time_h, hru_waterway_conc_time_h(h)));
  peak_flow_rate_m3s = peak;

  // Depth of the flow: the full channel above its bankfull flow, else the
  // first depth step whose Manning flow carries the peak, never above the
  // channel depth.
  float flow_area = hru_waterway_chan_table(rating::bankfull_area_m2, h);
  float flow_depth = depth;
  if (peak <= hru_waterway_chan_table(rating::bankfull_flow_m3s, h)) {
    const float bottom = hru_waterway_chan_table(rating::bottom_width_m, h);
    // Depth steps below the channel depth; at the depth itself the bankfull
    // values hold.
    const float steps_below = depth / waterway_depth_step_m - 1.0e-3f;
    for (int32_t n = 1; static_cast<float>(n) < steps_below; ++n) {
      const float d = static_cast<float>(n) * waterway_depth_step_m;
      const float a = (bottom + waterway_side_slope * d) * d;
      const float perimeter = bottom + 2.0f * d * waterway_bank_length;
      const float radius = perimeter > 0.0f ? a / perimeter : 0.0f;
      const float q =
          compute_manning_flow(a, radius, hru_waterway_manning_n(h), hru_waterway_slope(h));
      if (q >= peak) {
        flow_area = a;
        flow_depth = d;
        break;
      }
    }
  }
  chan_flow_area_m2 = flow_area;
  chan_flow_depth_m = flow_depth;

  // Filtering on the grass of the banks above the water.
  const float grass_m2 =
      waterway_grass_bank * (depth - flow_depth) * hru_waterway_length_km(h) * units::mm_per_m;
  float rr = 0.0f;
  float sr = 0.0f;
  if (grass_m2 > 0.0f) {
    const float loading = runoff * area_km2 * units::m2_per_km2 / grass_m2;
    rr = loading > 0.0f ? percent(95.6f - 10.79f * std::log(loading)) : 100.0f;
    sr = percent(79.0f - 1.04f * units::kg_per_t * sed0 / grass_m2 + 0.213f * rr);
  }
  const float filtered = sed0 * keep_after(sr);

  // Deposition where the flow cannot carry the load.
  const float velocity =
      flow_area > least_flow_area_m2
          ? std::min(hru_waterway_chan_table(rating::bankfull_celerity_ms, h), peak / flow_area)
          : still_water_velocity;
  float deposit = 0.0f;
  if (mean_flow > least_mean_flow_m3s) {
    const float capacity = volume * hru_waterway_sed_coef(h) * std::pow(velocity, 1.5f);
    deposit = std::min(filtered, std::max(0.0f, filtered - capacity));
  }
  const float base = std::max(least_sediment_t, sed0);
  const float kept = (filtered - deposit) / base;
  lower_sediment_yield(h, (1.0f - kept) * base, filtered - deposit);
  hru_sed_org_n_kg_ha(h) *= kept;
  hru_sed_org_p_kg_ha(h) *= kept;
  hru_sed_active_min_p_kg_ha(h) *= kept;
  hru_sed_stable_min_p_kg_ha(h) *= kept;
  hru_surq_no3_kg_ha(h) *= keep_after(rr);
  hru_surq_solp_kg_ha(h) *= keep_after(rr);
  lower_pesticides(h, keep_after(rr), keep_after(sr));
  lower_bacteria(keep_after(rr), kept);
}

}  // namespace molv
