// Water routing through a reach by variable storage and by Muskingum, daily
// and in 24 one-hour steps, with transmission losses and evaporation.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/numeric.hpp"
#include "common/units.hpp"
#include "routing/reach_processes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float depth_step_m = 0.01f;
constexpr float sqrt_17 = 4.1231055f;  // length of a 4:1 floodplain side per metre of depth
constexpr float floodplain_width_factor = 5.0f;
constexpr float floodplain_side_slope = 4.0f;
constexpr float min_hourly_volume_m3 = 0.0001f;
// A reach holding less than this at the end of the day releases it all.
constexpr float min_reach_storage_m3 = 10.0f;

// Potential evaporation of a time step from the water surface (m3) over
// evaporation depth a_m.
float potential_evaporation_m3(const ChannelSection& c, const FlowSection& f, float length_km,
                               float a_m) {
  float top = f.top_width_m;
  const float above = f.depth_m - c.bankfull_depth_m;
  if (above > 0.0f && above < a_m) {
    top = c.bottom_width_m + 2.0f * c.bankfull_depth_m * c.side_slope;
  }
  return a_m * length_km * 1000.0f * top;
}

float inflow_share() { return 1.0f - cur_cmd_real_arg; }

// The daily losses of both methods: transmission loss and evaporation,
// each shared between what stays and what leaves.
void take_daily_losses(int32_t r, const ChannelSection& c, const FlowSection& f, float& stays,
                       float& leaves) {
  if (leaves > 0.0f) {
    const float potential =
        ch_conductivity_mm_h(2, r) * units::hours_per_day * ch_length_km(r) * f.perimeter_m;
    reach_trans_loss_m3 = share_loss_m3(stays, leaves, potential);
  }
  if (leaves > 0.0f) {
    const float a = basin_reach_evap_coef * day_pet_mm / units::mm_per_m;
    reach_evap_m3 =
        share_loss_m3(stays, leaves, potential_evaporation_m3(c, f, ch_length_km(r), a));
  }
}

void close_day_with_10_m3_rule(int32_t r, float stays, float leaves) {
  stays = std::max(0.0f, stays);
  leaves = std::max(0.0f, leaves);
  if (stays < min_reach_storage_m3) {
    reach_outflow_m3 = stays + leaves;
    ch_storage_m3(r) = 0.0f;
  } else {
    reach_outflow_m3 = leaves;
    ch_storage_m3(r) = stays;
  }
}

// One hour's depth search and travel time (both hourly methods).
FlowSection hourly_hydraulics(int32_t r, const ChannelSection& c, int32_t h, float volume_m3) {
  const float q = volume_m3 / units::seconds_per_hour;
  const FlowSection f = find_reach_flow_depth(r, c, q);
  reach_hr_flow_depth_m(h) = f.depth_m;
  reach_hr_flow_area_m2(h) = f.area_m2;
  reach_hr_flow_rate_m3s(h) = q;
  const float tt = q > 0.0f ? ch_length_km(r) * f.area_m2 / (q * 3.6f) : 0.0f;
  reach_hr_travel_time_h(h) = tt;
  reach_travel_time_h += tt;
  return f;
}

// The hour's start storage and inflow of the reach being routed, with its
// hydraulics (both hourly methods).
struct HourFlow {
  float start_storage_m3 = 0.0f;
  float inflow_m3 = 0.0f;
  float volume_m3 = 0.0f;  // the water there is, at least the least hourly volume
  FlowSection flow;
};

HourFlow open_hour(int32_t r, const ChannelSection& c, int32_t h) {
  HourFlow o;
  o.start_storage_m3 = h == 1 ? ch_storage_m3(r) : reach_hr_end_storage_m3(h - 1);
  reach_hr_start_storage_m3(h) = o.start_storage_m3;
  o.inflow_m3 = inflow_share() * hyd_storage_hourly(hyd_slot::water_m3, cur_cmd_inum2, h);
  o.volume_m3 = std::max(o.start_storage_m3 + o.inflow_m3, min_hourly_volume_m3);
  o.flow = hourly_hydraulics(r, c, h, o.volume_m3);
  return o;
}

