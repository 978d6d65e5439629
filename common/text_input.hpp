// Sequential reading of the model's text input files, line by line, with
// list-directed (free-form) and fixed-column reads.
//
// Opening: an input file is never created. A blank name (blanks only, a
// tab being a blank: is_blank_character) means "no file" (nothing is opened);
// a named file that does not exist ends the run with an InputError naming
// it, and so does a directory where the file is expected. File names are
// lower-cased before they are opened, so when the name as given does not
// exist and exactly one file of its directory matches it without regard to
// case, that file is opened.
//
// Required and tolerant reads: read_*() raise InputError (file, line, value)
// at the end of the file or at a value that cannot be converted;
// try_read_*() return ReadStatus::end_of_file or ReadStatus::bad_value
// instead, so a reader can tolerate a missing optional line. In both cases
// the targets read before the failure keep their new values and the others
// keep what they held; after a bad value the next read starts on the next line.
//
// Never tolerated, by any read: a number the 4-byte state cannot hold (a
// real whose magnitude, as written or as stored, is beyond 3.4028235e38, an
// integer outside -2147483648 to 2147483647) and a line longer than
// max_line_length characters; both raise InputError naming the file, the
// line and (for the number) the value.
//
// List-directed reads: values are separated by blanks, commas or line ends;
// every read starts on a new line, goes on into following lines (passing
// over blank ones) until it has all its values, and ignores the rest of the
// last line it used, so a comment may follow the values. "r*value" repeats a
// value r times, "r*" and an empty place between commas leave targets
// unchanged (null values), and "/" ends the read leaving the remaining
// targets unchanged. Reals may be written without a decimal point or with an
// exponent (1e3, 1.5E-2, 2.0d0); an integer written with a decimal point or
// exponent, or anything that is not a number, is a conversion error. A text
// is a word without blanks, commas or slashes, or a text in '...' or "..."
// (a doubled quote inside stands for one); a FixedText keeps its first N
// characters, padded with blanks.
//
// Fixed-column reads by Format (Iw, Fw.d, Ew.d, Gw.d, Aw, A, nX, Tn, TLn,
// TRn, /, repeat counts and groups): a numeric field ignores blanks, an
// all-blank field is 0, and a real field without a decimal point has d
// implied decimals ("125" in F6.2 reads 1.25; an exponent applies after
// them). A line shorter than its layout reads as if padded with blanks;
// characters after the last field are ignored. Aw into a text of length N
// takes the rightmost N characters when w > N and pads when w < N. Each
// field must suit its target: I into int32_t, F/E/G into float or double, A
// into a text; anything else (a real field into an integer: read a float and
// convert) is a fault of the reader, reported by std::logic_error.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/text_format.hpp"
#include "common/value_range.hpp"
#include "state/fixed_text.hpp"

