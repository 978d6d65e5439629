// Sequential writing of the model's text output files: formatted lines by
// a parsed layout, whole lines as they are, and free-format (list-directed)
// lines. Output is buffered; nothing reaches the file before the buffer
// fills, flush() or close() (the console writer flushes every line, so its
// lines keep their order with the rest of the console output).
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/buffered_file.hpp"
#include "common/text_format.hpp"

namespace molv {

class TextOutput : public RecordSink {
 public:
  TextOutput();
  ~TextOutput() override = default;  // closes (flushes) the file
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // Creates the file in the working directory, or truncates it when it
  // exists (closing any file open before). A file that cannot be created,
  // written or closed raises WriteError naming it; until it is closed the
  // file is on the list of open output files (close_every_output_file).
  void open(std::string_view name);
  void flush() { file_.flush(); }
  void close() { file_.close(); }
  bool is_open() const { return file_.is_open(); }
  const std::string& name() const { return file_.name(); }

  // One formatted write: as many lines as the layout and the items make.
  template <class... Items>
  void write(const Format& fmt, const Items&... items) {
    const std::array<WriteItem, sizeof...(Items)> list{make_write_item(items)...};
    write_items(fmt, list);
  }
  // Through a typed layout: the items must be the layout's (checked when compiled).
  template <class... Kinds, class... Items>
  void write(const Layout<Kinds...>& fmt, const Items&... items) {
    static_assert(Layout<Kinds...>::template takes<Items...>(),
                  "the items of this write are not the items of its layout");
    const std::array<WriteItem, sizeof...(Items)> list{make_write_item(items)...};
    write_items(fmt, list);
  }
  void write_items(const Format& fmt, std::span<const WriteItem> items);

  // One line of text exactly as given (no line end in `text`).
  void write_line(std::string_view text);
  // An empty line.
  void write_empty_line() { write_line(std::string_view()); }

  // A free-format line: a blank, then the items separated by blanks; texts
  // as they are, integers in decimal, reals in the shortest form that reads
  // back as the same value. No items: an empty line.
  template <class... Items>
  void write_list(const Items&... items) {
    const std::array<WriteItem, sizeof...(Items)> list{make_write_item(items)...};
    write_list_items(list);
  }
  void write_list_items(std::span<const WriteItem> items);

  void emit_record(std::string_view line) override;

 private:
  friend TextOutput& console_output();

  BufferedFile file_;
  bool is_console_ = false;
};

// The console (standard output) as a TextOutput, flushed after every line.
TextOutput& console_output();

}  // namespace molv
