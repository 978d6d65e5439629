/*
 * Walks the calendar of the whole run without simulating it, so that each day's weather, inflow
 * records and measured reservoir outflow are read and checked in advance. The readers work from
 * the global calendar, current command and first-call flags, so the walk sets these as it goes.
 * Copies taken before the first day are put back after the last, and the files are rewound. An
 * input error leaves by exception, without that restoring.
 */
#include "runs/check_input_series.hpp"

#include <cstdint>
#include <vector>

#include "common/numeric.hpp"
#include "routing/reservoir_processes.hpp"
#include "routing/route_reservoir.hpp"
#include "runs/rewind_input_series.hpp"
#include "simulation/measured_weather.hpp"
#include "simulation/record_commands.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t measured_outflow_method = 3;

// The calendar and the command of the model state that the readers use,
// kept to be put back after the read-through.
struct Calendar {
  // The initialisers copy the globals at the moment a Calendar is created, so it has to be created
  // before the walk changes them. A field added here also needs its line in put_back.
  int32_t year = cur_year;
  int32_t sim_year = cur_sim_year;
  int32_t index = cur_index;
  int32_t day = cur_day;
  int32_t month = cur_month;
  int32_t start_day = year_start_day;
  int32_t nonleap = nonleap_flag;
  int32_t cmd_icode = cur_cmd_icode;
  int32_t cmd_ic = cur_cmd_ic;
  int32_t cmd_inum1 = cur_cmd_inum1;
  int32_t cmd_inum2 = cur_cmd_inum2;
  int32_t cmd_inum3 = cur_cmd_inum3;
  float cmd_real_arg = cur_cmd_real_arg;
  int32_t cmd_gis_code = cur_cmd_gis_code;

  void put_back() const {
    cur_year = year;
    cur_sim_year = sim_year;
    cur_index = index;
    cur_day = day;
    cur_month = month;
    year_start_day = start_day;
    nonleap_flag = nonleap;
    cur_cmd_icode = cmd_icode;
    cur_cmd_ic = cmd_ic;
    cur_cmd_inum1 = cmd_inum1;
    cur_cmd_inum2 = cmd_inum2;
    cur_cmd_inum3 = cmd_inum3;
    cur_cmd_real_arg = cmd_real_arg;
    cur_cmd_gis_code = cmd_gis_code;
  }
};

// The record readers' flags and pending inflow records, kept to be put
// back after the read-through.
struct RecordReaders {
  std::vector<int32_t> hourly_first;
  std::vector<int32_t> daily_first;
  std::vector<int32_t> ext_first;
  std::vector<int32_t> ext_day;
  std::vector<int32_t> ext_year;
  std::vector<float> ext_loads;  // six per record

  template <class A>
  static void keep(const A& a, std::vector<typename A::value_type>& v) {
    v.assign(a.begin(), a.end());
  }
  template <class A>
  static void put(A& a, const std::vector<typename A::value_type>& v) {
    // Relies on the array having the size it had when kept, as the vector is read without a bounds
    // check.
    std::size_t k = 0;
    for (auto& x : a) x = v[k++];
  }

  void keep_all() {
    keep(rec_hourly_first_call, hourly_first);
    keep(rec_daily_first_call, daily_first);
    keep(rec_ext_first_call, ext_first);
    keep(rec_ext_day, ext_day);
    keep(rec_ext_year, ext_year);
    // The six arrays are stored end to end, not record by record: with 10 records each, element 10
    // is the first sediment load. Clearing first keeps a repeated call from appending a second
    // set.
    ext_loads.clear();
    for (const Array<float, 1>* a : inflow_loads())
      ext_loads.insert(ext_loads.end(), a->begin(), a->end());
  }
  void put_back() const {
    put(rec_hourly_first_call, hourly_first);
    put(rec_daily_first_call, daily_first);
    put(rec_ext_first_call, ext_first);
    put(rec_ext_day, ext_day);
    put(rec_ext_year, ext_year);
    std::size_t k = 0;
    for (Array<float, 1>* a : inflow_loads())
      for (float& x : *a) x = ext_loads[k++];
  }
  // Keeping and putting back both go through this list, so its order decides which array a stored
  // value returns to.
  static std::array<Array<float, 1>*, 6> inflow_loads() {
    return {&rec_ext_flow_m3, &rec_ext_sed_t,  &rec_ext_orgn_kg,
            &rec_ext_orgp_kg, &rec_ext_no3_kg, &rec_ext_minp_kg};
  }
};

bool is_day_by_day_record(int32_t code) {
  return code == command_code::hourly_record || code == command_code::daily_record ||
         code == command_code::external_inflow;
}

// One day of the period: the files of every kind read on it.
void check_day(WeatherReadThrough& weather, bool gauges_read) {
  check_weather_records_of_day(weather, gauges_read);

  const int32_t rows = cmd_icode.extent(1);
  for (int32_t j = 1; j <= rows; ++j) {
    const int32_t code = cmd_icode(j);
    if (is_day_by_day_record(code)) {
      // The current command is set before the reader is called, as the reader may look there for
      // its record.
      cur_cmd_icode = code;
      cur_cmd_ic = cmd_ic(j);
      cur_cmd_inum1 = cmd_inum1(j);
      check_record_file_of_day(code, cmd_inum1(j));
    } else if (code == command_code::reservoir) {
      const int32_t r = cmd_inum1(j);
      // A reservoir number outside the array is passed over here, before it can be used as an
      // index.
      if (r < 1 || r > res_outflow_method.extent(1)) continue;
      // The outflow file starts on the first day of operation, so reading it any earlier would
      // shift its lines against the days.
      if (res_outflow_method(r) == measured_outflow_method && reservoir_in_operation(r))
        check_measured_outflow_of_day(r);
    }
  }
}

}  // namespace

void check_input_series() {
  const Calendar calendar;
  RecordReaders readers;
  readers.keep_all();
  WeatherReadThrough weather;

  // The days of the period as the run simulates them.
  const int32_t years = num_sim_years;
  // Taken before the loop, which overwrites cur_year on each pass.
  const int32_t first_year = cur_year;
  bool forecast = false;
  for (int32_t sim_year = 1; sim_year <= years; ++sim_year) {
    cur_sim_year = sim_year;
    cur_year = first_year + sim_year - 1;
    nonleap_flag = cur_year % 4 == 0 ? 0 : 1;
    const int32_t start_day = sim_year == 1 && first_year_start_day >= 1 ? first_year_start_day : 1;
    // A last year without a set end day runs to 366 - 0 = 366 in 2000 and to 366 - 1 = 365 in
    // 2001.
    const int32_t end_day =
        sim_year == years && last_year_end_day >= 1 ? last_year_end_day : 366 - nonleap_flag;
    year_start_day = start_day;
    for (int32_t day = start_day; day <= end_day; ++day) {
      cur_index = day;
      cur_day = day;
      // The month has to be current before check_day, because reservoir_in_operation compares it
      // with the start month.
      compute_month_from_day_of_year();
      // From the first day of a forecast period on, the weather is
      // generated and the gauge files are read no further.
      if (forecast_start_year == cur_year && forecast_start_day == cur_index) forecast = true;
      check_day(weather, !forecast);
    }
  }

  report_weather_read_through(weather);
  // The starting calendar is back in place before the files are rewound, so the rewinding does not
  // see the last day of the walk.
  calendar.put_back();
  readers.put_back();
  rewind_input_series();
  calendar.put_back();  // the rewinding walks the command table
}

}  // namespace molv
