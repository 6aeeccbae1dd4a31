// The form of the fixed-asset card (977). Only the class-group band has its
// place here; the card form view lays the other controls onto the card's
// cells, so their rectangles give their sizes only. The order is the order in
// which Enter and Tab walk the card.
#include "res/AstCardResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

namespace {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

constexpr DWORD kAstEdit = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kAstNumber = WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT;
constexpr DWORD kAstPhrase = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
constexpr DWORD kAstPick = WS_TABSTOP;

const DlgItemTemplate kAstCardFormItems[] = {
    // The class group, above the card.
    {-1, DlgKind::Static, "固定资产类组对应的会计科目：", 0, 0, 0, 1, 1, {7, 5, 112, 10}},
    {IDC_AST_GROUP_CODE, DlgKind::Edit, "", ES_AUTOHSCROLL | WS_DISABLED, 0, 0, 1, 1, {120, 3, 60, 13}},
    {IDC_AST_GROUP_NAME, DlgKind::Edit, "", ES_AUTOHSCROLL | WS_DISABLED, 0, 0, 1, 1, {183, 3, 160, 13}},
    {IDC_AST_GROUP_PICK, DlgKind::Button, "&B", WS_TABSTOP, 0, 0, 1, 1, {346, 3, 16, 13}},
    // The card, row by row.
    {IDC_AST_CODE, DlgKind::Edit, "", kAstEdit, 0, 0, 1, 1, {10, 30, 70, 13}},
    {IDC_AST_CODE_PICK, DlgKind::Button, "...", kAstPick, 0, 0, 1, 1, {82, 30, 12, 13}},
    {IDC_AST_SPEC, DlgKind::Combo, "", kAstPhrase, 0, 0, 1, 1, {10, 46, 200, 100}},
    {IDC_AST_PLACE, DlgKind::Combo, "", kAstPhrase, 0, 0, 1, 1, {10, 62, 100, 100}},
    {IDC_AST_DEPARTMENT, DlgKind::Combo, "", kAstPhrase, 0, 0, 1, 1, {120, 62, 100, 100}},
    {IDC_AST_QUANTITY, DlgKind::Edit, "", kAstNumber, 0, 0, 1, 1, {10, 78, 60, 13}},
    {IDC_AST_UNIT, DlgKind::Combo, "", kAstPhrase, 0, 0, 1, 1, {80, 78, 60, 100}},
    {IDC_AST_PRICE, DlgKind::Edit, "", kAstNumber, 0, 0, 1, 1, {10, 94, 60, 13}},
    {IDC_AST_INSTALLATION, DlgKind::Edit, "", kAstNumber, 0, 0, 1, 1, {80, 94, 60, 13}},
    {IDC_AST_SALVAGE, DlgKind::Edit, "", kAstNumber, 0, 0, 1, 1, {150, 94, 60, 13}},
    {IDC_AST_ACCUMULATED, DlgKind::Edit, "", kAstEdit, 0, 0, 1, 1, {10, 110, 70, 13}},
    {IDC_AST_ACCUMULATED_PICK, DlgKind::Button, "...", kAstPick, 0, 0, 1, 1, {82, 110, 12, 13}},
    {IDC_AST_EXPENSE, DlgKind::Edit, "", kAstEdit, 0, 0, 1, 1, {10, 126, 70, 13}},
    {IDC_AST_EXPENSE_PICK, DlgKind::Button, "...", kAstPick, 0, 0, 1, 1, {82, 126, 12, 13}},
    {IDC_AST_BOUGHT, DlgKind::Edit, "", kAstEdit, 0, 0, 1, 1, {10, 142, 60, 13}},
    {IDC_AST_METHOD, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1, {80, 142, 80, 100}},
    {IDC_AST_WORKLOAD_UNIT, DlgKind::Combo, "", kAstPhrase, 0, 0, 1, 1, {170, 142, 60, 100}},
    {IDC_AST_LIFE, DlgKind::Edit, "", kAstNumber, 0, 0, 1, 1, {10, 158, 60, 13}},
    {IDC_AST_RUN, DlgKind::Edit, "", kAstNumber, 0, 0, 1, 1, {80, 158, 60, 13}},
    {IDC_AST_REMARKS, DlgKind::Edit, "",
     WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0, 1, 1, {10, 174, 300, 40}},
    {IDC_AST_ENTER, DlgKind::DefButton, "", 0, 0, 0, 1, 1, {400, 270, 10, 10}},
};

// As large as the card's screen area (662 by 470 pixels).
const vx::win::DlgTemplate kAstCardForm = {IDD_AST_CARD_FORM, "", WS_CHILD, 441, 289, kAstCardFormItems,
                                           std::size(kAstCardFormItems)};

}  // namespace

void InstallAstCardResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("ledger asset card");
    r.Dialog(&kAstCardForm);
}

}  // namespace vxres
