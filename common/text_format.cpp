#include "common/text_format.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace molv {

namespace {

// Field widths and decimals beyond these are faults of a layout, not needs
// of any table; the limits keep every field inside the local buffers.
constexpr int32_t max_field_width = 255;
constexpr int32_t max_decimals = 100;

[[noreturn]] void raise_layout_fault(std::string_view layout, std::string_view why) {
  std::string m = "layout \"";
  m += layout;
  m += "\": ";
  m += why;
  throw std::logic_error(m);
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class LayoutParser {
 public:
  LayoutParser(std::string_view text, std::vector<FormatNode>& nodes, std::string& literals)
      : text_(text), nodes_(nodes), literals_(literals) {}

  void parse() {
    std::size_t b = 0;
    std::size_t e = text_.size();
    while (b < e && text_[b] == ' ') ++b;
    while (e > b && text_[e - 1] == ' ') --e;
    // The layout's own outer parentheses are not a group.
    if (b < e && text_[b] == '(' && matching_close(b) == e - 1) {
      ++b;
      --e;
    }
    pos_ = b;
    end_ = e;
    parse_list(0);
    if (pos_ != end_) fault("unbalanced parentheses");
  }

 private:
  std::size_t matching_close(std::size_t open) const {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quote) {
        if (c == quote) quote = 0;  // a doubled quote reopens at once
        continue;
      }
      if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (--depth == 0) return i;
      }
    }
    return std::string_view::npos;
  }

  [[noreturn]] void fault(std::string_view why) const { raise_layout_fault(text_, why); }

  void skip_separators() {
    while (pos_ < end_ && (text_[pos_] == ' ' || text_[pos_] == ',')) ++pos_;
  }

  int32_t read_number() {
    int64_t v = 0;
    std::size_t digits = 0;
    while (pos_ < end_ && is_digit(text_[pos_])) {
      v = v * 10 + (text_[pos_] - '0');
      if (v > 100000) fault("number too large");
      ++pos_;
      ++digits;
    }
    if (digits == 0) fault("number expected");
    return static_cast<int32_t>(v);
  }

  bool peek_digit() const { return pos_ < end_ && is_digit(text_[pos_]); }

  void add(FormatNode n) { nodes_.push_back(n); }

  // Parses items up to the ')' of the enclosing group (not consumed) or the end.
  void parse_list(int depth) {
    if (depth > 15) fault("groups nested too deeply");
    for (;;) {
      skip_separators();
      if (pos_ >= end_) return;
      const char c = text_[pos_];
      if (c == ')') {
        if (depth == 0) fault("unbalanced parentheses");
        return;
      }
      int32_t repeat = 1;
      bool counted = false;
      if (is_digit(c)) {
        repeat = read_number();
        counted = true;
        if (pos_ >= end_) fault("descriptor expected after a count");
      }
      const char d = upper(text_[pos_]);
      if (d == '(') {
        if (repeat < 1) fault("repeat count below 1");
        ++pos_;
        const std::size_t open = nodes_.size();
        FormatNode g;
        g.op = FormatNode::Op::group_open;
        g.repeat = repeat;
        add(g);
        parse_list(depth + 1);
        if (pos_ >= end_ || text_[pos_] != ')') fault("unbalanced parentheses");
        ++pos_;
        FormatNode close;
        close.op = FormatNode::Op::group_close;
        close.link = static_cast<int32_t>(open);
        nodes_[open].link = static_cast<int32_t>(nodes_.size());
        add(close);
        if (depth == 0) last_top_group_ = open;
        continue;
      }
      if (d == '/') {
        ++pos_;
        FormatNode s;
        s.op = FormatNode::Op::slash;
        for (int32_t k = 0; k < repeat; ++k) add(s);
        continue;
      }
      if (d == 'X') {
        ++pos_;
        FormatNode s;
        s.op = FormatNode::Op::skip;
        s.width = repeat;
        add(s);
        continue;
      }
      if (d == '\'' || d == '"') {
        if (counted) fault("count before a literal");
        parse_literal(d);
        continue;
      }
      if (d == ':') {
        if (counted) fault("count before ':'");
        ++pos_;
        FormatNode s;
        s.op = FormatNode::Op::colon;
        add(s);
        continue;
      }
      if (d == 'T') {
        if (counted) fault("count before T");
        ++pos_;
        FormatNode s;
        s.op = FormatNode::Op::tab;
        if (pos_ < end_ && upper(text_[pos_]) == 'L') {
          s.op = FormatNode::Op::skip_left;
          ++pos_;
        } else if (pos_ < end_ && upper(text_[pos_]) == 'R') {
          s.op = FormatNode::Op::skip;
          ++pos_;
        }
        s.width = read_number();
        if (s.op == FormatNode::Op::tab && s.width < 1) fault("T needs a column of 1 or more");
        add(s);
        continue;
      }
      if (repeat < 1) fault("repeat count below 1");
      FormatNode n;
      n.repeat = repeat;
      ++pos_;
      switch (d) {
        case 'I':
          n.op = FormatNode::Op::integer;
          n.width = read_number();
          if (pos_ < end_ && text_[pos_] == '.') {
            ++pos_;
            n.digits = read_number();
          }
          break;
        case 'F':
        case 'E':
        case 'G':
          n.op = d == 'F' ? FormatNode::Op::fixed
                          : (d == 'E' ? FormatNode::Op::exponent : FormatNode::Op::general);
          n.width = read_number();
          if (pos_ >= end_ || text_[pos_] != '.') fault("a real field needs w.d");
          ++pos_;
          n.digits = read_number();
          if (n.width < 1) fault("a real field needs a width of 1 or more");
          if (d != 'F' && n.digits < 1) fault("an E or G field needs 1 or more digits");
          break;
        case 'A':
          n.op = FormatNode::Op::text;
          n.width = peek_digit() ? read_number() : 0;
          if (peek_digit() || (pos_ < end_ && text_[pos_] == '.')) fault("A takes no decimals");
          break;
        default:
          fault(std::string("unknown edit descriptor '") + text_[pos_ - 1] + "'");
      }
      if (n.width > max_field_width) fault("field too wide");
      if (n.digits > max_decimals) fault("too many decimals");
      add(n);
      has_data_ = true;
    }
  }

  void parse_literal(char quote) {
    ++pos_;
    const std::size_t start = literals_.size();
    for (;;) {
      if (pos_ >= end_) fault("literal not closed");
      const char c = text_[pos_++];
      if (c == quote) {
        if (pos_ < end_ && text_[pos_] == quote) {
          literals_ += quote;
          ++pos_;
          continue;
        }
        break;
      }
      literals_ += c;
    }
    FormatNode s;
    s.op = FormatNode::Op::literal;
    s.literal_offset = static_cast<uint32_t>(start);
    s.literal_length = static_cast<uint32_t>(literals_.size() - start);
    add(s);
  }

 public:
  std::size_t last_top_group_ = 0;
  bool has_data_ = false;

 private:
  std::string_view text_;
  std::vector<FormatNode>& nodes_;
  std::string& literals_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

