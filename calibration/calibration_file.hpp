// The files of the calibration tools: control files, reports, per-run
// records, result and scratch files. One CalibrationFile is one file
// connection (a role): it holds one named file at a time, and opening
// another file on it closes the first.
//
// Opening: open_existing() needs the file (a missing one ends the run with
// an InputError naming it); open() creates an empty file when it is absent
// and keeps the contents of one that exists; open_if_exists() leaves the
// connection closed when the file is absent (a closed connection reads as an
// empty file). Nothing is emptied at opening.
//
// Position: reads and writes share one position, counted in lines from the
// first. rewind() goes back to the first line without shortening the file;
// a record written becomes the last record of the file (what stood after
// the position is cut off), so a file rewritten from its first line holds
// only the new records. A record that cannot be written, or a file that
// cannot be flushed, shortened or closed, raises WriteError naming the file;
// every open file is in the list of open output files, which the end of the
// run closes and checks. Reads use the layouts and list-directed rules of the
// text I/O library (common/text_input.hpp), writes its layouts and
// free-format lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_io.hpp"

namespace molv {

class CalibrationFile final : public RecordSink, public OpenOutputFile {
 public:
  CalibrationFile() = default;
  ~CalibrationFile() override;
  CalibrationFile(const CalibrationFile&) = delete;
  CalibrationFile& operator=(const CalibrationFile&) = delete;

  void open_existing(std::string_view name);
  void open(std::string_view name);
  bool open_if_exists(std::string_view name);
  // Writes what is buffered and closes; a failure raises WriteError.
  void close() override;
  bool is_open() const { return out_ != nullptr; }
  const std::string& name() const { return name_; }
  void rewind() { pos_ = 0; }
  // Cuts the file to nothing (a file created or overwritten).
  void empty();
  // Cuts off what stands after the position.
  void end_here() { cut_after_position(); }
  // Lines before the position (the number of the last line read or written).
  int32_t line_number() const { return pos_; }
  // Lines the file holds.
  int32_t line_count() const { return static_cast<int32_t>(line_ends_.size()); }
  // Writes what is buffered to the file on disk (WriteError when it cannot).
  void flush();

  // ---- Reading (at the end of the file or of a closed connection the
  // try_ reads return end_of_file; the others raise InputError) ----
  template <class... T>
  void read_fixed(const Format& fmt, T&&... targets) {
    reader().read_fixed(fmt, std::forward<T>(targets)...);
    pos_ = in_.line_number();
  }
  template <class... T>
  [[nodiscard]] ReadStatus try_read_fixed(const Format& fmt, T&&... targets) {
    if (!out_) return ReadStatus::end_of_file;
    const ReadStatus s = reader().try_read_fixed(fmt, std::forward<T>(targets)...);
    pos_ = in_.line_number();
    return s;
  }
  template <class... T>
  void read_list(T&&... targets) {
    reader().read_list(std::forward<T>(targets)...);
    pos_ = in_.line_number();
  }
  template <class... T>
  [[nodiscard]] ReadStatus try_read_list(T&&... targets) {
    if (!out_) return ReadStatus::end_of_file;
    const ReadStatus s = reader().try_read_list(std::forward<T>(targets)...);
    pos_ = in_.line_number();
    return s;
  }
  ReadStatus try_read_line(std::string_view& line);
  ReadStatus try_skip_lines(int32_t count = 1);
  void skip_lines(int32_t count = 1);
  // Raises the InputError of a failed try_ read (file, line, value).
  void require(ReadStatus status) const;

  // ---- Writing ----
  template <class... Items>
  void write(const Format& fmt, const Items&... items) {
    const std::array<WriteItem, sizeof...(Items)> list{make_write_item(items)...};
    FormattedWrite w(*this, fmt);
    for (const WriteItem& it : list) w.put_item(it);
    w.finish();
  }
  // Through a typed layout: the items must be the layout's (checked when compiled).
  template <class... Kinds, class... Items>
  void write(const Layout<Kinds...>& fmt, const Items&... items) {
    static_assert(Layout<Kinds...>::template takes<Items...>(),
                  "the items of this write are not the items of its layout");
    write(static_cast<const Format&>(fmt), items...);
  }

  void write_items(const Format& fmt, std::span<const WriteItem> items);
  template <class... Items>
  void write_list(const Items&... items) {
    const std::array<WriteItem, sizeof...(Items)> list{make_write_item(items)...};
    write_list_items(list);
  }
  void write_list_items(std::span<const WriteItem> items);
  void write_line(std::string_view text);
  void write_empty_line() { write_line(std::string_view()); }

  void emit_record(std::string_view line) override { write_line(line); }

 private:
  void open_mode(std::string_view name, bool create);
  TextInput& reader();  // the reader, positioned at pos_
  void require_open() const;
  void cut_after_position();
  [[noreturn]] void fail_to_write() const;

  std::string name_;
  std::FILE* out_ = nullptr;
  std::vector<int64_t> line_ends_;  // byte offset after each line
  int32_t pos_ = 0;
  TextInput in_;
  bool reader_stale_ = true;  // the file changed since the reader last read it
  bool unflushed_ = false;
  bool line_end_owed_ = false;  // the last line lacks its line end on disk
  std::string scratch_;
};

}  // namespace molv
