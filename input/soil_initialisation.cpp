#include "input/soil_initialisation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/curve_number.hpp"
#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/text_format.hpp"
#include "input/soil_file.hpp"
#include "input/tile_drain.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Lines of the soil file named in the messages.
constexpr int32_t awc_line = 10;
constexpr int32_t conductivity_line = 11;

std::string value_text(float v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// Layers of HRU j that the layer arrays can hold.
int32_t layer_count(int32_t j) {
  return std::clamp(hru_soil_layer_count(j), 0, sol_depth_mm.extent(1));
}

// The HRU's share of the watershed area (0 before any subbasin is read).
float watershed_share(int32_t j) {
  return basin_area_km2 > 0.0f ? hru_area_km2(j) / basin_area_km2 : 0.0f;
}

// A concentration (mg/kg) of this or less is not given (nitrate: 0 or less).
constexpr float smallest_given_concentration = 0.0001f;
// Organic carbon of a deeper layer not given falls by this factor per mm of
// depth below the bottom of layer 2.
constexpr float carbon_decline_per_mm = 0.001f;

// Nitrate of a layer without one, mg/kg: 7 mg/kg decreasing with depth.
float default_nitrate(int32_t k, int32_t j) {
  return std::exp(sol_depth_mm(k, j) / -1000.0f) * 10.0f * 0.7f;
}

// Organic carbon of layer k as the initialisation fills it in: the layers
// below layer 2 of a profile whose layer 3 gives none take that of the layer
// above, decreasing with depth.
float organic_carbon_of_layer(int32_t k, int32_t j) {
  if (k < 3 || layer_count(j) < 3 || sol_cbn(3, j) > 0.0f) return sol_cbn(k, j);
  float c = sol_cbn(2, j);
  for (int32_t m = 3; m <= k; ++m)
    c = sol_cbn(m, j) == 0.0f
            ? c * std::exp(-carbon_decline_per_mm * (sol_depth_mm(m, j) - sol_depth_mm(2, j)))
            : sol_cbn(m, j);
  return c;
}

// True when the layer's concentration is used as it stands: given, or set
// by a calibration change.
bool concentration_stands(SoilNutrient nutrient, float mg_kg, int32_t k, int32_t j) {
  return (sol_conc_as_changed(k, j) & static_cast<int32_t>(nutrient)) != 0 ||
         !takes_default_concentration(nutrient, mg_kg);
}

}  // namespace

bool takes_default_concentration(SoilNutrient nutrient, float mg_kg) {
  return nutrient == SoilNutrient::nitrate ? mg_kg <= 0.0f : mg_kg <= smallest_given_concentration;
}

float default_initial_concentration(SoilNutrient nutrient, int32_t k, int32_t j) {
  constexpr float soluble_p_default_mg_kg = 5.0f;
  switch (nutrient) {
    case SoilNutrient::nitrate:
      return default_nitrate(k, j);
    case SoilNutrient::humic_n:
      return (organic_carbon_of_layer(k, j) / 11.0f) * 10000.0f;
    case SoilNutrient::soluble_p:
      return soluble_p_default_mg_kg;
    case SoilNutrient::humic_p: {
      const float humic_n =
          concentration_stands(SoilNutrient::humic_n, sol_stable_org_n(k, j), k, j)
              ? sol_stable_org_n(k, j)
              : default_initial_concentration(SoilNutrient::humic_n, k, j);
      return 0.125f * humic_n * (1.0f - basin_active_humus_frac);
    }
  }
  return 0.0f;
}

void keep_concentration_as_changed(SoilNutrient nutrient, int32_t k, int32_t j) {
  sol_conc_as_changed(k, j) |= static_cast<int32_t>(nutrient);
}

