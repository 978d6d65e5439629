// Sediment routing through a reach: the simplified capacity method (daily
// and hourly), the six-class methods with settling, re-entrainment and
// bank and bed erosion by excess shear, and channel downcutting.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/reach_rating.hpp"
#include "common/units.hpp"
#include "routing/reach_processes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"

namespace molv {

namespace {

// Amounts below this many tonnes count as nothing, so rounding residue is not carried from one day
// to the next.
constexpr float tiny_t = 1e-6f;
constexpr float min_water_m3 = 0.01f;
constexpr float max_peak_velocity_m_s = 5.0f;
constexpr float min_peak_velocity_m_s = 0.01f;
constexpr float downcutting_min_volume_m3 = 1.4e6f;
constexpr float min_channel_slope = 1e-4f;
constexpr int32_t classes = hyd_slot::sediment_classes;
// Grain diameters of the classes (mm): sand, silt, clay, small aggregates,
// large aggregates, gravel.
constexpr float class_diameter_mm[classes] = {0.2f, 0.01f, 0.002f, 0.03f, 0.5f, 2.0f};
constexpr float water_density_weight = 9800.0f;  // N/m3
constexpr float kinematic_viscosity_m2_s = 1.16e-6f;
constexpr float sediment_specific_gravity = 2.65f;

// Negative values fall below the threshold too, so this also stops a store from going slightly
// below zero.
float zero_if_tiny(float v) { return v < tiny_t ? 0.0f : v; }
// Share of the incoming hydrograph that enters the reach: an argument of 0.25 leaves 0.75 of each
// inflow load.
float in_share() { return 1.0f - cur_cmd_real_arg; }

// Class storages and deposits of reach r, by class index 0..5.
float& class_storage(int32_t k, int32_t r) {
  switch (k) {
    case 0:
      return ch_sand_storage_t(r);
    case 1:
      return ch_silt_storage_t(r);
    case 2:
      return ch_clay_storage_t(r);
    case 3:
      return ch_smag_storage_t(r);
    case 4:
      return ch_lag_storage_t(r);
    default:
      return ch_gravel_storage_t(r);
  }
}
float& class_deposit(int32_t k, int32_t r) {
  switch (k) {
    case 0:
      return ch_sand_deposit_t(r);
    case 1:
      return ch_silt_deposit_t(r);
    case 2:
      return ch_clay_deposit_t(r);
    case 3:
      return ch_smag_deposit_t(r);
    case 4:
      return ch_lag_deposit_t(r);
    default:
      return ch_gravel_deposit_t(r);
  }
}

// The choice affects only the capacity concentration; shear, re-entrainment, settling and outflow
// are shared by the four methods.
enum class CapacityMethod { simplified, kodoatie, molinas_wu, yang };

// Sediment of the six-class methods 1 to 4 for a daily run.
void route_sediment_by_class(CapacityMethod method) {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const float g = in_share();
  const float q = reach_outflow_m3;
  const float y = chan_flow_depth_m;
  const float area = chan_flow_area_m2;
  float s_tot = g * hyd_storage(hyd_slot::sediment_t, in) + ch_sed_storage_t(r);
  float s[classes];
  for (int32_t k = 0; k < classes; ++k) {
    s[k] = g * hyd_storage(hyd_slot::first_sediment_class + k, in) + class_storage(k, r);
  }
  // Water handled in the day: what is still stored plus what left. It turns loads into
  // concentrations and sets the outflow share.
  const float v_day = ch_storage_m3(r) + q;
  // Without outflow, depth or water the inflow joins the stored sediment.
  if (q <= 0.0f || y <= 0.0f || v_day <= min_water_m3) {
    ch_sed_storage_t(r) = s_tot;
    for (int32_t k = 0; k < classes; ++k) class_storage(k, r) = s[k];
    return;
  }
  peak_flow_rate_m3s = basin_peak_rate_factor * chan_flow_rate_m3s;
  // A very small area would blow up the quotient. The clamps below hold v between 0.01 and 5 m/s,
  // and the settling term relies on v being above zero because it divides by it.
  float v = area < 0.01f ? min_peak_velocity_m_s : peak_flow_rate_m3s / area;
  v = std::min(v, max_peak_velocity_m_s);
  v = std::max(v, min_peak_velocity_m_s);

  const float z = ch_side_slope(r);
  const float zz = std::sqrt(z * z + 1.0f);
  const float b = ch_hydraulic_table(6, r);
  const float w = ch_width_m(2, r);
  const float dbf = ch_bankfull_depth_m(r);
  const float len = ch_length_km(r);
  const float slope = ch_slope(2, r);
  // Within the banks the section is a trapezoid, so its top width is b + 2yz.
  float h = y, top = b + 2.0f * y * z, phi = 0.0f;
  if (y > dbf) {
    // Above bankfull only the bank height up to dbf can erode, and the top width becomes that of a
    // floodplain five channel widths wide with 4:1 sides: w = 10 m and 0.5 m over the banks give
    // 50 + 4 = 54 m. phi is the share of the flow area left after taking off the bankfull section
    // and the water column standing above the channel.
    h = dbf;
    top = 5.0f * w + 2.0f * 4.0f * (y - dbf);
    phi = std::max(0.0f, (area - ch_hydraulic_table(1, r) - w * (y - dbf)) / area);
  }
  // Shear stresses and erosion potentials.
  const float sf =
      b > 0.0f
          ? std::pow(10.0f, -1.4026f * std::log10(b / (2.0f * y * zz) + 1.5f) + 2.247f) / 100.0f
          : 1.0f;
  // sf above is the share of shear carried by the banks. It falls as the bed widens: b/(2y·zz) = 1
  // gives about 0.49, while b near zero gives about 1, which matches the branch for a channel
  // without a bed width.
  const float tau0 = water_density_weight * y * slope;
  const float tau_bank = tau0 * sf * (b + top) / (4.0f * y * zz);
  const float tau_bed = b > 0.0f ? tau0 * (1.0f - sf) * (top / (2.0f * b) + 0.5f) : 0.0f;
  const float kb = ch_bank_erodibility_coef(r);
  const float kd = ch_bed_erodibility_coef(r);
  // Critical shear is derived from the erodibility coefficient: 0.1 gives (0.2 / 0.1)² = 4 N/m2. A
  // coefficient of zero would divide by zero; it gets 0 here, and the potential below is still
  // zero because it is multiplied by the same coefficient.
  const float tc_bank = kb > 0.0f ? (0.2f / kb) * (0.2f / kb) : 0.0f;
  const float tc_bed = kd > 0.0f ? (0.2f / kd) * (0.2f / kd) : 0.0f;
  // Upper limit for the day's erosion: excess shear times the coefficient gives a rate, spread
  // over the wetted face and a whole day. Shear under the critical value would be negative and is
  // cut to zero.
  const float pot_bank = std::max(0.0f, kb * (tau_bank - tc_bank) * 1e-6f) * len * 1000.0f * h *
                         zz * ch_bank_bulk_density(r) * units::seconds_per_day *
                         ch_erodibility_factor(r);
  const float pot_bed = std::max(0.0f, kd * (tau_bed - tc_bed) * 1e-6f) * len * 1000.0f * b *
                        ch_bed_bulk_density(r) * units::seconds_per_day * ch_cover_factor(r);
  // Share of the erosion demand given to the banks: potentials of 30 and 10 give 0.75. When both
  // are negligible the value 1 avoids 0/0 and does no harm, since the amounts are capped by the
  // potentials later.
  const float fb =
      pot_bank + pot_bed <= tiny_t ? 1.0f : std::min(1.0f, pot_bank / (pot_bank + pot_bed));

  // Capacity concentration and the excess the water can still carry.
  float cmax = 0.0f;
  switch (method) {
    case CapacityMethod::simplified:
      cmax = basin_sed_capacity_coef * std::pow(v, basin_sed_capacity_exp);
      break;
    case CapacityMethod::kodoatie:
      cmax = kodoatie_capacity_t_m3(v, y, slope, ch_bed_d50_um(r), (b + top) / 2.0f, v_day);
      break;
    case CapacityMethod::molinas_wu:
      // This function returns -1 when it cannot compute a value; the clamp turns that into no
      // capacity.
      cmax = std::max(0.0f, molinas_wu_capacity_t_m3(v, y, ch_bed_d50_um(r)));
      break;
    case CapacityMethod::yang:
      cmax = yang_capacity_t_m3(v, area / (b + 2.0f * y * zz), slope, ch_bed_d50_um(r));
      break;
  }
  // Spare capacity in tonnes: 0.002 t/m3 in 1,000,000 m3 with 1500 t present leaves 500 t. A
  // negative value only prevents pick-up here; deposition comes from the settling step, whatever
  // the capacity.
  const float x = (cmax - s_tot / v_day) * v_day;

  // Re-entrainment of deposits, then bank and bed erosion.
  const float p = ch_channel_deposit_t(r);
  float re[classes] = {0, 0, 0, 0, 0, 0};
  float eroded[classes] = {0, 0, 0, 0, 0, 0};
  float re_tot = 0.0f, eb = 0.0f, ed = 0.0f, deposit_left = p;
  // Loose deposits go first, and only the demand beyond them attacks bank and bed. With x = 500
  // and p = 200 all deposits are lifted and 300 t remain; fb = 0.75 asks 225 t of the banks and 75
  // t of the bed, each limited by its potential.
  if (x > tiny_t && x >= p) {
    for (int32_t k = 0; k < classes; ++k) {
      re[k] = class_deposit(k, r);
      class_deposit(k, r) = 0.0f;
    }
    re_tot = p;
    deposit_left = 0.0f;
    const float e = x - p;
    eb = std::min(fb * e, pot_bank);
    ed = std::min((1.0f - fb) * e, pot_bed);
    // Eroded material enters as sand, silt, clay and gravel only; the two aggregate classes keep
    // zero.
    eroded[0] = eb * ch_bank_sand_fraction(r) + ed * ch_bed_sand_fraction(r);
    eroded[1] = eb * ch_bank_silt_fraction(r) + ed * ch_bed_silt_fraction(r);
    eroded[2] = eb * ch_bank_clay_fraction(r) + ed * ch_bed_clay_fraction(r);
    eroded[5] = eb * ch_bank_gravel_fraction(r) + ed * ch_bed_gravel_fraction(r);
  } else if (x > tiny_t) {
    // Demand smaller than the deposit is met finest class first. With x = 10 and deposits of 4
    // clay, 3 silt and 5 small aggregates, the takes are 4, 3 and 3, and coarser classes stay put.
    re_tot = x;
    deposit_left = p - x;
    float still = x;
    constexpr int32_t order[classes] = {2, 1, 3, 0,
                                        4, 5};  // clay, silt, small agg., sand, large agg., gravel
    for (int32_t k : order) {
      const float take = std::max(0.0f, std::min(class_deposit(k, r), still));
      re[k] = take;
      class_deposit(k, r) -= take;
      still -= take;
    }
  }
  // Total and classes are cleared together so that no class keeps a remnant under a zero total.
  if (deposit_left < tiny_t) {
    deposit_left = 0.0f;
    for (int32_t k = 0; k < classes; ++k) class_deposit(k, r) = 0.0f;
  }

  // Settling by class over the reach.
  const float a = 1055.0f * len / (v * y);
  float dep[classes];
  float dep_tot = 0.0f;
  for (int32_t k = 0; k < classes; ++k) {
    const float wk = grain_fall_velocity_m_s(class_diameter_mm[k]);
    // Applied to s, the load before pick-up and erosion, so the deposit cannot exceed what was
    // there and material lifted today does not settle again today.
    dep[k] = std::min(1.0f, 1.0f - std::exp(-std::min(20.0f, a * wk))) * s[k];
    dep_tot += dep[k];
  }
  // Only silt and clay reach the floodplain, in the proportion phi; coarser classes settle wholly
  // in the channel.
  const float fp_dep = (dep[1] + dep[2]) * phi;
  ch_floodplain_deposit_t(r) += fp_dep;
  ch_fp_silt_deposit_t(r) += dep[1] * phi;
  ch_fp_clay_deposit_t(r) += dep[2] * phi;
  ch_channel_deposit_t(r) = deposit_left + dep_tot - fp_dep;
  for (int32_t k = 0; k < classes; ++k) {
    const float stays_in_channel = (k == 1 || k == 2) ? dep[k] * (1.0f - phi) : dep[k];
    class_deposit(k, r) += stays_in_channel;
  }

  // Water after the exchange, the outflow and what stays suspended.
  float t_tot = s_tot + re_tot + ed + eb - dep_tot;
  float t[classes];
  for (int32_t k = 0; k < classes; ++k) t[k] = s[k] + re[k] + eroded[k] - dep[k];
  if (t_tot < tiny_t) {
    t_tot = 0.0f;
    for (float& tk : t) tk = 0.0f;
  }
  // Sediment leaves in the same ratio as water: 10,000 m3 out of 40,000 m3 takes a quarter of the
  // total and of each class.
  const float f_out = std::min(1.0f, q / v_day);
  float out_tot = t_tot * f_out;
  float out[classes];
  for (int32_t k = 0; k < classes; ++k) out[k] = t[k] * f_out;
  if (out_tot < tiny_t) {
    out_tot = 0.0f;
    for (float& ok : out) ok = 0.0f;
  }
  reach_sed_out_t = out_tot;
  // The outflow array counts classes from 1, the local arrays from 0.
  for (int32_t k = 0; k < classes; ++k) reach_sed_out_by_class_t(k + 1) = out[k];
  const float left = t_tot - out_tot;
  if (left < tiny_t) {
    ch_sed_storage_t(r) = 0.0f;
    for (int32_t k = 0; k < classes; ++k) class_storage(k, r) = 0.0f;
  } else {
    ch_sed_storage_t(r) = left;
    for (int32_t k = 0; k < classes; ++k) class_storage(k, r) = t[k] - out[k];
  }

  namespace d = reach_day_slot;
  ch_day_sums(d::bank_erosion_t, r) = eb;
  ch_day_sums(d::bed_erosion_t, r) = ed;
  // The deposit arrays are running stocks, so the day's deposition is the difference from the last
  // saved value. A net loss is reported as zero. The saved value must be updated after the
  // difference is taken.
  const float ch_change = ch_channel_deposit_t(r) - ch_channel_deposit_last_t(r);
  ch_day_sums(d::channel_deposition_t, r) = std::max(0.0f, ch_change);
  ch_channel_deposit_last_t(r) = ch_channel_deposit_t(r);
  const float fp_change = ch_floodplain_deposit_t(r) - ch_floodplain_deposit_last_t(r);
  ch_day_sums(d::floodplain_deposition_t, r) = std::max(0.0f, fp_change);
  ch_floodplain_deposit_last_t(r) = ch_floodplain_deposit_t(r);
  // Suspended solids count silt and clay only. One t/m3 equals one kg/l, hence the mg per kg
  // factor; q is above zero because of the early return.
  ch_day_sums(d::tss_mg_l, r) = (out[1] + out[2]) / q * units::mg_per_kg;
  ch_eroded_orgn_kg(r) = ch_eroded_orgn_content(r) * eb * units::kg_per_t;
  ch_eroded_orgp_kg(r) = ch_eroded_orgp_content(r) * eb * units::kg_per_t;
  // Must stay last: it alters the slope, width and depth used above.
  if (basin_channel_change_flag == 1) degrade_channel(v_day);
}

}  // namespace

// Fall velocity rises with the square of the diameter, computed per hour and converted to seconds:
// 0.01 mm gives 0.0411 m/h, about 1.14e-5 m/s.
float grain_fall_velocity_m_s(float diameter_mm) {
  return 411.0f * diameter_mm * diameter_mm / units::seconds_per_hour;
}

float kodoatie_capacity_t_m3(float velocity_m_s, float depth_m, float slope, float bed_d50_um,
                             float mean_width_m, float day_volume_m3) {
  if (day_volume_m3 <= 0.0f) return 0.0f;
  const float d_mm = bed_d50_um / 1000.0f;
  // Starting values serve beds coarser than 2 mm; the branches replace them for finer ones. In the
  // finest range the slope exponent is zero, so slope has no effect there.
  float a = 431884.8f, b = 1.0f, c = 1.0f, e = 2.0f;
  if (d_mm <= 0.05f) {
    a = 281.4f, b = 2.622f, c = 0.182f, e = 0.0f;
  } else if (d_mm <= 0.25f) {
    a = 2829.6f, b = 3.646f, c = 0.406f, e = 0.412f;
  } else if (d_mm <= 2.0f) {
    a = 2123.4f, b = 3.3f, c = 0.468f, e = 0.613f;
  }
  return a * std::pow(velocity_m_s, b) * std::pow(depth_m, c) * std::pow(slope, e) * mean_width_m /
         day_volume_m3;
}

float molinas_wu_capacity_t_m3(float velocity_m_s, float depth_m, float bed_d50_um) {
  const float d_m = bed_d50_um * 1e-6f;
  const float w = grain_fall_velocity_m_s(bed_d50_um / 1000.0f);
  if (d_m <= 0.0f || depth_m <= 0.0f || w <= 0.0f) return -1.0f;
  const float lg = std::log10(depth_m / d_m);
  const float denom = 16.1865f * depth_m * w * lg * lg;
  // Zero when depth equals grain size, as the logarithm vanishes. The negated test also rejects
  // NaN.
  if (!(denom > 0.0f)) return -1.0f;
  const float psi = velocity_m_s * velocity_m_s * velocity_m_s / denom;
  const float cw = 1430.0f * (0.86f + std::sqrt(psi)) * std::pow(psi, 1.5f) / (0.016f + psi) / 1e6f;
  // Converts a weight fraction to tonnes per m3 of mixture: 0.01 becomes about 0.01006.
  return sediment_specific_gravity * cw / (cw + sediment_specific_gravity * (1.0f - cw));
}

float yang_capacity_t_m3(float velocity_m_s, float hydraulic_radius_m, float slope,
                         float bed_d50_um) {
  const float d_mm = bed_d50_um / 1000.0f;
  const float d_m = bed_d50_um * 1e-6f;
  const float w = grain_fall_velocity_m_s(d_mm);
  const float u_star = std::sqrt(std::max(0.0f, 9.81f * hydraulic_radius_m * slope));
  if (w <= 0.0f || u_star <= 0.0f || d_m <= 0.0f) return 0.0f;
  float re = u_star * d_m / kinematic_viscosity_m2_s;
  float vcw = 2.05f;
  if (re < 70.0f) {
    // The floor keeps log10(re) - 0.06 positive; at 1.2 it is about 0.019. From 70 upwards the
    // ratio is the constant 2.05.
    re = std::max(re, 1.2f);
    vcw = 2.5f / (std::log10(re) - 0.06f) + 0.66f;
  }
  float p = velocity_m_s * slope / w - vcw * slope;
  // Below the threshold of motion the logarithm would be undefined, so a tiny value stands in and
  // gives a very small capacity.
  if (p <= 0.0f) p = 1e-6f;
  const float l1 = std::log10(w * d_m / kinematic_viscosity_m2_s);
  const float l2 = std::log10(u_star / w);
  const float l3 = std::log10(p);
  float log_ct = 0.0f;
  if (d_mm <= 2.0f) {
    log_ct = 5.435f - 0.286f * l1 - 0.457f * l2 + (1.799f - 0.409f * l1 - 0.314f * l2) * l3;
  } else {
    log_ct = 6.681f - 0.633f * l1 - 4.816f * l2 + (2.784f - 0.305f * l1 - 0.282f * l2) * l3;
  }
  // A weight fraction cannot exceed 1, which also limits the result to 2.65 t/m3.
  const float cw = std::min(1.0f, std::pow(10.0f, log_ct) / 1e6f);
  return sediment_specific_gravity * cw / (cw + sediment_specific_gravity * (1.0f - cw));
}

// Deepens the channel on days with enough water, then widens and flattens it to match. The next
// routing step sees the new geometry.
void degrade_channel(float day_volume_m3) {
  const int32_t r = cur_cmd_inum1;
  // Total fall of the initial reach in metres: slope 0.001 over 5 km gives 5 m. Cutting stops once
  // the deepening since the start reaches it.
  const float drop = ch_initial_slope(r) * ch_initial_length_km(r) * 1000.0f;
  if (!(drop > ch_bankfull_depth_m(r) - ch_initial_depth_m(r))) return;
  if (!(day_volume_m3 > downcutting_min_volume_m3)) return;
  // Taken before any update, so the cut depends on the slope the day began with.
  const float cut = 358.6f * chan_flow_depth_m * ch_slope(2, r) * ch_erodibility_factor(r);
  ch_bankfull_depth_m(r) += cut;
  ch_width_m(2, r) = ch_width_depth_ratio(r) * ch_bankfull_depth_m(r);
  if (ch_length_km(r) > 0.0f) {
    ch_slope(2, r) =
        std::max(min_channel_slope, ch_slope(2, r) - cut / (ch_length_km(r) * 1000.0f));
  }
  // Has to follow the depth, width and slope updates, since the rating must describe the new
  // section.
  compute_reach_rating_coefficients(r);
}

// Works on the total load without classes. Unlike the six-class methods, a load above capacity is
// what causes deposition here.
void route_sediment_bagnold() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const float q = reach_outflow_m3;
  const float inflow = in_share() * hyd_storage(hyd_slot::sediment_t, in);
  const float v_day = ch_storage_m3(r) + q;
  // Without outflow, depth or water the inflow joins the stored sediment.
  if (q <= 0.0f || chan_flow_depth_m <= 0.0f || v_day <= min_water_m3) {
    ch_sed_storage_t(r) += inflow;
    return;
  }
  const float s = inflow + ch_sed_storage_t(r);
  peak_flow_rate_m3s = basin_peak_rate_factor * chan_flow_rate_m3s;
  float v = chan_flow_depth_m < 0.01f || chan_flow_area_m2 <= 0.0f
                ? min_peak_velocity_m_s
                : peak_flow_rate_m3s / chan_flow_area_m2;
  v = std::max(min_peak_velocity_m_s, std::min(v, max_peak_velocity_m_s));
  float x = (basin_sed_capacity_coef * std::pow(v, basin_sed_capacity_exp) - s / v_day) * v_day;
  // Below the low flow velocity limit the reach neither erodes nor deposits; the load just passes
  // on with the water.
  if (std::fabs(x) < tiny_t || v < basin_reach_low_flow_limit) x = 0.0f;
  // Travel time through the reach as a share of a day, at most 1: 4320 m at 0.1 m/s takes 43,200
  // s, so half of the surplus or deficit is worked off.
  const float f = std::min(1.0f, ch_length_km(r) * 1000.0f / (units::seconds_per_day * v));
  const float p = ch_channel_deposit_t(r);
  float re = 0.0f, bed = 0.0f, dep = 0.0f;
  if (x > tiny_t) {
    const float e = x * f;
    if (p <= e) {
      re = p;
      const int32_t m = cur_month >= 1 && cur_month <= 12 ? cur_month : 1;
      // Erodibility and cover reduce only the erosion of the bed itself; loose deposits are lifted
      // without them. A month outside 1..12 uses January.
      bed = (e - p) * ch_erodibility_by_month(r, m) * ch_cover_factor(r);
    } else {
      re = e;
    }
  } else {
    // x is zero or negative here. With a capacity that is not negative, the deposit cannot exceed
    // the load s.
    dep = -x * f;
  }
  ch_channel_deposit_t(r) = zero_if_tiny(p - re + dep);
  const float s2 = zero_if_tiny(s + re + bed - dep);
  const float out = zero_if_tiny(std::min(1.0f, q / v_day) * s2);
  reach_sed_out_t = out;
  ch_sed_storage_t(r) = zero_if_tiny(s2 - out);
  // The whole outflow is booked as silt, the second class.
  reach_sed_out_by_class_t(2) = out;
  namespace d = reach_day_slot;
  ch_day_sums(d::bank_erosion_t, r) = 0.0f;
  ch_day_sums(d::bed_erosion_t, r) = bed;
  ch_day_sums(d::channel_deposition_t, r) = dep;
  ch_day_sums(d::floodplain_deposition_t, r) = 0.0f;
  ch_day_sums(d::tss_mg_l, r) = out / q * units::mg_per_kg;
  ch_eroded_orgn_kg(r) = ch_eroded_orgn_content(r) * bed * units::kg_per_t;
  ch_eroded_orgp_kg(r) = ch_eroded_orgp_content(r) * bed * units::kg_per_t;
  if (basin_channel_change_flag == 1) degrade_channel(v_day);
}

