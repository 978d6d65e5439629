#include "land/crop_chem/hru_bacteria.hpp"

#include <algorithm>
#include <cmath>

#include "state/model_state.hpp"

namespace molv {

namespace {

// Rain that reaches the soil surface and washes bacteria off the foliage, mm.
constexpr float washoff_rain_mm = 2.54f;
constexpr float small_count = 1.0e-6f;

struct GroupDay {
  float surq_sol = 0.0f, surq_sorbed = 0.0f, perc = 0.0f;
  float sol_decrease = 0.0f, sorbed_decrease = 0.0f;
};

bool stays_empty(float pool, float min_daily_loss) {
  // 0 x exp(-rate) is 0 (or NaN, which the limit at 0 also makes 0), so an
  // empty pool ends the day at +0 unless a negative minimum loss adds to it.
  return pool == 0.0f && !(min_daily_loss < 0.0f);
}

// The temperature correction theta^(T - 20) of the day's die-off rates,
// worked out once per HRU day and only when a pool holds bacteria: every
// rate of the day has the same air temperature and theta, and an empty pool
// stays empty whatever its rate.
class DieOffDay {
 public:
  DieOffDay(float theta, float air_temp_c) : theta_(theta), temp_c_(air_temp_c) {}

  // A pool after the day's die-off and regrowth at a rate given at 20 deg C
  // (rate x correction, as adjust_rate_for_temperature works it out).
  float pool_after(float pool, float rate_20c, float min_daily_loss) {
    if (stays_empty(pool, min_daily_loss)) return 0.0f;
    if (!have_factor_) {
      factor_ = std::pow(theta_, temp_c_ - 20.0f);
      have_factor_ = true;
    }
    return bacteria_after_die_off(pool, rate_20c * factor_, min_daily_loss);
  }

 private:
  float theta_;
  float temp_c_;
  float factor_ = 0.0f;
  bool have_factor_ = false;
};

// The soil pools of one bacteria group of cur_hru for the day, after
// wash-off: die-off and regrowth, then runoff, sediment and percolation.
GroupDay move_group(DieOffDay& die_off, float& sol, float& sorbed, float sol_rate,
                    float sorbed_rate, float min_loss) {
  const int32_t j = cur_hru;
  const float sol_before = sol;
  const float sorbed_before = sorbed;
  sol = die_off.pool_after(sol, sol_rate, min_loss);
  sorbed = die_off.pool_after(sorbed, sorbed_rate, min_loss);

  GroupDay d;
  // Pools the die-off left empty (+0) give nothing to runoff, sediment or
  // percolation.
  if (sol == 0.0f && sorbed == 0.0f) {
    d.sol_decrease = sol_before - sol;
    d.sorbed_decrease = sorbed_before - sorbed;
    return d;
  }
  const float w1 = basin_bact_soil_partition * sol_bulk_density(1, j) * sol_depth_mm(1, j);
  if (w1 > 0.0f) d.surq_sol = std::max(0.0f, std::min(sol, sol * hru_surq_gen_mm(j) / w1));
  sol -= d.surq_sol;

  if (day_enrich_ratio > 0.0f && hru_area_ha(j) > 0.0f) {
    const float w2 = sol_bulk_density(1, j) * sol_depth_mm(1, j) / 1000.0f;
    if (w2 > 0.0f)
      d.surq_sorbed = std::min(
          sorbed, day_enrich_ratio * sorbed / w2 * 1.0e-4f * hru_sed_yield_t(j) / hru_area_ha(j));
    sorbed -= d.surq_sorbed;
  }

  const float w3 = sol_mass_kg_ha(1, j) / 1000.0f * basin_bact_perc_coef;
  if (w3 > 0.0f) d.perc = std::max(0.0f, std::min(sol, sol * sol_perc_mm(1, j) / w3));
  sol -= d.perc;

  d.sol_decrease = sol_before - sol;
  d.sorbed_decrease = sorbed_before - sorbed;
  return d;
}

}  // namespace

float bacteria_after_die_off(float pool, float net_rate, float min_daily_loss) {
  const float next = std::max(0.0f, pool * std::exp(-net_rate) - min_daily_loss);
  return next < min_daily_loss ? 0.0f : next;
}

void simulate_hru_bacteria() {
  const int32_t j = cur_hru;
  if (hru_bact_p_sol(j) < small_count) hru_bact_p_sol(j) = 0.0f;
  if (hru_bact_lp_sol(j) < small_count) hru_bact_lp_sol(j) = 0.0f;

  if (day_precip_eff_mm >= washoff_rain_mm) {
    const float wp =
        std::min(hru_bact_p_foliage(j), basin_bactp_washoff_frac * hru_bact_p_foliage(j));
    hru_bact_p_foliage(j) -= wp;
    hru_bact_p_sol(j) += wp;
    const float wlp =
        std::min(hru_bact_lp_foliage(j), basin_bactlp_washoff_frac * hru_bact_lp_foliage(j));
    hru_bact_lp_foliage(j) -= wlp;
    hru_bact_lp_sol(j) += wlp;
  }

  // Die-off runs pool by pool in the order persistent foliage, less
  // persistent foliage, then the soil pools; the groups do not interact, so
  // each is followed through the day in turn.
  DieOffDay die_off(basin_bact_temp_theta, hru_tavg_c(j));
  hru_bact_p_foliage(j) = die_off.pool_after(hru_bact_p_foliage(j), basin_bactp_foliage_net_decay,
                                             basin_bactp_min_daily_loss);
  hru_bact_lp_foliage(j) = die_off.pool_after(
      hru_bact_lp_foliage(j), basin_bactlp_foliage_net_decay, basin_bactlp_min_daily_loss);
  const GroupDay p =
      move_group(die_off, hru_bact_p_sol(j), hru_bact_p_sorbed(j), basin_bactp_soln_net_decay,
                 basin_bactp_sorbed_net_decay, basin_bactp_min_daily_loss);
  const GroupDay lp =
      move_group(die_off, hru_bact_lp_sol(j), hru_bact_lp_sorbed(j), basin_bactlp_soln_net_decay,
                 basin_bactlp_sorbed_net_decay, basin_bactlp_min_daily_loss);

  day_bact_p_surq_sol = p.surq_sol;
  day_bact_lp_surq_sol = lp.surq_sol;
  day_bact_p_surq_sorbed = p.surq_sorbed;
  day_bact_lp_surq_sorbed = lp.surq_sorbed;
  day_bact_p_perc = p.perc;
  day_bact_lp_perc = lp.perc;

  if (cur_sim_year > output_skip_years) {
    const float share = hru_watershed_fraction(j);
    basin_aa_bact_p_sol += p.surq_sol * share;
    basin_aa_bact_lp_sol += lp.surq_sol * share;
    basin_aa_bact_p_incorp += p.perc * share;
    basin_aa_bact_lp_incorp += lp.perc * share;
    basin_aa_bact_p_sorbed += p.surq_sorbed * share;
    basin_aa_bact_lp_sorbed += lp.surq_sorbed * share;
    basin_aa_bact_p_die_grow_sol += p.sol_decrease * share;
    basin_aa_bact_lp_die_grow_sol += lp.sol_decrease * share;
    basin_aa_bact_p_die_grow_sorbed += p.sorbed_decrease * share;
    basin_aa_bact_lp_die_grow_sorbed += lp.sorbed_decrease * share;
  }
}

}  // namespace molv
