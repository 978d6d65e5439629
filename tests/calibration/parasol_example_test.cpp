// ParaSol and the reruns of best and good sets on the example's
// calibration set: the files of a search agree with each other, the
// analysis again on them repeats them, and the reruns score the sets.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scratch_directory.hpp"

namespace fs = std::filesystem;

namespace molv {
namespace {

struct Record {
  std::string head;
  std::vector<double> values;
};

class ParasolExample : public testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
    for (const fs::path& source : {examples, examples / "calibration-parasol"})
      for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_regular_file())
          fs::copy_file(entry.path(), dir_ / entry.path().filename(),
                        fs::copy_options::overwrite_existing);
  }
  void set_line(const std::string& file, int line, const std::string& value) {
    std::string text = read_file(file);
    std::size_t begin = 0;
    for (int l = 1; l < line; ++l) begin = text.find('\n', begin) + 1;
    const std::size_t end = text.find_first_of(" |\n", begin);
    text.replace(begin, end - begin, value);
    write_file(file, text);
  }
  int run_molv(int mode) {
    set_line("file.cio", 56, std::to_string(mode));
    console_.clear();
    const std::string command = std::string("'") + MOLV_BINARY + "' 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) console_.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Records of a per-run file: the leading field of `head` columns, then
  // fields of `width` columns.
  static std::vector<Record> records(const std::string& name, std::size_t head = 5,
                                     std::size_t width = 12) {
    std::vector<Record> out;
    std::string text = read_file(name);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      Record r;
      r.head = line.substr(0, head);
      for (std::size_t k = head; k + width <= line.size(); k += width)
        r.values.push_back(std::stod(line.substr(k, width)));
      out.push_back(r);
      start = end + 1;
    }
    return out;
  }
  std::string console_;
};

TEST_F(ParasolExample, SearchFilesAgreeAndTheAnalysisRepeatsThem) {
  set_line("parasolin.dat", 1, "24");
  ASSERT_EQ(run_molv(2), 0) << console_;
  EXPECT_NE(console_.find("PARASOL method completed!"), std::string::npos);
  EXPECT_NE(console_.find("ParaSol is rerunning the best parameter set"), std::string::npos);

  const auto objf = records("sceobjf.out");
  const auto par = records("scepar.out");
  const auto crit = records("sceparobj.dat", 10);
  const std::size_t n = par.size();
  ASSERT_GE(n, 24u);
  ASSERT_EQ(objf.size(), n + 1);  // run 0 first
  ASSERT_EQ(crit.size(), n);
  // GOF = nobs x OF / (2 OFmin), 365 observations.
  double of_min = 1e300;
  for (std::size_t j = 1; j <= n; ++j) of_min = std::min(of_min, objf[j].values[0]);
  std::size_t best = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const double gof = crit[j].values.back();
    EXPECT_NEAR(gof, 365.0 * objf[j + 1].values[0] / (2.0 * of_min), 1e-4 * gof) << j;
    if (gof < crit[best].values.back()) best = j;
  }
  const auto bestpar = records("bestpar.out");
  ASSERT_EQ(bestpar.size(), 1u);
  EXPECT_EQ(bestpar[0].values, par[best].values);
  const auto good = records("goodpar.out");
  const auto unc = records("uncobjf.out");
  ASSERT_EQ(good.size(), unc.size());
  const std::string report = read_file("parasolout.out");
  const std::string key = " number of selections ";
  const std::size_t at = report.rfind(key);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(std::stoul(report.substr(at + key.size())), good.size());
  for (std::size_t g = 0; g < good.size(); ++g) {
    const std::size_t j = std::stoul(good[g].head) - 1;
    EXPECT_EQ(good[g].values, par[j].values);
    EXPECT_EQ(unc[g].values, objf[j + 1].values);
  }

  // Mode 6 on these files rewrites the analysis files identically.
  const char* rewritten[] = {"sceparobj.dat", "bestpar.out", "goodpar.out", "uncobjf.out"};
  std::vector<std::string> before;
  for (const char* f : rewritten) before.push_back(read_file(f));
  ASSERT_EQ(run_molv(6), 0) << console_;
  for (std::size_t k = 0; k < std::size(rewritten); ++k)
    EXPECT_EQ(read_file(rewritten[k]), before[k]) << rewritten[k];
  EXPECT_TRUE(exists("parasolout2.out"));

  // Mode 6 on the files of another search: the counts do not agree.
  std::string par_text = read_file("scepar.out");
  write_file("scepar.out", par_text.substr(0, par_text.rfind('\n', par_text.size() - 2) + 1));
  EXPECT_EQ(run_molv(6), 1) << console_;
  EXPECT_NE(console_.find("scepar.out"), std::string::npos);
}

