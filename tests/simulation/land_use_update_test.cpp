// Scheduled land-use updates: new HRU shares of their subbasins read from
// the update's file, the areas and area-scaled values that follow them, and
// the schedule applied in order whatever the dates of its entries.
#include "simulation/land_use_update.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/input_error.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// Seven HRUs in three subbasins of 10, 20 and 5 km2.
constexpr std::array<int32_t, 7> kSubbasin = {1, 1, 2, 2, 2, 3, 3};
constexpr std::array<float, 3> kSubbasinArea = {10.0f, 20.0f, 5.0f};
// The shares of each subbasin add up to 1 (0.5 + 0.5, 0.2 + 0.3 + 0.5, 0.25 + 0.75). None is 0,
// because the first test divides by them.
constexpr std::array<float, 7> kStartFraction = {0.5f, 0.5f, 0.2f, 0.3f, 0.5f, 0.25f, 0.75f};

// Builds an update file: a title line, then one line per HRU in HRU order. The values are text, so
// a case can pass trailing words or something that is no number.
std::string fraction_file(const std::array<const char*, 7>& values) {
  std::string s = "HRU area fractions after the update\n";
  for (const char* v : values) s += std::string(v) + "\n";
  return s;
}

class LandUseUpdateTest : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    // The loops and tables below are written for seven HRUs. A fatal failure here also keeps the
    // test body from running.
    ASSERT_EQ(max_hrus, 7);
    basin_area_km2 = 35.0f;
    for (int32_t s = 1; s <= 3; ++s) sub_area_km2(s) = kSubbasinArea[s - 1];
    for (int32_t j = 1; j <= 7; ++j) {
      const float f = kStartFraction[j - 1];
      hru_subbasin(j) = kSubbasin[j - 1];
      hru_area_frac(j) = f;
      hru_area_km2(j) = kSubbasinArea[kSubbasin[j - 1] - 1] * f;
      hru_area_ha(j) = 100.0f * hru_area_km2(j);
      // HRU 4, for example: 20 km2 x 0.3 = 6 km2, 600 ha and 6/35 of the watershed.
      hru_watershed_fraction(j) = hru_area_km2(j) / basin_area_km2;
      // Subbasin-level pond, wetland and water use times the HRU's share.
      pnd_volume_m3(j) = 1000.0f * f;
      pnd_principal_volume_m3(j) = 2000.0f * f;
      pnd_max_area_ha(j) = 4.0f * f;
      wet_volume_m3(j) = 300.0f * f;
      wet_max_volume_m3(j) = 600.0f * f;
      for (int32_t m = 1; m <= 12; ++m) hru_wuse_shallow_1e4_m3(m, j) = 0.1f * f;
      pot_volume_m3(j) = 0.0f;
      pot_max_volume_m3(j) = 0.0f;
    }
    // HRU 1 holds a pothole: 50 mm of maximum depth over its area.
    pot_max_volume_m3(1) = 50.0f * 10.0f * hru_area_ha(1);
    // One mm over one ha is 10 m3, so HRU 1 with 500 ha gets a maximum of 250000 m3 and starts
    // half full at 125000 m3.
    pot_volume_m3(1) = 0.5f * pot_max_volume_m3(1);
    // The model state is global and outlives a test, so entries of an earlier schedule must be
    // cleared. Day 0 of year 0 marks an entry without a line.
    lup_update_day.fill(0);
    lup_update_year.fill(0);
    lup_update_file_names.fill(FixedText<17>());
    land_use_update_index = 1;
    cur_year = 2001;
    cur_index = 1;
  }

  static void schedule(int32_t entry, int32_t day, int32_t year, const char* file) {
    lup_update_day(entry) = day;
    lup_update_year(entry) = year;
    lup_update_file_names(entry) = file;
  }
  // Returns a copy, so a snapshot taken before an update can be compared with the state after it.
  static std::array<float, 7> fractions() {
    std::array<float, 7> f{};
    for (int32_t j = 1; j <= 7; ++j) f[j - 1] = hru_area_frac(j);
    return f;
  }
};

TEST_F(LandUseUpdateTest, NewFractionsGiveNewAreasAndTheAreaScaledValuesFollow) {
  write_file("grow.lup",
             fraction_file({"0.25   HRU 1 halves", "0.75", "0.2", "0", "0.0", "0.5", "0.6"}));
  // The date is not reached yet (today is day 1), but apply_land_use_update() is called directly
  // and takes the entry at land_use_update_index whatever its date.
  schedule(1, 10, 2001, "grow.lup");
  apply_land_use_update();

  // A share of 0 is stored as 1.0e-7, which leaves a divisor above 0 for a later ratio of new to
  // old share. The shares need not add up to 1: subbasin 3 gets 0.5 + 0.6.
  const std::array<float, 7> expected = {0.25f, 0.75f, 0.2f, 1.0e-7f, 1.0e-7f, 0.5f, 0.6f};
  for (int32_t j = 1; j <= 7; ++j) {
    SCOPED_TRACE("HRU " + std::to_string(j));
    const float f = expected[j - 1];
    // HRU 7, for example: 0.6 / 0.75 = 0.8, which takes its pond from 750 to 600 m3.
    const float ratio = f / kStartFraction[j - 1];
    EXPECT_FLOAT_EQ(hru_area_frac(j), f);
    const float km2 = kSubbasinArea[kSubbasin[j - 1] - 1] * f;
    EXPECT_FLOAT_EQ(hru_area_km2(j), km2);
    EXPECT_FLOAT_EQ(hru_area_ha(j), 100.0f * km2);
    EXPECT_FLOAT_EQ(hru_watershed_fraction(j), km2 / 35.0f);
    EXPECT_FLOAT_EQ(pnd_volume_m3(j), 1000.0f * kStartFraction[j - 1] * ratio);
    EXPECT_FLOAT_EQ(pnd_principal_volume_m3(j), 2000.0f * f);
    EXPECT_FLOAT_EQ(pnd_max_area_ha(j), 4.0f * f);
    EXPECT_FLOAT_EQ(wet_volume_m3(j), 300.0f * f);
    EXPECT_FLOAT_EQ(wet_max_volume_m3(j), 600.0f * f);
    EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(7, j), 0.1f * f);
  }
  // The pothole keeps its depths over the smaller area.
  EXPECT_FLOAT_EQ(pot_max_volume_m3(1), 50.0f * 10.0f * hru_area_ha(1));
  // HRU 1 shrinks from 500 to 250 ha, so the maximum falls to 125000 m3 and the stored water to
  // 62500 m3.
  EXPECT_FLOAT_EQ(pot_volume_m3(1), 0.5f * pot_max_volume_m3(1));
  EXPECT_EQ(land_use_update_index, 1) << "the day loop advances the schedule";
}

