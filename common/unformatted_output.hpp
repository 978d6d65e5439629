// Sequential unformatted output ("outputb.hru", "outputb.sub",
// "outputb.rch"): one record per write, framed by its length in bytes as a
// 4-byte little-endian integer before and after it, the common convention of
// unformatted sequential files, so existing post-processing tools read them.
// Integers are stored as 4-byte little-endian two's-complement numbers and
// reals as 4-byte little-endian IEEE single-precision numbers.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/buffered_file.hpp"

namespace molv {

// One item of an unformatted record.
struct RecordItem {
  enum class Kind : uint8_t { int32, real32, int32_run, real32_run };
  Kind kind = Kind::int32;
  std::size_t count = 1;
  union {
    int32_t int32;
    float real32;
    const int32_t* int32_run;
    const float* real32_run;
  };
  RecordItem() : int32(0) {}
};

namespace detail {
template <class T>
RecordItem make_record_item(const T& v) {
  RecordItem it;
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, int32_t>) {
    it.kind = RecordItem::Kind::int32;
    it.int32 = v;
  } else if constexpr (std::is_same_v<U, float>) {
    it.kind = RecordItem::Kind::real32;
    it.real32 = v;
  } else if constexpr (std::is_same_v<U, std::span<const int32_t>> ||
                       std::is_same_v<U, std::span<int32_t>>) {
    it.kind = RecordItem::Kind::int32_run;
    it.int32_run = v.data();
    it.count = v.size();
  } else if constexpr (std::is_same_v<U, std::span<const float>> ||
                       std::is_same_v<U, std::span<float>>) {
    it.kind = RecordItem::Kind::real32_run;
    it.real32_run = v.data();
    it.count = v.size();
  } else {
    static_assert(sizeof(U) == 0, "unformatted items: int32_t, float, or a std::span of them");
  }
  return it;
}
}  // namespace detail

class UnformattedOutput {
 public:
  UnformattedOutput() = default;
  ~UnformattedOutput() = default;  // closes (flushes) the file
  UnformattedOutput(const UnformattedOutput&) = delete;
  UnformattedOutput& operator=(const UnformattedOutput&) = delete;

  // Creates or truncates the file; a file that cannot be created, written or
  // closed raises WriteError naming it.
  void open(std::string_view name) { file_.open(name); }
  void flush() { file_.flush(); }
  void close() { file_.close(); }
  bool is_open() const { return file_.is_open(); }
  const std::string& name() const { return file_.name(); }

  // One record: out.write_record(h, gis, sub, mgt, day, area, std::span(values, n));
  template <class... Items>
  void write_record(const Items&... items) {
    const std::array<RecordItem, sizeof...(Items)> list{detail::make_record_item(items)...};
    write_record_items(list);
  }
  void write_record_items(std::span<const RecordItem> items);

 private:
  BufferedFile file_;
};

}  // namespace molv