void init_soil_nutrients() {
  const int32_t j = cur_index;
  const int32_t n = layer_count(j);

  // Organic carbon of deeper layers not given: decreasing with depth below
  // the bottom of layer 2.
  if (n >= 3 && sol_cbn(3, j) <= 0.0f) {
    for (int32_t k = 3; k <= n; ++k) {
      if (sol_cbn(k, j) == 0.0f)
        sol_cbn(k, j) = sol_cbn(k - 1, j) * std::exp(-carbon_decline_per_mm *
                                                     (sol_depth_mm(k, j) - sol_depth_mm(2, j)));
    }
  }

  // Initial soil pesticide: the amount given for the soil, spread over the
  // layers in proportion to the soil mass above each layer bottom.
  if (hru_has_pesticide(j) == 1) {
    const int32_t in_use = std::min(num_pest_used, max_pest_used);
    for (int32_t p = 1; p <= in_use; ++p) {
      const int32_t id = pest_used_db_id(p);
      if (id <= 0 || id > max_pest_db) continue;
      const float soil = sol_pest_kg_ha(p, j, 1);
      const float koc = pest_db_koc(id);
      for (int32_t k = 1; k <= n; ++k) {
        sol_pest_kg_ha(p, j, k) = sol_bulk_density(k, j) * sol_depth_mm(k, j) / 100.0f * soil;
        sol_pest_kd(p, j, k) = sol_cbn(k, j) * koc / 100.0f;
      }
    }
  }

  // Fresh organic matter of the initial residue.
  sol_fop(1, j) = 0.001f * sol_rsd(1, j);
  sol_fon(1, j) = 0.0055f * sol_rsd(1, j);
  hru_soil_cover_kg_ha(j) = sol_rsd(1, j);

  // Nitrate not given: 7 mg/kg decreasing with depth. A concentration a
  // calibration change set stands as it is, 0 as none.
  for (int32_t k = 1; k <= n; ++k) {
    if (!concentration_stands(SoilNutrient::nitrate, sol_no3(k, j), k, j))
      sol_no3(k, j) = default_nitrate(k, j);
  }

  // Concentrations (mg/kg) to pools (kg/ha).
  const float active_share = basin_active_humus_frac;
  float no3_sum = 0.0f;
  float orgn_sum = 0.0f;
  float minp_sum = 0.0f;
  float orgp_sum = 0.0f;
  for (int32_t k = 1; k <= n; ++k) {
    const float above = k > 1 ? sol_depth_mm(k - 1, j) : 0.0f;
    const float w = (sol_depth_mm(k, j) - above) * sol_bulk_density(k, j) / 100.0f;
    sol_no3(k, j) *= w;
    sol_mass_kg_ha(k, j) = w * 1000000.0f;
    const float humic_n = concentration_stands(SoilNutrient::humic_n, sol_stable_org_n(k, j), k, j)
                              ? sol_stable_org_n(k, j) * w
                              : (sol_cbn(k, j) / 11.0f) * 10000.0f * w;
    sol_stable_org_n(k, j) = humic_n * (1.0f - active_share);
    sol_active_org_n(k, j) = humic_n * active_share;
    sol_orgp(k, j) = concentration_stands(SoilNutrient::humic_p, sol_orgp(k, j), k, j)
                         ? sol_orgp(k, j) * w
                         : 0.125f * sol_stable_org_n(k, j);
    sol_solp(k, j) = concentration_stands(SoilNutrient::soluble_p, sol_solp(k, j), k, j)
                         ? sol_solp(k, j) * w
                         : default_initial_concentration(SoilNutrient::soluble_p, k, j) * w;
    no3_sum += sol_no3(k, j);
    orgn_sum += sol_active_org_n(k, j) + sol_stable_org_n(k, j) + sol_fon(k, j);
  }

  // Mineral phosphorus in balance with the labile pool.
  const float availability = basin_p_availability_index;
  if (n >= 1 && availability <= 0.0f)
    raise_input_error(basin_file.name(), 0, value_text(availability),
                      "the phosphorus availability index must be greater than 0");
  for (int32_t k = 1; k <= n; ++k) {
    sol_active_min_p(k, j) = (1.0f - availability) * sol_solp(k, j) / availability;
    sol_stable_min_p(k, j) = 4.0f * sol_active_min_p(k, j);
    minp_sum += sol_solp(k, j) + sol_active_min_p(k, j) + sol_stable_min_p(k, j);
    orgp_sum += sol_orgp(k, j) + sol_fop(k, j);
  }

  // Watershed totals, weighted by the HRU's share of the watershed area.
  if (basin_area_km2 > 0.0f) {
    basin_init_no3_kg_ha += no3_sum * hru_area_km2(j) / basin_area_km2;
    basin_init_orgn_kg_ha += orgn_sum * hru_area_km2(j) / basin_area_km2;
    basin_init_minp_kg_ha += minp_sum * hru_area_km2(j) / basin_area_km2;
    basin_init_orgp_kg_ha += orgp_sum * hru_area_km2(j) / basin_area_km2;
  }
}

