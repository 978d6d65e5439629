// Measured weather: the gauge files' headers, the search for the first
// simulated day and the date of every later record, the gap rule of each
// kind (generated once per subbasin), sub-daily records by the clock, and
// the numbering of gauges across files.
#include "simulation/measured_weather.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/random_streams.hpp"
#include "simulation/weather_generator.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/weather_test_fixture.hpp"

using namespace molv;

namespace {

std::string format_line(const char* fmt, int32_t year, int32_t day, float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, year, day, static_cast<double>(v));
  return buf;
}

// A daily precipitation record of one gauge.
std::string pcp(int32_t year, int32_t day, float mm) {
  return format_line("%4d%3d%5.1f\n", year, day, mm);
}

// A radiation, humidity or wind record of one gauge.
std::string single(int32_t year, int32_t day, float v) {
  return format_line("%4d%3d%8.3f\n", year, day, v);
}

std::string tmp(int32_t year, int32_t day, float tmax, float tmin) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d%3d%5.1f%5.1f\n", year, day, static_cast<double>(tmax),
                static_cast<double>(tmin));
  return buf;
}

// A timed sub-daily record of one gauge.
std::string timed(int32_t year, int32_t day, int32_t hour, int32_t minute, float mm) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d%3d%2d:%02d%5.1f\n", year, day, hour, minute,
                static_cast<double>(mm));
  return buf;
}

std::string date_only(int32_t year, int32_t day, float mm) {
  return format_line("%4d%3d     %5.1f\n", year, day, mm);
}

const char* const kPcpHeader = "rain\ngauge\ncolumns\n        292\n";
const char* const kSubdailyHeader = "rain\ngauge\ncolumns\n             292\n";
const char* const kTmpHeader = "temperature\ngauge\ncolumns\n        371\n";

class MeasuredWeather : public molv::testing::WeatherTest {
 protected:
  // One precipitation file "rain.pcp" (daily layout unless sub-daily).
  void use_precipitation_file(const std::string& records, bool subdaily = false) {
    write_file("rain.pcp", std::string(subdaily ? kSubdailyHeader : kPcpHeader) + records);
    pcp_file_names(1) = "rain.pcp";
    precip_source = 1;
    open_measured_weather_files();
  }

  // Simulates the weather readers' days `first` to `last` of 2001, calling
  // `read` once a day.
  static void run_days(int32_t first, int32_t last, const std::function<void()>& read) {
    for (int32_t day = first; day <= last; ++day) {
      molv::testing::start_day(2001, day);
      read();
    }
  }

  static InputError error_of(const std::function<void()>& f) {
    try {
      f();
    } catch (const InputError& e) {
      return e;
    }
    ADD_FAILURE() << "no input error";
    return InputError("", 0, "", "");
  }

  // The streams as set-up leaves them, for a generator's reference values.
  static void reseed() {
    init_random_streams();
    reset_peak_time_seed();
    for (int32_t j = 1; j <= max_hrus; ++j) hru_wet_state(j) = 1;
    hru_residuals_prev.fill(0.0f);
  }
};

TEST_F(MeasuredWeather, OpeningReadsTheGaugeElevationsOfEachLayout) {
  struct Case {
    const char* what;
    int32_t option;
    const char* pcp_header;
  };
  const Case cases[] = {{"daily rainfall", 0, kPcpHeader},
                        {"sub-daily rainfall", 2, kSubdailyHeader}};
  for (const Case& c : cases) {
    rain_runoff_routing_option = c.option;
    write_file("rain.pcp", c.pcp_header);
    write_file("air.tmp", kTmpHeader);
    write_file("sun.slr", "radiation\n");
    pcp_file_names(1) = "rain.pcp";
    tmp_file_names(1) = "air.tmp";
    solar_file_name = "sun.slr";
    gage_pcp_elev_m(1) = 0;
    gage_tmp_elev_m(1) = 0;
    open_measured_weather_files();
    EXPECT_EQ(gage_pcp_elev_m(1), 292) << c.what;
    EXPECT_EQ(gage_tmp_elev_m(1), 371) << c.what;
    EXPECT_TRUE(solar_radiation_file().is_open()) << c.what;
    EXPECT_EQ(solar_radiation_file().line_number(), 1) << c.what;
    EXPECT_FALSE(humidity_file().is_open()) << c.what;  // not named
    EXPECT_FALSE(wind_speed_file().is_open()) << c.what;
    close_measured_weather_files();
  }
  humidity_file_name = "damp.hmd";  // named, not there
  const InputError e = error_of([] { open_measured_weather_files(); });
  EXPECT_EQ(e.file(), "damp.hmd");
}

