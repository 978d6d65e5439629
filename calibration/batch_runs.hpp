// Routines of the calibration toolset that no calibration mode calls: the
// batch Monte Carlo runs of random parameter sets, the copy of their
// outlet series, and the fixed-format reader of a complete SCE set-up.
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/parameter_change_file.hpp"
#include "calibration/series_definitions.hpp"

namespace molv {

// "batchin.dat", "mcin.dat" (seed, first and last run) and
// "molvfilenames.prn": one rerun per run number with a set drawn between
// the bounds, its scores, and the outlet series copied to the named file.
void run_batch_monte_carlo_unused();

// Year, day, flow and sediment of every record of "autocal1.out" to the
// copy file (cal_work_file_1).
void copy_autocal_outputs_for_batch_unused();

// What the fixed-format SCE set-up holds.
struct SceSetup {
  ParameterChangeTable table;  // bounds, codes and unit lists; no methods or names
  int32_t max_runs = 0, stop_loops = 0, seed = 0, complexes = 0;
  double required_change = 0.0;
  int32_t points_per_complex = 0, points_per_subcomplex = 0, steps_per_complex = 0;
  int32_t min_complexes = 0, initial_point_flag = 0, print_flag = 0;
  std::vector<SeriesDefinition> objective;
  std::vector<double> weight;
  int32_t warnings = 0;
  bool error = false;
};

// Reads "scein.dat" and "calmet.dat", checks and defaults the controls and
// writes the control tables to "sceout.dat".
void read_sce_inputs_unused(SceSetup& setup);

}  // namespace molv
