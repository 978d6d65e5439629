/*
 * Works out the current HRU's albedo, soil temperature, potential evapotranspiration and the water
 * that actually evaporates. The albedo must come first, because soil temperature and
 * Penman-Monteith transpiration read day_albedo. The potential step sets day_pet_mm, and the
 * actual step spends that demand on canopy water, then divides the rest between transpiration,
 * snow and soil. Costly terms are kept in the model state beside the inputs they were made from
 * and are reused while those inputs are unchanged.
 */
#include "land/water/evapotranspiration.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "common/numeric.hpp"
#include "common/solar_geometry.hpp"
#include "land/water/elevation_bands.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Snow water (mm) above which the surface reflects as snow and the soil
// evaporation demand is halved.
constexpr float snow_surface_mm = 0.5f;
constexpr float snow_albedo = 0.8f;
constexpr float plant_albedo = 0.23f;
// Weight of yesterday's layer temperature in today's.
constexpr float soil_temp_lag = 0.8f;
// Soil layers starting this deep (mm) or deeper do not evaporate.
constexpr float evaporating_depth_mm = 500.0f;
// Stefan-Boltzmann constant per day, MJ/m2/K4.
constexpr float stefan_boltzmann = 4.9e-9f;
// CO2 concentration of the reference canopy resistance, ppmv.
constexpr float reference_co2_ppm = 330.0f;

// basin_pet_method is compared with these numbers, so they are tied to the model's settings. A
// value outside 0 to 3 leaves day_pet_mm as it was.
enum PetMethod : int32_t {
  priestley_taylor = 0,
  penman_monteith = 1,
  hargreaves = 2,
  from_file = 3
};

// Close to 1 for bare soil and falling with cover: 10000 kg/ha gives about 0.61.
float cover_factor(float soil_cover_kg_ha) {
  return std::exp(-5.0e-5f * (soil_cover_kg_ha + 0.1f));
}

// Compares representations rather than values, so a kept result is reused only for an identical
// input: 0 and -0 count as different, while a NaN matches the same NaN.
bool same_bits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// The cover factor of the day's soil cover, made once for the albedo and the
// soil evaporation of the HRU.
float day_cover_factor_of(float soil_cover_kg_ha) {
  // A kept factor of 0 means not yet made, since the exponential stays above 0 for realistic
  // covers. Without this test, a zeroed state would pass as a valid result for zero cover.
  if (!same_bits(day_cover_factor_soil_cover_kg_ha, soil_cover_kg_ha) || day_cover_factor == 0.0f) {
    day_cover_factor_soil_cover_kg_ha = soil_cover_kg_ha;
    day_cover_factor = cover_factor(soil_cover_kg_ha);
  }
  return day_cover_factor;
}

// The largest damping depth of the soil temperature (mm) and the log of the
// ratio of 500 mm to it, from the profile's bulk density; kept per HRU.
void set_damping_terms(int32_t h, float bd, float& dp, float& log_ratio) {
  // Slot 1 holds the bulk density, slots 2 and 3 the results. The depth is at least 1000 mm for a
  // density of 0 or more, so 0 can only mean that nothing is kept yet.
  if (same_bits(hru_soil_damping_terms(1, h), bd) && hru_soil_damping_terms(2, h) != 0.0f) {
    dp = hru_soil_damping_terms(2, h);
    log_ratio = hru_soil_damping_terms(3, h);
    return;
  }
  // A bulk density of 1.3 gives a depth of about 2850 mm.
  dp = 1000.0f + 2500.0f * bd / (bd + 686.0f * std::exp(-5.63f * bd));
  log_ratio = std::log(500.0f / dp);
  hru_soil_damping_terms(1, h) = bd;
  hru_soil_damping_terms(2, h) = dp;
  hru_soil_damping_terms(3, h) = log_ratio;
}

// A layer bottom (mm) plus the depth term of the soil evaporation demand
// reaching it; kept per layer.
float evaporation_depth_denominator_mm(int32_t j, int32_t h, float bottom_mm) {
  if (same_bits(sol_evap_depth_terms(1, j, h), bottom_mm) && sol_evap_depth_terms(2, j, h) != 0.0f)
    return sol_evap_depth_terms(2, j, h);
  // The ratio of bottom to this sum is the share of demand met down to that depth: about 0.5 at 10
  // mm and 0.95 at 100 mm, so most evaporation comes from near the surface.
  const float d = bottom_mm + std::exp(2.374f - 0.00713f * bottom_mm);
  sol_evap_depth_terms(1, j, h) = bottom_mm;
  sol_evap_depth_terms(2, j, h) = d;
  return d;
}

