/*
 * Writes text files and the console through a memory buffer. Formatted, list and plain lines end
 * up as bytes in write_bytes, which collects them until the buffer is full; drain hands them to
 * the C stream, and flush and close push them further. Failures are thrown, except in the
 * destructor, so a caller that must know of a lost write has to call close itself.
 */
#include "control/shared/text_output.hpp"

#include <cstring>
#include <stdexcept>

#include "control/shared/input_error.hpp"

namespace molv {

namespace {
constexpr std::size_t output_buffer_size = 1 << 16;

// Removes trailing blanks and null characters, so a name from a padded fixed-length text gives the
// bare file name. A name of blanks alone becomes empty and is refused by open.
std::string_view cut_trailing_blanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}
}  // namespace

TextOutput::TextOutput() = default;

TextOutput::~TextOutput() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; close() explicitly to see write failures.
  }
}

void TextOutput::open(std::string_view name) {
  close();
  name_ = std::string(cut_trailing_blanks(name));
  if (name_.empty()) raise_input_error(name_, 0, "", "no name given for an output file");
  file_ = std::fopen(name_.c_str(), "wb");  // created, or truncated when it exists
  if (!file_) raise_input_error(name_, 0, "", "the output file cannot be created");
  buffer_.resize(output_buffer_size);
  used_ = 0;
  record.reserve(512);
}

void TextOutput::drain() {
  if (used_ == 0 || !file_) return;
  // used_ is reset just after a complete write; a short write throws with the count unchanged.
  if (std::fwrite(buffer_.data(), 1, used_, file_) != used_)
    throw std::runtime_error("cannot write to the file \"" + name_ + "\"");
  used_ = 0;
}

void TextOutput::flush() {
  drain();
  if (file_ && std::fflush(file_) != 0)
    throw std::runtime_error("cannot write to the file \"" + name_ + "\"");
}

void TextOutput::close() {
  if (!file_) return;
  std::FILE* f = file_;
  try {
    flush();
  } catch (...) {
    // The stream is released and file_ cleared before the error goes on, so the destructor does
    // not close it a second time. Standard output is never closed here.
    if (!is_console_) std::fclose(f);
    file_ = nullptr;
    throw;
  }
  file_ = nullptr;
  if (!is_console_ && std::fclose(f) != 0)
    throw std::runtime_error("cannot write to the file \"" + name_ + "\"");
}

void TextOutput::write_bytes(const char* p, std::size_t n) {
  if (n == 0) return;
  if (!file_)
    throw std::logic_error("write to the output file \"" + name_ + "\", which is not open");
  // With 65000 bytes held, another 1000 would exceed 65536, so the buffer is drained first and the
  // bytes copied to its start. A piece larger than the whole buffer goes straight to the stream,
  // after the drain so that the order is kept.
  if (used_ + n > buffer_.size()) {
    drain();
    if (n > buffer_.size()) {
      if (std::fwrite(p, 1, n, file_) != n)
        throw std::runtime_error("cannot write to the file \"" + name_ + "\"");
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, p, n);
  used_ += n;
}

void TextOutput::emit_record(std::string_view line) {
  write_bytes(line.data(), line.size());
  write_bytes("\n", 1);
  // The console is flushed after each line so that progress shows at once; files wait for a full
  // buffer.
  if (is_console_) flush();
}

void TextOutput::write_line(std::string_view text) { emit_record(text); }

void TextOutput::write_items(const Format& fmt, std::span<const WriteItem> items) {
  FormattedWrite w(*this, fmt);
  for (const WriteItem& it : items) w.put_item(it);
  w.finish();
}

// Puts one blank before each value, with no fixed columns: integers 3 and 14 give " 3 14". Runs
// are spread out into their single values on the same line.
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
          // The texts of a run lie back to back at equal length, so with length 4 the third one
          // starts at byte 8.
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
  // Set up on first use, and again if the console was closed in between.
  if (!console.file_) {
    console.file_ = stdout;
    console.is_console_ = true;
    console.name_ = "console";
    console.buffer_.resize(output_buffer_size);
  }
  return console;
}

}  // namespace molv
