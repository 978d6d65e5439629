// Compiled into the test build only (CMakeLists.txt).
#include "state/test_reallocation.hpp"

#include "state/model_state.hpp"

namespace molv {

extern bool model_arrays_allocated;

namespace {
int32_t allocations_seen = 0;
bool was_allocated = false;

// The group definitions expand inside release_every_array, so an array entry becomes a release
// call, while scalars and backup pairs expand to nothing.
#define MOLV_ARRAY(name, type, rank, extents, list, value) name.release();
#define MOLV_PREPASS_ARRAY(name, type, rank, extents) name.release();
#define MOLV_SCALAR(name, type, list, value)
#define MOLV_BACKUP(live, saved)
void release_every_array() {
#include "state/defs/all_groups.def"
}
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP

// The count follows the allocations made through allocate_model_arrays,
// whoever made them.
void note_allocation() {
  // Only a change from unallocated to allocated counts, so asking twice about one allocation adds
  // 1, not 2.
  if (model_arrays_allocated && !was_allocated) ++allocations_seen;
  was_allocated = model_arrays_allocated;
}
}  // namespace

void release_model_state_for_test() {
  // Has to come before the flags are cleared, or an allocation made elsewhere since the last look
  // would go uncounted.
  note_allocation();
  release_every_array();
  model_arrays_allocated = false;
  was_allocated = false;
}

void reallocate_model_state_for_test() {
  release_model_state_for_test();
  create_pest_db_used_flag();
  allocate_model_arrays();
  note_allocation();
}

int32_t model_state_allocations() {
  note_allocation();
  return allocations_seen;
}

}  // namespace molv
