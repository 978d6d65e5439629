// The closing section of the watershed report: irrigation, crop values, HRU
// statistics, the average month, stress days, the water and sediment
// balance with the pond and reservoir budgets, potholes, nutrients and
// bacteria, all as averages per printed year.
#include <algorithm>
#include <array>
#include <span>

#include "output/output_files.hpp"
#include "output/run_summaries.hpp"
#include "state/basin_sum_slot.hpp"
#include "state/hru_sum_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

namespace bs = basin_slot;
namespace hs = hru_sum_slot;

// One millimetre of water on one hectare (10000 m2) is 10 m3.
constexpr float m3_per_mm_ha = 10.0f;
// HRUs at or below this depth get no irrigation line, since the F8.3 field would show them as
// zero.
constexpr float smallest_irrigation_mm = 1e-4f;
// The crop heading has three fixed pairs of columns and the line layout six values, so all three
// have to change together.
constexpr int32_t crops_shown = 3;

const Layout<Text> program_line("('1',/,T5,A80)");
// Only the parenthesised group is repeated when the title needs more than 20 words, so the blank
// line from the leading slash appears once and each further line starts at column 5 again.
const Layout<Run<Text>> title_lines("(/,1(T5,20A4))");

// Starts a new page with the program line and run title. The sections that call it begin on a page
// of their own; the others continue on the current page.
void write_title_block(TextOutput& out) {
  out.write(program_line, program_id_text);
  write_run_title_words(out, title_lines);
}

// The common HRU limit of most sections here, tied to the extent of hru_area_ha. The other HRU
// arrays indexed with it need at least that many entries.
int32_t hrus() { return bounded(num_hrus, hru_area_ha.extent(1)); }

const Layout<> irrigation_heading(
    "(/,/,T21,'IRRIGATION - AVE. ANNUAL',/,T14,'HRU',T27,'NO.OF ',T44,'VOLUME',/,T14,'NO.',"
    "T24,'APPLICATIONS',T42,'APPLIED(MM)',/)");
const Layout<Int, Int, Real> irrigation_line("(11X,I6,9X,I4,13X,F8.3)");

void write_irrigation(TextOutput& out) {
  float total = 0.0f;
  // The total only decides whether the section appears at all. In a run without irrigation neither
  // the heading nor any line is written.
  for (int32_t j = 1; j <= hrus(); ++j) total += hru_aa_irr_mm(j);
  if (!(total > 0.0f)) return;
  out.write(irrigation_heading);
  for (int32_t j = 1; j <= hrus(); ++j) {
    // Tested per HRU, so the HRU numbers in the list can have gaps.
    if (hru_aa_irr_mm(j) > smallest_irrigation_mm)
      out.write(irrigation_line, j, hru_aa_irr_count(j), hru_aa_irr_mm(j));
  }
}

const Layout<> crop_values_heading(
    "(44X,'Average Crop Values',/,33X,'Crop 1',14X,'Crop 2',14X,'Crop 3',/,29X,'Yld',T39,"
    "'Biomass',T49,'Yld',T58,'Biomass',T71,'Yld',T80,'Biomass',/,T28,'(kg/ha)',T39,"
    "'(kg/ha)',T48,'(kg/ha)',T58,'(kg/ha)',T70,'(kg/ha)',T81,'(kg/ha)',/)");
const Layout<Text, Int, Int, Run<Real>> crop_values_line(
    "(1X,A4,2X,'HRU ',I6,' Rot ',I3,6(F8.1,2X))");

void write_crop_values(TextOutput& out) {
  write_title_block(out);
  out.write(crop_values_heading);
  // The smallest of the configured crops per year, the three columns of the heading and the
  // array's extent, so neither the page nor the array is overrun. With one crop, a line carries
  // two values and the remaining columns stay blank.
  const int32_t crops =
      std::min({max_crops_per_year, crops_shown, hru_rot_crop_avg_yield_kg_ha.extent(2)});
  const int32_t rotations = hru_rot_crop_avg_yield_kg_ha.extent(1);
  // Bounded by the crop array's own third extent instead of through hrus(), because that array is
  // the one indexed here.
  const int32_t n = bounded(num_hrus, hru_rot_crop_avg_yield_kg_ha.extent(3));
  for (int32_t j = 1; j <= n; ++j) {
    const FixedText<4> crop = current_crop_code(j, "BARR");
    // One line is written per rotation year, so an HRU with a three-year rotation takes three
    // lines. The limit keeps r inside the first extent of both the yield and the biomass arrays.
    const int32_t years = bounded(hru_rotation_years(j), rotations);
    for (int32_t r = 1; r <= years; ++r) {
      FormattedWrite w(out, crop_values_line);
      // The order of the puts has to follow the layout: crop code, HRU, rotation year, then yield
      // and biomass in turn for each crop.
      w.put(crop).put(j).put(r);
      for (int32_t k = 1; k <= crops; ++k)
        w.put(hru_rot_crop_avg_yield_kg_ha(r, k, j)).put(hru_rot_crop_avg_biomass_kg_ha(r, k, j));
      w.finish();
    }
  }
}