TEST_F(ParasolExample, RerunsOfBestAndGoodSets) {
  // Mode 4 on a best-set file given twice: two equal records.
  const std::string best = read_file("bestpar.out");
  write_file("bestpar.out", best + best);
  ASSERT_EQ(run_molv(4), 0) << console_;
  const auto objf = records("objf.out");
  ASSERT_EQ(objf.size(), 2u);
  EXPECT_EQ(objf[0].values, objf[1].values);

  // Mode 5 on three good sets: one record per set, numbered 1, 2, 3, and
  // envelopes with the minimum below the maximum.
  write_file("goodpar.out",
             "   17 0.60000E+01 0.12000E+00\n    4-0.50000E+01 0.30000E+00\n"
             "  230 0.10000E+02 0.45000E+00\n");
  ASSERT_EQ(run_molv(5), 0) << console_;
  EXPECT_NE(console_.find("Batchruns completed!"), std::string::npos);
  const auto batch = records("batchobjf.out");
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch[0].head, "    1");
  EXPECT_EQ(batch[2].head, "    3");
  const auto mn = records("minval.out", 13, 11);
  const auto mx = records("maxval.out", 13, 11);
  ASSERT_EQ(mn.size(), 365u);
  ASSERT_EQ(mx.size(), 365u);
  for (std::size_t k = 0; k < mn.size(); ++k) {
    ASSERT_EQ(mn[k].values.size(), 1u);
    EXPECT_LE(mn[k].values[0], mx[k].values[0]);
  }

  // Faults of the set files: missing, empty, a value short.
  fs::remove("goodpar.out");
  EXPECT_EQ(run_molv(5), 1) << console_;
  EXPECT_FALSE(exists("goodpar.out"));
  write_file("goodpar.out", "");
  EXPECT_EQ(run_molv(5), 1) << console_;
  EXPECT_NE(console_.find("the file is empty"), std::string::npos) << console_;
  EXPECT_EQ(console_.find("Executing year"), std::string::npos) << console_;
  EXPECT_EQ(read_file("goodpar.out"), "");
  write_file("bestpar.out", "    1 0.60000E+01\n");
  EXPECT_EQ(run_molv(4), 1) << console_;
  EXPECT_NE(console_.find("bestpar.out"), std::string::npos);
}

TEST_F(ParasolExample, ModeThreeRerunsTheGoodSets) {
  set_line("parasolin.dat", 1, "12");
  ASSERT_EQ(run_molv(3), 0) << console_;
  const auto good = records("goodpar.out");
  const auto unc = records("uncobjf.out");
  const auto batch = records("batchobjf.out");
  ASSERT_GE(good.size(), 1u);
  ASSERT_EQ(batch.size(), good.size());
  for (std::size_t k = 0; k < batch.size(); ++k) {
    EXPECT_EQ(std::stoi(batch[k].head), static_cast<int>(k + 1));
    EXPECT_NEAR(batch[k].values[0], unc[k].values[0], 1e-3 * unc[k].values[0]) << k;
  }
  const auto mn = records("minval.out", 13, 10);
  const auto mx = records("maxval.out", 13, 10);
  ASSERT_EQ(mn.size(), 365u);
  ASSERT_EQ(mx.size(), 365u);
  for (std::size_t k = 0; k < mn.size(); ++k) {
    ASSERT_EQ(mn[k].values.size(), 1u);
    EXPECT_LE(mn[k].values[0], mx[k].values[0]);
    if (good.size() == 1) {
      EXPECT_EQ(mn[k].values[0], mx[k].values[0]);
    }
  }
}

