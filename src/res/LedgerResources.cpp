// Resources of the general ledger: its settings menu.
#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"

namespace vxres {

namespace {

const vx::win::MenuItemTemplate kLedgerSettingsItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_LEDGER_ACCOUNTS, "会计科目(&S)..."},
    {1, 0, ID_LEDGER_OPENING, "年初科目余额..."},
    {1, 0, ID_CURRENCY, "外币科目设置..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_VOUCHER_CLASSES, "凭证分类设置..."},
    {1, 0, ID_ENTRY_TEMPLATES, "分录模板..."},
    {1, 0, ID_LEDGER_VARIABLES, "分录模板变量表..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_VOUCHER_REVIEW, "凭证复核登账"},
    {1, 0, ID_VOUCHER_UNREVIEW, "取消凭证复核"},
    {1, 0, ID_VOUCHER_MAX_NUMBER, "产生最大凭证号"},
    {1, 0, ID_VOUCHER_RENUMBER, "产生连续凭证号"},
    {1, 0, ID_EXCHANGE_CARRY, "结转汇兑损益"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_DEPRECIATION, "计提固定资产折旧..."},
    {1, 0, ID_MONTH_END, "结账..."},
};
const vx::win::MenuTemplate kLedgerSettings = {IDR_LEDGER, kLedgerSettingsItems, std::size(kLedgerSettingsItems)};

}  // namespace

void InstallLedgerResources() {
    ModuleResources r("ledger");
    r.Menu(&kLedgerSettings);
}

}  // namespace vxres
