// Commands of the daily command sequence that combine storage locations or
// move stored water without routing it: the add command (code 5) joins two
// locations where two streams meet, the transfer command (code 4) moves
// water between reaches and reservoirs inside a window of months, and the
// structure command (code 12) passes a location over a weir or drop
// structure that aerates it.
//
// Each routine takes the current command line from the cur_cmd_ scalars.
// A storage location, reach, reservoir or transfer row that the state does
// not hold, and a transfer destination that is neither a reach nor a
// reservoir, are input errors naming the watershed configuration file.
#pragma once

namespace molv {

// Code 5: location ic = location inum1 + location inum2, slot by slot; the
// water temperature and both bacteria concentrations are means weighted by
// the water of the two inputs. Either input may be the output location.
void add_hydrographs();

// Code 4: moves water from reach or reservoir inum1 (source kind ic: 2
// reservoir, any other value reach) to reach (inum2 = 1) or reservoir
// (inum2 = 2) inum3 by rule cur_cmd_gis_code (1 a fraction, 2 all above the
// water that must remain, 3 a fixed amount; cur_cmd_real_arg gives the
// number) in the months of transfer row cur_cmd_transfer_no. Never more
// than the water there is moves. A reach gives first from its storage, then
// from its outflow of the day, whose location loses its loads in proportion
// and whose output values are brought to the water that stays downstream.
// The water moves with what it carries: the N and P forms, algae and
// chlorophyll-a, oxygen demand, dissolved oxygen, bacteria, pesticide and
// suspended sediment of the source's water leave in proportion to the water
// (the source keeps its concentrations) and mix into the destination's
// water; a reservoir destination keeps those it holds (not the oxygen
// demand, dissolved oxygen and bacteria).
void transfer_water();

// A routine that looks at the stores a transfer command works on just
// before and just after it moves water (the current-command scalars name
// them). None is set in the program; the tests set one to check the balance
// of the transfers of whole runs.
enum class TransferMoment { before, after };
using TransferObserver = void (*)(TransferMoment);
extern TransferObserver transfer_observer;

// Code 12: location ic = location inum1 with its dissolved oxygen moved
// toward saturation: the deficit below saturation is divided by the
// aeration coefficient cur_cmd_real_arg (taken as at least 1).
void apply_structure_aeration();

// Dissolved-oxygen saturation of fresh water (mg/L) at a water temperature
// (deg C), by the equation of Benson and Krause; 0 where the equation goes
// negative.
float compute_oxygen_saturation_mg_l(float water_temp_c);

}  // namespace molv
