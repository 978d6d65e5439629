// A fresh working directory for the tests of the watershed-configuration
// readers, with the model state allocated: each test writes its input files
// there, runs a reader and looks at what it stored, wrote or reported.
// "input.std" is opened there, so the readers' warnings can be read back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

class WatershedInputTest : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    ensure_state_allocated();
    run_initialisation_sequence();
    input_std_file.open("input.std");
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }

  // What the readers have written to "input.std" so far.
  static std::string warnings() {
    input_std_file.flush();
    return read_file("input.std");
  }
};

}  // namespace molv::testing