TEST_F(MeasuredWeather, DailyPrecipitationFromTheFirstSimulatedDayOn) {
  // Blank lines and earlier records before the start are passed over.
  use_precipitation_file("\n" + pcp(2000, 365, 5.0f) + pcp(2000, 366, 6.0f) + "\n" +
                         pcp(2001, 1, 1.5f) + pcp(2001, 2, 0.0f) + pcp(2001, 3, 22.4f));
  const float expected[] = {1.5f, 0.0f, 22.4f};
  for (int32_t day = 1; day <= 3; ++day) {
    molv::testing::start_day(2001, day);
    read_measured_precipitation();
    EXPECT_EQ(hru_precipitation(), std::vector<float>(6, expected[day - 1])) << "day " << day;
    // Daily rain with the curve number: no steps, no hours.
    EXPECT_EQ(hru_hourly_precip(1, 12), 0.0f);
  }
}

TEST_F(MeasuredWeather, EveryRecordMustCarryTheDayItIsReadFor) {
  struct Case {
    const char* what;
    std::string records;
    int32_t days;  // the error comes on this day
    int32_t line;
    const char* value;
    const char* detail;  // part of the message
  };
  const Case cases[] = {
      {"the file ends before the first day", pcp(2000, 364, 1.0f) + pcp(2000, 365, 1.0f), 1, 0,
       "day 1 of 2001", "ends"},
      {"the first day is not in the file", pcp(2000, 366, 1.0f) + pcp(2001, 2, 1.0f), 1, 6,
       "day 2 of 2001", "pass over day 1 of 2001"},
      {"a day is missing", pcp(2001, 1, 1.0f) + pcp(2001, 2, 1.0f) + pcp(2001, 4, 1.0f), 3, 7,
       "day 4 of 2001", "missing"},
      {"a record out of order", pcp(2001, 1, 1.0f) + pcp(2001, 2, 1.0f) + pcp(2001, 1, 1.0f), 3, 7,
       "day 1 of 2001", "out of order"},
      {"a record of another year", pcp(2001, 1, 1.0f) + pcp(2002, 2, 1.0f), 2, 6, "day 2 of 2002",
       "missing"},
      {"a blank line during the run", pcp(2001, 1, 1.0f) + "\n" + pcp(2001, 2, 1.0f), 2, 6, "",
       "blank line"},
      {"the file ends during the run", pcp(2001, 1, 1.0f) + pcp(2001, 2, 1.0f), 3, 0,
       "day 3 of 2001", "ends"},
  };
  for (const Case& c : cases) {
    use_precipitation_file(c.records);
    pcp_file_first_call(1) = 1;
    if (c.days > 1) run_days(1, c.days - 1, [] { read_measured_precipitation(); });
    molv::testing::start_day(2001, c.days);
    const InputError e = error_of([] { read_measured_precipitation(); });
    EXPECT_EQ(e.file(), "rain.pcp") << c.what;
    EXPECT_EQ(e.line(), c.line) << c.what;
    EXPECT_EQ(e.value(), c.value) << c.what;
    EXPECT_NE(e.detail().find(c.detail), std::string::npos) << c.what << ": " << e.detail();
    close_measured_weather_files();
  }
}