// SUNGLASSES on the example (100 runs): the runs join the set in order of
// their criterion until some bias of the set lies below -1 % and some above
// +1 % (the limits of "sunglasmet.in"). The runs near the known set score
// biases within +-1 % (the observed series is the known set's flow with
// +-2 % day by day), while the search's runs span a wider range, so the
// limits are reached inside the search, neither by the best few runs nor
// only by the last one (the test prints which run reaches them and how
// many runs are selected).
TEST_F(ParasolExample, SunglassesSelectsTheRunsWithinItsLimit) {
  ASSERT_EQ(read_file("sunglasmet.in"), "    1    -1.000     1.000\n");
  const double lower = -1.0;
  const double upper = 1.0;
  ASSERT_EQ(run_molv(8), 0) << console_;
  const std::string report = read_file("sunglasses.out");
  EXPECT_LT(report.find("*** AUTOCALIBRATION SUCCESSFULLY ENDED ***"),
            report.find("ENTER THE SHUFFLED COMPLEX EVOLUTION"));
  EXPECT_EQ(report.find("sunglasses couldnt make any selection"), std::string::npos);
  const auto crit = records("sceparobj.dat", 10);
  const auto bias = records("sunglasbias.out");
  const std::size_t n = crit.size();
  ASSERT_EQ(n, 100u);
  ASSERT_EQ(bias.size(), n + 1);  // run 0 first

  // The growing set, worked from the run files: runs by criterion (equal
  // criteria in run order), until a bias below the lower and one above the
  // upper limit have joined.
  std::vector<std::size_t> order(n);
  for (std::size_t j = 0; j < n; ++j) order[j] = j + 1;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return crit[a - 1].values.back() < crit[b - 1].values.back();
  });
  double lowest_bias = 1e10;
  double highest_bias = -1e10;
  std::size_t m = 0;
  while (m < n && !(lowest_bias < lower && highest_bias > upper)) {
    lowest_bias = std::min(lowest_bias, bias[order[m]].values[0]);
    highest_bias = std::max(highest_bias, bias[order[m]].values[0]);
    ++m;
  }
  ASSERT_LT(m, n) << "the limits are reached only by the last run";
  EXPECT_GE(m, 5u) << "the best runs already straddle the limits";
  const double limit = crit[order[m - 1] - 1].values.back();
  const std::string key = " Limit on global objective function = ";
  const std::size_t block = report.rfind("*****  SUNGLASSES *****");
  ASSERT_NE(block, std::string::npos);
  const std::size_t at = report.find(key, block);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::stod(report.substr(at + key.size())), limit, 1e-5 * limit);

  // Selected: every run whose criterion is at most 1 % above the limit.
  std::string expected;
  std::size_t count = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const double q = static_cast<double>(static_cast<float>(crit[j].values.back()));
    if (q / limit > static_cast<double>(1.01f)) continue;
    const std::string run = std::to_string(j + 1);
    expected += std::string(5 - run.size(), ' ') + run;
    ++count;
  }
  std::string got;
  for (const Record& r : records("SGgoodpar.out")) got += r.head;
  EXPECT_EQ(got, expected);
  EXPECT_GE(count, m);
  EXPECT_LT(count, n);
  const std::string selections = " number of selections ";
  const std::size_t s_at = report.find(selections, block);
  ASSERT_NE(s_at, std::string::npos);
  EXPECT_EQ(std::stoul(report.substr(s_at + selections.size())), count);
  EXPECT_NE(console_.find("objective function limit"), std::string::npos);
  std::printf(
      "SUNGLASSES: the limits are reached by the %zu-th best run; %zu of %zu runs selected\n", m,
      count, n);

  // Mode 9 on the files of mode 8 gives the same selection.
  const std::string selection = read_file("SGgoodpar.out");
  ASSERT_EQ(run_molv(9), 0) << console_;
  EXPECT_EQ(read_file("SGgoodpar.out"), selection);
}

// A bias limit for a function that "objmet.dat" does not define stops both
// SUNGLASSES modes before any run and before the analysis rewrites the
// best set.
TEST_F(ParasolExample, BiasLimitsOfAnUndefinedFunctionStopBeforeAnyRun) {
  write_file("sunglasmet.in", "    1    -1.000     1.000\n    2    -5.000     5.000\n");
  const std::string best = read_file("bestpar.out");
  for (int mode : {8, 9}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(run_molv(mode), 1) << console_;
    EXPECT_NE(console_.find("sunglasmet.in"), std::string::npos) << console_;
    EXPECT_NE(console_.find("the objective function number must be 1 to 1"), std::string::npos)
        << console_;
    EXPECT_EQ(console_.find(" simulation  1"), std::string::npos);
    EXPECT_EQ(read_file("bestpar.out"), best);
  }
}

