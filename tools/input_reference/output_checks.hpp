// What a run's tables must not hold: the words a number that is no longer a
// number is written as (NaN, infinity). Shared by the run tests and the
// range sweep.
#pragma once

#include <cctype>
#include <string>

namespace molv {

// "nan", "inf" or "infinity" as a word of its own, in any case, with or
// without a sign.
inline bool holds_non_finite_number(const std::string& text) {
  const auto letter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  };
  std::string lower(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i)
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  for (const std::string word : {"nan", "infinity", "inf"}) {
    for (std::size_t at = lower.find(word); at != std::string::npos;
         at = lower.find(word, at + 1)) {
      const std::size_t end = at + word.size();
      if ((at == 0 || !letter(lower[at - 1])) && (end >= lower.size() || !letter(lower[end])))
        return true;
    }
  }
  return false;
}

}  // namespace molv
