#include "common/text_input.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "common/input_error.hpp"

namespace molv {

namespace {

constexpr std::size_t read_chunk = 1 << 16;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_without_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool is_readable_file(const std::filesystem::path& p) {
  std::error_code ec;
  const auto st = std::filesystem::status(p, ec);
  return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

// What became of the conversion of one value: a value of the target's
// type, a text that is not a number of that type, or a number the 4-byte
// state cannot hold.
enum class Conversion : uint8_t { ok, malformed, out_of_range };

// The largest magnitude of a 4-byte real: every real read must fit it (the
// model state is single precision), double targets as well.
constexpr double largest_real = static_cast<double>(std::numeric_limits<float>::max());

// Parses a real written as [sign] digits [. digits] [exponent] (exponent:
// E, D, e or d with an optional sign, or a sign alone, then digits). When
// `implied` >= 0 and no point is written, the last `implied` digits are
// decimals. `s` holds no blanks. A value too small for the type reads as
// zero; one whose magnitude, as written or as stored, is beyond the largest
// 4-byte real is out of range ("1e39" in an F12.2 field too, although the
// implied decimals would make it 1e37).
template <class T>
Conversion parse_real_text(std::string_view s, int32_t implied, T& out) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  char buf[400];
  std::size_t b = 0;
  if (negative) buf[b++] = '-';
  std::size_t digits = 0;
  bool point = false;
  while (i < n && (is_digit(s[i]) || (s[i] == '.' && !point))) {
    if (s[i] == '.') {
      point = true;
    } else {
      ++digits;
    }
    if (b + 20 >= sizeof buf) return Conversion::malformed;
    buf[b++] = s[i++];
  }
  if (digits == 0) return Conversion::malformed;
  int64_t exponent = 0;
  if (i < n) {
    const char c = s[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D')
      ++i;
    else if (c != '+' && c != '-')
      return Conversion::malformed;
    bool exp_negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      exp_negative = s[i] == '-';
      ++i;
    }
    if (i >= n) return Conversion::malformed;
    for (; i < n; ++i) {
      if (!is_digit(s[i])) return Conversion::malformed;
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (exp_negative) exponent = -exponent;
  }
  const int32_t decimals = (!point && implied > 0) ? implied : 0;
  exponent -= decimals;
  buf[b++] = 'e';
  const auto r = std::to_chars(buf + b, buf + sizeof buf, exponent);
  b = static_cast<std::size_t>(r.ptr - buf);
  T v{};
  const auto res = std::from_chars(buf, buf + b, v);
  if (res.ec == std::errc::result_out_of_range) {
    // Too small for the type: zero. Too large: beyond the 4-byte range.
    double d = 0.0;
    const auto rd = std::from_chars(buf, buf + b, d);
    const bool tiny = (rd.ec == std::errc() && std::fabs(d) < 1.0) ||
                      (rd.ec == std::errc::result_out_of_range && exponent < 0);
    if (!tiny) return Conversion::out_of_range;
    out = negative ? -T{0} : T{0};
    return Conversion::ok;
  }
  if (res.ec != std::errc() || res.ptr != buf + b) return Conversion::malformed;
  double written = std::fabs(static_cast<double>(v));
  if (written > largest_real) return Conversion::out_of_range;
  for (int32_t k = 0; k < decimals && written <= largest_real; ++k) written *= 10.0;
  if (written > largest_real) return Conversion::out_of_range;
  out = v;
  return Conversion::ok;
}

// An integer of 4 bytes: [sign] digits; more is out of range.
Conversion parse_integer_text(std::string_view s, int32_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i >= s.size()) return Conversion::malformed;
  int64_t v = 0;
  bool too_large = false;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return Conversion::malformed;
    if (!too_large) v = v * 10 + (s[i] - '0');
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) too_large = true;
  }
  if (too_large) return Conversion::out_of_range;
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
    return Conversion::out_of_range;
  out = static_cast<int32_t>(v);
  return Conversion::ok;
}

// A fixed-column field without its blanks (a tab counts as a blank, as in
// list-directed reading); false when it does not fit the local buffer
// (fields are at most 255 columns, so it always does).
std::string_view squeeze_blanks(std::string_view field, char* buf, std::size_t cap) {
  std::size_t n = 0;
  for (char c : field) {
    if (is_blank(c)) continue;
    if (n < cap) buf[n++] = c;
  }
  return std::string_view(buf, n);
}

