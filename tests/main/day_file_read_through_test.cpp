// Runs the built program on the example watershed with a file read day by
// day made wrong in the last simulated year (2003): each is read through
// before the first day, so the run ends with status 1 naming the file, the
// line and the value, and the folder, with the tables of the good run made
// just before, is left byte for byte as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/example_run_directory.hpp"

namespace {

struct Edit {
  const char* file;
  int line;          // the line (from 1) that is replaced; 0: the whole file
  std::string text;  // its new text; for a line, "" removes it
};

class DayFileReadThrough : public molv::testing::ExampleRunDirectory {
 protected:
  // Each case: its good input set runs with status 0; with its fault the
  // run ends with status 1 and its message before the first day, every
  // file of the folder (the good run's tables among them) as it was.
  template <class Cases>
  void expect_refused_before_the_first_day(const Cases& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      copy_example(c.variant);
      for (const auto& e : c.setting_up) apply(e);
      ASSERT_EQ(run_molv(), 0) << console_;
      for (const auto& e : c.fault) apply(e);
      const std::map<std::string, std::string> before = folder_files();
      EXPECT_EQ(run_molv(), 1) << console_;
      EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
      EXPECT_EQ(console_.find("Executing year"), std::string::npos) << console_;
      expect_folder_as(before);
    }
  }

  void apply(const Edit& e) {
    if (e.line == 0) {
      write_file(e.file, e.text);
      return;
    }
    std::string text = read_file(e.file);
    ASSERT_FALSE(text.empty()) << e.file;
    std::size_t begin = 0;
    for (int l = 1; l < e.line; ++l) begin = text.find('\n', begin) + 1;
    const std::size_t end = text.find('\n', begin);
    if (e.text.empty()) {
      text.erase(begin, end - begin + 1);
    } else {
      text.replace(begin, end - begin, e.text);
    }
    write_file(e.file, text);
  }
};

// A series file of one title line and a record a day for 2001 to 2003
// (365 days each), in the layout (I4,I3,F8.3), or (I4,I3,F5.1) when
// `narrow`.
std::string daily_series(const char* title, float value, bool narrow = false) {
  std::string text = std::string(title) + "\n";
  char line[64];
  for (int year = 2001; year <= 2003; ++year) {
    for (int day = 1; day <= 365; ++day) {
      std::snprintf(line, sizeof line, narrow ? "%4d%3d%5.1f\n" : "%4d%3d%8.3f\n", year, day,
                    static_cast<double>(value));
      text += line;
    }
  }
  return text;
}

// An hourly record file: 6 title lines, then 24 lines a day for 2001 to
// 2003, each "day year hour" and the 18 loads of the hour.
std::string hourly_record_file() {
  std::string text;
  for (int k = 1; k <= 6; ++k) text += "hourly loads, title line " + std::to_string(k) + "\n";
  char line[160];
  for (int year = 2001; year <= 2003; ++year) {
    for (int day = 1; day <= 365; ++day) {
      for (int hour = 0; hour < 24; ++hour) {
        std::snprintf(line, sizeof line,
                      "%3d %4d %2d 110.0 0.0007 0.05 0.006 0.4 0.006 0.002 0.005 0.26 1.5 "
                      "0.0003 0.0 0.0 1.2e+08 3.1e+08 0.0 0.0 0.0\n",
                      day, year, hour);
        text += line;
      }
    }
  }
  return text;
}

// A reservoir's measured daily outflow: a title line and `days` lines of
// 1.5 m3/s in the layout (F8.2).
std::string outflow_file(int days) {
  std::string text = "Millpond measured outflow, m3/s\n";
  for (int k = 0; k < days; ++k) text += "    1.50\n";
  return text;
}

struct Case {
  const char* what;
  const char* variant;           // configuration laid over the example ("" for none)
  std::vector<Edit> setting_up;  // a good input set that reads the file (runs with status 0)
  std::vector<Edit> fault;       // the fault in 2003
  const char* message;           // a part of the console message
};

const std::string solar_cio[] = {"1               | solar radiation: 1 measured, 2 generated",
                                 "1               | number of solar-radiation gauges",
                                 "solar.slr      | solar-radiation file (none: generated)"};
