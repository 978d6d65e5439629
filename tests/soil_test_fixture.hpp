// Shared by the soil reader and soil initialisation tests: the model state
// (7 HRUs, 9 soil-layer slots, so a soil file may give at most 5 layers),
// a fresh working directory, and soil files written from a few values.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

// The values of a soil file, one entry per layer.
struct SoilProfileText {
  std::string name = "Test loam";
  std::string group = "B";
  float max_root_mm = 0.0f;
  float anion_excl = 0.5f;
  float crack_potential = 0.1f;
  std::vector<float> depth{300.0f, 600.0f, 1000.0f};
  std::vector<float> bulk_density{1.4f, 1.5f, 1.6f};
  std::vector<float> awc{0.2f, 0.18f, 0.16f};
  std::vector<float> ksat{10.0f, 5.0f, 2.0f};
  std::vector<float> carbon{2.0f, 1.0f, 0.5f};
  std::vector<float> clay{20.0f, 25.0f, 30.0f};
  std::vector<float> silt{40.0f, 41.0f, 42.0f};
  std::vector<float> sand{40.0f, 34.0f, 28.0f};
  std::vector<float> rock{0.0f, 1.0f, 2.0f};
  float albedo = 0.15f;
  float usle_k = 0.3f;
  bool last_line = true;
};

// A label in its leading columns, then the value text.
inline std::string padded(std::string_view label, std::size_t columns) {
  std::string s(label);
  s.resize(columns, ' ');
  return s;
}

inline std::string fixed_value(float v, const char* layout) {
  char buf[40];
  std::snprintf(buf, sizeof buf, layout, static_cast<double>(v));
  return buf;
}

// A layer line: columns 1-27 a label, then one F12.2 field per layer.
inline std::string layer_line(std::string_view label, const std::vector<float>& values) {
  std::string s = padded(label, 27);
  for (float v : values) s += fixed_value(v, "%12.2f");
  return s + "\n";
}

inline std::string soil_text(const SoilProfileText& s) {
  std::string t = "Soil file of a test\n";
  t += padded(" Soil name:", 12) + s.name + "\n";
  t += padded(" Hydrologic soil group:", 24) + s.group + "\n";
  t += padded(" Maximum rooting depth, mm:", 28) + fixed_value(s.max_root_mm, "%12.2f") + "\n";
  t += padded(" Porosity fraction from which anions are excluded:", 51) +
       fixed_value(s.anion_excl, "%5.3f") + "\n";
  t += padded(" Crack volume potential of soil:", 33) + fixed_value(s.crack_potential, "%5.3f") +
       "\n";
  t += " Layer properties\n";
  t += layer_line(" Depth to layer bottom, mm", s.depth);
  t += layer_line(" Moist bulk density, Mg/m3", s.bulk_density);
  t += layer_line(" Available water, mm/mm", s.awc);
  t += layer_line(" Saturated conduct., mm/h", s.ksat);
  t += layer_line(" Organic carbon, %", s.carbon);
  t += layer_line(" Clay, %", s.clay);
  t += layer_line(" Silt, %", s.silt);
  t += layer_line(" Sand, %", s.sand);
  t += layer_line(" Rock fragments, %", s.rock);
  t += layer_line(" Moist soil albedo", {s.albedo});
  t += layer_line(" USLE erodibility K", {s.usle_k});
  if (s.last_line) t += layer_line(" Spare layer value", std::vector<float>(s.depth.size(), 0.0f));
  return t;
}

// The layer values of HRU j, layers 1 to its layer count.
inline std::vector<float> layer_values(const Array<float, 2>& a, int32_t j) {
  std::vector<float> v;
  for (int32_t k = 1; k <= hru_soil_layer_count(j); ++k) v.push_back(a(k, j));
  return v;
}

// The input error that `run` raises (a failed expectation when none).
template <class Run>
InputError input_error_of(Run run) {
  try {
    run();
  } catch (const InputError& e) {
    return e;
  }
  ADD_FAILURE() << "no input error";
  return InputError("", 0, "", "");
}

class SoilTest : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    ensure_state_allocated();
    run_initialisation_sequence();
    // Layer and septic arrays that no initialisation list sets.
    for (Array<float, 2>* a : {&sol_silt_pct, &sol_sand_pct, &sol_last_line_value})
      for (float& v : *a) v = 0.0f;
    for (float& v : sep_biozone_depth_mm) v = 0.0f;
    for (float& v : sep_biozone_thickness_mm) v = 0.0f;
    special_project_code = 0;
    basin_anion_excl_default = 0.2f;
    cur_hru = 1;
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }
};

}  // namespace molv::testing
