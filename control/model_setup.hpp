// The start-up of a model run in two halves, shared by the main program and
// by every calibration rerun (which changes parameters between the halves).
#pragma once

namespace molv {

// "Read the inputs": "file.cio" (which opens every set-up and output file),
// the basin and watershed water-quality files, the forecast statistics when a
// forecast start year and day are given, the plant, tillage, pesticide,
// fertilizer, urban and septic databases, "lup.dat", the watershed
// configuration with every per-object file, and the rain-nitrogen table, in
// this order. The state must hold its starting values.
void read_model_inputs();

// "Derive and head": the initialisation derived from the inputs (soils,
// curve numbers, areas, travel times, channels, impoundments), the run
// header and input summary of "input.std", the measured weather files and
// the output column headers; with special-project code 2 the harvest-index
// targets of the management files are cleared.
void derive_model_state_and_headers();

}  // namespace molv
