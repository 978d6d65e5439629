// One day of a reservoir: irrigation from its storage, the water and
// sediment balance with its outflow rule, the nutrient and the pesticide
// balances.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_io.hpp"
#include "common/units.hpp"
#include "common/value_range.hpp"
#include "input/reservoir_files.hpp"
#include "land/water/aquifer_irrigation.hpp"
#include "routing/reach_processes.hpp"
#include "routing/reservoir_processes.hpp"
#include "routing/route_reservoir.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Carries one reservoir, cur_cmd_inum1, through a day, passing results between the steps in shared
// model state rather than as arguments. Irrigation draws the stored volume down HRU by HRU. The
// water balance then adds rain and inflow, takes off evaporation, seepage, outflow and withdrawal,
// and settles sediment. The nutrient and pesticide balances split their masses between storage and
// release using the end volume, outflow and surface area which that balance leaves behind, so it
// has to run before them. The release rules are plain functions of volumes, without access to the
// state.
constexpr int32_t irrigation_source_reservoir = 2;
constexpr float empty_volume_m3 = 0.001f;
// Below about this volume the nutrient and pesticide balances skip their processes and pass the
// mass through, so the divisions by volume further down never see a value near zero.
constexpr float min_quality_volume_m3 = 1.0f;
constexpr float tiny_t = 1e-6f;
constexpr float tiny_nutrient_kg = 1e-4f;
constexpr float tiny_pest_mg = 1e-10f;
constexpr int32_t classes = hyd_slot::sediment_classes;

// The index order here is shared with c0k, ck and the settling order in the water balance; the day
// arrays by class use the same order counted from 1, hence their k + 1.
float& class_conc(int32_t k, int32_t r) {
  switch (k) {
    case 0:
      return res_sand_conc_t_m3(r);
    case 1:
      return res_silt_conc_t_m3(r);
    case 2:
      return res_clay_conc_t_m3(r);
    case 3:
      return res_smag_conc_t_m3(r);
    case 4:
      return res_lag_conc_t_m3(r);
    default:
      return res_gravel_conc_t_m3(r);
  }
}

// The early return also keeps a negative volume out of std::pow, which would give NaN for a
// fractional exponent.
float surface_area_ha(int32_t r, float volume_m3) {
  if (volume_m3 <= 0.0f) return 0.0f;
  return res_area_coef(r) * std::pow(volume_m3, res_area_exponent(r));
}

int32_t month_index() { return cur_month >= 1 && cur_month <= 12 ? cur_month : 1; }

// Subbasin arrays count from 1, so a reservoir whose subbasin number is outside the range gets 0
// instead of an invalid read.
float subbasin_value(const Array<float, 1>& a, int32_t s) {
  return s >= 1 && s <= max_subbasins ? a(s) : 0.0f;
}

// The day's measured mean outflow, m3/s in columns 1-8: water that leaves
// the reservoir, so it cannot be negative.
constexpr FieldRange measured_daily_outflow =
    fixed_field(0, 1, 8, "the measured mean daily outflow, m3/s", value_range::non_negative);

// Turns a mean rate into the day's volume: 2.5 m3/s becomes 2.5 * 86400 = 216000 m3. The range
// check runs on the rate as read, before the conversion.
float read_daily_outflow_m3(int32_t r) {
  static const Format layout("(F8.2)");
  TextInput& file = reservoir_daily_outflow_file(r);
  file.describe_fields({&measured_daily_outflow, 1});
  float value = 0.0f;
  file.read_fixed(layout, value);
  check_range(file.name(), measured_daily_outflow, value, 1, file.line_number());
  return value * units::seconds_per_day;
}

}  // namespace

void check_measured_outflow_of_day(int32_t r) {
  TextInput& file = reservoir_daily_outflow_file(r);
  std::string_view line;
  if (file.try_peek_line(line) != ReadStatus::ok) {
    raise_input_error(
        file.name(), 0, "day " + std::to_string(cur_index) + " of " + std::to_string(cur_year),
        "the file ends (after line " + std::to_string(file.line_number()) +
            ") before the outflow of this day, on which reservoir " + std::to_string(r) +
            " operates (one line a day from its first day of operation)");
  }
  // The value is dropped; the call is made for the parsing and the range check, and it uses up the
  // day's line.
  static_cast<void>(read_daily_outflow_m3(r));
}