// Runs the capacity balance hour by hour, passing suspended sediment on through prev and deposits
// through the reach array, then writes the daily totals.
void route_sediment_hourly() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const float g = in_share();
  float prev = ch_sed_storage_t(r);
  float sum_bed = 0.0f, sum_dep = 0.0f, sum_out = 0.0f;
  for (int32_t h = 1; h <= units::hours_in_day; ++h) {
    const float qh = reach_hr_outflow_m3(h);
    const float vh = qh + reach_hr_end_storage_m3(h);
    const float sh = g * hyd_storage_hourly(hyd_slot::sediment_t, in, h) + prev;
    // An hour without outflow, depth or water keeps its sediment for the
    // next hour.
    if (qh <= 0.0f || reach_hr_flow_depth_m(h) <= 0.0f || vh <= min_water_m3) {
      reach_hr_sed_storage_t(h) = sh;
      prev = sh;
      continue;
    }
    peak_flow_rate_m3s = basin_peak_rate_factor * reach_hr_flow_rate_m3s(h);
    float v = reach_hr_flow_area_m2(h) < 0.01f ? min_peak_velocity_m_s
                                               : peak_flow_rate_m3s / reach_hr_flow_area_m2(h);
    v = std::max(min_peak_velocity_m_s, std::min(v, max_peak_velocity_m_s));
    float x = (basin_sed_capacity_coef * std::pow(v, basin_sed_capacity_exp) - sh / vh) * vh;
    if (std::fabs(x) < tiny_t) x = 0.0f;
    const float f = std::min(1.0f, ch_length_km(r) * 1000.0f / (units::seconds_per_day * v));
    float re = 0.0f, bed = 0.0f, dep = 0.0f;
    if (x > tiny_t) {
      const float e = x * f;
      const float p = ch_channel_deposit_t(r);
      if (e >= p) {
        re = p;
        // The deposit is updated at once, because the next hour must find only what is left.
        ch_channel_deposit_t(r) = 0.0f;
        bed = (e - p) * ch_erodibility_factor(r) * ch_cover_factor(r);
      } else {
        re = e;
        ch_channel_deposit_t(r) = p - e;
      }
    } else {
      dep = -x * f;
    }
    float t = re + sh + bed - dep;
    if (t < tiny_t) t = 0.0f;
    const float oh = t * std::min(1.0f, qh / vh);
    reach_hr_sed_out_t(h) = oh;
    sum_out += oh;
    const float left = zero_if_tiny(t - oh);
    reach_hr_sed_storage_t(h) = left;
    prev = left;
    ch_channel_deposit_t(r) += dep;
    reach_hr_bed_erosion_t(h) = bed;
    sum_bed += bed;
    sum_dep += dep;
  }
  // The sediment still suspended after the last hour becomes the stored load for the next day.
  ch_sed_storage_t(r) = prev;
  ch_eroded_orgn_kg(r) = ch_eroded_orgn_content(r) * sum_bed * units::kg_per_t;
  ch_eroded_orgp_kg(r) = ch_eroded_orgp_content(r) * sum_bed * units::kg_per_t;
  reach_sed_out_t = sum_out;
  reach_sed_out_by_class_t(2) = sum_out;
  // Clears the other classes so that their sum equals the total outflow, which sits in class 2.
  for (int32_t k = 1; k <= classes; ++k) {
    if (k != 2) reach_sed_out_by_class_t(k) = 0.0f;
  }
  const float q = reach_outflow_m3;
  const float v_day = ch_storage_m3(r) + q;
  const bool moved = !(q == 0.0f && chan_flow_depth_m == 0.0f) && v_day > min_water_m3;
  namespace d = reach_day_slot;
  if (moved) {
    ch_day_sums(d::bed_erosion_t, r) = sum_bed;
    ch_day_sums(d::channel_deposition_t, r) = sum_dep;
  }
  if (basin_channel_change_flag == 1 &&
      ((q > 0.0f && chan_flow_depth_m > 0.0f) || v_day > min_water_m3)) {
    degrade_channel(v_day);
  }
}

// Entry points that differ only in the capacity equation they select.
void route_sediment_bank_bed_erosion() { route_sediment_by_class(CapacityMethod::simplified); }
void route_sediment_kodoatie() { route_sediment_by_class(CapacityMethod::kodoatie); }
void route_sediment_molinas_wu() { route_sediment_by_class(CapacityMethod::molinas_wu); }
void route_sediment_yang() { route_sediment_by_class(CapacityMethod::yang); }

}  // namespace molv
