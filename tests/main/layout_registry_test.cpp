// Every typed layout of the program is declared at namespace scope, so it is
// parsed and checked against its items when the program is loaded, before
// the run reads its first input: the registry holds one record per
// declaration in the sources, and none of them has a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "calibration/batch_runs.hpp"
#include "calibration/toolset_statistics.hpp"
#include "common/text_format.hpp"
#include "main/run_watershed_model.hpp"

namespace {

// The typed-layout declarations of the program's sources (the text library
// and the tests excluded).
int count_declared_layouts(std::string& where) {
  namespace fs = std::filesystem;
  const fs::path root(MOLV_SOURCE_DIR);
  // A declaration names the layout and opens its text: `const Layout<...> name(`
  // (a parameter `const Layout<...>& name` is no declaration).
  const std::regex declaration(R"(const Layout<[^;{&]*?>\s+\w+\()");
  int n = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const fs::path& p = e.path();
    if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".hpp")) continue;
    const std::string rel = fs::relative(p, root).generic_string();
    if (rel.starts_with("tests/") || rel.starts_with("build") || rel.starts_with("common/"))
      continue;
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const auto k = std::distance(std::sregex_iterator(s.begin(), s.end(), declaration),
                                 std::sregex_iterator());
    if (k > 0) where += rel + " " + std::to_string(k) + "\n";
    n += static_cast<int>(k);
  }
  return n;
}

}  // namespace

TEST(LayoutRegistry, EveryDeclaredLayoutIsCheckedWhenTheProgramLoads) {
  // The program's entry, so that every library of the program is linked in,
  // and the batch tools the program keeps but does not call.
  volatile auto entry = &molv::run_watershed_model;
  volatile auto batch = &molv::read_sce_inputs_unused;
  volatile auto matching = &molv::match_observations_unused;
  (void)entry;
  (void)batch;
  (void)matching;
  std::string where;
  const int declared = count_declared_layouts(where);
  EXPECT_GT(declared, 100) << where;
  EXPECT_EQ(static_cast<int>(molv::registered_layouts().size()), declared) << where;
  for (const molv::LayoutRecord& r : molv::registered_layouts())
    EXPECT_EQ(r.fault, "") << r.layout->layout();
  EXPECT_NO_THROW(molv::check_registered_layouts());
}