void store_fixed_text(char* dst, std::size_t length, std::string_view text) {
  const std::size_t n = text.size() < length ? text.size() : length;
  if (n > 0) std::memcpy(dst, text.data(), n);
  std::memset(dst + n, ' ', length - n);
}

[[noreturn]] void raise_target_mismatch(const Format& fmt, const char* what) {
  std::string m = "layout \"";
  m += fmt.layout();
  m += "\": ";
  m += what;
  throw std::logic_error(m);
}

}  // namespace

InputFileLookup find_input_file(std::string_view name) {
  InputFileLookup r;
  const std::string_view given = cut_trailing_blanks(name);
  if (given.empty()) return r;
  r.given = true;
  const std::filesystem::path p{std::string(given)};
  if (is_readable_file(p)) {
    r.found = true;
    r.path = std::string(given);
    return r;
  }
  std::error_code dir_ec;
  r.directory = std::filesystem::is_directory(p, dir_ec);
  // Not there as written: look for the one file of its directory that has
  // the name without regard to case.
  const std::filesystem::path dir =
      p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  const std::string leaf = p.filename().string();
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return r;
  std::filesystem::path match;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string entry = it->path().filename().string();
    if (!equal_without_case(entry, leaf)) continue;
    if (!is_readable_file(it->path())) {
      std::error_code e;
      if (std::filesystem::is_directory(it->path(), e)) r.directory = true;
      continue;
    }
    ++r.case_blind_matches;
    match = p.has_parent_path() ? it->path() : std::filesystem::path(entry);
  }
  if (r.case_blind_matches == 1) {
    r.found = true;
    r.path = match.string();
  }
  return r;
}

bool input_file_exists(std::string_view name) { return find_input_file(name).found; }

namespace {

// "; named on line n of "file"" (or "; named in "file"" without a line), or
// nothing when no place is given.
std::string naming_place(const NamedAt& named_at) {
  if (named_at.file.empty()) return "";
  std::string m = "; named ";
  if (named_at.line > 0)
    m += "on line " + std::to_string(named_at.line) + " of \"";
  else
    m += "in \"";
  m += named_at.file;
  m += "\"";
  return m;
}

// The name as the naming line spells it: the text of that line that is the
// name without regard to case (names are lower-cased before they are
// looked for). Empty when the line cannot be read or does not hold it.
std::string spelled_on_naming_line(std::string_view name, const NamedAt& named_at) {
  if (named_at.file.empty() || named_at.line < 1 || name.empty()) return "";
  std::FILE* f = std::fopen(std::string(named_at.file).c_str(), "rb");
  if (f == nullptr) return "";
  std::string line;
  int32_t number = 1;
  for (int c = std::fgetc(f); c != EOF && number <= named_at.line; c = std::fgetc(f)) {
    if (c == '\n') {
      if (number == named_at.line) break;
      ++number;
      line.clear();
    } else if (number == named_at.line && line.size() < TextInput::max_line_length) {
      line += static_cast<char>(c);
    }
  }
  std::fclose(f);
  if (number != named_at.line) return "";
  for (std::size_t at = 0; at + name.size() <= line.size(); ++at) {
    const std::string_view here = std::string_view(line).substr(at, name.size());
    if (equal_without_case(here, name)) return std::string(here);
  }
  return "";
}

}  // namespace

void raise_input_file_not_found(std::string_view name, const InputFileLookup& lookup,
                                const NamedAt& named_at) {
  // A name spelled otherwise than it was looked for is reported as the
  // naming file spells it, and as it was looked for.
  const std::string spelled = spelled_on_naming_line(name, named_at);
  if (!spelled.empty() && spelled != name && lookup.case_blind_matches <= 1) {
    const std::string place = " (looked for as \"" + std::string(name) +
                              "\", and without regard to case)" + naming_place(named_at);
    if (lookup.directory)
      raise_input_error(spelled, 0, "",
                        "a directory stands where this input file is expected" + place);
    raise_input_error(spelled, 0, "", "file not found" + place);
  }
  const std::string place = naming_place(named_at);
  if (lookup.case_blind_matches > 1)
    raise_input_error(
        name, 0, "",
        "file not found (several files match its name without regard to case)" + place);
  if (lookup.directory)
    raise_input_error(name, 0, "", "a directory stands where this input file is expected" + place);
  raise_input_error(name, 0, "", "file not found" + place);
}