void fill_stars(char* out, int32_t width) {
  std::memset(out, '*', static_cast<std::size_t>(width));
}

// Right-aligns text[0, n) in a field of `width`; asterisks when it does not fit.
void right_align(char* out, int32_t width, const char* text, std::size_t n) {
  if (n > static_cast<std::size_t>(width)) {
    fill_stars(out, width);
    return;
  }
  const std::size_t pad = static_cast<std::size_t>(width) - n;
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, text, n);
}

bool write_special(char* out, int32_t width, double value) {
  if (std::isnan(value)) {
    right_align(out, width, "NaN", 3);
    return true;
  }
  if (std::isinf(value)) {
    const bool neg = value < 0.0;
    if (width >= (neg ? 9 : 8)) {
      right_align(out, width, neg ? "-Infinity" : "Infinity", neg ? 9 : 8);
    } else {
      right_align(out, width, neg ? "-Inf" : "Inf", neg ? 4 : 3);
    }
    return true;
  }
  return false;
}

// True when value x 10^places lies exactly halfway between two integers:
// the one case where rounding half away from zero differs from the
// round-half-to-even of std::to_chars. `value` is positive and finite.
bool is_halfway(double value, int32_t places) {
  int exp2 = 0;
  const double frac = std::frexp(value, &exp2);
  uint64_t m = static_cast<uint64_t>(std::ldexp(frac, 53));
  int64_t k = static_cast<int64_t>(exp2) - 53;
  if (m == 0) return false;
  while ((m & 1u) == 0) {
    m >>= 1;
    ++k;
  }
  // value = m 2^k with m odd.
  if (places >= 0) return k + places == -1;  // m 5^p 2^(k+p), m 5^p odd
  const int32_t q = -places;
  if (q > 22 || k - q + 1 != 0) return false;
  uint64_t five_q = 1;
  for (int32_t i = 0; i < q; ++i) five_q *= 5;
  return m % five_q == 0;
}

// Exact decimal rounding. A finite double is m 2^k with an integer m, so
// value x 10^p is a fraction whose numerator and denominator are integers;
// with 128-bit integers the quotient rounded half away from zero is exact
// for every value a table holds. Returns false when the intermediates do
// not fit (very large or very small values, many digits); the callers then
// take the slower path through std::to_chars.
using uint128 = unsigned __int128;

int bit_length(uint128 v) {
  const uint64_t hi = static_cast<uint64_t>(v >> 64);
  if (hi) return 128 - __builtin_clzll(hi);
  const uint64_t lo = static_cast<uint64_t>(v);
  return lo ? 64 - __builtin_clzll(lo) : 0;
}

struct PowersOfTen {
  uint128 v[39];
  constexpr PowersOfTen() : v() {
    v[0] = 1;
    for (int i = 1; i < 39; ++i) v[i] = v[i - 1] * 10;
  }
};
constexpr PowersOfTen powers_of_ten;

// 10^-30 to 10^30 as doubles (rounded), for the exponent guess of E fields.
struct DecimalPowers {
  double v[61];
  constexpr DecimalPowers() : v() {
    v[30] = 1.0;
    for (int i = 31; i < 61; ++i) v[i] = v[i - 1] * 10.0;
    for (int i = 29; i >= 0; --i) v[i] = v[i + 1] / 10.0;
  }
};
constexpr DecimalPowers decimal_powers;

bool round_scaled(double value, int32_t p, uint64_t& out) {
  if (value == 0.0) {
    out = 0;
    return true;
  }
  if (p > 38 || p < -38) return false;
  // value = m 2^k from the bits of the double (positive, finite, normal or not).
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ffu);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int k = 0;
  if (biased == 0) {
    k = -1074;
  } else {
    m |= uint64_t{1} << 52;
    k = biased - 1075;
  }
  if (m == 0) {
    out = 0;
    return true;
  }
  const int tz = __builtin_ctzll(m);
  m >>= tz;
  k += tz;
  uint128 num = m;
  uint128 den = 1;
  if (p >= 0) {
    if (bit_length(num) + bit_length(powers_of_ten.v[p]) > 126) return false;
    num *= powers_of_ten.v[p];
  } else {
    den = powers_of_ten.v[-p];
  }
  if (k >= 0) {
    if (bit_length(num) + k > 126) return false;
    num <<= k;
  } else {
    if (bit_length(den) - k > 126) return false;
    den <<= -k;
  }
  uint128 q = 0;
  uint128 r = 0;
  if ((den & (den - 1)) == 0) {
    const int s = bit_length(den) - 1;
    q = num >> s;
    r = num & (den - 1);
  } else {
    q = num / den;
    r = num % den;
  }
  if (2 * r >= den) ++q;  // half away from zero (the value is a magnitude)
  if (q >= (uint128{1} << 63)) return false;
  out = static_cast<uint64_t>(q);
  return true;
}

