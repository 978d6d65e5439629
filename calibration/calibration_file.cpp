#include "calibration/calibration_file.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/exit_status.hpp"
#include "common/input_error.hpp"

namespace molv {

CalibrationFile::~CalibrationFile() {
  // Only a run already ending with another failure leaves a file open here
  // (the end of a run closes every file and checks it).
  if (out_) std::fclose(out_);
}

void CalibrationFile::fail_to_write() const {
  throw WriteError("cannot write to the file \"" + name_ + "\"");
}

void CalibrationFile::open_mode(std::string_view name, bool create) {
  close();
  name_ = std::string(cut_blanks(name));
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(name_, ec);
  const bool directory = !exists && std::filesystem::is_directory(name_, ec);
  if (directory && create)
    throw WriteError("cannot create the output file \"" + name_ + "\" (a directory has its name)");
  if (!exists && !create) {
    InputFileLookup none;
    none.given = true;
    none.directory = directory;
    raise_input_file_not_found(name_, none);
  }
  out_ = std::fopen(name_.c_str(), exists ? "r+b" : "w+b");
  // A control file the user may not write (an input file, never written) is
  // read all the same; a record written to it fails as a write.
  if (!out_ && exists) out_ = std::fopen(name_.c_str(), "rb");
  if (!out_) {
    if (!exists) throw WriteError("cannot create the output file \"" + name_ + "\"");
    raise_input_error(name_, 0, "", "the file cannot be opened");
  }
  enlist();
  // The line table of what the file holds; a file just created holds
  // nothing (and a device in its place, such as a full disk's stand-in
  // /dev/full, would read without end).
  int64_t offset = 0;
  int64_t line_start = 0;
  char buf[1 << 14];
  std::size_t got = 0;
  while (exists && (got = std::fread(buf, 1, sizeof buf, out_)) > 0) {
    for (std::size_t k = 0; k < got; ++k) {
      ++offset;
      if (buf[k] == '\n') {
        line_ends_.push_back(offset);
        line_start = offset;
      }
    }
  }
  if (offset > line_start) {
    // A last line without its line end: it gets one when a record is
    // written after it, so that the record starts on a line of its own (a
    // file only read is left as it is).
    line_ends_.push_back(offset + 1);
    line_end_owed_ = true;
  }
  std::fseek(out_, 0, SEEK_END);
  pos_ = 0;
  reader_stale_ = true;
}

void CalibrationFile::open_existing(std::string_view name) { open_mode(name, false); }
void CalibrationFile::open(std::string_view name) { open_mode(name, true); }

bool CalibrationFile::open_if_exists(std::string_view name) {
  close();
  std::error_code ec;
  const std::string n(cut_blanks(name));
  if (!std::filesystem::is_regular_file(n, ec) && !std::filesystem::is_directory(n, ec)) {
    name_ = n;
    return false;
  }
  open_mode(n, false);
  return true;
}

void CalibrationFile::close() {
  delist();
  std::FILE* f = out_;
  out_ = nullptr;
  in_.close();
  line_ends_.clear();
  pos_ = 0;
  reader_stale_ = true;
  unflushed_ = false;
  line_end_owed_ = false;
  if (f && std::fclose(f) != 0) fail_to_write();
}

void CalibrationFile::flush() {
  if (out_ && unflushed_ && std::fflush(out_) != 0) fail_to_write();
  unflushed_ = false;
}

void CalibrationFile::require_open() const {
  if (!out_) throw std::logic_error("calibration file \"" + name_ + "\" used while not open");
}

TextInput& CalibrationFile::reader() {
  require_open();
  flush();
  if (!in_.is_open()) {
    in_.open(name_);
    reader_stale_ = false;
  }
  if (reader_stale_ || in_.line_number() > pos_) {
    in_.rewind();
    reader_stale_ = false;
  }
  if (in_.line_number() < pos_) {
    const ReadStatus s = in_.try_skip_lines(pos_ - in_.line_number());
    if (s != ReadStatus::ok) in_.require(s);
  }
  return in_;
}

ReadStatus CalibrationFile::try_read_line(std::string_view& line) {
  if (!out_) return ReadStatus::end_of_file;
  const ReadStatus s = reader().try_read_line(line);
  pos_ = in_.line_number();
  return s;
}

ReadStatus CalibrationFile::try_skip_lines(int32_t count) {
  if (!out_) return ReadStatus::end_of_file;
  const ReadStatus s = reader().try_skip_lines(count);
  pos_ = in_.line_number();
  return s;
}

void CalibrationFile::skip_lines(int32_t count) {
  require_open();
  require(try_skip_lines(count));
}

void CalibrationFile::require(ReadStatus status) const {
  if (status == ReadStatus::ok) return;
  if (!out_) raise_input_error(name_, 0, "", "the file ends before this line");
  in_.require(status);
}

void CalibrationFile::empty() {
  require_open();
  pos_ = 0;
  cut_after_position();
}

void CalibrationFile::cut_after_position() {
  if (static_cast<std::size_t>(pos_) < line_ends_.size()) {
    // The record becomes the last of the file: cut off what follows.
    const int64_t keep = pos_ == 0 ? 0 : line_ends_[static_cast<std::size_t>(pos_ - 1)];
    if (std::fflush(out_) != 0) fail_to_write();
    std::error_code ec;
    std::filesystem::resize_file(name_, static_cast<std::uintmax_t>(keep), ec);
    if (ec) throw WriteError("cannot shorten the file \"" + name_ + "\"");
    line_ends_.resize(static_cast<std::size_t>(pos_));
    line_end_owed_ = false;  // the last line, if it lacked its end, is cut off
    std::fseek(out_, 0, SEEK_END);
    reader_stale_ = true;
  }
}

void CalibrationFile::write_line(std::string_view text) {
  require_open();
  cut_after_position();
  if (line_end_owed_) {
    if (std::fputc('\n', out_) == EOF) fail_to_write();
    line_end_owed_ = false;
  }
  const int64_t start = line_ends_.empty() ? 0 : line_ends_.back();
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out_) != text.size())
    fail_to_write();
  if (std::fputc('\n', out_) == EOF) fail_to_write();
  line_ends_.push_back(start + static_cast<int64_t>(text.size()) + 1);
  ++pos_;
  unflushed_ = true;
  reader_stale_ = true;
}

