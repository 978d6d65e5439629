#include "control/urban_septic_databases.hpp"

#include <array>
#include <cfloat>
#include <cstdint>
#include <iterator>
#include <span>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/master_control_lines.hpp"
#include "common/record_references.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "control/database_records.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

namespace vr = value_range;

// The fields of an urban record, its first line and then its second (line
// 0: each is checked on the line it was read from). The impervious
// fractions are kept within 0.05 to 0.99 whatever is written, and the
// maximum solids, the days to half of them and the curve number take their
// defaults when 0 or less.
constexpr FieldRange urban_ranges[] = {
    fixed_field(0, 1, 3,
                "the land type's number (0 or blank: the end of the database, the lines after "
                "it not read)",
                vr::count),
    fixed_field(0, 5, 4, "the land type's code (not used)", vr::text("any text")),
    fixed_field(0, 9, 56, "the description of the land type (not read)", vr::text("any text")),
    fixed_field(0, 65, 8, "the impervious fraction of the urban area (kept within 0.05-0.99)",
                vr::any),
    fixed_field(0, 73, 8,
                "the directly connected impervious fraction of the urban area (kept within "
                "0.05-0.99)",
                vr::any),
    fixed_field(0, 5, 8, "the curb length density, km/ha", vr::non_negative),
    fixed_field(0, 13, 8, "the wash-off coefficient of the solids", vr::non_negative),
    fixed_field(0, 21, 8,
                "the maximum solids accumulated on the impervious area, kg per curb km (0 or "
                "less: 1000)",
                vr::any),
    fixed_field(0, 29, 8, "the days for the solids to reach half their maximum (0 or less: 1)",
                vr::any),
    // A content is at most the whole mass of the solids.
    fixed_field(0, 37, 8, "the total nitrogen in the solids, mg/kg", vr::content_mg_kg),
    fixed_field(0, 45, 8, "the total phosphorus in the solids, mg/kg", vr::content_mg_kg),
    fixed_field(0, 53, 8, "the nitrate in the solids, mg/kg", vr::content_mg_kg),
    fixed_field(0, 61, 6, "the curve number of the impervious area (0 or less: 98)",
                ValueRange{-FLT_MAX, 100.0f, "100 or less"}),
};
// Line 1: the number, the code and the description, then the values held
// to their ranges together.
constexpr std::size_t urban_first_line_fields = 5;
constexpr std::size_t urban_first_value = 3;
static_assert(std::size(urban_ranges) == urban_first_line_fields + 8);

// The values of an urban record that must agree: the directly connected
// impervious area is a part of the impervious area (compared as the model
// keeps them, within 0.05 to 0.99), and the nitrate is a part of the total
// nitrogen of the solids (more would leave a negative organic share).
constexpr ValueRelation urban_relations[] = {
    {"the directly connected impervious fraction at most the impervious fraction", urban_ranges[4],
     urban_ranges[3], Agreement::at_most, "must be at most"},
    {"the nitrate in the solids at most their total nitrogen", urban_ranges[11], urban_ranges[9],
     Agreement::at_most, "must be at most"},
};
constexpr std::size_t connected_impervious_relation = 0;
constexpr std::size_t nitrate_relation = 1;

