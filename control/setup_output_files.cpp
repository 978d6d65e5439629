/*
 * Opens the run's output files under fixed names and writes the column headings that need no run
 * data. The file objects are shared state used by the writers of the other modules. Opening goes
 * through open_unit, which leaves an open file alone, whereas the headings are written on every
 * pass. A file is opened before its heading is written, and optional files have both steps under
 * one flag, since a write to a closed file throws.
 */
#include "control/setup_output_files.hpp"

#include <string>

#include "common/file_units.hpp"
#include "common/text_io.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// A file the process still holds open keeps its place: a calibration rerun
// re-reads "file.cio" and appends to the tables of the previous pass.
void open_unit(TextOutput& file, std::string_view name) {
  // TextOutput::open closes and truncates, so calling it on an open file would wipe the tables
  // written so far.
  if (!file.is_open()) file.open(name);
}
// The same guard for binary files, whose open truncates as well.
void open_unit(UnformattedOutput& file, std::string_view name) {
  if (!file.is_open()) file.open(name);
}

// The names stand at absolute columns counted from 1, so changing one position does not move the
// rest. There are no value items, which is why the layout has an empty type list.
const Layout<> sediment_table_header_header(
    "(T8,'RCH',T17,'GIS',T23,'MON',T31,'AREAkm2',T40,'SED_INtons',T51,'SED_OUTtons',"
    "T63,'SAND_INtons',T74,'SAND_OUTtons',T87,'SILT_INtons',T98,'SILT_OUTtons',"
    "T111,'CLAY_INtons',T122,'CLAY_OUTtons',T135,'SMAG_INtons',T146,'SMAG_OUTtons',"
    "T160,'LAG_INtons',T171,'LAG_OUTtons',T184,'GRA_INtons',T195,'GRA_OUTtons',"
    "T208,'CH_BNKtons',T220,'CH_BEDtons',T232,'CH_DEPtons',T244,'FP_DEPtons',"
    "T259,'TSSmg/L')");

void write_sediment_table_header() { output_sed_file.write(sediment_table_header_header); }

// Each "/" ends a line, so this one layout gives three: two lines of titles and one of names and
// units.
const Layout<> hourly_flow_header_header(
    "(T29,'TOTAL',T39,'SURFACE'/T27,'WATER YLD',T39,'RUNOFF'/"
    "T3,'YEAR',T10,'DAY',T15,'HOUR',T22,'SUB',T29,'(m**3)',T40,'(m**3)')");

void write_hourly_flow_header() { hourq_out_file.write(hourly_flow_header_header); }

// Has room for ten soil layers, whose numbers stand 12 columns apart up to layer 9 and 11 apart
// for layer 10.
const Layout<> soil_storage_header_header(
    "(T15,'Soil Storage (mm)'/T15,'Layer #'/"
    "T3,'Day',T8,'HRU',T18,'1',T30,'2',T42,'3',T54,'4',T66,'5',T78,'6',T90,'7',"
    "T102,'8',T114,'9',T125,'10')");

void write_soil_storage_header() { soilst_out_file.write(soil_storage_header_header); }

const Layout<> channel_velocity_header_header("(T17,'CH_VEL'/T3,'Day',T7,'Year',T18,'(m/s)')");

void write_channel_velocity_header() { tempvel_out_file.write(channel_velocity_header_header); }

const Layout<> channel_depth_header_header("(T17,'AVE WATER'/T3,'Day',T7,'Year',T18,'DEPTH(m)')");

void write_channel_depth_header() { tempdep_out_file.write(channel_depth_header_header); }

// The carbon-model files: one line of column names separated by ";".
void write_carbon_model_headers() {
  // These headings go out as plain text because their columns are found by the ";" and not by
  // position. The names must keep the order in which the values are written.
  cmolv_daily_file.write_line(
      " year;day;lay;hru;sol_cmass;sol_cbn;sol_nmass;sol_n;sol_orgp;sol_rsd;sol_fon;"
      "sol_fop;sol_solp;mancmass;mannmass;manpmass;sol_no3;soil_C:N;soil_N:P");
  cmolv_balance_file.write_line(
      " bal_c;sum_c_i;sum_c_f;bal_n;sum_n_i;sum_n_f;bal_p;sum_p_i;sum_p_f");
  cmolv_profile_file.write_line(
      " year;day;hru;cmass;nmass;sol_rsd;sol_cdec;rdc;sol_no3;sol_orgp;sol_fop;sol_solp;"
      "mancmass;mannmass;manpmass");
}

}  // namespace

