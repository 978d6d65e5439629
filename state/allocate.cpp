// One-time creation of every sized array of the model state.
#include "state/model_state.hpp"

namespace molv {

// Set once the state is allocated; only the test build's re-allocation
// (state/test_reallocation.cpp) clears it again.
bool model_arrays_allocated = false;

namespace {

// The extents argument brings its own parentheses, so this expands to a call of allocate. Prepass
// arrays expand to nothing here and are created by create_pest_db_used_flag.
#define MOLV_ARRAY(name, type, rank, extents, list, value) name.allocate extents;
#define MOLV_PREPASS_ARRAY(name, type, rank, extents)
#define MOLV_SCALAR(name, type, list, value)
#define MOLV_BACKUP(live, saved)
void create_every_sized_array() {
#include "state/defs/all_groups.def"
}
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP
}  // namespace

void allocate_model_arrays() {
  if (model_arrays_allocated) report_state_misuse("model state", "allocated twice");
  // Set before the arrays are created, so that any extent written in terms of these counts sees
  // its final value.
  num_hyd_vars = 33;
  num_hru_out_vars = 71;
  num_reach_out_vars = 59;
  num_sub_out_vars = 21;
  num_out_vars_112 = 112;
  create_every_sized_array();
  // Reached only when every array was created: an allocation that throws leaves the flag false,
  // with the arrays before it already created.
  model_arrays_allocated = true;
  run_initialisation_sequence();
}

#define MOLV_ARRAY(name, type, rank, extents, list, value)
// Can run more than once: the first pass allocates zeroed storage, a later one resets the elements
// but keeps the first extents.
#define MOLV_PREPASS_ARRAY(name, type, rank, extents) \
  if (name.allocated())                               \
    name.fill(type{});                                \
  else                                                \
    name.allocate extents;
#define MOLV_SCALAR(name, type, list, value)
#define MOLV_BACKUP(live, saved)
void create_pest_db_used_flag() {
#include "state/defs/all_groups.def"
}
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP

#define MOLV_ARRAY(name, type, rank, extents, list, value)
#define MOLV_PREPASS_ARRAY(name, type, rank, extents)
#define MOLV_SCALAR(name, type, list, value)
// Both arrays need equal extents, otherwise copy_from throws StateFault; a pair not yet created
// matches and copies nothing.
#define MOLV_BACKUP(live, saved) saved.copy_from(live);
void copy_live_arrays_to_backups() {
#include "state/defs/all_groups.def"
}
#undef MOLV_BACKUP
// Only the copy direction changes; the other three macros stay empty from the pass above.
#define MOLV_BACKUP(live, saved) live.copy_from(saved);
void copy_backups_to_live_arrays() {
#include "state/defs/all_groups.def"
}
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP

}  // namespace molv
