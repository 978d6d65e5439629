// Values the input checks accept run the example's whole period: each bound
// drawn from the physics of its quantity taken at its end runs with no NaN
// or infinity in any table and no column of asterisks the unedited run
// lacks, and the value just beyond it is refused at its line; the profiles
// and elevation bands that once drove a day to NaN run to the end, or are
// refused at their line where they do not agree with the subbasin.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/example_run_directory.hpp"

namespace {

// One edit: `text` written over the columns from `column` of the line (0:
// the whole line replaced).
using Edit = molv::testing::ExampleRunDirectory::LineEdit;

class AcceptedValuesRun : public molv::testing::ExampleRunDirectory {
 protected:
  static void apply(const Edit& e) { apply_line_edit(e); }

  // The runs of asterisks (a value too wide for its column) of each file
  // the run wrote.
  std::map<std::string, int> asterisk_fields() const {
    std::map<std::string, int> fields;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (inputs_.count(name) != 0 || !entry.is_regular_file()) continue;
      const std::string text = read_file(name);
      int n = 0;
      for (std::size_t at = text.find("***"); at != std::string::npos; at = text.find("***", at)) {
        ++n;
        at = text.find_first_not_of('*', at);
      }
      fields[name] = n;
    }
    return fields;
  }

  // The unedited example's asterisk fields, from one run.
  const std::map<std::string, int>& unedited_asterisk_fields() {
    static std::map<std::string, int> fields;
    static bool run = false;
    if (!run) {
      copy_example();
      EXPECT_EQ(run_molv(), 0) << console_;
      fields = asterisk_fields();
      run = true;
    }
    return fields;
  }

  // The whole period runs: status 0, no NaN or infinity, and no file with
  // more asterisk fields than the unedited run's.
  void expect_whole_period_runs(const std::vector<Edit>& edits) {
    const std::map<std::string, int> unedited = unedited_asterisk_fields();
    copy_example();
    for (const Edit& e : edits) apply(e);
    record_inputs();
    ASSERT_EQ(run_molv(), 0) << console_;
    EXPECT_NE(console_.find("Execution successfully completed"), std::string::npos);
    expect_inputs_kept_and_no_non_finite_numbers();
    for (const auto& [name, n] : asterisk_fields()) {
      const auto at = unedited.find(name);
      EXPECT_LE(n, at == unedited.end() ? 0 : at->second) << name;
    }
  }

  void expect_refused(const std::vector<Edit>& edits, const std::string& message) {
    copy_example();
    for (const Edit& e : edits) apply(e);
    record_inputs();
    EXPECT_EQ(run_molv(), 1) << console_;
    EXPECT_NE(console_.find(message), std::string::npos) << message << "\n" << console_;
    expect_inputs_unchanged();
  }
};

// A bound from the physics of the quantity: the field at its end, and just
// beyond it with the message naming the file, the line and the range.
struct BoundCase {
  const char* what;
  Edit inside;
  Edit outside;
  const char* message;
};