TEST_F(MeasuredWeather, APrecipitationGapIsGeneratedOncePerSubbasin) {
  // Reference amounts: the generator for the first HRU of each subbasin.
  int32_t first = 1;
  int32_t fourth = 4;
  hru_wet_state(1) = hru_wet_state(4) = 2;  // yesterday wet: the likelier wet day
  generate_precipitation(first);
  generate_precipitation(fourth);
  const float generated_1 = hru_precip(1);
  const float generated_4 = hru_precip(4);
  reseed();
  hru_wet_state(1) = hru_wet_state(4) = 2;
  const int32_t seeds_of_hru_2 = hru_random_seeds(1, 2);

  use_precipitation_file(pcp(2001, 1, -99.0f) + pcp(2001, 2, -97.0f));
  molv::testing::start_day(2001, 1);
  read_measured_precipitation();
  EXPECT_EQ(hru_precipitation(), (std::vector<float>{generated_1, generated_1, generated_1,
                                                     generated_4, generated_4, generated_4}));
  EXPECT_EQ(hru_random_seeds(1, 2), seeds_of_hru_2);  // nothing drawn for HRU 2

  // -97.0 is a value, not a gap (the driver later limits it to 0).
  molv::testing::start_day(2001, 2);
  read_measured_precipitation();
  EXPECT_EQ(hru_precipitation(), std::vector<float>(6, -97.0f));
}

TEST_F(MeasuredWeather, DailyGreenAndAmptSpreadsMeasuredAndGeneratedRain) {
  rain_runoff_routing_option = routing_option::daily_green_ampt;
  molv::testing::set_subdaily_steps(60);
  use_precipitation_file(pcp(2001, 1, 12.5f) + pcp(2001, 2, 0.0f) + pcp(2001, 3, -99.0f));
  for (int32_t day = 1; day <= 3; ++day) {
    molv::testing::start_day(2001, day);
    if (day == 3) {
      for (int32_t s : {1, 2})
        for (int32_t m = 1; m <= 12; ++m) wgn_wet_probabilities(1, m, s) = 1.0f;  // surely wet
    }
    read_measured_precipitation();
    for (int32_t j = 1; j <= num_hrus; ++j) {
      float steps = 0.0f;
      float hours = 0.0f;
      for (int32_t k = 1; k <= 24; ++k) {
        steps += hru_substep_precip(j, k);
        hours += hru_hourly_precip(j, k);
      }
      EXPECT_NEAR(steps, hru_precip(j), 1e-4f) << "day " << day << ", HRU " << j;
      EXPECT_NEAR(hours, hru_precip(j), 1e-4f) << "day " << day << ", HRU " << j;
    }
  }
  EXPECT_GE(hru_precip(1), 0.1f);  // day 3: a generated wet day
}

// A pair that sums to 0 is how a file without the gap mark leaves a day
// out: both values are generated, in either order of the signs.
TEST_F(MeasuredWeather, ATemperatureGapIsBelowMinus97OrAPairSummingToZero) {
  struct Case {
    const char* what;
    float tmax, tmin;
    bool measured;
  };
  const Case cases[] = {
      {"an ordinary day", 14.0f, 3.5f, true},
      {"both 0 (sum 0)", 0.0f, 0.0f, false},
      {"5 and -5 (sum 0)", 5.0f, -5.0f, false},
      {"-5 and 5 (sum 0, minimum above maximum)", -5.0f, 5.0f, false},
      {"0.1 and 0 (sum 0.1)", 0.1f, 0.0f, true},
      {"-90 is a value", -90.0f, -90.0f, true},
      {"maximum missing", -98.0f, 12.0f, false},
      {"minimum missing", 12.0f, -99.0f, false},
  };
  for (const Case& c : cases) {
    // Reference values of the generator for the first HRU of each subbasin.
    reseed();
    float ref_max[2], ref_min[2];
    for (int32_t k = 0; k < 2; ++k) {
      int32_t hru = 1 + 3 * k;
      generate_weather_residuals(hru);
      generate_air_temperature(hru);
      ref_max[k] = hru_tmax(hru);
      ref_min[k] = hru_tmin(hru);
    }
    reseed();
    molv::testing::start_day(2001, 1);
    write_file("air.tmp", std::string(kTmpHeader) + tmp(2001, 1, c.tmax, c.tmin));
    tmp_file_names(1) = "air.tmp";
    temperature_source = 1;
    tmp_file_first_call(1) = 1;
    open_measured_weather_files();
    read_measured_temperature();
    for (int32_t j = 1; j <= num_hrus; ++j) {
      const int32_t k = (j - 1) / 3;
      EXPECT_EQ(hru_tmax(j), c.measured ? c.tmax : ref_max[k]) << c.what << ", HRU " << j;
      EXPECT_EQ(hru_tmin(j), c.measured ? c.tmin : ref_min[k]) << c.what << ", HRU " << j;
      // The residuals advance for every HRU, gap or not.
      EXPECT_NE(hru_residuals_prev(1, j), 0.0f) << c.what << ", HRU " << j;
    }
    close_measured_weather_files();
  }
  // -97 is no gap, and no temperature the air can have: refused at its
  // line.
  reseed();
  molv::testing::start_day(2001, 1);
  write_file("air.tmp", std::string(kTmpHeader) + tmp(2001, 1, 12.0f, -97.0f));
  tmp_file_names(1) = "air.tmp";
  temperature_source = 1;
  tmp_file_first_call(1) = 1;
  open_measured_weather_files();
  try {
    read_measured_temperature();
    ADD_FAILURE() << "-97 taken";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "air.tmp");
    EXPECT_EQ(e.line(), 5);
    EXPECT_EQ(e.value(), "-97");
  }
  close_measured_weather_files();
}