// Water above the emergency volume leaves at once, and the part between principal and emergency
// volume leaves at no more than the principal rate. With vp = 100, ve = 150, v = 170 and a
// principal release of 30, the result is 20 + min(30, 50) = 50.
float spillway_release_m3(float v, float vp, float ve, float principal_release_m3) {
  if (v <= vp) return 0.0f;
  const float above = v > ve ? v - ve : 0.0f;
  return above + std::max(0.0f, std::min(principal_release_m3, std::min(v, ve) - vp));
}

// Releases an equal share of the excess over the target: 1200 m3 against a target of 1000 over 4
// days gives 50 m3. Fewer than one day counts as one, which avoids a division by zero.
float target_release_m3(float v, float target_m3, int32_t target_days) {
  const float days = target_days >= 1 ? static_cast<float>(target_days) : 1.0f;
  return v > target_m3 ? (v - target_m3) / days : 0.0f;
}

float seasonal_target_m3(int32_t month, int32_t b, int32_t e, float vp, float ve, float sw_mm,
                         float sw_fc_mm) {
  // Both bounds are exclusive, and the second form handles a season that runs over the year's end:
  // b = 10 and e = 4 make months 11, 12, 1, 2 and 3 non-flood.
  const bool nonflood = (e > b && b < month && month < e) || (e <= b && (month > b || month < e));
  if (nonflood) return ve;
  // A subbasin without field-capacity water counts as wet: the principal volume.
  const float wetness = sw_fc_mm > 0.0f ? std::min(1.0f, sw_mm / sw_fc_mm) : 1.0f;
  // Drier soil allows more storage, up to halfway between the two volumes. With vp = 100, ve = 200
  // and wetness 0.4 the target is 100 + 0.6 * 0.5 * 100 = 130.
  return vp + (1.0f - wetness) * 0.5f * (ve - vp);
}

// HRUs are served in number order from the same shrinking volume, so earlier ones can leave less
// for later ones.
void irrigate_from_reservoir() {
  const int32_t r = cur_cmd_inum1;
  for (int32_t i = 1; i <= num_hrus; ++i) {
    if (hru_irr_source(i) != irrigation_source_reservoir || hru_irr_source_sub(i) != r) continue;
    const DueIrrigation op = due_irrigation(i);
    if (op.due == IrrigationDue::none) continue;
    const bool scheduled = op.due == IrrigationDue::scheduled;
    const float g = hru_area_ha(i) * units::m3_per_mm_ha;
    if (g <= 0.0f) continue;
    // The whole applied depth over the efficiency leaves the reservoir, so
    // the depth is limited to what that leaves possible.
    const float available_mm = res_volume_m3(r) * op.efficiency / g;
    // With 10000 m3 stored, an efficiency of 0.8 and 100 ha (1000 m3 per mm), 8 mm are available;
    // applying them takes 8 * 1000 / 0.8 = 10000 m3, exactly the storage.
    const float depth = std::min(op.wanted_mm, available_mm);
    if (!apply_due_irrigation(i, op.due, depth)) continue;
    const float taken = std::min(res_volume_m3(r), depth * g / op.efficiency);
    res_volume_m3(r) = std::max(0.0f, res_volume_m3(r) - taken);
    day_res_irrigation_m3 += taken;
    if (scheduled) close_scheduled_irrigation(i, true);
  }
}