bool convert_integer(std::string_view text, int32_t& value) {
  return parse_integer_text(text, value) == Conversion::ok;
}
bool convert_real(std::string_view text, float& value) {
  return parse_real_text(text, -1, value) == Conversion::ok;
}
bool convert_real(std::string_view text, double& value) {
  return parse_real_text(text, -1, value) == Conversion::ok;
}

TextInput::TextInput() = default;
TextInput::~TextInput() { close(); }

bool TextInput::open(std::string_view name, const NamedAt& named_at) {
  // The naming place is copied first: it may be this file's own name.
  const std::string naming_file(named_at.file);
  const NamedAt named{naming_file, named_at.line};
  close();
  name_ = std::string(cut_trailing_blanks(name));
  if (name_.empty()) return false;
  if (open_path(name_)) return true;  // there as written
  const InputFileLookup found = find_input_file(name_);
  if (!found.found) raise_input_file_not_found(name_, found, named);
  if (!open_path(found.path))
    raise_input_error(name_, 0, "", "the file cannot be opened" + naming_place(named));
  return true;
}

bool TextInput::open_if_exists(std::string_view name) {
  close();
  name_ = std::string(cut_trailing_blanks(name));
  if (name_.empty()) return false;
  if (open_path(name_)) return true;  // there as written
  const InputFileLookup found = find_input_file(name_);
  if (!found.found) {
    // Absent, the file is optional; a directory of its name is no file.
    if (found.directory) raise_input_file_not_found(name_, found);
    return false;
  }
  if (!open_path(found.path)) raise_input_error(name_, 0, "", "the file cannot be opened");
  return true;
}

// Opens the file and reads its first chunk at once: a name that cannot be
// read (no such file, no permission, a directory) opens nothing, without a
// separate look at the file's status. The stream has no buffer of its own,
// since the reader takes whole chunks.
bool TextInput::open_path(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");  // reading only: never creates the file
  if (!file_) return false;
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(read_chunk);
  buf_pos_ = 0;
  buf_len_ = std::fread(buffer_.get(), 1, read_chunk, file_);
  if (std::ferror(file_)) {
    std::fclose(file_);
    file_ = nullptr;
    buf_len_ = 0;
    return false;
  }
  file_done_ = buf_len_ < read_chunk;
  path_ = path;
  line_.reserve(256);
  peeked_ = false;
  line_number_ = 0;
  line_.clear();
  line_pos_ = 0;
  return true;
}

void TextInput::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  peeked_ = false;
  line_number_ = 0;
  buf_pos_ = buf_len_ = 0;
  file_done_ = false;
}

void TextInput::rewind() {
  if (!file_) return;
  std::clearerr(file_);
  if (std::fseek(file_, 0, SEEK_SET) != 0)
    raise_input_error(name_, 0, "", "the file cannot be rewound");
  buf_pos_ = buf_len_ = 0;
  file_done_ = false;
  peeked_ = false;
  line_number_ = 0;
  line_.clear();
  line_pos_ = 0;
}