TEST_F(MeasuredWeather, RadiationHumidityAndWindTakeTheGaugeOrTheGenerator) {
  struct Kind {
    const char* what;
    FixedText<13>* name;
    int32_t* first_call;
    std::function<void()> read;
    std::function<void(int32_t&)> generate;
    Array<float, 1>* hru_value;
  };
  const Kind kinds[] = {
      {"solar radiation", &solar_file_name, &solar_reader_first_call,
       [] { read_measured_solar_radiation(); },
       [](int32_t& j) {
         compute_solar_geometry(j);
         generate_solar_radiation(j);
       },
       &hru_solar},
      {"relative humidity", &humidity_file_name, &humidity_reader_first_call,
       [] { read_measured_humidity(); }, [](int32_t& j) { generate_relative_humidity(j); },
       &hru_rel_humidity},
      {"wind speed", &wind_file_name, &wind_reader_first_call, [] { read_measured_wind_speed(); },
       [](int32_t& j) { generate_wind_speed(j); }, &hru_wind},
  };
  // The subbasins on the equator, where 1 January brings 36 MJ/m2 to the
  // top of the atmosphere.
  for (int32_t s = 1; s <= num_subbasins; ++s) {
    sub_latitude_deg(s) = 0.0f;
    sub_lat_sin(s) = 0.0f;
    sub_lat_cos(s) = 1.0f;
  }
  for (const Kind& k : kinds) {
    // Day 1 measured, day 2 a gap, day 3 -97 (a value).
    write_file("gauge.dat", "title\n" + single(2001, 1, 0.9f) + single(2001, 2, -99.0f) +
                                single(2001, 3, -97.0f));
    solar_file_name = humidity_file_name = wind_file_name = FixedText<13>();
    *k.name = "gauge.dat";
    *k.first_call = 1;
    open_measured_weather_files();

    molv::testing::start_day(2001, 1);
    k.read();
    for (int32_t j = 1; j <= num_hrus; ++j) EXPECT_EQ((*k.hru_value)(j), 0.9f) << k.what;

    // Reference values of day 2 for the first HRU of each subbasin, from
    // the streams as they stand.
    molv::testing::start_day(2001, 2);
    std::vector<int32_t> seeds(hru_random_seeds.begin(), hru_random_seeds.end());
    float ref[2];
    for (int32_t s = 0; s < 2; ++s) {
      int32_t hru = 1 + 3 * s;
      k.generate(hru);
      ref[s] = (*k.hru_value)(hru);
    }
    std::copy(seeds.begin(), seeds.end(), hru_random_seeds.begin());
    molv::testing::start_day(2001, 2);
    k.read();
    for (int32_t j = 1; j <= num_hrus; ++j)
      EXPECT_EQ((*k.hru_value)(j), ref[(j - 1) / 3]) << k.what << ", HRU " << j;

    // -97 is no gap: a value, which the driver limits to 0 or more
    // (radiation) or 0.01 to 0.99 (humidity); a wind speed below 0 that is
    // not a gap is refused, naming the record.
    molv::testing::start_day(2001, 3);
    if (k.name == &wind_file_name) {
      const InputError e = error_of(k.read);
      EXPECT_EQ(e.file(), "gauge.dat");
      EXPECT_EQ(e.line(), 4);
      EXPECT_EQ(e.value(), "-97");
      EXPECT_NE(e.detail().find("(columns 8-15) must be from 0 to 100 m/s"), std::string::npos)
          << e.detail();
      close_measured_weather_files();
      continue;
    }
    k.read();
    for (int32_t j = 1; j <= num_hrus; ++j) EXPECT_EQ((*k.hru_value)(j), -97.0f) << k.what;
    if (k.name == &solar_file_name) {
      // The solar geometry of every HRU, not only of each subbasin's first.
      for (int32_t j = 1; j <= num_hrus; ++j) EXPECT_GT(hru_day_length_h(j), 8.0f) << j;
    }
    close_measured_weather_files();
  }
}