TEST_F(LandUseUpdateTest, FileThatCannotBeUsedIsAnErrorAndChangesNothing) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;  // nullptr: the file does not exist
  };
  // These strings need names because Case keeps only pointers into them, and they must live as
  // long as the table.
  const std::string short_file = "title\n0.1\n0.2\n0.3\n";
  const std::string bad_file = fraction_file({"0.1", "0.2", "0.3", "x.4", "0.5", "0.6", "0.7"});
  const std::string above_one = fraction_file({"0.1", "0.2", "25", "0.4", "0.5", "0.6", "0.7"});
  // The bad value comes last, after six good ones, so storing shares while still reading would
  // show up as a change.
  const std::string negative = fraction_file({"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "-0.7"});
  const Case cases[] = {
      {"share of the subbasin above 1", "above.lup", above_one.c_str()},
      {"share of the subbasin below 0", "negative.lup", negative.c_str()},
      {"file ends before every HRU has its fraction", "short.lup", short_file.c_str()},
      {"value that is not a number", "bad.lup", bad_file.c_str()},
      {"title line missing", "empty.lup", ""},
      {"file missing", "missing.lup", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text != nullptr) write_file(c.file, c.text);
    schedule(1, 10, 2001, c.file);
    const std::array<float, 7> before = fractions();
    const float pond = pnd_volume_m3(1);
    try {
      apply_land_use_update();
      FAIL() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), c.file);
    }
    // Compared exactly, since a refused file must leave every share untouched. Each case therefore
    // starts from the same state as the first.
    EXPECT_EQ(fractions(), before);
    EXPECT_EQ(pnd_volume_m3(1), pond);
  }
}

TEST_F(LandUseUpdateTest, EveryEntryDueTodayOrAlreadyPastIsAppliedInOrder) {
  // HRU 1 gets 0.1, 0.2, 0.3 and 0.4 from the four files; its pond volume
  // (1000 m3 per unit of share) shows the share that was applied last.
  const char* names[] = {"a.lup", "b.lup", "c.lup", "d.lup"};
  const char* firsts[] = {"0.1", "0.2", "0.3", "0.4"};
  for (int i = 0; i < 4; ++i)
    write_file(names[i], fraction_file({firsts[i], "0.5", "0.2", "0.3", "0.5", "0.25", "0.75"}));
  schedule(1, 5, 2001, "a.lup");
  schedule(2, 5, 2001, "b.lup");  // a second entry on the same day
  // Entry 3 has no line in the schedule.
  schedule(4, 1, 2000, "c.lup");  // a date already past when its turn comes
  schedule(5, 100, 2001, "d.lup");

  struct Step {
    int32_t day;
    float fraction;
    int32_t next_entry;
  };
  // Day 5 applies entries 1 and 2, passes over 3, applies 4 and stops at 5. Day 100 applies entry
  // 5, and the index then runs past the remaining undated entries to 51.
  const Step steps[] = {{4, 0.5f, 1}, {5, 0.3f, 5}, {6, 0.3f, 5}, {99, 0.3f, 5}, {100, 0.4f, 51}};
  for (const auto& s : steps) {
    SCOPED_TRACE("day " + std::to_string(s.day));
    cur_index = s.day;
    apply_due_land_use_updates();
    EXPECT_FLOAT_EQ(hru_area_frac(1), s.fraction);
    // The pond is rescaled by each file in turn: on day 5 it goes from 500 to 100, 200 and 300 m3.
    EXPECT_FLOAT_EQ(pnd_volume_m3(1), 1000.0f * s.fraction);
    EXPECT_EQ(land_use_update_index, s.next_entry);
  }
}

TEST_F(LandUseUpdateTest, ScheduleOfALaterYearWaitsForIt) {
  write_file("later.lup", fraction_file({"0.1", "0.5", "0.2", "0.3", "0.5", "0.25", "0.75"}));
  schedule(1, 20, 2002, "later.lup");
  // Day 200 is past day 20, but in the year before the entry's, so comparing days alone would
  // apply it too early.
  cur_index = 200;
  apply_due_land_use_updates();
  EXPECT_EQ(land_use_update_index, 1);
  cur_year = 2002;
  cur_index = 19;
  apply_due_land_use_updates();
  EXPECT_EQ(land_use_update_index, 1);
  cur_index = 20;
  apply_due_land_use_updates();
  EXPECT_FLOAT_EQ(hru_area_frac(1), 0.1f);
}

}  // namespace
