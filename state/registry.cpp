/*
 * Expands the group definition files twice, once into a constant table with an entry per array and
 * scalar and once into the live/saved name pairs of the backups. The lookups and the checksum walk
 * that table or a vector copied from it on first use. Entries hold addresses, so extents and data
 * are read from the arrays at the time of each query.
 */
#include "state/registry.hpp"

#include <iterator>
#include <type_traits>

#include "state/model_state.hpp"

namespace molv {

namespace {

template <typename V>
constexpr StateElementKind kind_of() {
  using T = state_value_t<V>;
  if constexpr (std::is_same_v<T, float>)
    return StateElementKind::real;
  else if constexpr (std::is_same_v<T, int32_t>)
    return StateElementKind::integer;
  else
    return StateElementKind::text;
}

// One entry per array and scalar, built at compile time (no start-up code).
#define MOLV_ARRAY(name, type, rank_, extents, list, value)                           \
  {#name,   kind_of<type>(), rank_, list, false, &name, shape_of<Array<type, rank_>>, \
   nullptr, sizeof(type)},
// List 0 keeps these arrays out of a checksum limited to lists 1 to 4; an empty selection still
// includes them.
#define MOLV_PREPASS_ARRAY(name, type, rank_, extents)                            \
  {#name,   kind_of<type>(), rank_, 0, true, &name, shape_of<Array<type, rank_>>, \
   nullptr, sizeof(type)},
#define MOLV_SCALAR(name, type, list, value) \
  {#name, kind_of<type>(), 0, list, false, nullptr, nullptr, &name, sizeof(type)},
#define MOLV_BACKUP(live, saved)
const StateEntry registry_entries[] = {
#include "state/defs/all_groups.def"
};
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP

std::vector<BackupPair> build_backup_pairs() {
  std::vector<BackupPair> p;
#define MOLV_ARRAY(name, type, rank, extents, list, value)
#define MOLV_PREPASS_ARRAY(name, type, rank, extents)
#define MOLV_SCALAR(name, type, list, value)
#define MOLV_BACKUP(live, saved) p.push_back({#live, #saved});
#include "state/defs/all_groups.def"
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP
  return p;
}

}  // namespace

const std::vector<StateEntry>& state_registry() {
  static const std::vector<StateEntry> registry(std::begin(registry_entries),
                                                std::end(registry_entries));
  return registry;
}

// Returns a pointer into the static vector, which is never changed after it is built, so callers
// may keep it.
const StateEntry* find_state_entry(std::string_view name) {
  for (const StateEntry& e : state_registry())
    if (name == e.name) return &e;
  return nullptr;
}

// Matches the address of the array object itself, not of its element storage.
const char* state_array_name(const void* array) {
  for (const StateEntry& e : registry_entries)
    if (e.array == array || e.scalar == array) return e.name;
  return "an array outside the state";
}

const std::vector<BackupPair>& backup_pairs() {
  static const std::vector<BackupPair> pairs = build_backup_pairs();
  return pairs;
}

// One hash runs on through all selected entries, so the result depends on definition order; {1, 4}
// takes entries of list 1 or 4. Raw bytes are hashed, so 0.0f and -0.0f differ.
uint64_t state_checksum(const std::vector<int>& lists) {
  uint64_t h = 1469598103934665603ull;
  for (const StateEntry& e : state_registry()) {
    if (!lists.empty()) {
      bool wanted = false;
      for (int l : lists) wanted = wanted || l == e.init_list;
      if (!wanted) continue;
    }
    const auto* bytes = static_cast<const unsigned char*>(e.data());
    const std::size_t n = e.element_count() * e.element_bytes;
    for (std::size_t i = 0; i < n; ++i) {
      h ^= bytes[i];
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace molv
