/*
 * Walks the command table once per call and hands each row to the routine for its code. The
 * routines called here take no arguments: a row's operands reach them through the shared cur_cmd_
 * scalars, which are therefore set before the dispatch. Results pass from one command to a later
 * one through the storage locations, so row order matters. Commands flagged in the switch then
 * have their location added to the running sums.
 */
#include "simulation/command_sequence.hpp"

#include <cstdint>

#include "land/water/hru_day.hpp"
#include "routing/route_reach.hpp"
#include "routing/route_reservoir.hpp"
#include "simulation/calibration_output.hpp"
#include "simulation/command_line_checks.hpp"
#include "simulation/network_commands.hpp"
#include "simulation/record_commands.hpp"
#include "simulation/save_commands.hpp"
#include "state/command_codes.hpp"
#include "state/dimensions_helpers.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Checks the location itself because the add and record commands arrive here without a check in
// the switch. The sums count from 1 but summed_slot from 0, so sum 1 takes the slot in
// summed_slot[0].
void add_to_running_sums(int32_t location) {
  checked_storage_location(location, "running sums of the command's storage location ic");
  for (int32_t s = 1; s <= hyd_sum::count; ++s) {
    hyd_storage_running_sum(s, location) += hyd_storage(hyd_sum::summed_slot[s - 1], location);
  }
}

void copy_command_row(int32_t i) {
  cur_cmd_icode = cmd_icode(i);
  cur_cmd_ic = cmd_ic(i);
  cur_cmd_inum1 = cmd_inum1(i);
  cur_cmd_inum2 = cmd_inum2(i);
  cur_cmd_inum3 = cmd_inum3(i);
  cur_cmd_real_arg = cmd_real_arg(i);
  cur_cmd_gis_code = cmd_gis_code(i);
  cur_cmd_transfer_no = cmd_transfer_no(i);
}

}  // namespace

void run_command_sequence() {
  const int32_t rows = cmd_icode.extent(1);
  for (int32_t i = 1; i <= rows; ++i) {
    copy_command_row(i);
    // Starts false for each row, so a transfer that follows a route does not add to the sums
    // again.
    bool adds_running_sums = false;
    switch (cur_cmd_icode) {
      case command_code::end_of_list:
        // Leaves the whole function, not just the switch, so rows after the first code 0 are never
        // run. A table without such a row ends at its last row.
        return;  // end of the command list
      case command_code::subbasin:
        // Subbasin: the land phase of the subbasin's HRUs, which adds its
        // own running sums.
        simulate_subbasin_hrus_day();
        break;
      case command_code::route:
        // All three numbers are checked before routing starts, so a reach number of 0, for
        // example, raises an InputError before route_reach runs.
        checked_record_number(cur_cmd_inum1, reach_slots(), "route command (reach number)");
        checked_storage_location(cur_cmd_inum2, "route command (inflow location)");
        checked_storage_location(cur_cmd_ic, "route command (outflow location)");
        route_reach();
        adds_running_sums = true;
        break;
      case command_code::reservoir:
        checked_record_number(cur_cmd_inum1, max_reservoirs,
                              "reservoir command (reservoir number)");
        checked_storage_location(cur_cmd_inum2, "reservoir command (inflow location)");
        checked_storage_location(cur_cmd_ic, "reservoir command (outflow location)");
        route_reservoir();
        adds_running_sums = true;
        break;
      case command_code::transfer:
        transfer_water();
        break;
      case command_code::add:
        add_hydrographs();
        adds_running_sums = true;
        break;
      case command_code::hourly_record:
        read_hourly_record();
        adds_running_sums = true;
        break;
      case command_code::monthly_record:
        load_monthly_record();
        adds_running_sums = true;
        break;
      case command_code::yearly_record:
        load_annual_record();
        adds_running_sums = true;
        break;
      case command_code::save:
        save_hydrograph_loads();
        break;
      case command_code::daily_record:
        read_daily_record();
        adds_running_sums = true;
        break;
      case command_code::constant_record:
        load_constant_record();
        adds_running_sums = true;
        break;
      case command_code::structure:
        apply_structure_aeration();
        break;
      case command_code::external_inflow:
        read_external_daily_inflow();
        break;
      case command_code::save_concentrations:
        save_hydrograph_concentrations();
        break;
      case command_code::calibration_output:
        write_calibration_concentrations();
        break;
      default:
        break;  // 15 and unknown codes: no action
    }
    // Comes after the switch so that the sums take in what the command has just left in the
    // location.
    if (adds_running_sums) add_to_running_sums(cur_cmd_ic);
  }
}

}  // namespace molv
