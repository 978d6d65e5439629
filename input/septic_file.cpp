#include "input/septic_file.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "control/shared/input_error.hpp"
#include "control/shared/text_format.hpp"
#include "input/input_warning.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput septic_file;

namespace {

// One value line of the file: the array it fills (none for the lines that
// are read and not used) and the value taken when it is 1e-6 or less.
struct SepticLine {
  Array<float, 1>* target;
  float default_value;
};

// Lines 4 to 19 in file order.
const std::array<SepticLine, 16>& septic_lines() {
  static const std::array<SepticLine, 16> lines{{
      {&sep_biozone_depth_mm, 600.0f},           // 4
      {&sep_biozone_thickness_mm, 20.0f},        // 5
      {nullptr, 0.0f},                           // 6: not used
      {&sep_effluent_nutrient_factor, 1000.0f},  // 7
      {&sep_bact_decay_coef, 108.0f},            // 8
      {&sep_biomass_growth_coef, 0.42f},         // 9
      {&sep_clog_coef, 30.0f},                   // 10
      {&sep_clog_exponent, 0.7f},                // 11
      {nullptr, 0.0f},                           // 12: not used
      {&sep_bod_biomass_coef, 0.1f},             // 13
      {&sep_mort_coef, 0.29f},                   // 14
      {&sep_resp_coef, 0.18f},                   // 15
      {&sep_slough_coef, 4.0e-4f},               // 16
      {nullptr, 0.0f},                           // 17: not used
      {&sep_nitrification_coef, 1.0f},           // 18
      {&sep_denitrification_coef, 0.05f},        // 19
  }};
  return lines;
}

// Line 3: the septic database record of the HRU's systems, a record number
// of the septic database that has been read.
void read_septic_record(TextInput& f, int32_t h) {
  float value = 0.0f;
  const ReadStatus status = f.try_read_list(value);
  std::string text;
  if (status == ReadStatus::bad_value) {
    text = f.failed_value();
  } else if (status == ReadStatus::ok) {
    char buf[40];
    text.assign(buf, static_cast<std::size_t>(format_real_shortest(buf, value)));
  }
  const int32_t line = status == ReadStatus::end_of_file ? f.line_number() + 1 : f.line_number();
  if (status != ReadStatus::ok || !(value >= 1.0f) ||
      !(value < static_cast<float>(max_septic_db) + 1.0f))
    raise_input_error(f.name(), line, text,
                      "the septic database record of the HRU's systems must be a record of the "
                      "septic database, 1 to " +
                          std::to_string(max_septic_db));
  hru_septic_db_id(h) = static_cast<int32_t>(value);
}

}  // namespace

void read_septic_file() {
  TextInput& f = septic_file;
  const int32_t h = cur_hru;
  f.skip_lines(2);
  read_septic_record(f, h);

  // Every value starts from 0 at each reading, so a value the file does not
  // give (or gives unreadably) takes its default, at a rerun too.
  for (const SepticLine& line : septic_lines())
    if (line.target != nullptr) (*line.target)(h) = 0.0f;

  for (const SepticLine& line : septic_lines()) {
    float value = 0.0f;
    const ReadStatus status = f.try_read_list(value);
    if (status == ReadStatus::end_of_file) break;
    if (status == ReadStatus::bad_value) {
      write_input_warning(f.name(), f.line_number(), f.failed_value(),
                          "the value cannot be converted; its default is used");
      continue;
    }
    if (line.target != nullptr) (*line.target)(h) = value;
  }

  for (const SepticLine& line : septic_lines()) {
    if (line.target == nullptr) continue;
    float& v = (*line.target)(h);
    if (v <= 1.0e-6f) v = line.default_value;
  }
  f.close();
}

}  // namespace molv
