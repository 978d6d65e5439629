// The records each database of the input set holds, and the one check of a
// number that names a record against them.
//
// A database's records are numbered in the file, and a number may be left
// out (a database holding plants 1 to 6 and 18): the tables are sized by the
// highest number, so a number within the tables may still name nothing. Each
// database reader marks the records it stores; a line of another file that
// names a record (a management operation, a practice record, an HRU's urban
// land type) is checked against the marks, and a number that names no record
// ends the run naming that line and the database that lacks the record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/input_error.hpp"

namespace molv {

// The databases whose records other files name, and the forecast file,
// whose region blocks the subbasin files name.
enum class RecordDatabase { plant, tillage, pesticide, fertilizer, urban, septic, forecast_region };

// Starts the marks of a database anew, before its reader stores its first
// record: `table_size` the highest number its tables hold, `file` the
// database file's name for messages.
void begin_database_records(RecordDatabase database, int32_t table_size, std::string_view file);

// Marks record `number` (within 1 to the table size, checked by the reader)
// as held; `line`: the line of the database that holds the record's values
// other files' values are held to (the plant database: the record's second
// line, with its harvest index), for messages.
void mark_database_record(RecordDatabase database, int32_t number, int32_t line);

// True when the database holds record `number`.
bool database_holds_record(RecordDatabase database, int32_t number);

// The line marked with a record the database holds (0 for any other), and
// the database file's name.
int32_t database_record_line(RecordDatabase database, int32_t number);
const std::string& database_file_name(RecordDatabase database);

// The records the database holds, as a message gives them ("1-6 and 18"),
// or "none".
std::string held_records_text(RecordDatabase database);

// Ends the run (InputError) naming `file`, `line` and the number, and the
// database's file with the records it holds, unless the database holds
// record `number`; `what` names the number ("the fertilizer number"). A
// record held whose own values do not agree (keep_record_refusal) ends the
// run there as well, with its database's refusal and the line that names
// it.
void check_record_reference(std::string_view file, int32_t line, RecordDatabase database,
                            int32_t number, std::string_view what);

// A record whose values do not agree with each other (a plant whose base
// temperature is not below its optimal) matters only to the lines that use
// it: its reader keeps the refusal with the record, after marking it, and
// the first line that names the record (check_record_reference) raises it.
// A record no line names is not used; its refusal is left to a warning.
void keep_record_refusal(RecordDatabase database, int32_t number, const InputError& refusal);

// The refusals kept with records of the database that no line has named,
// in record order, each with the text that tells the record is not used.
std::vector<InputError> refusals_of_records_named_by_no_line(RecordDatabase database);

}  // namespace molv
