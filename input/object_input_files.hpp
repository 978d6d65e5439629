// The input files each HRU, subbasin, reach and reservoir was read from,
// noted as the watershed configuration is read, so that a run stopped on a
// later day by a value driven out of the numbers the model holds can tell
// the user which files describe the object that failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace molv {

// The per-HRU files of one HRU line of a subbasin file (the chemical file
// may be blank: none).
struct HruInputFileNames {
  std::string_view general;
  std::string_view soil;
  std::string_view chemical;
  std::string_view management;
  std::string_view groundwater;
};
void note_hru_input_files(int32_t h, const HruInputFileNames& names);
void note_subbasin_input_file(int32_t s, std::string_view subbasin_file);
// The subbasin file noted for subbasin s ("" when none is).
std::string subbasin_input_file(int32_t s);
// The water-quality file may be blank (none).
void note_reach_input_files(int32_t r, std::string_view reach_file,
                            std::string_view water_quality_file);
void note_reservoir_input_files(int32_t r, std::string_view reservoir_file,
                                std::string_view water_quality_file);

// The input files of an object as a checks' message names it (`object`
// "HRU", "subbasin", "reach" or "reservoir" and its number), each quoted
// and followed by its role: `"hru1.gen" (HRU general), ...`; an HRU's list
// ends with its subbasin file. Empty for an object without files noted.
std::string object_input_files_text(std::string_view object, int32_t number);

// The files whose values every object's day takes, as a checks' message
// names them: `"brenlow.bas" (basin), "watershed.wq" (watershed water
// quality)`; a file not named is left out.
std::string basin_input_files_text();

}  // namespace molv