const BoundCase bound_cases[] = {
    {"sediment in lateral and groundwater flow at the density of quartz",
     {"hru2.gen", 7, 0, "2650000.0       | sediment, mg/L"},
     {"hru2.gen", 7, 0, "2650001.0       | sediment, mg/L"},
     "\"hru2.gen\", line 7, value \"2650001\": the sediment concentration of lateral and "
     "groundwater flow, mg/L must be from 0 to 2.65e6 mg/L (a litre of sediment of 2.65 g/cm3)"},
    {"the equilibrium sediment of a pond at the density of quartz",
     {"sub2.pond", 10, 0, "2650000.0       | sediment, mg/L"},
     {"sub2.pond", 10, 0, "2700000.0       | sediment, mg/L"},
     "\"sub2.pond\", line 10, value \"2700000\": the equilibrium sediment concentration of the "
     "pond, mg/L must be from 0 to 2.65e6 mg/L"},
    // The conventional tank of HRU 7's septic systems, organic N in
    // columns 61-68.
    {"a septic effluent's organic N at the mass of the water",
     {"septic.db", 6, 61, " 1.0e+06"},
     {"septic.db", 6, 61, "1000001."},
     "\"septic.db\", line 6, value \"1000001\": the organic nitrogen concentration of the "
     "effluent (columns 61-68) must be from 0 to 1e6 mg/L (a litre of water weighs 1e6 mg)"},
    {"a lake's initial organic N at the mass of the water",
     {"millpond.wq", 13, 0, "1000000.0       | organic N, mg/L"},
     {"millpond.wq", 13, 0, "1100000.0       | organic N, mg/L"},
     "\"millpond.wq\", line 13, value \"1100000\": the initial organic N, mg/L must be from 0 "
     "to 1e6 mg/L"},
    // The pasture (plant 4) cut by HRU 4.
    {"a radiation-use efficiency that stores all the energy intercepted",
     {"plants.db", 17, 1, "  570.0"},
     {"plants.db", 17, 1, "  570.1"},
     "\"plants.db\", line 17, value \"570.1\": the radiation-use efficiency, (kg/ha)/(MJ/m2) "
     "must be from 0 to 570 (kg/ha)/(MJ/m2) (all the intercepted energy stored)"},
    // Corn, record 1 of the plant database: its canopy height on line 2,
    // its vapour pressure deficit of the conductance point on line 4; the
    // deciduous forest of record 5, its full stand on line 25.
    {"a corn canopy as tall as the tallest trees",
     {"plants.db", 2, 0,
      "   39.0     0.5     5.5    0.15    0.06    0.52    0.93    0.72   120.0     1.9"},
     {"plants.db", 2, 0,
      "   39.0     0.5     5.5    0.15    0.06    0.52    0.93    0.72   120.1     1.9"},
     "\"plants.db\", line 2, value \"120.1\": the maximum canopy height, m (value 9 of the line) "
     "must be from 0 to 120 m (above the tallest trees)"},
    {"a conductance point at the saturation vapour pressure of the hottest air",
     {"plants.db", 4, 0,
      "   0.28    0.18  0.0065    20.0    0.76     0.0   660.0    44.0    0.05     0.0"},
     {"plants.db", 4, 0,
      "   0.28    0.18  0.0065    20.1    0.76     0.0   660.0    44.0    0.05     0.0"},
     "\"plants.db\", line 4, value \"20.1\": the vapour pressure deficit of the conductance "
     "point, kPa (value 4 of the line) must be from 0 to 20 kPa"},
    {"a forest stand above the densest there are",
     {"plants.db", 25, 17, "  5000.0"},
     {"plants.db", 25, 17, "  5000.1"},
     "\"plants.db\", line 25, value \"5000.1\": the biomass of a fully developed tree stand, "
     "t/ha (columns 17-24) must be from 0 to 5000 t/ha (more than the densest forests)"},
    {"a return-flow threshold of a kilometre of water",
     {"sub3.gwat", 6, 0, "1000000.0       | return flow, mm"},
     {"sub3.gwat", 6, 0, "1000001.0       | return flow, mm"},
     "\"sub3.gwat\", line 6, value \"1000001\": the shallow water needed for return flow, mm "
     "must be from 0 to 1e6 mm (a kilometre of water)"},
    {"a revap threshold of a kilometre of water",
     {"sub3.gwat", 8, 0, "1000000.0       | revap, mm"},
     {"sub3.gwat", 8, 0, "1000001.0       | revap, mm"},
     "\"sub3.gwat\", line 8, value \"1000001\": the shallow water needed for revap, mm must be "
     "from 0 to 1e6 mm"},
};

TEST_F(AcceptedValuesRun, EachPhysicalBoundRunsAtItsEndAndRefusesBeyondIt) {
  for (const BoundCase& c : bound_cases) {
    SCOPED_TRACE(c.what);
    expect_whole_period_runs({c.inside});
    expect_refused({c.outside}, c.message);
  }
}

// The profiles and bands that drove a day to NaN: a last soil layer 15 m
// deep below roots of 1.5 to 1.6 m (the dead roots' shares of the layers at
// a harvest), and elevation bands far above their subbasin, refused where
// they do not agree with its elevation and run where they do.
TEST_F(AcceptedValuesRun, DeepLayersAndHighBandsRunTheWholePeriodOrAreRefusedAtTheirLine) {
  SCOPED_TRACE("HRU 2's last layer at 15 m");
  expect_whole_period_runs(
      {{"kestle.soil", 8, 0,
        " Depth to layer bottom, mm       250.00      560.00     1100.00    15000.00"}});
  SCOPED_TRACE("the last layer of HRUs 3, 4 and 7 at 15 m");
  expect_whole_period_runs(
      {{"ashcombe.soil", 8, 0,
        " Depth to layer bottom, mm       230.00      500.00     1000.00    15000.00"}});
  const Edit high_bands{"sub2.subb", 16, 1, "3000.0003500.0004000.000"};
  SCOPED_TRACE("bands at 3000-4000 m in a subbasin of 352 m");
  expect_refused({high_bands},
                 "\"sub2.subb\", line 16, value \"3000\": the elevation of the lowest band that "
                 "holds a share of the area, m (columns 1-8) must be at most the subbasin's "
                 "elevation, m: 352 on line 6");
  SCOPED_TRACE("bands at 3000-4000 m in a subbasin of 3500 m");
  expect_whole_period_runs({high_bands, {"sub2.subb", 6, 0, "3500.0          | elevation"}});
}

}  // namespace
