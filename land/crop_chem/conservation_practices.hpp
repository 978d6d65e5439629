// Dated conservation practices of the current HRU: terraces, tile drains,
// contouring, filter strips, strip cropping, fire, grassed waterways and
// new plant parameters, applied on the day and year their records name.
#pragma once

namespace molv {

// Applies every record of cur_hru dated today, in file order.
void apply_conservation_practice_updates();

}  // namespace molv