// The fields of a septic record, line by line; the values read and not
// used may hold anything. Line 1: the number, the code and the
// description, then the value held to its range.
constexpr FieldRange septic_ranges[] = {
    fixed_field(0, 1, 3,
                "the septic system type's number (0 or blank: the end of the database, the lines "
                "after it not read)",
                vr::count),
    fixed_field(0, 5, 4, "the septic system type's code (not used)", vr::text("any text")),
    fixed_field(0, 10, 70, "the description of the septic system type (not used)",
                vr::text("any text")),
    fixed_field(0, 80, 4, "the number after the description (not used)", value_range::any_whole),
    fixed_field(0, 5, 8, "the effluent flow rate per system", vr::non_negative),
    fixed_field(0, 13, 8, "the value after the flow rate (not used)", vr::any),
    fixed_field(0, 21, 8, "the factor of the flow rate in the effluent volume", vr::non_negative),
    fixed_field(0, 29, 8, "the fourth value of the line (not used)", vr::any),
    fixed_field(0, 37, 8, "the ammonium concentration of the effluent", vr::concentration_in_water),
    fixed_field(0, 45, 8, "the nitrate concentration of the effluent", vr::concentration_in_water),
    fixed_field(0, 53, 8, "the nitrite concentration of the effluent", vr::concentration_in_water),
    fixed_field(0, 61, 8, "the organic nitrogen concentration of the effluent",
                vr::concentration_in_water),
    fixed_field(0, 69, 8, "the ninth value of the line (not used)", vr::any),
    fixed_field(0, 77, 8, "the mineral phosphorus concentration of the effluent",
                vr::concentration_in_water),
    fixed_field(0, 5, 8, "the organic phosphorus concentration of the effluent",
                vr::concentration_in_water),
    fixed_field(0, 13, 11, "the value after the organic phosphorus (not used)", vr::any),
};
// Where each line's fields begin in the table, and where the last ends.
constexpr std::size_t septic_line_begins[] = {0, 4, 14, 16};
static_assert(std::size(septic_ranges) == septic_line_begins[3]);
constexpr std::size_t septic_first_value = 3;

std::span<const FieldRange> urban_line(int32_t record_line) {
  const std::span<const FieldRange> all = urban_ranges;
  return record_line == 1 ? all.first(urban_first_line_fields)
                          : all.subspan(urban_first_line_fields);
}

std::span<const FieldRange> septic_line(int32_t record_line) {
  const auto k = static_cast<std::size_t>(record_line - 1);
  return std::span<const FieldRange>(septic_ranges)
      .subspan(septic_line_begins[k], septic_line_begins[k + 1] - septic_line_begins[k]);
}

// An impervious fraction of the land type: none given (0 or less) becomes
// 0.05, a whole area or more 0.99.
float limit_impervious_fraction(float fraction) {
  if (fraction <= 0.0f) fraction = 0.05f;
  if (fraction >= 1.0f) fraction = 0.99f;
  return fraction;
}

}  // namespace

std::span<const FieldRange> urban_database_ranges() { return urban_ranges; }
std::span<const ValueRelation> urban_database_relations() { return urban_relations; }
std::span<const FieldRange> urban_database_ranges(int32_t record_line) {
  return record_line >= 1 && record_line <= 2 ? urban_line(record_line)
                                              : std::span<const FieldRange>();
}
std::span<const FieldRange> septic_database_ranges() { return septic_ranges; }
std::span<const FieldRange> septic_database_ranges(int32_t record_line) {
  return record_line >= 1 && record_line <= 3 ? septic_line(record_line)
                                              : std::span<const FieldRange>();
}

