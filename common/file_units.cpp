/*
 * Holds the model's shared file objects, one set for the whole program, and a separate list of HRU
 * tables, one per subbasin, that other code reaches by number. The list is filled once by
 * make_subbasin_hru_table_files, looked up through subbasin_hru_table_file and emptied by
 * close_all_file_units, after which a new set can be made. Nothing here opens a file.
 */
#include "common/file_units.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace molv {

TextInput config_file;
TextInput forecast_file;
TextInput basin_file;
TextInput plant_db_file;
TextInput till_db_file;
TextInput pest_db_file;
TextInput fert_db_file;
TextInput urban_db_file;
TextInput land_use_update_file;

TextOutput output_sol_file;
TextOutput input_std_file;
TextOutput output_std_file;
TextOutput output_hru_file;
UnformattedOutput outputb_hru_file;
TextOutput output_wtr_file;
TextOutput output_pst_file;
TextOutput output_sub_file;
UnformattedOutput outputb_sub_file;
TextOutput output_rch_file;
TextOutput output_rsv_file;
UnformattedOutput outputb_rch_file;
TextOutput output_sed_file;
TextOutput hourq_out_file;
TextOutput rch_dat_file;
TextOutput hru_dat_file;
TextOutput sub_dat_file;
TextOutput rsv_dat_file;
TextOutput hyd_out_file;
TextOutput chan_deg_file;
TextOutput temp_file;
TextOutput molv_qst_file;
TextOutput soilst_out_file;
TextOutput tempvel_out_file;
TextOutput tempdep_out_file;
TextOutput output2_std_file;
TextOutput output2_rch_file;
TextOutput output2_hru_file;
TextOutput output2_rsv_file;
TextOutput cmolv_daily_file;
TextOutput cmolv_balance_file;
TextOutput cmolv_profile_file;

namespace {
// TextOutput cannot be copied or moved, so the tables are held by pointer.
std::vector<std::unique_ptr<TextOutput>>& subbasin_tables() {
  // Built on the first call and shared by the functions below, so the list exists whenever one of
  // them asks for it.
  static std::vector<std::unique_ptr<TextOutput>> tables;
  return tables;
}
}  // namespace

void make_subbasin_hru_table_files(int32_t count) {
  auto& tables = subbasin_tables();
  // An existing set is kept whatever the new count is: after a call with 3, a call with 5 still
  // leaves 3 tables.
  if (!tables.empty()) return;
  // A negative count would turn into a huge unsigned size in reserve.
  if (count < 0) count = 0;
  tables.reserve(static_cast<std::size_t>(count));
  for (int32_t n = 0; n < count; ++n) tables.push_back(std::make_unique<TextOutput>());
}

int32_t subbasin_hru_table_count() { return static_cast<int32_t>(subbasin_tables().size()); }

TextOutput& subbasin_hru_table_file(int32_t n) {
  auto& tables = subbasin_tables();
  // Numbers start at 1 but the vector at 0: with 3 tables, number 3 is element 2, while 0 and 4
  // throw.
  if (n < 1 || n > static_cast<int32_t>(tables.size())) {
    throw std::out_of_range("no HRU table of subbasin " + std::to_string(n));
  }
  return *tables[static_cast<std::size_t>(n - 1)];
}

void close_all_file_units() {
  for (TextInput* f : {&config_file, &forecast_file, &basin_file, &plant_db_file, &till_db_file,
                       &pest_db_file, &fert_db_file, &urban_db_file, &land_use_update_file}) {
    f->close();
  }
  // These lists are written by hand, so a new file object must be added to the one of its type to
  // be closed here.
  for (TextOutput* f :
       {&output_sol_file,   &input_std_file,   &output_std_file,  &output_hru_file,
        &output_wtr_file,   &output_pst_file,  &output_sub_file,  &output_rch_file,
        &output_rsv_file,   &output_sed_file,  &hourq_out_file,   &rch_dat_file,
        &hru_dat_file,      &sub_dat_file,     &rsv_dat_file,     &hyd_out_file,
        &chan_deg_file,     &temp_file,        &molv_qst_file,    &soilst_out_file,
        &tempvel_out_file,  &tempdep_out_file, &output2_std_file, &output2_rch_file,
        &output2_hru_file,  &output2_rsv_file, &cmolv_daily_file, &cmolv_balance_file,
        &cmolv_profile_file}) {
    f->close();
  }
  for (auto& t : subbasin_tables()) t->close();
  // Destroys the table objects, so references obtained from subbasin_hru_table_file must not be
  // used afterwards.
  subbasin_tables().clear();
  for (UnformattedOutput* f : {&outputb_hru_file, &outputb_sub_file, &outputb_rch_file}) {
    f->close();
  }
}

}  // namespace molv
