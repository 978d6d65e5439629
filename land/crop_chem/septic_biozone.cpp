#include "land/crop_chem/septic_biozone.hpp"

namespace molv {

void simulate_septic_biozone() {}

}  // namespace molv
