// The input reference, docs/input-reference.md: for every kind of input file
// (input_file_kinds), each field of its range table with its line, its
// columns or its place on the line, what it is, the values it may take and
// the values the model gives a meaning of their own.
#pragma once

#include <string>
#include <string_view>

namespace molv {

// Where the reference is kept, from the repository's root.
inline constexpr const char* input_reference_path = "docs/input-reference.md";

// The whole document, as the range tables give it.
std::string input_reference_text();

// A field's description split into the quantity and the values it gives a
// meaning of their own ("0 or less: 1000", "kept within 35 to 98"), "; "
// between them.
void split_meanings(std::string_view what, std::string& quantity, std::string& meanings);

}  // namespace molv
