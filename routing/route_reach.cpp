#include "routing/route_reach.hpp"

namespace molv {

void route_reach() {}

}  // namespace molv