// Returns 0 when the rotation year or crop index is outside the schedule, or when the plant has no
// database row. Callers test for a number above 0 before using it as an index.
int32_t current_plant(int32_t h) {
  const int32_t year = hru_rotation_year(h);
  const int32_t crop = hru_crop_index(h);
  if (year < 1 || year > sched_plant_id.extent(1) || crop < 1 || crop > sched_plant_id.extent(2))
    return 0;
  const int32_t plant = sched_plant_id(year, crop, h);
  return plant >= 1 && plant <= plant_db_max_conductance.extent(1) ? plant : 0;
}

// The order of the fields matters: day_air_terms_of stores them in slots 1 to 7 and rebuilds the
// struct by position. A field added or moved here must be changed there too, along with the size
// of the stored array.
struct AirTerms {
  float latent_heat;
  float gamma;
  float es;
  float ea;
  float vpd;
  float slope;
  float longwave;
};

AirTerms air_terms(float tavg_c, float elevation_m, float rel_humidity, float solar_mj_m2,
                   float max_solar_mj_m2) {
  AirTerms a{};
  // Air pressure in kPa falls with elevation: 101.3 at sea level and about 90.3 at 1000 m.
  const float pressure = 101.3f - elevation_m * (0.01152f - 5.44e-7f * elevation_m);
  a.latent_heat = 2.501f - 0.002361f * tavg_c;
  a.gamma = 0.001013f * pressure / (0.622f * a.latent_heat);
  a.es = compute_saturation_vapour_pressure(tavg_c);
  a.ea = rel_humidity * a.es;
  a.vpd = a.es - a.ea;
  const float t = tavg_c + 237.3f;
  a.slope = 4098.0f * a.es / (t * t);
  const float emissivity = 0.34f - 0.139f * std::sqrt(std::max(0.0f, a.ea));
  // Scales the longwave loss from 0.1 under full cloud to 1 when the day reaches its maximum
  // radiation. With practically no possible sun it is 0, which also avoids dividing by 0.
  const float cloud =
      max_solar_mj_m2 < 1.0e-4f ? 0.0f : 0.9f * solar_mj_m2 / max_solar_mj_m2 + 0.1f;
  const float tk = tavg_c + 273.15f;
  // Negative because it is a loss; callers add it to the shortwave gain.
  a.longwave = -emissivity * cloud * stefan_boltzmann * tk * tk * tk * tk;
  return a;
}

// The air terms of the HRU's weather; HRUs that share their subbasin's
// weather share them, so the last ones made are kept with their inputs.
AirTerms day_air_terms_of(float tavg_c, float elevation_m, float rel_humidity, float solar_mj_m2,
                          float max_solar_mj_m2) {
  const float in[] = {tavg_c, elevation_m, rel_humidity, solar_mj_m2, max_solar_mj_m2};
  // Slot 1 is the latent heat, about 2.5 in ordinary weather, so 0 marks terms that have not been
  // made yet.
  bool same = day_air_terms(1) != 0.0f;
  for (int32_t i = 1; i <= 5 && same; ++i) same = same_bits(day_air_terms_inputs(i), in[i - 1]);
  if (same) {
    return {day_air_terms(1), day_air_terms(2), day_air_terms(3), day_air_terms(4),
            day_air_terms(5), day_air_terms(6), day_air_terms(7)};
  }
  const AirTerms a = air_terms(tavg_c, elevation_m, rel_humidity, solar_mj_m2, max_solar_mj_m2);
  for (int32_t i = 1; i <= 5; ++i) day_air_terms_inputs(i) = in[i - 1];
  const float out[] = {a.latent_heat, a.gamma, a.es, a.ea, a.vpd, a.slope, a.longwave};
  for (int32_t i = 1; i <= 7; ++i) day_air_terms(i) = out[i - 1];
  return a;
}

// Uses fixed albedos instead of day_albedo, so the potential rate describes a reference surface:
// 0.2 of the sunlight is absorbed over snow and 0.77 otherwise.
float reference_shortwave(float solar_mj_m2, float snow_mm) {
  return (snow_mm > snow_surface_mm ? 1.0f - snow_albedo : 1.0f - plant_albedo) * solar_mj_m2;
}

