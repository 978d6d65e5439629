// Model initialisation: the routed pesticide by its place in the list of
// pesticides in use, the count of pesticides in use, and the steps run on a
// watershed read by hand.
#include "input/model_initialisation.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/watershed_input_fixture.hpp"

namespace molv {
namespace {

class ModelInitialisation : public testing::WatershedInputTest {
 protected:
  // Pesticide-database ids named by the management and chemical files, in
  // the order the readers met them, entered as the readers enter them.
  static void use_pesticides(const std::vector<int32_t>& ids) {
    pest_db_used_flag.fill(0);
    num_pest_used = 1;
    for (const int32_t id : ids) {
      pest_db_used_flag(id) = 1;
      pest_used_db_id(num_pest_used) = id;
      pest_db_used_slot(id) = num_pest_used;
      ++num_pest_used;
    }
  }
};

TEST_F(ModelInitialisation, RoutedPesticideBecomesItsPlaceInTheListInUse) {
  struct Case {
    const char* what;
    std::vector<int32_t> used;
    int32_t routed, routed_after, count;
  };
  const std::vector<Case> cases{
      {"routed pesticide named second", {1, 3}, 3, 2, 2},
      {"routed pesticide named first", {3, 1}, 3, 1, 2},
      {"routed pesticide that no HRU uses", {1}, 2, 0, 1},
      {"no pesticide routed", {2}, 0, 0, 1},
      {"no pesticide named at all", {}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part1();
    use_pesticides(c.used);
    basin_routed_pest = c.routed;
    cmd_icode(1) = command_code::end_of_list;
    init_model_state();
    EXPECT_EQ(basin_routed_pest, c.routed_after);
    EXPECT_EQ(num_pest_used, c.count);
  }
}

TEST_F(ModelInitialisation, RoutedPesticideOutsideTheDatabaseIsAnInputError) {
  use_pesticides({1});
  basin_file_name = "brenlow.bas";
  basin_routed_pest = 4;  // the test database holds ids 1 to 3
  try {
    init_model_state();
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "brenlow.bas");
    EXPECT_EQ(e.value(), "4");
  }
}

}  // namespace
}  // namespace molv
