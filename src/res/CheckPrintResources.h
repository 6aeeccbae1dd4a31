#pragma once
// Resources of the data-relation check and the special print settings: the
// check dialog (797) with its topic dialog (798), the special print dialog
// (819) with its field dialog (821), the verdict pictures of the check's rows
// (700 to 703), the field picture (622), and their control and command ids.

#include "res/SetupDialogResources.h"

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallCheckPrintResources();

constexpr unsigned IDD_DATA_CHECK_TOPIC = 798;
constexpr unsigned IDD_SPECIAL_PRINT_FIELD = 821;

constexpr unsigned IDI_CHECK_NOT_HOLDING = 700;  // a red cross
constexpr unsigned IDI_CHECK_HOLDING = 701;      // a red tick
constexpr unsigned IDI_CHECK_FAILED = 702;       // a red cross on a dotted ground
constexpr unsigned IDI_CHECK_NOT_DONE = 703;     // an eye
constexpr unsigned IDI_PRINT_FIELD = 622;        // a sheet with a pointing hand

constexpr unsigned ID_PRINT_COORDINATE_CHART = 43019;
constexpr unsigned ID_RESTORE_DEFAULTS = 43203;

// 797
constexpr int IDC_CHECK_LIST = 1068;
constexpr int IDC_CHECK_VARIABLES = 1069;
constexpr int IDC_CHECK_MONTH = 1072;
// 798
constexpr int IDC_TOPIC_NUMBER = 1071;
constexpr int IDC_TOPIC_TEXT = 1072;
constexpr int IDC_TOPIC_FORMULA = 1073;
// 819
constexpr int IDC_SP_ITEM = 1000;
constexpr int IDC_SP_LIST = 1004;
constexpr int IDC_SP_PAPER = 1008;
constexpr int IDC_SP_PAPER_EDIT = 1009;
constexpr int IDC_SP_PAPER_CANCEL = 1010;
// 821
constexpr int IDC_SPF_NUMBER = 1005;
constexpr int IDC_SPF_NAME = 1006;
constexpr int IDC_SPF_HEIGHT = 1007;
constexpr int IDC_SPF_WEIGHT = 1008;
constexpr int IDC_SPF_X = 1009;
constexpr int IDC_SPF_Y = 1010;
constexpr int IDC_SPF_FACE = 1011;
constexpr int IDC_SPF_ITALIC = 1012;
constexpr int IDC_SPF_UNDERLINE = 1013;
constexpr int IDC_SPF_WIDTH = 1014;

}  // namespace vxres
