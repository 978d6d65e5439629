#include "control/shared/buffered_file.hpp"

#include <cstring>
#include <stdexcept>

#include "control/shared/exit_status.hpp"
#include "control/shared/input_error.hpp"

namespace molv {

namespace {
constexpr std::size_t output_buffer_size = 1 << 16;

std::string_view cut_trailing_blanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}
}  // namespace

BufferedFile::~BufferedFile() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; close() explicitly to see write failures.
  }
}

void BufferedFile::open(std::string_view name) {
  close();
  name_ = std::string(cut_trailing_blanks(name));
  if (name_.empty()) raise_input_error(name_, 0, "", "no name given for an output file");
  file_ = std::fopen(name_.c_str(), "wb");  // created, or truncated when it exists
  if (!file_) throw WriteError("cannot create the output file \"" + name_ + "\"");
  attached_ = false;
  buffer_.resize(output_buffer_size);
  used_ = 0;
}

void BufferedFile::attach(std::FILE* stream, std::string_view name) {
  close();
  file_ = stream;
  attached_ = true;
  name_ = std::string(name);
  buffer_.resize(output_buffer_size);
  used_ = 0;
}

void BufferedFile::drain() {
  if (used_ == 0 || !file_) return;
  if (std::fwrite(buffer_.data(), 1, used_, file_) != used_)
    throw WriteError("cannot write to the file \"" + name_ + "\"");
  used_ = 0;
}

void BufferedFile::flush() {
  drain();
  if (file_ && std::fflush(file_) != 0)
    throw WriteError("cannot write to the file \"" + name_ + "\"");
}

void BufferedFile::close() {
  if (!file_) return;
  std::FILE* f = file_;
  try {
    flush();
  } catch (...) {
    if (!attached_) std::fclose(f);
    file_ = nullptr;
    throw;
  }
  file_ = nullptr;
  if (!attached_ && std::fclose(f) != 0)
    throw WriteError("cannot write to the file \"" + name_ + "\"");
}

void BufferedFile::write(const void* bytes, std::size_t n) {
  if (n == 0) return;
  if (!file_)
    throw std::logic_error("write to the output file \"" + name_ + "\", which is not open");
  if (used_ + n > buffer_.size()) {
    drain();
    if (n > buffer_.size()) {
      if (std::fwrite(bytes, 1, n, file_) != n)
        throw WriteError("cannot write to the file \"" + name_ + "\"");
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, bytes, n);
  used_ += n;
}

}  // namespace molv
