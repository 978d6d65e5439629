#include "routing/route_reservoir.hpp"

namespace molv {

void route_reservoir() {}

}  // namespace molv
