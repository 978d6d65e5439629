// Runs the built program in an empty folder: it prints its banner, finds no
// "file.cio", names it in an input-error message and ends with a non-zero
// exit status, without the closing line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/scratch_directory.hpp"

namespace {
class ProgramStart : public molv::testing::ScratchDirectory {};
}  // namespace

TEST_F(ProgramStart, MissingMasterControlFileEndsTheRun) {
  const std::string command = std::string("'") + MOLV_BINARY + "' 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);

  const std::string banner =
      "                MOLV2005               \n"
      "      Orvandel    \n"
      "               PC Version             \n"
      " Program reading from file.cio . . . executing\n"
      "\n";
  ASSERT_GE(out.size(), banner.size());
  EXPECT_EQ(out.substr(0, banner.size()), banner);
  const std::string rest = out.substr(banner.size());
  EXPECT_NE(rest.find("file.cio"), std::string::npos) << rest;
  EXPECT_NE(rest.find("not found"), std::string::npos) << rest;
  EXPECT_EQ(out.find("Execution successfully completed"), std::string::npos);
  EXPECT_FALSE(exists("file.cio"));  // the input file is not created
}