const Layout<> hru_statistics_heading("(/,T5,'HRU STATISTICS',/,/,T17,'AVE ANNUAL VALUES',/)");
const Layout<> caption(
    "(1X,'HRU',T6,' SUB',T11,'CPMN',T16,'SOIL',T24,'AREAkm2',T36,'CN',T42,'AWCmm',T48,"
    "'USLE_LS',T58,'IRRmm',T64,'AUTONkh ',T72,'AUTOPkh ',T82,'MIXEF',T89,'PRECmm',T97,"
    "'SURQmm',T106,'GWQmm',T115,'ETmm',T122,'SEDth ',T129,'NO3kgh ',T136,'ORGNkgh ',T145,"
    "'BIOMth',T154,'YLDth')");
// The 16F8.2 part matches the 16 entries of the array below, and the caption names them in the
// same order. A new column needs all three changed.
const Layout<Int, Int, Text, Text, Real, Run<Real>> hru_statistics_line(
    "(I6,I4,1X,A4,A8,E8.3,16F8.2)");

void write_hru_statistics(TextOutput& out) {
  out.write(hru_statistics_heading);
  out.write(caption);
  for (int32_t j = 1; j <= hrus(); ++j) {
    // Shorthand for the average annual slots of this HRU. Curve number, field capacity water,
    // slope factor, mixing efficiency, biomass and yield are not in hru_aa_sums and come from
    // their own arrays.
    const auto aa = [&](int32_t k) { return hru_aa_sums(k, j); };
    // Two columns are sums of two slots: GWQmm adds lateral flow to groundwater flow, and NO3kgh
    // adds the nitrate in surface runoff to that in lateral flow. With 12 mm lateral and 30 mm
    // groundwater flow, GWQmm shows 42.
    const std::array<float, 16> v = {hru_cn2(j),
                                     hru_sw_fc_mm(j),
                                     hru_usle_ls(j),
                                     aa(hs::irr_mm),
                                     aa(hs::auto_fert_n_kg_ha),
                                     aa(hs::auto_fert_p_kg_ha),
                                     hru_aa_mixing_eff(j),
                                     aa(hs::precip_mm),
                                     aa(hs::surq_cnt_mm),
                                     aa(hs::latq_mm) + aa(hs::gw_q_mm),
                                     aa(hs::et_mm),
                                     aa(hs::sed_yield_t_ha),
                                     aa(hs::surq_no3_kg_ha) + aa(hs::latq_no3_kg_ha),
                                     aa(hs::sed_org_n_kg_ha),
                                     hru_aa_biomass_t_ha(j),
                                     hru_aa_yield_t_ha(j)};
    // The soil name is cut to eight characters to fit its A8 field, which the area follows without
    // a blank in the layout.
    out.write(hru_statistics_line, j, hru_subbasin(j), current_crop_code(j, "BARR"),
              hru_soil_name(j).view().substr(0, 8), hru_area_km2(j), std::span<const float>(v));
  }
}

const Layout<> average_month_heading(
    "(/,/,/,T17,'AVE MONTHLY BASIN VALUES',/,T20,'SNOW',T46,'WATER',T66,'SED',/,T3,'MON',T11,"
    "'RAIN',T20,'FALL',T27,'SURF Q',T37,'LAT Q',T46,'YIELD',T58,'ET',T64,'YIELD',T75,'PET',/,"
    "T11,'(MM)',T20,'(MM)',T29,'(MM)',T38,'(MM)',T47,'(MM)',T56,'(MM)',T63,'(T/HA)',T74,"
    "'(MM)')");
// Leaves room for 14 values, but only basin_month_slot::count of them are sent; output stops when
// the values run out.
const Layout<Int, Run<Real>> average_month_line("(I5,14F9.2)");

