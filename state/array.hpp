// The array type of the model state: ranks 1 to 4, every index running from
// 1 to its extent, first index varying fastest, so that sol_water_mm(k, j)
// walks the soil profile of HRU j in memory order.
//
// In the test build (MOLV_BOUNDS_CHECK) every index is checked and an access
// outside the extents aborts with the array's name and the index.
//
// The arrays of the state are globals created once and kept until the
// process ends; an array is therefore constant-initialised (no start-up code
// per array) and its storage is never given back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "state/fixed_text.hpp"

namespace molv {

// An array that cannot be given its storage (too large for the memory of
// the machine, or an extent beyond the index type): the main program ends
// the run with the out-of-memory status.
class StateAllocationFailure : public std::bad_alloc {
 public:
  StateAllocationFailure(const char* name, const char* why);
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A misuse of the state by the program itself (an array created twice, a
// copy between arrays of different shapes): the main program ends the run
// with the internal-fault status.
class StateFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// An index outside the extents (checked in the test build only): names the
// array and the index on the error stream and aborts, as the sanitizers of
// that build do.
[[noreturn]] void report_state_index_fault(const char* name, int dim, int32_t index,
                                           int32_t extent);
[[noreturn]] void report_state_allocation_fault(const char* name, const char* why);
[[noreturn]] void report_state_misuse(const char* name, const char* why);

// The test build's check of an HRU day value: the index is the current HRU.
// Otherwise names the value and the index on the error stream and aborts.
void check_current_hru(const void* value, int32_t h);

// The name of a state array, found by its address among the arrays of the
// state (for messages only: the descriptor of an array does not carry it in
// the release build). An array outside the state gets a general name.
const char* state_array_name(const void* array);

// An array seen without its element type: its storage, element count,
// element size and extents. The registry and the initialisation of the
// state walk the arrays through it.
struct ArrayShape {
  void* data;
  std::size_t count;
  std::size_t element_bytes;
  int32_t extents[4];
};

// The element of an array without elements: its storage is here, so that a
// created array always has storage to point at.
template <typename T>
inline T empty_array_storage[1] = {};

// The descriptor of a state array is what an access reads: the address of
// the element whose indices are all 0 (the origin, so that an access adds
// the indices times the strides and subtracts nothing), the extents and,
// from rank 3, the strides of the dimensions after the second (the stride
// of dimension 2 is extent 1). That is 16 bytes for ranks 1 and 2, 24 for
// rank 3 and 32 for rank 4, so that the descriptors of the arrays an HRU-day
// uses share cache lines. The element size is the type's, the count the
// product of the extents, "created" an origin; the name is kept apart (in
// the test build, where the bounds check reports it, the descriptor carries
// it as well).
template <typename T, int Rank>
class Array {
  static_assert(Rank >= 1 && Rank <= 4, "state arrays have rank 1 to 4");

 public:
  using value_type = T;
  static constexpr int rank_value = Rank;

  constexpr Array() = default;
#ifdef MOLV_BOUNDS_CHECK
  constexpr explicit Array(const char* name) : name_(name) {}
#else
  constexpr explicit Array(const char*) {}
#endif
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  const char* name() const {
#ifdef MOLV_BOUNDS_CHECK
    return name_;
#else
    return state_array_name(this);
#endif
  }
  static constexpr int rank() { return Rank; }
  bool allocated() const { return origin_ != 0; }
  int32_t extent(int dim) const { return ext_[dim - 1]; }  // dim counts from 1
  std::size_t size() const {
    std::size_t count = 1;
    for (int d = 0; d < Rank; ++d) count *= static_cast<std::size_t>(ext_[d]);
    return count;
  }
  bool empty() const { return size() == 0; }
  static constexpr std::size_t element_bytes() { return sizeof(T); }
  ArrayShape shape() const {
    ArrayShape s{const_cast<T*>(data()), size(), sizeof(T), {1, 1, 1, 1}};
    for (int d = 0; d < Rank; ++d) s.extents[d] = ext_[d];
    return s;
  }

  // Creates the array once with the given extents; an extent of 0 or less
  // gives an array that exists and holds nothing. Every element starts at
  // zero (texts: blanks).
  template <typename... E>
  void allocate(E... extents) {
    static_assert(sizeof...(E) == Rank, "one extent per dimension");
    allocate_extents(static_cast<int64_t>(extents)...);
  }

  // The work of allocate(), out of line: the state has over a thousand arrays,
  // and one call each keeps the allocation routine small.
  [[gnu::noinline]] void allocate_extents(int64_t e1, int64_t e2 = 1, int64_t e3 = 1,
                                          int64_t e4 = 1) {
    if (allocated()) report_state_misuse(name(), "array created twice");
    const int64_t given[4] = {e1, e2, e3, e4};
    int32_t ext[Rank];
    std::size_t count = 1;
    for (int d = 0; d < Rank; ++d) {
      const int64_t e = given[d] < 0 ? 0 : given[d];
      if (e > std::numeric_limits<int32_t>::max())
        report_state_allocation_fault(name(), "extent too large");
      ext[d] = static_cast<int32_t>(e);
      // The strides after the second dimension are 4-byte counts.
      if (d == Rank - 1 && d >= 2 && e != 0 && count > std::numeric_limits<uint32_t>::max())
        report_state_allocation_fault(name(), "extent too large");
      if (e != 0 &&
          count > std::numeric_limits<std::size_t>::max() / sizeof(T) / static_cast<std::size_t>(e))
        report_state_allocation_fault(name(), "size overflows");
      count *= static_cast<std::size_t>(e);
    }
    T* storage = empty_array_storage<T>;
    if (count > 0) {
      storage = new (std::nothrow) T[count]();
      if (storage == nullptr) report_state_allocation_fault(name(), "out of memory");
    }
    for (int d = 0; d < Rank; ++d) ext_[d] = ext[d];
    if constexpr (Rank > 2) {
      std::size_t stride = static_cast<std::size_t>(ext[0]) * static_cast<std::size_t>(ext[1]);
      for (int d = 2; d < Rank; ++d) {
        stride_[d - 2] = static_cast<uint32_t>(stride);
        stride *= static_cast<std::size_t>(ext[d]);
      }
    }
    origin_ = reinterpret_cast<std::uintptr_t>(storage) - sizeof(T) * first_position();
  }

  // Gives the storage back and leaves the array as before its creation.
  // Only the test build's re-allocation of the whole state uses it; the
  // program creates every array once and keeps it.
  void release() {
    if (allocated() && data() != empty_array_storage<T>) delete[] data();
    origin_ = 0;
    for (int d = 0; d < Rank; ++d) ext_[d] = 0;
    if constexpr (Rank > 2)
      for (int d = 0; d < Rank - 2; ++d) stride_[d] = 0;
  }

  T* data() { return allocated() ? &at(first_position()) : nullptr; }
  const T* data() const { return allocated() ? &at(first_position()) : nullptr; }
  T* begin() { return data(); }
  T* end() { return data() + size(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }

  void fill(const T& value) { std::fill(begin(), end(), value); }

  // Whole-array copy between two arrays of the same shape (the backups of
  // repeated runs).
  void copy_from(const Array& other) {
    if (!same_shape(other)) report_state_misuse(name(), "copy between shapes");
    std::copy(other.begin(), other.end(), begin());
  }
  bool same_shape(const Array& other) const {
    for (int d = 0; d < Rank; ++d)
      if (ext_[d] != other.ext_[d]) return false;
    return true;
  }

  T& operator()(int32_t i) requires(Rank == 1) { return at(pos(0, i)); }
  const T& operator()(int32_t i) const requires(Rank == 1) { return at(pos(0, i)); }
  T& operator()(int32_t i, int32_t j) requires(Rank == 2) { return at(pos2(i, j)); }
  const T& operator()(int32_t i, int32_t j) const requires(Rank == 2) { return at(pos2(i, j)); }
  T& operator()(int32_t i, int32_t j, int32_t k) requires(Rank == 3) {
    return at(pos2(i, j) + pos(2, k) * stride_[0]);
  }
  const T& operator()(int32_t i, int32_t j, int32_t k) const requires(Rank == 3) {
    return at(pos2(i, j) + pos(2, k) * stride_[0]);
  }
  T& operator()(int32_t i, int32_t j, int32_t k, int32_t l) requires(Rank == 4) {
    return at(pos2(i, j) + pos(2, k) * stride_[0] + pos(3, l) * stride_[1]);
  }
  const T& operator()(int32_t i, int32_t j, int32_t k, int32_t l) const requires(Rank == 4) {
    return at(pos2(i, j) + pos(2, k) * stride_[0] + pos(3, l) * stride_[1]);
  }

  // Linear position (from 0) of an element, for I/O over a contiguous slice.
  template <typename... I>
  std::size_t linear_index(I... idx) const {
    static_assert(sizeof...(I) == Rank, "one index per dimension");
    const int32_t v[Rank] = {static_cast<int32_t>(idx)...};
    std::size_t off = index0(0, v[0]);
    if constexpr (Rank > 1) off += index0(1, v[1]) * static_cast<std::size_t>(ext_[0]);
    if constexpr (Rank > 2)
      for (int d = 2; d < Rank; ++d) off += index0(d, v[d]) * stride_[d - 2];
    return off;
  }

 private:
  // Index from 1 in dimension d (from 0), turned into a position from 0.
  std::size_t index0(int d, int32_t i) const {
#ifdef MOLV_BOUNDS_CHECK
    if (i < 1 || i > ext_[d]) report_state_index_fault(name_, d + 1, i, ext_[d]);
#else
    (void)d;
#endif
    return static_cast<std::size_t>(i - 1);
  }
  // Index from 1 in dimension d (from 0), checked in the test build, as a
  // position counted from the array's origin (every index 0).
  std::ptrdiff_t pos(int d, int32_t i) const {
#ifdef MOLV_BOUNDS_CHECK
    if (i < 1 || i > ext_[d]) report_state_index_fault(name_, d + 1, i, ext_[d]);
#else
    (void)d;
#endif
    return static_cast<std::ptrdiff_t>(i);
  }
  std::ptrdiff_t pos2(int32_t i, int32_t j) const {
    return pos(0, i) + pos(1, j) * static_cast<std::ptrdiff_t>(static_cast<uint32_t>(ext_[0]));
  }
  // Position of element (1, 1, ...) from the origin.
  std::ptrdiff_t first_position() const {
    std::ptrdiff_t p = 1;
    if constexpr (Rank > 1) p += static_cast<std::ptrdiff_t>(static_cast<uint32_t>(ext_[0]));
    if constexpr (Rank > 2)
      for (int d = 0; d < Rank - 2; ++d) p += static_cast<std::ptrdiff_t>(stride_[d]);
    return p;
  }
  T& at(std::ptrdiff_t p) const {
    return *reinterpret_cast<T*>(origin_ + sizeof(T) * static_cast<std::uintptr_t>(p));
  }

  // Strides of dimensions 3 and 4, in elements (rank 3 and 4 only).
  struct NoStrides {};
  static constexpr int stride_count = (Rank > 2) ? Rank - 2 : 1;
  using Strides = std::conditional_t<(Rank > 2), uint32_t[stride_count], NoStrides>;

  // The address of the element whose indices are all 0 (outside the storage:
  // an integer, not a pointer), so that an access adds the indices times
  // the strides with nothing subtracted; 0 before the array is created.
  std::uintptr_t origin_ = 0;
  int32_t ext_[Rank] = {};
  [[no_unique_address]] Strides stride_ = {};
#ifdef MOLV_BOUNDS_CHECK
  const char* name_ = "";
#endif
};

// A value of the HRU whose day is being simulated, kept once rather than
// per HRU: the day writes it before it reads it, and the only readers after
// the day (the HRU's sums, its daily table lines, its subbasin's sums) run
// before the next HRU starts. It is read and written as value(h) like the
// HRU arrays, h being the current HRU; the test build checks that it is.
// The start of every HRU-day sets it (reset_hru_daily_state).
template <typename T>
class HruDayValue {
 public:
  using value_type = T;
  constexpr HruDayValue() = default;
  HruDayValue(const HruDayValue&) = delete;
  HruDayValue& operator=(const HruDayValue&) = delete;

  T& operator()(int32_t h) {
    check(h);
    return value_;
  }
  const T& operator()(int32_t h) const {
    check(h);
    return value_;
  }
  void set(const T& value) { value_ = value; }

 private:
  void check(int32_t h) const {
#ifdef MOLV_BOUNDS_CHECK
    check_current_hru(this, h);
#else
    (void)h;
#endif
  }
  T value_{};
};

// The element type of a state scalar: the type itself, or the type of an
// HRU day value.
template <typename T>
struct state_value_type {
  using type = T;
};
template <typename T>
struct state_value_type<HruDayValue<T>> {
  using type = T;
};
template <typename T>
using state_value_t = typename state_value_type<T>::type;

// The shape of the array at the given address, for the walks over the
// state.
template <typename A>
ArrayShape shape_of(const void* array) {
  return static_cast<const A*>(array)->shape();
}

}  // namespace molv
