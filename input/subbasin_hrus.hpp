// The HRUs of the subbasin whose files are being read: the subbasin file
// reader numbers them num_hrus + 1 to num_hrus + sub_num_hrus(cur_index),
// and the subbasin-level readers (weather statistics, pond and wetland, water
// use) copy their values onto exactly these HRUs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "state/model_state.hpp"

namespace molv {

struct SubbasinHruRange {
  int32_t first = 1;
  int32_t last = 0;  // last < first: the subbasin has no HRU
};

// HRUs of subbasin cur_index. The subbasin file reader has checked that they
// fit the HRU tables; the range is cut to the tables all the same, so that a
// reader run on its own can never write past them.
inline SubbasinHruRange current_subbasin_hrus() {
  SubbasinHruRange r;
  r.first = num_hrus + 1;
  if (cur_index < 1 || cur_index > sub_num_hrus.extent(1)) return r;
  r.last = std::min(num_hrus + sub_num_hrus(cur_index), hru_subbasin.extent(1));
  return r;
}

}  // namespace molv
