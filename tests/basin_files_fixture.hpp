// Shared by the tests of the basin-wide input readers (basin parameters,
// watershed water quality, rain nitrogen, land-use updates): the model state
// allocated once per process and initialised afresh for each test, a fresh
// working directory per test, and the lines of the example input files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "control/watershed_water_quality.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

class BasinFilesTest : public ScratchDirectory {
 protected:
  void SetUp() override {
    ensure_state_allocated();
    run_initialisation_sequence();
    ScratchDirectory::SetUp();
  }

  void TearDown() override {
    watershed_wq_file.close();
    close_all_file_units();
    ScratchDirectory::TearDown();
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
};

}  // namespace molv::testing
