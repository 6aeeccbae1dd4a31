#pragma once
// Resources of the card documents: the page-setup dialog of a card (970) and
// its control ids.

namespace vxres {

// Registers them (once); the card page-setup dialog calls it.
void InstallCardResources();

constexpr unsigned IDD_CARD_PAGE_SETUP = 970;

constexpr int IDC_CPS_TITLE = 1015;
constexpr int IDC_CPS_PAPER = 1019;
constexpr int IDC_CPS_LEFT = 1023;
constexpr int IDC_CPS_TOP = 1024;
constexpr int IDC_CPS_BOTTOM = 1025;
constexpr int IDC_CPS_RIGHT = 1026;
constexpr int IDC_CPS_APPLY = 1027;
constexpr int IDC_CPS_TITLE_FONT = 1028;
constexpr int IDC_CPS_SCREEN_WIDTH = 1029;
constexpr int IDC_CPS_BODY_FONT = 1030;
constexpr int IDC_CPS_SCREEN_HEIGHT = 1031;
constexpr int IDC_CPS_PORTRAIT = 1034;
constexpr int IDC_CPS_LANDSCAPE = 1035;

}  // namespace vxres