void write_average_month(TextOutput& out) {
  out.write(average_month_heading);
  for (int32_t m = 1; m <= 12; ++m) {
    // Slot k goes to index k - 1, as the model arrays count from 1 and std::array from 0. The
    // meaning of each slot is set by the source table in close_month, whose order the heading
    // above repeats.
    std::array<float, basin_month_slot::count> v{};
    for (int32_t k = 1; k <= basin_month_slot::count; ++k)
      v[static_cast<std::size_t>(k - 1)] = basin_aa_monthly_sums(m, k);
    out.write(average_month_line, m, std::span<const float>(v));
  }
}

const Layout<Times<4, Real>> stress_days_block(
    "(/,T5,' AVE ANNUAL BASIN STRESS DAYS',/,T15,' WATER STRESS DAYS = ',F8.2,/,T15,"
    "' TEMPERATURE STRESS DAYS = ',F8.2,/,T15,' NITROGEN STRESS DAYS = ',F8.2,/,T15,"
    "' PHOSPHORUS STRESS DAYS = ',F8.2)");

// The layout matches values by position alone, so the arguments must stay in the order of the
// labels: water, temperature, nitrogen, phosphorus.
void write_stress_days(TextOutput& out) {
  out.write(stress_days_block, basin_aa_water_stress_days, basin_aa_temp_stress_days,
            basin_aa_n_stress_days, basin_aa_p_stress_days);
}

// Takes 31 values: 17 for the watershed, 7 for the pond budget and 7 for the reservoir budget. A
// label added or removed shifts every value after it, so the array in write_water_and_sediment has
// to follow.
const Layout<Run<Real>> water_and_sediment_block(
    "(T10,'AVE ANNUAL BASIN VALUES',/,/,T15,'PRECIP = ',F8.1,' MM',/,T15,'SNOW FALL =',F8.2,"
    "' MM',/,T15,'SNOW MELT = ',F8.2,' MM',/,T15,'SUBLIMATION = ',F8.2,' MM',/,T15,"
    "'SURFACE RUNOFF Q = ',F8.2,' MM',/,T15,'LATERAL SOIL Q =',F8.2,' MM',/,T15,'TILE Q = ',"
    "F8.2,' MM',/,T15,'GROUNDWATER (SHAL AQ) Q = ',F8.2,' MM',/,T15,'REVAP (SHAL AQ => "
    "SOIL/PLANTS) =',F8.2,' MM',/,T15,'DEEP AQ RECHARGE = ',F8.2,' MM',/,T15,'TOTAL AQ "
    "RECHARGE =',F8.2,' MM',/,T15,'TOTAL WATER YLD = ',F8.2,' MM',/,T15,'PERCOLATION OUT OF "
    "SOIL =',F8.2,' MM',/,T15,'ET = ',F8.1,' MM',/,T15,'PET = ',F8.1,'MM',/,T15,"
    "'TRANSMISSION LOSSES = ',F8.2,' MM',/,T15,'TOTAL SEDIMENT LOADING =  ',F8.3,' T/HA',/,"
    "T15,'POND BUDGET',/,T20,'EVAPORATION = ',F8.3,' MM',/,T20,'SEEPAGE = ',F8.3,' MM',/,T20,"
    "'RAINFALL ON POOL =',F8.3,' MM',/,T20,'INFLOW',/,T25,'WATER = ',F8.3,' MM',/,T25,"
    "'SEDIMENT = ',F8.3,' T/HA',/,T20,'OUTFLOW',/,T25,'WATER = ',F8.3,' MM',/,T25,"
    "'SEDIMENT = ',F8.3,' T/HA',/,T15,'RESERVOIR BUDGET',/,T20,'EVAPORATION = ',F8.3,' MM',/,"
    "T20,'SEEPAGE = ',F8.3,' MM',/,T20,'RAINFALL ON RESERVOIR = ',F8.3,' MM',/,T20,'INFLOW',"
    "/,T25,'WATER = ',F8.3,' MM',/,T25,'SEDIMENT = ',F8.3,' T/HA',/,T20,'OUTFLOW',/,T25,"
    "'WATER = ',F8.3,' MM',/,T25,'SEDIMENT = ',F8.3,' T/HA')");
const Layout<Times<4, Real>> yield_loss(
    "(T15,'YIELD LOSS FROM PONDS',/,T20,'WATER = ',F7.3,' MM',/,T20,'SEDIMENT = ',F7.3,"
    "' T/HA',/,T15,'YIELD LOSS FROM RESERVOIRS',/,T20,'WATER = ',F7.3,' MM',/,T20,"
    "'SEDIMENT = ',F7.3,' T/HA')");

