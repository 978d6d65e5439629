/*
 * Reports faults of the model state in two ways: the index and current-HRU checks print to the
 * error stream and abort, which no handler can catch, while allocation and misuse faults throw,
 * leaving the caller to end the run.
 */
#include "state/array.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "state/control_scalars.hpp"

namespace molv {

void report_state_index_fault(const char* name, int dim, int32_t index, int32_t extent) {
  // abort need not flush open streams, so buffered output is written out first.
  std::fflush(stdout);
  std::fprintf(stderr, " Index out of range: %s, dimension %d, index %d, extent %d\n", name, dim,
               index, extent);
  std::abort();
}

void check_current_hru(const void* value, int32_t h) {
  if (h == cur_hru) return;
  std::fflush(stdout);
  std::fprintf(stderr, " HRU day value %s read or written for HRU %d during the day of HRU %d\n",
               state_array_name(value), h, cur_hru);
  std::abort();
}

StateAllocationFailure::StateAllocationFailure(const char* name, const char* why)
    : message_(std::string("the model state cannot be allocated (") + name + ": " + why + ")") {}

void report_state_allocation_fault(const char* name, const char* why) {
  throw StateAllocationFailure(name, why);
}

void report_state_misuse(const char* name, const char* why) {
  throw StateFault(std::string("model state, ") + name + ": " + why);
}

}  // namespace molv
