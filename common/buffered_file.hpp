// A sequential output file written through a memory buffer: the bytes reach
// the file when the buffer fills, on flush() and on close(). Shared by the
// text and the unformatted output files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace molv {

// Every output file of the process while it is open, in the order opened:
// the end of a run closes them all and checks each close, so that a last
// buffer the disk refused ends the run as a write failure instead of being
// lost in a destructor. Each kind of output file (the buffered text and
// unformatted files, the calibration tools' files) joins the list when it
// opens a file and leaves it when it closes.
class OpenOutputFile {
 public:
  virtual ~OpenOutputFile();
  // Writes what is buffered and closes the file; a failure raises WriteError
  // naming the file.
  virtual void close() = 0;

 protected:
  OpenOutputFile() = default;
  OpenOutputFile(const OpenOutputFile&) = delete;
  OpenOutputFile& operator=(const OpenOutputFile&) = delete;
  void enlist();  // at the end of the list; nothing when listed already
  void delist();  // nothing when not listed

 private:
  friend void close_every_output_file();
  OpenOutputFile* previous_ = nullptr;
  OpenOutputFile* next_ = nullptr;
  bool listed_ = false;
};

// Closes every open output file, each one even when an earlier one failed;
// then raises one WriteError naming every file that could not be written or
// closed. The main program calls it before it reports the run complete and
// again after the calibration tools.
void close_every_output_file();
// Output files open now (the tests look at it).
int32_t open_output_file_count();

// Creation held back while the inputs are read and checked. While it is
// held, an output file that is opened is not created on disk: what is
// written to it is kept in memory, in the order written, also after it is
// closed. create_held_output_files() then creates (or truncates) every file
// opened meanwhile, in the order opened, and writes what was kept, so that
// the files hold what they would have held had they been created at once;
// a run refused before that leaves every file of the folder as it was
// (drop_held_output_files() forgets what was kept, creating nothing).
// A file that cannot be created or written raises WriteError naming it,
// when the files are created.
void hold_output_file_creation();
void create_held_output_files();
void drop_held_output_files();
bool output_file_creation_held();

class BufferedFile final : public OpenOutputFile {
 public:
  BufferedFile() = default;
  ~BufferedFile() override;  // closes (flushes) the file; close() explicitly to see failures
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
  void close() override;
  bool is_open() const { return file_ != nullptr || held_ >= 0; }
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
  friend void create_held_output_files();
  friend void drop_held_output_files();
  void drain();
  [[noreturn]] void fail_to_write() const;

  std::FILE* file_ = nullptr;
  int32_t held_ = -1;  // place among the files held back from creation; -1: none
  bool attached_ = false;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace molv
