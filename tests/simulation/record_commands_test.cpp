// Record commands: point-source loads read day by day from daily, hourly and
// external inflow files, and taken from the monthly, annual and constant
// tables, into a hydrograph storage location.
#include "simulation/record_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/input_error.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "input/command_files.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// The location differs from the file number 1, so a command that mixed up cur_cmd_ic and
// cur_cmd_inum1 would fill the wrong place and fail the checks.
constexpr int32_t kLocation = 3;
// Storage slot of each of the 18 record columns.
using namespace hyd_slot;
// The index is the record column counted from 0, the value is the first subscript of hyd_storage.
// Silt has a slot but no column of its own, which is why expect_day_loads checks it apart from
// this table.
constexpr int32_t kSlotOfColumn[18] = {water_m3,   sediment_t,  org_n_kg,     org_p_kg, no3_kg,
                                       nh4_kg,     no2_kg,      min_p_kg,     cbod_kg,  dis_ox_kg,
                                       chla_kg,    pest_sol_mg, pest_sorb_mg, bact_p,   bact_lp,
                                       metal_1_kg, metal_2_kg,  metal_3_kg};

// Load of column c (0 to 17) on a day: distinct for every day and column.
float load_of(int32_t day, int32_t c) { return static_cast<float>(day * 100 + c + 1); }

// Writes as text the same numbers that load_of returns, so a file line and its expected values
// cannot drift apart. Day 2 gives 201.0, 202.0 and so on up to 218.0.
std::string loads_text(int32_t day) {
  std::string s;
  for (int32_t c = 0; c < 18; ++c) s += " " + std::to_string(day * 100 + c + 1) + ".0";
  return s;
}

// The number of titles passed to open_record_file has to match these lines. With a wrong count a
// title would be taken for a record, or the first record would be lost.
std::string six_titles() { return "t1\nt2\nt3\nt4\nt5\nt6\n"; }

// A daily record line dated (day, year) carrying the loads of `load_day`.
std::string daily_line(int32_t day, int32_t year, int32_t load_day) {
  // The date and the loads are separate arguments, so that a line dated 0 0 can still carry loads
  // that are recognised when they turn up.
  return std::to_string(day) + " " + std::to_string(year) + loads_text(load_day) + "\n";
}

// The model state is shared by the tests, so whatever a test changes here has to be set again in
// SetUp. The starting point is cleared storage on day 1 of 2001 under daily routing.
class RecordCommandsTest : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    hyd_storage.fill(0.0f);
    hyd_storage_hourly.fill(0.0f);
    // A flag of 1 makes the next read look for the first simulated day; the read then sets it to
    // 0. Left at 0 by an earlier test, it would make the command take the next line whatever its
    // date.
    rec_daily_first_call.fill(1);
    rec_hourly_first_call.fill(1);
    rec_ext_first_call.fill(1);
    rain_runoff_routing_option = routing_option::daily_curve_number;
    cur_cmd_ic = kLocation;
    cur_cmd_inum1 = 1;
    cur_year = 2001;
    // Has to agree with cur_year: 1 for a year of 365 days such as 2001, 0 for a leap year.
    nonleap_flag = 1;
    cur_sim_year = 1;
    // One year with end day 0 runs to the year's last day. A test whose inflow file stops earlier
    // has to set both values itself, or the look-ahead reports an error.
    num_sim_years = 1;
    last_year_end_day = 0;
    start_run_on(1);
  }
  void TearDown() override {
    // The file objects outlive the test, so they are closed here, before the base class finishes
    // with the directory that holds their files.
    close_command_files();
    ScratchDirectory::TearDown();
  }

  // Sets the start day and the current day together, as they stand on the first day of a run. To
  // move on within the run, use set_day, which leaves the start day alone.
  static void start_run_on(int32_t day) {
    year_start_day = day;
    set_day(day);
  }
  static void set_day(int32_t day) {
    // Both day counters are set before the month is derived, because the monthly table is read by
    // month. Day 32 has to give month 2.
    cur_index = day;
    cur_day = day;
    compute_month_from_day_of_year();
  }
  // Opens a record file as the configuration reader does: past its titles.
  static void open_record_file(TextInput& in, const std::string& name, const std::string& text,
                               int32_t titles) {
    write_file(name, text);
    in.open(name);
    in.skip_lines(titles);
  }

  static void expect_day_loads(int32_t load_day) {
    for (int32_t c = 0; c < 18; ++c)
      EXPECT_FLOAT_EQ(hyd_storage(kSlotOfColumn[c], kLocation), load_of(load_day, c))
          << "column " << c + 1;
    // Index 1 is the sediment column. The record tells nothing about particle sizes, so the whole
    // load is expected as silt too: for load day 3 both slots hold 302.
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::silt_t, kLocation), load_of(load_day, 1)) << "silt class";
  }
};

