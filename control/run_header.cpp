/*
 * Takes the clock time and prints the opening text of the run's report files from settings held in
 * the shared model state. Small writers print one block apiece to the TextOutput they are given,
 * and write_run_headers calls them in the order the blocks stand in the files. Option codes become
 * sentences through a table, a switch or a pair of texts, and a code without a text leaves its
 * sentence out instead of stopping the run. Nothing here opens a file, so the targets must be open
 * before write_run_headers runs.
 */
#include "control/run_header.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/file_units.hpp"
#include "control/output_headers.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// One line holding `text` from column `column` (counted from 1).
void write_from_column(TextOutput& out, int32_t column, std::string_view text) {
  // Column 10 gives nine blanks, the same indent as 9X in the layouts, so plain text and formatted
  // lines align. The column must be at least 1: a 0 would become -1 and then a huge unsigned
  // length.
  std::string line(static_cast<std::size_t>(column - 1), ' ');
  line += text;
  out.write_line(line);
}

// Minutes by which local time is ahead of universal time at one instant.
int32_t minutes_ahead_of_universal_time(const std::tm& local, const std::tm& universal) {
  // Within one year the day numbers differ by at most one, so this is -1, 0 or 1 and carries the
  // date change into the minutes.
  int32_t days = local.tm_yday - universal.tm_yday;
  // Across the turn of a year the day numbers of the two years differ.
  if (local.tm_year > universal.tm_year) days = 1;
  if (local.tm_year < universal.tm_year) days = -1;
  // Local 00:30 on 1 January against universal 23:30 on 31 December: days is 1, so 1440 + (0 - 23)
  // * 60 + 0 = 60 minutes ahead. Without the day term the result would be -1380.
  return days * 1440 + (local.tm_hour - universal.tm_hour) * 60 + (local.tm_min - universal.tm_min);
}

// The number of years and the area of the watershed: the lines that follow
// the identification block of "input.std", "output.std" and "output2.std".
const Layout<Int> years_line("(9X,'Number of years in run: ',I4)");
const Layout<Real> area_line("(9X,'Area of watershed: ',F12.3,' km2')");

void write_run_length_and_area(TextOutput& out) {
  out.write(years_line, num_sim_years);
  out.write(area_line, basin_area_km2);
}

const Layout<Int> given_cycles("(9X,'Random number generator cycles: ',I4)");
// The purpose texts are padded to exactly 46 characters to fill A46, which keeps the seeds in one
// column. A new text needs the same width.
const Layout<Text, Int> seed_line("(9X,A46,1X,I14)");

// Prints the cycle count and then one labelled seed per random process. The label goes by position
// k, while the seed is looked up under the stream number that random_stream_order gives for that
// position, so the two orders may differ.
void write_random_seeds(TextOutput& out) {
  // The random processes in the order of random_stream_order.
  static constexpr std::array<std::string_view, 9> purposes = {
      "Initial random number seed: wet/dry day prob  ",
      "Initial random number seed: radiation         ",
      "Initial random number seed: precipitation     ",
      "Initial random number seed: 0.5 hr rainfall   ",
      "Initial random number seed: wind speed        ",
      "Initial random number seed: irrigation        ",
      "Initial random number seed: relative humidity ",
      "Initial random number seed: max temperature   ",
      "Initial random number seed: min temperature   ",
  };

  // Zero cycles gets its own wording, but the seeds are listed in both cases.
  if (random_generator_cycles == 0) {
    write_from_column(out, 10, "Random number generator cycles: 0, use default numbers");
  } else {
    out.write(given_cycles, random_generator_cycles);
  }
  out.write_empty_line();
  for (int32_t k = 1; k <= 9; ++k) {
    const int32_t stream = random_stream_order(k);
    // The stream number comes from data and is used as a 1-based index below, so it is checked
    // against the first dimension first. A bad entry ends the header here with the earlier lines
    // already written.
    if (stream < 1 || stream > hru_random_seeds.extent(1)) {
      throw std::logic_error("random stream order entry " + std::to_string(k) + " is " +
                             std::to_string(stream) + ", which names no random stream");
    }
    // The second index stays at 1, so one seed is shown per process. For k = 3 the label is
    // purposes[2], precipitation, whatever stream number belongs to it.
    out.write(seed_line, purposes[static_cast<std::size_t>(k - 1)], hru_random_seeds(stream, 1));
  }
}

