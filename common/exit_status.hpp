// The exit statuses of the program, one per kind of ending. They stay below
// 128 so that a shell can tell them from an ending by a signal.
#pragma once

#include <stdexcept>
#include <string>

namespace molv {

enum class ExitStatus : int {
  success = 0,         // the run ended normally
  unusable_input = 1,  // an input file could not be used (the message names it)
  not_in_version = 2,  // the input asks for something this version cannot do
  usage_error = 2,     // a command-line argument the program does not take
  out_of_memory = 3,   // the model state or a work table could not be allocated
  write_failure = 4,   // an output file could not be created, written or closed
  internal_fault = 5,  // a fault of the program itself (an index out of range, ...)
};

constexpr int exit_code(ExitStatus s) { return static_cast<int>(s); }

// A failure to write an output file (disk full, file closed by the system).
class WriteError : public std::runtime_error {
 public:
  explicit WriteError(const std::string& what) : std::runtime_error(what) {}
};

// A request of the input that this version does not carry out; the message
// says what was asked.
class NotInVersion : public std::runtime_error {
 public:
  explicit NotInVersion(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace molv
