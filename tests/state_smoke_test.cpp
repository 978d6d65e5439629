/*
 * Looks up state names in the registry without allocating the model state first.
 */
#include <gtest/gtest.h>

#include "state/model_state.hpp"
#include "state/registry.hpp"

using namespace molv;

TEST(StateSmoke, RegistryListsDeclarations) {
  EXPECT_NE(find_state_entry("hyd_storage"), nullptr);
  // Dimension counts are registered too, not just the arrays they size.
  EXPECT_NE(find_state_entry("max_hrus"), nullptr);
  EXPECT_EQ(find_state_entry("no_such_array"), nullptr);
}
