// The dimension pre-pass: before any array of the model state exists, the
// whole input set is walked once ("file.cio", the watershed configuration,
// every subbasin file with the soil, management and chemical files of its
// HRUs, the databases and the forecast file) and every kind of object is
// counted into the dimension record, from which the state is sized.
#pragma once

#include <cstdint>

#include "common/text_io.hpp"

namespace molv {

// Counts the input set in the working directory into the dimension record
// and creates pest_db_used_flag (every pesticide id that a management or
// chemical file uses is 1). Numbers the storage locations that the ic
// fields of the configuration give (number_storage_locations), which size
// the storage table: one column for each number written, whatever its
// size. Also stores run_title, the weather file and gauge counts of
// "file.cio", septic_db_file_name and binary_output_flag. Runs once, before
// allocate_model_arrays. Unusable input (a missing file, a short required
// file, an unconvertible value, an id outside its table) raises InputError.
void count_dimensions_prepass();

// The HRU part of the count for one subbasin: `subbasin_file` is open and
// positioned after its line 53, which gave `hru_count`. Reads the special and
// regular HRU lines, opens the soil, management and chemical file of every
// HRU and raises max_soil_layers (the layer count of the soil, without
// headroom), max_rotation_years, max_crops_per_year, max_ops_per_kind_year,
// max_kind7_ops_per_year and max_kind9_ops_per_year (per-year counts, without
// their +1) and marks the pesticides used. Leaves the subbasin file open.
// An HRU count below 1, or one that differs from the HRU lines the file
// lists (a line beyond the count that is not blank, or fewer lines than the
// count), raises InputError naming the subbasin file, line 53 and the count.
void count_hru_file_dimensions(TextInput& subbasin_file, const int32_t& hru_count);

// Keeps the dimension record as it stands as the extents the state was
// allocated with, against which recount_dimensions checks its counts. The
// main program may call it right after allocate_model_arrays; when nobody
// has, the first recount keeps the record as it stands then (nothing changes
// it between the allocation and the first rerun).
void remember_allocated_dimensions();

// The count again before a calibration rerun: the same rules, without the
// septic database and the forecast file (max_septic_db, max_forecast_regions,
// septic_db_file_name and binary_output_flag keep their values); clears and
// marks pest_db_used_flag again. The arrays are never resized, so a count
// above the extent allocated at start-up raises InputError naming the
// dimension.
void recount_dimensions();

}  // namespace molv
