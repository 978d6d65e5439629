// The initialisation sequence: four lists that set whole arrays and scalars
// to their starting values, after allocation and before every calibration
// rerun. Each array and scalar belongs to at most one list (its declaration
// line names it), so no list undoes what an earlier one set.
//
// The lists are one table built at compile time; each routine walks it and
// fills the arrays of its own list over their contiguous storage, so a
// whole-state reset costs one pass over the memory of those arrays.
#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "state/model_state.hpp"

namespace molv {

namespace {

enum class InitKind : uint8_t { real, integer, text };

struct InitItem {
  const void* array;                 // the array, or null for a scalar
  ArrayShape (*shape)(const void*);  // the array's shape (arrays only)
  void* scalar;                      // the scalar, or null for an array
  std::size_t scalar_bytes;
  InitKind kind;
  int list;
  uint32_t value_bits;  // the value's bits (real or integer); texts are blanked
};

template <typename V>
constexpr InitKind init_kind() {
  using T = state_value_t<V>;
  if constexpr (std::is_same_v<T, float>)
    return InitKind::real;
  else if constexpr (std::is_same_v<T, int32_t>)
    return InitKind::integer;
  else
    return InitKind::text;
}

template <typename S, typename V>
constexpr uint32_t init_bits(const V& v) {
  using T = state_value_t<S>;
  if constexpr (std::is_same_v<T, float>)
    return std::bit_cast<uint32_t>(static_cast<float>(v));
  else if constexpr (std::is_same_v<T, int32_t>)
    return std::bit_cast<uint32_t>(static_cast<int32_t>(v));
  else
    return 0;
}

#define MOLV_ARRAY(name, type, rank, extents, list, value) \
  {&name, shape_of<Array<type, rank>>, nullptr, 0, init_kind<type>(), list, init_bits<type>(value)},
#define MOLV_PREPASS_ARRAY(name, type, rank, extents)
#define MOLV_SCALAR(name, type, list, value) \
  {nullptr, nullptr, &name, sizeof(type), init_kind<type>(), list, init_bits<type>(value)},
#define MOLV_BACKUP(live, saved)
const InitItem init_items[] = {
#include "state/defs/all_groups.def"
};
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP

void fill_storage(void* data, std::size_t count, std::size_t element_bytes, InitKind kind,
                  uint32_t bits) {
  if (count == 0) return;
  switch (kind) {
    case InitKind::real: {
      float* p = static_cast<float*>(data);
      std::fill(p, p + count, std::bit_cast<float>(bits));
      break;
    }
    case InitKind::integer: {
      int32_t* p = static_cast<int32_t*>(data);
      std::fill(p, p + count, std::bit_cast<int32_t>(bits));
      break;
    }
    case InitKind::text:
      std::memset(data, ' ', count * element_bytes);
      break;
  }
}

void run_list(int list) {
  for (const InitItem& item : init_items) {
    if (item.list != list) continue;
    if (item.array != nullptr) {
      const ArrayShape shape = item.shape(item.array);
      fill_storage(shape.data, shape.count, shape.element_bytes, item.kind, item.value_bits);
    } else {
      fill_storage(item.scalar, 1, item.scalar_bytes, item.kind, item.value_bits);
    }
  }
}

}  // namespace

void init_arrays_part1() { run_list(1); }

void init_arrays_part2() { run_list(2); }

void init_arrays_part3() { run_list(3); }

void init_scalars() {
  run_list(4);
  // Days before the first of each month of a leap year, and the days of
  // that year.
  static constexpr int32_t leap_year_month_starts[13] = {0,   31,  60,  91,  121, 152, 182,
                                                         213, 244, 274, 305, 335, 366};
  for (int32_t m = 1; m <= 13 && m <= leap_month_cumdays.extent(1); ++m)
    leap_month_cumdays(m) = leap_year_month_starts[m - 1];
}

void run_initialisation_sequence() {
  init_arrays_part1();
  init_arrays_part2();
  init_arrays_part3();
  init_scalars();
}

}  // namespace molv