// One hour's losses: one hour of seepage (capped at the hour's outflow) and
// an hour of evaporation.
// The hour's two losses are kept for the hour (m3) and added to the day's.
void take_hourly_losses(int32_t r, const ChannelSection& c, const FlowSection& f, int32_t h,
                        float& stays, float& leaves) {
  if (leaves > 0.0f) {
    const float potential =
        std::min(ch_conductivity_mm_h(2, r) * ch_length_km(r) * f.perimeter_m, leaves);
    reach_hr_trans_loss_m3(h) = share_loss_m3(stays, leaves, potential);
    reach_trans_loss_m3 += reach_hr_trans_loss_m3(h);
  }
  if (leaves > 0.0f) {
    const float a = basin_reach_evap_coef * day_pet_mm / (units::hours_per_day * units::mm_per_m);
    reach_hr_evap_m3(h) =
        share_loss_m3(stays, leaves, potential_evaporation_m3(c, f, ch_length_km(r), a));
    reach_evap_m3 += reach_hr_evap_m3(h);
  }
}

// Ends an hour of either hourly method: the outflow is at most the water
// there is (`water_m3`, the hour's start storage and inflow), the hour's
// losses are taken, and its end storage and outflow kept; returns the outflow.
float close_hour(int32_t r, const ChannelSection& c, const FlowSection& f, int32_t h,
                 float water_m3, float leaves) {
  float stays = water_m3 - leaves;
  if (stays < 0.0f) {
    leaves = std::max(0.0f, leaves + stays);
    stays = 0.0f;
  }
  take_hourly_losses(r, c, f, h, stays, leaves);
  reach_hr_end_storage_m3(h) = stays;
  reach_hr_outflow_m3(h) = leaves;
  return leaves;
}

// Hour 24 closing and the day values of both hourly methods.
void close_hourly_day(int32_t r) {
  const int32_t last = units::hours_in_day;
  if (reach_hr_end_storage_m3(last) < min_reach_storage_m3) {
    reach_hr_outflow_m3(last) += reach_hr_end_storage_m3(last);
    reach_hr_end_storage_m3(last) = 0.0f;
  }
  reach_hr_outflow_m3(last) = std::max(0.0f, reach_hr_outflow_m3(last));
  ch_storage_m3(r) = reach_hr_end_storage_m3(last);
  float out = 0.0f, area = 0.0f, depth = 0.0f, rate = 0.0f;
  for (int32_t h = 1; h <= last; ++h) {
    out += reach_hr_outflow_m3(h);
    area += reach_hr_flow_area_m2(h);
    depth += reach_hr_flow_depth_m(h);
    rate += reach_hr_flow_rate_m3s(h);
  }
  reach_outflow_m3 = out;
  chan_flow_area_m2 = area / units::hours_per_day;
  chan_flow_depth_m = depth / units::hours_per_day;
  chan_flow_rate_m3s = rate / units::hours_per_day;
  ch_velocity_m_s(r) = chan_flow_area_m2 > 0.0f ? chan_flow_rate_m3s / chan_flow_area_m2 : 0.0f;
}

// The two Muskingum weights normalised to sum 1 and stored back; twice the
// storage constant of reach r (h).
float muskingum_k2_h(int32_t r) {
  const float sum = basin_msk_k_weight_bankfull + basin_msk_k_weight_low_flow;
  if (sum > 0.0f) {
    basin_msk_k_weight_bankfull = basin_msk_k_weight_bankfull / sum;
    basin_msk_k_weight_low_flow = basin_msk_k_weight_low_flow / sum;
  }
  return 2.0f * (basin_msk_k_weight_bankfull * ch_hydraulic_table(10, r) +
                 basin_msk_k_weight_low_flow * ch_hydraulic_table(13, r));
}

bool first_day_of_run() { return cur_sim_year == 1 && cur_index == year_start_day; }

// The day's water of the reach being routed, with the flow that passes
// through its channel (both daily methods).
struct DailyFlow {
  float inflow_m3 = 0.0f;
  float start_storage_m3 = 0.0f;
  ChannelSection section;
  FlowSection flow;
  bool flowing = false;  // water flows through a wetted section
};

