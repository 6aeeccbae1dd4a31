#pragma once
// The form of the fixed-asset card (977): the class group above the card (its
// code and name shown only, and the button that chooses it), the input
// controls that the card form view lays onto the cells of the drawn card, and
// the hidden default button (3) that carries the Enter key.

namespace vxres {

// Registers it (once); the card form view calls it.
void InstallAstCardResources();

constexpr unsigned IDD_AST_CARD_FORM = 977;

// The list and the form of the card window pass the focus to each other.
constexpr unsigned ID_AST_NEXT_PANE = 43713;

constexpr int IDC_AST_ENTER = 3;
constexpr int IDC_AST_CODE = 1012;
constexpr int IDC_AST_GROUP_CODE = 1013;
constexpr int IDC_AST_GROUP_NAME = 1014;
constexpr int IDC_AST_QUANTITY = 1015;
constexpr int IDC_AST_PRICE = 1017;
constexpr int IDC_AST_INSTALLATION = 1018;
constexpr int IDC_AST_SALVAGE = 1019;
constexpr int IDC_AST_ACCUMULATED = 1020;
constexpr int IDC_AST_EXPENSE = 1021;
constexpr int IDC_AST_BOUGHT = 1022;
constexpr int IDC_AST_LIFE = 1024;
constexpr int IDC_AST_RUN = 1025;
constexpr int IDC_AST_REMARKS = 1026;
constexpr int IDC_AST_METHOD = 1027;
constexpr int IDC_AST_SPEC = 1028;
constexpr int IDC_AST_PLACE = 1029;
constexpr int IDC_AST_UNIT = 1030;
constexpr int IDC_AST_WORKLOAD_UNIT = 1031;
constexpr int IDC_AST_DEPARTMENT = 1032;
constexpr int IDC_AST_ACCUMULATED_PICK = 1034;
constexpr int IDC_AST_EXPENSE_PICK = 1035;
constexpr int IDC_AST_CODE_PICK = 1036;
constexpr int IDC_AST_GROUP_PICK = 1037;

}  // namespace vxres
