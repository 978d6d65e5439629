#include "control/main/run_watershed_model.hpp"

#include <cstdio>

#include "control/basin_parameters.hpp"
#include "control/dimension_prepass.hpp"
#include "control/management_databases.hpp"
#include "control/input_summary.hpp"
#include "control/master_control_file.hpp"
#include "control/output_headers.hpp"
#include "control/plant_database.hpp"
#include "control/rain_nitrogen_and_land_use.hpp"
#include "control/run_header.hpp"
#include "control/shared/file_units.hpp"
#include "control/urban_septic_databases.hpp"
#include "control/watershed_water_quality.hpp"
#include "input/model_initialisation.hpp"
#include "input/watershed_configuration.hpp"
#include "state/model_state.hpp"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace molv {

namespace {

// Results and operands too small to be normal numbers are treated as zero
// for the whole process (flush to zero, denormals are zero).
void set_flush_to_zero_mode() {
#if defined(__SSE__) || defined(__x86_64__)
  constexpr unsigned flush_to_zero = 0x8000;
  constexpr unsigned denormals_are_zero = 0x0040;
  _mm_setcsr(_mm_getcsr() | flush_to_zero | denormals_are_zero);
#endif
}

void write_banner() {
  std::printf(" %s\n", "               MOLV2005               ");
  std::printf("%s\n", "      Orvandel    ");
  std::printf("%s\n", "               PC Version             ");
  std::printf("%s\n", " Program reading from file.cio . . . executing");
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

void run_watershed_model() {
  set_flush_to_zero_mode();
  program_id_text = "MOLV  Sept '05 VERSION2005";
  write_banner();

  // Count every object of the input set, size the state once and give it
  // its starting values.
  count_dimensions_prepass();
  allocate_model_arrays();
  remember_allocated_dimensions();

  // The master control file, which opens every other set-up file and every
  // output file; then the basin-wide files and the databases.
  read_master_control_file();
  read_basin_parameters();
  read_watershed_water_quality_file();
  read_plant_database();
  read_tillage_database();
  read_pesticide_database();
  read_fertilizer_database();
  read_urban_database();
  read_septic_database();
  read_land_use_update_schedule();
  read_watershed_configuration();
  read_subbasin_rain_nitrogen();
  init_model_state();

  write_run_headers();
  write_input_summary_tables();
  write_output_headers();

  // The simulation of the period is not part of this program yet: stop here,
  // after the set-up, rather than pretend to run.
  output_rch_file.close();
  output_rsv_file.close();
  std::printf(" Set-up complete; the watershed simulation is not available in this version.\n");
  std::fflush(stdout);
}

}  // namespace molv
