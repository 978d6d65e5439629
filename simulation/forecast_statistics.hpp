// The weather-generator statistics of the forecast regions, which the
// forecast switch puts in place of the subbasins' own statistics from the
// forecast start day on.
#pragma once

#include <span>

#include "common/value_range.hpp"

namespace molv {

// Reads the forecast statistics file (forecast_file, opened under
// forecast_file_name when "file.cio" was read) from its first line: a title,
// the number of regions (I6), then per region a title, the region number
// (I6; below 1 taken as 1) and ten lines of twelve monthly values (12F6.2):
// mean maximum and minimum temperature and their standard deviations, the
// monthly precipitation total, the standard deviation and skew of daily
// precipitation, the probabilities of a wet day after a dry and after a wet
// day, and the mean number of wet days. Fills the wgn_fcst_ tables of the
// region, derives the fraction of wet days and the mean rain of a wet day of
// every month (rebuilding the chain from the wet-day count where the
// probabilities cannot be used) and closes the file. Regions the file does
// not list keep zeros; a region listed twice takes its later block.
//
// A missing line, a value that cannot be converted, a value outside its
// range (forecast_statistics_ranges) or a region number beyond the forecast
// tables are input errors naming the file, the line and the value.
void read_forecast_statistics();

// The ranges of the forecast statistics file's values: the region count on
// line 2, then the fields of a region's block (line 0: the line read).
std::span<const FieldRange> forecast_statistics_ranges();

}  // namespace molv
