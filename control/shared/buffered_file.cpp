#include "control/shared/buffered_file.hpp"

#include <cstring>
#include <stdexcept>

#include "control/shared/exit_status.hpp"
#include "control/shared/input_error.hpp"
#include "state/fixed_text.hpp"

namespace molv {

namespace {
constexpr std::size_t output_buffer_size = 1 << 16;

// The list of open output files: plain pointers, so that it needs no
// destruction of its own when the process ends.
OpenOutputFile* first_open = nullptr;
OpenOutputFile* last_open = nullptr;
int32_t open_count = 0;
}  // namespace

// ---------------------------------------------------------------------------
// The list of open output files

OpenOutputFile::~OpenOutputFile() { delist(); }

void OpenOutputFile::enlist() {
  if (listed_) return;
  previous_ = last_open;
  next_ = nullptr;
  if (last_open) {
    last_open->next_ = this;
  } else {
    first_open = this;
  }
  last_open = this;
  listed_ = true;
  ++open_count;
}

void OpenOutputFile::delist() {
  if (!listed_) return;
  if (previous_) {
    previous_->next_ = next_;
  } else {
    first_open = next_;
  }
  if (next_) {
    next_->previous_ = previous_;
  } else {
    last_open = previous_;
  }
  previous_ = next_ = nullptr;
  listed_ = false;
  --open_count;
}

void close_every_output_file() {
  std::string failures;
  while (first_open) {
    OpenOutputFile* f = first_open;
    f->delist();  // off the list whatever its close does
    try {
      f->close();
    } catch (const std::exception& e) {
      if (!failures.empty()) failures += "; ";
      failures += e.what();
    }
  }
  if (!failures.empty()) throw WriteError(failures);
}

int32_t open_output_file_count() { return open_count; }

// ---------------------------------------------------------------------------
// Buffered output files

BufferedFile::~BufferedFile() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report: the end of a run closes every file first
    // (close_every_output_file), so only a run already ending with another
    // failure gets here with an open file.
  }
}

void BufferedFile::fail_to_write() const {
  throw WriteError(attached_ ? "cannot write to the " + name_
                             : "cannot write to the file \"" + name_ + "\"");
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
  enlist();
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
  if (std::fwrite(buffer_.data(), 1, used_, file_) != used_) fail_to_write();
  used_ = 0;
}

void BufferedFile::flush() {
  drain();
  if (file_ && std::fflush(file_) != 0) fail_to_write();
}

void BufferedFile::close() {
  delist();
  if (!file_) return;
  std::FILE* f = file_;
  try {
    flush();
  } catch (...) {
    if (!attached_) std::fclose(f);
    file_ = nullptr;
    used_ = 0;
    throw;
  }
  file_ = nullptr;
  if (!attached_ && std::fclose(f) != 0) fail_to_write();
}

void BufferedFile::write(const void* bytes, std::size_t n) {
  if (n == 0) return;
  if (!file_)
    throw std::logic_error("write to the output file \"" + name_ + "\", which is not open");
  if (used_ + n > buffer_.size()) {
    drain();
    if (n > buffer_.size()) {
      if (std::fwrite(bytes, 1, n, file_) != n) fail_to_write();
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, bytes, n);
  used_ += n;
}

}  // namespace molv