// Finds the day's flow depth and area; where water flows also the flow rate,
// velocity and travel time, otherwise the flow rate and velocity are zero.
DailyFlow daily_hydraulics(int32_t r) {
  DailyFlow d;
  d.inflow_m3 = inflow_share() * hyd_storage(hyd_slot::water_m3, cur_cmd_inum2);
  d.start_storage_m3 = ch_storage_m3(r);
  d.section = reach_channel_section(r);
  const float q = (d.start_storage_m3 + d.inflow_m3) / units::seconds_per_day;
  d.flow = find_reach_flow_depth(r, d.section, q);
  chan_flow_depth_m = d.flow.depth_m;
  chan_flow_area_m2 = d.flow.area_m2;
  d.flowing = q > 0.0f && d.flow.area_m2 > 0.0f;
  if (d.flowing) {
    chan_flow_rate_m3s = q;
    const float v = q / d.flow.area_m2;
    ch_velocity_m_s(r) = v;
    reach_travel_time_h = ch_length_km(r) * 1000.0f / (v * units::seconds_per_hour);
  } else {
    chan_flow_rate_m3s = 0.0f;
    ch_velocity_m_s(r) = 0.0f;
  }
  return d;
}

}  // namespace

ChannelSection reach_channel_section(int32_t r) {
  ChannelSection c;
  c.bankfull_depth_m = ch_bankfull_depth_m(r);
  c.bankfull_width_m = ch_width_m(2, r);
  c.bottom_width_m = ch_hydraulic_table(6, r);
  c.side_slope = ch_side_slope(r);
  c.bankfull_area_m2 = ch_hydraulic_table(1, r);
  c.manning_n = ch_manning_n(2, r);
  c.slope = ch_slope(2, r);
  return c;
}

namespace {

struct BankGeometry {
  float bank_side = 0.0f;  // wetted side length per metre of depth within the banks
  float bankfull_perimeter_m = 0.0f;
};

BankGeometry bank_geometry(const ChannelSection& c) {
  BankGeometry g;
  g.bank_side = std::sqrt(1.0f + c.side_slope * c.side_slope);
  g.bankfull_perimeter_m = c.bottom_width_m + 2.0f * c.bankfull_depth_m * g.bank_side;
  return g;
}

float bankfull_flow_m3s(const ChannelSection& c, const BankGeometry& g) {
  const float bankfull_radius =
      g.bankfull_perimeter_m > 0.0f ? c.bankfull_area_m2 / g.bankfull_perimeter_m : 0.0f;
  return compute_manning_flow(c.bankfull_area_m2, bankfull_radius, c.manning_n, c.slope);
}

// Area and wetted perimeter of a flow y_m deep within the banks.
void set_in_bank_section(const ChannelSection& c, const BankGeometry& g, float y_m,
                         FlowSection& f) {
  f.area_m2 = (c.bottom_width_m + c.side_slope * y_m) * y_m;
  f.perimeter_m = c.bottom_width_m + 2.0f * y_m * g.bank_side;
}

float in_bank_flow_m3s(const ChannelSection& c, const FlowSection& f) {
  const float radius = f.perimeter_m > 0.0f ? f.area_m2 / f.perimeter_m : 0.0f;
  return compute_manning_flow(f.area_m2, radius, c.manning_n, c.slope);
}

void set_in_bank_depth(const ChannelSection& c, float y_m, FlowSection& f) {
  f.depth_m = y_m;
  f.top_width_m = c.bottom_width_m + 2.0f * c.side_slope * y_m;
}

FlowSection floodplain_flow_depth(const ChannelSection& c, const BankGeometry& g, float flow_m3s) {
  FlowSection f;
  const float fp_bottom = floodplain_width_factor * c.bankfull_width_m;
  float e = 0.0f;
  float q = 0.0f;
  do {
    e += depth_step_m;
    f.area_m2 = c.bankfull_area_m2 + (fp_bottom + floodplain_side_slope * e) * e;
    f.perimeter_m = g.bankfull_perimeter_m + 4.0f * c.bankfull_width_m + 2.0f * e * sqrt_17;
    q = compute_manning_flow(f.area_m2, f.area_m2 / f.perimeter_m, c.manning_n, c.slope);
  } while (q < flow_m3s && e < max_floodplain_depth_m);
  f.depth_m = c.bankfull_depth_m + e;
  f.top_width_m = fp_bottom + 2.0f * floodplain_side_slope * e;
  return f;
}

// The 7 values of a section in the order of ch_depth_table_section.
std::array<float, 7> section_values(const ChannelSection& c) {
  return {c.bankfull_depth_m, c.bankfull_width_m, c.bottom_width_m, c.side_slope,
          c.bankfull_area_m2, c.manning_n,        c.slope};
}

// A table serves only the section it was made for, to the last bit.
bool table_fits(int32_t r, const ChannelSection& c) {
  const std::array<float, 7> v = section_values(c);
  for (int32_t i = 1; i <= 7; ++i) {
    if (std::bit_cast<uint32_t>(ch_depth_table_section(i, r)) !=
        std::bit_cast<uint32_t>(v[static_cast<std::size_t>(i - 1)]))
      return false;
  }
  return true;
}

void start_table(int32_t r, const ChannelSection& c, const BankGeometry& g) {
  const std::array<float, 7> v = section_values(c);
  for (int32_t i = 1; i <= 7; ++i)
    ch_depth_table_section(i, r) = v[static_cast<std::size_t>(i - 1)];
  ch_depth_table_bankfull_q(r) = bankfull_flow_m3s(c, g);
  ch_depth_table_steps(r) = 0;
}

}  // namespace

