#include "land/crop_chem/nutrient_water_transport.hpp"

namespace molv {

void add_rain_nitrogen_deposition() {}
void transport_soil_nitrate() {}
void transport_soluble_phosphorus() {}
void compute_groundwater_soluble_p() {}
void compute_groundwater_nitrate() {}

}  // namespace molv
