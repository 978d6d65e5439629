#include "state/array.hpp"

#include <cstdio>
#include <cstdlib>

namespace molv {

void report_state_index_fault(const char* name, int dim, int32_t index, int32_t extent) {
  std::fflush(stdout);
  std::fprintf(stderr, " Index out of range: %s, dimension %d, index %d, extent %d\n", name, dim,
               index, extent);
  std::abort();
}

void report_state_allocation_fault(const char* name, const char* why) {
  std::fflush(stdout);
  std::printf(" Fatal error: the model state cannot be allocated (%s: %s)\n", name, why);
  std::fflush(stdout);
  std::exit(3);
}

}  // namespace molv
