/*
 * Remembers, by object number, the names of the files each HRU, subbasin, reach and reservoir was
 * read from, and turns them into text for messages. The note functions fill four file-local tables
 * through place_of, which makes room as needed. The text functions look names up through noted,
 * which never changes a table, and join them with add_file. Noting must come before asking: an
 * object not noted adds no names.
 */
#include "input/object_input_files.hpp"

#include <array>
#include <cstddef>
#include <vector>

#include "state/dimensions_helpers.hpp"
#include "state/fixed_text.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The files of an HRU, in the order its message names them.
constexpr std::size_t hru_file_kinds = 5;
// Parallel to the slots note_hru_input_files fills: role k labels file k, so a change of order
// here must be made there too.
constexpr std::array<const char*, hru_file_kinds> hru_file_roles = {
    "HRU general", "soil", "soil chemical", "management", "groundwater"};

using HruFiles = std::array<FixedText<13>, hru_file_kinds>;
using PairOfFiles = std::array<FixedText<13>, 2>;

// Indexed by the object's number (place 0 unused); sized once, to the
// largest number noted, when the first object of a kind is noted.
std::vector<HruFiles> hru_files;
std::vector<FixedText<13>> subbasin_files;
std::vector<PairOfFiles> reach_files;
std::vector<PairOfFiles> reservoir_files;

// Returns the slot to write to, or null for a number below 1, which the callers then leave
// unnoted. The pointer holds only until the table next grows, so callers write through it at once.
template <class T>
T* place_of(std::vector<T>& table, int32_t number, int32_t extent) {
  if (number < 1) return nullptr;
  // The extra place lets numbers index directly from 1: number 3 with extent 50 gives 51 places,
  // and a later number 60 grows the table to 61, keeping the names already noted.
  const auto needed = static_cast<std::size_t>(number > extent ? number : extent) + 1;
  if (table.size() < needed) table.resize(needed);
  return &table[static_cast<std::size_t>(number)];
}

template <class T>
const T* noted(const std::vector<T>& table, int32_t number) {
  // The lower bound is tested first, since a negative number cast to size_t would become a huge
  // index.
  if (number < 1 || static_cast<std::size_t>(number) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(number)];
}

void add_file(std::string& text, const FixedText<13>& name, const char* role) {
  if (name.is_blank()) return;
  if (!text.empty()) text += ", ";
  text += "\"" + name.str() + "\" (" + role + ")";
}

}  // namespace

void note_hru_input_files(int32_t h, const HruInputFileNames& names) {
  HruFiles* files = place_of(hru_files, h, max_hrus);
  if (files == nullptr) return;
  (*files)[0] = names.general;
  (*files)[1] = names.soil;
  (*files)[2] = names.chemical;
  (*files)[3] = names.management;
  (*files)[4] = names.groundwater;
}

void note_subbasin_input_file(int32_t s, std::string_view subbasin_file) {
  if (FixedText<13>* file = place_of(subbasin_files, s, max_subbasins)) *file = subbasin_file;
}

std::string subbasin_input_file(int32_t s) {
  const FixedText<13>* file = noted(subbasin_files, s);
  return file == nullptr ? std::string() : file->str();
}

void note_reach_input_files(int32_t r, std::string_view reach_file,
                            std::string_view water_quality_file) {
  if (PairOfFiles* files = place_of(reach_files, r, reach_slots()))
    *files = {FixedText<13>(reach_file), FixedText<13>(water_quality_file)};
}

void note_reservoir_input_files(int32_t r, std::string_view reservoir_file,
                                std::string_view water_quality_file) {
  if (PairOfFiles* files = place_of(reservoir_files, r, res_mon_sums.extent(2)))
    *files = {FixedText<13>(reservoir_file), FixedText<13>(water_quality_file)};
}

std::string object_input_files_text(std::string_view object, int32_t number) {
  std::string text;
  if (object == "HRU") {
    if (const HruFiles* files = noted(hru_files, number)) {
      for (std::size_t k = 0; k < hru_file_kinds; ++k)
        add_file(text, (*files)[k], hru_file_roles[k]);
    }
    // Subbasin 0 stands for an HRU number outside hru_subbasin; noted returns null for it, so no
    // subbasin file is added.
    const int32_t s = number >= 1 && number <= hru_subbasin.extent(1) ? hru_subbasin(number) : 0;
    if (const FixedText<13>* file = noted(subbasin_files, s)) add_file(text, *file, "subbasin");
  } else if (object == "subbasin") {
    if (const FixedText<13>* file = noted(subbasin_files, number))
      add_file(text, *file, "subbasin");
  } else if (object == "reach") {
    if (const PairOfFiles* files = noted(reach_files, number)) {
      add_file(text, (*files)[0], "reach");
      add_file(text, (*files)[1], "stream water quality");
    }
  } else if (object == "reservoir") {
    if (const PairOfFiles* files = noted(reservoir_files, number)) {
      add_file(text, (*files)[0], "reservoir");
      add_file(text, (*files)[1], "lake water quality");
    }
  }
  // Still empty when the object word matches none of the four kinds.
  return text;
}

std::string basin_input_files_text() {
  std::string text;
  add_file(text, basin_file_name, "basin");
  add_file(text, basin_wq_file_name, "watershed water quality");
  return text;
}

}  // namespace molv
