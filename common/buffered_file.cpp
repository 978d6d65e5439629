#include "common/buffered_file.hpp"

#include <cstring>
#include <stdexcept>

#include "common/exit_status.hpp"
#include "common/input_error.hpp"
#include "state/fixed_text.hpp"

namespace molv {

namespace {
constexpr std::size_t output_buffer_size = 1 << 16;

// The list of open output files: plain pointers, so that it needs no
// destruction of its own when the process ends.
OpenOutputFile* first_open = nullptr;
OpenOutputFile* last_open = nullptr;
int32_t open_count = 0;

// An output file opened while creation is held back: its name, what was
// written to it and, while it is still open, its owner.
struct HeldOutput {
  std::string name;
  std::vector<char> bytes;
  BufferedFile* owner = nullptr;
};
// The files held back, in the order opened; null while nothing is held (a
// plain pointer: nothing to destroy when the process ends).
std::vector<HeldOutput>* held_outputs = nullptr;

std::string cannot_create_message(const std::string& name) {
  return "cannot create the output file \"" + name + "\"";
}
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
  attached_ = false;
  used_ = 0;
  if (held_outputs != nullptr) {
    held_ = static_cast<int32_t>(held_outputs->size());
    held_outputs->push_back({name_, {}, this});
    enlist();
    return;
  }
  file_ = std::fopen(name_.c_str(), "wb");  // created, or truncated when it exists
  if (!file_) throw WriteError(cannot_create_message(name_));
  buffer_.resize(output_buffer_size);
  enlist();
}

// ---------------------------------------------------------------------------
// Creation held back while the inputs are read

void hold_output_file_creation() {
  if (held_outputs == nullptr) held_outputs = new std::vector<HeldOutput>();
}

bool output_file_creation_held() { return held_outputs != nullptr; }

void drop_held_output_files() {
  std::vector<HeldOutput>* held = held_outputs;
  held_outputs = nullptr;
  if (held == nullptr) return;
  for (HeldOutput& h : *held) {
    if (h.owner == nullptr) continue;
    h.owner->held_ = -1;
    h.owner->delist();
  }
  delete held;
}

void create_held_output_files() {
  std::vector<HeldOutput>* held = held_outputs;
  if (held == nullptr) return;
  held_outputs = nullptr;
  std::size_t next = 0;
  try {
    for (; next < held->size(); ++next) {
      HeldOutput& h = (*held)[next];
      std::FILE* f = std::fopen(h.name.c_str(), "wb");  // created, or truncated when it exists
      if (h.owner != nullptr) {
        BufferedFile& file = *h.owner;
        file.held_ = -1;
        h.owner = nullptr;
        if (!f) {
          file.delist();
          throw WriteError(cannot_create_message(h.name));
        }
        file.file_ = f;
        file.buffer_.resize(output_buffer_size);
        file.used_ = 0;
        file.write(h.bytes.data(), h.bytes.size());
        continue;
      }
      // Closed before the files were created: written and closed now.
      if (!f) throw WriteError(cannot_create_message(h.name));
      const bool written =
          h.bytes.empty() || std::fwrite(h.bytes.data(), 1, h.bytes.size(), f) == h.bytes.size();
      const bool closed = std::fclose(f) == 0;
      if (!written || !closed) throw WriteError("cannot write to the file \"" + h.name + "\"");
    }
  } catch (...) {
    // The files not reached stay uncreated, and none of them open.
    for (std::size_t k = next; k < held->size(); ++k) {
      BufferedFile* owner = (*held)[k].owner;
      if (owner == nullptr) continue;
      owner->held_ = -1;
      owner->delist();
    }
    delete held;
    throw;
  }
  delete held;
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
  if (held_ >= 0) {
    // Not yet created: what was written is kept for the creation.
    if (held_outputs != nullptr) (*held_outputs)[static_cast<std::size_t>(held_)].owner = nullptr;
    held_ = -1;
    return;
  }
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
  if (held_ >= 0 && held_outputs != nullptr) {
    std::vector<char>& kept = (*held_outputs)[static_cast<std::size_t>(held_)].bytes;
    const char* from = static_cast<const char*>(bytes);
    kept.insert(kept.end(), from, from + n);
    return;
  }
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