void balance_reservoir_water_sediment() {
  const int32_t r = cur_cmd_inum1;
  const int32_t s = res_subbasin(r);
  const int32_t m = month_index();
  const float v0 = res_volume_m3(r);
  const float c0 = res_sed_conc_t_m3(r);
  float c0k[classes];
  for (int32_t k = 0; k < classes; ++k) c0k[k] = class_conc(k, r);
  // Rain, evaporation and seepage all use the area at the start of the day; the area stored at the
  // end of this function follows from the new volume.
  const float area = surface_area_ha(r, v0);
  day_res_evap_m3 = res_evap_coef(r) * units::m3_per_mm_ha * day_pet_mm * area;
  day_res_seep_m3 = res_bottom_conductivity_mm_h(r) * area * 240.0f;
  day_res_precip_m3 = subbasin_value(sub_day_precip_mm, s) * area * units::m3_per_mm_ha;
  // The volume before any outflow or withdrawal; it may be negative here, which the empty branch
  // below resolves.
  float v = v0 + day_res_precip_m3 + day_res_in_m3 - day_res_evap_m3 - day_res_seep_m3;
  const float vp = res_principal_volume_m3(r);
  const float ve = res_emergency_volume_m3(r);
  float q = 0.0f;
  switch (res_outflow_method(r)) {
    case 0:
      q = spillway_release_m3(v, vp, ve, res_principal_release_m3(r));
      break;
    case 1: {
      // A simulation year outside the table uses its nearest year, so the last measured year
      // repeats.
      const int32_t year = std::clamp(cur_sim_year, 1, res_measured_outflow_m3.extent(3));
      q = res_measured_outflow_m3(r, m, year);
      break;
    }
    case 2: {
      float target = res_target_volume_m3(m, r);
      if (target <= 0.0f) {
        target = seasonal_target_m3(m, res_nonflood_begin_month(r), res_nonflood_end_month(r), vp,
                                    ve, subbasin_value(sub_day_sw_mm, s),
                                    subbasin_value(sub_day_sw_fc_mm, s));
      }
      q = target_release_m3(v, target, res_target_days(r));
      break;
    }
    case 3:
      // Read before the test for an empty reservoir, so the file moves on one line on a dry day
      // too and stays in step with the calendar.
      q = read_daily_outflow_m3(r);
      break;
    case 4:
      q = std::max(res_method4_min_release_m3(r),
                   target_release_m3(v, res_method4_target_m3(r), res_target_days(r)));
      break;
    default:
      break;
  }
  if (v < empty_volume_m3) {
    // An empty reservoir releases nothing; a negative balance is booked
    // against seepage, then evaporation.
    day_res_seep_m3 += v;
    // Starting from 100 m3 with no rain or inflow, evaporation of 120 and seepage of 10 give v =
    // -30. Seepage falls to -20, which lowers evaporation to 100 and leaves seepage at 0, so
    // losses equal the water there was.
    if (day_res_seep_m3 < 0.0f) {
      day_res_evap_m3 += day_res_seep_m3;
      day_res_seep_m3 = 0.0f;
    }
    res_volume_m3(r) = 0.0f;
    res_sed_conc_t_m3(r) = 0.0f;
    day_res_out_m3 = 0.0f;
    // The sediment that was held or came in stays on the bottom.
    day_res_sed_deposited_t = day_res_sed_in_t + v0 * c0;
  } else {
    if (day_res_sed_in_t < tiny_t) day_res_sed_in_t = 0.0f;
    float c = (c0 * v0 + day_res_sed_in_t) / v;
    float ck[classes];
    for (int32_t k = 0; k < classes; ++k) {
      ck[k] = std::max(0.0f, (c0k[k] * v0 + day_res_sed_in_by_class_t(k + 1)) / v);
    }
    // The monthly limits apply to every outflow method. The maximum comes second and so wins over
    // a larger minimum; a maximum of 0 means no limit.
    q = std::max(q, res_min_daily_outflow_m3(m, r));
    if (res_max_daily_outflow_m3(m, r) > 0.0f && q > res_max_daily_outflow_m3(m, r)) {
      q = res_max_daily_outflow_m3(m, r);
    }
    q = std::max(0.0f, q);
    v -= q;
    if (v < 0.0f) {
      // v is negative here, so this cuts the outflow to the water present: 500 m3 with 800 asked
      // for gives v = -300 and q = 500.
      q += v;
      v = 0.0f;
    }
    // The withdrawal comes after the outflow and gets only what that left.
    float w = std::max(0.0f, res_withdrawal_m3(m, r));
    v -= w;
    if (v < 0.0f) {
      w += v;
      v = 0.0f;
    }
    res_volume_m3(r) = v;
    day_res_withdrawal_m3 = w;
    // The returned part of the withdrawal joins the outflow, so it also carries sediment,
    // nutrients and pesticide in the shares computed from q.
    q += w * res_withdrawal_return_fraction(r);
    day_res_out_m3 = q;
    c = std::max(0.0f, c);
    if (c < tiny_t) c = 0.0f;
    const float ceq = res_equilibrium_sed_conc_t_m3(r);
    if (c > ceq) {
      // Only the excess over the equilibrium concentration settles. With c = 0.005, ceq = 0.002
      // and a factor of 0.5, c_new is 0.0035 and 0.0015 settles.
      const float c_new = (c - ceq) * res_settling_factor(r) + ceq;
      float settle = c - c_new;
      constexpr int32_t order[classes] = {
          5, 4, 0, 3, 1, 2};  // gravel, large agg., sand, small agg., silt, clay
      // The settled amount is charged to the classes in turn: with 0.0015 to settle and 0.001 of
      // gravel, gravel drops to 0 and large aggregates give up the other 0.0005.
      for (int32_t k : order) {
        if (settle <= 0.0f) break;
        if (ck[k] < settle) {
          settle -= ck[k];
          ck[k] = 0.0f;
        } else {
          ck[k] -= settle;
          settle = 0.0f;
        }
      }
      c = c_new;
    }
    res_sed_conc_t_m3(r) = c;
    for (int32_t k = 0; k < classes; ++k) class_conc(k, r) = ck[k];
    day_res_sed_out_t = c * q;
    for (int32_t k = 0; k < classes; ++k) day_res_sed_out_by_class_t(k + 1) = ck[k] * q;
    day_res_sed_deposited_t = day_res_sed_in_t - day_res_sed_out_t + v0 * c0 - c * v;
  }
  day_res_area_ha = surface_area_ha(r, res_volume_m3(r));
}

