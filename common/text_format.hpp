// Fixed-format layouts: a layout such as "(A4,I5,1X,I8,3F10.3)" is parsed
// once into a Format and then drives any number of formatted writes (and
// fixed-column reads, see text_input.hpp).
//
// Edit descriptors (upper or lower case):
//   Iw  Iw.m  I0   integer in w columns; .m: at least m digits, zero-padded
//                  ("oput",I5.5,".hru" gives "oput00123.hru"); I0: no padding
//   Fw.d           fixed-point real; a value below 1 gets "0." when it fits
//   Ew.d           exponent form 0.ddddE+ee (".ddddE+ee" when "0." does not fit)
//   Gw.d           general form: F when the magnitude suits, E otherwise
//   Aw  A          text in w columns, or the text's own length
//   nX  Tn TLn TRn skip n columns, go to column n, n columns left or right
//   'text' "text"  literal text (a doubled quote stands for one quote)
//   /              end of the line (record); :  stop when no item is left
//   r(...)  rD     repeat counts on groups and on single descriptors
// When the items outlast the layout, the line ends and the layout starts
// again at the last top-level group (format reversion), as long repeated
// header lines need. When the items run out, literals and positioning up to
// the next data descriptor are still written; skips and tabs only move the
// position, so a line never ends with the blanks of a trailing nX.
//
// Numbers that do not fit their field print as w asterisks. Reals are
// rounded half away from zero on the exact decimal value of the stored
// number (0.125f in F5.2 gives " 0.13", 2.675f, stored as 2.67499995..,
// gives " 2.67"). A value that rounds to zero prints without a minus sign
// ("0.000", never "-0.000"): in a table of fluxes a negative zero is noise.
// NaN prints as "NaN" and infinities as "Infinity"/"-Infinity" ("Inf",
// "-Inf" in narrower fields), right-aligned, or asterisks when too narrow.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "state/fixed_text.hpp"

namespace molv {

// One parsed element of a layout.
struct FormatNode {
  enum class Op : uint8_t {
    integer,     // Iw, Iw.m (digits = m, -1 when not given), I0 (width 0)
    fixed,       // Fw.d
    exponent,    // Ew.d
    general,     // Gw.d
    text,        // Aw, A (width 0: the item's own length)
    skip,        // nX, TRn (width = n)
    skip_left,   // TLn
    tab,         // Tn (width = n, column counted from 1)
    literal,     // quoted text (literal_offset, literal_length)
    slash,       // end of record
    colon,       // stop when no item is left
    group_open,  // r( ... link = index of the matching group_close
    group_close  // ) ... link = index of the matching group_open
  };
  Op op = Op::skip;
  int32_t repeat = 1;  // repeat count of a data descriptor or a group
  int32_t width = 0;
  int32_t digits = -1;  // d of Fw.d/Ew.d/Gw.d, m of Iw.m; -1 when not given
  int32_t link = -1;
  uint32_t literal_offset = 0;
  uint32_t literal_length = 0;

  bool is_data() const {
    return op == Op::integer || op == Op::fixed || op == Op::exponent || op == Op::general ||
           op == Op::text;
  }
};

// A parsed layout. Build it once (a function-local `static const Format`)
// and reuse it: parsing is not meant for every line written. A layout that
// cannot be parsed is a fault of the program, reported by std::logic_error.
class Format {
 public:
  explicit Format(std::string_view layout);
  // As above, but a layout that cannot be parsed is left empty, with the
  // reason in parse_fault(), instead of raising (for layouts built before
  // the program starts, whose faults are raised when it starts).
  struct KeepFault {};
  Format(std::string_view layout, KeepFault);
  const std::string& parse_fault() const { return parse_fault_; }

  const std::string& layout() const { return layout_; }
  const std::vector<FormatNode>& nodes() const { return nodes_; }
  std::string_view literal(const FormatNode& n) const {
    return std::string_view(literals_).substr(n.literal_offset, n.literal_length);
  }
  // Node at which the layout starts again when the items outlast it: the
  // group_open of the last top-level group, or 0.
  std::size_t reversion_node() const { return reversion_node_; }
  bool has_data_descriptor() const { return has_data_; }

