// The shared numeric helpers and random-number streams of the model: every
// folder that needs them includes this header.
#pragma once

#include "control/shared/numeric.hpp"
#include "control/shared/random_draws.hpp"