const Layout<Int> subdaily_line("(13X,'Subdaily rainfall data used, summarized every ',I2,'min')");

// Each heading is written whatever the source code is; a code other than 1 or 2 leaves the heading
// with no line below it.
void write_weather_sources(TextOutput& out) {
  out.write_empty_line();
  write_from_column(out, 10, "Precipitation data used in run:");
  if (precip_source == 1) {
    write_from_column(out, 11, "Multiple gages read for watershed");
    // The rainfall time step is reported just for measured gages; simulated precipitation gets no
    // such line. Column 14 below matches the 13X of subdaily_line.
    if (uses_subdaily_rain()) {
      out.write(subdaily_line, subdaily_step_min);
    } else {
      write_from_column(out, 14, "Daily rainfall data used");
    }
  } else if (precip_source == 2) {
    write_from_column(out, 11, "Multiple gages simulated for watershed");
  }

  out.write_empty_line();
  write_from_column(out, 10, "Temperature data used in run:");
  if (temperature_source == 1) {
    write_from_column(out, 11, "Multiple gages read for watershed");
  } else if (temperature_source == 2) {
    write_from_column(out, 11, "Multiple gages simulated for watershed");
  }
}

void write_evapotranspiration_method(TextOutput& out) {
  static constexpr std::array<std::string_view, 4> methods = {
      "PET method used: Priestley-Taylor", "PET method used: Penman-Monteith",
      "PET method used: Hargreaves", "PET method used: read in values"};
  // The code indexes the table directly, so its texts must stay in code order: 2 selects
  // Hargreaves. Returning before the empty line means an unknown code leaves no gap in the file.
  if (basin_pet_method < 0 || basin_pet_method > 3) return;
  out.write_empty_line();
  write_from_column(out, 10, methods[static_cast<std::size_t>(basin_pet_method)]);
}

void write_rainfall_runoff_routing_option(TextOutput& out) {
  out.write_empty_line();
  write_from_column(out, 10, "Rainfall/Runoff/Routing Option:");
  // The four options combine three choices: rainfall step, runoff method and routing step. Curve
  // number occurs just with daily rainfall, and hourly routing just with subdaily rainfall. An
  // unlisted value leaves the heading alone.
  switch (rain_runoff_routing_option) {
    case routing_option::daily_curve_number:
      write_from_column(out, 11, "Daily rainfall data");
      write_from_column(out, 11, "Runoff estimated with curve number method");
      write_from_column(out, 11, "Daily stream routing");
      break;
    case routing_option::daily_green_ampt:
      write_from_column(out, 11, "Daily rainfall data");
      write_from_column(out, 11, "Runoff estimated with Green & Ampt method");
      write_from_column(out, 11, "Daily stream routing");
      break;
    case routing_option::subdaily_daily_routing:
      write_from_column(out, 11, "Subdaily rainfall data");
      write_from_column(out, 11, "Runoff estimated with Green & Ampt method");
      write_from_column(out, 11, "Daily stream routing");
      break;
    case routing_option::subdaily_hourly_routing:
      write_from_column(out, 11, "Subdaily rainfall data");
      write_from_column(out, 11, "Runoff estimated with Green & Ampt method");
      write_from_column(out, 11, "Hourly stream routing");
      break;
    default:
      break;
  }
}

// One of two texts by a 0/1 option; any other value writes nothing.
void write_option_line(TextOutput& out, int32_t option, std::string_view when_0,
                       std::string_view when_1) {
  // The option is compared with both values instead of being treated as true or false, so a 2
  // prints neither text.
  if (option == 0) write_from_column(out, 12, when_0);
  if (option == 1) write_from_column(out, 12, when_1);
}

