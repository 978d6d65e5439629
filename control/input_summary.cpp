/*
 * Formats the initialised model state as the fixed-column tables of "input.std" and passes
 * "chan.deg" to the writer of the reach dimensions. Each table function writes a blank line, a
 * title and a caption, asks a row helper for a checked count, then loops from 1 and writes one row
 * per subbasin or HRU through a layout constant. Small helpers turn state into cells: a mark, a
 * land-use code, a subbasin's first HRU, a tributary length. Values come straight from the shared
 * state arrays, so these must be allocated and initialised first. An index that fails a helper's
 * check raises std::logic_error, which nothing here catches.
 */
#include "control/input_summary.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/file_units.hpp"
#include "output/channel_dimensions.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Both marks are one character wide, to fit the A1 fields of the row layouts.
constexpr std::string_view mark_present = "x";
constexpr std::string_view mark_absent = " ";

std::string_view mark(bool present) { return present ? mark_present : mark_absent; }

// Titles, captions and rows of "input.std" start in column 10.
const Layout<Text> line("(9X,A)");

void write_from_column_10(TextOutput& out, std::string_view text) { out.write(line, text); }

// The number of rows of a table, checked against the extent of the arrays
// the rows are read from.
int32_t checked_row_count(int32_t count, int32_t extent, std::string_view what) {
  // A count equal to the extent passes, since rows are indexed from 1 up to and including the
  // count. With an extent of 10, a count of 10 is accepted and 11 raises the error.
  if (count > extent) {
    throw std::logic_error(std::string(what) + " count " + std::to_string(count) +
                           " exceeds the allocated " + std::to_string(extent));
  }
  // A negative count becomes 0, so the table keeps its title and caption but gets no rows.
  return count < 0 ? 0 : count;
}

int32_t subbasin_rows() {
  // The subbasin is the only index of sub_num_hrus but the second index of ch_slope, whose first
  // index picks tributary or main channel. The smaller extent is the limit because the subbasin
  // table and the channel table share this count.
  const int32_t extent = std::min(sub_num_hrus.extent(1), ch_slope.extent(2));
  return checked_row_count(num_subbasins, extent, "subbasin");
}

int32_t hru_rows() { return checked_row_count(num_hrus, hru_area_ha.extent(1), "HRU"); }

// The subbasin's first HRU, or 0 when the subbasin has none.
int32_t first_hru_of_subbasin(int32_t i) {
  // Returns before sub_first_hru is looked at. Callers must test the result for 0 before using it
  // as an index, because the arrays count from 1.
  if (sub_num_hrus(i) < 1) return 0;
  const int32_t f = sub_first_hru(i);
  if (f < 1 || f > hru_area_ha.extent(1)) {
    throw std::logic_error("subbasin " + std::to_string(i) + " has first HRU " + std::to_string(f) +
                           ", which is no HRU");
  }
  return f;
}

// Land-use code of the crop in the HRU's current rotation year and crop
// slot; "BARR" when the slot holds no crop.
std::string_view land_use_code(int32_t j) {
  // Static because the function returns a view into it; a plain local would be gone by the time
  // the caller prints the text.
  static const FixedText<4> bare_soil("BARR");
  const int32_t year = hru_rotation_year(j);
  const int32_t slot = hru_crop_index(j);
  // Year and slot are both indices of sched_plant_id, so they are checked before the lookup below.
  if (year < 1 || year > sched_plant_id.extent(1) || slot < 1 || slot > sched_plant_id.extent(2)) {
    throw std::logic_error("HRU " + std::to_string(j) + " is at rotation year " +
                           std::to_string(year) + ", crop slot " + std::to_string(slot) +
                           ", outside its schedule");
  }
  const int32_t p = sched_plant_id(year, slot, j);
  // A plant number of 0 or less means an empty slot and is handled before the number is used as an
  // index into the plant database.
  if (p < 1) return bare_soil.view();
  if (p > plant_db_code.extent(1)) {
    throw std::logic_error("HRU " + std::to_string(j) + " grows plant " + std::to_string(p) +
                           ", which is not in the plant database");
  }
  return plant_db_code(p).view();
}

