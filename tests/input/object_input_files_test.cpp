// The input files noted for each object as the watershed configuration is
// read, as the stop on a value driven out of the numbers the model holds
// names them: an HRU's own files in their order and its subbasin file (a
// blank chemical file left out), a reach's and a reservoir's pair (a blank
// water-quality file left out), nothing for an object never noted.
#include "input/object_input_files.hpp"

#include <gtest/gtest.h>

#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

TEST(ObjectInputFiles, EachObjectIsNamedWithItsOwnFiles) {
  testing::ensure_state_allocated();
  note_subbasin_input_file(2, "sub2.subb");
  note_hru_input_files(3, {"hru3.gen", "ashcombe.soil", "ashcombe.chem", "hru3.mgmt", "sub2.gwat"});
  note_hru_input_files(4, {"hru4.gen", "kestle.soil", "", "hru4.mgmt", "sub2.gwat"});
  hru_subbasin(3) = 2;
  hru_subbasin(4) = 2;
  hru_subbasin(5) = 1;  // HRU 5 and subbasin 1 never noted
  note_reach_input_files(1, "reach1.chan", "stream.wq");
  note_reach_input_files(4, "reach4.chan", "");
  note_reservoir_input_files(1, "millpond.resv", "millpond.wq");

  struct Case {
    const char* object;
    int32_t number;
    const char* expected;
  };
  const Case cases[] = {
      {"HRU", 3,
       "\"hru3.gen\" (HRU general), \"ashcombe.soil\" (soil), \"ashcombe.chem\" (soil chemical), "
       "\"hru3.mgmt\" (management), \"sub2.gwat\" (groundwater), \"sub2.subb\" (subbasin)"},
      {"HRU", 4,
       "\"hru4.gen\" (HRU general), \"kestle.soil\" (soil), \"hru4.mgmt\" (management), "
       "\"sub2.gwat\" (groundwater), \"sub2.subb\" (subbasin)"},
      {"HRU", 5, ""},
      {"HRU", 0, ""},
      {"HRU", 99, ""},
      {"subbasin", 2, "\"sub2.subb\" (subbasin)"},
      {"subbasin", 1, ""},
      {"reach", 1, "\"reach1.chan\" (reach), \"stream.wq\" (stream water quality)"},
      {"reach", 4, "\"reach4.chan\" (reach)"},
      {"reach", 2, ""},
      {"reservoir", 1, "\"millpond.resv\" (reservoir), \"millpond.wq\" (lake water quality)"},
      {"watershed", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + std::to_string(c.number));
    EXPECT_EQ(object_input_files_text(c.object, c.number), c.expected);
  }
}

}  // namespace
}  // namespace molv
