#include "control/management_databases.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/record_references.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "control/database_records.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

namespace vr = value_range;

// Every line is a record: each field is checked on the line it was read
// from. Each line begins with the record's number (0, or a blank line:
// the end of the database) and its name; the values after them are held to
// their ranges together, from the table's `first_value` on.
constexpr std::size_t first_value = 2;
constexpr FieldRange tillage_ranges[] = {
    fixed_field(
        0, 1, 4,
        "the implement's number (0 or blank: the end of the database, the lines after it not "
        "read)",
        vr::count),
    fixed_field(0, 9, 8, "the implement's name (not used)", vr::text("any text")),
    fixed_field(0, 25, 8, "the mixing efficiency of the implement", vr::fraction),
    fixed_field(0, 41, 8, "the mixing depth of the implement, mm", vr::non_negative),
};

// A half-life of 0 or less leaves nothing of the pesticide after a day.
constexpr FieldRange pesticide_ranges[] = {
    fixed_field(
        0, 1, 3,
        "the pesticide's number (0 or blank: the end of the database, the lines after it not "
        "read)",
        vr::count),
    fixed_field(0, 4, 17, "the pesticide's name, printed in the pesticide tables",
                vr::text("any text")),
    fixed_field(0, 21, 10, "the soil sorption coefficient of the pesticide", vr::non_negative),
    fixed_field(0, 31, 5, "the fraction of the pesticide washed off the foliage", vr::fraction),
    fixed_field(
        0, 36, 8,
        "the half-life of the pesticide on the foliage, days (0 or less: none left after a day)",
        vr::any),
    fixed_field(
        0, 44, 8,
        "the half-life of the pesticide in the soil, days (0 or less: none left after a day)",
        vr::any),
    fixed_field(0, 52, 5,
                "the application efficiency of the pesticide (the share of the amount that "
                "reaches the plants and the soil)",
                vr::fraction),
    fixed_field(0, 57, 11, "the water solubility of the pesticide, mg/L", vr::non_negative),
};

constexpr FieldRange fertilizer_ranges[] = {
    fixed_field(
        0, 1, 4,
        "the fertilizer's number (0 or blank: the end of the database, the lines after it not "
        "read)",
        vr::count),
    fixed_field(0, 6, 8, "the fertilizer's name (not used)", vr::text("any text")),
    fixed_field(0, 14, 8, "the mineral nitrogen fraction of the fertilizer", vr::fraction),
    fixed_field(0, 22, 8, "the mineral phosphorus fraction of the fertilizer", vr::fraction),
    fixed_field(0, 30, 8, "the organic nitrogen fraction of the fertilizer", vr::fraction),
    fixed_field(0, 38, 8, "the organic phosphorus fraction of the fertilizer", vr::fraction),
    fixed_field(0, 46, 8, "the ammonium share of the mineral nitrogen", vr::fraction),
    fixed_field(0, 54, 8, "the persistent bacteria in the fertilizer", vr::non_negative),
    fixed_field(0, 62, 11, "the less persistent bacteria in the fertilizer", vr::non_negative),
    fixed_field(0, 73, 11, "the share of the bacteria kept in the soil solution", vr::fraction),
};

// The nitrogen and phosphorus of a fertilizer, mineral and organic, are
// shares of its mass: together they make at most the whole of it (more
// would put more nitrogen and phosphorus into the soil than the mass
// applied).
constexpr FieldRange other_nutrient_shares =
    fixed_field(0, 22, 24,
                "the mineral phosphorus, organic nitrogen and organic phosphorus fractions of the "
                "fertilizer together",
                vr::any);
constexpr ValueRelation fertilizer_relations[] = {
    {"the mineral and organic nitrogen and phosphorus fractions of a fertilizer together at most "
     "its whole mass",
     fertilizer_ranges[first_value], other_nutrient_shares, Agreement::sum_at_most_one,
     "must add up to at most 1 (the whole mass) with"},
};
constexpr std::size_t nutrient_shares_relation = 0;

}  // namespace

std::span<const FieldRange> tillage_database_ranges() { return tillage_ranges; }
std::span<const FieldRange> pesticide_database_ranges() { return pesticide_ranges; }
std::span<const FieldRange> fertilizer_database_ranges() { return fertilizer_ranges; }
std::span<const ValueRelation> fertilizer_database_relations() { return fertilizer_relations; }

void read_tillage_database() {
  // id (1-4), implement name (9-16), mixing efficiency (25-32), depth mm (41-48)
  static const Format layout("(I4,4X,A8,8X,F8.3,8X,F8.3)");
  TextInput& f = till_db_file;
  begin_database_records(RecordDatabase::tillage, till_db_mix_efficiency.extent(1), f.name());
  if (!f.is_open()) return;
  for (;;) {
    int32_t id = id_not_read;
    FixedText<8> name;
    float mix_efficiency = 0.0f;
    float depth_mm = 0.0f;
    if (!record_begins(f, f.try_read_fixed(layout, id, name, mix_efficiency, depth_mm), id,
                       EndingIds::zero))
      break;
    check_range(f.name(), tillage_ranges[0], id, 1, f.line_number());
    check_database_id(f, f.line_number(), id, till_db_mix_efficiency.extent(1), "tillage");
    mark_database_record(RecordDatabase::tillage, id, f.line_number());
    check_record_line(f, std::span(tillage_ranges).subspan(first_value),
                      std::array{mix_efficiency, depth_mm});
    till_db_names(id) = name;
    till_db_mix_efficiency(id) = mix_efficiency;
    till_db_depth_mm(id) = depth_mm;
  }
  f.close();
}

