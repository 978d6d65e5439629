/*
 * Holds the captions of five output tables as constant lists and copies them into the model state,
 * where the header writers look them up by output code. The same call works out where the value
 * columns of the HRU, subbasin, reach and reservoir tables stand, asking the functions of
 * "output/column_positions.hpp" for the first column of a field. The tables it fills count from 1.
 * The call must come after the special-project code is known, because the HRU positions depend on
 * it, and before a caption or position line is written.
 */
#include "control/output_column_labels.hpp"

#include <array>
#include <string_view>

#include "output/column_positions.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Labels by output code (code 1 first). Most are right-aligned in their
// width; the blanks of a label are part of it.
constexpr std::array<std::string_view, hru_label_count> hru_labels = {
    "  PRECIPmm", " SNOFALLmm", " SNOMELTmm", "     IRRmm", "     PETmm", "      ETmm",
    " SW_INITmm", "  SW_ENDmm", "    PERCmm", " GW_RCHGmm", " DA_RCHGmm", "   REVAPmm",
    "  SA_IRRmm", "  DA_IRRmm", "   SA_STmm", "   DA_STmm", "SURQ_GENmm", "SURQ_CNTmm",
    "   TLOSSmm", "    LATQmm", "    GW_Qmm", "    WYLDmm", "   DAILYCN", " TMP_AVdgC",
    " TMP_MXdgC", " TMP_MNdgC", "SOL_TMPdgC", "SOLARMJ/m2", "  SYLDt/ha", "  USLEt/ha",
    "N_APPkg/ha", "P_APPkg/ha", "NAUTOkg/ha", "PAUTOkg/ha", " NGRZkg/ha", " PGRZkg/ha",
    "NCFRTkg/ha", "PCFRTkg/ha", "NRAINkg/ha", " NFIXkg/ha", " F-MNkg/ha", " A-MNkg/ha",
    " A-SNkg/ha", " F-MPkg/ha", "AO-LPkg/ha", " L-APkg/ha", " A-SPkg/ha", " DNITkg/ha",
    "  NUPkg/ha", "  PUPkg/ha", " ORGNkg/ha", " ORGPkg/ha", " SEDPkg/ha", "NSURQkg/ha",
    "NLATQkg/ha", " NO3Lkg/ha", "NO3GWkg/ha", " SOLPkg/ha", " P_GWkg/ha", "    W_STRS",
    "  TMP_STRS", "    N_STRS", "    P_STRS", "  BIOMt/ha", "       LAI", "   YLDt/ha",
    "   BACTPct", "  BACTLPct", " WTAB CLIm", " WTAB SOLm", "RCHG_Nmm  "};

// Codes are particular to their table: PET is code 3 here but code 5 in the HRU list. A label left
// out still compiles: those after it move down one code and the last entry becomes an empty text.
constexpr std::array<std::string_view, sub_label_count> sub_labels = {
    "  PRECIPmm", " SNOMELTmm", "     PETmm", "      ETmm", "      SWmm", "    PERCmm",
    "    SURQmm", "    GW_Qmm", "    WYLDmm", "  SYLDt/ha", " ORGNkg/ha", " ORGPkg/ha",
    "NSURQkg/ha", " SOLPkg/ha", " SEDPkg/ha", " LAT Q(mm)", "LATNO3kg/h", "GWNO3kg/ha",
    "CHOLAmic/L", "CBODU mg/L", " DOXQ mg/L"};

// Labels fill exactly 12 columns, the width the reach caption gives them, so the blanks in front
// keep each caption over its column.
constexpr std::array<std::string_view, reach_label_count> reach_labels = {
    "  FLOW_INcms", " FLOW_OUTcms", "     EVAPcms", "    TLOSScms", "  SED_INtons", " SED_OUTtons",
    "SEDCONCmg/kg", "   ORGN_INkg", "  ORGN_OUTkg", "   ORGP_INkg", "  ORGP_OUTkg", "    NO3_INkg",
    "   NO3_OUTkg", "    NH4_INkg", "   NH4_OUTkg", "    NO2_INkg", "   NO2_OUTkg", "   MINP_INkg",
    "  MINP_OUTkg", "   CHLA_INkg", "  CHLA_OUTkg", "   CBOD_INkg", "  CBOD_OUTkg", "  DISOX_INkg",
    " DISOX_OUTkg", " SOLPST_INmg", "SOLPST_OUTmg", " SORPST_INmg", "SORPST_OUTmg", "  REACTPSTmg",
    "    VOLPSTmg", "  SETTLPSTmg", "RESUSP_PSTmg", "DIFFUSEPSTmg", "REACBEDPSTmg", "   BURYPSTmg",
    "   BED_PSTmg", " BACTP_OUTct", "BACTLP_OUTct", "  CMETAL#1kg", "  CMETAL#2kg", "  CMETAL#3kg"};