// Adds one unit in the last digit of a digit string that may hold a '.'.
// Returns true when the carry ran out of the front (the caller prepends '1').
bool increment_digits(char* first, char* last) {
  for (char* p = last; p != first;) {
    --p;
    if (*p == '.') continue;
    if (*p == '9') {
      *p = '0';
      continue;
    }
    ++*p;
    return false;
  }
  return true;
}

// Digits of value rounded half away from zero to `decimals` places in fixed
// form ("12.346", "0.500", "3." for 0 decimals). Returns the length.
std::size_t fixed_digits(char* buf, std::size_t cap, double value, int32_t decimals) {
  uint64_t scaled = 0;
  if (round_scaled(value, decimals, scaled)) {
    char digits[24];
    const auto dr = std::to_chars(digits, digits + sizeof digits, scaled);
    const std::size_t nd = static_cast<std::size_t>(dr.ptr - digits);
    const std::size_t d = static_cast<std::size_t>(decimals);
    std::size_t n = 0;
    if (nd <= d) {
      buf[n++] = '0';
      buf[n++] = '.';
      for (std::size_t i = nd; i < d; ++i) buf[n++] = '0';
      std::memcpy(buf + n, digits, nd);
      n += nd;
    } else {
      std::memcpy(buf, digits, nd - d);
      n = nd - d;
      buf[n++] = '.';
      std::memcpy(buf + n, digits + (nd - d), d);
      n += d;
    }
    return n;
  }
  char* const end = buf + cap;
  std::to_chars_result r;
  if (is_halfway(value, decimals)) {
    // One more digit is exact here and ends in 5: drop it and round up.
    r = std::to_chars(buf + 1, end, value, std::chars_format::fixed, decimals + 1);
    char* last = r.ptr - 1;     // the '5'
    if (decimals == 0) --last;  // the '.' before it
    if (increment_digits(buf + 1, last)) {
      buf[0] = '1';
      std::size_t n = static_cast<std::size_t>(last - buf);
      if (decimals == 0) buf[n++] = '.';
      return n;
    }
    std::memmove(buf, buf + 1, static_cast<std::size_t>(last - buf - 1));
    std::size_t n = static_cast<std::size_t>(last - buf - 1);
    if (decimals == 0) buf[n++] = '.';
    return n;
  }
  r = std::to_chars(buf, end, value, std::chars_format::fixed, decimals);
  std::size_t n = static_cast<std::size_t>(r.ptr - buf);
  if (decimals == 0) buf[n++] = '.';
  return n;
}

// The d significant digits (no point) of value rounded half away from zero,
// and the exponent e with value ~ 0.ddd x 10^e. value > 0 and finite.
void significant_digits(char* digits, int32_t d, double value, int32_t& exponent) {
  if (d <= 18) {
    // First guess of the exponent from the binary one, then corrected.
    // First guess of the exponent e (10^(e-1) <= value < 10^e), good but
    // for the rounding carry, which the loop below corrects.
    const int exp2 = static_cast<int>((std::bit_cast<uint64_t>(value) >> 52) & 0x7ffu) - 1022;
    int32_t e = (exp2 - 1) * 78913 / 262144 + 1;  // floor((exp2 - 1) log10 2) + 1
    if (exp2 - 1 < 0) e = -((-(exp2 - 1)) * 78913 + 262143) / 262144 + 1;
    if (e > -30 && e < 30 && value >= decimal_powers.v[e + 30]) ++e;
    const uint64_t low = static_cast<uint64_t>(powers_of_ten.v[d - 1]);
    const uint64_t high = static_cast<uint64_t>(powers_of_ten.v[d]);
    for (int attempt = 0; attempt < 4; ++attempt) {
      uint64_t scaled = 0;
      if (!round_scaled(value, d - e, scaled)) break;
      if (scaled >= high) {
        ++e;
      } else if (scaled < low) {
        --e;
      } else {
        char text[24];
        std::to_chars(text, text + sizeof text, scaled);
        std::memcpy(digits, text, static_cast<std::size_t>(d));
        exponent = e;
        return;
      }
    }
  }
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, d - 1);
  // buf: "D.DDDe+XX" or "De+XX" when d = 1.
  const char* e =
      static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(r.ptr - buf)));
  int32_t x = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, x);
  bool mantissa_is_one = buf[0] == '1';
  for (const char* p = buf + 1; p < e && mantissa_is_one; ++p)
    if (*p != '.' && *p != '0') mantissa_is_one = false;
  // The decimal places at which the rounding happened: d - 1 - x, or one
  // more when the rounding carried into a new leading digit (9.99 -> 1.00e1).
  int32_t exact_x = x;
  bool halfway = is_halfway(value, d - 1 - x);
  if (!halfway && mantissa_is_one && is_halfway(value, d - x)) {
    halfway = true;
    exact_x = x - 1;
  }
  if (halfway) {
    // d + 1 significant digits are exact and end in 5: drop it and round up.
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, d);
    int32_t k = 0;
    for (const char* p = buf; k < d; ++p)
      if (*p != '.') digits[k++] = *p;
    x = exact_x;
    if (increment_digits(digits, digits + d)) {
      // 9.99..95 rounds to 10.0: one digit more before the point.
      digits[0] = '1';
      for (int32_t i = 1; i < d; ++i) digits[i] = '0';
      ++x;
    }
  } else {
    int32_t k = 0;
    for (const char* p = buf; p < e && k < d; ++p)
      if (*p != '.') digits[k++] = *p;
  }
  exponent = x + 1;
}

}  // namespace

