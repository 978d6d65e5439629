#include "simulation/command_sequence.hpp"

#include <cstdint>

#include "routing/route_reach.hpp"
#include "routing/route_reservoir.hpp"
#include "simulation/calibration_output.hpp"
#include "simulation/command_line_checks.hpp"
#include "simulation/network_commands.hpp"
#include "simulation/record_commands.hpp"
#include "simulation/save_commands.hpp"
#include "state/dimensions_helpers.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Daily slots summed into running sums 1 to 8: water, sediment, organic N,
// organic P, nitrate, mineral P, soluble and sorbed pesticide.
constexpr int32_t running_sum_slots[8] = {2, 3, 4, 5, 6, 7, 11, 12};

void add_to_running_sums(int32_t location) {
  checked_storage_location(location, "running sums of the command's storage location ic");
  for (int32_t s = 1; s <= 8; ++s) {
    hyd_storage_running_sum(s, location) += hyd_storage(running_sum_slots[s - 1], location);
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
    bool adds_running_sums = false;
    switch (cur_cmd_icode) {
      case 0:
        return;  // end of the command list
      case 1:
        // Subbasin: the land phase of the subbasin's HRUs
        // (simulate_subbasin_hrus_day), which adds its own running sums. The
        // land phase is not part of this program yet; until it is, a
        // subbasin command leaves its location as it was.
        break;
      case 2:
        checked_record_number(cur_cmd_inum1, reach_slots(), "route command (reach number)");
        checked_storage_location(cur_cmd_inum2, "route command (inflow location)");
        checked_storage_location(cur_cmd_ic, "route command (outflow location)");
        route_reach();
        adds_running_sums = true;
        break;
      case 3:
        checked_record_number(cur_cmd_inum1, max_reservoirs,
                              "reservoir command (reservoir number)");
        checked_storage_location(cur_cmd_inum2, "reservoir command (inflow location)");
        checked_storage_location(cur_cmd_ic, "reservoir command (outflow location)");
        route_reservoir();
        adds_running_sums = true;
        break;
      case 4:
        transfer_water();
        break;
      case 5:
        add_hydrographs();
        adds_running_sums = true;
        break;
      case 6:
        read_hourly_record();
        adds_running_sums = true;
        break;
      case 7:
        load_monthly_record();
        adds_running_sums = true;
        break;
      case 8:
        load_annual_record();
        adds_running_sums = true;
        break;
      case 9:
        save_hydrograph_loads();
        break;
      case 10:
        read_daily_record();
        adds_running_sums = true;
        break;
      case 11:
        load_constant_record();
        adds_running_sums = true;
        break;
      case 12:
        apply_structure_aeration();
        break;
      case 13:
        read_external_daily_inflow();
        break;
      case 14:
        save_hydrograph_concentrations();
        break;
      case 16:
        write_calibration_concentrations();
        break;
      default:
        break;  // 15 and unknown codes: no action
    }
    if (adds_running_sums) add_to_running_sums(cur_cmd_ic);
  }
}

}  // namespace molv
