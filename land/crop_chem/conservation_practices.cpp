#include "land/crop_chem/conservation_practices.hpp"

namespace molv {

void apply_conservation_practice_updates() {}

}  // namespace molv
