/*
 * Turns written location numbers into consecutive storage indices by sorting them and dropping
 * repeats and values below 1. The numbering fills one process-wide list, which storage_index
 * searches by bisection and storage_location_number reads back by position. Numbers 30, 7, 7, 0,
 * 12 become 7, 12, 30, so 12 has index 2.
 */
#include "state/storage_locations.hpp"

#include <algorithm>

namespace molv {

namespace {
// The location numbers written, ascending, each once: entry k - 1 is the
// number of storage index k.
std::vector<int32_t> numbers_by_index;
// Kept apart from the list's size: after numbering an empty list, storage_index gives 0 for every
// number instead of the number itself.
bool numbered = false;
}  // namespace

void number_storage_locations(std::vector<int32_t> numbers) {
  std::erase_if(numbers, [](const int32_t& n) { return n < 1; });
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  numbers_by_index = std::move(numbers);
  numbered = true;
}

void forget_storage_location_numbers() {
  numbers_by_index.clear();
  numbered = false;
}

int32_t numbered_storage_locations() { return static_cast<int32_t>(numbers_by_index.size()); }

int32_t storage_index(const int32_t& number, const int32_t& extent) {
  if (number < 1) return 0;
  if (!numbered) return number <= extent ? number : 0;
  const auto it = std::lower_bound(numbers_by_index.begin(), numbers_by_index.end(), number);
  if (it == numbers_by_index.end() || *it != number) return 0;
  const int32_t index = static_cast<int32_t>(it - numbers_by_index.begin()) + 1;
  return index <= extent ? index : 0;
}

int32_t storage_location_number(const int32_t& index) {
  if (index < 1 || index > numbered_storage_locations()) return index;
  return numbers_by_index[static_cast<std::size_t>(index - 1)];
}

}  // namespace molv
