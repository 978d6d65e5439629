// Warnings of the input readers: input the model can go on with but that a
// modeller should see (a tolerant reader passing over a value it cannot
// convert, lines of a file that are not read). They go to "input.std",
// which read_master_control_file opens before any per-object file is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/value_relations.hpp"

namespace molv {

// Writes one line to "input.std":
//   Warning: file "<file>", line <line>, value "<value>": <detail>
// leaving out the line when it is 0 or less and the value when it is empty.
// Does nothing when "input.std" is not open (readers run alone in tests).
void write_input_warning(std::string_view file, int32_t line, std::string_view value,
                         std::string_view detail);

// Writes the same line to the console and to "input.std": a warning that
// the modeller must see at the start of the run, not only in the summary.
// The console line is written at the first reading of the inputs only: a
// calibration rerun reads every input again and writes its own "input.std",
// but the modeller has been told once.
void report_input_warning(std::string_view file, int32_t line, std::string_view value,
                          std::string_view detail);

// False while a calibration rerun reads the inputs again: the warnings of
// report_input_warning then go to "input.std" only.
extern bool input_warnings_on_console;

// A pair of values to which the model gives a meaning of its own where they
// do not agree (a relation with its `instead`): true when they agree; else
// the pair is reported as report_input_warning does, in the words of the
// relation's refusal followed by what the model does instead, and false.
// `object` leads the words when given ("HRU 2").
bool warn_unless_agreed(std::string_view file, const ValueRelation& relation, float first,
                        float second, const RelationPlace& place = {},
                        std::string_view object = {});

// Holds a pair of values to its relation: refused as check_relation does
// where the relation gives the model no meaning for a pair that does not
// agree, warned as warn_unless_agreed does where it does.
void check_or_warn_relation(std::string_view file, const ValueRelation& relation, float first,
                            float second, const RelationPlace& place = {});

// The text of such a warning, as write_input_warning writes it.
std::string compose_input_warning(std::string_view file, int32_t line, std::string_view value,
                                  std::string_view detail);

}  // namespace molv