 private:
  std::string layout_;
  std::vector<FormatNode> nodes_;
  std::string literals_;
  std::size_t reversion_node_ = 0;
  bool has_data_ = false;
  std::string parse_fault_;
};

// Number formatting into a field of exactly `width` characters at `out`
// (right-aligned; asterisks when the value does not fit). These are the
// kernels of every formatted write; they do not allocate.
void format_integer_field(char* out, int32_t width, int32_t min_digits, int64_t value);
void format_fixed_field(char* out, int32_t width, int32_t decimals, double value);
void format_exponent_field(char* out, int32_t width, int32_t digits, double value);
void format_general_field(char* out, int32_t width, int32_t digits, double value);
namespace detail {
// The path of format_fixed_field for any width, through 128-bit division or
// the C library's exact digits; the short fields of the tables take a faster
// path that gives the same text.
void format_fixed_field_general(char* out, int32_t width, int32_t decimals, double value);
}  // namespace detail
// I0: the shortest form of an integer; returns the number of characters (at most 20).
int32_t format_integer_minimal(char* out, int64_t value);
// The shortest text that reads back as the same float (or double), as used by
// list-directed writes; returns the number of characters (at most 32).
int32_t format_real_shortest(char* out, float value);
int32_t format_real_shortest(char* out, double value);

// One item of a formatted or list-directed write: a number, a text, or a
// contiguous run of numbers or texts (each element takes one descriptor).
struct WriteItem {
  enum class Kind : uint8_t {
    integer,
    real32,
    real64,
    text,
    int32_run,
    real32_run,
    real64_run,
    text_run
  };
  Kind kind = Kind::integer;
  std::size_t count = 1;        // elements of a run
  std::size_t text_length = 0;  // characters of a text (of each element of a text run)
  union {
    int64_t integer;
    float real32;
    double real64;
    const char* text;
    const int32_t* int32_run;
    const float* real32_run;
    const double* real64_run;
  };
  WriteItem() : integer(0) {}
};

namespace detail {
template <class T>
struct is_fixed_text : std::false_type {};
template <std::size_t N>
struct is_fixed_text<FixedText<N>> : std::true_type {};
template <class T>
struct span_traits {
  static constexpr bool is_span = false;
};
template <class T, std::size_t E>
struct span_traits<std::span<T, E>> {
  static constexpr bool is_span = true;
  using element = std::remove_cv_t<T>;
};
}  // namespace detail

// Accepted items: any integer type, float, double, std::string_view (and
// what converts to it), FixedText<N>, and std::span of int32_t, float,
// double or FixedText<N>.
template <class T>
WriteItem make_write_item(const T& v) {
  WriteItem it;
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, float>) {
    it.kind = WriteItem::Kind::real32;
    it.real32 = v;
  } else if constexpr (std::is_same_v<U, double>) {
    it.kind = WriteItem::Kind::real64;
    it.real64 = v;
  } else if constexpr (std::is_same_v<U, bool>) {
    static_assert(!std::is_same_v<U, bool>, "write a flag as an integer");
  } else if constexpr (std::is_integral_v<U>) {
    it.kind = WriteItem::Kind::integer;
    it.integer = static_cast<int64_t>(v);
  } else if constexpr (detail::is_fixed_text<U>::value) {
    it.kind = WriteItem::Kind::text;
    it.text = v.data();
    it.text_length = U::size();
  } else if constexpr (detail::span_traits<U>::is_span) {
    using E = typename detail::span_traits<U>::element;
    it.count = v.size();
    if constexpr (std::is_same_v<E, int32_t>) {
      it.kind = WriteItem::Kind::int32_run;
      it.int32_run = v.data();
    } else if constexpr (std::is_same_v<E, float>) {
      it.kind = WriteItem::Kind::real32_run;
      it.real32_run = v.data();
    } else if constexpr (std::is_same_v<E, double>) {
      it.kind = WriteItem::Kind::real64_run;
      it.real64_run = v.data();
    } else if constexpr (detail::is_fixed_text<E>::value) {
      static_assert(sizeof(E) == E::size(), "FixedText holds only its characters");
      it.kind = WriteItem::Kind::text_run;
      it.text = v.empty() ? nullptr : v.data()->data();
      it.text_length = E::size();
    } else {
      static_assert(sizeof(E) == 0, "no formatted write for this element type");
    }
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    const std::string_view s(v);
    it.kind = WriteItem::Kind::text;
    it.text = s.data();
    it.text_length = s.size();
  } else {
    static_assert(sizeof(U) == 0, "no formatted write for this item type");
  }
  return it;
}