void CalibrationFile::write_items(const Format& fmt, std::span<const WriteItem> items) {
  FormattedWrite w(*this, fmt);
  for (const WriteItem& it : items) w.put_item(it);
  w.finish();
}

void CalibrationFile::write_list_items(std::span<const WriteItem> items) {
  // A blank, then the items separated by blanks, as the text output writes
  // a free-format line.
  scratch_.clear();
  char num[40];
  auto add = [&](const char* p, int32_t n) {
    scratch_ += ' ';
    scratch_.append(p, static_cast<std::size_t>(n));
  };
  for (const WriteItem& it : items) {
    switch (it.kind) {
      case WriteItem::Kind::integer:
        add(num, format_integer_minimal(num, it.integer));
        break;
      case WriteItem::Kind::real32:
        add(num, format_real_shortest(num, it.real32));
        break;
      case WriteItem::Kind::real64:
        add(num, format_real_shortest(num, it.real64));
        break;
      case WriteItem::Kind::text:
        add(it.text, static_cast<int32_t>(it.text_length));
        break;
      case WriteItem::Kind::int32_run:
        for (std::size_t k = 0; k < it.count; ++k)
          add(num, format_integer_minimal(num, it.int32_run[k]));
        break;
      case WriteItem::Kind::real32_run:
        for (std::size_t k = 0; k < it.count; ++k)
          add(num, format_real_shortest(num, it.real32_run[k]));
        break;
      case WriteItem::Kind::real64_run:
        for (std::size_t k = 0; k < it.count; ++k)
          add(num, format_real_shortest(num, it.real64_run[k]));
        break;
      case WriteItem::Kind::text_run:
        for (std::size_t k = 0; k < it.count; ++k)
          add(it.text + k * it.text_length, static_cast<int32_t>(it.text_length));
        break;
    }
  }
  write_line(scratch_);
}

}  // namespace molv