const std::string humidity_cio[] = {"1               | relative humidity: 1 measured, 2 generated",
                                    "1               | number of relative-humidity gauges",
                                    "humid.hmd      | relative-humidity file (none: generated)"};
const std::string wind_cio[] = {"1               | wind speed: 1 measured, 2 generated",
                                "1               | number of wind-speed gauges",
                                "wind.wnd       | wind-speed file (none: generated)"};

}  // namespace

// Each kind of day file with a wrong value, a missing line or a wrong date
// in its last year. The line numbers: 2003's day d is record 730 + d of a
// daily file, after its title lines (4 of a gauge file, 1 of a series, 6
// of a record file, 9 of the external inflow file).
TEST_F(DayFileReadThrough, AFaultInTheLastYearOfAWeatherFileIsRefusedBeforeTheFirstDay) {
  const Case cases[] = {
      // Day 100 of 2003, line 4 + 830: a minimum of 12.4 above the
      // maximum of 9.0.
      {"temperature minimum above its maximum",
       "",
       {},
       {{"gauges.tmp", 834, "2003100  9.0 12.4  8.9 -2.9"}},
       "\"gauges.tmp\", line 834, value \"12.4\": the day's minimum temperature of a gauge"},
      // Subbasin 1 adds 30 deg C to April's days of its gauge 1: 35.0 on 10
      // April 2003 becomes 65, hotter than any air measured.
      {"a temperature past its bound after the month's change",
       "",
       {{"sub1.subb", 41, "   0.000   0.000   0.000  30.000   0.000   0.000"}},
       {{"gauges.tmp", 834, "2003100 35.0  3.4 12.0  3.1"}},
       "\"gauges.tmp\", line 834, value \"35\": the day's maximum temperature of a gauge, deg C "
       "(below -97: a gap) (columns 8-12) must be at most 60 deg C (the hottest air measured) "
       "less the change of temperature, deg C (columns 25-32): 30 on line 41 of \"sub1.subb\""},
      // The record of day 200 of 2003 (line 934) left out: day 200 reads the
      // record of day 201.
      {"a day of daily precipitation left out",
       "",
       {},
       {{"gauges.pcp", 934, ""}},
       "\"gauges.pcp\", line 934, value \"day 201 of 2003\": the record of day 200 of 2003, the "
       "day being simulated, is missing"},
      // The first record of 2003 (day 1, 00:00) stamped hour 25.
      {"an hour of a sub-daily record beyond the day",
       "hourly",
       {},
       {{"gauges_hr.pcp", 6324, "2003  125:00  0.0  0.0"}},
       "\"gauges_hr.pcp\", line 6324, value \"25\": the hour of a sub-daily record"},
      // The second step of 1 January 2003 dated 2 January: the day's
      // records are its 24 steps.
      {"a sub-daily step dated the next day",
       "hourly",
       {},
       {{"gauges_hr.pcp", 6325, "2003  2 1:00  0.0  0.0"}},
       "\"gauges_hr.pcp\", line 6325, value \"day 2 of 2003\": Precipitation data dates do not "
       "match for simulation year 2003 and julian date 1"},
      // Day 355 of 2003 at latitude 43: about 11.8 MJ/m2 at the top of the
      // atmosphere; 30 is refused.
      {"radiation beyond the top of the atmosphere",
       "",
       {{"file.cio", 25, solar_cio[0]},
        {"file.cio", 26, solar_cio[1]},
        {"file.cio", 42, solar_cio[2]},
        {"solar.slr", 0, daily_series("Solar radiation, MJ/m2", 5.0f)}},
       {{"solar.slr", 1086, "2003355  30.000"}},
       "\"solar.slr\", line 1086, value \"30\": the day's solar radiation of a gauge"},
      {"a humidity written as a percentage",
       "",
       {{"file.cio", 27, humidity_cio[0]},
        {"file.cio", 28, humidity_cio[1]},
        {"file.cio", 43, humidity_cio[2]},
        {"humid.hmd", 0, daily_series("Relative humidity, fraction", 0.7f)}},
       {{"humid.hmd", 931, "2003200  85.000"}},
       "\"humid.hmd\", line 931, value \"85\": the day's relative humidity of a gauge, a fraction "
       "(below -97: a gap; otherwise held within 0.01 to 0.99) (columns 8-15) must be a fraction "
       "of saturation, at most 1.2 (85: a percentage?)"},
      {"a negative wind speed",
       "",
       {{"file.cio", 29, wind_cio[0]},
        {"file.cio", 30, wind_cio[1]},
        {"file.cio", 44, wind_cio[2]},
        {"wind.wnd", 0, daily_series("Wind speed, m/s", 3.0f)}},
       {{"wind.wnd", 1031, "2003300  -3.000"}},
       "\"wind.wnd\", line 1031, value \"-3\": the day's wind speed of a gauge"},
      {"a negative PET",
       "",
       {{"brenlow.bas", 11, "3               | PET: 3 read from file"},
        {"brenlow.bas", 12, "basin.pet      | daily PET file (blank: none)"},
        {"basin.pet", 0, daily_series("Daily PET, mm", 2.5f, true)}},
       {{"basin.pet", 781, "2003 50 -1.0"}},
       "\"basin.pet\", line 781, value \"-1\": the day's potential evapotranspiration of the "
       "basin"},
      {"a date of the PET file out of step",
       "",
       {{"brenlow.bas", 11, "3               | PET: 3 read from file"},
        {"brenlow.bas", 12, "basin.pet      | daily PET file (blank: none)"},
        {"basin.pet", 0, daily_series("Daily PET, mm", 2.5f, true)}},
       {{"basin.pet", 1001, "2003271  2.5"}},
       "\"basin.pet\", line 1001, value \"day 271 of 2003\""},
  };
  expect_refused_before_the_first_day(cases);
}

