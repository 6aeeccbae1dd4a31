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

const DlgTemplate kInventoryDialogTemplates[] = {
    {IDD_CH_WAREHOUSE_LIST, "存货存放仓库目录", kInventoryPopup, 400, 164, kWarehouseListItems,
     std::size(kWarehouseListItems)},
    {IDD_CH_WAREHOUSE, "存货存放仓库设置", kInventoryPopup, 228, 224, kWarehouseItems, std::size(kWarehouseItems)},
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