// Receives the finished lines of a formatted write. The line being built is
// kept in `record`, used as room for it (its size is the room, not the line's
// length; reused, so writing does not allocate once it has grown).
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Called once per finished line, without the line end.
  virtual void emit_record(std::string_view line) = 0;
  std::string record;
};

// One formatted write, item by item, for writers that gather their items in
// a loop (selected columns and the like):
//   FormattedWrite w(out, fmt);  // out: a TextOutput (or any RecordSink)
//   for (...) w.put(value);
//   w.finish();                  // writes the last line
// An item whose type does not suit its descriptor (a text to I, a number
// to A) is a fault of the program: std::logic_error.
class FormattedWrite {
 public:
  FormattedWrite(RecordSink& sink, const Format& fmt);
  FormattedWrite(const FormattedWrite&) = delete;
  FormattedWrite& operator=(const FormattedWrite&) = delete;

  template <class T>
  FormattedWrite& put(const T& v) {
    put_item(make_write_item(v));
    return *this;
  }
  void put_item(const WriteItem& item);
  // Writes what the layout holds up to its next data descriptor and ends the line.
  void finish();

 private:
  const FormatNode& next_data_node();
  void step_control(const FormatNode& n);
  // Opens `width` columns at the position, at field_; columns skipped over
  // before them are blanks.
  void place(std::size_t width) {
    const std::size_t end = pos_ + width;
    if (end > room_) grow(end);
    if (pos_ > length_) std::memset(line_ + length_, ' ', pos_ - length_);
    field_ = line_ + pos_;
    pos_ = end;
    if (end > length_) length_ = end;
  }
  void grow(std::size_t need);
  void end_record();
  void put_text(const FormatNode& n, const char* text, std::size_t len);
  void put_integer(const FormatNode& n, int64_t v);
  void put_real(const FormatNode& n, double v);
  template <class T>
  void put_real_run(const T* values, std::size_t count);

  static constexpr std::size_t initial_line_room = 1024;
  char* field_ = nullptr;
  char* line_ = nullptr;    // the line being built, in the sink's record
  std::size_t room_ = 0;    // characters line_ can hold
  std::size_t length_ = 0;  // characters of the line so far
  RecordSink& sink_;
  const Format& fmt_;
  std::size_t node_ = 0;
  int32_t repeat_left_ = 0;  // further uses of the current data descriptor
  static constexpr int max_depth = 16;
  struct Level {
    std::size_t open;
    int32_t left;
  };
  std::array<Level, max_depth> stack_{};
  int depth_ = 0;
  std::size_t pos_ = 0;  // column of the next character, from 0
  bool finished_ = false;
};

// Formats into a string (an internal write, e.g. a file name "oput00012.hru");
// the lines of a layout with '/' are joined by '\n'.
std::string format_text_items(const Format& fmt, std::span<const WriteItem> items);
template <class... Items>
std::string format_text(const Format& fmt, const Items&... items) {
  const std::array<WriteItem, sizeof...(Items)> list{make_write_item(items)...};
  return format_text_items(fmt, list);
}

// ---------------------------------------------------------------------------
// Typed layouts: a layout declared with the kinds of the items its writes
// take, checked against them when it is parsed.
//
//   const Layout<Int, Int, Run<Real>> line("('REACH ',I4,1X,I8,43E12.4)");
//   out.write(line, i, day, std::span<const float>(values));
//
// Item kinds: Int (any integer), Real (float or double), Text (a text or a
// FixedText), Times<N, K> (N items of kind K, one after another) and Run<K>
// (a std::span of values of kind K, whose length is known only when the line
// is written). The walk goes through the layout in write order, with repeat
// counts, groups and format reversion, and finds a layout whose fields do
// not suit its items: an integer on an F, E or A field, a real on an I or A
// field, a text on a numeric field, more items than the layout takes (also
// after reversion). Fewer items than fields suit: the line ends at the first
// field left without an item, as it does when written. A run may stand for
// any number of values that the fields following it take, so a run only has
// to suit at least one such number.
//
// A write through a typed layout whose item types are not the layout's does
// not compile. Layouts are declared at namespace scope, so every one is
// parsed and checked before the program reads its first input; a fault is
// kept in the registry of layouts and raised as a fault of the program (a
// std::logic_error naming the layout) by check_registered_layouts() at the
// start of the run.

enum class ItemKind : uint8_t { integer, real, text, integer_run, real_run, text_run };