void write_water_and_sediment(TextOutput& out) {
  const auto aa = [](int32_t k) { return basin_aa_sums(k); };
  // Pond volumes as a depth over the watershed, pond sediment per ha of it,
  // like the reservoir budget.
  const float mm = m3_per_mm_ha * basin_area_ha;
  const auto depth = [&](int32_t k) { return aa(k) / mm; };
  const auto per_ha = [&](int32_t k) { return aa(k) / basin_area_ha; };
  // The list fills the first 24 places. The sediment yield goes in undivided because close_day has
  // already made it t/ha, whereas the pond sediment is still in tonnes and passes through per_ha.
  std::array<float, 31> v = {aa(bs::precip_mm),      aa(bs::snowfall_mm),
                             aa(bs::snowmelt_mm),    aa(bs::sublimation_mm),
                             aa(bs::surq_mm),        aa(bs::latq_mm),
                             aa(bs::tile_q_mm),      aa(bs::gw_q_mm),
                             aa(bs::revap_mm),       aa(bs::da_rchg_mm),
                             aa(bs::gw_rchg_mm),     aa(bs::wyld_mm),
                             aa(bs::perc_mm),        aa(bs::et_mm),
                             aa(bs::pet_mm),         aa(bs::tloss_mm),
                             aa(bs::sed_yield),      depth(bs::pnd_evap_m3),
                             depth(bs::pnd_seep_m3), depth(bs::pnd_precip_m3),
                             depth(bs::pnd_in_m3),   per_ha(bs::pnd_sed_in_t),
                             depth(bs::pnd_out_m3),  per_ha(bs::pnd_sed_out_t)};
  // The reservoir budget takes indices 24 to 30, so v has room for seven slots. They are copied
  // without conversion and must already be in mm and t/ha, as the labels state.
  for (int32_t k = 1; k <= res_budget_slot::count; ++k)
    v[static_cast<std::size_t>(23 + k)] = basin_aa_res_budget(k);
  write_title_block(out);
  out.write(water_and_sediment_block, std::span<const float>(v));
  // Unlike the reservoir budget above, the amounts retained in reservoirs are held in
  // basin_aa_sums as m3 and tonnes, so they need the same conversion as the pond values.
  out.write(yield_loss, depth(bs::pnd_retained_m3), per_ha(bs::pnd_sed_retained_t),
            depth(bs::res_retained_m3), per_ha(bs::res_sed_deposit_t));
}

const Layout<Times<4, Real>> potholes_block(
    "(T15,'OUTFLOW FROM IMPOUNDED WATER =  ',F8.3,' (MM)',/,T15,'EVAPORATION FROM IMPOUNDED "
    "WATER =  ',F8.3,' (MM)',/,T15,'SEEPAGE INTO SOIL FROM IMPOUNDED WATER = ',F8.3,' (MM)',/,"
    "T15,'RAINFALL ON IMPOUNDED WATER = ',F8.3,' (MM)')");

void write_potholes(TextOutput& out) {
  // The sum only tells whether any HRU has a pothole entry, and without one the block is left out.
  // It is kept in 64 bits so that adding many 32-bit values cannot overflow.
  int64_t sum = 0;
  for (int32_t j = 1; j <= hrus(); ++j) sum += hru_pothole_hru(j);
  if (sum <= 0) return;
  out.write(potholes_block, basin_aa_pot_out_mm, basin_aa_pot_evap_mm, basin_aa_pot_seep_mm,
            basin_aa_pot_precip_mm);
}

const Layout<> nutrients_heading("(T15,'AVE ANNUAL BASIN VALUES')");
// Ten values, of which P leached and P uptake come from variables of their own and the others from
// basin_aa_sums. Surface, lateral (SSQ) and groundwater (GWQ) nitrate are separate lines and are
// not totalled.
const Layout<Times<10, Real>> nutrient_block_1(
    "(/,/,T15,'NUTRIENTS',/,T20,'ORGANIC N =  ',F8.3,' (KG/HA)',/,T20,'ORGANIC P =  ',F8.3,"
    "' (KG/HA)',/,T20,'NO3 YIELD (SQ) =  ',F8.3,' (KG/HA)',/,T20,'NO3 YIELD (SSQ) = ',F8.3,"
    "' (KG/HA)',/,T20,'SOL P YIELD = ',F8.3,' (KG/HA)',/,T20,'NO3 LEACHED =  ',F8.3,"
    "' (KG/HA)',/,T20,'P LEACHED =  ',F8.3,' (KG/HA)',/,T20,'N UPTAKE =  ',F8.3,' (KG/HA)',/,"
    "T20,'P UPTAKE = ',F8.3,' (KG/HA)',/,T20,'NO3 YIELD (GWQ) =  ',F8.3,' (KG/HA)')");