// I5.5 prints at least five digits and has room for no more, which sets the limit of 99999 checked
// in open_output_files.
const Layout<Int> hru_table_file_name("('oput',I5.5,'.hru')");

std::string subbasin_hru_table_name(const int32_t& n) {
  return format_text(hru_table_file_name, n);
}

const Layout<> open_soil_nutrient_table_header(
    "(T19,'SURFACE',T34,'-------  SOIL PROFILE  -------'/"
    "T8,'DAY',T12,'HRU',T19,'SOL_RSD',T31,'SOL_P',T42,'NO3',T51,'ORG_N',T61,'ORG_P',T74,'CN'/"
    "T20,'(t/ha)',T29,'(kg/ha)',T39,'(kg/ha)',T49,'(kg/ha)',T59,'(kg/ha)')");

void open_soil_nutrient_table() {
  // Needs no earlier call of open_output_files, as it opens its own file. The heading follows on
  // each call, also when the file was already open.
  open_unit(output_sol_file, "output.sol");
  output_sol_file.write(open_soil_nutrient_table_header);
}

void open_output_files() {
  open_unit(input_std_file, "input.std");
  open_unit(output_std_file, "output.std");
  open_unit(output_hru_file, "output.hru");

  // One HRU table per subbasin command; the subbasin dimension is the
  // command count + 1.
  const int32_t subbasin_tables = max_subbasins - 1;
  if (subbasin_tables > 99999) {
    raise_input_error(config_file_name.trimmed(), 0, std::to_string(subbasin_tables),
                      "more than 99999 subbasins: their HRU tables cannot be named");
  }
  // The table objects must exist before the loop, which takes its upper bound from their count and
  // opens them by number from 1.
  make_subbasin_hru_table_files(subbasin_tables);
  for (int32_t n = 1; n <= subbasin_hru_table_count(); ++n) {
    open_unit(subbasin_hru_table_file(n), subbasin_hru_table_name(n));
  }

  open_unit(outputb_hru_file, "outputb.hru");
  open_unit(output_wtr_file, "output.wtr");
  open_unit(output_pst_file, "output.pst");
  open_unit(output_sub_file, "output.sub");
  open_unit(outputb_sub_file, "outputb.sub");
  open_unit(output_rch_file, "output.rch");
  open_unit(output_rsv_file, "output.rsv");
  open_unit(outputb_rch_file, "outputb.rch");
  open_unit(output_sed_file, "output.sed");
  write_sediment_table_header();
  // The heading stays inside the test because the file is not open when the flag is 0 or less.
  if (hourly_flow_output_flag > 0) {
    open_unit(hourq_out_file, "hourq.out");
    write_hourly_flow_header();
  }
  open_unit(rch_dat_file, "rch.dat");
  open_unit(hru_dat_file, "hru.dat");
  open_unit(sub_dat_file, "sub.dat");
  open_unit(rsv_dat_file, "rsv.dat");
  open_unit(hyd_out_file, "hyd.out");
  open_unit(chan_deg_file, "chan.deg");
  open_unit(temp_file, "temp");
  open_unit(molv_qst_file, "molv.qst");
  if (soil_storage_output_flag > 0) {
    open_unit(soilst_out_file, "soilst.out");
    write_soil_storage_header();
  }
  open_unit(tempvel_out_file, "tempvel.out");
  write_channel_velocity_header();
  open_unit(tempdep_out_file, "tempdep.out");
  write_channel_depth_header();
  // write_run_headers relies on this same test before it writes to "output2.std".
  if (special_project_code == 1) {
    open_unit(output2_std_file, "output2.std");
    open_unit(output2_rch_file, "output2.rch");
    open_unit(output2_hru_file, "output2.hru");
    open_unit(output2_rsv_file, "output2.rsv");
  }
  open_unit(cmolv_daily_file, "cmolv_daily.txt");
  open_unit(cmolv_balance_file, "cmolv_balance.txt");
  open_unit(cmolv_profile_file, "cmolv_profile.txt");
  // Writes to all three carbon files, so it has to follow the last of their open calls.
  write_carbon_model_headers();
}

}  // namespace molv