struct Int {
  static constexpr ItemKind kind = ItemKind::integer;
  static constexpr std::size_t count = 1;
};
struct Real {
  static constexpr ItemKind kind = ItemKind::real;
  static constexpr std::size_t count = 1;
};
struct Text {
  static constexpr ItemKind kind = ItemKind::text;
  static constexpr std::size_t count = 1;
};
template <class K>
struct Run {
  static_assert(K::count == 1 && K::kind <= ItemKind::text, "a run of single values");
  static constexpr ItemKind kind = static_cast<ItemKind>(static_cast<int>(K::kind) + 3);
  static constexpr std::size_t count = 1;
};
template <std::size_t N, class K>
struct Times {
  static_assert(K::count == 1, "Times of a single kind");
  static constexpr ItemKind kind = K::kind;
  static constexpr std::size_t count = N;
};

// The kind of a C++ item type, as make_write_item takes it.
template <class T>
constexpr ItemKind item_kind_of() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
    return ItemKind::real;
  } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool>) {
    return ItemKind::integer;
  } else if constexpr (detail::is_fixed_text<U>::value) {
    return ItemKind::text;
  } else if constexpr (detail::span_traits<U>::is_span) {
    using E = typename detail::span_traits<U>::element;
    if constexpr (std::is_same_v<E, float> || std::is_same_v<E, double>) {
      return ItemKind::real_run;
    } else if constexpr (detail::is_fixed_text<E>::value) {
      return ItemKind::text_run;
    } else {
      return ItemKind::integer_run;
    }
  } else {
    return ItemKind::text;
  }
}

// Checks a parsed layout against the item kinds, in write order; returns
// the reason when they do not suit (empty when they do).
std::string check_layout_items(const Format& fmt, std::span<const ItemKind> items);

// Every typed layout, in the order of construction, with its fault (empty
// when it suits its items).
struct LayoutRecord {
  const Format* layout;
  std::string fault;
};
const std::vector<LayoutRecord>& registered_layouts();
void register_layout(const Format* layout, std::string fault);
// Raises the first registered fault (std::logic_error naming the layout).
void check_registered_layouts();

template <class... Kinds>
class Layout : public Format {
 public:
  static constexpr std::size_t item_count = (std::size_t{0} + ... + Kinds::count);
  static constexpr std::array<ItemKind, item_count> kinds = [] {
    std::array<ItemKind, item_count> k{};
    [[maybe_unused]] std::size_t i = 0;
    (
        (void)[&] {
          for (std::size_t n = 0; n < Kinds::count; ++n) k[i++] = Kinds::kind;
        }(),
        ...);
    return k;
  }();

  explicit Layout(std::string_view layout) : Format(layout, KeepFault{}) {
    std::string fault = parse_fault();
    if (fault.empty()) fault = check_layout_items(*this, kinds);
    if (!fault.empty() && parse_fault().empty())
      fault = "layout \"" + std::string(layout) + "\": " + fault;
    register_layout(this, std::move(fault));
  }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  template <class... Items>
  static constexpr bool takes() {
    constexpr std::array<ItemKind, sizeof...(Items)> given{item_kind_of<Items>()...};
    if constexpr (sizeof...(Items) != item_count) {
      return false;
    } else {
      for (std::size_t i = 0; i < item_count; ++i)
        if (given[i] != kinds[i]) return false;
      return true;
    }
  }
};

// One formatted line kept in memory, for text that several table lines
// carry: formatted once, then written into each as a text item. The room is
// reused, so formatting does not allocate once it has grown. A layout that
// makes more than one line keeps the last.
class FormattedLine : public RecordSink {
 public:
  template <class... Kinds, class... Items>
  std::string_view format(const Layout<Kinds...>& fmt, const Items&... items) {
    static_assert(Layout<Kinds...>::template takes<Items...>(),
                  "the items of this write are not the items of its layout");
    const std::array<WriteItem, sizeof...(Items)> list{make_write_item(items)...};
    FormattedWrite w(*this, fmt);
    for (const WriteItem& it : list) w.put_item(it);
    w.finish();
    return text_;
  }
  void emit_record(std::string_view line) override { text_.assign(line); }

 private:
  std::string text_;
};

template <class... Kinds, class... Items>
std::string format_text(const Layout<Kinds...>& fmt, const Items&... items) {
  static_assert(Layout<Kinds...>::template takes<Items...>(),
                "the items of this write are not the items of its layout");
  const std::array<WriteItem, sizeof...(Items)> list{make_write_item(items)...};
  return format_text_items(fmt, list);
}

}  // namespace molv