TEST_F(RecordCommandsTest, DailyRecordStoresEveryColumnInItsSlotAndNothingElse) {
  open_record_file(daily_record_file(1), "point.day", six_titles() + daily_line(1, 2001, 1), 6);
  // Yesterday's values of the location, hours included, are cleared.
  for (int32_t k = 1; k <= hyd_slot::count; ++k) hyd_storage(k, kLocation) = -5.0f;
  // No line of the file carries -5, so a leftover can be told from a stored load. One hour stands
  // here for the hourly values of the location.
  hyd_storage_hourly(hyd_slot::water_m3, kLocation, 7) = -5.0f;

  read_daily_record();

  expect_day_loads(1);
  // These slots are filled neither by a record column nor by the silt copy. If a column is ever
  // stored in one of them, it has to leave this list.
  for (int32_t k : {1, 8, 9, 10, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33})
    EXPECT_EQ(hyd_storage(k, kLocation), 0.0f) << "slot " << k;
  EXPECT_EQ(hyd_storage_hourly(hyd_slot::water_m3, kLocation, 7), 0.0f)
      << "daily routing: no hourly values";
}

// Two days are read per case: the first shows where the search stops, the second that reading goes
// on with the line after it.
struct DailyStartCase {
  const char* what;
  int32_t start_day;
  std::string lines;
  int32_t first_loads, second_loads;  // load days found on the first two days
};