// At latitude 70 the sun does not rise on 1 January (declination -23.2
// degrees: tan 23.2 x tan 70 = 1.18 > 1), so the top of the atmosphere
// receives 0 MJ/m2; a measured day is taken up to 1 MJ/m2 of light of the
// set sun. A humidity is a fraction up to 1.2 (the daily weather holds it
// to 0.99); above that it is no fraction.
TEST_F(MeasuredWeather, RadiationOfASetSunAndHumidityAboveSaturationAreTakenUpToTheirBounds) {
  for (int32_t s = 1; s <= num_subbasins; ++s) {
    sub_latitude_deg(s) = 70.0f;
    sub_lat_sin(s) = std::sin(70.0f * 3.14159265f / 180.0f);
    sub_lat_cos(s) = std::cos(70.0f * 3.14159265f / 180.0f);
  }
  struct Case {
    const char* what;
    bool solar;
    float value;
    bool taken;
  };
  const Case cases[] = {
      {"0.03 MJ/m2 in the polar night", true, 0.03f, true},
      {"1 MJ/m2 in the polar night", true, 1.0f, true},
      {"1.01 MJ/m2 in the polar night", true, 1.01f, false},
      {"a humidity of 1.2", false, 1.2f, true},
      {"a humidity of 1.201", false, 1.201f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("gauge.dat", "title\n" + single(2001, 1, c.value));
    solar_file_name = humidity_file_name = wind_file_name = FixedText<13>();
    (c.solar ? solar_file_name : humidity_file_name) = "gauge.dat";
    solar_reader_first_call = humidity_reader_first_call = 1;
    open_measured_weather_files();
    molv::testing::start_day(2001, 1);
    const std::function<void()> read = c.solar
                                           ? std::function<void()>(read_measured_solar_radiation)
                                           : std::function<void()>(read_measured_humidity);
    if (c.taken) {
      read();
      const Array<float, 1>& taken = c.solar ? hru_solar : hru_rel_humidity;
      for (int32_t j = 1; j <= num_hrus; ++j) EXPECT_EQ(taken(j), c.value) << "HRU " << j;
    } else {
      const InputError e = error_of(read);
      EXPECT_EQ(e.file(), "gauge.dat");
      EXPECT_EQ(e.line(), 2);
      const char* bound = c.solar ? "top of the atmosphere over subbasin 1, 0 MJ/m2 (latitude 70"
                                  : "at most 1.2 (1.201: a percentage?)";
      EXPECT_NE(e.detail().find(bound), std::string::npos) << e.detail();
    }
    close_measured_weather_files();
  }
}

TEST_F(MeasuredWeather, AMeasuredKindNeedsItsFile) {
  struct Case {
    const char* what;
    std::function<void()> read;
    int32_t line;
  };
  const Case cases[] = {
      {"precipitation", [] { read_measured_precipitation(); }, 35},
      {"temperature", [] { read_measured_temperature(); }, 39},
      {"solar radiation", [] { read_measured_solar_radiation(); }, 42},
      {"relative humidity", [] { read_measured_humidity(); }, 43},
      {"wind speed", [] { read_measured_wind_speed(); }, 44},
  };
  open_measured_weather_files();  // nothing is named
  for (const Case& c : cases) {
    const InputError e = error_of(c.read);
    EXPECT_EQ(e.file(), "file.cio") << c.what;
    EXPECT_EQ(e.line(), c.line) << c.what;
  }
}

TEST_F(MeasuredWeather, GaugesAreNumberedAcrossTheFiles) {
  // Two files of 10 gauges each and 15 gauges in all: the first file holds
  // gauges 1 to 10, the second gauges 11 to 15. The gauge tables of the
  // test state hold one gauge; the readers' own tables follow max_gages.
  struct GaugeRoom {
    int32_t saved = max_gages;
    GaugeRoom() { max_gages = 16; }
    ~GaugeRoom() { max_gages = saved; }
  } room;
  num_pcp_files = 2;
  pcp_gages_per_file = 10;
  num_pcp_gages = 15;
  // Gauge g records g mm, on days 1 and 2.
  auto records = [](int32_t first_gauge, int32_t last_gauge) {
    std::string text = "a\nb\nc\nelevations\n";
    for (int32_t day = 1; day <= 2; ++day) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%4d%3d", 2001, day);
      text += buf;
      for (int32_t g = first_gauge; g <= last_gauge; ++g) {
        std::snprintf(buf, sizeof buf, "%5.1f", static_cast<double>(g));
        text += buf;
      }
      text += "\n";
    }
    return text;
  };
  write_file("one.pcp", records(1, 10));
  write_file("two.pcp", records(11, 15));
  precipitation_file(1).open("one.pcp");
  precipitation_file(1).skip_lines(4);
  precipitation_file(2).open("two.pcp");
  precipitation_file(2).skip_lines(4);
  precip_source = 1;
  sub_pcp_gage(1) = 12;  // the second column of the second file
  sub_pcp_gage(2) = 3;

  molv::testing::start_day(2001, 1);
  read_measured_precipitation();
  EXPECT_EQ(hru_precipitation(), (std::vector<float>{12.0f, 12.0f, 12.0f, 3.0f, 3.0f, 3.0f}));

  // A gauge that no file holds.
  sub_pcp_gage(2) = 16;
  molv::testing::start_day(2001, 2);
  const InputError e = error_of([] { read_measured_precipitation(); });
  EXPECT_EQ(e.file(), "two.pcp");
  EXPECT_EQ(e.value(), "16");
}