// Maximum plant transpiration of the Penman-Monteith method for a growing crop.
float penman_monteith_transpiration(int32_t h, const AirTerms& a, float wind, float pet) {
  const int32_t plant = current_plant(h);
  const float height = hru_canopy_height_m(h);
  // Wind height in cm, 170 for canopies up to 1 m and 1 m above the top for taller ones, such as
  // 350 for 2.5 m. This keeps it above the displacement height, as the logarithms below need.
  const float zz = height <= 1.0f ? 170.0f : 100.0f * height + 100.0f;
  // Most canopies share one wind height: its profile term is made once.
  if (!same_bits(wind_profile_height_cm, zz) || wind_profile_term == 0.0f) {
    wind_profile_height_cm = zz;
    wind_profile_term = std::pow(zz / 1000.0f, 0.2f);
  }
  const float uz = wind * wind_profile_term;
  // The roughness terms change only with the canopy height: kept per HRU.
  if (!same_bits(hru_canopy_roughness_terms(1, h), height) ||
      hru_canopy_roughness_terms(2, h) == 0.0f) {
    // The minimum of 1 cm keeps the roughness lengths above 0 when nothing stands on the field;
    // otherwise the logarithms would divide by 0.
    const float ch = height < 0.01f ? 1.0f : 100.0f * height;
    const float zom = ch <= 200.0f ? 0.123f * ch : 0.058f * std::pow(ch, 1.19f);
    const float zov = 0.1f * zom;
    const float d = 0.667f * ch;
    hru_canopy_roughness_terms(1, h) = height;
    hru_canopy_roughness_terms(2, h) = std::log((zz - d) / zom) * std::log((zz - d) / zov);
  }
  const float ra = hru_canopy_roughness_terms(2, h) / (0.1681f * uz);
  const float decline = plant > 0 ? plant_db_conductance_decline(plant) : 0.0f;
  const float max_conductance = plant > 0 ? plant_db_max_conductance(plant) : 0.0f;
  // Stomata close as the air dries beyond 1 kPa: a decline of 0.1 at a deficit of 3 kPa leaves 0.8
  // of the conductance, and the floor keeps at least a tenth.
  const float g = a.vpd > 1.0f ? std::max(0.1f, 1.0f - decline * (a.vpd - 1.0f)) : 1.0f;
  const float gs = g * max_conductance;
  const int32_t s = hru_subbasin(h);
  const float co2 = sub_co2_ppm(s);
  // The CO2 term is 1 at 330 ppmv and 0.6 at 660. It reaches 0 at 1155 ppmv, so the check below
  // must precede the division that gives the resistance; written as a negated comparison, it also
  // turns NaN into 0.
  const float conductance =
      gs * 0.5f * (hru_lai(h) + 0.01f) * (1.4f - 0.4f * co2 / reference_co2_ppm);
  if (!(conductance > 0.0f) || !(ra > 0.0f)) return 0.0f;
  const float rc = 1.0f / conductance;
  const float rn = (1.0f - day_albedo) * hru_solar(h) + a.longwave;
  const float ep = (a.slope * rn + (1710.0f - 6.85f * hru_tavg_c(h)) * a.gamma * a.vpd / ra) /
                   (a.latent_heat * (a.slope + a.gamma * (1.0f + rc / ra)));
  return std::min(pet, std::max(0.0f, ep));
}

}  // namespace

float hargreaves_pet_mm(float max_solar_mj_m2, float tavg_c, float tmax_c, float tmin_c,
                        float coefficient, float latent_heat_mj_kg) {
  // A day without a temperature range gives 0, and a reversed range never reaches the square root.
  // A mean below -17.8 C makes the product negative, which the maximum turns into 0.
  if (!(tmax_c > tmin_c) || !(latent_heat_mj_kg > 0.0f)) return 0.0f;
  const float ra = extraterrestrial_radiation_mj_m2(max_solar_mj_m2);
  return std::max(
      0.0f, coefficient * ra / latent_heat_mj_kg * (tavg_c + 17.8f) * std::sqrt(tmax_c - tmin_c));
}

