// Test build only: the whole model state given back and allocated again, so
// that one test process can size the state for a watershed of its own (the
// program allocates the state once per process and never again).
#pragma once

#include <cstdint>

namespace molv {

// Gives back every array of the state, the dimension pre-pass's array
// included, so that the pre-pass and allocate_model_arrays can run again.
// Scalars keep their values (the dimension record among them).
void release_model_state_for_test();

// Releases the state and allocates it again from the dimension record as it
// stands: creates pest_db_used_flag, then allocate_model_arrays (which runs
// the initialisation sequence).
void reallocate_model_state_for_test();

// How many times the state has been allocated in this process; a fixture
// that allocated it compares this to see whether another test re-sized it.
int32_t model_state_allocations();

}  // namespace molv