Format::Format(std::string_view layout) : layout_(layout) {
  LayoutParser p(layout_, nodes_, literals_);
  p.parse();
  reversion_node_ = p.last_top_group_;
  has_data_ = p.has_data_;
}

Format::Format(std::string_view layout, KeepFault) : layout_(layout) {
  try {
    LayoutParser p(layout_, nodes_, literals_);
    p.parse();
    reversion_node_ = p.last_top_group_;
    has_data_ = p.has_data_;
  } catch (const std::logic_error& e) {
    parse_fault_ = e.what();
    nodes_.clear();
    literals_.clear();
    reversion_node_ = 0;
    has_data_ = false;
  }
}

int32_t format_integer_minimal(char* out, int64_t value) {
  const auto r = std::to_chars(out, out + 24, value);
  return static_cast<int32_t>(r.ptr - out);
}

void format_integer_field(char* out, int32_t width, int32_t min_digits, int64_t value) {
  if (width <= 0) return;
  const int32_t m = min_digits < 0 ? 1 : min_digits;
  if (value == 0 && m == 0) {
    std::memset(out, ' ', static_cast<std::size_t>(width));
    return;
  }
  // Table columns of integers are written millions of times in a daily run:
  // the field is blanked in 8-byte stores and the digits are written from its
  // right end, two at a time.
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  static constexpr char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  uint64_t mag =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  int32_t nd = 1;
  for (uint64_t x = mag; x >= 10; x /= 10) ++nd;
  const int32_t shown = nd > m ? nd : m;
  const int32_t len = shown + (value < 0 ? 1 : 0);
  if (len > width) {
    fill_stars(out, width);
    return;
  }
  const int32_t lead = width - len;
  int32_t i = 0;
  for (; i + 8 <= lead; i += 8) std::memcpy(out + i, blanks, 8);
  for (; i < lead; ++i) out[i] = ' ';
  char* q = out + width;
  while (mag >= 100) {
    const auto k = static_cast<std::size_t>(mag % 100) * 2;
    mag /= 100;
    q -= 2;
    q[0] = pairs[k];
    q[1] = pairs[k + 1];
  }
  if (mag >= 10) {
    const auto k = static_cast<std::size_t>(mag) * 2;
    q -= 2;
    q[0] = pairs[k];
    q[1] = pairs[k + 1];
  } else {
    *--q = static_cast<char>('0' + mag);
  }
  for (int32_t z = nd; z < shown; ++z) *--q = '0';
  if (value < 0) *--q = '-';
}