void init_soil_physics() {
  const int32_t j = cur_index;
  const int32_t n = layer_count(j);
  const std::string_view soil_name = soil_file_name_of_hru(j);

  // Coarse fragments of the surface layer and the combined MUSLE factor.
  // Layer 1's rock percentage is kept for its soil mass before its slot takes
  // the coarse-fragment factor.
  hru_topsoil_rock_pct(j) = sol_rock_pct(1, j);
  const float coarse = std::exp(-0.053f * sol_rock_pct(1, j));
  sol_rock_pct(1, j) = coarse;
  hru_usle_combined_factor(j) = coarse * hru_usle_k(j) * hru_usle_p(j) * hru_usle_ls(j) * 11.8f;

  // Porosity, wilting point and field capacity of every layer.
  for (int32_t k = 1; k <= n; ++k) {
    const float porosity = 1.0f - sol_bulk_density(k, j) / 2.65f;
    float wp = sol_clay_pct(k, j) * 0.4f * sol_bulk_density(k, j) / 100.0f;
    if (wp <= 0.0f) wp = 0.005f;
    float fc = wp + sol_awc_mm(k, j);
    if (fc >= porosity) {
      const float x = porosity - 0.05f - sol_awc_mm(k, j);
      if (x > 0.0f) {
        wp = x;
        fc = porosity - 0.05f;
      } else {
        fc = 0.75f * porosity;
        wp = 0.25f * porosity;
      }
    }
    sol_porosity(k, j) = porosity;
    sol_wp_fraction(k, j) = wp;
    sol_fc_fraction(k, j) = fc;
  }

  // Shares of the detached sediment by particle class, from the texture of
  // the surface layer.
  {
    const float c = sol_clay_pct(1, j) / 100.0f;
    const float s = sol_silt_pct(1, j) / 100.0f;
    const float a = sol_sand_pct(1, j) / 100.0f;
    float sand = 2.49f * a * (1.0f - c);
    float silt = 0.13f * s;
    float clay = 0.2f * c;
    float small_agg;
    if (c < 0.25f)
      small_agg = 2.0f * c;
    else if (c <= 0.5f)
      small_agg = 0.28f * (c - 0.25f) + 0.5f;
    else
      small_agg = 0.57f;
    float large_agg = 1.0f - sand - silt - clay - small_agg;
    if (large_agg < 0.0f) {
      const float d = 1.0f - large_agg;  // greater than 1
      sand /= d;
      silt /= d;
      clay /= d;
      small_agg /= d;
      large_agg = 0.0f;
    }
    hru_detach_frac_sand(j) = sand;
    hru_detach_frac_silt(j) = silt;
    hru_detach_frac_clay(j) = clay;
    hru_det_small_agg_fraction(j) = small_agg;
    hru_detach_frac_large_agg(j) = large_agg;
  }

  // Water held by every layer, the initial soil water and cracks.
  float porosity_depth_sum = 0.0f;
  for (int32_t k = 1; k <= n; ++k) {
    const float above = k > 1 ? sol_depth_mm(k - 1, j) : 0.0f;
    const float t = sol_depth_mm(k, j) - above;
    porosity_depth_sum += sol_porosity(k, j) * t;
    sol_sat_water_mm(k, j) = (sol_porosity(k, j) - sol_wp_fraction(k, j)) * t;
    sol_fc_water_mm(k, j) = (sol_fc_fraction(k, j) - sol_wp_fraction(k, j)) * t;
    sol_wp_water_mm(k, j) = sol_wp_fraction(k, j) * t;
    sol_crack_max_mm(k, j) =
        hru_crack_volume_potential(j) * 0.916f * std::exp(-0.0012f * sol_depth_mm(k, j)) * t;
    sol_water_mm(k, j) = hru_init_sw_fc_fraction(j) * sol_fc_water_mm(k, j);
    if (sol_fc_water_mm(k, j) <= 0.0f)
      raise_input_error(soil_name, awc_line, value_text(sol_awc_mm(k, j)),
                        "a soil layer holds no water between wilting point and field capacity");
    sol_crack_volume_mm(k, j) = (sol_fc_water_mm(k, j) - sol_water_mm(k, j)) *
                                sol_crack_max_mm(k, j) / sol_fc_water_mm(k, j);
    if (sol_ksat_mm_h(k, j) <= 0.0f)
      raise_input_error(
          soil_name, conductivity_line, value_text(sol_ksat_mm_h(k, j)),
          "a soil layer without saturated conductivity has no percolation travel time");
    sol_travel_time_h(k, j) =
        std::max(1.0f, (sol_sat_water_mm(k, j) - sol_fc_water_mm(k, j)) / sol_ksat_mm_h(k, j));
    hru_wilting_point_mm(j) += sol_wp_water_mm(k, j);
    hru_sw_fc_mm(j) += sol_fc_water_mm(k, j);
    hru_sat_water_mm(j) += sol_sat_water_mm(k, j);
    hru_sw_mm(j) += sol_water_mm(k, j);
  }

  // Profile porosity and average bulk density.
  if (n >= 1 && sol_depth_mm(n, j) > 0.0f) {
    hru_profile_porosity(j) = porosity_depth_sum / sol_depth_mm(n, j);
    hru_profile_bd(j) = 2.65f * (1.0f - hru_profile_porosity(j));
  }

  // The layer that holds the tile drains and their release coefficient;
  // tiles given below the profile are reported.
  set_drain_layer_and_lag_coef(j);
  check_drain_tiles_within_profile(j, soil_name);

  // Wetting-front suction of the Green & Ampt infiltration (Rawls and
  // Brakensiek regression, cm, times 10).
  if (uses_green_ampt()) {
    sol_sand_pct(1, j) = 100.0f - sol_clay_pct(1, j) - sol_silt_pct(1, j);
    const float p = sol_porosity(1, j);
    const float c = sol_clay_pct(1, j);
    const float s = sol_sand_pct(1, j);
    hru_ga_suction_mm(j) =
        10.0f * std::exp(6.5309f - 7.32561f * p + 0.001583f * c * c + 3.809479f * p * p +
                         0.000344f * s * c - 0.049837f * s * p + 0.001608f * s * s * p * p +
                         0.001602f * c * c * p * p - 0.0000136f * s * s * c -
                         0.003479f * c * c * p - 0.000799f * s * s * p);
  }

  // The HRU's soil water and snow in the watershed's initial storage.
  const float share = watershed_share(j);
  basin_water_balance_mm += hru_sw_mm(j) * share;
  basin_init_snow_mm += hru_snow_mm(j) * share;

  if (!compute_curve_number_coefficients(hru_cn2(j), j))
    raise_input_error(soil_name, 0, value_text(hru_sw_fc_mm(j)),
                      "the soil profile's field-capacity and saturation water cannot carry the "
                      "curve-number retention curve");
}

