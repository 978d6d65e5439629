// The management file: 30 header lines, one value per line (a label may
// follow the value), then the operation schedule in fixed columns, one
// operation per line, each rotation year closed by an end-of-year line
// (code 0).
#include "input/management_file.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/text_format.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/hru_file_reads.hpp"
#include "input/input_warning.hpp"
#include "input/tile_drain.hpp"
#include "state/command_codes.hpp"
#include "state/land_cover_types.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput management_file;

namespace {

// Irrigation sources of the management file's header.
enum IrrigationSource : int32_t {
  irrigation_from_reach = 1,
  irrigation_from_reservoir = 2,
  irrigation_from_shallow_aquifer = 3,
  irrigation_from_deep_aquifer = 4,
  irrigation_from_outside = 5
};
constexpr int32_t soil_water_deficit_trigger = 2;  // the last automatic irrigation trigger

namespace vr = value_range;

// The header's values, one a line (the lines between them are titles).
enum HeaderLine : int32_t {
  management_code_line = 2,
  growing_flag_line = 4,
  initial_crop_line = 5,
  initial_leaf_area_line = 6,
  initial_biomass_line = 7,
  initial_heat_units_line = 8,
  biomix_efficiency_line = 10,
  curve_number_line = 11,
  usle_p_line = 12,
  graze_min_biomass_line = 13,
  buffer_width_line = 14,
  urban_method_line = 16,
  urban_type_line = 17,
  irrigation_source_line = 19,
  irrigation_location_line = 20,
  min_stream_flow_line = 21,
  max_diversion_line = 22,
  flow_fraction_line = 23,
  drain_depth_line = 25,
  drain_time_line = 26,
  drain_lag_line = 27,
  rotation_years_line = 29
};

// Codes, numbers and options whose every value the reader gives a meaning
// (or checks against a database once the value is needed).
// A share of which 0 or less stands for its default.
constexpr ValueRange share_up_to_one{-FLT_MAX, 1.0f, "a fraction up to 1"};
// Numbers that name a record or an object only under a setting: checked
// then against what the input set holds (a fixed bound there is none).
constexpr ValueRange initial_plant{
    -FLT_MAX, FLT_MAX,
    "where the land cover grows at the start (growing flag 1): a plant number of the plant "
    "database; any whole number otherwise",
    true};
constexpr ValueRange urban_type_record{
    -FLT_MAX, FLT_MAX,
    "with urban loads (method 1 or 2): an urban land type of the urban database; any whole "
    "number otherwise",
    true};
constexpr ValueRange irrigation_location{
    -FLT_MAX, FLT_MAX,
    "where an irrigation line of the schedule takes water from a reach, a reservoir or an "
    "aquifer: a reach that a route command routes, a reservoir that a reservoir command routes, "
    "or a subbasin of the watershed configuration; any whole number otherwise",
    true};
// Tiles whose lag is 0.01 h or less keep their water in the lag store.
constexpr ValueRange drain_lag{
    -FLT_MAX, FLT_MAX,
    "with tiles (a drain depth above 0): above 0.01 h, or 1e-3 or less for tiles deeper than "
    "1e-3 mm (96 h); without tiles: any value"};
constexpr ValueRange urban_methods{
    0.0f, 2.0f, "0 (none), 1 (regression loads) or 2 (build-up and wash-off)", true};
constexpr ValueRange irrigation_sources{-FLT_MAX, static_cast<float>(irrigation_from_outside),
                                        "at most 5", true};

// The ranges of the header's values. A curve number is kept within 35 to
// 98 and a USLE P factor within 0 to 1; the values given a default by the
// reader say it beside them.
constexpr FieldRange header_ranges[] = {
    free_form_field(management_code_line, "the management code (printed in the HRU tables)",
                    value_range::any_whole),
    free_form_field(growing_flag_line,
                    "the growing flag (1: the initial land cover grows at the start; any other "
                    "value: nothing grows)",
                    value_range::any_whole),
    free_form_field(initial_crop_line,
                    "the plant number of the initial land cover (a record of the plant database "
                    "when it grows)",
                    initial_plant),
    free_form_field(initial_leaf_area_line, "the initial leaf area index", vr::non_negative),
    free_form_field(initial_biomass_line, "the initial biomass, kg/ha", vr::non_negative),
    free_form_field(initial_heat_units_line, "the heat units to maturity of the initial land cover",
                    vr::non_negative),
    free_form_field(biomix_efficiency_line, "the biological mixing efficiency (0 or less: 0.2)",
                    share_up_to_one),
    free_form_field(curve_number_line, "the curve number II (kept within 35 to 98)", vr::any),
    free_form_field(usle_p_line, "the USLE support-practice factor (kept within 0 to 1)", vr::any),
    free_form_field(graze_min_biomass_line,
                    "the minimum biomass for grazing, kg/ha (1e-4 or less: 3000 with a grazing "
                    "line)",
                    vr::any),
    free_form_field(buffer_width_line, "the edge-of-field buffer strip width, m", vr::non_negative),
    free_form_field(urban_method_line, "the urban load method", urban_methods),
    free_form_field(urban_type_line,
                    "the urban land type (a record of the urban database with urban loads; 0 or "
                    "less with build-up and wash-off: 1)",
                    urban_type_record),
    free_form_field(irrigation_source_line,
                    "the irrigation source (1 a reach, 2 a reservoir, 3 the shallow aquifer, 4 "
                    "the deep aquifer, 5 outside the watershed; 0 or less: 5)",
                    irrigation_sources),
    free_form_field(irrigation_location_line,
                    "the irrigation source location (0 or less: the HRU's own)",
                    irrigation_location),
    free_form_field(min_stream_flow_line, "the flow left in the source reach, m3/s",
                    vr::non_negative),
    free_form_field(max_diversion_line,
                    "the largest daily diversion (mm; below 0: 10^4 m3; about 0: from the "
                    "water use)",
                    vr::any),
    free_form_field(flow_fraction_line,
                    "the fraction of the reach flow that may be diverted (0 or less: 1)",
                    share_up_to_one),
    free_form_field(drain_depth_line, "the drain tile depth, mm (0 or less: no tiles)", vr::any),
    free_form_field(drain_time_line,
                    "the time the tiles take to drain the soil to field capacity, h (1e-3 or "
                    "less with tiles: 24)",
                    vr::any),
    free_form_field(drain_lag_line, "the drain tile lag time, h (1e-3 or less with tiles: 96)",
                    drain_lag),
    free_form_field(rotation_years_line, "the years of the rotation (0 or less: no schedule)",
                    value_range::any_whole),
};

const FieldRange& header_field(const HeaderLine& line) {
  for (const FieldRange& f : header_ranges)
    if (f.line == line) return f;
  return header_ranges[0];  // every header line read has its entry
}

// The place in the header table of the fields that other values must agree
// with.
constexpr std::size_t growing_flag_field = 1;
constexpr std::size_t initial_heat_units_field = 5;
constexpr std::size_t drain_depth_field = 18;
static_assert(header_ranges[growing_flag_field].line == growing_flag_line);
static_assert(header_ranges[initial_heat_units_field].line == initial_heat_units_line);
static_assert(header_ranges[drain_depth_field].line == drain_depth_line);

// Tile water above this lag leaves its store: at 0.01 h or less the daily
// release fraction is 0 and the water drained into the store stays there.
constexpr float least_releasing_drain_lag_h = 0.01f;

// Reads the next line's value, the header value of `line`, and holds it to
// its range.
template <class Value>
void read_header_value(TextInput& in, Value& value, const HeaderLine& line) {
  in.read_list(value);
  check_range(in.name(), header_field(line), value, 1, in.line_number());
}

// The source location of one HRU's irrigation, kept until the whole
// configuration is read: the reaches and reservoirs it may name come later
// in the command list than the subbasin of the HRU.
struct IrrigationReference {
  std::string file;
  int32_t hru = 0;
  int32_t source = 0;
  int32_t location_read = 0;  // as written in the file (0: the default)
};
std::vector<IrrigationReference> irrigation_references;

// The schedule lines already reported as dated before the run's first day,
// by file and line: a management file may serve several HRUs, and each line
// is reported once per reading of the input set.
struct ReportedLine {
  std::string file;
  int32_t line = 0;
};
std::vector<ReportedLine> lines_before_run;

// Operation codes of the schedule lines.
enum OperationCode : int32_t {
  end_of_year = 0,
  planting = 1,
  irrigation = 2,
  fertilizer = 3,
  pesticide = 4,
  harvest_and_kill = 5,
  tillage = 6,
  harvest_only = 7,
  kill = 8,
  grazing = 9,
  auto_irrigation = 10,
  auto_fertilization = 11,
  street_sweeping = 12,
  release_impound = 13,
  continuous_fertilization = 14,
  continuous_pesticide = 15,
  burning = 16
};

// How a dated operation line comes to run in the day's schedule tests.
enum class DatedStart : uint8_t {
  on_its_day,                // only on its own day of year
  on_its_day_or_by_trigger,  // on its day, or on another day once its heat-unit fraction passes
  on_or_after_its_day,       // on the first day tested on or after its date
  never_by_its_day           // its date starts nothing (automatic fertilization settings)
};

// The heat-unit fraction a line must exceed for its trigger to start it:
// street sweeping and release and impound take a fraction above 1e-4 only,
// the other kinds any fraction above 0 (a fraction of 0 or less is not
// stored, and the trigger stays at its never-reached value).
constexpr float least_starting_fraction = 1.0e-4f;
float heat_unit_trigger_floor(const int32_t& code) {
  return code == release_impound || code == street_sweeping ? least_starting_fraction : 0.0f;
}

// The thirteen fields of one operation line (real[1] to real[6]).
struct OperationLine {
  int32_t month = 0;
  int32_t day = 0;
  float hu_frac = 0.0f;
  int32_t code = 0;
  int32_t int1 = 0;
  int32_t int2 = 0;
  int32_t int3 = 0;
  float real[7] = {};
};

void read_operation_line(TextInput& in, OperationLine& op) {
  static const Format layout(
      "(1X,I2,1X,I2,1X,F8.3,1X,I2,1X,I4,1X,I3,1X,I2,1X,F12.5,1X,F6.2,1X,F11.5,1X,F4.2,1X,F6.2,"
      "1X,F5.2)");
  op = OperationLine{};
  in.read_fixed(layout, op.month, op.day, op.hu_frac, op.code, op.int1, op.int2, op.int3,
                op.real[1], op.real[2], op.real[3], op.real[4], op.real[5], op.real[6]);
}

// Nitrogen target of a crop for automatic fertilization, kg N/ha: the
// yield's nitrogen fraction x radiation-use efficiency x 350, or x 1000 for
// a crop whose whole biomass is harvested (harvest index 1 or more).
float crop_nitrogen_target(const int32_t& plant) {
  const float scale = plant_db_harvest_index(plant) < 1.0f ? 350.0f : 1000.0f;
  return plant_db_yield_n_fraction(plant) * plant_db_rue(plant) * scale;
}

// Raises InputError unless an index of the schedule tables lies within the
// extent the tables were allocated with.
void check_table_room(const TextInput& in, const int32_t& index, const int32_t& extent,
                      const char* what) {
  if (index >= 1 && index <= extent) return;
  raise_input_error(
      in.name(), in.line_number(), std::to_string(index),
      std::string(what) + " beyond the " + std::to_string(extent) + " the schedule tables hold");
}

// Where the fields of an operation line lie (the layout above): the first
// column and the width of each.
enum OperationColumn : int32_t {
  month_column = 2,
  day_column = 5,
  heat_unit_column = 8,
  operation_code_column = 17,
  integer1_column = 20,
  integer2_column = 25,
  integer3_column = 29
};
constexpr int32_t real_columns[7] = {0, 32, 45, 52, 64, 69, 76};
constexpr int32_t real_widths[7] = {0, 12, 6, 11, 4, 6, 5};
constexpr int32_t reals_on_a_line = 6;

constexpr FieldRange integer1(const char* what, const ValueRange& range) {
  return fixed_field(0, integer1_column, 4, what, range);
}
constexpr FieldRange integer2(const char* what, const ValueRange& range) {
  return fixed_field(0, integer2_column, 3, what, range);
}
constexpr FieldRange integer3(const char* what, const ValueRange& range) {
  return fixed_field(0, integer3_column, 2, what, range);
}
// Real k (1 to 6) of the line.
constexpr FieldRange real(const int32_t& k, const char* what, const ValueRange& range) {
  return fixed_field(0, real_columns[k], real_widths[k], what, range);
}

// The columns a kind of operation line does not read: any value, passed
// over (a blank reads as 0).
constexpr FieldRange unused_integer1 = integer1("the first whole number (not used)", vr::any);
constexpr FieldRange unused_integer2 = integer2("the second whole number (not used)", vr::any);
constexpr FieldRange unused_integer3 = integer3("the third whole number (not used)", vr::any);
constexpr FieldRange unused_real[7] = {
    {},
    real(1, "the first real value (not used)", vr::any),
    real(2, "the second real value (not used)", vr::any),
    real(3, "the third real value (not used)", vr::any),
    real(4, "the fourth real value (not used)", vr::any),
    real(5, "the fifth real value (not used)", vr::any),
    real(6, "the sixth real value (not used)", vr::any),
};
// Numbers of a database record, checked against the database (the range
// takes every value; the check is the database's).
constexpr ValueRange plant_record{-FLT_MAX, FLT_MAX, "a plant number of the plant database", true};
constexpr ValueRange tillage_record{-FLT_MAX, FLT_MAX,
                                    "an implement number of the tillage database", true};
constexpr ValueRange fertilizer_record{-FLT_MAX, FLT_MAX,
                                       "a fertilizer number of the fertilizer database", true};
constexpr ValueRange fertilizer_record_or_none{
    -FLT_MAX, FLT_MAX, "0 or less, or a fertilizer number of the fertilizer database", true};
constexpr ValueRange manure_record{
    -FLT_MAX, FLT_MAX,
    "a fertilizer number of the fertilizer database where manure is left; any whole number "
    "otherwise",
    true};
constexpr ValueRange pesticide_record{-FLT_MAX, FLT_MAX,
                                      "a pesticide number of the pesticide database", true};

// The ranges of the fields of each kind of operation line (line 0: each
// value is checked with the line it was read from). The fields that name a
// record of a database (plant, implement, fertilizer, pesticide) are
// checked against the database, the operation code against the codes there
// are. A curve number given with an operation is kept within 35 to 98.
constexpr ValueRange month_or_heat_units{
    0.0f, 12.0f, "a month from 1 to 12, or 0 (scheduled by heat units)", true};
constexpr ValueRange day_by_heat_units{0.0f, 31.0f, "from 0 to 31", true};
constexpr ValueRange curve_number{-FLT_MAX, 100.0f, "a curve number up to 100"};
constexpr ValueRange days_of_an_operation{1.0f, FLT_MAX, "1 or more", true};
constexpr ValueRange irrigation_triggers{-FLT_MAX, static_cast<float>(soil_water_deficit_trigger),
                                         "at most 2", true};
constexpr ValueRange stress_factor_up_to_one{-FLT_MAX, 1.0f, "a stress factor up to 1"};
// A harvest index above 1 only for a crop whose potential harvest index is
// above 1 (a relation of the plant database's record).
constexpr ValueRange harvest_index{
    -FLT_MAX, FLT_MAX,
    "any value, above 1 only for a crop whose potential harvest index is above 1"};
constexpr ValueRange impoundment_flags{0.0f, 1.0f, "0 or 1", true};

// The date of every line but the end-of-year line.
constexpr FieldRange month_field =
    fixed_field(0, month_column, 2, "the month of the operation", month_or_heat_units);
constexpr FieldRange day_field =
    fixed_field(0, day_column, 2, "the day of the operation", vr::day_of_month);
constexpr FieldRange heat_units_day_field =
    fixed_field(0, day_column, 2, "the day of an operation scheduled by heat units (not used)",
                day_by_heat_units);
constexpr FieldRange heat_unit_field =
    fixed_field(0, heat_unit_column, 8,
                "the heat-unit fraction that starts the operation (0 or less: its date only; "
                "above 0.5 for a planting: 0.15)",
                vr::any);

constexpr FieldRange operation_code_field = fixed_field(
    0, operation_code_column, 2,
    "the operation code (0: the end of the rotation year, 1: planting, 2: irrigation, 3: "
    "fertilizer application, 4: pesticide application, 5: harvest and kill, 6: tillage, 7: "
    "harvest only, 8: kill, 9: grazing, 10: automatic irrigation, 11: automatic fertilization, "
    "12: street sweeping, 13: release or impound, 14: continuous fertilization, 15: continuous "
    "pesticide, 16: burning)",
    vr::code(static_cast<float>(end_of_year), static_cast<float>(burning), "a code from 0 to 16"));

constexpr FieldRange end_of_year_ranges[] = {
    fixed_field(0, month_column, 2, "the month (not used)", vr::any),
    fixed_field(0, day_column, 2, "the day (not used)", vr::any),
    fixed_field(0, heat_unit_column, 8, "the heat-unit fraction (not used)", vr::any),
    unused_integer1,
    unused_integer2,
    unused_integer3,
    unused_real[1],
    unused_real[2],
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange planting_ranges[] = {
    integer1("the plant number of the crop planted", plant_record),
    unused_integer2,
    integer3("the age of the trees planted, years", vr::count),
    real(1, "the heat units to maturity (below 700: 1700; above 5000: 5000)", vr::any),
    real(2, "the leaf area index at planting (0 or less: the leaf area and biomass are kept)",
         vr::any),
    real(3, "the biomass at planting, kg/ha", vr::non_negative),
    real(4, "the target harvest index (0 or less: from the season's water use)", harvest_index),
    real(5, "the target biomass, t/ha (0: none)", vr::non_negative),
    real(6, "the curve number II from the planting on (0 or less: unchanged)", curve_number),
};
constexpr FieldRange irrigation_ranges[] = {
    unused_integer1,
    unused_integer2,
    unused_integer3,
    real(1, "the irrigation depth, mm (below 1e-6: the water of the profile at field capacity)",
         vr::any),
    real(2, "the second value of an irrigation line (not used)", vr::any),
    real(3, "the irrigation efficiency (below 1e-6: 1)", share_up_to_one),
    real(4, "the fraction of the irrigation water that runs off", vr::fraction),
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange fertilizer_ranges[] = {
    integer1("the fertilizer number (0 or less: the line is passed over)",
             fertilizer_record_or_none),
    unused_integer2,
    unused_integer3,
    real(1, "the amount of fertilizer applied, kg/ha", vr::non_negative),
    real(2, "the fraction of the fertilizer applied to the top 10 mm (1e-6 or less: 0.2)",
         share_up_to_one),
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange pesticide_ranges[] = {
    integer1("the pesticide number", pesticide_record),
    unused_integer2,
    unused_integer3,
    real(1, "the amount of pesticide applied, kg/ha", vr::non_negative),
    real(2, "the depth the pesticide is injected to, mm (1e-6 or less: sprayed)", vr::any),
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange harvest_and_kill_ranges[] = {
    unused_integer1,
    unused_integer2,
    unused_integer3,
    real(1, "the curve number II from the harvest on (0 or less: unchanged)", curve_number),
    unused_real[2],
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange tillage_ranges[] = {
    integer1("the implement number", tillage_record),
    unused_integer2,
    unused_integer3,
    real(1, "the curve number II from the tillage on (0 or less: unchanged)", curve_number),
    unused_real[2],
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange harvest_only_ranges[] = {
    unused_integer1,
    integer2("the harvest type (0: the cut and its residue; any other value: the yield only)",
             value_range::any_whole),
    unused_integer3,
    real(1, "the harvest efficiency (0 or less: 1)", share_up_to_one),
    real(2, "the harvest index of the harvest (0 or less: from the season's water use)",
         harvest_index),
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange kill_ranges[] = {
    unused_integer1, unused_integer2, unused_integer3, unused_real[1], unused_real[2],
    unused_real[3],  unused_real[4],  unused_real[5],  unused_real[6],
};
constexpr FieldRange grazing_ranges[] = {
    integer1("the number of days of the grazing", days_of_an_operation),
    integer2("the fertilizer number of the manure (a record of the fertilizer database when "
             "manure is left)",
             manure_record),
    unused_integer3,
    real(1, "the biomass eaten per day of grazing, kg/ha", vr::non_negative),
    real(2, "the biomass trampled per day of grazing, kg/ha", vr::non_negative),
    real(3, "the manure left per day of grazing, kg/ha (0 or less: 0.95 x the biomass eaten)",
         vr::any),
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange auto_irrigation_ranges[] = {
    integer1("the automatic irrigation trigger (1 plant water stress, 2 soil water deficit; 0 "
             "or less: 1)",
             irrigation_triggers),
    unused_integer2,
    unused_integer3,
    real(1,
         "the water stress factor, or soil water deficit in mm, that starts automatic "
         "irrigation (0 or less: none)",
         vr::any),
    real(2, "the automatic irrigation efficiency (0 and above 1: 1)", vr::non_negative),
    real(3, "the largest automatic irrigation, mm (below 1e-6: 25.4)", vr::any),
    real(4, "the fraction of the automatic irrigation water that runs off", vr::fraction),
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange auto_fertilization_ranges[] = {
    integer1("the fertilizer number (0 or less: the line is passed over)",
             fertilizer_record_or_none),
    unused_integer2,
    unused_integer3,
    real(1, "the nitrogen stress factor below which fertilizer is applied (0 or less: none is)",
         stress_factor_up_to_one),
    real(2, "the largest mineral nitrogen of an application, kg/ha (0 or less: 200)", vr::any),
    real(3, "the largest mineral nitrogen of a year, kg/ha (0 or less: 300)", vr::any),
    real(4, "the nitrogen target's factor on the nitrogen of the last harvest (0 or less: 1.3)",
         vr::any),
    real(5, "the fraction of the fertilizer applied to the top 10 mm (1e-6 or less: 0.2)",
         share_up_to_one),
    unused_real[6],
};
constexpr FieldRange street_sweeping_ranges[] = {
    unused_integer1,
    unused_integer2,
    unused_integer3,
    real(1, "the removal efficiency of the sweeper", vr::fraction),
    real(2, "the fraction of the solids the sweeper reaches (0 or less: 1)", share_up_to_one),
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange release_impound_ranges[] = {
    integer1("the impoundment flag (0: the pothole impounds its water from the operation on, 1: "
             "it releases its water and impounds none)",
             impoundment_flags),
    unused_integer2,
    unused_integer3,
    unused_real[1],
    unused_real[2],
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange continuous_fertilization_ranges[] = {
    integer1("the number of days of the continuous fertilization (0 or less: it never ends by "
             "itself)",
             value_range::any_whole),
    integer2("the fertilizer number", fertilizer_record),
    integer3("the days between applications (below 1: 1)", value_range::any_whole),
    real(1, "the amount of fertilizer per application, kg/ha", vr::non_negative),
    unused_real[2],
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange continuous_pesticide_ranges[] = {
    integer1("the pesticide number", pesticide_record),
    integer2("the number of days of the continuous pesticide application", days_of_an_operation),
    integer3("the days between applications (below 1: 1)", value_range::any_whole),
    real(1, "the amount of pesticide per application, kg/ha (its whole kilograms applied)",
         vr::non_negative),
    unused_real[2],
    unused_real[3],
    unused_real[4],
    unused_real[5],
    unused_real[6],
};
constexpr FieldRange burning_ranges[] = {
    unused_integer1, unused_integer2,
    unused_integer3, real(1, "the fraction of the plant and residue left by a burn", vr::fraction),
    unused_real[2],  unused_real[3],
    unused_real[4],  unused_real[5],
    unused_real[6],
};

// The harvest indices of a planting and of a harvest only (real 4 and real
// 2 of their lines).
constexpr std::size_t planting_harvest_index_field = 6;
constexpr std::size_t harvest_index_field = 4;
static_assert(planting_ranges[planting_harvest_index_field].column == real_columns[4]);
static_assert(harvest_only_ranges[harvest_index_field].column == real_columns[2]);

// The potential harvest index of the crop's record in the plant database
// (its second line), which a harvest index of the schedule refines.
constexpr FieldRange crop_harvest_index_field =
    free_form_field(0, "the crop's potential harvest index", vr::any, 2);

// The days of the year of a planting and of the harvest and kill or kill
// that ends a crop (their month and day).
constexpr FieldRange planting_day_field =
    fixed_field(0, month_column, 5, "the day of the year of the planting", vr::any);
constexpr FieldRange crop_end_day_field = fixed_field(
    0, month_column, 5, "the day of the year of the harvest and kill or kill of the crop", vr::any);

// The depth to the bottom of the HRU's soil profile, and the largest
// heat-unit fraction that starts nothing (street sweeping and release or
// impound start by heat units only above it).
constexpr FieldRange profile_bottom_field = soil_profile_bottom_field;
// The HRU's depth to its impervious layer, which the HRU general file
// (read before this file) gives.
constexpr FieldRange impervious_depth_field = free_form_field(
    0,
    "the HRU's depth to the impervious layer, mm (line 24 of its HRU general file; 0 or less "
    "there: the basin's)",
    vr::any);
constexpr FieldRange least_starting_fraction_field = free_form_field(
    0, "the heat-unit fraction above which street sweeping and release or impound start (0.0001)",
    vr::any);

// The values of a management file that must agree, with each other or with
// the plant record a line names. A crop grows to maturity over its heat
// units, so a land cover growing at the start needs them above 0 (a
// planting's heat units take their default below 700), unless the year's
// first planting gives them: a rotation year's first crop takes the heat
// units of its first planting when it has none. A harvest index above 1
// gives a yield beyond the shoot only for a crop whose yield is a share of
// the whole biomass (potential harvest index above 1); for any other the
// yield is cut to the shoot. A dated planting runs only on its day and only
// when no crop grows (after the harvest and kill or kill of the crop before
// it, which runs later on its day than a planting), and the harvest and
// kill or kill of a crop only once it is planted: one dated otherwise waits
// for a day gone by, and so do the operations of the crops after it. Tiles
// drain the water table perched on the impervious layer, above it, and lie
// in the soil layer whose bottom is below them: tiles at or below the
// profile's bottom lie in none and drain nothing. Street sweeping and
// release or impound start by heat units only at a fraction above 0.0001.
constexpr ValueRelation relations[] = {
    {"the heat units to maturity of the initial land cover above 0 where it grows at the start "
     "and no planting of rotation year 1 gives them",
     header_ranges[initial_heat_units_field], header_ranges[growing_flag_field],
     Agreement::positive_where_second_is_one,
     "must be above 0 where no planting of rotation year 1 gives them and it grows at the "
     "start, as"},
    {"the heat units to maturity of the initial land cover above 0 where it grows at the start "
     "(a planting of rotation year 1 gives them)",
     header_ranges[initial_heat_units_field], header_ranges[growing_flag_field],
     Agreement::positive_where_second_is_one, "must be above 0 where it grows at the start, as", "",
     "the land cover takes the heat units of rotation year 1's first planting"},
    {"a planting's target harvest index above 1 only for a crop whose potential harvest index "
     "is above 1",
     planting_ranges[planting_harvest_index_field], crop_harvest_index_field,
     Agreement::at_most_one_unless_second_above_one, "may be above 1 only where so is",
     "plant database"},
    {"a harvest's harvest index above 1 only for a crop whose potential harvest index is above 1",
     harvest_only_ranges[harvest_index_field], crop_harvest_index_field,
     Agreement::at_most_one_unless_second_above_one, "may be above 1 only where so is",
     "plant database"},
    {"a dated harvest and kill or kill of a crop planted by date on or after its planting",
     crop_end_day_field, planting_day_field, Agreement::at_least,
     "must be on or after (it runs only on its own day, once its crop is planted)"},
    {"a dated planting after the dated harvest and kill or kill that ends the crop before it",
     planting_day_field, crop_end_day_field, Agreement::above,
     "must be after (it runs only on its own day, once no crop grows)"},
    {"the drain tile depth at most the HRU's depth to the impervious layer",
     header_ranges[drain_depth_field], impervious_depth_field, Agreement::at_most,
     "must be at most"},
    {"the drain tile depth above the bottom of the soil profile", header_ranges[drain_depth_field],
     profile_bottom_field, Agreement::below, "must be above", "soil file",
     "no soil layer holds the tiles, so they drain nothing (no tile flow)"},
    {"the heat-unit fraction of a street sweeping or release or impound line without a month "
     "above 0.0001",
     heat_unit_field, least_starting_fraction_field, Agreement::above,
     "must be above, for the line without a month (columns 2-3) to start,", "",
     "it never starts, nor any later line of its kind in the rotation year"},
};
constexpr std::size_t initial_heat_units_relation = 0;
constexpr std::size_t initial_heat_units_from_planting_relation = 1;
constexpr std::size_t planting_harvest_index_relation = 2;
constexpr std::size_t harvest_index_relation = 3;
constexpr std::size_t crop_end_after_planting_relation = 4;
constexpr std::size_t planting_after_crop_end_relation = 5;
constexpr std::size_t drain_above_impervious_relation = 6;
constexpr std::size_t drain_depth_relation = 7;
constexpr std::size_t least_starting_fraction_relation = 8;

// Holds a harvest index of the schedule to the crop's potential harvest
// index, on the plant database's line that holds it.
void check_harvest_index(const TextInput& in, const std::size_t& relation, const float& index,
                         const int32_t& crop) {
  if (!database_holds_record(RecordDatabase::plant, crop)) return;
  check_relation(in.name(), relations[relation], index, plant_db_harvest_index(crop),
                 {.first_line = in.line_number(),
                  .second_line = database_record_line(RecordDatabase::plant, crop),
                  .second_file = database_file_name(RecordDatabase::plant)});
}

// Holds each field of the line that the table names to its range.
void check_operation_fields(const TextInput& in, const OperationLine& op,
                            std::span<const FieldRange> fields) {
  const int32_t line = in.line_number();
  for (const FieldRange& f : fields) {
    switch (f.column) {
      case integer1_column:
        check_range(in.name(), f, op.int1, 1, line);
        break;
      case integer2_column:
        check_range(in.name(), f, op.int2, 1, line);
        break;
      case integer3_column:
        check_range(in.name(), f, op.int3, 1, line);
        break;
      default:
        for (int32_t k = 1; k <= reals_on_a_line; ++k)
          if (f.column == real_columns[k]) check_range(in.name(), f, op.real[k], 1, line);
        break;
    }
  }
}

// The month and day of a dated line: a month of 0 schedules it by heat
// units (day 0 of the year, whatever the day).
void check_operation_date(const TextInput& in, const OperationLine& op) {
  const int32_t line = in.line_number();
  check_range(in.name(), month_field, op.month, 1, line);
  if (op.month == 0)
    check_range(in.name(), heat_units_day_field, op.day, 1, line);
  else
    check_day_of_month(in.name(), day_field, op.month, op.day, line);
  check_range(in.name(), heat_unit_field, op.hu_frac, 1, line);
}

// The reader's position in the schedule of one HRU.
class ScheduleReader {
 public:
  ScheduleReader(TextInput& in, const int32_t& hru) : in_(in), j_(hru) {}

  // The land cover of the header: growing at the start (growing flag 1) or
  // not.
  void start(const int32_t& growing_flag, const int32_t& initial_crop) {
    if (growing_flag == 1) {
      sched_plant_id(1, 1, j_) = initial_crop;
      sched_plant_id(1, 2, j_) = initial_crop;
      crop_ = initial_crop;
      growing_mark_ = 1;
      harvest_count_ = 0;
      hru_heat_unit_frac(j_) = 0.1f;
      sched_plant_target_n_kg_ha(1, 1, j_) = crop_nitrogen_target(initial_crop);
    }
  }

  // Reads the schedule lines up to the end-of-year line of the last
  // rotation year, then carries the crops over the year boundaries.
  void read_schedule(const int32_t& rotation_years) {
    if (rotation_years <= 0) return;
    OperationLine op;
    bool done = false;
    while (!done) {
      read_operation_line(in_, op);
      done = apply(op, rotation_years);
    }
    finish(rotation_years);
  }

  // True when an irrigation operation of the schedule reads the HRU's
  // irrigation source.
  bool irrigates() const { return irrigates_; }

 private:
  // Stores one line; true after the end-of-year line of the last year.
  bool apply(const OperationLine& op, const int32_t& rotation_years) {
    check_range(in_.name(), operation_code_field, op.code, 1, in_.line_number());
    if (op.code == end_of_year) return close_year(rotation_years);
    check_operation_date(in_, op);
    check_line_can_start(op);
    const int32_t date = compute_day_of_year(leap_month_cumdays, op.day, op.month);
    check_date_order(op, date);
    warn_of_date_before_run(op, date);
    note_irrigation(op);
    const float* const r = op.real;
    const int32_t y = y_;
    const int32_t j = j_;
    const float f = op.hu_frac;
    switch (op.code) {
      case planting:
        plant(op, date);
        break;
      case irrigation: {
        check_operation_fields(in_, op, irrigation_ranges);
        const int32_t k = next_index(irrigation, sched_irr_day.extent(2));
        sched_irr_day(y, k, j) = date;
        if (f > 0.0f) sched_irr_hu_frac(y, k, j) = f;
        sched_irr_amount_mm(y, k, j) = r[1];
        sched_irr_real2_unused(y, k, j) = r[2];
        sched_irr_efficiency(y, k, j) = r[3] < 0.000001f ? 1.0f : r[3];
        sched_irr_runoff_fraction(y, k, j) = r[4];
        hru_irrig_mark(j) = "x";
        break;
      }
      case fertilizer: {
        if (op.int1 <= 0) break;  // names no fertilizer: the line is not stored
        check_record_number(in_, op.int1, RecordDatabase::fertilizer, "fertilizer number");
        check_operation_fields(in_, op, fertilizer_ranges);
        const int32_t k = next_index(fertilizer, sched_fert_day.extent(2));
        sched_fert_day(y, k, j) = date;
        if (f > 0.0f) sched_fert_hu_frac(y, k, j) = f;
        sched_fert_id(y, k, j) = op.int1;
        sched_fert_amount_kg_ha(y, k, j) = r[1];
        sched_fert_surface_fraction(y, k, j) = r[2] <= 0.000001f ? 0.2f : r[2];
        break;
      }
      case pesticide: {
        check_record_number(in_, op.int1, RecordDatabase::pesticide, "pesticide number");
        check_operation_fields(in_, op, pesticide_ranges);
        const int32_t k = next_index(pesticide, sched_pest_day.extent(2));
        hru_has_pesticide(j) = 1;
        sched_pest_day(y, k, j) = date;
        if (f > 0.0f) sched_pest_hu_frac(y, k, j) = f;
        sched_pest_amount_kg_ha(y, k, j) = r[1];
        sched_pest_id(y, k, j) = op.int1;
        sched_pest_depth_mm(y, k, j) = r[2];
        enter_pesticide_in_use(op.int1, in_);
        break;
      }
      case harvest_and_kill:
        harvest_and_kill_crop(op, date);
        break;
      case tillage: {
        check_record_number(in_, op.int1, RecordDatabase::tillage, "tillage number");
        check_operation_fields(in_, op, tillage_ranges);
        const int32_t k = next_index(tillage, sched_till_day.extent(2));
        sched_till_day(y, k, j) = date;
        if (f > 0.0f) sched_till_hu_frac(y, k, j) = f;
        sched_till_id(y, k, j) = op.int1;
        sched_till_cn2(y, k, j) = r[1];
        set_curve_number(r[1]);
        break;
      }
      case harvest_only: {
        check_operation_fields(in_, op, harvest_only_ranges);
        const int32_t k = next_index(harvest_only, sched_harv_day.extent(2));
        sched_harv_day(y, k, j) = date;
        if (f > 0.0f) sched_harv_hu_frac(y, k, j) = f;
        sched_harv_type(y, k, j) = op.int2;
        check_harvest_index(in_, harvest_index_relation, r[2], crop_);
        sched_harv_hi_override(y, k, j) = r[2];
        sched_harv_efficiency(y, k, j) = r[1] <= 0.0f ? 1.0f : r[1];
        break;
      }
      case kill:
        check_table_room(in_, c_, sched_kill_day.extent(2), "crop slot");
        check_crop_end_date(date);
        growing_mark_ = 0;
        sched_kill_day(y, c_, j) = date;
        if (f > 0.0f) sched_kill_hu_frac(y, c_, j) = f;
        break;
      case grazing: {
        check_operation_fields(in_, op, grazing_ranges);
        const float manure_kg_ha = r[3] <= 0.0f ? 0.95f * r[1] : r[3];
        if (manure_kg_ha > 0.0f)
          check_record_number(in_, op.int2, RecordDatabase::fertilizer,
                              "fertilizer number of the manure");
        const int32_t k = next_index(grazing, sched_graze_day.extent(2));
        sched_graze_day(y, k, j) = date;
        if (f > 0.0f) sched_graze_hu_frac(y, k, j) = f;
        sched_graze_days(y, k, j) = op.int1;
        sched_graze_manure_id(y, k, j) = op.int2;
        sched_graze_eaten_kg_ha(y, k, j) = r[1];
        sched_graze_trampled_kg_ha(y, k, j) = r[2];
        sched_graze_manure_kg_ha(y, k, j) = manure_kg_ha;
        if (hru_graze_min_biomass_kg_ha(j) <= 0.0001f) hru_graze_min_biomass_kg_ha(j) = 3000.0f;
        break;
      }
      case auto_irrigation: {
        check_operation_fields(in_, op, auto_irrigation_ranges);
        // The date goes to entry k, the settings to entry k + 1: the
        // scheduler moves to entry k + 1 when the date of entry k comes, so
        // entry 1 holds the settings in force before the year's first line
        // (none).
        const int32_t k = next_index(auto_irrigation, sched_autoirr_day.extent(2) - 1);
        sched_autoirr_day(y, k, j) = date;
        if (f > 0.0f) sched_autoirr_hu_frac(y, k, j) = f;
        const int32_t s = k + 1;
        sched_autoirr_trigger(y, s, j) = op.int1 < 1 ? 1 : op.int1;
        sched_autoirr_threshold(y, s, j) = r[1];
        const float efficiency = r[2] < 1.0f ? r[2] : 1.0f;
        sched_autoirr_efficiency(y, s, j) = efficiency == 0.0f ? 1.0f : efficiency;
        sched_autoirr_max_mm(y, s, j) = r[3] < 0.000001f ? 25.4f : r[3];
        sched_autoirr_runoff_fraction(y, s, j) = r[4];
        hru_irrig_mark(j) = "x";
        break;
      }
      case auto_fertilization: {
        if (op.int1 <= 0) break;  // names no fertilizer: the line is not stored
        check_record_number(in_, op.int1, RecordDatabase::fertilizer, "fertilizer number");
        check_operation_fields(in_, op, auto_fertilization_ranges);
        const int32_t k = next_index(auto_fertilization, sched_autofert_day.extent(2));
        sched_autofert_day(y, k, j) = date;
        if (f > 0.0f) sched_autofert_hu_frac(y, k, j) = f;
        hru_autofert_id(j) = op.int1;
        hru_autofert_n_stress_threshold(j) = r[1];
        hru_autofert_max_n_app_kg_ha(j) = r[2] <= 0.0f ? 200.0f : r[2];
        hru_autofert_max_n_year_kg_ha(j) = r[3] <= 0.0f ? 300.0f : r[3];
        hru_autofert_efficiency(j) = r[4] <= 0.0f ? 1.3f : r[4];
        hru_autofert_surface_fraction(j) = r[5] <= 0.000001f ? 0.2f : r[5];
        break;
      }
      case street_sweeping: {
        check_operation_fields(in_, op, street_sweeping_ranges);
        const int32_t k = next_index(street_sweeping, sched_sweep_day.extent(2));
        sched_sweep_day(y, k, j) = date;
        if (f > 0.0f) sched_sweep_hu_frac(y, k, j) = f;
        sched_sweep_efficiency(y, k, j) = r[1];
        sched_sweep_availability_fraction(y, k, j) = r[2] <= 0.0f ? 1.0f : r[2];
        break;
      }
      case release_impound: {
        check_operation_fields(in_, op, release_impound_ranges);
        // The state this line sets holds from its date on: entry k + 1.
        const int32_t k = next_index(release_impound, sched_impound_day.extent(2) - 1);
        sched_impound_day(y, k, j) = date;
        if (f > 0.0f) sched_impound_hu_frac(y, k, j) = f;
        sched_impound_flag(y, k + 1, j) = op.int1;
        break;
      }
      case continuous_fertilization: {
        check_record_number(in_, op.int2, RecordDatabase::fertilizer, "fertilizer number");
        check_operation_fields(in_, op, continuous_fertilization_ranges);
        if (op.int1 <= 0) warn_of_endless_fertilization(op);
        const int32_t k = next_index(continuous_fertilization, sched_contfert_day.extent(2));
        sched_contfert_day(y, k, j) = date;
        if (f > 0.0f) sched_contfert_hu_frac(y, k, j) = f;
        sched_contfert_days(y, k, j) = op.int1;
        sched_contfert_id(y, k, j) = op.int2;
        sched_contfert_interval_days(y, k, j) = op.int3 < 1 ? 1 : op.int3;
        sched_contfert_amount_kg_ha(y, k, j) = r[1];
        break;
      }
      case continuous_pesticide: {
        check_record_number(in_, op.int1, RecordDatabase::pesticide, "pesticide number");
        check_operation_fields(in_, op, continuous_pesticide_ranges);
        const int32_t k = next_index(continuous_pesticide, sched_contpest_day.extent(2));
        sched_contpest_day(y, k, j) = date;
        if (f > 0.0f) sched_contpest_hu_frac(y, k, j) = f;
        sched_contpest_id(y, k, j) = op.int1;
        sched_contpest_days(y, k, j) = op.int2;
        sched_contpest_interval_days(y, k, j) = op.int3 < 1 ? 1 : op.int3;
        sched_contpest_amount_kg_ha(y, k, j) = r[1];
        hru_has_pesticide(j) = 1;  // so that its pesticide washes off, decays and moves
        enter_pesticide_in_use(op.int1, in_);
        break;
      }
      case burning: {
        check_operation_fields(in_, op, burning_ranges);
        const int32_t k = next_index(burning, sched_burn_day.extent(2));
        sched_burn_day(y, k, j) = date;
        if (f > 0.0f) sched_burn_hu_frac(y, k, j) = f;
        sched_burn_fraction(y, k, j) = r[1];
        break;
      }
      default:
        break;
    }
    return false;
  }

  void plant(const OperationLine& op, const int32_t& date) {
    const int32_t p = op.int1;
    check_record_number(in_, p, RecordDatabase::plant, "plant number");
    check_operation_fields(in_, op, planting_ranges);
    check_harvest_index(in_, planting_harvest_index_relation, op.real[4], p);
    check_planting_date(op, date);
    const int32_t c = c_ + 1;
    check_table_room(in_, c + 1, sched_plant_id.extent(2), "crop slot");
    const int32_t y = y_;
    const int32_t j = j_;
    const float* const r = op.real;
    growing_mark_ = 1;
    growing_since_line_ = in_.line_number();
    crop_ = p;
    c_ = c;
    sched_plant_id(y, c, j) = p;
    sched_plant_id(y, c + 1, j) = p;  // until another planting replaces it
    sched_plant_day(y, c, j) = date;
    float heat_units = r[1];
    if (heat_units < 700.0f) heat_units = 1700.0f;
    if (heat_units > 5000.0f) heat_units = 5000.0f;
    sched_plant_maturity_heat_units(y, c, j) = heat_units;
    sched_plant_maturity_heat_units(y, c + 1, j) = heat_units;
    float f = op.hu_frac;
    if (f > 0.5f) f = 0.15f;
    if (f > 0.0f) sched_plant_hu_frac(y, c, j) = f;
    sched_plant_cn2(y, c, j) = r[6];
    set_curve_number(r[6]);
    hru_tree_age(j) = op.int3;
    sched_harvest_index_target(y, c, j) = r[4];
    sched_plant_target_biomass_kg_ha(y, c, j) = r[5] * 1000.0f;  // t/ha on the line
    sched_plant_init_lai(y, c, j) = r[2];
    sched_plant_init_biomass_kg_ha(y, c, j) = r[3];
    sched_plant_target_n_kg_ha(y, c, j) = crop_nitrogen_target(p);
  }

  void harvest_and_kill_crop(const OperationLine& op, const int32_t& date) {
    check_operation_fields(in_, op, harvest_and_kill_ranges);
    const int32_t m = harvest_count_ + 1;
    const int32_t extent = sched_harvkill_day.extent(2);
    check_table_room(in_, m, extent, "harvest-and-kill operation");
    check_table_room(in_, c_ + 1, extent, "crop slot");
    check_crop_end_date(date);
    const int32_t y = y_;
    const int32_t j = j_;
    harvest_count_ = m;
    growing_mark_ = 0;
    sched_harvkill_day(y, c_, j) = date;
    if (m > 1 && sched_harvkill_day(y, m - 1, j) <= 0)
      sched_harvkill_day(y, m - 1, j) = sched_harvkill_day(y, m, j);
    if (op.hu_frac > 0.0f) {
      sched_harvkill_hu_frac(y, c_, j) = op.hu_frac;
      sched_harvkill_hu_frac(y, c_ + 1, j) = op.hu_frac;
    }
    sched_harvkill_cn2(y, c_, j) = op.real[1];
    set_curve_number(op.real[1]);
  }

  // A dated planting runs on its day only when no crop grows: after the
  // dated harvest and kill or kill that ends the crop before it (which runs
  // after the day's planting); one while a crop that only such a line ends
  // grows on never runs, and is reported. A planting without a date sets
  // no bound.
  void check_planting_date(const OperationLine& op, const int32_t& date) {
    const int32_t ended = crop_end_day_;
    crop_planting_day_ = date;
    crop_planting_line_ = in_.line_number();
    crop_end_day_ = 0;
    if (date <= 0) return;
    if (growing_mark_ == 0) {
      if (ended <= 0) return;
      check_relation(in_.name(), relations[planting_after_crop_end_relation],
                     static_cast<float>(date), static_cast<float>(ended),
                     {.first_line = in_.line_number(), .second_line = crop_end_line_});
      return;
    }
    // A warm-season annual is harvested and killed at the onset of
    // dormancy without a line of the schedule: a planting after that may
    // still run. A planting of the crop growing gives its settings (a tree
    // stand's age) to the crop that grows on.
    if (crop_ < 1 || crop_ > plant_db_type.extent(1) || op.int1 == crop_) return;
    const int32_t type = plant_db_type(crop_);
    if (type == crop::warm_annual_legume || type == crop::warm_annual) return;
    const std::string since = growing_since_line_ > 0
                                  ? "planted on line " + std::to_string(growing_since_line_)
                                  : "growing when the rotation year begins";
    report_input_warning(
        in_.name(), in_.line_number(), std::to_string(op.month) + "/" + std::to_string(op.day),
        "HRU " + std::to_string(j_) + ": the planting runs only on its own day, day " +
            std::to_string(date) + ", and only when no crop grows: the crop " + since + " (plant " +
            std::to_string(crop_) +
            ") grows on, as no harvest and kill or kill line ends it before this line, so the "
            "planting never runs, nor any later operation of its crop in the rotation year");
  }

  // The dated harvest and kill or kill of a crop planted by date in the
  // rotation year runs only once it is planted: on or after that day.
  void check_crop_end_date(const int32_t& date) {
    if (date > 0 && crop_planting_day_ > 0)
      check_relation(in_.name(), relations[crop_end_after_planting_relation],
                     static_cast<float>(date), static_cast<float>(crop_planting_day_),
                     {.first_line = in_.line_number(), .second_line = crop_planting_line_});
    if (growing_mark_ == 1) {
      crop_end_day_ = date;
      crop_end_line_ = in_.line_number();
    }
  }

  // The scheduler takes the operations of a kind one after another within
  // the rotation year: the next one of a kind is tested only once the one
  // before it has run. How a dated line then comes to run decides whether a
  // date already gone can still start it. A line due only on its own day
  // (no heat-unit fraction that can start it on another) and dated before
  // such a line of its kind above it would wait for a day already gone:
  // it would never run, and would hold back every later line of its kind.
  // So would one dated on the same day, for the kinds of which at most one
  // operation runs a day (all but harvests only, fertilizer and pesticide
  // applications, which run one after another while their day lasts).
  // Lines that start on the first day on or after their date, lines with a
  // heat-unit fraction that can start them, lines without a date (due by
  // heat units) and lines the reader does not store are never refused, and
  // set no bound for the lines after them.
  void check_date_order(const OperationLine& op, const int32_t& date) {
    if (date <= 0 || !runs_only_on_its_day(op)) return;
    const int32_t code = op.code;
    const int32_t before = last_date_[code];
    const DatedStart start = dated_start(code);
    const bool same_day = date == before;
    if (date > before || (same_day && several_a_day(code))) {
      last_date_[code] = date;
      last_line_[code] = in_.line_number();
      return;
    }
    const std::string why =
        start == DatedStart::on_its_day
            ? "runs only on its own day of the rotation year, day "
            : "has no heat-unit fraction, so it runs only on its own day of the rotation year, "
              "day ";
    const std::string after = "the operation of its kind on line " +
                              std::to_string(last_line_[code]) + ", which runs only on day " +
                              std::to_string(before);
    const std::string never =
        same_day ? ", the same day: no more than one operation of its kind runs a day, so it "
                   "would never be reached, nor any later operation of its kind; give the "
                   "operations of a kind a day each"
                 : ": its day is past by then, so it would never be reached, nor any later "
                   "operation of its kind; list the operations of a kind in date order";
    raise_input_error(in_.name(), in_.line_number(),
                      std::to_string(op.month) + "/" + std::to_string(op.day),
                      "the operation (code " + std::to_string(code) + ") " + why +
                          std::to_string(date) + ", and only after " + after + never);
  }

  // A line without a month is due by its heat-unit fraction alone: with
  // none that can start it, it never runs, and every later line of its kind
  // in the rotation year waits behind it.
  void check_line_can_start(const OperationLine& op) const {
    if (op.month != 0 || op.hu_frac > heat_unit_trigger_floor(op.code)) return;
    if (dated_start(op.code) == DatedStart::never_by_its_day) return;
    if ((op.code == fertilizer) && op.int1 <= 0) return;
    if (op.hu_frac > 0.0f) {
      // A fraction above 0 that street sweeping or release and impound do
      // not take: the line is stored and never starts.
      warn_unless_agreed(in_.name(), relations[least_starting_fraction_relation], op.hu_frac,
                         least_starting_fraction, {.first_line = in_.line_number()},
                         "HRU " + std::to_string(j_));
      return;
    }
    // Named as the kind takes it: street sweeping and release and impound
    // start only above 0.0001.
    const char* floor = heat_unit_trigger_floor(op.code) > 0.0f ? "0.0001" : "0";
    raise_input_error(in_.name(), in_.line_number(), std::to_string(op.month),
                      "the operation (code " + std::to_string(op.code) +
                          ") has no month (columns 2-3) and no heat-unit fraction above " + floor +
                          " (columns 8-15), so it never runs, nor any later operation of its "
                          "kind in the rotation year; give it a date or a heat-unit fraction");
  }

  // True for the kinds of which several operations run on one day, one
  // after another.
  static bool several_a_day(const int32_t& code) {
    return code == harvest_only || code == fertilizer || code == pesticide;
  }

  // A continuous fertilization of 0 days or less never ends by itself: the
  // modeller is told, since it also keeps every later one from starting.
  void warn_of_endless_fertilization(const OperationLine& op) const {
    const int32_t interval = op.int3 < 1 ? 1 : op.int3;
    report_input_warning(
        in_.name(), in_.line_number(), std::to_string(op.int1),
        "HRU " + std::to_string(j_) +
            ": the continuous fertilization lasts 0 days or less, so it never ends by itself: "
            "once started it applies its amount every " +
            std::to_string(interval) +
            " days to the end of the run, and no continuous fertilization listed after it "
            "starts");
  }

  // True for a stored line that runs only on its own day: no heat-unit
  // fraction can start it on another.
  bool runs_only_on_its_day(const OperationLine& op) const {
    const int32_t code = op.code;
    if ((code == fertilizer || code == auto_fertilization) && op.int1 <= 0) return false;
    const DatedStart start = dated_start(code);
    if (start == DatedStart::on_its_day) return true;
    return start == DatedStart::on_its_day_or_by_trigger &&
           !(op.hu_frac > heat_unit_trigger_floor(code));
  }

  // The run begins in rotation year 1 on its first day: a line of that year
  // that runs only on its own day, dated before it, is not run in the first
  // simulated year, and the later lines of its kind wait behind it until
  // the rotation comes back to year 1. Reported once per line.
  void warn_of_date_before_run(const OperationLine& op, const int32_t& date) {
    if (y_ != 1 || date <= 0 || date >= first_year_start_day || !runs_only_on_its_day(op)) return;
    const int32_t line = in_.line_number();
    for (const ReportedLine& r : lines_before_run)
      if (r.line == line && r.file == in_.name()) return;
    lines_before_run.push_back({std::string(in_.name()), line});
    report_input_warning(
        in_.name(), line, std::to_string(op.month) + "/" + std::to_string(op.day),
        "HRU " + std::to_string(j_) + ": the operation (code " + std::to_string(op.code) +
            ") of rotation year 1 runs only on its own day, day " + std::to_string(date) +
            ", which lies before the run's first day (day " + std::to_string(first_year_start_day) +
            " of " + std::to_string(cur_year) + "): it is not run in " + std::to_string(cur_year) +
            ", and the later operations of its kind in that rotation year wait behind it");
  }

  // How a dated line of a kind comes to run.
  DatedStart dated_start(const int32_t& code) const {
    switch (code) {
      case planting:
      case harvest_and_kill:
      case harvest_only:
      case kill:
        return DatedStart::on_its_day;
      case irrigation: {
        // Irrigation from an aquifer or from outside starts on the first
        // day on or after its date; from a reach or a reservoir, on its
        // day or by its heat-unit fraction.
        const int32_t source = hru_irr_source(j_);
        return source == irrigation_from_reach || source == irrigation_from_reservoir
                   ? DatedStart::on_its_day_or_by_trigger
                   : DatedStart::on_or_after_its_day;
      }
      case grazing:
      case street_sweeping:
      case continuous_fertilization:
      case continuous_pesticide:
        return DatedStart::on_or_after_its_day;
      case auto_fertilization:
        return DatedStart::never_by_its_day;
      default:  // fertilizer, pesticide, tillage, automatic irrigation, release/impound, burning
        return DatedStart::on_its_day_or_by_trigger;
    }
  }

  // A scheduled irrigation line, or automatic irrigation settings with a
  // threshold above 0 (0 or less switches automatic irrigation off): the
  // HRU's irrigation source is read.
  void note_irrigation(const OperationLine& op) {
    if (op.code == irrigation || (op.code == auto_irrigation && op.real[1] > 0.0f))
      irrigates_ = true;
  }

  // Curve number II set by a planting, harvest-and-kill or tillage line.
  void set_curve_number(const float& cn2) {
    check_table_room(in_, n_, sched_op_cn2.extent(2), "curve-number operation");
    sched_op_cn2(y_, n_, j_) = cn2;
    n_ += 1;
  }

  // The index of the next line of a kind in the rotation year.
  int32_t next_index(const int32_t& code, const int32_t& extent) {
    const int32_t k = kind_index_[code] + 1;
    check_table_room(in_, k, extent, "operation of its kind in the rotation year");
    kind_index_[code] = k;
    return k;
  }

  // End of a rotation year: the crop growing at its end is carried into the
  // next year. True when the year was the last one.
  bool close_year(const int32_t& rotation_years) {
    const int32_t y = y_;
    const int32_t j = j_;
    sched_plant_id(y + 1, 1, j) = crop_;
    if (sched_plant_id(y, 1, j) == 0) sched_plant_id(y, 1, j) = crop_;
    if (sched_plant_maturity_heat_units(y, 1, j) == 0.0f)
      sched_plant_maturity_heat_units(y, 1, j) = sched_plant_maturity_heat_units(y, 2, j);
    harvest_count_ = growing_mark_ == 1 ? 0 : 1;
    // Days restart with the year: the crop growing into the next one was
    // planted in an earlier year.
    crop_planting_day_ = 0;
    crop_end_day_ = 0;
    if (growing_mark_ == 1) growing_since_line_ = 0;
    c_ = 1;
    n_ = 1;
    for (int32_t& k : kind_index_) k = 0;
    for (int32_t& d : last_date_) d = 0;
    if (y == rotation_years) return true;
    y_ = y + 1;
    return false;
  }

  // After the last rotation year the schedule repeats: year 1 begins with
  // the crop planted last, and years that plant nothing carry on the crop
  // and nitrogen targets of the year before.
  void finish(const int32_t& rotation_years) {
    const int32_t j = j_;
    sched_plant_id(1, 1, j) = crop_;
    for (int32_t y = 1; y < rotation_years; ++y)
      if (sched_plant_id(y + 1, 1, j) == 0) sched_plant_id(y + 1, 1, j) = sched_plant_id(y, 1, j);
    for (int32_t y = 1; y < rotation_years; ++y) {
      if (sched_plant_target_n_kg_ha(y + 1, 2, j) == 0.0f)
        sched_plant_target_n_kg_ha(y + 1, 2, j) = sched_plant_target_n_kg_ha(y, 2, j);
      if (sched_plant_target_n_kg_ha(y + 1, 1, j) == 0.0f)
        sched_plant_target_n_kg_ha(y + 1, 1, j) = sched_plant_target_n_kg_ha(y + 1, 2, j);
    }
  }

  TextInput& in_;
  int32_t j_;
  int32_t y_ = 1;                // rotation year
  int32_t c_ = 1;                // crop slot
  int32_t n_ = 1;                // curve-number operation
  int32_t kind_index_[17] = {};  // lines of each code so far in the year
  int32_t last_date_[17] = {};   // latest day of year of each code so far in the year
  int32_t last_line_[17] = {};   // the line that gave it
  int32_t crop_ = 0;             // plant number of the crop planted last
  int32_t growing_mark_ = 0;     // 1 while a crop grows in the schedule
  int32_t harvest_count_ = 1;    // harvest-and-kill lines, from 0 with a crop at the start
  bool irrigates_ = false;       // an irrigation operation reads the irrigation source
  // The planting of the current crop in the rotation year (0: none, or by
  // heat units), the dated harvest and kill or kill that ended it (0: none,
  // or by heat units), their lines, and the planting line of the crop
  // growing (0: growing since before the rotation year).
  int32_t crop_planting_day_ = 0;
  int32_t crop_planting_line_ = 0;
  int32_t crop_end_day_ = 0;
  int32_t crop_end_line_ = 0;
  int32_t growing_since_line_ = 0;
};

// Urban curve number: the pervious curve number blended with the curve
// number of the impervious area by the impervious fraction f; below
// f = 0.3 only part of the unconnected impervious area counts.
float blend_urban_curve_number(const float& cn2, const int32_t& urban_type) {
  const float f = urban_db_imperv_frac(urban_type);
  const float c = urban_db_conn_imperv_frac(urban_type);
  const float cn_impervious = urban_db_impervious_cn(urban_type);
  if (f <= 0.0f) return cn2;  // no impervious area
  if (f < 0.3f) return cn2 + f * (cn_impervious - cn2) * (1.0f - (f - c) / (2.0f * f));
  return cn2 + f * (cn_impervious - cn2);
}

// A tree stand growing at the start with a standing biomass takes its age
// only from a planting line (integer 3); without one it is of age 0, and
// the first day of growth cuts its biomass to that of trees of age 0 with
// no residue: the stand vanishes. Reported on the console so that the
// modeller sees it before the run.
void warn_of_trees_without_age(const TextInput& in, const int32_t& j, const int32_t& growing_flag,
                               const int32_t& crop) {
  if (growing_flag != 1 || crop < 1 || crop > plant_db_type.extent(1)) return;
  if (plant_db_type(crop) != crop::trees || plant_db_years_to_maturity(crop) < 1) return;
  if (hru_biomass_kg_ha(j) <= 0.0f || hru_tree_age(j) > 0) return;
  char buf[40];
  const int32_t n = format_real_shortest(buf, hru_biomass_kg_ha(j));
  report_input_warning(in.name(), initial_biomass_line,
                       std::string(buf, static_cast<std::size_t>(n)),
                       "HRU " + std::to_string(j) + ": the trees growing at the start (plant " +
                           std::to_string(crop) +
                           ") have a standing biomass but no age, so their first day of growth "
                           "cuts the biomass to that of trees of age 0, leaving no residue; a "
                           "planting line that gives the trees' age (integer 3) avoids it");
}

// True when a command of the table's kind names the object number.
bool command_names(const int32_t& code, const int32_t& number) {
  for (int32_t row = 1; row <= cmd_icode.extent(1); ++row) {
    if (cmd_icode(row) == command_code::end_of_list) break;
    if (cmd_icode(row) == code && cmd_inum1(row) == number) return true;
  }
  return false;
}

}  // namespace

void forget_irrigation_sources() {
  irrigation_references.clear();
  lines_before_run.clear();
}

void check_irrigation_sources() {
  for (const IrrigationReference& r : irrigation_references) {
    const int32_t location = hru_irr_source_sub(r.hru);
    const char* what = nullptr;
    bool found = true;
    switch (r.source) {
      case irrigation_from_reach:
        what = "no route command of the watershed configuration routes reach ";
        found = command_names(command_code::route, location);
        break;
      case irrigation_from_reservoir:
        what = "no reservoir command of the watershed configuration routes reservoir ";
        found = command_names(command_code::reservoir, location);
        break;
      default:  // an aquifer: 0 is the HRU's own subbasin
        what = "the watershed configuration has no subbasin ";
        found = location == 0 || command_names(command_code::subbasin, location);
        break;
    }
    if (found) continue;
    std::string detail = std::string("the irrigation source location names nothing: ") + what +
                         std::to_string(location);
    if (r.location_read < 1) detail += " (a location of 0 or less stands for the HRU's number)";
    forget_irrigation_sources();
    raise_input_error(r.file, irrigation_location_line, std::to_string(r.location_read), detail);
  }
  forget_irrigation_sources();
}

void enter_pesticide_in_use(int32_t pest_db_id, const TextInput& file) {
  if (pest_db_id < 1) return;
  check_record_number(file, pest_db_id, RecordDatabase::pesticide, "pesticide number");
  const int32_t room = pest_used_db_id.extent(1);
  const int32_t last = num_pest_used < room ? num_pest_used : room;
  for (int32_t k = 1; k <= last; ++k)
    if (pest_used_db_id(k) == pest_db_id) return;
  if (num_pest_used < 1 || num_pest_used > room) {
    raise_input_error(file.name(), file.line_number(), std::to_string(pest_db_id),
                      "more pesticides in use than the " + std::to_string(room) +
                          " places of the watershed list");
  }
  pest_used_db_id(num_pest_used) = pest_db_id;
  pest_db_used_slot(pest_db_id) = num_pest_used;
  num_pest_used += 1;
}

std::span<const FieldRange> management_file_ranges() { return header_ranges; }
std::span<const ValueRelation> management_file_relations() { return relations; }

namespace {
// The day field of a line scheduled by heat units is another reading of the
// day field: both are listed.
constexpr FieldRange operation_date_ranges[] = {operation_code_field, month_field, day_field,
                                                heat_units_day_field, heat_unit_field};
constexpr FileRanges operation_kind_ranges[] = {
    {"end of the rotation year (code 0)", end_of_year_ranges},
    {"planting (code 1)", planting_ranges},
    {"irrigation (code 2)", irrigation_ranges},
    {"fertilizer application (code 3)", fertilizer_ranges},
    {"pesticide application (code 4)", pesticide_ranges},
    {"harvest and kill (code 5)", harvest_and_kill_ranges},
    {"tillage (code 6)", tillage_ranges},
    {"harvest only (code 7)", harvest_only_ranges},
    {"kill (code 8)", kill_ranges},
    {"grazing (code 9)", grazing_ranges},
    {"automatic irrigation (code 10)", auto_irrigation_ranges},
    {"automatic fertilization (code 11)", auto_fertilization_ranges},
    {"street sweeping (code 12)", street_sweeping_ranges},
    {"release or impound (code 13)", release_impound_ranges},
    {"continuous fertilization (code 14)", continuous_fertilization_ranges},
    {"continuous pesticide (code 15)", continuous_pesticide_ranges},
    {"burning (code 16)", burning_ranges},
};
}  // namespace

std::span<const FieldRange> management_operation_date_ranges() { return operation_date_ranges; }
std::span<const FileRanges> management_operation_ranges() { return operation_kind_ranges; }

void read_management_file() {
  TextInput& in = management_file;
  const int32_t j = cur_hru;

  int32_t growing_flag = 0;
  int32_t initial_crop = 0;
  in.skip_lines(1);
  read_header_value(in, hru_mgt_code(j), management_code_line);
  in.skip_lines(1);
  read_header_value(in, growing_flag, growing_flag_line);
  hru_growing_flag(j) = growing_flag;
  read_header_value(in, initial_crop, initial_crop_line);
  if (growing_flag == 1)
    check_record_number(in, initial_crop, RecordDatabase::plant, "plant number");
  read_header_value(in, hru_lai(j), initial_leaf_area_line);
  read_header_value(in, hru_biomass_kg_ha(j), initial_biomass_line);
  read_header_value(in, sched_plant_maturity_heat_units(1, 1, j), initial_heat_units_line);
  const float initial_heat_units = sched_plant_maturity_heat_units(1, 1, j);
  in.skip_lines(1);
  read_header_value(in, hru_biomix_efficiency(j), biomix_efficiency_line);
  read_header_value(in, hru_cn2(j), curve_number_line);
  read_header_value(in, hru_usle_p(j), usle_p_line);
  read_header_value(in, hru_graze_min_biomass_kg_ha(j), graze_min_biomass_line);
  read_header_value(in, hru_buffer_width_m(j), buffer_width_line);
  in.skip_lines(1);
  read_header_value(in, hru_urban_method(j), urban_method_line);
  read_header_value(in, hru_urban_type(j), urban_type_line);
  in.skip_lines(1);
  read_header_value(in, hru_irr_source(j), irrigation_source_line);
  read_header_value(in, hru_irr_source_sub(j), irrigation_location_line);
  read_header_value(in, hru_irr_min_stream_flow_m3s(j), min_stream_flow_line);
  read_header_value(in, hru_irr_max_diversion_mm(j), max_diversion_line);
  read_header_value(in, hru_irr_flow_fraction(j), flow_fraction_line);
  in.skip_lines(1);
  read_header_value(in, hru_drain_depth_mm(j), drain_depth_line);
  read_header_value(in, hru_drain_time_h(j), drain_time_line);
  read_header_value(in, hru_drain_lag_h(j), drain_lag_line);
  in.skip_lines(1);
  read_header_value(in, hru_rotation_years(j), rotation_years_line);
  const int32_t rotation_years = hru_rotation_years(j);
  // The schedule tables hold one year more than the longest rotation: the
  // crop growing at the end of the last year is carried into it.
  if (rotation_years > sched_plant_id.extent(1) - 1) {
    raise_input_error(in.name(), in.line_number(), std::to_string(rotation_years),
                      "more rotation years than the " +
                          std::to_string(sched_plant_id.extent(1) - 1) +
                          " the schedule tables hold");
  }
  in.skip_lines(1);

  // A pothole HRU begins every rotation year with its pothole released.
  if (hru_pothole_hru(j) == j)
    for (int32_t y = 1; y <= rotation_years; ++y) sched_impound_flag(y, 1, j) = 0;
  if (hru_cn2(j) < curve_number_band.low) hru_cn2(j) = curve_number_band.low;
  if (hru_cn2(j) > curve_number_band.high) hru_cn2(j) = curve_number_band.high;
  if (hru_usle_p(j) < 0.0f) hru_usle_p(j) = 0.0f;
  if (hru_usle_p(j) > 1.0f) hru_usle_p(j) = 1.0f;
  if (hru_biomix_efficiency(j) <= 0.0f) hru_biomix_efficiency(j) = 0.2f;
  if (hru_urban_method(j) == 2 && hru_urban_type(j) < 1) hru_urban_type(j) = 1;
  if (hru_urban_method(j) > 0) {
    check_record_reference(in.name(), urban_type_line, RecordDatabase::urban, hru_urban_type(j),
                           "the urban land type");
  }
  if (hru_irr_source(j) < 1) hru_irr_source(j) = irrigation_from_outside;
  const int32_t location_read = hru_irr_source_sub(j);
  // A source location below 1 is the HRU itself, or for the aquifer sources
  // the HRU's own subbasin, which the irrigation finds from the location 0.
  if (hru_irr_source_sub(j) < 1) {
    const bool aquifer = hru_irr_source(j) == irrigation_from_shallow_aquifer ||
                         hru_irr_source(j) == irrigation_from_deep_aquifer;
    hru_irr_source_sub(j) = aquifer ? 0 : j;
  }
  if (hru_irr_flow_fraction(j) <= 0.0f) hru_irr_flow_fraction(j) = 1.0f;
  if (hru_drain_depth_mm(j) > 0.001f) {
    if (hru_drain_time_h(j) <= 0.001f) hru_drain_time_h(j) = 24.0f;
    if (hru_drain_lag_h(j) <= 0.001f) hru_drain_lag_h(j) = 96.0f;
  }
  if (hru_drain_depth_mm(j) > 0.0f && hru_drain_lag_h(j) <= least_releasing_drain_lag_h) {
    raise_input_error(in.name(), drain_lag_line, real_value_text(hru_drain_lag_h(j)),
                      "the drain tile lag time, h, of the tiles at " +
                          real_value_text(hru_drain_depth_mm(j)) + " mm (line " +
                          std::to_string(drain_depth_line) +
                          ") releases none of the tile water from its store at 0.01 h or less: "
                          "give a lag above 0.01 h (1e-3 or less: 96)");
  }

  ScheduleReader schedule(in, j);
  schedule.start(growing_flag, initial_crop);
  if (hru_urban_method(j) > 0) hru_cn2(j) = blend_urban_curve_number(hru_cn2(j), hru_urban_type(j));
  schedule.read_schedule(rotation_years);
  // A land cover growing at the start without heat units takes those of
  // rotation year 1's first planting, where there is one.
  const bool planted_in_first_year =
      rotation_years >= 1 && sched_plant_maturity_heat_units(1, 2, j) > 0.0f;
  if (planted_in_first_year)
    warn_unless_agreed(in.name(), relations[initial_heat_units_from_planting_relation],
                       initial_heat_units, static_cast<float>(growing_flag), {},
                       "HRU " + std::to_string(j));
  else
    check_relation(in.name(), relations[initial_heat_units_relation], initial_heat_units,
                   static_cast<float>(growing_flag));
  // Tiles drain the water table perched on the impervious layer, whose
  // depth the HRU general file, read before, gives (the basin's where it
  // gives none); both are held to the profile once it is read.
  if (hru_drain_depth_mm(j) > 0.0f)
    note_drain_tiles(j, {.file = in.name(),
                         .line = drain_depth_line,
                         .depth_mm = hru_drain_depth_mm(j),
                         .within_profile = &relations[drain_depth_relation],
                         .above_impervious = &relations[drain_above_impervious_relation],
                         .impervious_mm = hru_impervious_depth_mm(j),
                         .impervious_written = hru_impervious_depth_mm(j)});
  warn_of_trees_without_age(in, j, growing_flag, initial_crop);
  // The source location names a reach, reservoir or subbasin only where an
  // irrigation operation of the HRU reads it; it is checked once the whole
  // configuration is known.
  if (hru_irr_source(j) != irrigation_from_outside && schedule.irrigates())
    irrigation_references.push_back({in.name(), j, hru_irr_source(j), location_read});
  in.close();
}

}  // namespace molv