const Layout<Times<6, Real>> nutrient_block_2(
    "(T20,'ACTIVE TO SOLUTION P FLOW =  ',F8.3,' (KG/HA)',/,T20,'ACTIVE TO STABLE P FLOW =  ',"
    "F8.3,' (KG/HA)',/,T20,'N FERTILIZER APPLIED = ',F8.3,' (KG/HA)',/,T20,'P FERTILIZER "
    "APPLIED = ',F8.3,' (KG/HA)',/,T20,'N FIXATION = ',F8.3,' (KG/HA)',/,T20,"
    "'DENITRIFICATION = ',F8.3,' (KG/HA)')");
const Layout<Times<5, Real>> nutrient_block_3(
    "(T20,'HUMUS MIN ON ACTIVE ORG N =  ',F8.3,' (KG/HA)',/,T20,'ACTIVE TO STABLE ORG N =  ',"
    "F8.3,' (KG/HA)',/,T20,'HUMUS MIN ON ACTIVE ORG P = ',F8.3,' (KG/HA)',/,T20,'MIN FROM "
    "FRESH ORG N = ',F8.3,' (KG/HA)',/,T20,'MIN FROM FRESH ORG P = ',F8.3,' (KG/HA)')");
// Nineteen values in the order of the array in write_nutrients. The initial and final soil stocks
// have F10.3 fields, two columns wider than the F8.3 of the yearly flows.
const Layout<Run<Real>> nutrient_block_4(
    "(T20,'NO3 IN RAINFALL =  ',F8.3,' (KG/HA)',/,T20,'INITIAL NO3 IN SOIL =  ',F10.3,"
    "' (KG/HA)',/,T20,'FINAL NO3 IN SOIL =  ',F10.3,' (KG/HA)',/,T20,'INITIAL ORG N IN SOIL "
    "=  ',F10.3,' (KG/HA)',/,T20,'FINAL ORG N IN SOIL =  ',F10.3,' (KG/HA)',/,T20,'INITIAL "
    "MIN P IN SOIL =  ',F10.3,' (KG/HA)',/,T20,'FINAL MIN P IN SOIL =  ',F10.3,' (KG/HA)',/,"
    "T20,'INITIAL ORG P IN SOIL =  ',F10.3,' (KG/HA)',/,T20,'FINAL ORG P IN SOIL =  ',F10.3,"
    "' (KG/HA)',/,T20,'NO3 IN FERT =  ',F8.3,' (KG/HA)',/,T20,'AMMONIA IN FERT =  ',F8.3,"
    "' (KG/HA)',/,T20,'ORG N IN FERT =  ',F8.3,' (KG/HA)',/,T20,'MINERAL P IN FERT =  ',F8.3,"
    "' (KG/HA)',/,T20,'ORG P IN FERT =  ',F8.3,' (KG/HA)',/,T20,'N REMOVED IN YIELD =  ',"
    "F8.3,' (KG/HA)',/,T20,'P REMOVED IN YIELD =  ',F8.3,' (KG/HA)',/,T20,'AMMONIA "
    "VOLATILIZATION =  ',F8.3,' (KG/HA)',/,T20,'AMMONIA NITRIFICATION = ',F8.3,' (KG/HA)',/,"
    "T20,'NO3 EVAP-LAYER 2 TO 1 = ',F8.3)");

