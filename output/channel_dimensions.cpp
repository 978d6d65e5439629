/*
 * Writes a row for each route command, in command order, with the reach number, bankfull depth,
 * width and slope.
 */
#include "output/channel_dimensions.hpp"

#include <stdexcept>
#include <string>

#include "output/output_files.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

const Layout<Int, Real, Real, Real> channel_dimension_rows_row("(I4,3F12.4)");

void write_channel_dimension_rows(TextOutput& out) {
  // The list ends at its end marker or, without one, at the table's extent.
  const int32_t lines = cmd_icode.extent(1);
  for (int32_t i = 1; i <= lines && cmd_icode(i) != command_code::end_of_list; ++i) {
    if (cmd_icode(i) != command_code::route) continue;
    const int32_t j = cmd_inum1(i);
    // Checked before the reads, so a bad reach number stops with the command named.
    if (j < 1 || j > ch_bankfull_depth_m.extent(1) || j > ch_width_m.extent(2))
      throw std::logic_error("route command " + std::to_string(i) + " names reach " +
                             std::to_string(j) + ", which the reach tables do not hold");
    out.write(channel_dimension_rows_row, j, ch_bankfull_depth_m(j), ch_width_m(2, j),
              ch_slope(2, j));
  }
}

}  // namespace molv
