// The array type of the model state: ranks 1 to 4, every index running from
// 1 to its extent, first index varying fastest, so that sol_water_mm(k, j)
// walks the soil profile of HRU j in memory order.
//
// In the test build (MOLV_BOUNDS_CHECK) every index is checked and an access
// outside the extents aborts with the array's name and the index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "state/fixed_text.hpp"

namespace molv {

[[noreturn]] void report_state_index_fault(const char* name, int dim, int32_t index,
                                           int32_t extent);
[[noreturn]] void report_state_allocation_fault(const char* name, const char* why);

template <typename T, int Rank>
class Array {
  static_assert(Rank >= 1 && Rank <= 4, "state arrays have rank 1 to 4");

 public:
  using value_type = T;
  static constexpr int rank = Rank;

  Array() = default;
  explicit Array(const char* name) : name_(name) {}
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  // Creates the array once with the given extents; an extent of 0 or less
  // gives an array that exists and holds nothing. Every element starts at
  // zero (texts: blanks).
  template <typename... E>
  void allocate(E... extents) {
    static_assert(sizeof...(E) == Rank, "one extent per dimension");
    if (allocated_) report_state_allocation_fault(name_, "array created twice");
    const int64_t given[Rank] = {static_cast<int64_t>(extents)...};
    std::size_t count = 1;
    for (int d = 0; d < Rank; ++d) {
      const int64_t e = given[d] < 0 ? 0 : given[d];
      if (e > std::numeric_limits<int32_t>::max())
        report_state_allocation_fault(name_, "extent too large");
      ext_[d] = static_cast<int32_t>(e);
      if (e != 0 && count > std::numeric_limits<std::size_t>::max() / sizeof(T) /
                                static_cast<std::size_t>(e))
        report_state_allocation_fault(name_, "size overflows");
      count *= static_cast<std::size_t>(e);
    }
    stride_[0] = 1;
    for (int d = 1; d < Rank; ++d) stride_[d] = stride_[d - 1] * static_cast<std::size_t>(ext_[d - 1]);
    try {
      data_.assign(count, T{});
    } catch (const std::bad_alloc&) {
      report_state_allocation_fault(name_, "out of memory");
    }
    allocated_ = true;
  }

  bool allocated() const { return allocated_; }
  const char* name() const { return name_; }
  int32_t extent(int dim) const { return ext_[dim - 1]; }  // dim counts from 1
  std::size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  T* begin() { return data_.data(); }
  T* end() { return data_.data() + data_.size(); }
  const T* begin() const { return data_.data(); }
  const T* end() const { return data_.data() + data_.size(); }

  void fill(const T& value) {
    for (T& x : data_) x = value;
  }

  // Whole-array copy between two arrays of the same shape (the backups of
  // repeated runs).
  void copy_from(const Array& other) {
    for (int d = 0; d < Rank; ++d)
      if (ext_[d] != other.ext_[d]) report_state_allocation_fault(name_, "copy between shapes");
    data_ = other.data_;
  }
  bool same_shape(const Array& other) const {
    for (int d = 0; d < Rank; ++d)
      if (ext_[d] != other.ext_[d]) return false;
    return true;
  }

  T& operator()(int32_t i)
    requires(Rank == 1)
  {
    return data_[index0(0, i)];
  }
  const T& operator()(int32_t i) const
    requires(Rank == 1)
  {
    return data_[index0(0, i)];
  }
  T& operator()(int32_t i, int32_t j)
    requires(Rank == 2)
  {
    return data_[index0(0, i) + index0(1, j) * stride_[1]];
  }
  const T& operator()(int32_t i, int32_t j) const
    requires(Rank == 2)
  {
    return data_[index0(0, i) + index0(1, j) * stride_[1]];
  }
  T& operator()(int32_t i, int32_t j, int32_t k)
    requires(Rank == 3)
  {
    return data_[index0(0, i) + index0(1, j) * stride_[1] + index0(2, k) * stride_[2]];
  }
  const T& operator()(int32_t i, int32_t j, int32_t k) const
    requires(Rank == 3)
  {
    return data_[index0(0, i) + index0(1, j) * stride_[1] + index0(2, k) * stride_[2]];
  }
  T& operator()(int32_t i, int32_t j, int32_t k, int32_t l)
    requires(Rank == 4)
  {
    return data_[index0(0, i) + index0(1, j) * stride_[1] + index0(2, k) * stride_[2] +
                 index0(3, l) * stride_[3]];
  }
  const T& operator()(int32_t i, int32_t j, int32_t k, int32_t l) const
    requires(Rank == 4)
  {
    return data_[index0(0, i) + index0(1, j) * stride_[1] + index0(2, k) * stride_[2] +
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

  const char* name_ = "";
  int32_t ext_[Rank] = {};
  std::size_t stride_[Rank] = {};
  std::vector<T> data_;
  bool allocated_ = false;
};

}  // namespace molv
