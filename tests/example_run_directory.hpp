// A scratch working directory for runs of the built program on a copy of the
// example watershed (with, when asked, a configuration of examples/ laid over
// it): the input set is recorded as copied, so that a test can find every
// input file unchanged after the run, and every file the run wrote can be
// searched for NaN or infinity.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/scratch_directory.hpp"
#include "tools/input_reference/output_checks.hpp"

namespace molv::testing {

class ExampleRunDirectory : public ScratchDirectory {
 public:  // the cases' edits of some tests use them too
  // Empties the scratch folder, then copies the example and, when given, the
  // configuration laid over it, recording every input file.
  void copy_example(const std::string& variant = "") {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    inputs_.clear();
    console_.clear();
    const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
    for (const fs::path& source : {examples, examples / variant}) {
      for (const auto& entry : fs::directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        fs::copy_file(entry.path(), dir_ / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
        inputs_[entry.path().filename().string()] = read_file(entry.path().string());
      }
      if (variant.empty()) break;
    }
  }
  // Records the input set as it stands now (after a test's own edits).
  void record_inputs() {
    inputs_.clear();
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.is_regular_file())
        inputs_[entry.path().filename().string()] = read_file(entry.path().string());
  }
  // Runs molv here with its console into `console_` (standard error too,
  // unless `console` names where standard output goes instead); returns its
  // exit status, or -1 when it did not exit.
  int run_molv(const std::string& console = "") {
    console_.clear();
    const std::string command = console.empty()
                                    ? std::string("'") + MOLV_BINARY + "' 2>&1"
                                    : std::string("'") + MOLV_BINARY + "' 2>&1 >" + console;
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) console_.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs molv here with `arguments`, its standard output into `stdout_` and
  // its standard error into `stderr_` (through files beside the folder, so
  // that the folder holds only what molv wrote); returns its exit status,
  // or -1 when it did not exit.
  int run_molv_with_streams(const std::string& arguments = "") {
    stdout_.clear();
    stderr_.clear();
    const std::string out = dir_.string() + ".stdout";
    const std::string err = dir_.string() + ".stderr";
    const std::string command =
        std::string("'") + MOLV_BINARY + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    stdout_ = read_file(out);
    stderr_ = read_file(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Every file of the folder (its name and bytes), links and folders left
  // out.
  std::map<std::string, std::string> folder_files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.is_regular_file() && !entry.is_symlink())
        files[entry.path().filename().string()] = read_file(entry.path().string());
    return files;
  }
  // The folder holds exactly `files`: none added, removed or changed.
  void expect_folder_as(const std::map<std::string, std::string>& files) const {
    const std::map<std::string, std::string> now = folder_files();
    for (const auto& [name, bytes] : files) {
      const auto at = now.find(name);
      if (at == now.end()) {
        ADD_FAILURE() << name << " is gone";
      } else if (at->second != bytes) {
        ADD_FAILURE() << name << " was changed (" << bytes.size() << " bytes before, "
                      << at->second.size() << " now)";
      }
    }
    for (const auto& [name, bytes] : now)
      if (files.count(name) == 0) ADD_FAILURE() << name << " was created";
  }

  // Every input file as it was recorded.
  void expect_inputs_unchanged() const {
    for (const auto& [name, bytes] : inputs_) EXPECT_EQ(read_file(name), bytes) << name;
  }
  // The files the run wrote (links left out) that hold a NaN or an infinity.
  std::vector<std::string> files_with_non_finite_numbers() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (inputs_.count(name) != 0 || !entry.is_regular_file() || entry.is_symlink()) continue;
      if (holds_non_finite_number(read_file(entry.path().string()))) found.push_back(name);
    }
    return found;
  }
  // Every input as it was given, and no NaN or infinity in any file written.
  void expect_inputs_kept_and_no_non_finite_numbers() const {
    expect_inputs_unchanged();
    for (const std::string& name : files_with_non_finite_numbers())
      ADD_FAILURE() << name << " holds a NaN or an infinity";
  }
  // "nan", "inf" or "infinity" as a word of its own, in any case, with or
  // without a sign.
  static bool holds_non_finite_number(const std::string& text) {
    return molv::holds_non_finite_number(text);
  }

  // The daily tables the run wrote, from their third line on (the second
  // holds the date and time of the run).
  static std::map<std::string, std::string> daily_tables() {
    std::map<std::string, std::string> tables;
    for (const char* name :
         {"output.hru", "output.sub", "output.rch", "output.rsv", "output.wtr"}) {
      const std::string text = read_file(name);
      std::size_t at = text.find('\n');
      at = at == std::string::npos ? at : text.find('\n', at + 1);
      tables[name] = at == std::string::npos ? text : text.substr(at + 1);
    }
    return tables;
  }
  // One edit of an input line: `text` written from `column` (1-based; the
  // line padded with blanks where it is shorter), or the whole line replaced
  // where `column` is 0.
  struct LineEdit {
    const char* file;
    int line;
    int column;
    std::string text;
  };
  static void apply_line_edit(const LineEdit& e) {
    std::string text = read_file(e.file);
    std::size_t begin = 0;
    for (int l = 1; l < e.line; ++l) {
      begin = text.find('\n', begin);
      ASSERT_NE(begin, std::string::npos) << e.file << " has no line " << e.line;
      ++begin;
    }
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (e.column == 0) {
      line = e.text;
    } else {
      const auto first = static_cast<std::size_t>(e.column - 1);
      if (line.size() < first + e.text.size()) line.resize(first + e.text.size(), ' ');
      line.replace(first, e.text.size(), e.text);
    }
    text.replace(begin, end - begin, line);
    write_file(e.file, text);
  }

  std::map<std::string, std::string> inputs_;
  std::string console_;
  std::string stdout_;
  std::string stderr_;
};

}  // namespace molv::testing
