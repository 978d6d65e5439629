/*
 * Keeps the run's command files in static tables and hands out references to them by number,
 * counted from 1. Record files sit in tables that grow on demand, the others in arrays of fixed
 * size, and both lookups throw std::out_of_range for a number they cannot serve. Nothing is opened
 * here: callers open, read and write through the references, and close_command_files closes whole
 * tables at once.
 */
#include "input/command_files.hpp"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace molv {

namespace {

// A table of record files that grows to the largest number asked for; the
// files are made once and kept, so references stay valid for the run.
class RecordFileTable {
 public:
  explicit RecordFileTable(const char* kind) : kind_(kind) {}

  TextInput& file(const int32_t& n) {
    // Only the lower bound is checked: asking for 5 when 2 files exist makes 3, 4 and 5.
    if (n < 1) throw std::out_of_range(std::string(kind_) + " number " + std::to_string(n));
    while (static_cast<int32_t>(files_.size()) < n) files_.push_back(std::make_unique<TextInput>());
    return *files_[static_cast<std::size_t>(n - 1)];
  }
  void close_all() {
    for (auto& f : files_) f->close();
  }

 private:
  const char* kind_;
  // Growth relocates the pointers, not the files they own, so references handed out earlier
  // survive it.
  std::vector<std::unique_ptr<TextInput>> files_;
};

template <class T, std::size_t N>
T& numbered(std::array<T, N>& files, const int32_t& n, const char* kind) {
  // Tested before the cast, where 0 would wrap to a huge index; with N = 10, number 10 gives index
  // 9.
  if (n < 1 || n > static_cast<int32_t>(N))
    throw std::out_of_range(std::string(kind) + " number " + std::to_string(n));
  return files[static_cast<std::size_t>(n - 1)];
}

RecordFileTable hourly_records("hourly record file");
RecordFileTable daily_records("daily record file");
RecordFileTable external_inflows("external inflow file");
std::array<TextOutput, max_save_files> save_files;
std::array<TextOutput, max_concentration_files> concentration_files;
std::array<TextInput, max_calibration_output_files> observed_files;
std::array<TextOutput, max_calibration_output_files> calibration_outputs;

}  // namespace

TextInput& hourly_record_file(int32_t n) { return hourly_records.file(n); }
TextInput& daily_record_file(int32_t n) { return daily_records.file(n); }
TextInput& external_inflow_file(int32_t n) { return external_inflows.file(n); }

TextOutput& save_file(int32_t n) { return numbered(save_files, n, "save file"); }
TextOutput& concentration_file(int32_t n) {
  return numbered(concentration_files, n, "concentration file");
}
TextInput& observed_data_file(int32_t n) {
  return numbered(observed_files, n, "observed-data file");
}
TextOutput& calibration_output_file(int32_t n) {
  return numbered(calibration_outputs, n, "calibration-output file");
}

// Entries stay in their tables after closing, so references remain usable.
void close_command_files() {
  hourly_records.close_all();
  daily_records.close_all();
  external_inflows.close_all();
  for (auto& f : save_files) f.close();
  for (auto& f : concentration_files) f.close();
  for (auto& f : observed_files) f.close();
  for (auto& f : calibration_outputs) f.close();
}

}  // namespace molv
