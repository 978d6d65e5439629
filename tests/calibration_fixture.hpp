// For the tests of the calibration tools: a scratch folder, the model state
// allocated and pristine, the report open, and helpers that make the series
// files of a calibration-output location from hand-written records.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calibration/calibration_roles.hpp"
#include "input/command_files.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/simulation_state_fixture.hpp"

namespace molv::testing {

class CalibrationFixture : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    start_from_pristine_state();
    cal_report_file.open("report.out");
  }
  void TearDown() override {
    close_calibration_files();
    close_command_files();
    start_from_pristine_state();
    ScratchDirectory::TearDown();
  }

  // A daily simulated record: year, day and the first columns (the others 0).
  static std::string simulated_daily(int year, int day, const std::vector<double>& v) {
    return record(year, ' ', day, -1, v);
  }
  // An observed record (the layout without the time-step character).
  static std::string observed(int year, int day, const std::vector<double>& v) {
    return record(year, ' ', day, 0, v);
  }
  static std::string record(int year, char step, int day, int hour, const std::vector<double>& v) {
    char head[64];
    if (hour < 0) {
      std::snprintf(head, sizeof head, " %4d %c%3d   ", year, step, day);
    } else {
      std::snprintf(head, sizeof head, " %4d %c%3d %2d", year, step, day, hour);
    }
    std::string line = head;
    for (int k = 0; k < 22; ++k) {
      char f[48];
      std::snprintf(f, sizeof f, "%11.3E", k < static_cast<int>(v.size()) ? v[k] : 0.0);
      line += f;
    }
    return line + "\n";
  }

  // Location n with these simulated and observed files: the simulated one is
  // written through the model's calibration-output file, as a run does.
  static void make_location(int n, const std::string& simulated, const std::string& observed_text) {
    const std::string obs_name = "obs" + std::to_string(n) + ".dat";
    write_file(obs_name, observed_text);
    observed_data_file(n).open(obs_name);
    TextOutput& out = calibration_output_file(n);
    out.open("autocal" + std::to_string(n) + ".out");
    if (!simulated.empty()) out.write_line(simulated.substr(0, simulated.size() - 1));
  }

  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // The report so far.
  std::string report_text() {
    cal_report_file.flush();
    return read_file("report.out");
  }
};

}  // namespace molv::testing
