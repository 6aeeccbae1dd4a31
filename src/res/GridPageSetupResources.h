#pragma once
// Resources of the grid documents' page setup: the dialog (850) with its
// control ids, and the icon of its region list (686).

namespace vxres {

// Registers them (once); the page-setup dialog calls it.
void InstallGridPageSetupResources();

constexpr unsigned IDD_GRID_PAGE_SETUP = 850;
constexpr unsigned IDI_PRINT_REGION = 686;

constexpr int IDC_GPS_BOTTOM_SPIN = 1000;
constexpr int IDC_GPS_LINE_SWATCH = 1001;
constexpr int IDC_GPS_REGIONS = 1005;
constexpr int IDC_GPS_PORTRAIT = 1008;
constexpr int IDC_GPS_LANDSCAPE = 1009;
constexpr int IDC_GPS_LINE_COLOR = 1010;
constexpr int IDC_GPS_FRAME_COLOR = 1011;
constexpr int IDC_GPS_WIDTH = 1017;
constexpr int IDC_GPS_LENGTH = 1018;
constexpr int IDC_GPS_TOP = 1019;
constexpr int IDC_GPS_BOTTOM = 1020;
constexpr int IDC_GPS_LEFT = 1021;
constexpr int IDC_GPS_RIGHT = 1022;
constexpr int IDC_GPS_WIDTH_SPIN = 1026;
constexpr int IDC_GPS_LENGTH_SPIN = 1027;
constexpr int IDC_GPS_TOP_SPIN = 1028;
constexpr int IDC_GPS_LEFT_SPIN = 1030;
constexpr int IDC_GPS_RIGHT_SPIN = 1031;
constexpr int IDC_GPS_ROW = 1038;
constexpr int IDC_GPS_ROW_SPIN = 1040;
constexpr int IDC_GPS_DEFAULTS = 1041;
constexpr int IDC_GPS_FRAME_SWATCH = 1130;
constexpr int IDC_GPS_PAPERS = 1179;

}  // namespace vxres
