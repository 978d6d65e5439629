// Fixed-length, blank-padded text fields of the model state: file names of
// 13 characters, crop codes of 4, labels of 10 and so on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace molv {

// The one notion of a blank in a name or text field, whether the field was
// read from fixed columns or given as a word: a space, a tab, or the NUL of
// a field never filled. A field of blanks only names nothing.
constexpr bool is_blank_character(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// The text without the blanks that end it.
constexpr std::string_view cut_trailing_blanks(std::string_view s) {
  while (!s.empty() && is_blank_character(s.back())) s.remove_suffix(1);
  return s;
}
// The text without the blanks that begin and end it.
constexpr std::string_view cut_blanks(std::string_view s) {
  s = cut_trailing_blanks(s);
  while (!s.empty() && is_blank_character(s.front())) s.remove_prefix(1);
  return s;
}

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t length = N;

  constexpr FixedText() {
    for (std::size_t i = 0; i < N; ++i) chars_[i] = ' ';
  }
  FixedText(std::string_view text) { assign(text); }  // NOLINT: implicit by design
  FixedText(const char* text) {
    assign(text ? std::string_view(text) : std::string_view());
  }  // NOLINT

  FixedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  FixedText& operator=(const char* text) {
    assign(text ? std::string_view(text) : std::string_view());
    return *this;
  }

  // Cuts a longer text to the field, pads a shorter one with blanks.
  void assign(std::string_view text) {
    const std::size_t n = std::min(N, text.size());
    std::memcpy(chars_, text.data(), n);
    std::memset(chars_ + n, ' ', N - n);
  }

  void blank() { std::memset(chars_, ' ', N); }

  // The whole field, trailing blanks included.
  std::string_view view() const { return std::string_view(chars_, N); }
  // The field without trailing blanks (is_blank_character), as a file name
  // is opened.
  std::string_view trimmed() const { return cut_trailing_blanks(std::string_view(chars_, N)); }
  std::string str() const { return std::string(trimmed()); }
  bool is_blank() const { return trimmed().empty(); }

  char& operator[](std::size_t i) { return chars_[i]; }
  const char& operator[](std::size_t i) const { return chars_[i]; }
  char* data() { return chars_; }
  const char* data() const { return chars_; }
  static constexpr std::size_t size() { return N; }

  // Comparison treats both sides as blank-padded fixed fields, so a text that
  // differs only by trailing blanks compares equal.
  friend bool operator==(const FixedText& a, const FixedText& b) {
    return std::memcmp(a.chars_, b.chars_, N) == 0;
  }
  friend bool operator==(const FixedText& a, std::string_view b) { return a == FixedText(b); }
  friend bool operator==(const FixedText& a, const char* b) { return a == FixedText(b); }

  friend std::ostream& operator<<(std::ostream& os, const FixedText& t) {
    return os.write(t.chars_, N);
  }

 private:
  char chars_[N];
};

}  // namespace molv
