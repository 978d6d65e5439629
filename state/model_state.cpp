// Definitions of every array and scalar of the model state.
#include "state/model_state.hpp"

namespace molv {
#define MOLV_ARRAY(name, type, rank, extents, list, value) Array<type, rank> name{#name};
#define MOLV_PREPASS_ARRAY(name, type, rank, extents) Array<type, rank> name{#name};
#define MOLV_SCALAR(name, type, list, value) type name{};
#define MOLV_BACKUP(live, saved)
#include "state/defs/all_groups.def"
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP
}  // namespace molv