namespace molv {

enum class ReadStatus : uint8_t {
  ok,           // every target read (or left unchanged by '/' or a null value)
  end_of_file,  // the file ended before the read had all its values
  bad_value     // a value could not be converted to its target's type
};

// Where a name given for an input file leads: the path to open, or nothing.
// Blank name (after trailing blanks are cut): `given` is false. Found: `path`
// holds the name itself or the one file that matches it without regard to
// case. Several case-blind matches and no exact one count as not found.
struct InputFileLookup {
  bool given = false;
  bool found = false;
  int32_t case_blind_matches = 0;  // files matching without regard to case
  bool directory = false;          // not found, but a directory has the name
  std::string path;
};
InputFileLookup find_input_file(std::string_view name);
// Is a name given (not blank) and does the file exist (case rule included)?
bool input_file_exists(std::string_view name);
// The place where the name of an input file was read: the file and the line
// that hold it (line 0: the file only). An input file that is not found is
// reported with this place, where its name can be mended.
struct NamedAt {
  std::string_view file;
  int32_t line = 0;
};
// The InputError of a named input file that was not found: several case-blind
// matches, a directory in its place, or nothing at all; with the place that
// named it, when one is given (its file not blank).
[[noreturn]] void raise_input_file_not_found(std::string_view name, const InputFileLookup& lookup,
                                             const NamedAt& named_at = {});

// Conversion of one free-form value, as the list-directed reads do it; true
// when the whole text is a valid value of the type. No blanks allowed.
bool convert_integer(std::string_view text, int32_t& value);
bool convert_real(std::string_view text, float& value);
bool convert_real(std::string_view text, double& value);

// One target of a read: a number, a text or a contiguous run of them.
struct ReadTarget {
  enum class Kind : uint8_t { int32, real32, real64, text, string };
  Kind kind = Kind::int32;
  void* data = nullptr;
  std::size_t count = 1;        // elements (1 for a single target)
  std::size_t text_length = 0;  // characters of each FixedText element
};

namespace detail {
template <class T>
ReadTarget make_read_target(T&& v) {
  ReadTarget t;
  using U = std::remove_cvref_t<T>;
  static_assert(std::is_lvalue_reference_v<T> || span_traits<U>::is_span,
                "a read target must be a variable (or a std::span)");
  if constexpr (std::is_same_v<U, int32_t>) {
    t.kind = ReadTarget::Kind::int32;
    t.data = &v;
  } else if constexpr (std::is_same_v<U, float>) {
    t.kind = ReadTarget::Kind::real32;
    t.data = &v;
  } else if constexpr (std::is_same_v<U, double>) {
    t.kind = ReadTarget::Kind::real64;
    t.data = &v;
  } else if constexpr (is_fixed_text<U>::value) {
    t.kind = ReadTarget::Kind::text;
    t.data = v.data();
    t.text_length = U::size();
  } else if constexpr (std::is_same_v<U, std::string>) {
    t.kind = ReadTarget::Kind::string;
    t.data = &v;
  } else if constexpr (span_traits<U>::is_span) {
    using E = typename span_traits<U>::element;
    t.count = v.size();
    t.data = v.data();
    if constexpr (std::is_same_v<E, int32_t>) {
      t.kind = ReadTarget::Kind::int32;
    } else if constexpr (std::is_same_v<E, float>) {
      t.kind = ReadTarget::Kind::real32;
    } else if constexpr (std::is_same_v<E, double>) {
      t.kind = ReadTarget::Kind::real64;
    } else if constexpr (is_fixed_text<E>::value) {
      static_assert(sizeof(E) == E::size(), "FixedText holds only its characters");
      t.kind = ReadTarget::Kind::text;
      t.text_length = E::size();
      t.data = v.empty() ? nullptr : v.data()->data();
    } else {
      static_assert(sizeof(E) == 0, "no read into this element type");
    }
  } else {
    static_assert(sizeof(U) == 0,
                  "read targets: int32_t, float, double, FixedText<N>, std::string, "
                  "or a std::span of int32_t, float, double, FixedText<N>");
  }
  return t;
}
}  // namespace detail

// Where a value of a list-directed read stood: its line and its place among
// the values of that line (1: the first); {0, 0} for a value the read did
// not reach (after a slash) or left empty.
struct ValuePlace {
  int32_t line = 0;
  int32_t place = 0;
};

// One input file, read sequentially. Targets of the reads: int32_t, float,
// double, FixedText<N>, std::string (list-directed only) and std::span of
// int32_t, float, double or FixedText<N> (a span is read element by element,
// e.g. std::span(&arr(1, j), 10) for ten values of column j).
class TextInput {
 public:
  // The longest line read, without its line end: far beyond the widest
  // layout of any input file, it keeps a file that never ends a line (or
  // is not a text file at all) from being read into memory without bound.
  static constexpr std::size_t max_line_length = 65536;

  TextInput();
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Opens the named file (closing any file open before). Blank name: opens
  // nothing and returns false. Missing file: InputError naming it, and the
  // file and line that named it when `named_at` gives them.
  bool open(std::string_view name, const NamedAt& named_at = {});
  // As open(), but a missing file returns false (for optional files such as
  // "lup.dat").
  bool open_if_exists(std::string_view name);
  void close();
  bool is_open() const { return file_ != nullptr; }
  // Back to the first line (repeated runs and calibration reruns).
  void rewind();

  // The name as given to open() (trailing blanks cut), and the number of the
  // last line read (0 before the first read).
  const std::string& name() const { return name_; }
  int32_t line_number() const { return line_number_; }
  // The last line read, as the place that named another input file.
  NamedAt here() const { return {name_, line_number_}; }

