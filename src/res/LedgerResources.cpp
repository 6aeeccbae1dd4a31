// Resources of the general ledger: its settings menu and its dialogs.
#include <QApplication>
#include <QStyle>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"
#include "res/SetupDialogResources.h"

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

// The month-end closing: a warning, the month that can be closed, 确认 and (the default) 取消.
using vx::win::DlgKind;
const vx::win::DlgItemTemplate kMonthEndItems[] = {
    {-1, DlgKind::Icon, "880", 0, 0, 0, 1, 1, {10, 10, 20, 20}},
    {-1, DlgKind::Static, "警告：\r    结账后，将永远不能操纵本月的\r    数据，请慎重地作出你的选择。", 0, 0, 0, 1, 1,
     {40, 10, 150, 34}},
    {-1, DlgKind::Static, "当前可以结账的月份是：", 0, 0, 0, 1, 1, {10, 54, 90, 10}},
    {IDC_MONTH_END_MONTH, DlgKind::Edit, "", ES_AUTOHSCROLL | ES_READONLY, 0, 0, 1, 1, {100, 52, 90, 13}},
    {IDOK, DlgKind::Button, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {44, 76, 50, 14}},
    {IDCANCEL, DlgKind::DefButton, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {104, 76, 50, 14}},
};
const vx::win::DlgTemplate kMonthEnd = {IDD_MONTH_END, "Vexlor软件", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 98,
                                        kMonthEndItems, std::size(kMonthEndItems)};
QImage WarningIcon() {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).toImage();
}

}  // namespace

void InstallLedgerResources() {
    ModuleResources r("ledger");
    r.Menu(&kLedgerSettings);
    r.Dialog(&kMonthEnd);
    r.Icon(IDI_MONTH_END_WARNING, &WarningIcon);
}

}  // namespace vxres
