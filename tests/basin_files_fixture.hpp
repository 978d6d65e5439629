// Shared by the tests of the basin-wide input readers (basin parameters,
// watershed water quality, rain nitrogen, land-use updates): the model state
// allocated once per process and initialised afresh for each test, a fresh
// working directory per test, and the lines of the example input files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "control/shared/file_units.hpp"
#include "control/watershed_water_quality.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

class BasinFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_state_allocated();
    run_initialisation_sequence();
    previous_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string("molv_basin_") + info->test_suite_name() + "_" + info->name() +
                       "_" + std::to_string(::getpid());
    for (char& c : leaf)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / leaf;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    watershed_wq_file.close();
    close_all_file_units();
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static void write_file(const std::string& name, std::string_view bytes) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The lines of a file of the example input set.
  static std::vector<std::string> example_lines(const std::string& name) {
    std::ifstream f(std::string(MOLV_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(f, line)) lines.push_back(line);
    return lines;
  }

  // The first `count` lines of `lines`, line n (from 1) replaced by
  // replacements[n] where given.
  static std::string joined(const std::vector<std::string>& lines, std::size_t count,
                            const std::map<int, std::string>& replacements = {}) {
    std::string text;
    for (std::size_t n = 1; n <= count && n <= lines.size(); ++n) {
      const auto it = replacements.find(static_cast<int>(n));
      text += it == replacements.end() ? lines[n - 1] : it->second;
      text += '\n';
    }
    return text;
  }

  std::filesystem::path dir_;

 private:
  std::filesystem::path previous_;
};

}  // namespace molv::testing
