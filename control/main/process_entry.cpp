// Process entry: runs the watershed model and turns the failures that end a
// run into a console message and a non-zero exit status.
#include <cstdio>
#include <exception>
#include <new>

#include "control/main/run_watershed_model.hpp"
#include "control/shared/input_error.hpp"

int main() {
  try {
    return molv::run_watershed_model();
  } catch (const molv::InputError& e) {
    std::fflush(stdout);
    std::printf("%s\n", e.what());
    std::fflush(stdout);
    return 1;
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::printf(" Fatal error: out of memory\n");
    std::fflush(stdout);
    return 3;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::printf(" Fatal error: %s\n", e.what());
    std::fflush(stdout);
    return 2;
  }
}
