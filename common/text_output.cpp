/*
 * Formatted items, whole lines and free-format lists all leave as lines through emit_record, which
 * hands them to the buffered file. A formatted write passes this object to a FormattedWrite as its
 * sink, while a list is first gathered in the `record` string of the object and sent as one line.
 * A file has to be attached before writing, by open() or, for the console, by console_output().
 */
#include "common/text_output.hpp"

namespace molv {

TextOutput::TextOutput() = default;

void TextOutput::open(std::string_view name) {
  file_.open(name);
  // Room for a 512-character line from the start, so that building lines up to that length does
  // not allocate again; longer ones still fit by growing.
  record.reserve(512);
}

void TextOutput::emit_record(std::string_view line) {
  file_.write_line(line.data(), line.size());
  if (is_console_) file_.flush();
}

void TextOutput::write_line(std::string_view text) { emit_record(text); }

void TextOutput::write_items(const Format& fmt, std::span<const WriteItem> items) {
  FormattedWrite w(*this, fmt);
  for (const WriteItem& it : items) w.put_item(it);
  w.finish();
}

void TextOutput::write_list_items(std::span<const WriteItem> items) {
  record.clear();
  char buf[40];
  auto add_number = [&](const char* p, int32_t n) {
    record += ' ';
    record.append(p, static_cast<std::size_t>(n));
  };
  for (const WriteItem& it : items) {
    switch (it.kind) {
      case WriteItem::Kind::integer:
        add_number(buf, format_integer_minimal(buf, it.integer));
        break;
      case WriteItem::Kind::real32:
        add_number(buf, format_real_shortest(buf, it.real32));
        break;
      case WriteItem::Kind::real64:
        add_number(buf, format_real_shortest(buf, it.real64));
        break;
      case WriteItem::Kind::text:
        record += ' ';
        record.append(it.text, it.text_length);
        break;
      case WriteItem::Kind::int32_run:
        for (std::size_t k = 0; k < it.count; ++k)
          add_number(buf, format_integer_minimal(buf, it.int32_run[k]));
        break;
      case WriteItem::Kind::real32_run:
        for (std::size_t k = 0; k < it.count; ++k)
          add_number(buf, format_real_shortest(buf, it.real32_run[k]));
        break;
      case WriteItem::Kind::real64_run:
        for (std::size_t k = 0; k < it.count; ++k)
          add_number(buf, format_real_shortest(buf, it.real64_run[k]));
        break;
      case WriteItem::Kind::text_run:
        for (std::size_t k = 0; k < it.count; ++k) {
          record += ' ';
          // The texts of a run lie end to end in one block, each text_length long: with a length
          // of 4, the third text (k = 2) starts at offset 8.
          record.append(it.text + k * it.text_length, it.text_length);
        }
        break;
    }
  }
  emit_record(record);
  record.clear();
}

TextOutput& console_output() {
  static TextOutput console;
  // The one static object serves every caller; standard output is attached on the first call, and
  // again on a later call that finds it not open.
  if (!console.file_.is_open()) {
    console.file_.attach(stdout, "console");
    console.is_console_ = true;
  }
  return console;
}

}  // namespace molv
