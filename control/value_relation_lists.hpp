// Every list of values that must agree, by kind of input file, for the
// maintainer's overview and the tests that go through every relation.
#pragma once

#include <span>

#include "common/value_relations.hpp"

namespace molv {

// Every kind of input file that holds values that must agree, each with its
// reader's list.
std::span<const FileRelations> input_value_relation_lists();

}  // namespace molv