TEST_F(MeasuredWeather, ExampleHourlyRecordsAddUpToTheDailyRecords) {
  const std::filesystem::path examples = std::filesystem::path(MOLV_SOURCE_DIR) / "examples";
  std::filesystem::copy_file(examples / "gauges.pcp", "gauges.pcp");
  std::filesystem::copy_file(examples / "gauges_hr.pcp", "gauges_hr.pcp");
  precip_source = 1;

  // Gauge 1 by day, 2001 to 2003.
  pcp_file_names(1) = "gauges.pcp";
  open_measured_weather_files();
  std::vector<float> daily;
  for (int32_t year = 2001; year <= 2003; ++year) {
    for (int32_t day = 1; day <= 365; ++day) {
      molv::testing::start_day(year, day);
      read_measured_precipitation();
      daily.push_back(hru_precip(1));
    }
  }
  close_measured_weather_files();

  // The same gauge by the hour.
  rain_runoff_routing_option = routing_option::subdaily_daily_routing;
  molv::testing::set_subdaily_steps(60);
  pcp_file_names(1) = "gauges_hr.pcp";
  pcp_file_first_call(1) = 1;
  open_measured_weather_files();
  EXPECT_EQ(gage_pcp_elev_m(1), 292);
  std::size_t n = 0;
  int32_t wet_days = 0;
  for (int32_t year = 2001; year <= 2003; ++year) {
    for (int32_t day = 1; day <= 365; ++day, ++n) {
      molv::testing::start_day(year, day);
      read_measured_precipitation();
      float steps = 0.0f;
      float hours = 0.0f;
      for (int32_t k = 1; k <= 24; ++k) {
        steps += hru_substep_precip(1, k);
        hours += hru_hourly_precip(1, k);
      }
      const std::string when = std::to_string(day) + "/" + std::to_string(year);
      ASSERT_NEAR(hru_precip(1), daily[n], 0.051f) << when;
      ASSERT_NEAR(steps, hru_precip(1), 1e-3f) << when;
      ASSERT_NEAR(hours, hru_precip(1), 1e-3f) << when;
      if (steps > 0.0f) ++wet_days;
    }
  }
  EXPECT_GT(wet_days, 100);
}