namespace {

constexpr double fixed_field_limits[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Blanks `width` characters in a few word stores (overlapping ones).
inline void blank_field(char* out, int32_t width) {
  static constexpr char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (width >= 8) {
    for (int32_t i = 0; i + 8 <= width; i += 8) std::memcpy(out + i, blanks, 8);
    std::memcpy(out + width - 8, blanks, 8);
  } else if (width >= 4) {
    std::memcpy(out, blanks, 4);
    std::memcpy(out + width - 4, blanks, 4);
  } else {
    out[0] = ' ';
    out[width - 1] = ' ';
    out[width / 2] = ' ';
  }
}

// Fields of at most 18 digits in all (width + decimals), which are every
// fixed-point column of the tables, for a finite value. When the magnitude
// is below 10^width, mag x 10^d < 10^18: from mag = m 2^k (the bits of the
// double), mag x 10^d = m 5^d 2^(k+d) is an exact 128-bit product, and the
// shift right rounds half away from zero on the exact value, as round_scaled
// does. The digits are written two at a time from the field's right end.
[[gnu::always_inline]] inline void fixed_field_short(char* out, int32_t width, int32_t decimals,
                                                     double value) {
  static constexpr uint64_t powers_of_five[19] = {1ull,
                                                  5ull,
                                                  25ull,
                                                  125ull,
                                                  625ull,
                                                  3125ull,
                                                  15625ull,
                                                  78125ull,
                                                  390625ull,
                                                  1953125ull,
                                                  9765625ull,
                                                  48828125ull,
                                                  244140625ull,
                                                  1220703125ull,
                                                  6103515625ull,
                                                  30517578125ull,
                                                  152587890625ull,
                                                  762939453125ull,
                                                  3814697265625ull};
  const double mag = std::fabs(value);
  if (mag >= fixed_field_limits[width]) {
    fill_stars(out, width);  // needs more than `width` digits before the point
    return;
  }
  const uint64_t bits = std::bit_cast<uint64_t>(mag);
  const int biased = static_cast<int>((bits >> 52) & 0x7ffu);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int k = -1074;
  if (biased != 0) {
    m |= uint64_t{1} << 52;
    k = biased - 1075;
  }
  const uint128 n = static_cast<uint128>(m) * powers_of_five[decimals];  // below 2^95
  const int shift = k + decimals;
  uint64_t q = 0;
  if (shift >= 0) {
    q = static_cast<uint64_t>(n << shift);
  } else if (shift > -100) {
    const int r = -shift;
    q = static_cast<uint64_t>(n >> r) + static_cast<uint64_t>((n >> (r - 1)) & 1u);
  }
  // Digits of q, then the text's length: [-][int or 0].[d digits].
  int32_t nd = 1;
  if (q != 0) {
    const int32_t t = ((64 - __builtin_clzll(q)) * 1233) >> 12;  // about log10(q)
    nd = t + (q >= static_cast<uint64_t>(powers_of_ten.v[t]) ? 1 : 0);
  }
  const bool minus = std::signbit(value) && q != 0;
  const int32_t sign = minus ? 1 : 0;
  const bool int_zero = nd <= decimals;
  // A leading "0." loses its zero when the field has no room for it.
  const bool zero_shown = int_zero && (decimals == 0 || decimals + 2 + sign <= width);
  const int32_t len = (int_zero ? decimals + 1 + (zero_shown ? 1 : 0) : nd + 1) + sign;
  if (len > width) {
    fill_stars(out, width);
    return;
  }
  blank_field(out, width);  // the text then overwrites its right end
  char* p = out + width;
  uint64_t x = q;
  int32_t i = 0;
  for (; i + 2 <= decimals; i += 2) {
    const auto j = static_cast<std::size_t>(x % 100) * 2;
    x /= 100;
    p -= 2;
    std::memcpy(p, digit_pairs + j, 2);
  }
  if (i < decimals) {
    *--p = static_cast<char>('0' + x % 10);
    x /= 10;
  }
  *--p = '.';
  if (int_zero) {
    if (zero_shown) *--p = '0';
  } else {
    while (x >= 100) {
      const auto j = static_cast<std::size_t>(x % 100) * 2;
      x /= 100;
      p -= 2;
      std::memcpy(p, digit_pairs + j, 2);
    }
    if (x >= 10) {
      p -= 2;
      std::memcpy(p, digit_pairs + static_cast<std::size_t>(x) * 2, 2);
    } else {
      *--p = static_cast<char>('0' + x);
    }
  }
  if (minus) *--p = '-';
}

// Every fixed-point field: the short path when it applies.
inline void fixed_field(char* out, int32_t width, int32_t decimals, double value) {
  if (width + decimals <= 18 && width > 0 && decimals >= 0 && std::isfinite(value)) {
    fixed_field_short(out, width, decimals, value);
    return;
  }
  detail::format_fixed_field_general(out, width, decimals, value);
}

}  // namespace

void format_fixed_field(char* out, int32_t width, int32_t decimals, double value) {
  fixed_field(out, width, decimals, value);
}

void detail::format_fixed_field_general(char* out, int32_t width, int32_t decimals, double value) {
  if (width <= 0) return;
  if (decimals < 0 || decimals > max_decimals || width > max_field_width) {
    fill_stars(out, width);  // no such field in a parsed layout
    return;
  }
  if (write_special(out, width, value)) return;
  const bool negative = std::signbit(value);
  const double mag = std::fabs(value);
  // Needs more than `width` digits before the point: cannot fit.
  const double limit = width <= 22 ? fixed_field_limits[width]
                                   : std::pow(10.0, static_cast<double>(width < 300 ? width : 300));
  if (mag >= limit) {
    fill_stars(out, width);
    return;
  }
  char buf[1024];
  std::size_t n = fixed_digits(buf, sizeof buf, mag, decimals);
  bool all_zero = true;
  for (std::size_t i = 0; i < n && all_zero; ++i)
    if (buf[i] != '0' && buf[i] != '.') all_zero = false;
  const bool minus = negative && !all_zero;
  const char* text = buf;
  // A leading "0." loses its zero when the field has no room for it.
  if (n + (minus ? 1u : 0u) > static_cast<std::size_t>(width) && n >= 2 && buf[0] == '0' &&
      buf[1] == '.' && decimals > 0) {
    ++text;
    --n;
  }
  const std::size_t len = n + (minus ? 1u : 0u);
  if (len > static_cast<std::size_t>(width)) {
    fill_stars(out, width);
    return;
  }
  const std::size_t pad = static_cast<std::size_t>(width) - len;
  std::memset(out, ' ', pad);
  char* p = out + pad;
  if (minus) *p++ = '-';
  std::memcpy(p, text, n);
}

void format_exponent_field(char* out, int32_t width, int32_t digits, double value) {
  if (width <= 0) return;
  if (digits < 1 || digits > max_decimals || width > max_field_width) {
    fill_stars(out, width);  // no such field in a parsed layout
    return;
  }
  if (write_special(out, width, value)) return;
  char mant[max_decimals + 2];
  int32_t e = 0;
  const bool negative = value < 0.0;
  if (value == 0.0) {
    std::memset(mant, '0', static_cast<std::size_t>(digits));
  } else {
    significant_digits(mant, digits, std::fabs(value), e);
  }
  // Exponent part: "E+ee", or "+eee" beyond 99 (no letter, as usual).
  char ex[5];
  const int32_t ae = e < 0 ? -e : e;
  if (ae <= 99) {
    ex[0] = 'E';
    ex[1] = e < 0 ? '-' : '+';
    ex[2] = static_cast<char>('0' + ae / 10);
    ex[3] = static_cast<char>('0' + ae % 10);
  } else if (ae <= 999) {
    ex[0] = e < 0 ? '-' : '+';
    ex[1] = static_cast<char>('0' + ae / 100);
    ex[2] = static_cast<char>('0' + (ae / 10) % 10);
    ex[3] = static_cast<char>('0' + ae % 10);
  } else {
    fill_stars(out, width);
    return;
  }
  const int32_t core = 1 + digits + 4;  // ".ddd" and the exponent
  const int32_t sign = negative ? 1 : 0;
  bool lead_zero = true;
  if (core + sign + 1 > width) lead_zero = false;
  if (core + sign > width) {
    fill_stars(out, width);
    return;
  }
  const int32_t len = core + sign + (lead_zero ? 1 : 0);
  char* p = out;
  for (int32_t i = 0; i < width - len; ++i) *p++ = ' ';
  if (negative) *p++ = '-';
  if (lead_zero) *p++ = '0';
  *p++ = '.';
  std::memcpy(p, mant, static_cast<std::size_t>(digits));
  p += digits;
  std::memcpy(p, ex, 4);
}

void format_general_field(char* out, int32_t width, int32_t digits, double value) {
  if (width <= 0) return;
  if (digits < 1 || digits > max_decimals || width > max_field_width) {
    fill_stars(out, width);  // no such field in a parsed layout
    return;
  }
  if (write_special(out, width, value)) return;
  // The exponent s of the value rounded to d significant digits decides:
  // 0 <= s <= d gives F(w-4).(d-s) and four blanks, otherwise Ew.d.
  int32_t s = 0;
  if (value == 0.0) {
    s = 1;
  } else {
    char mant[max_decimals + 2];
    significant_digits(mant, digits, std::fabs(value), s);
  }
  if (s >= 0 && s <= digits && width > 4) {
    format_fixed_field(out, width - 4, digits - s, value);
    std::memset(out + width - 4, ' ', 4);
    return;
  }
  format_exponent_field(out, width, digits, value);
}

int32_t format_real_shortest(char* out, float value) {
  if (std::isnan(value)) {
    std::memcpy(out, "NaN", 3);
    return 3;
  }
  const auto r = std::to_chars(out, out + 32, value);
  return static_cast<int32_t>(r.ptr - out);
}

int32_t format_real_shortest(char* out, double value) {
  if (std::isnan(value)) {
    std::memcpy(out, "NaN", 3);
    return 3;
  }
  const auto r = std::to_chars(out, out + 32, value);
  return static_cast<int32_t>(r.ptr - out);
}

// ---------------------------------------------------------------------------
// Formatted writes

FormattedWrite::FormattedWrite(RecordSink& sink, const Format& fmt) : sink_(sink), fmt_(fmt) {
  std::string& rec = sink_.record;
  if (rec.size() < initial_line_room) rec.resize(initial_line_room);
  line_ = rec.data();
  room_ = rec.size();
}

void FormattedWrite::grow(std::size_t need) {
  std::string& rec = sink_.record;
  rec.resize(std::max(need, 2 * rec.size()));
  line_ = rec.data();
  room_ = rec.size();
}

void FormattedWrite::end_record() {
  sink_.emit_record(std::string_view(line_, length_));
  length_ = 0;
  pos_ = 0;
}

// Runs the layout to its next data descriptor, writing the literals, moving
// the position and ending lines on the way; at the end of the layout ends
// the line and starts again at the reversion point.
const FormatNode& FormattedWrite::next_data_node() {
  const std::vector<FormatNode>& nodes = fmt_.nodes();
  if (repeat_left_ > 0) {
    --repeat_left_;
    const FormatNode& n = nodes[node_];
    if (repeat_left_ == 0) ++node_;
    return n;
  }
  bool reverted = false;
  for (;;) {
    if (node_ >= nodes.size()) {
      if (!fmt_.has_data_descriptor() || reverted)
        raise_layout_fault(fmt_.layout(), "more items than the layout has fields for");
      end_record();
      node_ = fmt_.reversion_node();
      depth_ = 0;
      reverted = true;
      continue;
    }
    const FormatNode& n = nodes[node_];
    if (n.is_data()) {
      if (n.repeat > 1) {
        repeat_left_ = n.repeat - 1;
      } else {
        ++node_;
      }
      return n;
    }
    step_control(n);
  }
}

void FormattedWrite::step_control(const FormatNode& n) {
  switch (n.op) {
    case FormatNode::Op::group_open:
      if (depth_ >= max_depth) raise_layout_fault(fmt_.layout(), "groups nested too deeply");
      stack_[static_cast<std::size_t>(depth_++)] = Level{node_, n.repeat};
      ++node_;
      break;
    case FormatNode::Op::group_close: {
      if (depth_ == 0) {
        // Reached through reversion into a group that was not opened.
        ++node_;
        break;
      }
      Level& top = stack_[static_cast<std::size_t>(depth_ - 1)];
      if (--top.left > 0) {
        node_ = top.open + 1;
      } else {
        --depth_;
        ++node_;
      }
      break;
    }
    case FormatNode::Op::literal: {
      const std::string_view lit = fmt_.literal(n);
      place(lit.size());
      std::memcpy(field_, lit.data(), lit.size());
      ++node_;
      break;
    }
    case FormatNode::Op::skip:
      pos_ += static_cast<std::size_t>(n.width);
      ++node_;
      break;
    case FormatNode::Op::skip_left:
      pos_ =
          pos_ > static_cast<std::size_t>(n.width) ? pos_ - static_cast<std::size_t>(n.width) : 0;
      ++node_;
      break;
    case FormatNode::Op::tab:
      pos_ = static_cast<std::size_t>(n.width - 1);
      ++node_;
      break;
    case FormatNode::Op::slash:
      end_record();
      ++node_;
      break;
    default:  // colon
      ++node_;
      break;
  }
}

namespace {
[[noreturn]] void raise_item_mismatch(const Format& fmt, const char* what) {
  raise_layout_fault(fmt.layout(), what);
}
}  // namespace

void FormattedWrite::put_text(const FormatNode& n, const char* text, std::size_t len) {
  if (n.op != FormatNode::Op::text) raise_item_mismatch(fmt_, "a text item meets a numeric field");
  if (n.width == 0) {
    place(len);
    if (len) std::memcpy(field_, text, len);
    return;
  }
  const std::size_t w = static_cast<std::size_t>(n.width);
  place(w);
  if (len >= w) {
    std::memcpy(field_, text, w);
  } else {
    std::memset(field_, ' ', w - len);
    if (len) std::memcpy(field_ + (w - len), text, len);
  }
}

void FormattedWrite::put_integer(const FormatNode& n, int64_t v) {
  switch (n.op) {
    case FormatNode::Op::integer:
    case FormatNode::Op::general:
      if (n.width == 0) {
        char buf[160];
        int32_t len = format_integer_minimal(buf + 128, v);
        const char* text = buf + 128;
        // I0.m: at least m digits.
        if (n.digits > 0) {
          const bool neg = v < 0;
          const int32_t nd = len - (neg ? 1 : 0);
          if (nd < n.digits) {
            const int32_t extra = n.digits - nd;
            char* p = buf + 128 - extra;
            if (neg) {
              p[0] = '-';
              std::memset(p + 1, '0', static_cast<std::size_t>(extra));
            } else {
              std::memset(p, '0', static_cast<std::size_t>(extra));
            }
            text = p;
            len += extra;
          }
        }
        place(static_cast<std::size_t>(len));
        std::memcpy(field_, text, static_cast<std::size_t>(len));
        return;
      }
      place(static_cast<std::size_t>(n.width));
      format_integer_field(field_, n.width, n.op == FormatNode::Op::general ? -1 : n.digits, v);
      return;
    default:
      raise_item_mismatch(fmt_, "an integer item meets a real or text field");
  }
}

void FormattedWrite::put_real(const FormatNode& n, double v) {
  place(static_cast<std::size_t>(n.width));
  switch (n.op) {
    case FormatNode::Op::fixed:
      fixed_field(field_, n.width, n.digits, v);
      return;
    case FormatNode::Op::exponent:
      format_exponent_field(field_, n.width, n.digits, v);
      return;
    case FormatNode::Op::general:
      format_general_field(field_, n.width, n.digits, v);
      return;
    default:
      raise_item_mismatch(fmt_, "a real item meets an integer or text field");
  }
}

// A run of reals meets repeated descriptors (66F10.3): the values that one
// descriptor takes in a row are placed at once and formatted in a loop.
template <class T>
void FormattedWrite::put_real_run(const T* values, std::size_t count) {
  std::size_t k = 0;
  while (k < count) {
    const FormatNode& n = next_data_node();
    std::size_t more = 0;  // further values taken by the same descriptor
    if (repeat_left_ > 0) {
      more = std::min(static_cast<std::size_t>(repeat_left_), count - k - 1);
      repeat_left_ -= static_cast<int32_t>(more);
      if (repeat_left_ == 0) ++node_;
    }
    if (more == 0 || n.op != FormatNode::Op::fixed) {
      put_real(n, static_cast<double>(values[k]));
      ++k;
      for (std::size_t i = 0; i < more; ++i, ++k) put_real(n, static_cast<double>(values[k]));
      continue;
    }
    const auto w = static_cast<std::size_t>(n.width);
    place(w * (more + 1));
    char* f = field_;
    for (std::size_t i = 0; i <= more; ++i, ++k, f += w)
      fixed_field(f, n.width, n.digits, static_cast<double>(values[k]));
  }
}

void FormattedWrite::put_item(const WriteItem& item) {
  if (finished_) raise_layout_fault(fmt_.layout(), "item after the write was finished");
  switch (item.kind) {
    case WriteItem::Kind::integer:
      put_integer(next_data_node(), item.integer);
      break;
    case WriteItem::Kind::real32:
      put_real(next_data_node(), static_cast<double>(item.real32));
      break;
    case WriteItem::Kind::real64:
      put_real(next_data_node(), item.real64);
      break;
    case WriteItem::Kind::text:
      put_text(next_data_node(), item.text, item.text_length);
      break;
    case WriteItem::Kind::int32_run:
      for (std::size_t k = 0; k < item.count; ++k) put_integer(next_data_node(), item.int32_run[k]);
      break;
    case WriteItem::Kind::real32_run:
      put_real_run(item.real32_run, item.count);
      break;
    case WriteItem::Kind::real64_run:
      put_real_run(item.real64_run, item.count);
      break;
    case WriteItem::Kind::text_run:
      for (std::size_t k = 0; k < item.count; ++k)
        put_text(next_data_node(), item.text + k * item.text_length, item.text_length);
      break;
  }
}

void FormattedWrite::finish() {
  if (finished_) return;
  finished_ = true;
  if (repeat_left_ == 0) {
    const std::vector<FormatNode>& nodes = fmt_.nodes();
    while (node_ < nodes.size()) {
      const FormatNode& n = nodes[node_];
      if (n.is_data() || n.op == FormatNode::Op::colon) break;
      step_control(n);
    }
  }
  end_record();
}

namespace {
class StringSink : public RecordSink {
 public:
  void emit_record(std::string_view line) override {
    if (lines_ > 0) text += '\n';
    text += line;
    ++lines_;
  }
  std::string text;