PriestleyTaylor priestley_taylor_pet(float tavg_c, float elevation_m, float rel_humidity,
                                     float solar_mj_m2, float max_solar_mj_m2, float snow_mm) {
  // Calls air_terms directly, so evaluating other weather does not displace the terms kept for the
  // day.
  const AirTerms a = air_terms(tavg_c, elevation_m, rel_humidity, solar_mj_m2, max_solar_mj_m2);
  const float pet =
      std::max(0.0f, 1.28f * a.slope / (a.slope + a.gamma) *
                         (reference_shortwave(solar_mj_m2, snow_mm) + a.longwave) / a.latent_heat);
  return {a.es, a.slope, a.gamma, a.longwave, pet};
}

void compute_albedo() {
  const int32_t h = cur_hru;
  const float c = day_cover_factor_of(hru_soil_cover_kg_ha(h));
  if (hru_snow_mm(h) > snow_surface_mm) {
    day_albedo = snow_albedo;
  } else if (hru_lai(h) > 0.0f) {
    // Mixes plant and soil albedo by the cover factor: with a factor of 0.6 and a soil albedo of
    // 0.1 the result is 0.23 * 0.4 + 0.1 * 0.6 = 0.152.
    day_albedo = plant_albedo * (1.0f - c) + hru_soil_albedo(h) * c;
  } else {
    day_albedo = hru_soil_albedo(h);
  }
}

void compute_soil_temperature() {
  const int32_t h = cur_hru;
  const int32_t n = std::clamp(hru_soil_layer_count(h), 0, sol_tmp_c.extent(1));
  if (n < 1) return;
  const float bd = hru_profile_bd(h);
  float dp = 0.0f;
  float log_ratio = 0.0f;
  set_damping_terms(h, bd, dp, log_ratio);
  const float capacity = (0.356f - 0.144f * bd) * sol_depth_mm(n, h);
  const float q = capacity > 0.0f ? hru_sw_mm(h) / capacity : 0.0f;
  const float shape = (1.0f - q) / (1.0f + q);
  // Moisture sets the damping depth: a ratio q of 1 makes shape 0 and keeps the full depth dp,
  // while dry soil makes it 1 and gives 500 mm.
  const float dd = dp * std::exp(log_ratio * shape * shape);
  const float cov = hru_soil_cover_kg_ha(h);
  float b = cov / (cov + std::exp(7.563f - 1.297e-4f * cov));
  const float snow = hru_snow_mm(h);
  if (snow != 0.0f) {
    const float snow_factor =
        snow <= 120.0f ? snow / (snow + std::exp(6.055f - 0.3002f * snow)) : 1.0f;
    // Residue and snow both insulate; the stronger one counts, they are not added.
    b = std::max(b, snow_factor);
  }
  // Bare-surface temperature: absorbing 14 MJ/m2 gives the day's mean. With a mean of 20 C,
  // extremes of 28 and 12 and 24 MJ/m2 absorbed, it is 20 + 8 * 10 / 20 = 24 C.
  const float tb = hru_tavg_c(h) + 0.5f * (hru_tmax(h) - hru_tmin(h)) *
                                       ((1.0f - day_albedo) * hru_solar(h) - 14.0f) / 20.0f;
  // Must be read before the loop below, while the layer still holds yesterday's temperature.
  const float t2 = n >= 2 ? sol_tmp_c(2, h) : sol_tmp_c(1, h);
  // Without insulation the surface takes the bare temperature; with full insulation it lies
  // halfway between that and the second layer.
  const float ts = 0.5f * (tb + (1.0f - b) * tb + b * t2);
  const int32_t s = hru_subbasin(h);
  const float annual = sub_annual_tavg_c(s);
  for (int32_t j = 1; j <= n; ++j) {
    const float top = j > 1 ? sol_depth_mm(j - 1, h) : 0.0f;
    const float zd = dd > 0.0f ? (top + sol_depth_mm(j, h)) / 2.0f / dd : 0.0f;
    // Runs from 0 at the surface to nearly 1 at depth, about 0.95 at one damping depth, and so
    // draws deep layers to the annual mean.
    const float f = zd / (zd + std::exp(-0.8669f - 2.0775f * zd));
    sol_tmp_c(j, h) =
        soil_temp_lag * sol_tmp_c(j, h) + (1.0f - soil_temp_lag) * (ts + f * (annual - ts));
  }
}