TEST_F(RecordCommandsTest, DailyRecordFindsTheFirstSimulatedDayOnItsFirstCall) {
  // In the first case three lines have to be passed over before day 3. The line of the year before
  // carries the loads of day 90, so stopping there would show 9001 m3 of water instead of 301.
  const DailyStartCase cases[] = {
      {"file begins the year before", 3,
       daily_line(365, 2000, 90) + daily_line(1, 2001, 1) + daily_line(2, 2001, 2) +
           daily_line(3, 2001, 3) + daily_line(4, 2001, 4),
       3, 4},
      {"file begins on the start day", 3, daily_line(3, 2001, 3) + daily_line(4, 2001, 4), 3, 4},
      {"undated first line stands for the start day", 3, daily_line(0, 0, 7) + daily_line(0, 0, 8),
       7, 8},
      // After the first call the dates are not examined: a gap shifts the days.
      {"a missing day shifts the later days", 1, daily_line(1, 2001, 1) + daily_line(3, 2001, 3), 1,
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    close_command_files();
    // All cases share one SetUp, so the flag is raised again by hand. Otherwise the second case
    // would begin without a search.
    rec_daily_first_call(1) = 1;
    start_run_on(c.start_day);
    open_record_file(daily_record_file(1), "point.day", six_titles() + c.lines, 6);
    read_daily_record();
    expect_day_loads(c.first_loads);
    // With the flag down, the second call takes the next line unseen. That is why the line dated
    // day 3 serves day 2 in the last case.
    EXPECT_EQ(rec_daily_first_call(1), 0);
    set_day(c.start_day + 1);
    read_daily_record();
    expect_day_loads(c.second_loads);
  }
}

TEST_F(RecordCommandsTest, DailyRecordFileThatEndsNamesTheFileAndTheDate) {
  // No record of the start day: the search ends at the end of the file.
  start_run_on(10);
  open_record_file(daily_record_file(1), "short.day",
                   six_titles() + daily_line(1, 2001, 1) + daily_line(2, 2001, 2), 6);
  try {
    read_daily_record();
    // Reached only if the read did not throw. FAIL returns from the test body, so a missing error
    // cannot pass unnoticed.
    FAIL() << "no input error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "short.day");
    // The error carries the date that was looked for, not the last date in the file, which is day
    // 2.
    EXPECT_EQ(e.value(), "day 10 of 2001");
  }

  // A file that runs out on a later day.
  close_command_files();
  rec_daily_first_call(1) = 1;
  start_run_on(1);
  open_record_file(daily_record_file(1), "short.day", six_titles() + daily_line(1, 2001, 1), 6);
  // This read uses up the single record, so the next one meets the end of the file in plain
  // reading and not in the search for the start day.
  read_daily_record();
  set_day(2);
  try {
    read_daily_record();
    FAIL() << "no input error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "short.day");
    EXPECT_EQ(e.value(), "day 2 of 2001");
  }
}

// Both numbers of a record command are used as subscripts, the location and the record number, so
// each has to be refused before the storage is touched.
TEST_F(RecordCommandsTest, RecordCommandsRejectNumbersTheStateHasNoRoomFor) {
  open_record_file(daily_record_file(1), "point.day", six_titles() + daily_line(1, 2001, 1), 6);
  cur_cmd_ic = max_hyd_storages + 1;
  EXPECT_THROW(read_daily_record(), InputError);
  // The location is made valid again, so that the errors below can come from the record number
  // alone.
  cur_cmd_ic = kLocation;
  cur_cmd_inum1 = 2;  // one daily record in the state
  EXPECT_THROW(read_daily_record(), InputError);
  EXPECT_THROW(load_constant_record(), InputError);
  // Records are counted from 1, which puts 0 outside the range as well.
  cur_cmd_inum1 = 0;
  EXPECT_THROW(load_monthly_record(), InputError);
}

TEST_F(RecordCommandsTest, DailyRecordUnderHourlyRoutingGivesEachHourA24thOfTheDay) {
  rain_runoff_routing_option = routing_option::subdaily_hourly_routing;
  open_record_file(daily_record_file(1), "point.day", six_titles() + daily_line(1, 2001, 1), 6);
  read_daily_record();
  // The first, a middle and the last hour are looked at. Water of 101 m3 in the day gives 101 /
  // 24, about 4.21 m3, in each of them.
  for (int32_t h : {1, 13, 24}) {
    for (int32_t c = 0; c < 18; ++c)
      EXPECT_FLOAT_EQ(hyd_storage_hourly(kSlotOfColumn[c], kLocation, h), load_of(1, c) / 24.0f);
    EXPECT_EQ(hyd_storage_hourly(hyd_slot::silt_t, kLocation, h), 0.0f)
        << "silt stays with the day";
  }
}

// The routing option stays at the daily one from SetUp. Unlike the daily record, the hourly record
// fills the hourly values even then.
TEST_F(RecordCommandsTest, HourlyRecordDaySumsItsHoursInEveryRoutingMode) {
  // Two days of 24 lines; the hour column holds anything.
  std::string text = six_titles();
  for (int32_t d = 1; d <= 2; ++d)
    for (int32_t h = 1; h <= 24; ++h) {
      // The hour column runs from 7 to 168 here, so the hour of a line can come only from its
      // place among the day's 24 lines.
      std::string line = std::to_string(d) + " 2001 " + std::to_string(h * 7);
      // Column c counts from 0: hour 3 of day 2 has 2030 as water and 2031 as sediment.
      for (int32_t c = 0; c < 18; ++c) line += " " + std::to_string(d * 1000 + h * 10 + c);
      text += line + "\n";
    }
  open_record_file(hourly_record_file(1), "point.hr", text, 6);
  // The second day shows that a call takes exactly 24 lines; with one more or one less, its first
  // hour would already be wrong.
  for (int32_t d = 1; d <= 2; ++d) {
    set_day(d);
    read_hourly_record();
    // The hours are summed after each has been checked against the file. On day 1 the total is 24
    // x 1000 + 10 x 300 = 27000.
    float water = 0.0f;
    for (int32_t h = 1; h <= 24; ++h) {
      EXPECT_FLOAT_EQ(hyd_storage_hourly(hyd_slot::water_m3, kLocation, h),
                      static_cast<float>(d * 1000 + h * 10));
      water += hyd_storage_hourly(hyd_slot::water_m3, kLocation, h);
    }
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, kLocation), water);
    float sediment = 0.0f;
    // The expected sediment comes from the formula of the file and not from stored hours. On day 1
    // it is 27024, one more per hour than the water.
    for (int32_t h = 1; h <= 24; ++h) sediment += static_cast<float>(d * 1000 + h * 10 + 1);
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::sediment_t, kLocation), sediment);
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::silt_t, kLocation), sediment);
    EXPECT_EQ(hyd_storage_hourly(hyd_slot::silt_t, kLocation, 5), 0.0f);
  }
}