// Code 1, the volume, heads the table but has no entry in the position table, which starts at code
// 2.
constexpr std::array<std::string_view, rsv_label_count> rsv_labels = {
    "    VOLUMEm3", "  FLOW_INcms", " FLOW_OUTcms", "    PRECIPm3", "      EVAPm3", "   SEEPAGEm3",
    "  SED_INtons", " SED_OUTtons", " SED_CONCppm", "   ORGN_INkg", "  ORGN_OUTkg", " RES_ORGNppm",
    "   ORGP_INkg", "  ORGP_OUTkg", " RES_ORGPppm", "    NO3_INkg", "   NO3_OUTkg", "  RES_NO3ppm",
    "    NO2_INkg", "   NO2_OUTkg", "  RES_NO2ppm", "    NH3_INkg", "   NH3_OUTkg", "  RES_NH3ppm",
    "   MINP_INkg", "  MINP_OUTkg", " RES_MINPppm", "   CHLA_INkg", "  CHLA_OUTkg", "SECCHIDEPTHm",
    "   PEST_INmg", "  REACTPSTmg", "    VOLPSTmg", "  SETTLPSTmg", "RESUSP_PSTmg", "DIFFUSEPSTmg",
    "REACBEDPSTmg", "   BURYPSTmg", "  PEST_OUTmg", "PSTCNCWmg/m3", "PSTCNCBmg/m3"};

// Codes 1-14 ponds, 15-28 wetlands, 29-37 potholes, 38-40 HRU values.
constexpr std::array<std::string_view, wtr_label_count> wtr_labels = {
    "  PNDPCPmm", "  PND_INmm", "PSED_It/ha", "  PNDEVPmm", "  PNDSEPmm", " PND_OUTmm",
    "PSED_Ot/ha", " PNDVOLm^3", "PNDORGNppm", " PNDNO3ppm", "PNDORGPppm", "PNDMINPppm",
    "PNDCHLAppm", "  PNDSECIm", "  WETPCPmm", "  WET_INmm", "WSED_It/ha", "  WETEVPmm",
    "  WETSEPmm", " WET_OUTmm", "WSED_Ot/ha", " WETVOLm^3", "WETORGNppm", " WETNO3ppm",
    "WETORGPppm", "WETMINPppm", "WETCHLAppm", "  WETSECIm", "  POTPCPmm", "  POT_INmm",
    "OSED_It/ha", "  POTEVPmm", "  POTSEPmm", " POT_OUTmm", "OSED_Ot/ha", " POTVOLm^3",
    "  POT_SAha", "HRU_SURQmm", "PLANT_ETmm", " SOIL_ETmm"};

// N is taken from the list itself, so the loop cannot run past its end; the state table must have
// room for N entries, and entries after N keep what they held.
template <std::size_t N>
void fill_labels(Array<FixedText<13>, 1>& table, const std::array<std::string_view, N>& labels) {
  // The list counts from 0 and the table from 1: labels[2] of the HRU list, " SNOMELTmm", goes to
  // entry 3, its output code.
  for (std::size_t k = 0; k < N; ++k) table(static_cast<int32_t>(k + 1)) = labels[k];
}

// Entry i holds the column of the value at place i of a table line, by the
// file's convention: "hru.dat" gives the column just before the field (the
// blank or last character ahead of it), "sub.dat", "rch.dat" and "rsv.dat"
// the field's first character.
template <class Column>
void fill_positions(Array<int32_t, 1>& table, int32_t places, int32_t offset, Column column) {
  // The loop follows the size of the table, not the number of places, so entries left over become
  // 0 and `column` is asked only for places 1 to `places`. With an offset of -1, a field that
  // starts in column 45 is listed as 44.
  const int32_t entries = table.extent(1);
  for (int32_t i = 1; i <= entries; ++i) table(i) = i <= places ? column(i) + offset : 0;
}

}  // namespace

// Overwrites the state tables from the constant lists, so a repeated call leaves nothing of an
// earlier special-project code behind.
void init_output_column_names() {
  fill_labels(hru_out_col_names, hru_labels);
  fill_labels(sub_out_col_names, sub_labels);
  fill_labels(reach_out_col_names, reach_labels);
  fill_labels(rsv_out_col_names, rsv_labels);
  fill_labels(wtr_out_col_names, wtr_labels);
  // A table line starts with its identifying fields; the values follow in
  // the order of the selection. "rsv.dat" entry k is reservoir value k + 1.
  const bool all_fixed = special_project_code == 2;
  // The position function takes two arguments, so the lambda binds the special-project choice.
  // Capturing it by reference is enough, as the lambda is used only during this call.
  fill_positions(hru_dat_col_pos, hru_label_count, -1,
                 [&](int32_t i) { return hru_value_first_column(i, all_fixed); });
  fill_positions(sub_dat_col_pos, sub_label_count, 0, sub_value_first_column);
  fill_positions(rch_dat_col_pos, reach_label_count, 0, reach_value_first_column);
  // One place fewer than there are labels, since value 1 is skipped: entry 1 takes value 2 and
  // entry 40 takes value 41.
  fill_positions(rsv_dat_col_pos, rsv_label_count - 1, 0,
                 [](int32_t k) { return reservoir_value_first_column(k + 1); });
}

}  // namespace molv
