/*
 * Writes a record as its length, the words of its items and the length again. A first pass over
 * the items adds up their words, because the leading length must be known before any data goes
 * out; a second pass writes the data. Each word is split into bytes by shifts, so the file is the
 * same whatever the byte order of the machine.
 */
#include "common/unformatted_output.hpp"

#include <bit>
#include <limits>
#include <stdexcept>

namespace molv {

namespace {
// The four bytes of a 32-bit word, least significant first.
void put_le32(unsigned char* out, uint32_t v) {
  out[0] = static_cast<unsigned char>(v & 0xffu);
  out[1] = static_cast<unsigned char>((v >> 8) & 0xffu);
  out[2] = static_cast<unsigned char>((v >> 16) & 0xffu);
  out[3] = static_cast<unsigned char>((v >> 24) & 0xffu);
}

uint32_t bits_of(int32_t v) { return static_cast<uint32_t>(v); }
// Keeps the bit pattern instead of converting the number: 1.0f becomes 0x3f800000, stored as 00 00
// 80 3f.
uint32_t bits_of(float v) { return std::bit_cast<uint32_t>(v); }
}  // namespace

void UnformattedOutput::write_record_items(std::span<const RecordItem> items) {
  if (!file_.is_open())
    throw std::logic_error("write to the output file \"" + name() + "\", which is not open");
  std::size_t words = 0;
  for (const RecordItem& it : items) words += it.count;
  // Tested before the first byte is written, so a refused record leaves no part of itself in the
  // file. The limit, 536870911 words, keeps the length in bytes (at most 2147483644) within a
  // signed 32-bit integer.
  if (words > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / 4)
    throw std::logic_error("unformatted record too long for \"" + name() + "\"");
  unsigned char marker[4];
  // One integer and a run of five reals make 6 words, so the marker holds 24; the markers
  // themselves are not counted.
  put_le32(marker, static_cast<uint32_t>(words * 4));
  file_.write(marker, 4);
  unsigned char w[4];
  for (const RecordItem& it : items) {
    switch (it.kind) {
      case RecordItem::Kind::int32:
        put_le32(w, bits_of(it.int32));
        file_.write(w, 4);
        break;
      case RecordItem::Kind::real32:
        put_le32(w, bits_of(it.real32));
        file_.write(w, 4);
        break;
      case RecordItem::Kind::int32_run:
        for (std::size_t k = 0; k < it.count; ++k) {
          put_le32(w, bits_of(it.int32_run[k]));
          file_.write(w, 4);
        }
        break;
      case RecordItem::Kind::real32_run:
        for (std::size_t k = 0; k < it.count; ++k) {
          put_le32(w, bits_of(it.real32_run[k]));
          file_.write(w, 4);
        }
        break;
    }
  }
  file_.write(marker, 4);
}

}  // namespace molv
