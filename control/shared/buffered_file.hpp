// A sequential output file written through a memory buffer: the bytes reach
// the file when the buffer fills, on flush() and on close(). Shared by the
// text and the unformatted output files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace molv {

class BufferedFile {
 public:
  BufferedFile() = default;
  ~BufferedFile();  // closes (flushes) the file; close() explicitly to see failures
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  // Creates the file in the working directory, or truncates it when it
  // exists (closing any file open before). A file that cannot be created,
  // written or closed raises a WriteError naming it; no name at all is an
  // InputError.
  void open(std::string_view name);
  // Writes through an already open stream that is never closed here (the
  // console).
  void attach(std::FILE* stream, std::string_view name);
  void flush();
  void close();
  bool is_open() const { return file_ != nullptr; }
  const std::string& name() const { return name_; }

  void write(const void* bytes, std::size_t n);
  // The n characters of a line and its line end.
  void write_line(const char* text, std::size_t n) {
    if (file_ != nullptr && used_ + n < buffer_.size()) {
      char* to = buffer_.data() + used_;
      if (n > 0) std::memcpy(to, text, n);
      to[n] = '\n';
      used_ += n + 1;
      return;
    }
    write(text, n);
    write("\n", 1);
  }

 private:
  void drain();

  std::FILE* file_ = nullptr;
  bool attached_ = false;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace molv
