#include "control/main/run_watershed_model.hpp"

#include <cstdio>

#include "control/shared/text_io.hpp"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace molv {

namespace {

// Results and operands too small to be normal numbers are treated as zero
// for the whole process (flush to zero, denormals are zero).
void set_flush_to_zero_mode() {
#if defined(__SSE__) || defined(__x86_64__)
  constexpr unsigned flush_to_zero = 0x8000;
  constexpr unsigned denormals_are_zero = 0x0040;
  _mm_setcsr(_mm_getcsr() | flush_to_zero | denormals_are_zero);
#endif
}

void write_banner() {
  std::printf(" %s\n", "               MOLV2005               ");
  std::printf("%s\n", "      Orvandel    ");
  std::printf("%s\n", "               PC Version             ");
  std::printf("%s\n", " Program reading from file.cio . . . executing");
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

void run_watershed_model() {
  set_flush_to_zero_mode();
  write_banner();
  // The master control file names every other input; without it the run
  // cannot start. Until its reader is in place, opening it is the whole set-up.
  TextInput master_control;
  master_control.open("file.cio");
  master_control.close();
}

}  // namespace molv
