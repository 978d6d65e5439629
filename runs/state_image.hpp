// An image of the whole model state, kept beside the named backups when the
// initial state of repeated runs is saved: what a run changes and neither
// the backups nor the restore's clears name (operation counters, practices
// applied during the run, water-table and stress memories, the spare
// channel of the grassed waterways, ...) then also starts every further run
// as it started the first.
#pragma once

namespace molv {

// Copies the bytes of every array and scalar of the state registry.
void keep_image_of_state();

// Puts every value of the image back, except the run number and the run
// count; does nothing before keep_image_of_state.
void put_back_image_of_state();

}  // namespace molv
