// Resources of the cashier book: its settings menu.
#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"

namespace vxres {

namespace {

const vx::win::MenuItemTemplate kCashbookSettingsItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_CASHBOOK_ACCOUNTS, "设置账户..."},
    {1, 0, ID_CASHBOOK_OPENING, "年初账户余额..."},
    {1, 0, ID_CURRENCY, "外币账户设置..."},
};
const vx::win::MenuTemplate kCashbookSettings = {IDR_CASHBOOK, kCashbookSettingsItems, std::size(kCashbookSettingsItems)};

}  // namespace

void InstallCashbookResources() {
    ModuleResources r("cashbook");
    r.Menu(&kCashbookSettings);
}

}  // namespace vxres
