// The example watershed set up as at start-up: its files (and those of a
// configuration laid over it, examples/<variant>/) copied into a scratch
// working directory, the state sized by the dimension pre-pass and the
// inputs read as the main program reads them, in a test process of any
// history (the state is re-sized for the example and every file of an
// earlier test is closed first).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/file_units.hpp"
#include "control/dimension_prepass.hpp"
#include "control/model_setup.hpp"
#include "input/command_files.hpp"
#include "simulation/measured_weather.hpp"
#include "state/model_state.hpp"
#include "state/test_reallocation.hpp"
#include "tests/scratch_directory.hpp"

namespace molv::testing {

class ExampleWatershed : public ScratchDirectory {
 protected:
  // Copies the example's files and, when given, the variant's over them.
  void copy_example(const std::string& variant = "") {
    namespace fs = std::filesystem;
    const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
    for (const fs::path& source : {examples, examples / variant}) {
      for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file())
          fs::copy_file(entry.path(), dir_ / entry.path().filename(),
                        fs::copy_options::overwrite_existing);
      }
      if (variant.empty()) break;
    }
  }

  // The start-up up to the model initialisation: the pre-pass, the state
  // sized from it, and every input read.
  static void read_example_inputs() {
    close_measured_weather_files();
    close_command_files();
    close_all_file_units();
    release_model_state_for_test();
    count_dimensions_prepass();
    allocate_model_arrays();
    remember_allocated_dimensions();
    read_model_inputs();
  }

  // The whole start-up: the inputs, then the derived state, the run header,
  // the input summary, the measured weather files and the table headers.
  static void set_up_example() {
    read_example_inputs();
    derive_model_state_and_headers();
  }

  void TearDown() override {
    close_measured_weather_files();
    close_command_files();
    close_all_file_units();
    ScratchDirectory::TearDown();
  }
};

}  // namespace molv::testing
