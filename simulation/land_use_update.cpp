#include "simulation/land_use_update.hpp"

#include <string>
#include <vector>

#include "common/text_format.hpp"
#include "common/text_io.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float min_area_fraction = 1.0e-7f;

// One HRU a line after the title, HRU 1 first.
constexpr FieldRange fraction_ranges[] = {
    free_form_field(0, "the HRU's share of its subbasin's area (0: 1e-7)", value_range::fraction),
};

// The HRU's share of a subbasin-level value (pond and wetland sizes and
// stored water, monthly water use) and its pothole, whose volumes are depths
// over the HRU's area, follow the HRU's area: all are multiplied by the
// ratio of the new area to the previous one.
void rescale_area_proportional_values(int32_t j, float ratio) {
  for (Array<float, 1>* a :
       {&pnd_norm_area_ha, &pnd_max_area_ha, &pnd_principal_volume_m3, &pnd_emergency_volume_m3,
        &pnd_volume_m3, &wet_norm_area_ha, &wet_max_area_ha, &wet_normal_volume_m3,
        &wet_max_volume_m3, &wet_volume_m3, &pot_volume_m3, &pot_max_volume_m3, &pot_tile_max_m3})
    (*a)(j) *= ratio;
  for (int32_t m = 1; m <= 12; ++m) {
    hru_wuse_pond_1e4_m3(m, j) *= ratio;
    hru_wuse_shallow_1e4_m3(m, j) *= ratio;
    hru_wuse_deep_1e4_m3(m, j) *= ratio;
  }
}

}  // namespace

std::span<const FieldRange> land_use_fraction_ranges() { return fraction_ranges; }

void apply_land_use_update() {
  const int32_t entry = land_use_update_index;
  if (entry < 1 || entry > lup_update_file_names.extent(1)) {
    raise_input_error("lup.dat", 0, std::to_string(entry),
                      "no land-use update of this number (1 to " +
                          std::to_string(lup_update_file_names.extent(1)) + ")");
  }
  const std::string name(lup_update_file_names(entry).trimmed());
  TextInput in;
  if (!in.open(name)) {
    raise_input_error("lup.dat", 0, std::to_string(entry),
                      "no HRU-fraction file is named for this land-use update");
  }
  in.skip_lines(1);  // title

  // The whole file is read before anything changes: a file that fails
  // leaves the watershed as it was.
  static std::vector<float> fractions;
  fractions.assign(static_cast<std::size_t>(max_hrus > 0 ? max_hrus : 0), 0.0f);
  for (int32_t j = 1; j <= max_hrus; ++j) {
    float& f = fractions[static_cast<std::size_t>(j - 1)];
    const ReadStatus status = in.try_read_list(f);
    if (status == ReadStatus::end_of_file) {
      raise_input_error(name, in.line_number(), "",
                        "the file ends before HRU " + std::to_string(j) + " of " +
                            std::to_string(max_hrus) + " has its area fraction");
    }
    in.require(status);
    // A share outside 0 to 1 is most often a line lost or added above it.
    if (!in_range(fraction_ranges[0].range, f)) {
      char text[40];
      const int32_t n = format_real_shortest(text, f);
      raise_input_error(name, in.line_number(), std::string(text, static_cast<std::size_t>(n)),
                        "the share of HRU " + std::to_string(j) +
                            " in its subbasin's area must be " + fraction_ranges[0].range.allowed);
    }
  }
  in.close();

  for (int32_t j = 1; j <= max_hrus; ++j) {
    float f = fractions[static_cast<std::size_t>(j - 1)];
    if (f <= 0.0f) f = min_area_fraction;
    const float previous = hru_area_frac(j);
    hru_area_frac(j) = f;
    const int32_t s = hru_subbasin(j);
    const float sub_area = (s >= 1 && s <= sub_area_km2.extent(1)) ? sub_area_km2(s) : 0.0f;
    hru_area_km2(j) = sub_area * f;
    hru_area_ha(j) = 100.0f * hru_area_km2(j);
    hru_watershed_fraction(j) = basin_area_km2 > 0.0f ? hru_area_km2(j) / basin_area_km2 : 0.0f;
    // A previous share of 0 left nothing scaled to follow.
    if (previous > 0.0f) rescale_area_proportional_values(j, f / previous);
  }
  digest_water_use();
}

void apply_due_land_use_updates() {
  const int32_t last_entry = lup_update_file_names.extent(1);
  while (land_use_update_index >= 1 && land_use_update_index <= last_entry) {
    const int32_t entry = land_use_update_index;
    const int32_t day = lup_update_day(entry);
    const int32_t year = lup_update_year(entry);
    const bool dated = day > 0 && year > 0;  // a number without a line in "lup.dat"
    if (dated) {
      const bool due = year < cur_year || (year == cur_year && day <= cur_index);
      if (!due) return;
      apply_land_use_update();
    }
    land_use_update_index = entry + 1;
  }
}

}  // namespace molv