// The four blocks form one continuous list on a page, so their order is the order of the printed
// section. The first three take a fixed number of values, while the last takes a run, whose length
// the layout type does not state.
void write_nutrients(TextOutput& out) {
  write_title_block(out);
  out.write(nutrients_heading);
  out.write(nutrient_block_1, basin_aa_sums(bs::sed_org_n_kg_ha),
            basin_aa_sums(bs::sed_org_p_kg_ha), basin_aa_sums(bs::surq_no3_kg_ha),
            basin_aa_sums(bs::latq_no3_kg_ha), basin_aa_sums(bs::surq_solp_kg_ha),
            basin_aa_sums(bs::no3_leached_kg_ha), basin_aa_p_leached_kg_ha,
            basin_aa_sums(bs::n_uptake_kg_ha), basin_aa_p_uptake_kg_ha,
            basin_aa_sums(bs::gw_no3_kg_ha));
  out.write(nutrient_block_2, basin_aa_p_active_to_solution_kg_ha,
            basin_aa_p_active_to_stable_kg_ha, basin_aa_fert_n_kg_ha, basin_aa_fert_p_kg_ha,
            basin_aa_n_fixation_kg_ha, basin_aa_denitrification_kg_ha);
  out.write(nutrient_block_3, basin_aa_humus_org_n_min_kg_ha, basin_aa_n_active_to_stable_kg_ha,
            basin_aa_humus_org_p_min_kg_ha, basin_aa_fresh_org_n_min_kg_ha,
            basin_aa_fresh_org_p_min_kg_ha);
  // From the second to the ninth entry, initial and final stocks alternate for nitrate, organic N,
  // mineral P and organic P. These are amounts in the soil and not flows per year, so the change
  // over the run is the difference within a pair.
  const std::array<float, 19> v = {
      basin_aa_rain_no3_kg_ha,      basin_init_no3_kg_ha,           basin_final_soil_no3_kg_ha,
      basin_init_orgn_kg_ha,        basin_final_soil_org_n_kg_ha,   basin_init_minp_kg_ha,
      basin_final_soil_min_p_kg_ha, basin_init_orgp_kg_ha,          basin_final_soil_org_p_kg_ha,
      basin_aa_fert_no3_kg_ha,      basin_aa_fert_nh4_kg_ha,        basin_aa_fert_org_n_kg_ha,
      basin_aa_fert_min_p_kg_ha,    basin_aa_fert_org_p_kg_ha,      basin_aa_yield_n_kg_ha,
      basin_aa_yield_p_kg_ha,       basin_aa_nh4_volatilized_kg_ha, basin_aa_nh4_nitrified_kg_ha,
      basin_aa_no3_evap_up_kg_ha};
  out.write(nutrient_block_4, std::span<const float>(v));
}

// Five pairs, persistent (P) before less persistent (LP) in each: die-off and growth in solution,
// the same on sediment, runoff, sediment and incorporation. The call below keeps that order, which
// is all that ties a value to its label.
const Layout<Times<10, Real>> bacteria_block(
    "(/,T20,'DIE-GRO P Q =  ',F8.1,' (No/HA)',/,T20,'DIE-GRO LP Q =  ',F8.1,' (No/HA)',/,T20,"
    "'DIE-GRO P SED = ',F8.1,' (No/HA)',/,T20,'DIE-GRO LP SED = ',F8.1,' (No/HA)',/,T20,"
    "'BACT P RUNOFF = ',F8.1,' (No/HA)',/,T20,'BACT LP RUNOFF = ',F8.1,' (No/HA)',/,T20,"
    "'BACT P SEDIMENT = ',F8.1,' (No/HA)',/,T20,'BACT LP SEDIMENT = ',F8.1,' (No/HA)',/,T20,"
    "'BACT P INCORP = ',F8.1,' (No/HA)',/,T20,'BACT LP INCORP = ',F8.1,' (No/HA)',/)");

void write_bacteria(TextOutput& out) {
  out.write(bacteria_block, basin_aa_bact_p_die_grow_sol, basin_aa_bact_lp_die_grow_sol,
            basin_aa_bact_p_die_grow_sorbed, basin_aa_bact_lp_die_grow_sorbed, basin_aa_bact_p_sol,
            basin_aa_bact_lp_sol, basin_aa_bact_p_sorbed, basin_aa_bact_lp_sorbed,
            basin_aa_bact_p_incorp, basin_aa_bact_lp_incorp);
}

}  // namespace

const Layout<> final_values("(T5,'FINAL VALUES',/)");

// Nothing in these sections divides by the number of years, while close_year only adds to the run
// arrays. The totals therefore have to be turned into yearly averages before this is called, or
// sums over all printed years would appear under the average labels.
void write_final_basin_summary() {
  TextOutput* out = basin_report_file();
  // Without a basin report file the whole section is skipped, so the writers below can take the
  // output by reference and need no check of their own.
  if (out == nullptr) return;
  write_title_block(*out);
  out->write(final_values);
  write_irrigation(*out);
  write_crop_values(*out);
  write_hru_statistics(*out);
  write_average_month(*out);
  write_stress_days(*out);
  write_water_and_sediment(*out);
  write_potholes(*out);
  write_nutrients(*out);
  write_bacteria(*out);
}

}  // namespace molv
