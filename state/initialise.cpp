// The initialisation sequence: four lists that set whole arrays and scalars
// to their starting values, after allocation and before every calibration
// rerun. Each array and scalar belongs to at most one list (its declaration
// line names it), so no list undoes what an earlier one set.
#include "state/model_state.hpp"

namespace molv {

#define MOLV_PREPASS_ARRAY(name, type, rank, extents)
#define MOLV_BACKUP(live, saved)
#define MOLV_ARRAY(name, type, rank, extents, list, value) \
  if constexpr (list == MOLV_LIST) name.fill(value);
#define MOLV_SCALAR(name, type, list, value) \
  if constexpr (list == MOLV_LIST) name = value;

#define MOLV_LIST 1
void init_arrays_part1() {
#include "state/defs/all_groups.def"
}
#undef MOLV_LIST

#define MOLV_LIST 2
void init_arrays_part2() {
#include "state/defs/all_groups.def"
}
#undef MOLV_LIST

#define MOLV_LIST 3
void init_arrays_part3() {
#include "state/defs/all_groups.def"
}
#undef MOLV_LIST

#define MOLV_LIST 4
void init_scalars() {
#include "state/defs/all_groups.def"
  // Days before the first of each month of a leap year, and the days of
  // that year.
  static constexpr int32_t leap_year_month_starts[13] = {0,   31,  60,  91,  121, 152, 182,
                                                         213, 244, 274, 305, 335, 366};
  for (int32_t m = 1; m <= 13 && m <= leap_month_cumdays.extent(1); ++m)
    leap_month_cumdays(m) = leap_year_month_starts[m - 1];
}
#undef MOLV_LIST

#undef MOLV_ARRAY
#undef MOLV_SCALAR
#undef MOLV_PREPASS_ARRAY
#undef MOLV_BACKUP

void run_initialisation_sequence() {
  init_arrays_part1();
  init_arrays_part2();
  init_arrays_part3();
  init_scalars();
}

}  // namespace molv
