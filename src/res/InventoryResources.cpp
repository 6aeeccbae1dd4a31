// Resources of inventory: its settings menu and the templates of its set-up dialogs.
#include <iterator>

#include "res/InventoryDialogResources.h"
#include "res/SetupDialogResources.h"

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"

namespace vxres {

namespace {

const vx::win::MenuItemTemplate kInventorySettingsItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_WAREHOUSES, "仓库..."},
    {1, 0, ID_GOODS_CATALOGUE, "存货目录设置..."},
    {1, 0, ID_GOODS_OPENING, "存货年初余额..."},
    {1, 0, ID_INVENTORY_ACCOUNTS, "会计科目..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_INVENTORY_FORMATS, "数据格式..."},
    {1, 0, ID_COSTING_METHOD, "核算方法..."},
};
const vx::win::MenuTemplate kInventorySettings = {IDR_INVENTORY, kInventorySettingsItems, std::size(kInventorySettingsItems)};

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

constexpr DWORD kInventoryPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWarehouseFieldEdit = WS_TABSTOP | ES_AUTOHSCROLL;

const DlgItemTemplate kWarehouseListItems[] = {
    {IDC_WAREHOUSE_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 7, 330, 150}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {343, 7, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {343, 25, 50, 14}},
};

// The code, the name and ten attribute rows 16 units apart; the buttons below the tenth.
#define VX_WAREHOUSE_ROW(i)                                                                                  \
    {static_cast<int>(IDC_WAREHOUSE_ATTRIBUTE_LABEL0 + 2 * (i)), DlgKind::Static, "", 0, 0, 0, 1, 1,         \
     {7, 41 + 16 * (i), 60, 10}},                                                                            \
    {static_cast<int>(IDC_WAREHOUSE_ATTRIBUTE0 + 2 * (i)), DlgKind::Edit, "", kWarehouseFieldEdit, 0, 0, 1, 1,        \
     {70, 39 + 16 * (i), 150, 13}}
const DlgItemTemplate kWarehouseItems[] = {
    {IDC_WAREHOUSE_CODE_LABEL, DlgKind::Static, "仓库代码", 0, 0, 0, 1, 1, {7, 9, 60, 10}},
    {IDC_WAREHOUSE_CODE, DlgKind::Edit, "", kWarehouseFieldEdit, 0, 0, 1, 1, {70, 7, 30, 13}},
    {IDC_WAREHOUSE_NAME_LABEL, DlgKind::Static, "仓库名称", 0, 0, 0, 1, 1, {7, 25, 60, 10}},
    {IDC_WAREHOUSE_NAME, DlgKind::Edit, "", kWarehouseFieldEdit, 0, 0, 1, 1, {70, 23, 150, 13}},
    VX_WAREHOUSE_ROW(0), VX_WAREHOUSE_ROW(1), VX_WAREHOUSE_ROW(2), VX_WAREHOUSE_ROW(3), VX_WAREHOUSE_ROW(4),
    VX_WAREHOUSE_ROW(5), VX_WAREHOUSE_ROW(6), VX_WAREHOUSE_ROW(7), VX_WAREHOUSE_ROW(8), VX_WAREHOUSE_ROW(9),
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {66, 203, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {120, 203, 50, 14}},
};
#undef VX_WAREHOUSE_ROW


constexpr DWORD kMethodCheck = WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kMethodCombo = WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
const DlgItemTemplate kMethodItems[] = {
    {1008, DlgKind::Check, "&0.空", kMethodCheck | WS_DISABLED, 0, 0, 1, 1, {7, 7, 0, 0}},
    {1009, DlgKind::Check, "&1.采用顺价销售", kMethodCheck, 0, 0, 1, 1, {7, 7, 150, 10}},
    {1010, DlgKind::Check, "&2.存货进价含税（存货模块）", kMethodCheck, 0, 0, 1, 1, {7, 20, 150, 10}},
    {1011, DlgKind::Check, "&3.存货售价含税（存货模块）", kMethodCheck, 0, 0, 1, 1, {7, 33, 150, 10}},
    {1012, DlgKind::Check, "&4.逐单计算进项税", kMethodCheck, 0, 0, 1, 1, {7, 46, 150, 10}},
    {1013, DlgKind::Check, "&5.逐单计算销项税", kMethodCheck, 0, 0, 1, 1, {7, 59, 150, 10}},
    {1014, DlgKind::Check, "&6.库存成本含税（会计账）", kMethodCheck, 0, 0, 1, 1, {7, 72, 150, 10}},
    {1015, DlgKind::Check, "&7.销售收入含税（会计账）", kMethodCheck, 0, 0, 1, 1, {7, 85, 150, 10}},
    {1016, DlgKind::Check, "&8.单据与会计凭证同时处理", kMethodCheck, 0, 0, 1, 1, {7, 98, 150, 10}},
    {1017, DlgKind::Check, "&9.收入、销售成本凭证同时生成", kMethodCheck, 0, 0, 1, 1, {7, 111, 150, 10}},
    {-1, DlgKind::Static, "  &A.存货成本计算方法：", 0, 0, 0, 1, 1, {165, 7, 100, 10}},
    {1098, DlgKind::Combo, "", kMethodCombo, 0, 0, 1, 1, {165, 19, 50, 60}},
    {1099, DlgKind::Combo, "", kMethodCombo, 0, 0, 1, 1, {220, 19, 70, 60}},
    {-1, DlgKind::Static, "  &B.数量小数位数：", 0, 0, 0, 1, 1, {165, 38, 80, 10}},
    {1100, DlgKind::Combo, "", kMethodCombo, 0, 0, 1, 1, {250, 36, 40, 80}},
    {-1, DlgKind::Static, "  &C.单价小数位数：", 0, 0, 0, 1, 1, {165, 54, 80, 10}},
    {1102, DlgKind::Combo, "", kMethodCombo, 0, 0, 1, 1, {250, 52, 40, 80}},
    {-1, DlgKind::Static, "&D.应付账款根科目", 0, 0, 0, 1, 1, {7, 130, 80, 10}},
    {1107, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {7, 142, 60, 13}},
    {1109, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {69, 142, 12, 13}},
    {-1, DlgKind::Static, "&E.应收账款根科目", 0, 0, 0, 1, 1, {90, 130, 80, 10}},
    {1108, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {90, 142, 60, 13}},
    {1110, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {152, 142, 12, 13}},
    {-1, DlgKind::Static, "&F.存货(售价)根科目", 0, 0, 0, 1, 1, {173, 130, 80, 10}},
    {1111, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {173, 142, 60, 13}},
    {1112, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {235, 142, 12, 13}},
    {-1, DlgKind::Static, "&G.进销差价根科目", 0, 0, 0, 1, 1, {256, 130, 80, 10}},
    {1113, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {256, 142, 60, 13}},
    {1114, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {318, 142, 12, 13}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {228, 166, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {282, 166, 50, 14}},
};

const DlgTemplate kInventoryDialogTemplates[] = {
    {IDD_CH_WAREHOUSE_LIST, "存货存放仓库目录", kInventoryPopup, 400, 164, kWarehouseListItems,
     std::size(kWarehouseListItems)},
    {IDD_CH_WAREHOUSE, "存货存放仓库设置", kInventoryPopup, 228, 224, kWarehouseItems, std::size(kWarehouseItems)},
    {IDD_CH_METHOD, "设置核算方法", kInventoryPopup, 340, 187, kMethodItems, std::size(kMethodItems)},
};

}  // namespace

void InstallInventoryDialogResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("inventory dialogs");
    for (const DlgTemplate& t : kInventoryDialogTemplates) r.Dialog(&t);
}

void InstallInventoryResources() {
    ModuleResources r("inventory");
    r.Menu(&kInventorySettings);
}

}  // namespace vxres