void balance_reservoir_nutrients() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const float v = res_volume_m3(r);
  const float q = day_res_out_m3;
  // held, slots and out run in parallel and must keep one order. The two phosphorus forms come
  // first, because k < 2 selects the phosphorus settling and the first two masses make up total
  // phosphorus.
  float* held[] = {&res_minp_kg(r), &res_orgp_kg(r), &res_no2_kg(r),
                   &res_no3_kg(r),  &res_orgn_kg(r), &res_nh3_kg(r)};
  const int32_t slots[] = {hyd_slot::min_p_kg, hyd_slot::org_p_kg, hyd_slot::no2_kg,
                           hyd_slot::no3_kg,   hyd_slot::org_n_kg, hyd_slot::nh4_kg};
  float* out[] = {&day_res_minp_out_kg, &day_res_orgp_out_kg, &day_res_no2_out_kg,
                  &day_res_no3_out_kg,  &day_res_orgn_out_kg, &day_res_nh3_out_kg};
  if (v < min_quality_volume_m3) {
    // A reservoir all but empty sends what it holds and receives out with
    // the day's outflow, or keeps it when nothing flows out.
    for (int32_t k = 0; k < 6; ++k) {
      const float mass = *held[k] + hyd_storage(slots[k], in);
      if (q > 0.0f) {
        *out[k] = mass;
        *held[k] = 0.0f;
      } else {
        *held[k] = mass;
      }
    }
    res_chla_kg(r) = 0.0f;
    res_secchi_depth_m(r) = 0.0f;
    return;
  }
  const int32_t m = month_index();
  // Both end months belong to season 1.
  const int32_t season =
      res_nutrient_season_begin_month(r) <= m && m <= res_nutrient_season_end_month(r) ? 1 : 2;
  // The water before the outflow left; settling, concentrations and the released share all refer
  // to it.
  const float vt = v + q;
  // The share kept after settling, never below 0: a rate of 0.01 over 10 ha (100000 m2) with vt =
  // 200000 m3 removes 0.005 and keeps 0.995.
  const float gp = 1.0f - std::min(1.0f, res_p_settling_rate(season, r) * day_res_area_ha *
                                             units::m2_per_ha / vt);
  const float gn = 1.0f - std::min(1.0f, res_n_settling_rate(season, r) * day_res_area_ha *
                                             units::m2_per_ha / vt);
  float mass[7];
  for (int32_t k = 0; k < 6; ++k) {
    mass[k] = (hyd_storage(slots[k], in) + *held[k]) * (k < 2 ? gp : gn);
  }
  // Kilograms per m3 to micrograms per litre: 20 kg in 200000 m3 gives 100. The 1e-6 below
  // converts chlorophyll back to kg.
  const float pc = (mass[0] + mass[1]) * 1e6f / vt;
  float chla = 0.0f;
  if (pc > 1e-4f) {
    chla = res_chla_coef(r) * 0.551f * std::pow(pc, 0.76f);
    // Chlorophyll is derived afresh from today's phosphorus; neither the stored mass nor the
    // inflow's is carried over.
    mass[6] = vt * chla * 1e-6f;
  } else {
    mass[6] = 0.0f;
  }
  // The test keeps zero away from the negative exponent, which would give an infinite depth.
  res_secchi_depth_m(r) =
      chla > 1e-4f ? res_secchi_coef(r) * 6.35f * std::pow(chla, -0.473f) : 0.0f;
  float* held7[] = {held[0], held[1], held[2], held[3], held[4], held[5], &res_chla_kg(r)};
  float* out7[] = {out[0], out[1], out[2], out[3], out[4], out[5], &day_res_chla_out_kg};
  for (int32_t k = 0; k < 7; ++k) {
    if (mass[k] < tiny_nutrient_kg) mass[k] = 0.0f;
    const float leaving = mass[k] * q / vt;
    *out7[k] = leaving;
    *held7[k] = mass[k] - leaving;
  }
}