  // Whole lines (the line end, "\n" or "\r\n", is not part of the text). The
  // view stays valid until the next read.
  std::string_view read_line();
  ReadStatus try_read_line(std::string_view& line);
  // The next line without consuming it (to look for a comment mark first).
  ReadStatus try_peek_line(std::string_view& line);
  // Title lines: read and discarded.
  void skip_lines(int32_t count = 1);
  ReadStatus try_skip_lines(int32_t count = 1);

  // List-directed reads.
  template <class... T>
  void read_list(T&&... targets) {
    const std::array<ReadTarget, sizeof...(T)> list{
        detail::make_read_target(std::forward<T>(targets))...};
    require(read_list_targets(list));
  }
  template <class... T>
  [[nodiscard]] ReadStatus try_read_list(T&&... targets) {
    const std::array<ReadTarget, sizeof...(T)> list{
        detail::make_read_target(std::forward<T>(targets))...};
    return read_list_targets(list);
  }

  // Fixed-column reads by a parsed layout.
  template <class... T>
  void read_fixed(const Format& fmt, T&&... targets) {
    const std::array<ReadTarget, sizeof...(T)> list{
        detail::make_read_target(std::forward<T>(targets))...};
    require(read_fixed_targets(fmt, list));
  }
  template <class... T>
  [[nodiscard]] ReadStatus try_read_fixed(const Format& fmt, T&&... targets) {
    const std::array<ReadTarget, sizeof...(T)> list{
        detail::make_read_target(std::forward<T>(targets))...};
    return read_fixed_targets(fmt, list);
  }

  // The next list-directed read records where each of its values stood
  // into `places`, one per value in the order read (for a record that may
  // run over several lines); later reads record nothing.
  void record_value_places(std::span<ValuePlace> places) { places_ = places; }

  ReadStatus read_list_targets(std::span<const ReadTarget> targets);
  ReadStatus read_fixed_targets(const Format& fmt, std::span<const ReadTarget> targets);

  // The fields of the file, as its range table gives them: a value of a
  // later read that cannot be converted is named by the field that holds
  // its columns (or its place on the line), as a value out of its range is.
  // The table must outlive the reads; an empty one names only the place.
  void describe_fields(std::span<const FieldRange> fields) { fields_ = fields; }

  // Raises InputError for a status other than ok, naming the file, the line
  // and the value that failed.
  void require(ReadStatus status) const;
  // The text that failed the last read, without the blanks around it (a
  // fixed-column field as it stands in its columns, trimmed); empty at the
  // end of the file.
  const std::string& failed_value() const { return failed_value_; }

 private:
  enum class Token : uint8_t { value, null, slash, end_of_file, bad };
  bool open_path(const std::string& path);
  bool fetch_line();  // the next line of the file into line_; false at its end
  bool next_line();   // consumes the next line (the peeked one first)
  Token next_list_token(std::string_view& text, bool& quoted);
  ReadStatus fail(ReadStatus status, std::string_view value, std::string_view detail);
  // A value that cannot be converted, at its columns (width > 0) or its
  // place among the values of its line.
  struct ValueAt {
    int32_t column = 0;
    int32_t width = 0;
    int32_t place = 0;
  };
  ReadStatus fail_conversion(std::string_view value, const ValueAt& at);
  bool store_list_value(const ReadTarget& t, std::size_t k, std::string_view text, bool quoted);
  [[noreturn]] void refuse_out_of_range(std::string_view value, bool integer) const;
  [[noreturn]] void refuse_long_line() const;

  std::FILE* file_ = nullptr;
  std::string name_;
  std::string path_;
  std::string line_;
  std::size_t line_pos_ = 0;  // list-directed reads: position in line_
  bool after_value_ = false;  // list-directed reads: a comma now separates
  bool peeked_ = false;       // line_ holds a line looked at but not consumed
  int32_t line_number_ = 0;
  std::span<ValuePlace> places_;        // of the next list-directed read, when asked
  std::span<const FieldRange> fields_;  // of the file, to name a value not converted
  int32_t failed_line_ = 0;
  std::string failed_value_;
  std::string failed_detail_;
  std::string token_;               // a quoted text with doubled quotes, or a repeated value
  std::unique_ptr<char[]> buffer_;  // one read chunk, created at the first open
  std::size_t buf_pos_ = 0;
  std::size_t buf_len_ = 0;
  bool file_done_ = false;
};

}  // namespace molv
