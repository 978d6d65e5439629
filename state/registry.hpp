// A walk over every array and scalar of the model state by name, used by the
// tests (extents, starting values, whole-state checksums).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "state/array.hpp"

namespace molv {

enum class StateElementKind { real, integer, text };

struct StateEntry {
  const char* name;
  StateElementKind kind;
  int rank;                          // 0 for a scalar
  int init_list;                     // 0 none, 1 to 3 the array lists, 4 init_scalars
  bool from_prepass;                 // created by the dimension pre-pass, not by the allocation
  const void* array;                 // the array, or null for a scalar
  ArrayShape (*shape)(const void*);  // the array's shape (arrays only)
  const void* scalar;                // the scalar, or null for an array
  std::size_t element_bytes;         // bytes of one element (of the scalar)

  int32_t extent(int dim) const { return array ? shape(array).extents[dim - 1] : 1; }
  std::size_t element_count() const { return array ? shape(array).count : 1; }
  const void* data() const { return array ? shape(array).data : scalar; }
};

const std::vector<StateEntry>& state_registry();
const StateEntry* find_state_entry(std::string_view name);

struct BackupPair {
  const char* live;
  const char* saved;
};
const std::vector<BackupPair>& backup_pairs();

// FNV-1a over the bytes of every array and scalar of the given lists
// (all entries when lists is empty).
uint64_t state_checksum(const std::vector<int>& lists = {});

}  // namespace molv