// One day of hourly steps, `first_hour` to `first_hour` + 23, step k
// holding k/10 mm.
std::string hourly_day(int32_t day, int32_t first_hour) {
  std::string s;
  for (int32_t k = 1; k <= 24; ++k)
    s += timed(2001, day, first_hour + k - 1, 0, 0.1f * static_cast<float>(k));
  return s;
}

TEST_F(MeasuredWeather, SubdailyStepsArePlacedByTheirClockHour) {
  rain_runoff_routing_option = routing_option::subdaily_daily_routing;
  molv::testing::set_subdaily_steps(60);
  struct Case {
    const char* what;
    int32_t first_hour;
  };
  const Case cases[] = {{"stamped 00:00 to 23:00", 0}, {"stamped 01:00 to 24:00", 1}};
  for (const Case& c : cases) {
    use_precipitation_file(
        date_only(2000, 366, 3.0f) + hourly_day(1, c.first_hour) + hourly_day(2, c.first_hour),
        true);
    pcp_file_first_call(1) = 1;
    for (int32_t day = 1; day <= 2; ++day) {
      molv::testing::start_day(2001, day);
      read_measured_precipitation();
      EXPECT_NEAR(hru_precip(1), 30.0f, 1e-4f) << c.what;  // 0.1 + 0.2 + ... + 2.4
      float hours = 0.0f;
      for (int32_t h = 1; h <= 24; ++h) {
        hours += hru_hourly_precip(1, h);
        EXPECT_NEAR(hru_substep_precip(1, h), 0.1f * static_cast<float>(h), 1e-5f) << c.what;
      }
      EXPECT_NEAR(hours, 30.0f, 1e-4f) << c.what << ": every step is in an hour";
      if (c.first_hour == 0) {
        // Hour h + 1 holds the record stamped h:00, on the first day too.
        for (int32_t h = 1; h <= 24; ++h)
          EXPECT_NEAR(hru_hourly_precip(1, h), 0.1f * static_cast<float>(h), 1e-5f) << c.what;
      } else {
        // 01:00 is in the second hour; 24:00 closes the day in its last.
        EXPECT_EQ(hru_hourly_precip(1, 1), 0.0f) << c.what;
        EXPECT_NEAR(hru_hourly_precip(1, 2), 0.1f, 1e-5f) << c.what;
        EXPECT_NEAR(hru_hourly_precip(1, 24), 2.3f + 2.4f, 1e-5f) << c.what;
      }
    }
    close_measured_weather_files();
  }
}