namespace {

// Fraction of a pesticide left after one day of first-order decay.
float daily_decay_factor(const float& half_life_days) {
  if (half_life_days > 0.0f) return std::exp(-0.693f / half_life_days);
  return 0.0f;
}

}  // namespace

void read_pesticide_database() {
  // id (1-3), name (4-20), Koc (21-30), wash-off (31-35), foliage and soil
  // half-lives (36-43, 44-51), application efficiency (52-56), solubility (57-67)
  static const Format layout("(I3,A17,F10.1,F5.2,2F8.1,F5.2,F11.3)");
  TextInput& f = pest_db_file;
  begin_database_records(RecordDatabase::pesticide, pest_db_koc.extent(1), f.name());
  if (!f.is_open()) return;
  for (;;) {
    int32_t id = id_not_read;
    FixedText<17> name;
    float koc = 0.0f;
    float washoff = 0.0f;
    float foliage_half_life = 0.0f;
    float soil_half_life = 0.0f;
    float app_efficiency = 0.0f;
    float solubility = 0.0f;
    if (!record_begins(f,
                       f.try_read_fixed(layout, id, name, koc, washoff, foliage_half_life,
                                        soil_half_life, app_efficiency, solubility),
                       id, EndingIds::zero))
      break;
    check_range(f.name(), pesticide_ranges[0], id, 1, f.line_number());
    check_database_id(f, f.line_number(), id, pest_db_koc.extent(1), "pesticide");
    mark_database_record(RecordDatabase::pesticide, id, f.line_number());
    check_record_line(
        f, std::span(pesticide_ranges).subspan(first_value),
        std::array{koc, washoff, foliage_half_life, soil_half_life, app_efficiency, solubility});
    pest_db_names(id) = name;
    pest_db_koc(id) = koc;
    pest_db_washoff_frac(id) = washoff;
    pest_db_foliage_half_life(id) = foliage_half_life;
    pest_db_soil_half_life(id) = soil_half_life;
    pest_db_app_efficiency(id) = app_efficiency;
    pest_db_solubility(id) = solubility;
    pest_db_foliage_decay(id) = daily_decay_factor(foliage_half_life);
    pest_db_soil_decay(id) = daily_decay_factor(soil_half_life);
    if (id == basin_routed_pest) routed_pest_solubility_x1000 = solubility * 1000.0f;
  }
  f.close();
}

void read_fertilizer_database() {
  // id (1-4), name (6-13), mineral N, mineral P, organic N, organic P,
  // ammonium share, persistent bacteria (six fields of 8 from column 14),
  // less persistent bacteria (62-72), bacteria partition (73-83)
  static const Format layout("(I4,1X,A8,6F8.3,2F11.0)");
  TextInput& f = fert_db_file;
  begin_database_records(RecordDatabase::fertilizer, fert_db_min_n_frac.extent(1), f.name());
  if (!f.is_open()) return;
  for (;;) {
    int32_t id = id_not_read;
    FixedText<8> name;
    float min_n = 0.0f;
    float min_p = 0.0f;
    float org_n = 0.0f;
    float org_p = 0.0f;
    float nh4 = 0.0f;
    float bactp = 0.0f;
    float bactlp = 0.0f;
    float bact_partition = 0.0f;
    if (!record_begins(f,
                       f.try_read_fixed(layout, id, name, min_n, min_p, org_n, org_p, nh4, bactp,
                                        bactlp, bact_partition),
                       id, EndingIds::zero))
      break;
    check_range(f.name(), fertilizer_ranges[0], id, 1, f.line_number());
    check_database_id(f, f.line_number(), id, fert_db_min_n_frac.extent(1), "fertilizer");
    mark_database_record(RecordDatabase::fertilizer, id, f.line_number());
    check_record_line(f, std::span(fertilizer_ranges).subspan(first_value),
                      std::array{min_n, min_p, org_n, org_p, nh4, bactp, bactlp, bact_partition});
    // Shares that do not agree matter only where a line applies the
    // fertilizer: the refusal waits for the line that names it.
    try {
      const float others = min_p + org_n + org_p;
      // The sum as its message quotes it: to six decimals, so that the
      // rounding of 4-byte reals does not show.
      check_relation(f.name(), fertilizer_relations[nutrient_shares_relation], min_n, others,
                     {.first_line = f.line_number(),
                      .second_line = f.line_number(),
                      .second_written = std::round(others * 1.0e6f) / 1.0e6f});
    } catch (const InputError& refusal) {
      keep_record_refusal(RecordDatabase::fertilizer, id, refusal);
    }
    fert_db_min_n_frac(id) = min_n;
    fert_db_min_p_frac(id) = min_p;
    fert_db_org_n_frac(id) = org_n;
    fert_db_org_p_frac(id) = org_p;
    fert_db_nh4_frac(id) = nh4;
    fert_db_bactp(id) = bactp;
    fert_db_bactlp(id) = bactlp;
    fert_db_bact_partition(id) = bact_partition;
  }
  f.close();
}

}  // namespace molv
