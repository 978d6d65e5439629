// The range sweep's checks: the values it writes for a field's meanings and
// ends, the fields of asterisks it finds in a run's tables, and what it makes
// of an edited run's status, console and folder.
#include "tools/range_sweep/sweep_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace rs = molv::range_sweep;
namespace vr = molv::value_range;
using molv::fixed_field;
using molv::free_form_field;

TEST(RangeSweepValues, EachMeaningGivesTheValueThatTakesIt) {
  struct Case {
    const char* what;
    molv::ValueRange range;
    std::vector<float> values;
  };
  const Case cases[] = {
      // The threshold itself; what follows the colon is no value of the field.
      {"the melt factor (0 or less: 4.5)", vr::any, {0.0f}},
      {"the deep aquifer's start, mm (1e-6 or less: 1000)", vr::any, {1.0e-6f}},
      // Below a threshold: a hundredth below it, 0 below a tiny one.
      {"the rate (below 1: 10)", vr::any, {0.99f}},
      {"the gap marker (below -97: a gap; -97 to 0: none)", vr::any, {-97.97f, -97.0f, 0.0f}},
      {"the ratio (below 1e-6: 25.4)", vr::any, {0.0f}},
      // A band the value is kept within: just beyond each end.
      {"the curve number (kept within 35 to 98)", vr::any, {34.65f, 98.98f}},
      {"the impervious fraction (kept within 0.05-0.99)", vr::any, {0.04f, 1.0f}},
      {"the index (0 or less: 0.5; kept within 0.1 to 0.95)", vr::any, {0.0f, 0.09f, 0.96f}},
      // Codes listed, and one past them for "other".
      {"the source (1 measured, 2 generated, other: none)", vr::any, {1.0f, 2.0f, 3.0f}},
      {"the slope (negative: from the latitude)", vr::any, {-1.0f}},
      {"the heat units (below 700: 1700; above 5000: 5000)", vr::any, {693.0f, 5050.0f}},
      // A default value after "default" is no value of the field; a
      // parenthesis that is no meaning is passed over.
      {"the rate (default 0.03)", vr::any, {}},
      {"the content, mg/kg (of the layer)", vr::any, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> got = rs::meaning_values(free_form_field(1, c.what, c.range));
    ASSERT_EQ(got.size(), c.values.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.values[k], 1.0e-4f) << k;
  }
}

TEST(RangeSweepValues, AValueIsWrittenAsItsColumnsHoldIt) {
  struct Case {
    const char* what;
    molv::FieldRange field;
    molv::ValueRange range;
    float value;
    const char* text;  // "": it does not fit
  };
  const Case cases[] = {
      // A free-form whole number stays one; a real keeps its digits.
      {"free-form 0", free_form_field(3, "", vr::any), vr::any, 0.0f, "0"},
      {"free-form 0.25", free_form_field(3, "", vr::any), vr::any, 0.25f, "0.25"},
      // A fixed field takes a decimal point, or implied decimals would
      // place the digits.
      {"fixed 100 in 12 columns", fixed_field(3, 1, 12, "", vr::percentage), vr::percentage, 100.0f,
       "100."},
      {"fixed 1e6 in 12 columns", fixed_field(3, 1, 12, "", vr::content_mg_kg), vr::content_mg_kg,
       1.0e6f, "1.e+06"},
      // Fewer digits where the columns are few, the smallest positive value
      // they write for a tiny one.
      {"2/3 in 6 columns", fixed_field(3, 1, 6, "", vr::any), vr::any, 0.6666667f, "0.6667"},
      {"1e-6 in 4 columns", fixed_field(3, 1, 4, "", vr::positive), vr::positive, 1.0e-6f, "0.01"},
      {"a whole 12345 in 4 columns", fixed_field(3, 1, 4, "", vr::count), vr::count, 12345.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rs::fitted(c.range, c.value, c.field), c.text);
  }
}

// The table of a run: an input file, a table with a field of asterisks on
// line 3 and a power in its heading, a binary table.
rs::Folder run_folder(const std::string& table) {
  return {{"file.cio", "master ***\n"},
          {"output.rch", table},
          {"outputb.hru", std::string("\x01\x02***nan", 8)}};
}

TEST(RangeSweepAsterisks, FieldsAreFoundInTheTablesARunWrote) {
  const rs::Folder inputs = {{"file.cio", "master ***\n"}};
  const std::string table = "  FLOW (m**3/s)\n  1  2.50\n  2 ******  3.1\n";
  const std::vector<rs::AsteriskField> found = rs::asterisk_fields(run_folder(table), inputs);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].at, rs::AsteriskPlace("output.rch", 4, 6));
  EXPECT_EQ(found[0].line, 3);
}

