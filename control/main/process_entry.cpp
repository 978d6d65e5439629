// Process entry: runs the watershed model and turns the failures that end a
// run into a console message and the exit status of their kind.
#include <cstdio>
#include <exception>
#include <new>
#include <typeinfo>

#include "control/main/run_watershed_model.hpp"
#include "control/shared/exit_status.hpp"
#include "control/shared/input_error.hpp"
#include "output/value_checks.hpp"

namespace {

int end_with(const char* lead, const char* what, molv::ExitStatus status) {
  std::fflush(stdout);
  std::printf("%s%s\n", lead, what);
  std::fflush(stdout);
  return molv::exit_code(status);
}

}  // namespace

int main() {
  using molv::ExitStatus;
  int status = molv::exit_code(ExitStatus::internal_fault);
  try {
    status = molv::run_watershed_model();
  } catch (const molv::InputError& e) {
    return end_with("", e.what(), ExitStatus::unusable_input);
  } catch (const molv::NonFiniteValueError& e) {
    // Input that drove the day's values out of the numbers the model holds.
    return end_with("", e.what(), ExitStatus::unusable_input);
  } catch (const molv::WriteError& e) {
    return end_with(" Fatal error: ", e.what(), ExitStatus::write_failure);
  } catch (const molv::NotInVersion& e) {
    return end_with(" ", e.what(), ExitStatus::not_in_version);
  } catch (const std::bad_alloc& e) {
    const bool plain = typeid(e) == typeid(std::bad_alloc);
    return end_with(" Fatal error: ", plain ? "out of memory" : e.what(),
                    ExitStatus::out_of_memory);
  } catch (const std::exception& e) {
    return end_with(" Fatal error: ", e.what(), ExitStatus::internal_fault);
  } catch (...) {
    return end_with(" Fatal error: ", "unknown fault", ExitStatus::internal_fault);
  }
  // The console is the run's first report: a console that cannot be written
  // is a write failure, not a success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, " Fatal error: cannot write to the console\n");
    return molv::exit_code(ExitStatus::write_failure);
  }
  return status;
}
