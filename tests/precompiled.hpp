// Precompiled for every test source (tests/CMakeLists.txt): the test
// framework, the standard headers most tests use and the model state, which
// together are most of the compile time of a test file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/input_error.hpp"
#include "common/text_io.hpp"
#include "state/model_state.hpp"