bool TextInput::fetch_line() {
  line_.clear();
  bool any = false;
  for (;;) {
    if (buf_pos_ == buf_len_) {
      if (file_done_) break;
      buf_len_ = std::fread(buffer_.get(), 1, read_chunk, file_);
      buf_pos_ = 0;
      if (buf_len_ < read_chunk) {
        if (std::ferror(file_))
          raise_input_error(name_, line_number_ + 1, "", "the file cannot be read");
        file_done_ = true;
      }
      if (buf_len_ == 0) break;
    }
    any = true;
    const char* start = buffer_.get() + buf_pos_;
    const std::size_t avail = buf_len_ - buf_pos_;
    const void* nl = std::memchr(start, '\n', avail);
    const std::size_t n =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : avail;
    // The "\r" of a "\r\n" line end does not count.
    if (line_.size() + n > max_line_length + 1 ||
        (line_.size() + n == max_line_length + 1 && (n > 0 ? start[n - 1] : line_.back()) != '\r'))
      refuse_long_line();
    line_.append(start, n);
    if (nl) {
      buf_pos_ += n + 1;
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      return true;
    }
    buf_pos_ = buf_len_;
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  return any;  // a last line without its line end still counts
}

void TextInput::refuse_long_line() const {
  raise_input_error(name_, line_number_ + 1, "",
                    "the line is longer than " + std::to_string(max_line_length) +
                        " characters, more than any line of an input file (a line end missing?)");
}

bool TextInput::next_line() {
  if (!file_)
    throw std::logic_error("read from the input file \"" + name_ + "\", which is not open");
  line_pos_ = 0;
  if (peeked_) {
    peeked_ = false;
    ++line_number_;
    return true;
  }
  if (!fetch_line()) return false;
  ++line_number_;
  return true;
}

ReadStatus TextInput::fail(ReadStatus status, std::string_view value, std::string_view detail) {
  // The end of the file is reported at the line it lacks: the last line
  // that exists plus one.
  failed_line_ = status == ReadStatus::end_of_file ? line_number_ + 1 : line_number_;
  failed_value_.assign(value.data(), value.size());
  failed_detail_.assign(detail.data(), detail.size());
  return status;
}

namespace {

// The field of `fields` that holds a value at column `column` (fixed
// layout, width > 0) or at place `place` among the values of its line
// (free form) of line `line`: the nearest field at or before it, one given
// for this line before one of a record that repeats over lines (line 0).
const FieldRange* field_holding(std::span<const FieldRange> fields, int32_t line, int32_t column,
                                int32_t width, int32_t place) {
  for (const bool this_line : {true, false}) {
    const FieldRange* found = nullptr;
    for (const FieldRange& f : fields) {
      if (this_line ? f.line != line : f.line != 0) continue;
      if (width > 0) {
        if (f.column < 1 || f.width < 1 || column < f.column) continue;
        if ((column - f.column) % f.width != 0) continue;
        if (found == nullptr || f.column > found->column) found = &f;
      } else {
        if (f.column != 0 || f.position < 1 || place < f.position) continue;
        if (found == nullptr || f.position > found->position) found = &f;
      }
    }
    if (found != nullptr && *found->what != '\0') return found;
  }
  return nullptr;
}

}  // namespace

ReadStatus TextInput::fail_conversion(std::string_view value, const ValueAt& at) {
  // The place of the value: its columns, or its place among the values of
  // its line; with what the value is where the reader described its fields.
  std::string place;
  if (at.width > 0) {
    place = "columns " + std::to_string(at.column) + "-" + std::to_string(at.column + at.width - 1);
  } else if (at.place > 1) {
    place = "value " + std::to_string(at.place) + " of the line";
  }
  const FieldRange* field = field_holding(fields_, line_number_, at.column, at.width, at.place);
  std::string detail;
  if (field != nullptr) {
    detail = field->what;
    if (!place.empty()) detail += " (" + place + ")";
    detail += ": the value cannot be converted";
  } else if (!place.empty()) {
    detail = "the value (" + place + ") cannot be converted";
  } else {
    detail = "the first value of the line cannot be converted";
  }
  return fail(ReadStatus::bad_value, value, detail);
}

void TextInput::require(ReadStatus status) const {
  if (status == ReadStatus::ok) return;
  raise_input_error(name_, failed_line_, failed_value_, failed_detail_);
}

ReadStatus TextInput::try_read_line(std::string_view& line) {
  if (!next_line()) return fail(ReadStatus::end_of_file, "", "the file ends before this line");
  line = line_;
  return ReadStatus::ok;
}

std::string_view TextInput::read_line() {
  std::string_view line;
  require(try_read_line(line));
  return line;
}

ReadStatus TextInput::try_peek_line(std::string_view& line) {
  if (!file_)
    throw std::logic_error("read from the input file \"" + name_ + "\", which is not open");
  if (!peeked_) {
    if (!fetch_line()) return fail(ReadStatus::end_of_file, "", "the file ends before this line");
    peeked_ = true;
  }
  line = line_;
  return ReadStatus::ok;
}

ReadStatus TextInput::try_skip_lines(int32_t count) {
  for (int32_t k = 0; k < count; ++k)
    if (!next_line()) return fail(ReadStatus::end_of_file, "", "the file ends before this line");
  return ReadStatus::ok;
}

void TextInput::skip_lines(int32_t count) { require(try_skip_lines(count)); }

// ---------------------------------------------------------------------------
// List-directed reads

// The next item of a list-directed read: a value (its text, quoted or not),
// a null value, the '/' that ends the read, or the end of the file. Reads
// on into following lines as needed.
TextInput::Token TextInput::next_list_token(std::string_view& text, bool& quoted) {
  quoted = false;
  for (;;) {
    while (line_pos_ < line_.size() && is_blank(line_[line_pos_])) ++line_pos_;
    if (line_pos_ >= line_.size()) {
      if (!next_line()) return Token::end_of_file;
      continue;  // the line end counts as a blank
    }
    if (line_[line_pos_] == ',' && after_value_) {
      after_value_ = false;  // the separator after the last value
      ++line_pos_;
      continue;
    }
    break;
  }
  const char c = line_[line_pos_];
  if (c == ',') {
    ++line_pos_;  // an empty place between separators
    after_value_ = false;
    return Token::null;
  }
  if (c == '/') {
    ++line_pos_;
    return Token::slash;
  }
  after_value_ = true;
  if (c == '\'' || c == '"') {
    token_.clear();
    std::size_t i = line_pos_ + 1;
    for (;;) {
      if (i >= line_.size()) {
        text = std::string_view(line_).substr(line_pos_);
        line_pos_ = line_.size();
        return Token::bad;  // the quoted text is not closed on its line
      }
      if (line_[i] == c) {
        if (i + 1 < line_.size() && line_[i + 1] == c) {
          token_ += c;
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      token_ += line_[i++];
    }
    line_pos_ = i;
    text = token_;
    quoted = true;
    return Token::value;
  }
  const std::size_t start = line_pos_;
  while (line_pos_ < line_.size()) {
    const char d = line_[line_pos_];
    if (is_blank(d) || d == ',' || d == '/') break;
    ++line_pos_;
  }
  text = std::string_view(line_).substr(start, line_pos_ - start);
  return Token::value;
}

bool TextInput::store_list_value(const ReadTarget& t, std::size_t k, std::string_view text,
                                 bool quoted) {
  Conversion c = Conversion::malformed;
  switch (t.kind) {
    case ReadTarget::Kind::int32:
      if (!quoted) c = parse_integer_text(text, static_cast<int32_t*>(t.data)[k]);
      break;
    case ReadTarget::Kind::real32:
      if (!quoted) c = parse_real_text(text, -1, static_cast<float*>(t.data)[k]);
      break;
    case ReadTarget::Kind::real64:
      if (!quoted) c = parse_real_text(text, -1, static_cast<double*>(t.data)[k]);
      break;
    case ReadTarget::Kind::text:
      store_fixed_text(static_cast<char*>(t.data) + k * t.text_length, t.text_length, text);
      return true;
    case ReadTarget::Kind::string:
      static_cast<std::string*>(t.data)->assign(text.data(), text.size());
      return true;
  }
  if (c == Conversion::out_of_range) refuse_out_of_range(text, t.kind == ReadTarget::Kind::int32);
  return c == Conversion::ok;
}

void TextInput::refuse_out_of_range(std::string_view value, bool integer) const {
  raise_input_error(name_, line_number_, value,
                    integer ? "the value does not fit a 4-byte integer (-2147483648 to 2147483647)"
                            : "the value does not fit a 4-byte real (magnitude at most "
                              "3.4028235e+38)");
}

ReadStatus TextInput::read_list_targets(std::span<const ReadTarget> targets) {
  const std::span<ValuePlace> places = places_;
  places_ = {};
  for (ValuePlace& p : places) p = ValuePlace{};
  if (!next_line()) return fail(ReadStatus::end_of_file, "", "the file ends before this line");
  after_value_ = false;
  int64_t repeat_left = 0;  // further uses of a repeated value
  bool repeat_null = false;
  bool repeat_quoted = false;
  std::string repeat_text;
  std::size_t value_index = 0;  // of the value being read, over all targets
  ValuePlace at{line_number_, 0};
  // The place of the value just read, at the token's line.
  const auto place_value = [&](const bool counts) {
    if (line_number_ != at.line) at = ValuePlace{line_number_, 0};
    ++at.place;
    if (counts && value_index < places.size()) places[value_index] = at;
  };
  for (const ReadTarget& t : targets) {
    for (std::size_t k = 0; k < t.count; ++k, ++value_index) {
      if (repeat_left > 0) {
        if (!repeat_null && value_index < places.size()) places[value_index] = at;
        --repeat_left;
        if (!repeat_null && !store_list_value(t, k, repeat_text, repeat_quoted))
          return fail_conversion(repeat_text, {.place = at.place});
        continue;
      }
      std::string_view text;
      bool quoted = false;
      const Token tok = next_list_token(text, quoted);
      if (tok == Token::end_of_file) {
        return fail(ReadStatus::end_of_file, "", "the file ends before all values are read");
      }
      if (tok == Token::slash) return ReadStatus::ok;  // the other targets keep their values
      place_value(tok != Token::null);
      if (tok == Token::null) continue;
      if (tok == Token::bad)
        return fail(ReadStatus::bad_value, text, "the quoted text is not closed");
      // r*value and r*: the value (or a null value) r times.
      if (!quoted) {
        std::size_t star = 0;
        while (star < text.size() && is_digit(text[star])) ++star;
        if (star > 0 && star < text.size() && text[star] == '*') {
          int32_t r = 0;
          if (parse_integer_text(text.substr(0, star), r) != Conversion::ok || r < 1)
            return fail(ReadStatus::bad_value, text, "the repeat count is not a positive integer");
          std::string_view rest = text.substr(star + 1);
          repeat_quoted = false;
          if (rest.empty()) {
            repeat_null = true;
          } else if (rest[0] == '\'' || rest[0] == '"') {
            // A quoted value right after the '*': read it from the line.
            line_pos_ -= rest.size();
            const Token q = next_list_token(rest, repeat_quoted);
            if (q == Token::bad)
              return fail(ReadStatus::bad_value, rest, "the quoted text is not closed");
            repeat_null = false;
          } else {
            repeat_null = false;
          }
          repeat_text.assign(rest.data(), rest.size());
          repeat_left = r - 1;
          if (repeat_null && value_index < places.size()) places[value_index] = ValuePlace{};
          if (!repeat_null && !store_list_value(t, k, repeat_text, repeat_quoted))
            return fail_conversion(text, {.place = at.place});
          continue;
        }
      }
      if (!store_list_value(t, k, text, quoted)) return fail_conversion(text, {.place = at.place});
    }
  }
  return ReadStatus::ok;
}

// ---------------------------------------------------------------------------
// Fixed-column reads

ReadStatus TextInput::read_fixed_targets(const Format& fmt, std::span<const ReadTarget> targets) {
  if (!next_line()) return fail(ReadStatus::end_of_file, "", "the file ends before this line");
  const std::vector<FormatNode>& nodes = fmt.nodes();
  std::size_t node = 0;
  int32_t repeat_left = 0;
  struct Level {
    std::size_t open;
    int32_t left;
  };
  Level stack[16];
  int depth = 0;
  std::size_t pos = 0;
  char squeezed[320];

  // The next data descriptor; positioning, '/' and reversion on the way.
  // Returns nullptr at the end of the file.
  auto next_field = [&]() -> const FormatNode* {
    if (repeat_left > 0) {
      --repeat_left;
      const FormatNode* n = &nodes[node];
      if (repeat_left == 0) ++node;
      return n;
    }
    bool reverted = false;
    for (;;) {
      if (node >= nodes.size()) {
        if (!fmt.has_data_descriptor() || reverted)
          raise_target_mismatch(fmt, "more targets than the layout has fields for");
        if (!next_line()) return nullptr;
        pos = 0;
        node = fmt.reversion_node();
        depth = 0;
        reverted = true;
        continue;
      }
      const FormatNode& n = nodes[node];
      switch (n.op) {
        case FormatNode::Op::group_open:
          if (depth >= 16) raise_target_mismatch(fmt, "groups nested too deeply");
          stack[depth++] = Level{node, n.repeat};
          ++node;
          continue;
        case FormatNode::Op::group_close:
          if (depth > 0 && --stack[depth - 1].left > 0) {
            node = stack[depth - 1].open + 1;
          } else {
            if (depth > 0) --depth;
            ++node;
          }
          continue;
        case FormatNode::Op::skip:
          pos += static_cast<std::size_t>(n.width);
          ++node;
          continue;
        case FormatNode::Op::skip_left:
          pos =
              pos > static_cast<std::size_t>(n.width) ? pos - static_cast<std::size_t>(n.width) : 0;
          ++node;
          continue;
        case FormatNode::Op::tab:
          pos = static_cast<std::size_t>(n.width - 1);
          ++node;
          continue;
        case FormatNode::Op::slash:
          if (!next_line()) return nullptr;
          pos = 0;
          ++node;
          continue;
        case FormatNode::Op::colon:
          ++node;
          continue;
        case FormatNode::Op::literal:
          raise_target_mismatch(fmt, "a literal in a layout for reading");
        default:
          break;
      }
      if (n.repeat > 1) {
        repeat_left = n.repeat - 1;
      } else {
        ++node;
      }
      return &n;
    }
  };

  // The columns [pos, pos + w) of the line; a short line reads as blanks.
  auto field = [&](std::size_t w) -> std::string_view {
    std::string_view f;
    if (pos < line_.size()) f = std::string_view(line_).substr(pos, w);
    pos += w;
    return f;
  };

  for (const ReadTarget& t : targets) {
    for (std::size_t k = 0; k < t.count; ++k) {
      const FormatNode* n = next_field();
      if (!n) return fail(ReadStatus::end_of_file, "", "the file ends before all values are read");
      const bool text_target =
          t.kind == ReadTarget::Kind::text || t.kind == ReadTarget::Kind::string;
      if (n->op == FormatNode::Op::text) {
        if (!text_target) raise_target_mismatch(fmt, "an A field read into a number");
        if (t.kind == ReadTarget::Kind::string) {
          std::string& s = *static_cast<std::string*>(t.data);
          if (n->width == 0) {
            s.assign(pos < line_.size() ? std::string_view(line_).substr(pos) : std::string_view());
            pos = line_.size();
          } else {
            const std::string_view f = field(static_cast<std::size_t>(n->width));
            s.assign(f.data(), f.size());
            s.resize(static_cast<std::size_t>(n->width), ' ');
          }
          continue;
        }
        const std::size_t len = t.text_length;
        const std::size_t w = n->width == 0 ? len : static_cast<std::size_t>(n->width);
        std::string_view f = field(w);
        char* dst = static_cast<char*>(t.data) + k * len;
        if (w > len) {
          // The rightmost characters of a wider field.
          const std::size_t skip = w - len;
          f = f.size() > skip ? f.substr(skip) : std::string_view();
        }
        store_fixed_text(dst, len, f);
        continue;
      }
      if (text_target) raise_target_mismatch(fmt, "a numeric field read into a text");
      const std::size_t w = static_cast<std::size_t>(n->width);
      if (w == 0) raise_target_mismatch(fmt, "a field of width 0 in a layout for reading");
      const std::size_t first_column = pos + 1;
      const std::string_view raw = field(w);
      const std::string_view v = squeeze_blanks(raw, squeezed, sizeof squeezed);
      Conversion c = Conversion::ok;
      if (n->op == FormatNode::Op::integer) {
        if (t.kind != ReadTarget::Kind::int32)
          raise_target_mismatch(fmt, "an I field read into a real");
        int32_t& dst = static_cast<int32_t*>(t.data)[k];
        if (v.empty()) {
          dst = 0;
        } else {
          c = parse_integer_text(v, dst);
        }
      } else {
        if (t.kind == ReadTarget::Kind::int32)
          raise_target_mismatch(fmt, "a real field read into an integer");
        if (t.kind == ReadTarget::Kind::real32) {
          float& dst = static_cast<float*>(t.data)[k];
          if (v.empty()) {
            dst = 0.0f;
          } else {
            c = parse_real_text(v, n->digits, dst);
          }
        } else {
          double& dst = static_cast<double*>(t.data)[k];
          if (v.empty()) {
            dst = 0.0;
          } else {
            c = parse_real_text(v, n->digits, dst);
          }
        }
      }
      if (c != Conversion::ok) {
        std::string_view shown = raw;
        while (!shown.empty() && is_blank(shown.front())) shown.remove_prefix(1);
        while (!shown.empty() && is_blank(shown.back())) shown.remove_suffix(1);
        if (c == Conversion::out_of_range)
          refuse_out_of_range(shown, n->op == FormatNode::Op::integer);
        return fail_conversion(shown, {.column = static_cast<int32_t>(first_column),
                                       .width = static_cast<int32_t>(w)});
      }
    }
  }
  return ReadStatus::ok;
}

}  // namespace molv
