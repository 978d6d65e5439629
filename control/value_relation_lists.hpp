// Every list of values that must agree, by kind of input file, for the
// maintainer's overview and the tests that go through every relation.
#pragma once

#include <span>

#include "control/shared/value_relations.hpp"

namespace molv {

// The plant, fertilizer and urban databases, the management and scheduled
// operations files, the temperature gauge files, the subbasin file and the
// pond and wetland file, each with its readers' list.
std::span<const FileRelations> input_value_relation_lists();

}  // namespace molv