void read_urban_database() {
  // Line 1: id (1-3), code (5-8), description (9-64, passed over),
  // impervious and directly connected impervious fractions (65-72, 73-80).
  static const Format first_line("(I3,1X,A4,T65,2F8.3)");
  // Line 2: curb density, wash-off coefficient, maximum solids, days to half
  // the maximum, N, P and nitrate in the solids (seven fields of 8 from
  // column 5), curve number of the impervious area (61-66).
  static const Format second_line("(4X,7F8.3,F6.1)");
  TextInput& f = urban_db_file;
  begin_database_records(RecordDatabase::urban, urban_db_imperv_frac.extent(1), f.name());
  if (!f.is_open()) return;
  for (;;) {
    int32_t id = id_not_read;
    FixedText<4> code;
    float imperv = 0.0f;
    float conn_imperv = 0.0f;
    std::array<float, 7> solids{};
    float impervious_cn = 0.0f;
    if (!record_begins(f, f.try_read_fixed(first_line, id, code, imperv, conn_imperv), id,
                       EndingIds::zero))
      break;
    const int32_t line_of_id = f.line_number();
    check_range(f.name(), urban_ranges[0], id, 1, line_of_id);
    check_record_line(f, urban_line(1).subspan(urban_first_value), std::array{imperv, conn_imperv});
    if (!record_line_read(f, f.try_read_fixed(second_line, std::span(solids), impervious_cn)))
      break;
    check_record_line(f, urban_line(2),
                      std::array{solids[0], solids[1], solids[2], solids[3], solids[4], solids[5],
                                 solids[6], impervious_cn});
    check_database_id(f, line_of_id, id, urban_db_imperv_frac.extent(1), "urban");
    mark_database_record(RecordDatabase::urban, id, line_of_id);
    // Values that do not agree matter only where an HRU takes the land
    // type: the refusal waits for the line that names it.
    try {
      check_relation(f.name(), urban_relations[connected_impervious_relation],
                     limit_impervious_fraction(conn_imperv), limit_impervious_fraction(imperv),
                     {.first_line = line_of_id,
                      .second_line = line_of_id,
                      .first_written = conn_imperv,
                      .second_written = imperv});
      check_relation(f.name(), urban_relations[nitrate_relation], solids[6], solids[4],
                     {.first_line = f.line_number(), .second_line = f.line_number()});
    } catch (const InputError& refusal) {
      keep_record_refusal(RecordDatabase::urban, id, refusal);
    }

    urban_db_imperv_frac(id) = limit_impervious_fraction(imperv);
    urban_db_conn_imperv_frac(id) = limit_impervious_fraction(conn_imperv);
    urban_db_curb_density(id) = solids[0];
    urban_db_washoff_coef(id) = solids[1];
    urban_db_max_solids(id) = solids[2] <= 0.0f ? 1000.0f : solids[2];
    urban_db_half_max_days(id) = solids[3] <= 0.0f ? 1.0f : solids[3];
    urban_db_n_conc(id) = solids[4];
    urban_db_p_conc(id) = solids[5];
    urban_db_no3_conc(id) = solids[6];
    urban_db_impervious_cn(id) = impervious_cn <= 0.0f ? 98.0f : impervious_cn;
  }
  f.close();
}

void read_septic_database() {
  // Line 1: id (1-3), code (5-8), description (10-79), a number (80-83).
  static const Format first_line("(I3,1X,A4,1X,A70,I4)");
  // Line 2: flow, (not used), flow factor, (not used), NH4, NO3, NO2,
  // organic N, (not used), mineral P: ten fields of 8 from column 5.
  static const Format second_line("(4X,10F8.3)");
  // Line 3: organic P (5-12), a value (13-23, not used).
  static const Format third_line("(4X,F8.3,F11.1)");
  if (septic_db_file_name.is_blank()) return;
  TextInput f;
  f.open(septic_db_file_name.trimmed(), {"file.cio", cio_line::septic_db_file_name});
  f.skip_lines(4);  // the title lines are required
  begin_database_records(RecordDatabase::septic, septic_db_flow.extent(1), f.name());
  for (;;) {
    int32_t id = id_not_read;
    FixedText<4> code;
    FixedText<70> description;
    int32_t number = 0;
    std::array<float, 10> effluent{};
    float orgp = 0.0f;
    float third_value = 0.0f;
    if (!record_begins(f, f.try_read_fixed(first_line, id, code, description, number), id,
                       EndingIds::zero))
      break;
    const int32_t line_of_id = f.line_number();
    check_range(f.name(), septic_ranges[0], id, 1, line_of_id);
    check_record_line(f, septic_line(1).subspan(septic_first_value),
                      std::array{static_cast<float>(number)});
    if (!record_line_read(f, f.try_read_fixed(second_line, std::span(effluent)))) break;
    check_record_line(f, septic_line(2), effluent);
    if (!record_line_read(f, f.try_read_fixed(third_line, orgp, third_value))) break;
    check_record_line(f, septic_line(3), std::array{orgp, third_value});
    check_database_id(f, line_of_id, id, septic_db_flow.extent(1), "septic");
    mark_database_record(RecordDatabase::septic, id, line_of_id);

    septic_db_flow(id) = effluent[0];
    septic_db_value3(id) = effluent[2];
    septic_db_nh4_conc(id) = effluent[4];
    septic_db_no3_conc(id) = effluent[5];
    septic_db_no2_conc(id) = effluent[6];
    septic_db_orgn_conc(id) = effluent[7];
    septic_db_minp_conc(id) = effluent[9];
    septic_db_orgp_conc(id) = orgp;
  }
  f.close();
}

}  // namespace molv
