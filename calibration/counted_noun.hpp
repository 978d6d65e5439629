#pragma once

#include <cstdint>
#include <string>

namespace molv {

// A count and its noun for a message: "1 parameter", "3 parameters".
inline std::string counted_noun(int64_t n, const std::string& singular, const std::string& plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

}  // namespace molv