void compute_potential_evapotranspiration() {
  const int32_t h = cur_hru;
  const int32_t s = hru_subbasin(h);
  const float t = hru_tavg_c(h);
  const AirTerms a = day_air_terms_of(t, sub_elevation_m(s), hru_rel_humidity(h), hru_solar(h),
                                      hru_solar_max_mj_m2(h));
  const float shortwave = reference_shortwave(hru_solar(h), hru_snow_mm(h));
  switch (basin_pet_method) {
    case priestley_taylor:
      day_pet_mm = std::max(
          0.0f, 1.28f * a.slope / (a.slope + a.gamma) * (shortwave + a.longwave) / a.latent_heat);
      break;
    case penman_monteith: {
      // The floor is written back to the state, so later readers of the wind see it too; calm air
      // would otherwise divide by 0.
      if (hru_wind(h) < 0.01f) hru_wind(h) = 0.01f;
      const float u = hru_wind(h);
      // 0.7016003 is (170 / 1000)^0.2, the wind profile term of the 170 cm height used for low
      // canopies.
      const float ra = 114.0f / (0.7016003f * u);
      const float rc = 49.0f / (1.4f - 0.4f * sub_co2_ppm(s) / reference_co2_ppm);
      day_pet_mm = std::max(0.0f, (a.slope * (shortwave + a.longwave) +
                                   (1710.0f - 6.85f * t) * a.gamma * a.vpd / ra) /
                                      (a.latent_heat * (a.slope + a.gamma * (1.0f + rc / ra))));
      // This method alone sets the transpiration here; for the others
      // compute_actual_evapotranspiration derives it from the leaf area.
      day_max_transp_mm =
          hru_growing_flag(h) > 0 ? penman_monteith_transpiration(h, a, u, day_pet_mm) : 0.0f;
      break;
    }
    case hargreaves:
      day_pet_mm = hargreaves_pet_mm(hru_solar_max_mj_m2(h), t, hru_tmax(h), hru_tmin(h),
                                     sub_hargreaves_coef(s), a.latent_heat);
      break;
    case from_file:
      day_pet_mm = pet_from_file_mm;
      break;
    default:
      break;
  }
}