void balance_reservoir_pesticide() {
  const int32_t r = cur_cmd_inum1;
  const float v = res_volume_m3(r);
  const float q = day_res_out_m3;
  const float a_ha = day_res_area_ha;
  day_res_pest_in_mg = day_res_sol_pest_in_mg + day_res_sorbed_pest_in_mg;
  // The dissolved share falls as suspended sediment rises: 0.0001 t/m3 with a coefficient of 0.01
  // gives 1 / (1 + 1) = 0.5.
  const float fd = 1.0f / (res_sed_conc_t_m3(r) * res_pest_partition_coef(r) * 1e6f + 1.0f);
  const float fs = 1.0f - fd;
  float w = day_res_pest_in_mg + res_pest_mass_mg(r);
  float mb = res_bed_pest_mass_mg(r);
  if (v <= min_quality_volume_m3 || a_ha <= 0.0f) {
    // The water's pesticide leaves with the day's outflow, or stays.
    if (q > 0.0f) {
      // In this function the two outflow variables hold masses in mg, not concentrations.
      reach_sol_pest_out_conc = fd * w;
      reach_sorbed_pest_out_conc = fs * w;
      w = 0.0f;
    }
    res_pest_mass_mg(r) = w < tiny_pest_mg ? 0.0f : w;
    res_pest_conc(r) = 0.0f;
    return;
  }
  const float h = v / (a_ha * units::m2_per_ha);
  const float db = res_bed_active_depth_m(r);
  // Moves no more than the pool holds and never a negative amount, so neither pool drops below
  // zero. Each process works on what the previous one left, so reordering the calls changes the
  // results.
  auto take = [](float& from, float amount) {
    const float moved = std::max(0.0f, std::min(from, amount));
    from -= moved;
    return moved;
  };
  reach_pest_reacted_mg = take(w, res_pest_water_reaction_rate(r) * w);
  reach_pest_volatilized_mg = take(w, res_pest_volatilization_velocity(r) * fd * w / h);
  reach_pest_settled_mg = take(w, res_pest_settling_velocity(r) * fs * w / h);
  mb += reach_pest_settled_mg;
  if (db > 0.0f) {
    reach_pest_resuspended_mg = take(mb, res_pest_resuspension_velocity(r) * mb / db);
    w += reach_pest_resuspended_mg;
    // Positive from bed to water, computed from both pools after settling and resuspension.
    const float f = res_pest_diffusion_velocity(r) *
                    (mb / (db * (520000.0f * res_pest_partition_coef(r) + 0.8f)) - fd * w / h);
    if (f > 0.0f) {
      reach_pest_diffused_mg = take(mb, f);
      w += reach_pest_diffused_mg;
    } else {
      // With f = -3 and enough in the water, 3 mg move to the bed: the booked diffusion is -3, and
      // subtracting it adds 3 to mb.
      reach_pest_diffused_mg = -take(w, -f);
      mb -= reach_pest_diffused_mg;
    }
  }
  reach_bed_pest_reacted_mg = take(mb, res_bed_pest_reaction_rate(r) * mb);
  // Buried pesticide leaves the bed pool without entering another one, so it is a loss from the
  // balance.
  if (db > 0.0f) reach_pest_buried_mg = take(mb, res_pest_burial_velocity(r) * mb / db);
  // Released with the outflow in the share Q / (V + Q), as the nutrients.
  const float released = w * q / (v + q);
  reach_sol_pest_out_conc = take(w, fd * released);
  reach_sorbed_pest_out_conc = take(w, fs * released);
  if (w < tiny_pest_mg) w = 0.0f;
  if (mb < tiny_pest_mg) mb = 0.0f;
  res_pest_mass_mg(r) = w;
  res_bed_pest_mass_mg(r) = mb;
  res_pest_conc(r) = w / v;
  // The added 1 keeps the divisor from being zero when the bed's active depth is 0.
  res_bed_pest_conc(r) = mb / (db * a_ha * units::m2_per_ha + 1.0f);
}

// The span points at a constant with static lifetime, so it stays valid after the return.
std::span<const FieldRange> reservoir_daily_outflow_file_ranges() {
  return {&measured_daily_outflow, 1};
}

}  // namespace molv
