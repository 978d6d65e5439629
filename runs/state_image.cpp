/*
 * Flattens the registered model state into one byte buffer and later copies it back. No offsets
 * are stored: both passes walk the registry in the same order, skip entries without data and
 * advance by the same byte counts, so a change to one walk must be made in the other.
 */
#include "runs/state_image.hpp"

#include <cstring>
#include <string_view>
#include <vector>

#include "state/registry.hpp"

namespace molv {

namespace {

std::vector<unsigned char> image;
bool image_kept = false;

bool is_kept_across_runs(std::string_view name) { return name == "cur_run" || name == "run_count"; }

}  // namespace

void keep_image_of_state() {
  std::size_t total = 0;
  for (const StateEntry& e : state_registry())
    if (e.data() != nullptr) total += e.element_count() * e.element_bytes;
  image.resize(total);
  std::size_t at = 0;
  for (const StateEntry& e : state_registry()) {
    if (e.data() == nullptr) continue;
    const std::size_t n = e.element_count() * e.element_bytes;
    if (n > 0) std::memcpy(image.data() + at, e.data(), n);
    at += n;
  }
  image_kept = true;
}

void put_back_image_of_state() {
  if (!image_kept) return;
  std::size_t at = 0;
  for (const StateEntry& e : state_registry()) {
    if (e.data() == nullptr) continue;
    const std::size_t n = e.element_count() * e.element_bytes;
    // The state is global and writable; the registry hands it out read-only.
    if (n > 0 && !is_kept_across_runs(e.name))
      std::memcpy(const_cast<void*>(e.data()), image.data() + at, n);
    // Moves on even for the two entries not restored, since their bytes are in the image too.
    at += n;
  }
}

}  // namespace molv
