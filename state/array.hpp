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

// What every state array has whatever its element type: name, extents and
// storage. The registry of the state walks arrays through this.
class ArrayBase {
 public:
  constexpr explicit ArrayBase(const char* name, int rank, std::size_t element_bytes)
      : name_(name), rank_(rank), element_bytes_(element_bytes) {}

  const char* name() const { return name_; }
  int rank() const { return rank_; }
  bool allocated() const { return allocated_; }
  int32_t extent(int dim) const { return ext_[dim - 1]; }  // dim counts from 1
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::size_t element_bytes() const { return element_bytes_; }
  const void* raw_data() const { return raw_; }

 protected:
  const char* name_;
  int rank_;
  std::size_t element_bytes_;
  int32_t ext_[4] = {0, 0, 0, 0};
  std::size_t stride_[4] = {0, 0, 0, 0};
  std::size_t count_ = 0;
  void* raw_ = nullptr;
  bool allocated_ = false;
};

template <typename T, int Rank>
class Array : public ArrayBase {
  static_assert(Rank >= 1 && Rank <= 4, "state arrays have rank 1 to 4");

 public:
  using value_type = T;
  static constexpr int rank_value = Rank;

  constexpr Array() : ArrayBase("", Rank, sizeof(T)) {}
  constexpr explicit Array(const char* name) : ArrayBase(name, Rank, sizeof(T)) {}
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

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
    if (allocated_) report_state_misuse(name_, "array created twice");
    const int64_t given[4] = {e1, e2, e3, e4};
    std::size_t count = 1;
    for (int d = 0; d < Rank; ++d) {
      const int64_t e = given[d] < 0 ? 0 : given[d];
      if (e > std::numeric_limits<int32_t>::max())
        report_state_allocation_fault(name_, "extent too large");
      ext_[d] = static_cast<int32_t>(e);
      if (e != 0 &&
          count > std::numeric_limits<std::size_t>::max() / sizeof(T) / static_cast<std::size_t>(e))
        report_state_allocation_fault(name_, "size overflows");
      count *= static_cast<std::size_t>(e);
    }
    stride_[0] = 1;
    for (int d = 1; d < Rank; ++d)
      stride_[d] = stride_[d - 1] * static_cast<std::size_t>(ext_[d - 1]);
    T* storage = nullptr;
    if (count > 0) {
      storage = new (std::nothrow) T[count]();
      if (storage == nullptr) report_state_allocation_fault(name_, "out of memory");
    }
    raw_ = storage;
    count_ = count;
    allocated_ = true;
  }

  // Gives the storage back and leaves the array as before its creation.
  // Only the test build's re-allocation of the whole state uses it; the
  // program creates every array once and keeps it.
  void release() {
    delete[] static_cast<T*>(raw_);
    raw_ = nullptr;
    count_ = 0;
    for (int d = 0; d < 4; ++d) {
      ext_[d] = 0;
      stride_[d] = 0;
    }
    allocated_ = false;
  }

  T* data() { return static_cast<T*>(raw_); }
  const T* data() const { return static_cast<const T*>(raw_); }
  T* begin() { return data(); }
  T* end() { return data() + count_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + count_; }

  void fill(const T& value) { std::fill(begin(), end(), value); }

  // Whole-array copy between two arrays of the same shape (the backups of
  // repeated runs).
  void copy_from(const Array& other) {
    if (!same_shape(other)) report_state_misuse(name_, "copy between shapes");
    std::copy(other.begin(), other.end(), begin());
  }
  bool same_shape(const Array& other) const {
    for (int d = 0; d < Rank; ++d)
      if (ext_[d] != other.ext_[d]) return false;
    return true;
  }

  T& operator()(int32_t i) requires(Rank == 1) { return data()[index0(0, i)]; }
  const T& operator()(int32_t i) const requires(Rank == 1) { return data()[index0(0, i)]; }
  T& operator()(int32_t i, int32_t j) requires(Rank == 2) {
    return data()[index0(0, i) + index0(1, j) * stride_[1]];
  }
  const T& operator()(int32_t i, int32_t j) const requires(Rank == 2) {
    return data()[index0(0, i) + index0(1, j) * stride_[1]];
  }
  T& operator()(int32_t i, int32_t j, int32_t k) requires(Rank == 3) {
    return data()[index0(0, i) + index0(1, j) * stride_[1] + index0(2, k) * stride_[2]];
  }
  const T& operator()(int32_t i, int32_t j, int32_t k) const requires(Rank == 3) {
    return data()[index0(0, i) + index0(1, j) * stride_[1] + index0(2, k) * stride_[2]];
  }
  T& operator()(int32_t i, int32_t j, int32_t k, int32_t l) requires(Rank == 4) {
    return data()[index0(0, i) + index0(1, j) * stride_[1] + index0(2, k) * stride_[2] +
                  index0(3, l) * stride_[3]];
  }
  const T& operator()(int32_t i, int32_t j, int32_t k, int32_t l) const requires(Rank == 4) {
    return data()[index0(0, i) + index0(1, j) * stride_[1] + index0(2, k) * stride_[2] +
                  index0(3, l) * stride_[3]];
  }

  // Linear position (from 0) of an element, for I/O over a contiguous slice.
  template <typename... I>
  std::size_t linear_index(I... idx) const {
    static_assert(sizeof...(I) == Rank, "one index per dimension");
    const int32_t v[Rank] = {static_cast<int32_t>(idx)...};
    std::size_t off = 0;
    for (int d = 0; d < Rank; ++d) off += index0(d, v[d]) * stride_[d];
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
};

}  // namespace molv