void write_channel_and_instream_options(TextOutput& out) {
  write_option_line(out, basin_channel_routing_method, "Variable Storage routing method",
                    "Muskingum routing method");
  write_option_line(out, basin_channel_change_flag, "Channel dimensions remain constant",
                    "Channel dimensions change due to deposition/degradation");
  write_option_line(out, basin_algae_cbod_loading_flag, "Subbasin algae/CBOD loadings not modeled",
                    "Subbasin algae/CBOD loadings modeled");
  write_option_line(out, basin_instream_kinetics_flag,
                    "In-stream nutrient transformations not modeled",
                    "In-stream nutrient transformations modeled using QUAL2E equations");
  // Unlike the options above, this one is mentioned just when switched on; its absence from the
  // file means the flag was not 1.
  if (basin_crack_flow_flag == 1) {
    out.write_empty_line();
    write_from_column(out, 10, "Crack flow modeled");
  }
}

// Caption of the per-command storage-location sums written at the end of the run.
const Layout<> caption(
    "('  icode',T11,'ic',T14,'inum1',T20,'inum2',T26,'inum3',T34,'subed',T41,'recmonps',"
    "T50,'reccnstps',T61,'flow(m^3)',T73,'sed(t)',T85,'orgn(kg)',T97,'orgp(kg)',"
    "T109,'nitrate(kg)',T121,'sol.p(kg)',T133,'sol.pst(mg)',T145,'sor.pst(mg)')");

void write_hydrograph_sums_caption(TextOutput& out) { out.write(caption); }

// Header of the channel dimension table: the initial dimensions of every
// reach follow from the input summary, the year-end dimensions from the
// yearly close-out.
void write_channel_dimension_header(TextOutput& out) {
  out.write_empty_line();
  out.write_line(" Initial Dimen Channel Dimensions ");
  out.write_line(" Reach    Depth (m)  Width (m)  Slope (m/m)");
}

}  // namespace

// Takes one clock sample and derives all eight elements from it, so that seconds and milliseconds
// belong to the same instant.
void read_run_date_time() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Zeroed first, because a failed conversion returns null and leaves the structure as it is; the
  // year would then come out as 1900.
  std::tm local{};
  std::tm universal{};
  // The library may return the same static storage from both calls, so the local result is copied
  // out before gmtime is called.
  if (const std::tm* l = std::localtime(&seconds)) local = *l;
  if (const std::tm* u = std::gmtime(&seconds)) universal = *u;
  const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count();

  // tm_year counts from 1900 and tm_mon from 0, hence the + 1900 here and the + 1 below: January,
  // 0, is stored as 1.
  run_date_time(1) = local.tm_year + 1900;
  run_date_time(2) = local.tm_mon + 1;
  run_date_time(3) = local.tm_mday;
  run_date_time(4) = minutes_ahead_of_universal_time(local, universal);
  run_date_time(5) = local.tm_hour;
  run_date_time(6) = local.tm_min;
  run_date_time(7) = local.tm_sec;
  // The conversion to time_t may round up, which makes the remainder negative; that case is stored
  // as 0. The modulo keeps the element within 0 to 999.
  run_date_time(8) = static_cast<int32_t>(millis < 0 ? 0 : millis % 1000);
}

void write_run_headers() {
  // Comes before the writers so that a repeated call refreshes run_date_time before any header is
  // written.
  read_run_date_time();

  TextOutput& input_std = input_std_file;
  write_identification_block(input_std);
  write_run_length_and_area(input_std);
  write_random_seeds(input_std);
  write_weather_sources(input_std);
  write_evapotranspiration_method(input_std);
  write_rainfall_runoff_routing_option(input_std);
  write_channel_and_instream_options(input_std);

  write_identification_block(output_std_file);
  write_run_length_and_area(output_std_file);
  // open_output_files opens "output2.std" under this same test. The two conditions must stay
  // equal, because writing to a TextOutput that is not open throws.
  if (special_project_code == 1) {
    write_identification_block(output2_std_file);
    write_run_length_and_area(output2_std_file);
  }

  write_hydrograph_sums_caption(hyd_out_file);
  write_channel_dimension_header(chan_deg_file);
}

}  // namespace molv
