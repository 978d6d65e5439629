Basin parameters of the Brenlow Creek example watershed
Values chosen as plausible for a temperate farmed basin
Snow, evapotranspiration and initial soil water
1.0             | snowfall temperature, deg C
0.5             | snow-melt base temperature, deg C
4.5             | melt factor on 21 June, mm/deg C/day
2.0             | melt factor on 21 December, mm/deg C/day
0.9             | snow-pack temperature lag factor
25.0            | snow water at complete snow cover, mm
0.5             | fraction of that water at 50 % cover
1               | PET: 0 Priestley-Taylor, 1 Penman-Monteith, 2 Hargreaves
               | daily PET file (blank: none)
0.95            | soil evaporation compensation factor
1.0             | plant uptake compensation factor
3.0             | leaf area index that stops evaporation under the canopy
0.0             | initial soil water / field capacity (0: from rainfall)
Runoff and sediment
3               | 3: sub-daily rain, Green-Ampt infiltration, hourly routing
0               | soil crack flow (1: on)
4.0             | surface runoff lag coefficient
1.0             | adjustment of the half-hour rainfall fraction
1.0             | peak-rate factor of channel sediment routing
0.0001          | linear coefficient of channel sediment capacity
1.5             | exponent of channel sediment capacity
Soil nutrients
0.8             | nitrate in rain, mg N/L
0.0003          | humus mineralisation rate coefficient
20.0            | nitrogen uptake distribution parameter
20.0            | phosphorus uptake distribution parameter
0.2             | nitrate percolation coefficient
10.0            | phosphorus percolation coefficient
175.0           | phosphorus soil partitioning coefficient
0.4             | phosphorus availability index
0.05            | residue decomposition coefficient
Pesticides
0.5             | pesticide percolation coefficient
Algae and CBOD
0               | subbasin algae and CBOD loadings (1: computed)
Bacteria (p persistent, lp less persistent)
0.030           | p die-off in soil solution, 1/day
0.0             | p growth in soil solution, 1/day
0.80            | lp die-off in soil solution, 1/day
0.0             | lp growth in soil solution, 1/day
0.025           | p die-off adsorbed to soil, 1/day
0.0             | p growth adsorbed to soil, 1/day
0.65            | lp die-off adsorbed to soil, 1/day
0.0             | lp growth adsorbed to soil, 1/day
75.0            | bacteria soil partitioning coefficient
1.07            | temperature factor of bacteria die-off and growth
0.40            | fraction of p on foliage washed off
0.40            | fraction of lp on foliage washed off
0.030           | p die-off on foliage, 1/day
0.0             | p growth on foliage, 1/day
0.70            | lp die-off on foliage, 1/day
0.0             | lp growth on foliage, 1/day
   0   | half-hour rainfall fraction fixed at the monthly mean (columns 1-4)
Channel routing
0               | routing method: 0 variable storage, 1 Muskingum
0.75            | Muskingum weight of the bankfull travel time
0.25            | Muskingum weight of the low-flow travel time
0.2             | Muskingum weighting factor X
1               | channel dimensions change during the run (1: yes)
1               | in-stream water-quality transformations (1: on)
watershed.wq   | watershed water-quality file
0.05            | fraction of transmission losses to the deep aquifer
0.6             | reach evaporation coefficient
1               | pesticide routed through the channels (database number)
0               | daily curve number from: 0 soil water, 1 plant ET
1.0             | default curve-number coefficient
1.4             | denitrification rate coefficient
1.1             | soil-water threshold of denitrification
0.15            | foliage/soil split factor of manure bacteria
10.0            | bacteria percolation coefficient
0.0             | minimum daily loss of lp bacteria
0.0             | minimum daily loss of p bacteria
0.8             | lp die-off in streams, 1/day
0.1             | p die-off in streams, 1/day
0.5             | lp die-off in reservoirs, 1/day (not used)
0.05            | p die-off in reservoirs, 1/day (not used)
0.0             | hours added to the unit-hydrograph time base
6000.0          | default depth to an impervious layer, mm
0.0             | (not used)
0.0             | (not used)
0.0             | (not used)
0.000862        | frozen-soil coefficient of the retention parameter
-1.0            | dormancy day-length threshold, h (-1: from latitude)
1.0             | cap of the daily retention parameter, times its maximum
0.5             | nitrogen fixation coefficient
20.0            | largest daily nitrogen fixation, kg/ha
0.2             | default anion-exclusion fraction
0.0             | default organic N of eroded channel material (0: none)
0.0             | default organic P of eroded channel material (0: none)
0.0             | (not used)
0.2             | rain nitrate given to subbasins whose table value is 0
0.0             | (not used)
0.0             | (not used)
0.0             | (not used)
0.0             | (not used)
0.01            | smallest daily residue decay rate
0               | USLE cover factor method
0.3             | residue coefficient of the USLE cover factor
0.01            | velocity below which a reach neither deposits nor erodes, m/s
0               | carbon model of soil nutrients (1: on)