// Six loads follow the date, with sediment second and mineral P last. Water alone varies, since it
// is enough to tell the records apart.
std::string inflow_line(int32_t day, int32_t year, float water) {
  return std::to_string(day) + " " + std::to_string(year) + " " + std::to_string(water) +
         " 0.5 1.5 2.5 3.5 4.5\n";
}
// Inflow files have nine titles where the other records have six, so this goes with a skip of 9.
std::string nine_titles() { return six_titles() + "t7\nt8\nt9\n"; }

TEST_F(RecordCommandsTest, ExternalInflowLoadsEachRecordOnItsOwnDate) {
  // Under hourly routing the test can also see that a day without a record clears the hours, which
  // still hold 200 / 24 from day 2.
  rain_runoff_routing_option = routing_option::subdaily_hourly_routing;
  open_record_file(external_inflow_file(1), "upstream.inf",
                   nine_titles() + inflow_line(365, 2000, 9.0f) + inflow_line(1, 2001, 100.0f) +
                       inflow_line(2, 2001, 200.0f) + inflow_line(5, 2001, 500.0f),
                   9);
  // The run ends on day 5, the date of the file's last record: the
  // look-ahead after it finds nothing, and the series ends with the run.
  num_sim_years = 1;
  last_year_end_day = 5;
  // Days 3 and 4 have no record. The record of day 5 has to wait until its own date and must not
  // be used on day 3.
  const float expected_water[] = {100.0f, 200.0f, 0.0f, 0.0f, 500.0f};
  for (int32_t d = 1; d <= 5; ++d) {
    SCOPED_TRACE("day " + std::to_string(d));
    set_day(d);
    read_external_daily_inflow();
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, kLocation), expected_water[d - 1]);
    EXPECT_FLOAT_EQ(hyd_storage_hourly(hyd_slot::water_m3, kLocation, 24),
                    expected_water[d - 1] / 24.0f);
    // On days without a record the other loads have to fall to 0 with the water, and not stay as
    // the last record left them.
    const float has = expected_water[d - 1] > 0.0f ? 1.0f : 0.0f;
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::sediment_t, kLocation), 0.5f * has);
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::min_p_kg, kLocation), 4.5f * has);
    EXPECT_EQ(hyd_storage(hyd_slot::silt_t, kLocation), 0.0f) << "no silt class under this command";
    EXPECT_EQ(hyd_storage(hyd_slot::nh4_kg, kLocation), 0.0f);
  }
}