void compute_actual_evapotranspiration() {
  const int32_t h = cur_hru;
  const float e0 = day_pet_mm;
  // Canopy water evaporates first.
  const float canopy = hru_canopy_water_mm(h);
  // The canopy can meet the whole demand, so snow and soil are left alone. Like the return for a
  // negligible rest below, this leaves the day's sublimation and soil evaporation at the values
  // they had on entry.
  if (e0 < canopy) {
    day_canopy_evap_mm = e0;
    hru_canopy_water_mm(h) = canopy - e0;
    day_max_transp_mm = 0.0f;
    return;
  }
  day_canopy_evap_mm = canopy;
  hru_canopy_water_mm(h) = 0.0f;
  const float e1 = e0 - canopy;
  if (e1 <= 1.0e-6f) return;

  float ep;
  if (basin_pet_method == penman_monteith) {
    ep = day_max_transp_mm;
  } else {
    const float lai = hru_lai(h);
    // Transpiration grows with leaf area up to an index of 3: a demand of 4 mm at 1.5 gives 2 mm.
    ep = lai <= 3.0f ? std::max(0.0f, e1 * lai / 3.0f) : e1;
    day_max_transp_mm = ep;
  }
  const float f =
      hru_snow_mm(h) >= snow_surface_mm ? 0.5f : day_cover_factor_of(hru_soil_cover_kg_ha(h));
  float es = f * e1;
  // Soil demand shrinks as transpiration grows: e1 = 4, es = 2.4 and ep = 3 give 4 * 2.4 / 5.4 =
  // 1.78. The tiny addend prevents 0 / 0.
  es = std::max(0.0f, std::min(es, e1 * es / (es + ep + 1.0e-10f)));
  if (ep + es > e0) {
    // Transpiration has priority and the soil takes the cut: with e0 = 4 and ep = 3, the 1.78
    // above becomes 1.
    es = e0 - ep;
    if (e0 > e1) {
      es = es * e1 / e0;
      ep = (ep + es) > 0.0f ? e1 * ep / (ep + es) : 0.0f;
      day_max_transp_mm = ep;
    }
  }

  // Sublimation from a snow pack warm enough.
  if (!hru_uses_elevation_bands(h)) {
    if (hru_tavg_c(h) > 0.0f) {
      const float sub = std::min(hru_snow_mm(h), std::max(0.0f, es));
      hru_snow_mm(h) -= sub;
      es -= sub;
      day_sublimation_mm += sub;
    }
  } else {
    const int32_t s = hru_subbasin(h);
    const float weight = band_share_sum(s);
    float warm_snow = 0.0f;
    int32_t bands = 0;
    for (int32_t b = 1; b <= max_elevation_bands; ++b) {
      const float w = sub_band_fraction(b, s);
      if (w <= 0.0f) break;
      bands = b;
      if (hru_band_tavg_c(b, h) > 0.0f) warm_snow += hru_band_snow_mm(b, h) * w;
    }
    if (weight > 0.0f) warm_snow /= weight;
    float sublimated = 0.0f;
    // If the warm bands hold enough snow, each loses the same fraction: a demand of 2 mm from a
    // mean of 8 mm takes a quarter of each pack. Otherwise their snow goes entirely. Bands at or
    // below 0 C keep theirs.
    const bool part = warm_snow >= es && warm_snow > 0.01f;
    for (int32_t b = 1; b <= bands; ++b) {
      if (!(hru_band_tavg_c(b, h) > 0.0f)) continue;
      const float loss =
          part ? std::max(0.0f, es) / warm_snow * hru_band_snow_mm(b, h) : hru_band_snow_mm(b, h);
      hru_band_snow_mm(b, h) -= loss;
      sublimated += sub_band_fraction(b, s) * loss;
    }
    if (weight > 0.0f) sublimated /= weight;
    day_sublimation_mm += sublimated;
    hru_snow_mm(h) = std::max(0.0f, hru_snow_mm(h) - sublimated);
    es -= sublimated;
  }

  // Soil evaporation from the upper layers, the deeper the less.
  float remaining = std::max(0.0f, es);
  const int32_t n = std::clamp(hru_soil_layer_count(h), 0, sol_water_mm.extent(1));
  float previous = 0.0f;
  for (int32_t j = 1; j <= n; ++j) {
    const float top = j > 1 ? sol_depth_mm(j - 1, h) : 0.0f;
    const float bottom = sol_depth_mm(j, h);
    if ((j == 1 ? bottom : top) >= evaporating_depth_mm) break;
    const float d = std::max(0.0f, es) * bottom / evaporation_depth_denominator_mm(j, h, bottom);
    // d is the demand down to this layer's bottom, so the demand of the layers above is
    // subtracted. With es = 4 and bottoms at 10 and 100 mm, d is about 2.0 and 3.8: the second
    // layer gets 1.8 at a compensation of 1 and 2.0 at 0.9, so a smaller value draws more from
    // below.
    float demand = d - hru_soil_evap_comp(h) * previous;
    previous = d;
    float& water = sol_water_mm(j, h);
    const float fc = sol_fc_water_mm(j, h);
    if (water < fc && fc > 0.0f) {
      // Drying below field capacity slows evaporation: at half of it the demand is multiplied by
      // exp(-1.25), about 0.29.
      float x = 2.5f * (water - fc) / fc;
      demand *= compute_clamped_exp(x);
    }
    // A layer gives up at most 80 percent of its water in a day.
    demand = std::max(0.0f, std::min(demand, 0.8f * water));
    const float t = std::min(remaining, demand);
    if (water > t) {
      water = std::max(1.0e-6f, water - t);
      remaining -= t;
    } else {
      remaining -= water;
      water = 0.0f;
    }
    if (j == 2) {
      const float no3 = sol_no3(2, h);
      // Evaporation carries nitrate from the second layer up to the first, limited to what is
      // there: 10 kg/ha with 2 mm evaporated and 48 mm left moves about 0.04 kg/ha.
      const float moved = std::min(no3, 0.1f * t * no3 / (water + 1.0e-6f));
      sol_no3(2, h) -= moved;
      sol_no3(1, h) += moved;
      if (cur_sim_year > output_skip_years)
        basin_aa_no3_evap_up_kg_ha += moved * hru_watershed_fraction(h);
    }
  }
  float sw = 0.0f;
  // Sums every layer, including those too deep to evaporate, so that the profile total agrees with
  // its layers.
  for (int32_t j = 1; j <= n; ++j) sw += sol_water_mm(j, h);
  hru_sw_mm(h) = sw;
  // Soil evaporation counts the sublimated snow too, also the last traces
  // of a thin pack that sublimate whole beyond the day's demand.
  day_soil_evap_mm = std::max(0.0f, day_sublimation_mm + std::max(0.0f, es) - remaining);
}

}  // namespace molv
