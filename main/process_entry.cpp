// Process entry: answers the command line, runs the watershed model and
// turns the failures that end a run into a message on the standard error
// stream and the exit status of their kind.
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>

#include "common/exit_status.hpp"
#include "common/input_error.hpp"
#include "main/run_watershed_model.hpp"
#include "output/value_checks.hpp"

namespace {

// The message of the failure on the standard error stream, after what the
// console holds so far; a console that could not be written is said there
// too.
int end_with(const char* lead, const char* what, molv::ExitStatus status) {
  const bool console_written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  const std::string message = std::string(lead) + what;
  const char* console_failure = " Fatal error: cannot write to the console";
  std::fprintf(stderr, "%s\n", message.c_str());
  if (!console_written && message != console_failure) std::fprintf(stderr, "%s\n", console_failure);
  std::fflush(stderr);
  return molv::exit_code(status);
}

constexpr const char* usage_text =
    "Usage: molv [-h | --help | --version]\n"
    "\n"
    "Run molv without arguments in the folder that holds the master control\n"
    "file \"file.cio\": it reads \"file.cio\" and every input file named there,\n"
    "checks them all, then simulates the period and writes its tables\n"
    "(\"output.std\", \"output.hru\", \"output.sub\", \"output.rch\", \"input.std\",\n"
    "...) into the same folder. No input file is written, and a run refused\n"
    "before its first day leaves every file of the folder as it was.\n"
    "\n"
    "  -h, --help   print this usage and end\n"
    "  --version    print the version of the program and end\n"
    "\n"
    "Exit status:\n"
    "  0  the run ended normally\n"
    "  1  unusable input: the message names the file, the line and the value\n"
    "     (or, for input that drives a day's values to NaN or infinity, the day,\n"
    "     the object, the quantity and the object's input files)\n"
    "  2  an argument molv does not take (this usage is printed)\n"
    "  3  out of memory\n"
    "  4  an output file (or the console) cannot be created, written or closed\n"
    "  5  an internal fault of the program\n"
    "Progress, warnings and the closing line go to the standard output; input\n"
    "errors and every other error message go to the standard error.\n"
    "\n"
    "The README of molv tells the rest, with the references of its docs/\n"
    "folder: the input checks (docs/input-checks.md), the tables\n"
    "(docs/output-tables.md), the calibration tools (docs/calibration.md).\n";

// The command line: no argument runs the model; -h, --help and --version
// answer and end (returned status 0); anything else is a usage error
// (status 2). Nothing is read or written but the console. Returns -1 when
// the model is to run.
int answer_command_line(int argc, char** argv) {
  if (argc <= 1) return -1;
  const std::string first = argv[1];
  if (argc == 2 && (first == "-h" || first == "--help")) {
    std::fputs(usage_text, stdout);
  } else if (argc == 2 && first == "--version") {
    std::printf("%s\n", molv::program_identification);
  } else {
    // The first argument it does not take: an unknown one, or one more
    // after an argument it takes.
    const bool known = first == "-h" || first == "--help" || first == "--version";
    const char* refused = known ? argv[2] : argv[1];
    std::fflush(stdout);
    std::fprintf(stderr, " Error: molv does not take the argument \"%s\"\n\n%s", refused,
                 usage_text);
    std::fflush(stderr);
    return molv::exit_code(molv::ExitStatus::usage_error);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, " Fatal error: cannot write to the console\n");
    return molv::exit_code(molv::ExitStatus::write_failure);
  }
  return molv::exit_code(molv::ExitStatus::success);
}

}  // namespace

int main(int argc, char** argv) {
  using molv::ExitStatus;
  const int answered = answer_command_line(argc, argv);
  if (answered >= 0) return answered;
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