// The record files of the command table and a reservoir's measured
// outflow, in the same way.
TEST_F(DayFileReadThrough, AFaultInTheLastYearOfARecordFileIsRefusedBeforeTheFirstDay) {
  const Case cases[] = {
      // The line of day 150 of 2003 (line 886) left out of the daily record.
      {"a day of a daily record left out",
       "",
       {},
       {{"sorrel.day", 886, ""}},
       "\"sorrel.day\", line 886, value \"day 151 of 2003\": the line stands for day 150 of 2003"},
      // Hour 5 of day 120 of 2003: line 6 + 849 x 24 + 6 = 20388.
      {"an hourly record line dated a day late",
       "",
       {{"brenlow.cfg", 32, " hourly        6    16     1               6.4"},
        {"brenlow.cfg", 33, "          sorrel.hr"},
        {"sorrel.hr", 0, hourly_record_file()}},
       {{"sorrel.hr", 20388,
         "121 2003  5 110.0 0.0007 0.05 0.006 0.4 0.006 0.002 0.005 0.26 1.5 0.0003 0.0 0.0 "
         "1.2e+08 3.1e+08 0.0 0.0 0.0"}},
       "\"sorrel.hr\", line 20388, value \"day 121 of 2003\": the line stands for day 120 of "
       "2003"},
      // The record of day 100 of 2003 (line 839) dated day 99, as the line
      // before it.
      {"an inflow record out of order",
       "",
       {},
       {{"headwater.inf", 839, " 99 2003 2446.8 0.007794 0.5340 0.0633 6.672 0.0734"}},
       "\"headwater.inf\", line 839, value \"day 99 of 2003\": the record is dated on or before "
       "the day already simulated"},
      // In operation from July 2002: days 182 to 365 of 2002 and the 365 of
      // 2003, 549 lines; 548 leave out the last day.
      {"a reservoir outflow one day short",
       "",
       {{"millpond.resv", 3, "7               | first month of operation"},
        {"millpond.resv", 4, "2002            | first year of operation"},
        {"millpond.resv", 14, "3               | outflow method: 3 measured daily outflow"},
        {"millpond.resv", 32, "outflow.day    | daily outflow file (outflow method 3 only)"},
        {"outflow.day", 0, outflow_file(549)}},
       {{"outflow.day", 0, outflow_file(548)}},
       "\"outflow.day\", value \"day 365 of 2003\": the file ends (after line 549) before the "
       "outflow of this day, on which reservoir 1 operates"},
      {"a negative reservoir outflow in 2003",
       "",
       {{"millpond.resv", 3, "7               | first month of operation"},
        {"millpond.resv", 4, "2002            | first year of operation"},
        {"millpond.resv", 14, "3               | outflow method: 3 measured daily outflow"},
        {"millpond.resv", 32, "outflow.day    | daily outflow file (outflow method 3 only)"},
        {"outflow.day", 0, outflow_file(549)}},
       {{"outflow.day", 500, "   -1.50"}},
       "\"outflow.day\", line 500, value \"-1.5\": the measured mean daily outflow, m3/s"},
  };
  expect_refused_before_the_first_day(cases);
}

