// Named positions of the hydrograph storage-location vectors: the daily load
// vector of every storage location (hyd_storage, hyd_storage_hourly), its run
// sums (hyd_storage_running_sum) and the period sums of the commands that
// write period means (save concentrations and calibration output).
#pragma once

#include <array>
#include <cstdint>

namespace molv {

// Position of a value in a storage location's load vector (first index of
// hyd_storage and hyd_storage_hourly). All loads are amounts per day (per
// hour in the hourly vector); bacteria are counts.
namespace hyd_slot {
inline constexpr int32_t water_temp_c = 1;   // water temperature, deg C
inline constexpr int32_t water_m3 = 2;       // water, m3
inline constexpr int32_t sediment_t = 3;     // sediment, t
inline constexpr int32_t org_n_kg = 4;       // organic N, kg
inline constexpr int32_t org_p_kg = 5;       // organic P, kg
inline constexpr int32_t no3_kg = 6;         // nitrate N, kg
inline constexpr int32_t min_p_kg = 7;       // mineral (soluble) P, kg
inline constexpr int32_t unfilled_8 = 8;     // not filled
inline constexpr int32_t unfilled_9 = 9;     // not filled
inline constexpr int32_t unfilled_10 = 10;   // not filled
inline constexpr int32_t pest_sol_mg = 11;   // soluble pesticide, mg
inline constexpr int32_t pest_sorb_mg = 12;  // sorbed pesticide, mg
inline constexpr int32_t chla_kg = 13;       // chlorophyll-a, kg
inline constexpr int32_t nh4_kg = 14;        // ammonium N, kg
inline constexpr int32_t no2_kg = 15;        // nitrite N, kg
inline constexpr int32_t cbod_kg = 16;       // carbonaceous biochemical oxygen demand, kg
inline constexpr int32_t dis_ox_kg = 17;     // dissolved oxygen, kg
inline constexpr int32_t bact_p = 18;        // persistent bacteria, count
inline constexpr int32_t bact_lp = 19;       // less-persistent bacteria, count
inline constexpr int32_t metal_1_kg = 20;    // conservative metal 1, kg
inline constexpr int32_t metal_2_kg = 21;    // conservative metal 2, kg
inline constexpr int32_t metal_3_kg = 22;    // conservative metal 3, kg
inline constexpr int32_t sand_t = 23;        // sediment by class: sand, t
inline constexpr int32_t silt_t = 24;        // silt, t
inline constexpr int32_t clay_t = 25;        // clay, t
inline constexpr int32_t small_agg_t = 26;   // small aggregates, t
inline constexpr int32_t large_agg_t = 27;   // large aggregates, t
inline constexpr int32_t gravel_t = 28;      // gravel, t
inline constexpr int32_t unfilled_29 = 29;   // not filled
inline constexpr int32_t unfilled_30 = 30;   // not filled
inline constexpr int32_t unfilled_31 = 31;   // not filled
inline constexpr int32_t unfilled_32 = 32;   // not filled
inline constexpr int32_t unfilled_33 = 33;   // not filled
inline constexpr int32_t count = 33;         // values per storage location (num_hyd_vars)
inline constexpr int32_t first_metal = metal_1_kg;
inline constexpr int32_t first_sediment_class = sand_t;  // classes sand .. gravel follow in order
inline constexpr int32_t sediment_classes = 6;
}  // namespace hyd_slot

// Position in the run sums of a storage location (first index of
// hyd_storage_running_sum); each sums the load-vector slot named in
// hyd_sum::summed_slot.
namespace hyd_sum {
inline constexpr int32_t water_m3 = 1;
inline constexpr int32_t sediment_t = 2;
inline constexpr int32_t org_n_kg = 3;
inline constexpr int32_t org_p_kg = 4;
inline constexpr int32_t no3_kg = 5;
inline constexpr int32_t min_p_kg = 6;
inline constexpr int32_t pest_sol_mg = 7;
inline constexpr int32_t pest_sorb_mg = 8;
inline constexpr int32_t count = 8;
// summed_slot[k - 1]: the load-vector slot summed into run sum k.
inline constexpr std::array<int32_t, count> summed_slot = {
    hyd_slot::water_m3, hyd_slot::sediment_t, hyd_slot::org_n_kg,    hyd_slot::org_p_kg,
    hyd_slot::no3_kg,   hyd_slot::min_p_kg,   hyd_slot::pest_sol_mg, hyd_slot::pest_sorb_mg};
}  // namespace hyd_sum

// Position in the period sums of the save-concentration and calibration-output
// commands (second index of cmd_save_*_sums and cmd_autocal_*_sums). Values 1
// to 13 are summed daily from the storage location written to file; 14 to 16
// receive, when a period's line is written, the Kjeldahl N, total N and total
// P of the period means.
namespace period_sum {
inline constexpr int32_t water_m3 = 1;
inline constexpr int32_t sediment_t = 2;
inline constexpr int32_t org_n_kg = 3;
inline constexpr int32_t org_p_kg = 4;
inline constexpr int32_t no3_kg = 5;
inline constexpr int32_t nh4_kg = 6;
inline constexpr int32_t no2_kg = 7;
inline constexpr int32_t min_p_kg = 8;
inline constexpr int32_t cbod_kg = 9;
inline constexpr int32_t dis_ox_kg = 10;
inline constexpr int32_t chla_kg = 11;
inline constexpr int32_t pest_sol_mg = 12;
inline constexpr int32_t pest_sorb_mg = 13;
inline constexpr int32_t kjeldahl_n_kg = 14;  // organic N + ammonium N
inline constexpr int32_t total_n_kg = 15;     // organic + ammonium + nitrate + nitrite N
inline constexpr int32_t total_p_kg = 16;     // organic + mineral P
inline constexpr int32_t summed = 13;         // values summed day by day
inline constexpr int32_t count = 16;
// summed_slot[k - 1]: the load-vector slot summed into period sum k.
inline constexpr std::array<int32_t, summed> summed_slot = {
    hyd_slot::water_m3,    hyd_slot::sediment_t, hyd_slot::org_n_kg, hyd_slot::org_p_kg,
    hyd_slot::no3_kg,      hyd_slot::nh4_kg,     hyd_slot::no2_kg,   hyd_slot::min_p_kg,
    hyd_slot::cbod_kg,     hyd_slot::dis_ox_kg,  hyd_slot::chla_kg,  hyd_slot::pest_sol_mg,
    hyd_slot::pest_sorb_mg};
}  // namespace period_sum

// The 18 loads of a point-source record and of a save file's line, in their
// column order (water, sediment, organic N, organic P, nitrate, ammonium,
// nitrite, mineral P, CBOD, dissolved oxygen, chlorophyll-a, soluble and
// sorbed pesticide, the two bacteria groups, metals 1 to 3): the load-vector
// slot of each column.
inline constexpr std::array<int32_t, 18> record_column_slot = {
    hyd_slot::water_m3,     hyd_slot::sediment_t, hyd_slot::org_n_kg, hyd_slot::org_p_kg,
    hyd_slot::no3_kg,       hyd_slot::nh4_kg,     hyd_slot::no2_kg,   hyd_slot::min_p_kg,
    hyd_slot::cbod_kg,      hyd_slot::dis_ox_kg,  hyd_slot::chla_kg,  hyd_slot::pest_sol_mg,
    hyd_slot::pest_sorb_mg, hyd_slot::bact_p,     hyd_slot::bact_lp,  hyd_slot::metal_1_kg,
    hyd_slot::metal_2_kg,   hyd_slot::metal_3_kg};

}  // namespace molv