// ParaSol on the example with 200 runs: the best set lies within 3 % of
// each parameter's range of the known set (curve numbers +6 %, baseflow
// alpha 0.12), and every good set, rerun from its file (mode 4), scores
// within 0.1 % of the value its search run scored. The files keep five
// digits of a set; a set whose rounding moves it across a step of the
// model's response (where a change of the curve numbers by 5.8439 % scores
// 0.11965 and one by 5.8440 % 0.12027) cannot rerun to
// 0.1 %: for such a set the test asserts the step instead, the reruns at
// the corners of its rounding box enclosing its search value, and names it
// (with 300 runs, run 293 at 5.8330 %: the step lies near 5.83297 %, 0.12029
// below it, 0.12059 above).
TEST_F(ParasolExample, SearchFindsTheKnownSetAndItsGoodSetsRerun) {
  set_line("parasolin.dat", 1, "200");
  ASSERT_EQ(run_molv(2), 0) << console_;
  const auto best = records("bestpar.out");
  ASSERT_EQ(best.size(), 1u);
  ASSERT_EQ(best[0].values.size(), 2u);
  const double cn_range = 15.0 - -15.0;
  const double alpha_range = 0.5 - 0.01;
  EXPECT_NEAR(best[0].values[0], 6.0, 0.03 * cn_range);
  EXPECT_NEAR(best[0].values[1], 0.12, 0.03 * alpha_range);
  std::printf("ParaSol best set: curve numbers %+.4f %%, alpha %.5f\n", best[0].values[0],
              best[0].values[1]);

  const auto good = records("goodpar.out");
  const auto searched = records("uncobjf.out");
  ASSERT_GE(good.size(), 1u);
  ASSERT_EQ(searched.size(), good.size());
  write_file("bestpar.out", read_file("goodpar.out"));
  ASSERT_EQ(run_molv(4), 0) << console_;
  const auto rerun = records("objf.out");
  ASSERT_EQ(rerun.size(), good.size());
  for (std::size_t g = 0; g < good.size(); ++g) {
    SCOPED_TRACE("good set of run " + good[g].head);
    const double was = searched[g].values[0];
    const double now = rerun[g].values[0];
    if (std::fabs(now - was) <= 1e-3 * was) continue;
    // Across a step: rerun the corners of the set's rounding box (0.4 of a
    // unit of the fifth digit to either side, written with six digits).
    std::string corners;
    for (int c = 0; c < 4; ++c) {
      std::string line = good[g].head;
      for (std::size_t p = 0; p < 2; ++p) {
        const double v = good[g].values[p];
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 4.0);
        char field[32];
        std::snprintf(field, sizeof field, "%12.5E", v + ((c >> p) & 1 ? 0.4 : -0.4) * unit);
        line += field;
      }
      corners += line + "\n";
    }
    write_file("bestpar.out", corners);
    ASSERT_EQ(run_molv(4), 0) << console_;
    double lo = 1e300;
    double hi = -1e300;
    for (const Record& r : records("objf.out")) {
      lo = std::min(lo, r.values[0]);
      hi = std::max(hi, r.values[0]);
    }
    EXPECT_GT(hi - lo, 1e-3 * was) << "no step inside the rounding box: the rerun differs";
    EXPECT_LE(was, hi * (1 + 1e-5));
    EXPECT_GE(was, lo * (1 - 1e-5));
    std::printf("good set of run %s crosses a step of the response: search %.5E, rerun %.5E\n",
                good[g].head.c_str(), was, now);
  }
}

TEST_F(ParasolExample, ControlsOutsideTheirRangesStopBeforeAnyRun) {
  const struct {
    int line;
    const char* value;
  } cases[] = {{4, "0"}, {4, "1320"}, {1, "0"}, {11, "2"}, {9, "3"}, {10, "6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " " + c.value);
    const std::string saved = read_file("parasolin.dat");
    set_line("parasolin.dat", c.line, c.value);
    EXPECT_EQ(run_molv(2), 1) << console_;
    EXPECT_NE(console_.find("parasolin.dat"), std::string::npos) << console_;
    EXPECT_EQ(console_.find(" simulation  1"), std::string::npos);
    EXPECT_EQ(console_.find("PARASOL method completed!"), std::string::npos);
    write_file("parasolin.dat", saved);
  }
}

TEST_F(ParasolExample, BatchRerunsRefuseMoreObjectiveFunctionsThanTheirEnvelopesKeep) {
  // Mode 5 keeps envelopes of at most 40 objective functions: a 41st
  // definition is an input error naming "objmet.dat", not passed over.
  std::string many;
  for (int k = 0; k < 41; ++k) many += "  1  1  0  1   1.000\n";
  write_file("objmet.dat", many);
  write_file("goodpar.out", "   17 0.60000E+01 0.12000E+00\n");
  EXPECT_EQ(run_molv(5), 1) << console_;
  EXPECT_NE(console_.find("objmet.dat"), std::string::npos) << console_;
  EXPECT_NE(console_.find("at most 40 definitions"), std::string::npos) << console_;
  EXPECT_EQ(console_.find(" simulation  1"), std::string::npos);
}

}  // namespace
}  // namespace molv