const Layout<Int, Real, Real, Int, Text, Text, Text> subbasin_table_row(
    "(9X,I4,F9.2,F9.2,I6,3X,A1,6X,A1,7X,A1,2X)");

void write_subbasin_table(TextOutput& out) {
  out.write_empty_line();
  write_from_column_10(out, "Subbasin Input Summary:");
  write_from_column_10(out, " Sub Latitude  Elev(m) #HRUs Ponds Elevbnds Wetlnd");
  const int32_t n = subbasin_rows();
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t f = first_hru_of_subbasin(i);
    // The first HRU speaks for the whole subbasin here and in the wetland test. The test on f
    // comes first so that a subbasin without HRUs never indexes the arrays with 0.
    const bool ponds = f > 0 && hru_pond_drain_frac(f) > 0.0f;
    const bool wetland = f > 0 && wet_drain_frac(f) > 0.0f;
    // Only the first elevation band is looked at: a subbasin counts as having bands when band 1
    // covers a share above 0.
    const bool bands = sub_band_fraction(1, i) > 0.0f;
    // The marks follow the caption order, ponds, bands, wetland, which differs from the order in
    // which they are worked out above.
    out.write(subbasin_table_row, i, sub_latitude_deg(i), sub_elevation_m(i), sub_num_hrus(i),
              mark(ponds), mark(bands), mark(wetland));
  }
}

// The types in the angle brackets must match the edit descriptors in number and order: two
// integers, then eight reals. A new column needs a change here, in the caption and in the write
// call.
const Layout<Int, Int, Times<8, Real>> hru_table_1_row(
    "(9X,I4,1X,I5,F11.2,F6.3,F11.2,F9.3,F10.2,F13.3,F5.2,F5.2)");

void write_hru_table_1(TextOutput& out) {
  out.write_empty_line();
  write_from_column_10(out, "HRU Input Summary Table 1:");
  write_from_column_10(
      out, " Sub   HRU   Area(ha) Slope SlpLgth(m) Ovrlnd_N CondII_CN TimeConc(hr) ESCO EPCO");
  const int32_t n = hru_rows();
  for (int32_t j = 1; j <= n; ++j) {
    // Rows run in HRU order and the subbasin is looked up for each one, so they are grouped by
    // subbasin only if the HRUs are numbered that way.
    out.write(hru_table_1_row, hru_subbasin(j), j, hru_area_ha(j), hru_slope(j),
              hru_slope_length_m(j), hru_overland_n(j), hru_cn2(j), hru_conc_time_h(j),
              hru_soil_evap_comp(j), hru_plant_uptake_comp(j));
  }
}

// The wide 18X, 19X and 15X gaps place the three water contents under their long captions.
const Layout<Int, Int, Real, Text, Text, Times<6, Real>> hru_curve_number_table_row(
    "(9X,I4,1X,I5,F11.2,2X,A4,2X,A8,3F7.1,18X,F6.1,19X,F6.1,15X,F6.1)");

void write_hru_curve_number_table(TextOutput& out) {
  out.write_empty_line();
  write_from_column_10(out, "HRU CN Input Summary Table:");
  write_from_column_10(out,
                       " Sub   HRU   Area(ha)  LULC      Soil    CN1    CN2    "
                       "CN3  Wilting Point (mm H2O)  Field Capacity (mm H2O)  Saturation (mm H2O)");
  const int32_t n = hru_rows();
  for (int32_t j = 1; j <= n; ++j) {
    out.write(hru_curve_number_table_row, hru_subbasin(j), j, hru_area_ha(j), land_use_code(j),
              hru_soil_name(j), hru_cn1(j), hru_cn2(j), hru_cn3(j), hru_wilting_point_mm(j),
              hru_sw_fc_mm(j), hru_sat_water_mm(j));
  }
}