namespace {

struct MeaningCase {
  const char* what;
  std::vector<Edit> edits;  // as a gauge may write it
  std::vector<Edit> plain;  // the same meaning written plainly
  const char* warning;      // on the console ("" for none)
};

}  // namespace

// A temperature pair summing to 0 is a gap, both values generated, as the
// pair written -99.0 and -99.0; a humidity of 1.1 is taken as 0.99 (with a
// warning); each runs as its plain meaning, which differs from the
// example's (the value did something).
TEST_F(DayFileReadThrough, AGaugeValueGivenAMeaningRunsAsThatMeaningWrittenPlainly) {
  // 10 January 2001 (line 14): gauge 1 read -11.8 and -24.6.
  const Edit missing_pair = {"gauges.tmp", 14, "2001 10-99.0-99.0-12.1-26.0"};
  const std::vector<Edit> humidity_file = {
      {"file.cio", 27, humidity_cio[0]},
      {"file.cio", 28, humidity_cio[1]},
      {"file.cio", 43, humidity_cio[2]},
      {"humid.hmd", 0, daily_series("Relative humidity, fraction", 0.7f)}};
  auto with = [](std::vector<Edit> edits, const Edit& e) {
    edits.push_back(e);
    return edits;
  };
  const MeaningCase cases[] = {
      {"a pair of 0.0 and 0.0",
       {{"gauges.tmp", 14, "2001 10  0.0  0.0-12.1-26.0"}},
       {missing_pair},
       ""},
      {"a pair of 5.0 and -5.0",
       {{"gauges.tmp", 14, "2001 10  5.0 -5.0-12.1-26.0"}},
       {missing_pair},
       ""},
      {"a pair of -5.0 and 5.0",
       {{"gauges.tmp", 14, "2001 10 -5.0  5.0-12.1-26.0"}},
       {missing_pair},
       ""},
      // Day 200 of 2001 (line 201).
      {"a humidity of 1.1", with(humidity_file, {"humid.hmd", 201, "2001200   1.100"}),
       with(humidity_file, {"humid.hmd", 201, "2001200   0.990"}),
       " Warning: file \"humid.hmd\", line 201, value \"1.1\": the day's relative humidity of a "
       "gauge, a fraction (below -97: a gap; otherwise held within 0.01 to 0.99) (columns 8-15) "
       "lies above 1, beyond saturated air; the daily weather takes it as 0.99"},
  };
  copy_example();
  ASSERT_EQ(run_molv(), 0) << console_;
  const std::map<std::string, std::string> example = daily_tables();
  for (const MeaningCase& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example();
    for (const Edit& e : c.plain) apply(e);
    ASSERT_EQ(run_molv(), 0) << console_;
    const std::map<std::string, std::string> plain = daily_tables();
    copy_example();
    for (const Edit& e : c.edits) apply(e);
    ASSERT_EQ(run_molv(), 0) << console_;
    if (*c.warning != '\0') {
      EXPECT_NE(console_.find(c.warning), std::string::npos) << console_;
    }
    const std::map<std::string, std::string> tables = daily_tables();
    EXPECT_NE(tables.at("output.hru"), example.at("output.hru"));
    for (const auto& [name, text] : plain) EXPECT_EQ(tables.at(name), text) << name;
  }
}
