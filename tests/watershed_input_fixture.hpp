// A fresh working directory for the tests of the watershed-configuration
// readers, with the model state allocated: each test writes its input files
// there, runs a reader and looks at what it stored, wrote or reported.
// "input.std" is opened there, so the readers' warnings can be read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "control/shared/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

class WatershedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_dir_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string("molv_wsin_") + info->test_suite_name() + "_" + info->name() +
                       "_" + std::to_string(::getpid());
    for (char& c : leaf)
      if (c == '/') c = '_';
    work_dir_ = std::filesystem::temp_directory_path() / leaf;
    std::error_code ec;
    std::filesystem::remove_all(work_dir_, ec);
    std::filesystem::create_directories(work_dir_);
    std::filesystem::current_path(work_dir_);
    ensure_state_allocated();
    init_arrays_part1();
    init_arrays_part2();
    init_arrays_part3();
    init_scalars();
    input_std_file.open("input.std");
  }
  void TearDown() override {
    close_all_file_units();
    std::filesystem::current_path(previous_dir_);
    std::error_code ec;
    std::filesystem::remove_all(work_dir_, ec);
  }

  static void write_text(const std::string& name, std::string_view bytes) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string read_text(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // What the readers have written to "input.std" so far.
  static std::string warnings() {
    input_std_file.flush();
    return read_text("input.std");
  }

 private:
  std::filesystem::path previous_dir_;
  std::filesystem::path work_dir_;
};

}  // namespace molv::testing