FlowSection find_flow_depth(const ChannelSection& c, float flow_m3s) {
  FlowSection f;
  if (!(flow_m3s > 0.0f) || !std::isfinite(flow_m3s)) return f;
  const BankGeometry g = bank_geometry(c);
  if (flow_m3s > bankfull_flow_m3s(c, g)) return floodplain_flow_depth(c, g, flow_m3s);
  float y = 0.0f;
  float q = 0.0f;
  do {
    y += depth_step_m;
    set_in_bank_section(c, g, y, f);
    q = in_bank_flow_m3s(c, f);
  } while (q < flow_m3s && y < c.bankfull_depth_m);
  set_in_bank_depth(c, y, f);
  return f;
}

// The search within the banks stops at the first step whose flow reaches the
// flow sought, or at bankfull depth. The table holds for each step its depth
// and the largest flow of the steps up to it (a flow that is not a number
// counting as infinite, since it stops the search too); that largest flow
// never falls, so the first step reaching the flow sought is found by
// halving, and the table is carried on, step by step as the search would go,
// only when a flow larger than any before is sought.
FlowSection find_reach_flow_depth(int32_t r, const ChannelSection& c, float flow_m3s) {
  if (r < 1 || r > ch_depth_table_steps.extent(1)) return find_flow_depth(c, flow_m3s);
  FlowSection f;
  if (!(flow_m3s > 0.0f) || !std::isfinite(flow_m3s)) return f;
  const BankGeometry g = bank_geometry(c);
  if (!table_fits(r, c)) start_table(r, c, g);
  if (flow_m3s > ch_depth_table_bankfull_q(r)) return floodplain_flow_depth(c, g, flow_m3s);
  const int32_t capacity = ch_depth_table.extent(2);
  int32_t n = ch_depth_table_steps(r);
  // First step of the table whose largest flow is not below the flow sought.
  int32_t lo = 1;
  int32_t hi = n + 1;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (ch_depth_table(2, mid, r) < flow_m3s) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo <= n || (n >= 1 && !(ch_depth_table(1, n, r) < c.bankfull_depth_m))) {
    const float y = ch_depth_table(1, std::min(lo, n), r);
    set_in_bank_section(c, g, y, f);
    set_in_bank_depth(c, y, f);
    return f;
  }
  float y = n >= 1 ? ch_depth_table(1, n, r) : 0.0f;
  float largest = n >= 1 ? ch_depth_table(2, n, r) : -std::numeric_limits<float>::infinity();
  float q = 0.0f;
  do {
    y += depth_step_m;
    set_in_bank_section(c, g, y, f);
    q = in_bank_flow_m3s(c, f);
    if (n < capacity) {
      if (!(q <= largest)) largest = std::isnan(q) ? std::numeric_limits<float>::infinity() : q;
      ++n;
      ch_depth_table(1, n, r) = y;
      ch_depth_table(2, n, r) = largest;
      ch_depth_table_steps(r) = n;
    }
  } while (q < flow_m3s && y < c.bankfull_depth_m);
  set_in_bank_depth(c, y, f);
  return f;
}

float share_loss_m3(float& storage_m3, float& outflow_m3, float potential_loss_m3) {
  const float total = storage_m3 + outflow_m3;
  float from_storage = 0.0f;
  if (total > 0.0f) from_storage = std::min(storage_m3 * potential_loss_m3 / total, storage_m3);
  from_storage = std::max(0.0f, from_storage);
  storage_m3 -= from_storage;
  const float from_outflow = std::max(0.0f, std::min(potential_loss_m3 - from_storage, outflow_m3));
  outflow_m3 -= from_outflow;
  return from_storage + from_outflow;
}