 private:
  int lines_ = 0;
};
}  // namespace

std::string format_text_items(const Format& fmt, std::span<const WriteItem> items) {
  StringSink sink;
  FormattedWrite w(sink, fmt);
  for (const WriteItem& it : items) w.put_item(it);
  w.finish();
  return std::move(sink.text);
}

// ---------------------------------------------------------------------------
// Checking a layout against its items

namespace {

// Layouts whose first pass and reverted pass together hold more data fields
// than this are not checked field by field (no table comes near it).
constexpr std::size_t max_checked_fields = 200000;

enum class FieldKind : uint8_t { integer, real, general, text };

FieldKind field_kind(FormatNode::Op op) {
  switch (op) {
    case FormatNode::Op::integer:
      return FieldKind::integer;
    case FormatNode::Op::general:
      return FieldKind::general;
    case FormatNode::Op::text:
      return FieldKind::text;
    default:
      return FieldKind::real;
  }
}

// The data fields of nodes [b, e) in write order, repeat counts and groups
// expanded; false when there are too many to check.
bool expand_fields(const std::vector<FormatNode>& nodes, std::size_t b, std::size_t e,
                   std::vector<FieldKind>& out) {
  for (std::size_t i = b; i < e; ++i) {
    const FormatNode& n = nodes[i];
    if (n.is_data()) {
      for (int32_t r = 0; r < n.repeat; ++r) {
        if (out.size() >= max_checked_fields) return false;
        out.push_back(field_kind(n.op));
      }
    } else if (n.op == FormatNode::Op::group_open) {
      const auto close = static_cast<std::size_t>(n.link);
      for (int32_t r = 0; r < n.repeat; ++r)
        if (!expand_fields(nodes, i + 1, close, out)) return false;
      i = close;
    }
  }
  return true;
}

bool suits(ItemKind item, FieldKind field) {
  switch (item) {
    case ItemKind::integer:
    case ItemKind::integer_run:
      return field == FieldKind::integer || field == FieldKind::general;
    case ItemKind::real:
    case ItemKind::real_run:
      return field == FieldKind::real || field == FieldKind::general;
    default:
      return field == FieldKind::text;
  }
}

const char* kind_name(ItemKind k) {
  switch (k) {
    case ItemKind::integer:
      return "an integer item";
    case ItemKind::real:
      return "a real item";
    case ItemKind::text:
      return "a text item";
    case ItemKind::integer_run:
      return "a run of integers";
    case ItemKind::real_run:
      return "a run of reals";
    default:
      return "a run of texts";
  }
}

const char* field_name(FieldKind k) {
  switch (k) {
    case FieldKind::integer:
      return "an I field";
    case FieldKind::real:
      return "an F or E field";
    case FieldKind::general:
      return "a G field";
    default:
      return "an A field";
  }
}

}  // namespace

// The fields form a first pass f[0..P) followed by the reverted pass
// f[P..S), repeated: state s < S names the next field, the state after
// f[S-1] is P again; when the reverted pass holds no field, state S = P
// takes no further item. A set of states is carried through the items: a
// single item moves each state whose field suits it, a run moves to every
// state that one or more fields of its kind reach (and may also stay, being
// empty). The items suit the layout when none is left without a move. Items
// may end before the fields do: the write then ends the line at the next
// field, as tables with a spare last column do.
std::string check_layout_items(const Format& fmt, std::span<const ItemKind> items) {
  const std::vector<FormatNode>& nodes = fmt.nodes();
  std::vector<FieldKind> fields;
  if (!expand_fields(nodes, 0, nodes.size(), fields)) return "too many fields to check";
  const std::size_t first = fields.size();
  if (!expand_fields(nodes, fmt.reversion_node(), nodes.size(), fields))
    return "too many fields to check";
  const std::size_t states = fields.size();
  const auto next = [&](std::size_t s) { return s + 1 < states ? s + 1 : first; };

  std::vector<char> at(states + 1, 0);
  std::vector<char> to(states + 1, 0);
  std::vector<std::size_t> work;
  at[0] = 1;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const ItemKind item = items[k];
    const bool run = item >= ItemKind::integer_run;
    std::fill(to.begin(), to.end(), 0);
    bool moved = false;
    bool met_any = false;
    FieldKind met = FieldKind::text;
    work.clear();
    for (std::size_t s = 0; s < states; ++s)
      if (at[s]) work.push_back(s);
    while (!work.empty()) {
      const std::size_t s = work.back();
      work.pop_back();
      if (!suits(item, fields[s])) {
        met = fields[s];
        met_any = true;
        continue;
      }
      const std::size_t t = next(s);
      if (to[t]) continue;
      to[t] = 1;
      moved = true;
      if (run && t < states) work.push_back(t);
    }
    if (!moved) {
      std::string why = "item " + std::to_string(k + 1) + " (" + kind_name(item) + ")";
      if (met_any) {
        why += " meets ";
        why += field_name(met);
      } else {
        why += " finds no field: more items than the layout takes";
      }
      return why;
    }
    if (run) {
      for (std::size_t s = 0; s <= states; ++s)
        if (at[s]) to[s] = 1;
    }
    at.swap(to);
  }
  return std::string();
}

namespace {
std::vector<LayoutRecord>& layout_registry() {
  static std::vector<LayoutRecord> r;
  return r;
}
}  // namespace

const std::vector<LayoutRecord>& registered_layouts() { return layout_registry(); }

void register_layout(const Format* layout, std::string fault) {
  layout_registry().push_back(LayoutRecord{layout, std::move(fault)});
}

void check_registered_layouts() {
  for (const LayoutRecord& r : layout_registry())
    if (!r.fault.empty()) throw std::logic_error(r.fault);
}

}  // namespace molv
