#include "output/run_summaries.hpp"

namespace molv {

void compute_final_balance() {}
float printed_years_of_run() { return 0.0f; }
void write_average_annual_summaries() {}
void write_final_basin_summary() {}
void write_pesticide_summary() {}

}  // namespace molv
