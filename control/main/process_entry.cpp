// Process entry: runs the watershed model and turns the failures that end a
// run into a console message and the exit status of their kind.
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>

#include "control/main/run_watershed_model.hpp"
#include "control/shared/exit_status.hpp"
#include "control/shared/input_error.hpp"
#include "output/value_checks.hpp"

namespace {

// The message of the failure on the console; when the console itself cannot
// be written, on the standard error stream, followed by that failure.
int end_with(const char* lead, const char* what, molv::ExitStatus status) {
  std::fflush(stdout);
  std::printf("%s%s\n", lead, what);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const std::string message = std::string(lead) + what;
    const char* console_failure = " Fatal error: cannot write to the console";
    std::fprintf(stderr, "%s\n", message.c_str());
    if (message != console_failure) std::fprintf(stderr, "%s\n", console_failure);
    if (status == molv::ExitStatus::success) status = molv::ExitStatus::write_failure;
  }
  return molv::exit_code(status);
}

}  // namespace

int main() {
  using molv::ExitStatus;
  // A console whose reader has gone (a closed pipe) is a console that cannot
  // be written: its writes fail and are reported, instead of the signal
  // ending the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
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