TEST(RangeSweepVerdict, EachEndOfARunIsJudged) {
  const rs::Folder inputs = {{"file.cio", "master\n"}, {"sub1.subb", "subbasin\n"}};
  rs::Folder written = inputs;
  written["output.rch"] = "  FLOW\n  1  2.50\n";
  // The unedited run's field of asterisks, two lines lower in this run.
  const std::map<rs::AsteriskPlace, int> unedited = {
      {{"output.rch", 4, 6}, 1}, {{"parasolout.out", 1, 3}, 1}, {{"parasolout.out", 33, 3}, 1}};
  const rs::AsteriskLines unedited_lines = {
      {"output.rch", "  2 ******"}, {"parasolout.out", " *** UNCERTAINTY ANALYSIS RESULT ***"}};
  rs::Folder shifted = written;
  shifted["output.rch"] = "  FLOW\n  warning\n  warning\n  2 ******\n";
  rs::Folder added = shifted;
  added["output.rch"] += "  3 ******\n";
  rs::Folder wider = written;
  wider["output.rch"] = "  2 *******\n";
  rs::Folder nan = written;
  nan["output.rch"] = "  1   NaN\n";
  rs::Folder bacteria = written;
  bacteria["output.std"] = "   BACT LP INCORP = ******** (No/HA)\n";
  rs::Folder soil_water = written;
  soil_water["input.std"] =
      "         HRU CN Input Summary Table:\n          Sub   HRU  Saturation (mm H2O)\n"
      "            1     1   ******\n\n         HRU Input Summary Table 2:\n"
      "            1     1   ******\n";
  rs::Folder aquifer = written;
  aquifer["oput00001.hru"] = "HRU   SUB    SA_STmm\n  1     1 **********\n";
  rs::Folder humus = written;
  humus["output.std"] = "   HUMUS MIN ON ACTIVE ORG N =  ******** (KG/HA)\n";
  // A search's report writes its heading once a loop: an edit that makes
  // more loops writes it more often, word for word.
  rs::Folder more_loops = written;
  more_loops["parasolout.out"] =
      " *** UNCERTAINTY ANALYSIS RESULT ***\n loop 1\n *** UNCERTAINTY ANALYSIS RESULT ***\n";
  rs::Folder loop_overflow = more_loops;
  loop_overflow["parasolout.out"] += " *** UNCERTAINTY ANALYSIS RESULT *** ****\n";
  // The search ending otherwise than the unedited one: its message, marked
  // by three asterisks at its start and its end, holds no field; three
  // asterisks ending a line of no such message are a value too wide.
  rs::Folder other_ending = written;
  other_ending["parasolout.out"] =
      " *** OPTIMIZATION TERMINATED BECAUSE THE CRITERION VALUE HAS NOT CHANGED\n"
      "     0.10 PERCENT IN  5 SHUFFLING LOOPS ***\n";
  rs::Folder three_wide = written;
  three_wide["output.rch"] = "  FLOW\n  4 ***\n";
  rs::Folder stopped = written;
  const std::string refused =
      "Input error in file \"sub1.subb\", line 5, value \"-4\": the slope must be 0 or more\n";
  const std::string refused_elsewhere =
      "Input error in file \"station.wgen\", line 16, value \"6.5\": the radiation must be ...\n";
  struct Case {
    const char* what;
    int status;
    std::string console;
    const rs::Folder* after;
    const char* failure;  // the start of what failed; "" passed
    bool refusal;
    bool elsewhere;
    bool aside;
    const char* edited = "the slope";  // the description of the field edited
  };
  const Case cases[] = {
      {"a run to the end", 0, "", &written, "", false, false, false},
      {"the unedited run's asterisks lower down", 0, "", &shifted, "", false, false, false},
      {"one field of asterisks more", 0, "", &added, "status 0, new asterisks in output.rch line 5",
       false, false, false},
      {"asterisks of another width", 0, "", &wider, "status 0, new asterisks", false, false, false},
      {"a NaN", 0, "", &nan, "status 0, NaN or infinity in output.rch", false, false, false},
      {"asterisks docs/limits.md sets aside", 0, "", &bacteria, "", false, false, true},
      // Set aside in the table its title names, not in the next.
      {"asterisks in another table of the file", 0, "", &soil_water,
       "status 0, new asterisks in input.std line 6", false, false, true},
      // Set aside where the edited quantity fills the columns.
      {"an aquifer's water too wide for the HRU table", 0, "", &aquifer, "", false, false, true,
       "the initial water in the shallow aquifer, mm"},
      {"the HRU table's asterisks of another edit", 0, "", &aquifer,
       "status 0, new asterisks in oput00001.hru line 2", false, false, false},
      {"the humus flows the carbon model leaves unreported", 0, "", &humus, "", false, false, true,
       "the carbon model flag (0: off)"},
      {"the humus flows of another edit", 0, "", &humus, "status 0, new asterisks in output.std",
       false, false, false},
      {"a heading the unedited run writes, written more often", 0, "", &more_loops, "", false,
       false, false},
      {"a line of that heading with a field of asterisks more", 0, "", &loop_overflow,
       "status 0, new asterisks in parasolout.out line 4", false, false, false},
      {"the search's message of another ending", 0, "", &other_ending, "", false, false, false},
      {"three asterisks ending a line of a table", 0, "", &three_wide,
       "status 0, new asterisks in output.rch line 2", false, false, false},
      {"refused at its line", 1, refused, &inputs, "", true, false, false},
      {"refused at another file's line", 1, refused_elsewhere, &inputs, "", true, true, false},
      {"refused at its line on its day", 1, refused, &stopped, "", true, false, false},
      {"refused at another line during the run", 1, refused_elsewhere, &stopped,
       "status 1 during the run: Input error in file \"station.wgen\"", false, false, false},
      {"ended during the run", 1, "Error: on day 305 of year 2001, HRU 1: NaN\n", &stopped,
       "status 1 during the run: Error: on day 305", false, false, false},
      {"refused without a file", 1, "Input error: something\n", &inputs,
       "status 1 without a file and line", false, false, false},
      {"an internal fault", 5, "Fatal error: internal\n", &written, "status 5: Fatal error", false,
       false, false},
      {"no end", rs::status_timed_out, "", &written, "no end within the time allowed", false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rs::Outcome o = rs::verdict("sub1.subb", 5, c.edited, c.status, c.console, inputs,
                                      *c.after, unedited, unedited_lines);
    if (*c.failure == '\0') {
      EXPECT_EQ(o.failure, "");
    } else {
      EXPECT_EQ(o.failure.rfind(c.failure, 0), 0u) << o.failure;
    }
    EXPECT_EQ(!o.refusal.empty(), c.refusal) << o.refusal;
    EXPECT_EQ(o.elsewhere, c.elsewhere);
    EXPECT_EQ(!o.aside.empty(), c.aside) << o.aside;
  }
}

}  // namespace