MuskingumCoefficients muskingum_coefficients(float k2_h, float x, float dt_h) {
  MuskingumCoefficients m;
  const float n = dt_h + k2_h * (1.0f - x);
  if (n == 0.0f) return m;
  m.c1 = (dt_h - k2_h * x) / n;
  m.c2 = (dt_h + k2_h * x) / n;
  m.c3 = (k2_h * (1.0f - x) - dt_h) / n;
  return m;
}

void route_water_variable_storage() {
  const int32_t r = cur_cmd_inum1;
  const DailyFlow d = daily_hydraulics(r);
  float stays = 0.0f, leaves = 0.0f;
  if (d.flowing) {
    const float coef = std::min(1.0f, 48.0f / (24.0f + 2.0f * reach_travel_time_h));
    const float total = d.inflow_m3 + d.start_storage_m3;
    leaves = coef * total;
    stays = std::max(0.0f, total - leaves);
    take_daily_losses(r, d.section, d.flow, stays, leaves);
  }
  close_day_with_10_m3_rule(r, stays, leaves);
}

void route_water_variable_storage_hourly() {
  const int32_t r = cur_cmd_inum1;
  const ChannelSection c = reach_channel_section(r);
  reach_trans_loss_m3 = 0.0f;
  reach_evap_m3 = 0.0f;
  reach_travel_time_h = 0.0f;
  for (int32_t h = 1; h <= units::hours_in_day; ++h) {
    const HourFlow o = open_hour(r, c, h);
    const float s = o.start_storage_m3;
    const float i = o.inflow_m3;
    const float coef = std::min(1.0f, 2.0f / (1.0f + 2.0f * reach_travel_time_h));
    close_hour(r, c, o.flow, h, s + i, coef * o.volume_m3);
  }
  close_hourly_day(r);
}

void route_water_muskingum() {
  const int32_t r = cur_cmd_inum1;
  const DailyFlow d = daily_hydraulics(r);
  const float v_in = d.inflow_m3;
  const float s0 = d.start_storage_m3;
  float stays = 0.0f, leaves = 0.0f;
  if (d.flowing) {
    const MuskingumCoefficients m =
        muskingum_coefficients(muskingum_k2_h(r), basin_muskingum_x, units::hours_per_day);
    if (first_day_of_run()) {
      ch_prev_inflow_m3(r) = s0;
      ch_prev_outflow_m3(r) = s0;
    }
    leaves =
        std::max(0.0f, m.c1 * v_in + m.c2 * ch_prev_inflow_m3(r) + m.c3 * ch_prev_outflow_m3(r));
    leaves = std::min(leaves, s0 + v_in);
    stays = std::max(0.0f, s0 + v_in - leaves);
    take_daily_losses(r, d.section, d.flow, stays, leaves);
    ch_prev_inflow_m3(r) = v_in;
    ch_prev_outflow_m3(r) = leaves;
  } else {
    ch_storage_m3(r) = 0.0f;
    ch_prev_inflow_m3(r) = 0.0f;
    ch_prev_outflow_m3(r) = 0.0f;
  }
  close_day_with_10_m3_rule(r, stays, leaves);
}

void route_water_muskingum_hourly() {
  const int32_t r = cur_cmd_inum1;
  const ChannelSection c = reach_channel_section(r);
  const MuskingumCoefficients m =
      muskingum_coefficients(muskingum_k2_h(r), basin_muskingum_x, 1.0f);
  reach_trans_loss_m3 = 0.0f;
  reach_evap_m3 = 0.0f;
  reach_travel_time_h = 0.0f;
  for (int32_t h = 1; h <= units::hours_in_day; ++h) {
    const HourFlow o = open_hour(r, c, h);
    const float s = o.start_storage_m3;
    const float i = o.inflow_m3;
    if (h == 1 && first_day_of_run()) {
      ch_prev_inflow_m3(r) = ch_storage_m3(r);
      ch_prev_outflow_m3(r) = ch_storage_m3(r);
    }
    float leaves =
        std::max(0.0f, m.c1 * i + m.c2 * ch_prev_inflow_m3(r) + m.c3 * ch_prev_outflow_m3(r));
    leaves = std::min(leaves, s + i);
    ch_prev_outflow_m3(r) = close_hour(r, c, o.flow, h, s + i, leaves);
    ch_prev_inflow_m3(r) = i;
  }
  close_hourly_day(r);
}

}  // namespace molv