TEST_F(RecordCommandsTest, ExternalInflowRejectsSeriesItCannotFollow) {
  struct Case {
    const char* what;
    std::string lines;
    // The next record is read ahead, so a bad date shows on the day of the record before it, not
    // on its own.
    int32_t failing_day;
    const char* date;
  };
  // In the second case the call of day 3 uses its record, reads on and meets day 2. It therefore
  // fails on day 3 but names day 2. The first case names the day that was wanted, since there is
  // no earlier record.
  const Case cases[] = {
      {"no record of the first simulated day", inflow_line(2, 2001, 2.0f), 1, "day 1 of 2001"},
      {"record out of order",
       inflow_line(1, 2001, 1.0f) + inflow_line(3, 2001, 3.0f) + inflow_line(2, 2001, 2.0f) +
           inflow_line(4, 2001, 4.0f),
       3, "day 2 of 2001"},
      {"repeated date", inflow_line(1, 2001, 1.0f) + inflow_line(1, 2001, 1.0f), 1,
       "day 1 of 2001"},
      {"no such day", inflow_line(1, 2001, 1.0f) + inflow_line(367, 2001, 1.0f), 1,
       "day 367 of 2001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    close_command_files();
    rec_ext_first_call(1) = 1;
    open_record_file(external_inflow_file(1), "upstream.inf", nine_titles() + c.lines, 9);
    // These days must pass without an error, as they lie outside the try block. With failing day 1
    // the loop does not run.
    for (int32_t d = 1; d < c.failing_day; ++d) {
      set_day(d);
      read_external_daily_inflow();
    }
    set_day(c.failing_day);
    try {
      read_external_daily_inflow();
      FAIL() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "upstream.inf");
      EXPECT_EQ(e.value(), c.date);
    }
  }
}

// A series whose last record comes before the last simulated day would
// leave the days after it without inflow: the look-ahead that meets the end
// of the file then names the file and the date of the record just used.
TEST_F(RecordCommandsTest, ExternalInflowEndingBeforeTheRunEndsIsAnError) {
  struct Case {
    const char* what;
    int32_t years;
    int32_t last_day;  // last_year_end_day of "file.cio" (0: the year's last day)
  };
  // In the third case day 3 is the end day, but of the second year. The run is still in its first
  // year, so the file ends too early there as well.
  const Case cases[] = {
      {"one year ending on day 5", 1, 5},
      {"one whole year", 1, 0},
      {"a second year follows", 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    close_command_files();
    rec_ext_first_call(1) = 1;
    num_sim_years = c.years;
    last_year_end_day = c.last_day;
    open_record_file(external_inflow_file(1), "upstream.inf",
                     nine_titles() + inflow_line(1, 2001, 1.0f) + inflow_line(3, 2001, 3.0f), 9);
    for (int32_t d = 1; d < 3; ++d) {
      set_day(d);
      read_external_daily_inflow();
    }
    set_day(3);
    try {
      read_external_daily_inflow();
      FAIL() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "upstream.inf");
      EXPECT_EQ(e.value(), "day 3 of 2001");
      EXPECT_EQ(e.line(), 12) << "the line after the last one";
    }
  }
  // On the last simulated day of the last year the series may end.
  close_command_files();
  rec_ext_first_call(1) = 1;
  num_sim_years = 1;
  last_year_end_day = 3;
  open_record_file(external_inflow_file(1), "upstream.inf",
                   nine_titles() + inflow_line(1, 2001, 1.0f) + inflow_line(3, 2001, 3.0f), 9);
  for (int32_t d = 1; d <= 3; ++d) {
    set_day(d);
    EXPECT_NO_THROW(read_external_daily_inflow());
  }
  // The load of the last record has to be stored even though the look-ahead behind it found the
  // end of the file.
  EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, kLocation), 3.0f);
}

TEST_F(RecordCommandsTest, ExternalInflowDatedOnADayTheRunSkipsIsAnError) {
  // Day 366 of a year that is not a leap year is never simulated.
  cur_year = 2001;
  start_run_on(365);
  open_record_file(external_inflow_file(1), "upstream.inf",
                   nine_titles() + inflow_line(365, 2001, 1.0f) + inflow_line(366, 2001, 1.0f) +
                       inflow_line(1, 2002, 1.0f),
                   9);
  // This call uses the record of day 365 and must accept the one dated day 366 without an error.
  // The clash shows on the next simulated day.
  read_external_daily_inflow();
  // 2002 has 365 days like 2001, so nonleap_flag can stay as it is.
  cur_year = 2002;
  set_day(1);
  // The record still waiting is dated before day 1 of 2002 and can no longer be reached, which is
  // the error expected here.
  EXPECT_THROW(read_external_daily_inflow(), InputError);
}