const Layout<Int, Int, Real, Text, Text, Times<7, Real>> hru_table_2_row(
    "(9X,I4,1X,I5,F11.2,1X,A16,3X,A1,3X,F14.2,F7.2,F7.2,F7.2,F8.2,F11.3,F15.3)");

void write_hru_table_2(TextOutput& out) {
  out.write_empty_line();
  write_from_column_10(out, "HRU Input Summary Table 2:");
  write_from_column_10(out,
                       " Sub   HRU   Area(ha)         SoilName Hydgrp MaxRtDpth"
                       "(mm) Albedo USLE_K USLE_P USLE_LS ProfileAWC(mm) IniSoilH2O(mm)");
  const int32_t n = hru_rows();
  for (int32_t j = 1; j <= n; ++j) {
    // The ProfileAWC column prints hru_sw_fc_mm, the same value that the curve number table shows
    // as field capacity.
    out.write(hru_table_2_row, hru_subbasin(j), j, hru_area_ha(j), hru_soil_name(j), hru_hydgrp(j),
              hru_max_root_depth_mm(j), hru_soil_albedo(j), hru_usle_k(j), hru_usle_p(j),
              hru_usle_ls(j), hru_sw_fc_mm(j), hru_sw_mm(j));
  }
}

const Layout<Int, Int, Real, Times<5, Text>, Real> hru_table_3_row(
    "(9X,I4,1X,I5,F11.2,3X,A1,5X,A1,8X,A1,8X,A1,6X,A1,5X,F6.2)");

void write_hru_table_3(TextOutput& out) {
  out.write_empty_line();
  write_from_column_10(out, "HRU Input Summary Table 3:");
  write_from_column_10(out, " Sub   HRU   Area(ha) Urban Irrig DrainTiles Pothole Pstcide Biomix");
  const int32_t n = hru_rows();
  for (int32_t j = 1; j <= n; ++j) {
    // The irrigation column prints its stored character directly, without mark(). The pothole mark
    // needs the HRU to name itself: HRU 5 is marked when its entry is 5, but not when it is 3.
    out.write(hru_table_3_row, hru_subbasin(j), j, hru_area_ha(j), mark(hru_urban_method(j) > 0),
              hru_irrig_mark(j), mark(hru_drain_depth_mm(j) > 0.0f), mark(hru_pothole_hru(j) == j),
              mark(hru_has_pesticide(j) > 0), hru_biomix_efficiency(j));
  }
}

const Layout<Int, Int, Times<9, Real>> hru_groundwater_table_row(
    "(9X,I4,1X,I5,F11.2,F14.3,F14.3,F11.3,F8.3,F13.3,F7.3,F9.3,F10.3)");

void write_hru_groundwater_table(TextOutput& out) {
  out.write_empty_line();
  write_from_column_10(out, "HRU Input Summary Table 4 (Groundwater):");
  write_from_column_10(out,
                       " Sub   HRU   Area(ha) GWdelay(days), GWalpha(days)"
                       " GWQmin(mm) GWrevap Revapmin(mm) Deepfr NO3(ppm) SolP(ppm)");
  const int32_t n = hru_rows();
  for (int32_t j = 1; j <= n; ++j) {
    out.write(hru_groundwater_table_row, hru_subbasin(j), j, hru_area_ha(j), gw_delay_days(j),
              gw_alpha(j), gw_return_flow_min_mm(j), gw_revap_coef(j), gw_revap_min_mm(j),
              gw_deep_perc_frac(j), gw_no3_ppm(j), gw_solp_ppm(j));
  }
}

// Length of the subbasin's tributary channel: the first HRU holds its share
// of it (length x the HRU's fraction of the subbasin area). An HRU with no
// area holds no share, and the length shows as 0.
float tributary_length_km(int32_t f) {
  if (f < 1) return 0.0f;
  const float fraction = hru_area_frac(f);
  if (fraction <= 0.0f) return 0.0f;
  // Scales the first HRU's share back up to the whole channel: a share of 1.5 km at an area
  // fraction of 0.25 gives 6 km. The test above keeps a zero fraction from being a divisor.
  return hru_trib_length_km(f) / fraction;
}

