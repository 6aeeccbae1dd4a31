// Resources of inventory: its settings menu.
#include <iterator>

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

}  // namespace

void InstallInventoryResources() {
    ModuleResources r("inventory");
    r.Menu(&kInventorySettings);
}

}  // namespace vxres