TEST_F(RecordCommandsTest, TabledRecordsGiveTheirRowToEveryDayOfItsPeriod) {
  // The tables are shared state, and the cases below rely on untouched rows being 0, as for March
  // and for year 5.
  rec_mon_flow_m3.fill(0.0f);
  rec_mon_sed_t.fill(0.0f);
  rec_yr_flow_m3.fill(0.0f);
  // The subscripts are record, simulated year and month.
  rec_mon_flow_m3(1, 1, 1) = 31.0f;
  rec_mon_flow_m3(1, 1, 2) = 28.0f;
  rec_mon_sed_t(1, 1, 2) = 2.5f;
  rec_mon_flow_m3(1, 2, 1) = 131.0f;
  rec_yr_flow_m3(1, 1) = 10.0f;
  rec_yr_flow_m3(1, 2) = 20.0f;
  rec_cnst_flow_m3(1) = 7.0f;
  rec_cnst_cmetal3_kg(1) = 0.25f;

  struct Case {
    int32_t sim_year, day;
    float monthly, annual;
  };
  // The days stand on both sides of the month ends: 31 and 32 for January, 59 and 60 for February
  // in a year of 365 days.
  const Case cases[] = {
      {1, 1, 31.0f, 10.0f},
      {1, 31, 31.0f, 10.0f},
      {1, 32, 28.0f, 10.0f},
      {1, 59, 28.0f, 10.0f},
      {1, 60, 0.0f, 10.0f},
      {2, 1, 131.0f, 20.0f},
      // Year indexes beyond the rows the files gave hold no load.
      {5, 1, 0.0f, 0.0f},
      {9, 1, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("year " + std::to_string(c.sim_year) + " day " + std::to_string(c.day));
    // The row follows the count of simulated years; cur_year stays 2001 through all the cases.
    cur_sim_year = c.sim_year;
    set_day(c.day);
    // The three commands write to the same location in turn, so each has to replace the loads
    // before it. The first case goes from 31 to 10 to 7.
    load_monthly_record();
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, kLocation), c.monthly);
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::silt_t, kLocation),
                    hyd_storage(hyd_slot::sediment_t, kLocation));
    load_annual_record();
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, kLocation), c.annual);
    load_constant_record();
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, kLocation), 7.0f);
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::metal_3_kg, kLocation), 0.25f);
    EXPECT_EQ(hyd_storage(hyd_slot::water_temp_c, kLocation), 0.0f);
  }
  // The last case left the year at 9, for which the table holds no load. Day 40 then falls in
  // February of year 1.
  cur_sim_year = 1;
  set_day(40);
  load_monthly_record();
  EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::sediment_t, kLocation), 2.5f);
  EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::silt_t, kLocation), 2.5f);
}

TEST_F(RecordCommandsTest, TabledRecordsSpreadOverHoursOnlyUnderHourlyRouting) {
  rec_cnst_flow_m3(1) = 48.0f;
  rec_cnst_sed_t(1) = 2.4f;
  // The first call runs under daily routing and must leave the hours empty. The second, with the
  // same table, gives each hour 48 / 24 = 2 m3 of water and 2.4 / 24 = 0.1 t of sediment.
  load_constant_record();
  EXPECT_EQ(hyd_storage_hourly(hyd_slot::water_m3, kLocation, 1), 0.0f);
  rain_runoff_routing_option = routing_option::subdaily_hourly_routing;
  load_constant_record();
  for (int32_t h = 1; h <= 24; ++h) {
    EXPECT_FLOAT_EQ(hyd_storage_hourly(hyd_slot::water_m3, kLocation, h), 2.0f);
    EXPECT_FLOAT_EQ(hyd_storage_hourly(hyd_slot::sediment_t, kLocation, h), 0.1f);
    EXPECT_EQ(hyd_storage_hourly(hyd_slot::silt_t, kLocation, h), 0.0f);
  }
}

}  // namespace