const Layout<Int, Times<11, Real>> channel_table_row(
    "(9X,I4,2X,F10.2,F6.3,F9.2,F12.4,1X,F5.3,1X,F10.2,F6.3,F9.2,F9.2,F12.4,1X,F5.3)");
// The same columns as channel_table_row plus a closing F6.3 for the storage constant, so a change
// to one layout has to be made in the other as well.
const Layout<Int, Times<12, Real>> muskingum_row(
    "(9X,I4,2X,F10.2,F6.3,F9.2,F12.4,1X,F5.3,1X,F10.2,F6.3,F9.2,F9.2,F12.4,1X,F5.3,1X,F6.3)");
const Layout<Text, Text, Text> rule_line("(9X,A,A,A)");
const Layout<Text, Text, Text> caption_line("(9X,A,1X,A,A)");

void write_channel_table(TextOutput& out) {
  // This one flag selects the rule, the caption and the row layout, which keeps the heading in
  // step with the rows.
  const bool muskingum = basin_channel_routing_method == 1;

  out.write_empty_line();
  write_from_column_10(out, "Tributary/Main Channel Characteristics");
  // With the Muskingum method the main-channel columns close with the
  // storage constant.
  static constexpr std::string_view tributary_rule =
      "     |--------------Tributary--------------------|";
  static constexpr std::string_view main_rule =
      "---------------------Main---------------------------";
  static constexpr std::string_view tributary_caption =
      " Sub  Length(km) Slope Width(m) Cond(mm/hr)     N";
  static constexpr std::string_view main_caption =
      "Length(km) Slope Width(m) Depth(m) Cond(mm/hr)     N";
  // The seven dashes cover the extra column, one blank and six digits' width, before the closing
  // bar.
  out.write(rule_line, tributary_rule, main_rule, muskingum ? "-------|" : "|");
  out.write(caption_line, tributary_caption, main_caption, muskingum ? "  MSK_K" : "");

  const int32_t n = subbasin_rows();
  for (int32_t i = 1; i <= n; ++i) {
    const float trib_length = tributary_length_km(first_hru_of_subbasin(i));
    if (muskingum) {
      // Storage constant of the Muskingum method, h: the weighted travel
      // times at bankfull flow and at one tenth of it.
      const float storage_k = ch_hydraulic_table(10, i) * basin_msk_k_weight_bankfull +
                              ch_hydraulic_table(13, i) * basin_msk_k_weight_low_flow;
      out.write(muskingum_row, i, trib_length, ch_slope(1, i), ch_width_m(1, i),
                ch_conductivity_mm_h(1, i), ch_manning_n(1, i), ch_length_km(i), ch_slope(2, i),
                ch_width_m(2, i), ch_bankfull_depth_m(i), ch_conductivity_mm_h(2, i),
                ch_manning_n(2, i), storage_k);
    } else {
      out.write(channel_table_row, i, trib_length, ch_slope(1, i), ch_width_m(1, i),
                ch_conductivity_mm_h(1, i), ch_manning_n(1, i), ch_length_km(i), ch_slope(2, i),
                ch_width_m(2, i), ch_bankfull_depth_m(i), ch_conductivity_mm_h(2, i),
                ch_manning_n(2, i));
    }
  }
}

// Initial depth, width and slope of the main channel of every routed reach.
// The reaches that route commands name, by reach number.
void write_initial_channel_dimensions(TextOutput& out) { write_channel_dimension_rows(out); }

}  // namespace

void write_input_summary_tables() {
  TextOutput& input_std = input_std_file;
  write_subbasin_table(input_std);
  write_hru_table_1(input_std);
  write_hru_curve_number_table(input_std);
  write_hru_table_2(input_std);
  write_hru_table_3(input_std);
  write_hru_groundwater_table(input_std);
  write_channel_table(input_std);
  write_initial_channel_dimensions(chan_deg_file);
}

}  // namespace molv
