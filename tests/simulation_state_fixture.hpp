// For the tests of the day loop and the command sequence: the model state
// as the initialisation sequence leaves it, with every array that no
// initialisation list sets back at zero (texts blank), so a test starts from
// the same state whatever ran before it in the process, and leaves it so.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "state/model_state.hpp"
#include "state/registry.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

inline void start_from_pristine_state() {
  ensure_state_allocated();
  run_initialisation_sequence();
  for (const StateEntry& e : state_registry()) {
    if (e.rank == 0 || e.init_list != 0 || e.from_prepass || e.element_count() == 0) continue;
    auto* p = static_cast<unsigned char*>(const_cast<void*>(e.data()));
    const int fill = e.kind == StateElementKind::text ? ' ' : 0;
    std::memset(p, fill, e.element_count() * e.element_bytes);
  }
}

class PristineState : public ::testing::Test {
 protected:
  void SetUp() override { start_from_pristine_state(); }
  void TearDown() override { start_from_pristine_state(); }
};

}  // namespace molv::testing
