// The output files of a run, opened in one place before the first simulated
// day so that every writer after set-up writes to a file that is already
// open, and the fixed header lines of the files whose headers do not depend
// on the output selections.
#pragma once

#include <cstdint>
#include <string>

namespace molv {

// Opens every output file in its order ("input.std", "output.std",
// "output.hru", the per-subbasin HRU tables, "outputb.hru", ... the three
// carbon-model files) and writes the header lines of "output.sed",
// "hourq.out", "soilst.out", "tempvel.out", "tempdep.out" and the
// carbon-model files. "hourq.out", "soilst.out" and the four output2 files
// are opened only when their flags ask for them. A file that is still open
// (a calibration rerun) stays open where it is; its header is written again.
// Reads hourly_flow_output_flag, soil_storage_output_flag,
// special_project_code and max_subbasins.
void open_output_files();

// "output.sol", the daily soil nutrient table, with its three header lines
// (opened while "file.cio" is read, when soil_nutrient_print_flag is 1).
void open_soil_nutrient_table();

// "oput" + the subbasin number in five digits with leading zeros + ".hru"
// (subbasin 12: "oput00012.hru"); n from 1 to 99999.
std::string subbasin_hru_table_name(const int32_t& n);

}  // namespace molv
