// The files the model keeps open across set-up, simulation and reports: one
// named object per file, opened by read_master_control_file (control/
// master_control_file.hpp, control/output_files.hpp) and written or read by
// the routines that come after it.
//
// Input files opened for the readers that follow "file.cio"; each reader
// closes its own file when it has read it (the forecast statistics file
// stays open and unread when no forecast runs, "lup.dat" stays open):
//   config_file (watershed configuration), forecast_file, basin_file,
//   plant_db_file, till_db_file, pest_db_file, fert_db_file, urban_db_file,
//   land_use_update_file ("lup.dat", optional: not open when absent).
//
// Output files, opened once at set-up and kept open through the runs (the
// main program holds their creation on disk back until every input has
// been read and checked: hold_output_file_creation, common/
// buffered_file.hpp); the end of the runs closes them all, each close
// checked (close_every_output_file), before the closing line.
//
// A file whose condition was not met (e.g. "hourq.out" without the hourly
// flow flag) is not open (is_open() false).
#pragma once

#include <cstdint>

#include "common/text_io.hpp"

namespace molv {

// ---- Input files for the readers after "file.cio" ----
extern TextInput config_file;           // watershed configuration (line 7)
extern TextInput forecast_file;         // forecast statistics (line 45), when named
extern TextInput basin_file;            // basin parameters (line 47)
extern TextInput plant_db_file;         // plant database (line 49)
extern TextInput till_db_file;          // tillage database (line 50)
extern TextInput pest_db_file;          // pesticide database (line 51)
extern TextInput fert_db_file;          // fertilizer database (line 52)
extern TextInput urban_db_file;         // urban database (line 53)
extern TextInput land_use_update_file;  // "lup.dat", when present

// ---- Output files, in the order they are opened ----
extern TextOutput output_sol_file;  // "output.sol": daily soil nutrients (flag of line 76)
extern TextOutput input_std_file;   // "input.std": run header, input summary, reader messages
extern TextOutput output_std_file;  // "output.std": basin tables and end-of-run reports
extern TextOutput output_hru_file;  // "output.hru": HRU table

// One HRU table per subbasin, "oput" + five-digit subbasin number + ".hru",
// for subbasins 1 to max_subbasins - 1. The set is made once, when the files
// are first opened; n outside it is a fault of the caller (std::out_of_range).
TextOutput& subbasin_hru_table_file(int32_t n);
int32_t subbasin_hru_table_count();
// Makes the set of per-subbasin tables (count files, not yet open); does
// nothing when the set exists already (a rerun keeps its open files).
void make_subbasin_hru_table_files(int32_t count);

extern UnformattedOutput outputb_hru_file;  // "outputb.hru": HRU records (binary flag)
extern TextOutput output_wtr_file;          // "output.wtr": HRU impoundment table
extern TextOutput output_pst_file;          // "output.pst": pesticide table
extern TextOutput output_sub_file;          // "output.sub": subbasin table
extern UnformattedOutput outputb_sub_file;  // "outputb.sub": subbasin records
extern TextOutput output_rch_file;          // "output.rch": reach table
extern TextOutput output_rsv_file;          // "output.rsv": reservoir table
extern UnformattedOutput outputb_rch_file;  // "outputb.rch": reach records
extern TextOutput output_sed_file;          // "output.sed": reach sediment table
extern TextOutput hourq_out_file;           // "hourq.out": hourly subbasin flows (flag of line 74)
extern TextOutput rch_dat_file;             // "rch.dat": column positions of the reach table
extern TextOutput hru_dat_file;             // "hru.dat": column positions of the HRU table
extern TextOutput sub_dat_file;             // "sub.dat": column positions of the subbasin table
extern TextOutput rsv_dat_file;             // "rsv.dat": column positions of the reservoir table
extern TextOutput hyd_out_file;             // "hyd.out": per-command storage-location sums
extern TextOutput chan_deg_file;            // "chan.deg": channel dimensions
extern TextOutput temp_file;                // "temp": opened, never written
extern TextOutput molv_qst_file;            // "molv.qst": forecast summary line
extern TextOutput soilst_out_file;          // "soilst.out": soil water by layer (flag of line 75)
extern TextOutput tempvel_out_file;         // "tempvel.out": header only
extern TextOutput tempdep_out_file;         // "tempdep.out": header only
extern TextOutput output2_std_file;         // "output2.std": second run (special project 1)
extern TextOutput output2_rch_file;         // "output2.rch": second run
extern TextOutput output2_hru_file;         // "output2.hru": second run
extern TextOutput output2_rsv_file;         // "output2.rsv": second run
extern TextOutput cmolv_daily_file;         // "cmolv_daily.txt": carbon model, daily soil lines
extern TextOutput cmolv_balance_file;       // "cmolv_balance.txt": carbon model balances
extern TextOutput cmolv_profile_file;       // "cmolv_profile.txt": carbon model profile lines

// Closes every file above (flushing the output) and drops the set of
// per-subbasin HRU tables; the end of the process and the tests call it.
// Files not open are passed over.
void close_all_file_units();

}  // namespace molv
