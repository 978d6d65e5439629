#include "control/urban_septic_databases.hpp"

#include <array>
#include <cstdint>
#include <span>

#include "control/database_records.hpp"
#include "control/shared/file_units.hpp"
#include "control/shared/master_control_lines.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// An impervious fraction of the land type: none given (0 or less) becomes
// 0.05, a whole area or more 0.99.
float limit_impervious_fraction(float fraction) {
  if (fraction <= 0.0f) fraction = 0.05f;
  if (fraction >= 1.0f) fraction = 0.99f;
  return fraction;
}

}  // namespace

void read_urban_database() {
  // Line 1: id (1-3), code (5-8), description (9-64, passed over),
  // impervious and directly connected impervious fractions (65-72, 73-80).
  static const Format first_line("(I3,1X,A4,T65,2F8.3)");
  // Line 2: curb density, wash-off coefficient, maximum solids, days to half
  // the maximum, N, P and nitrate in the solids (seven fields of 8 from
  // column 5), curve number of the impervious area (61-66).
  static const Format second_line("(4X,7F8.3,F6.1)");
  TextInput& f = urban_db_file;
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
    if (!record_line_read(f, f.try_read_fixed(second_line, std::span(solids), impervious_cn)))
      break;
    check_database_id(f, line_of_id, id, urban_db_imperv_frac.extent(1), "urban");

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
    if (!record_line_read(f, f.try_read_fixed(second_line, std::span(effluent)))) break;
    if (!record_line_read(f, f.try_read_fixed(third_line, orgp, third_value))) break;
    check_database_id(f, line_of_id, id, septic_db_flow.extent(1), "septic");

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
