#pragma once

#include "control/shared/text_output.hpp"

namespace molv {

// The rows of a "chan.deg" block: one per reach that a route command names,
// in the order of the watershed configuration, with the reach number, its
// main-channel depth (m), width (m) and slope (m/m) as they stand.
void write_channel_dimension_rows(TextOutput& out);

// The run title as 60 words of 4 characters, written with the given layout.
void write_run_title_words(TextOutput& out, const Format& layout);

// Printed days of month `month` closed on day of year `last_day`, when the
// year's first printed day is `first_printed_day`.
int32_t printed_days_of_month(int32_t month, int32_t last_day, int32_t first_printed_day,
                              int32_t nonleap);

}  // namespace molv
