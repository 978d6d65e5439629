#pragma once

#include "common/text_output.hpp"

namespace molv {

// The rows of a "chan.deg" block: one per reach that a route command names,
// in the order of the watershed configuration, with the reach number, its
// main-channel depth (m), width (m) and slope (m/m) as they stand.
void write_channel_dimension_rows(TextOutput& out);

}  // namespace molv
