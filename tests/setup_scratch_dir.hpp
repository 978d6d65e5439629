// A scratch working directory for the tests of the set-up readers: created
// empty under the system's temporary folder, made the working directory for
// the test's life, and removed afterwards with the files the set-up opened
// closed first.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_units.hpp"

namespace molv::testing {

class SetupScratchDirectory {
 public:
  explicit SetupScratchDirectory(std::string_view tag)
      : previous_(std::filesystem::current_path()) {
    path_ = std::filesystem::temp_directory_path() /
            ("molv_" + std::string(tag) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
    close_all_file_units();
  }
  ~SetupScratchDirectory() {
    close_all_file_units();
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SetupScratchDirectory(const SetupScratchDirectory&) = delete;
  SetupScratchDirectory& operator=(const SetupScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline void write_file(const std::string& name, const std::vector<std::string>& lines) {
  std::ofstream out(name, std::ios::binary);
  for (const std::string& l : lines) out << l << '\n';
}

inline void write_file(const std::string& name, std::string_view text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
}

inline bool file_exists(const std::string& name) { return std::filesystem::exists(name); }

inline std::vector<std::string> read_lines(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

inline std::string read_text(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace molv::testing

namespace molv::testing {

// A line made of texts placed at their first columns (counted from 1), with
// blanks between them and nothing after the last: the expected form of a
// header line given column by column.
struct Placed {
  int column;
  std::string_view text;
};
inline std::string placed_line(std::initializer_list<Placed> texts) {
  std::string line;
  for (const Placed& p : texts) {
    const std::size_t at = static_cast<std::size_t>(p.column - 1);
    if (line.size() < at) line.resize(at, ' ');
    line.replace(at, std::min(p.text.size(), line.size() - at), p.text);
  }
  return line;
}

}  // namespace molv::testing
