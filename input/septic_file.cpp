#include "input/septic_file.hpp"

#include <array>
#include <cfloat>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "common/input_error.hpp"
#include "common/record_references.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/input_warning.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput septic_file;

namespace {

namespace vr = value_range;

// The fields of the file, line 3 to line 19, one value a line. Line 3 names
// the septic database record of the HRU's systems: a record from 1 to the
// number of records the database holds (the upper end is set when the
// database has been read). Every value of lines 4 to 19 of 1e-6 or less
// takes its default, and lines 6, 12 and 17 are read and not used: those
// fields take any value.
constexpr FieldRange ranges[] = {
    free_form_field(3, "the septic database record of the HRU's systems",
                    ValueRange{1.0f, FLT_MAX, "a record of the septic database", true}),
    free_form_field(4, "the depth to the top of the biozone, mm (1e-6 or less: 600)", vr::any),
    free_form_field(5, "the thickness of the biozone, mm (1e-6 or less: 20)", vr::any),
    free_form_field(6, "an unused value", vr::any),
    free_form_field(7, "the effluent factor of the nutrient loads (1e-6 or less: 1000)", vr::any),
    free_form_field(8, "the biomass-driven die-off coefficient of bacteria (1e-6 or less: 108)",
                    vr::any),
    free_form_field(9, "the biomass growth per unit of BOD load (1e-6 or less: 0.42)", vr::any),
    free_form_field(10, "the clogging coefficient (1e-6 or less: 30)", vr::any),
    free_form_field(11, "the clogging exponent (1e-6 or less: 0.7)", vr::any),
    free_form_field(12, "an unused value", vr::any),
    free_form_field(13, "the BOD term of the plaque accumulation (1e-6 or less: 0.1)", vr::any),
    free_form_field(14, "the biomass mortality rate (1e-6 or less: 0.29)", vr::any),
    free_form_field(15, "the biomass respiration rate (1e-6 or less: 0.18)", vr::any),
    free_form_field(16, "the biomass sloughing rate (1e-6 or less: 4e-4)", vr::any),
    free_form_field(17, "an unused value", vr::any),
    free_form_field(18, "the nitrification coefficient of the biozone (1e-6 or less: 1)", vr::any),
    free_form_field(19, "the denitrification coefficient of the biozone (1e-6 or less: 0.05)",
                    vr::any),
};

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
static_assert(std::size(ranges) == 17);
static_assert(ranges[1].line == 4 && ranges[2].line == 5);

// The values of the file that must agree with the soil the systems drain
// into: the biozone lies within the HRU's soil profile (its top and its
// thickness together at most the profile's depth). One that reaches below
// the profile places no boundary there, and the biozone is the profile's
// deepest layer.
constexpr ValueRelation relations[] = {
    {"the biozone within the soil profile (its top and its thickness together at most the depth "
     "of the profile)",
     ranges[1], ranges[2], Agreement::sum_at_most_bound,
     "should lie within the soil profile, added to", "",
     "the biozone is the profile's deepest layer"},
};

// Line 3: the septic database record of the HRU's systems, a record number
// of the septic database that has been read.
void read_septic_record(TextInput& f, int32_t h) {
  float value = 0.0f;
  const ReadStatus status = f.try_read_list(value);
  const int32_t line = status == ReadStatus::end_of_file ? f.line_number() + 1 : f.line_number();
  const std::string allowed =
      std::string(ranges[0].range.allowed) + ", 1 to " + std::to_string(max_septic_db);
  if (status != ReadStatus::ok) {
    const std::string text = status == ReadStatus::bad_value ? f.failed_value() : std::string();
    raise_input_error(f.name(), line, text, std::string(ranges[0].what) + " must be " + allowed);
  }
  FieldRange record = ranges[0];
  record.range.high = static_cast<float>(max_septic_db);
  record.range.allowed = allowed.c_str();
  check_range(f.name(), record, value, 1, line);
  hru_septic_db_id(h) = static_cast<int32_t>(value);
  // A type left out of the database (a gap in its numbers, or a record
  // after the one that ends it) would give the systems no effluent.
  check_record_reference(f.name(), line, RecordDatabase::septic, hru_septic_db_id(h),
                         "the septic system type");
}

}  // namespace

std::span<const FieldRange> septic_file_ranges() { return ranges; }
std::span<const ValueRelation> septic_file_relations() { return relations; }

void check_biozone_within_profile(std::string_view soil_file_name, const int32_t& h,
                                  const float& profile_depth_mm) {
  if (sep_biozone_depth_mm(h) <= 0.0f) return;
  const std::string bound_text = "the soil profile of \"" + std::string(soil_file_name) +
                                 "\" ends at " + real_value_text(profile_depth_mm) + " mm";
  check_or_warn_relation(septic_file.name(), relations[0], sep_biozone_depth_mm(h),
                         sep_biozone_thickness_mm(h),
                         {.bound = profile_depth_mm, .bound_text = bound_text});
}

void read_septic_file() {
  TextInput& f = septic_file;
  const int32_t h = cur_hru;
  f.skip_lines(2);
  read_septic_record(f, h);

  // Every value starts from 0 at each reading, so a value the file does not
  // give (or gives unreadably) takes its default, at a rerun too.
  for (const SepticLine& line : septic_lines())
    if (line.target != nullptr) (*line.target)(h) = 0.0f;

  std::size_t k = 1;  // the field of the table of the line read
  for (const SepticLine& line : septic_lines()) {
    float value = 0.0f;
    const ReadStatus status = f.try_read_list(value);
    if (status == ReadStatus::end_of_file) break;
    if (status == ReadStatus::bad_value) {
      write_input_warning(f.name(), f.line_number(), f.failed_value(),
                          "the value cannot be converted; its default is used");
    } else {
      check_range(f.name(), ranges[k], value, 1, f.line_number());
      if (line.target != nullptr) (*line.target)(h) = value;
    }
    ++k;
  }

  for (const SepticLine& line : septic_lines()) {
    if (line.target == nullptr) continue;
    float& v = (*line.target)(h);
    if (v <= 1.0e-6f) v = line.default_value;
  }
  f.close();
}

}  // namespace molv