TEST_F(MeasuredWeather, SubdailyDateOnlyRecordsAndGaps) {
  rain_runoff_routing_option = routing_option::subdaily_daily_routing;
  molv::testing::set_subdaily_steps(60);
  // Day 1 and 2: one record for the day; day 3: one step missing.
  std::string day3;
  for (int32_t h = 0; h < 24; ++h) day3 += timed(2001, 3, h, 0, h == 7 ? -99.0f : 0.5f);
  use_precipitation_file(date_only(2001, 1, 8.0f) + date_only(2001, 2, 8.0f) + day3, true);
  for (int32_t day = 1; day <= 2; ++day) {
    molv::testing::start_day(2001, day);
    read_measured_precipitation();
    EXPECT_EQ(hru_precip(1), 8.0f) << "day " << day;
    EXPECT_EQ(hru_substep_precip(1, 1), 0.0f) << "day " << day;
    EXPECT_EQ(hru_hourly_precip(1, 1), 0.0f) << "day " << day;
  }

  // The gap makes the whole day a gap: generated, and spread over the steps.
  for (int32_t s : {1, 2})
    for (int32_t m = 1; m <= 12; ++m) wgn_wet_probabilities(1, m, s) = 1.0f;
  std::vector<int32_t> seeds(hru_random_seeds.begin(), hru_random_seeds.end());
  int32_t first = 1;
  molv::testing::start_day(2001, 3);
  generate_precipitation(first);
  const float generated = hru_precip(1);
  std::copy(seeds.begin(), seeds.end(), hru_random_seeds.begin());
  molv::testing::start_day(2001, 3);
  read_measured_precipitation();
  EXPECT_EQ(hru_precip(1), generated);
  float steps = 0.0f;
  for (int32_t k = 1; k <= 24; ++k) {
    EXPECT_GE(hru_substep_precip(1, k), 0.0f);
    steps += hru_substep_precip(1, k);
  }
  EXPECT_NEAR(steps, generated, 1e-4f);
}

TEST_F(MeasuredWeather, SubdailyRecordErrors) {
  rain_runoff_routing_option = routing_option::subdaily_daily_routing;
  molv::testing::set_subdaily_steps(60);
  struct Case {
    const char* what;
    std::string records;
    int32_t days;  // the error comes on this day
    const char* value;
    const char* detail;
    bool input_std_line;
  };
  std::string short_day;  // 23 steps
  for (int32_t h = 0; h < 23; ++h) short_day += timed(2001, 1, h, 0, 0.0f);
  const Case cases[] = {
      {"a day with too few steps", short_day + hourly_day(2, 0), 1, "day 2 of 2001",
       "Precipitation data dates do not match", true},
      {"a later day out of step", date_only(2001, 1, 0.0f) + date_only(2001, 3, 0.0f), 2,
       "day 3 of 2001", "Precipitation data dates do not match", true},
      {"an hour past 24", timed(2001, 1, 25, 0, 0.0f), 1, "25", "hour", false},
      {"an hour before 0", timed(2001, 1, -1, 0, 0.0f), 1, "-1",
       "the hour of a sub-daily record (columns 8-9) must be an hour from 0 to 24", false},
      {"the file ends before the first day", date_only(2000, 1, 0.0f), 1, "day 1 of 2001", "ends",
       false},
  };
  for (const Case& c : cases) {
    input_std_file.open("input.std");
    use_precipitation_file(c.records, true);
    pcp_file_first_call(1) = 1;
    if (c.days > 1) run_days(1, c.days - 1, [] { read_measured_precipitation(); });
    molv::testing::start_day(2001, c.days);
    const InputError e = error_of([] { read_measured_precipitation(); });
    EXPECT_EQ(e.file(), "rain.pcp") << c.what;
    EXPECT_EQ(e.value(), c.value) << c.what;
    EXPECT_NE(e.detail().find(c.detail), std::string::npos) << c.what << ": " << e.detail();
    input_std_file.close();
    const std::string expected_line =
        "          ERROR: Precipitation data dates do not match for simulation year: 2001 and "
        "julian date: " +
        std::string(c.days < 10 ? "  " : " ") + std::to_string(c.days) + "\n";
    EXPECT_EQ(read_file("input.std"), c.input_std_line ? expected_line : "") << c.what;
    close_measured_weather_files();
  }

  // Sub-daily records need a step length.
  use_precipitation_file(date_only(2001, 1, 0.0f), true);
  subdaily_step_min = 0;
  steps_per_day = 0;
  molv::testing::start_day(2001, 1);
  const InputError e = error_of([] { read_measured_precipitation(); });
  EXPECT_EQ(e.file(), "file.cio");
  EXPECT_EQ(e.line(), 15);
}

}  // namespace