void split_surface_soil_layer() {
  const int32_t j = cur_index;
  int32_t n = layer_count(j);
  if (n < 1) return;

  // A 10 mm surface layer with the properties of the first layer.
  if (sol_depth_mm(1, j) > 10.1f) {
    duplicate_soil_layer(j, 1);
    sol_depth_mm(1, j) = 10.0f;
    n = hru_soil_layer_count(j);
  }

  // Maximum rooting depth: the soil's, limited by that of the first crop.
  float root = hru_max_root_depth_mm(j);
  if (root <= 0.001f) root = sol_depth_mm(n, j);
  const int32_t id = sched_plant_id(1, 1, j);
  const float plant_root =
      (id >= 1 && id <= max_plant_db) ? 1000.0f * plant_db_max_root_depth_m(id) : 0.0f;
  hru_max_root_depth_mm(j) =
      (root > 1.0f && plant_root > 1.0f) ? std::min(root, plant_root) : std::max(root, plant_root);

  // A boundary at the rooting depth: a bottom within 51 mm is moved there,
  // otherwise the layer that holds the depth is split.
  const float r = hru_max_root_depth_mm(j);
  if (r > 0.001f) {
    for (int32_t k = 1; k <= n - 1; ++k) {
      if (k > 1 && r <= sol_depth_mm(k - 1, j)) break;  // a boundary is already there
      if (std::fabs(r - sol_depth_mm(k, j)) < 51.0f &&
          std::fabs(r - sol_depth_mm(k + 1, j)) > 51.0f) {
        sol_depth_mm(k, j) = r;
        break;
      }
      if (sol_depth_mm(k, j) > r) {
        duplicate_soil_layer(j, k);
        sol_depth_mm(k, j) = r;
        break;
      }
    }
  }

  hru_soil_albedo(j) = std::max(0.1f, hru_soil_albedo(j));
  if (hru_anion_excl_fraction(j) <= 0.0f) hru_anion_excl_fraction(j) = 0.5f;
  if (hru_anion_excl_fraction(j) >= 1.0f) hru_anion_excl_fraction(j) = 0.99f;
  if (hru_init_residue_kg_ha(j) > 0.0f) sol_rsd(1, j) = hru_init_residue_kg_ha(j);

  n = hru_soil_layer_count(j);
  for (int32_t k = 1; k <= n; ++k) {
    if (sol_awc_mm(k, j) <= 0.0f) sol_awc_mm(k, j) = 0.005f;
    if (sol_bulk_density(k, j) <= 0.000001f) sol_bulk_density(k, j) = 1.3f;
  }
  for (int32_t k = 1; k <= n; ++k) sol_bulk_density(k, j) = std::min(sol_bulk_density(k, j), 2.0f);
}

}  // namespace molv
