/*
 * Writes binary records of 32-bit words, each framed by its byte length before and after, as
 * sequential unformatted Fortran files commonly are. write_record_items checks the record, then
 * passes markers and values as little-endian bytes to write_bytes, which buffers them until drain,
 * flush or close. Write failures are thrown, except in the destructor.
 */
#include "control/shared/unformatted_output.hpp"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "control/shared/input_error.hpp"

namespace molv {

namespace {
constexpr std::size_t output_buffer_size = 1 << 16;

std::string_view cut_trailing_blanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// The four bytes of a 32-bit word, least significant first.
void put_le32(unsigned char* out, uint32_t v) {
  // Shifting instead of copying memory makes the byte order independent of the machine: 0x01020304
  // is stored as 04 03 02 01.
  out[0] = static_cast<unsigned char>(v & 0xffu);
  out[1] = static_cast<unsigned char>((v >> 8) & 0xffu);
  out[2] = static_cast<unsigned char>((v >> 16) & 0xffu);
  out[3] = static_cast<unsigned char>((v >> 24) & 0xffu);
}

uint32_t bits_of(int32_t v) { return static_cast<uint32_t>(v); }
// Keeps the bit pattern of the number; a cast would convert its value to an integer.
uint32_t bits_of(float v) { return std::bit_cast<uint32_t>(v); }
}  // namespace

UnformattedOutput::UnformattedOutput() = default;

UnformattedOutput::~UnformattedOutput() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; close() explicitly to see write failures.
  }
}

void UnformattedOutput::open(std::string_view name) {
  close();
  name_ = std::string(cut_trailing_blanks(name));
  if (name_.empty()) raise_input_error(name_, 0, "", "no name given for an output file");
  file_ = std::fopen(name_.c_str(), "wb");
  if (!file_) raise_input_error(name_, 0, "", "the output file cannot be created");
  buffer_.resize(output_buffer_size);
  used_ = 0;
}

void UnformattedOutput::drain() {
  if (used_ == 0 || !file_) return;
  if (std::fwrite(buffer_.data(), 1, used_, file_) != used_)
    throw std::runtime_error("cannot write to the file \"" + name_ + "\"");
  used_ = 0;
}

void UnformattedOutput::flush() {
  drain();
  if (file_ && std::fflush(file_) != 0)
    throw std::runtime_error("cannot write to the file \"" + name_ + "\"");
}

void UnformattedOutput::close() {
  if (!file_) return;
  std::FILE* f = file_;
  try {
    // A drain is enough here, because fclose flushes the stream itself and its result is checked
    // below.
    drain();
  } catch (...) {
    std::fclose(f);
    file_ = nullptr;
    throw;
  }
  file_ = nullptr;
  if (std::fclose(f) != 0) throw std::runtime_error("cannot write to the file \"" + name_ + "\"");
}

// Does not test file_, so callers must have made sure that the file is open, as write_record_items
// does.
void UnformattedOutput::write_bytes(const unsigned char* p, std::size_t n) {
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

void UnformattedOutput::write_record_items(std::span<const RecordItem> items) {
  if (!file_)
    throw std::logic_error("write to the output file \"" + name_ + "\", which is not open");
  std::size_t words = 0;
  // A single value must carry a count of 1, or the marker would disagree with the bytes that
  // follow.
  for (const RecordItem& it : items) words += it.count;
  // The length in bytes must fit a signed 32-bit number, which allows 536870911 words. The test
  // comes before the first byte, so a refused record leaves nothing behind in the file.
  if (words > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / 4)
    throw std::logic_error("unformatted record too long for \"" + name_ + "\"");
  unsigned char marker[4];
  // Three words give a marker of 12 and a record of 4 + 12 + 4 = 20 bytes. An empty list still
  // writes two markers of 0.
  put_le32(marker, static_cast<uint32_t>(words * 4));
  write_bytes(marker, 4);
  unsigned char w[4];
  for (const RecordItem& it : items) {
    switch (it.kind) {
      case RecordItem::Kind::int32:
        put_le32(w, bits_of(it.int32));
        write_bytes(w, 4);
        break;
      case RecordItem::Kind::real32:
        put_le32(w, bits_of(it.real32));
        write_bytes(w, 4);
        break;
      case RecordItem::Kind::int32_run:
        for (std::size_t k = 0; k < it.count; ++k) {
          put_le32(w, bits_of(it.int32_run[k]));
          write_bytes(w, 4);
        }
        break;
      case RecordItem::Kind::real32_run:
        for (std::size_t k = 0; k < it.count; ++k) {
          put_le32(w, bits_of(it.real32_run[k]));
          write_bytes(w, 4);
        }
        break;
    }
  }
  // The closing marker repeats the opening one, which lets a reader check the record or step
  // backwards over it.
  write_bytes(marker, 4);
}

}  // namespace molv
