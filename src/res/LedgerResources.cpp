// Resources of the general ledger: its settings menu, its account dialogs and
// its other dialogs.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/AccountDialogResources.h"
#include "res/DocumentToolBar.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"
#include "res/ResourceIds.h"
#include "res/SetupDialogResources.h"

namespace vxres {

// Supplies the general ledger's window resources: settings menu, month-end warning, document tool
// bar and accelerators, and the dialogs for accounts, currencies, vouchers, queries, entry
// templates and interest. Each section defines constant tables in an unnamed namespace and ends
// with an installer that passes their addresses to ModuleResources. The dialog sections guard
// their installer with a static flag and open a registrar of their own.
// InstallVoucherEntryResources instead takes the registrar of InstallLedgerResources, which calls
// it before its definition further down; hence this declaration, outside the unnamed namespace.
void InstallVoucherEntryResources(ModuleResources& r);

namespace {

// A separator row has neither a command nor a text, so both stay empty. ID_VOUCHER_MAX_NUMBER is
// also sent by Ctrl+F2 in kLedgerAccelEntries, so the menu row and the key reach the same command.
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
// For an icon item the text names the icon resource and is no caption, so "880" has to stay in
// step with the icon that InstallLedgerResources registers. The month box is read-only and no tab
// stop, so Tab moves between the two buttons alone. Making 取消 the default means that a stray Enter
// does not close the month.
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
// Asks the current style for its warning picture, so a QApplication must exist before this runs.
// The trip through a QPixmap also ties it to the GUI thread. The pixmap may come back smaller than
// 32 x 32 if the style has no picture that large.
QImage WarningIcon() {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).toImage();
}

}  // namespace

void InstallLedgerResources() {
    ModuleResources r("ledger");
    r.Menu(&kLedgerSettings);
    r.Dialog(&kMonthEnd);
    r.Icon(IDI_MONTH_END_WARNING, &WarningIcon);
    // Hands over the same registrar, so the tool bar, its picture and the accelerators are
    // registered under the name "ledger" together with the menu.
    InstallVoucherEntryResources(r);
}

}  // namespace vxres

// ---- The account and currency dialogs (860 to 865, markers 413 and 414) ----

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

constexpr DWORD kSetupPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// ES_RIGHT keeps one-digit and two-digit months lined up on the right, next to the 月 text that
// follows each box.
constexpr DWORD kMonthEdit = WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT;

// Two sets of items share the line at y 184: the code and month boxes start at x 7, and so do the
// debit, credit and difference totals. They are alternatives, and whoever opens the dialog has to
// hide one set. The parent line and the sub-page check box overlap in the same way at the top.
// Items 1001 and 1013 mark where the lower bands begin, so moving either one moves the border of
// its band. The multi-column line ends at 219 + 10 = 229, which with a margin of 7 gives the full
// height of 236.
const DlgItemTemplate kAccountDirItems[] = {
    // The list band.
    {IDC_DIR_PARENT, DlgKind::Static, "", 0, 0, 0, 1, 1, {7, 6, 372, 10}},
    {IDC_DIR_SUB_PAGES, DlgKind::Check, "连同子目账页一同打开", WS_TABSTOP | WS_DISABLED, 0, 0, 1, 1, {200, 5, 150, 10}},
    {IDC_DIR_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 18, 372, 156}},
    {IDC_DIR_OPEN, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {385, 18, 56, 14}},
    {IDC_DIR_DESCEND, DlgKind::Button, "&I.进子目", WS_TABSTOP, 0, 0, 1, 1, {385, 36, 56, 14}},
    {IDC_DIR_NEW, DlgKind::Button, "&A.新增", WS_TABSTOP, 0, 0, 1, 1, {385, 60, 56, 14}},
    {IDC_DIR_MODIFY, DlgKind::Button, "&M.修改", WS_TABSTOP, 0, 0, 1, 1, {385, 78, 56, 14}},
    {IDC_DIR_DELETE, DlgKind::Button, "&D.删除", WS_TABSTOP, 0, 0, 1, 1, {385, 96, 56, 14}},
    {IDC_DIR_ATTRIBUTES, DlgKind::Button, "&P.属性", WS_TABSTOP, 0, 0, 1, 1, {385, 120, 56, 14}},
    {IDC_DIR_BACK, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {385, 160, 56, 14}},
    // The code, month and option band (its top is the top of 1001).
    {IDC_DIR_CODE_LABEL, DlgKind::Static, "当前科目：", 0, 0, 0, 1, 1, {7, 184, 42, 10}},
    {IDC_DIR_CODE_TEXT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 182, 110, 13}},
    {IDC_DIR_YEAR, DlgKind::Static, "查询时间：", 0, 0, 0, 1, 1, {168, 184, 80, 10}},
    {IDC_DIR_START_MONTH, DlgKind::Edit, "", kMonthEdit, 0, 0, 1, 1, {250, 182, 18, 13}},
    {IDC_DIR_MONTH_TO, DlgKind::Static, "月至", 0, 0, 0, 1, 1, {271, 184, 18, 10}},
    {IDC_DIR_END_MONTH, DlgKind::Edit, "", kMonthEdit, 0, 0, 1, 1, {290, 182, 18, 13}},
    {IDC_DIR_MONTH_END_LABEL, DlgKind::Static, "月", 0, 0, 0, 1, 1, {311, 184, 10, 10}},
    {IDC_DIR_DEBIT_LABEL, DlgKind::Static, "借方：", 0, 0, 0, 1, 1, {7, 184, 26, 10}},
    {IDC_DIR_DEBIT_TOTAL, DlgKind::Static, "", SS_RIGHT | SS_SUNKEN, 0, 0, 1, 1, {34, 183, 84, 11}},
    {IDC_DIR_CREDIT_LABEL, DlgKind::Static, "贷方：", 0, 0, 0, 1, 1, {126, 184, 26, 10}},
    {IDC_DIR_CREDIT_TOTAL, DlgKind::Static, "", SS_RIGHT | SS_SUNKEN, 0, 0, 1, 1, {153, 183, 84, 11}},
    {IDC_DIR_DIFFERENCE_LABEL, DlgKind::Static, "借－贷：", 0, 0, 0, 1, 1, {245, 184, 34, 10}},
    {IDC_DIR_DIFFERENCE, DlgKind::Static, "", SS_RIGHT | SS_SUNKEN, 0, 0, 1, 1, {280, 183, 84, 11}},
    {IDC_DIR_UNREVIEWED, DlgKind::Check, "&P.包含未复核凭证", WS_TABSTOP, 0, 0, 1, 1, {7, 201, 90, 10}},
    {IDC_DIR_THIS_BOOK, DlgKind::Check, "本账", WS_TABSTOP, 0, 0, 1, 1, {105, 201, 40, 10}},
    {IDC_DIR_COUNTER, DlgKind::Check, "对方账户", WS_TABSTOP, 0, 0, 1, 1, {150, 201, 50, 10}},
    {IDC_DIR_MULTI_COLUMN, DlgKind::Check, "多栏账", WS_TABSTOP, 0, 0, 1, 1, {250, 201, 50, 10}},
    // The multi-column band (its top is the top of 1013).
    {IDC_DIR_HIDE_EMPTY, DlgKind::Check, "隐藏空栏", WS_TABSTOP, 0, 0, 1, 1, {7, 218, 50, 10}},
    {IDC_DIR_REPEAT_DATE, DlgKind::Check, "栏多需分页时续页需要日期摘要栏", WS_TABSTOP, 0, 0, 1, 1, {62, 218, 150, 10}},
    {IDC_DIR_COLUMNS_LABEL, DlgKind::Static, "首页金额栏数", 0, 0, 0, 1, 1, {250, 219, 52, 10}},
    {IDC_DIR_COLUMNS, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1, {304, 217, 40, 120}},
};

// WS_GROUP on the debit radio opens the pair, and WS_GROUP on the first label after it closes the
// pair, so arrow keys stay between debit and credit. The three amount labels have ids of their
// own, unlike the labels with -1, so code can address them, for instance to change their text. The
// parent code is right-aligned and ends at x 120, directly before the box at 122 for the account's
// own part.
const DlgItemTemplate kOpeningBalanceItems[] = {
    {-1, DlgKind::Static, "账户代码：", 0, 0, 0, 1, 1, {7, 9, 42, 10}},
    {IDC_OB_PARENT, DlgKind::Static, "", SS_RIGHT, 0, 0, 1, 1, {50, 9, 70, 10}},
    {IDC_OB_CODE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {122, 7, 80, 13}},
    {-1, DlgKind::Static, "账户名称：", 0, 0, 0, 1, 1, {7, 27, 42, 10}},
    {IDC_OB_NAME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 25, 152, 13}},
    {IDC_OB_DIRECTION_LABEL, DlgKind::Static, "余额方向：", 0, 0, 0, 1, 1, {7, 47, 42, 10}},
    {IDC_OB_DEBIT, DlgKind::Radio, "借方", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {50, 46, 36, 11}},
    {IDC_OB_CREDIT, DlgKind::Radio, "贷方", 0, 0, 0, 1, 1, {90, 46, 36, 11}},
    {IDC_OB_LABEL1, DlgKind::Static, "数    量：", WS_GROUP, 0, 0, 1, 1, {7, 65, 42, 10}},
    {IDC_OB_QUANTITY, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, 0, 0, 1, 1, {50, 63, 100, 13}},
    {IDC_OB_UNIT, DlgKind::Static, "", 0, 0, 0, 1, 1, {154, 65, 48, 10}},
    {IDC_OB_LABEL2, DlgKind::Static, "单    价：", 0, 0, 0, 1, 1, {7, 83, 42, 10}},
    {IDC_OB_PRICE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, 0, 0, 1, 1, {50, 81, 100, 13}},
    {IDC_OB_LABEL3, DlgKind::Static, "金    额：", 0, 0, 0, 1, 1, {7, 101, 42, 10}},
    {IDC_OB_AMOUNT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, 0, 0, 1, 1, {50, 99, 100, 13}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {98, 120, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {152, 120, 50, 14}},
};

// The frames are items like the others and must enclose their controls by position alone: the
// first spans y 5 to 55, the second y 60 to 110. The spin control starts at x 76, exactly where
// the width box ends (46 + 30), so the two look like one control; move them together. The width is
// counted in Chinese characters, as the text behind it says.
const DlgItemTemplate kAccountAttributesItems[] = {
    {-1, DlgKind::Group, "核算方式", 0, 0, 0, 1, 1, {7, 5, 196, 50}},
    {IDC_ATTR_QUANTITY, DlgKind::Check, "数量金额", WS_TABSTOP, 0, 0, 1, 1, {14, 18, 50, 10}},
    {-1, DlgKind::Static, "数量单位：", 0, 0, 0, 1, 1, {80, 18, 42, 10}},
    {IDC_ATTR_UNIT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {124, 16, 70, 13}},
    {IDC_ATTR_FOREIGN, DlgKind::Check, "外币核算", WS_TABSTOP, 0, 0, 1, 1, {14, 36, 50, 10}},
    {-1, DlgKind::Static, "币种：", 0, 0, 0, 1, 1, {80, 36, 42, 10}},
    {IDC_ATTR_CURRENCY, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1, {124, 34, 70, 100}},
    {-1, DlgKind::Group, "多栏式账页", 0, 0, 0, 1, 1, {7, 60, 196, 50}},
    {IDC_ATTR_MULTI_COLUMN, DlgKind::Check, "需要", WS_TABSTOP, 0, 0, 1, 1, {14, 73, 40, 10}},
    {IDC_ATTR_DEBIT_COLUMN, DlgKind::Check, "借方栏", WS_TABSTOP, 0, 0, 1, 1, {80, 73, 50, 10}},
    {-1, DlgKind::Static, "栏宽：", 0, 0, 0, 1, 1, {14, 91, 30, 10}},
    {IDC_ATTR_WIDTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, 0, 0, 1, 1, {46, 89, 30, 13}},
    {IDC_ATTR_WIDTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {76, 89, 11, 13}},
    {-1, DlgKind::Static, "个汉字", 0, 0, 0, 1, 1, {90, 91, 30, 10}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {99, 117, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {153, 117, 50, 14}},
};

// One row of buttons serves both lists, and the marker above the left one shows which list they
// act on; its picture is one of the two registered as IDB_CURRENCY_ACTIVE and IDB_RATE_ACTIVE. No
// button is the default here, so the template gives Enter no button to press.
const DlgItemTemplate kCurrencyItems[] = {
    {-1, DlgKind::Static, "币 种 目 录 资 料", 0, 0, 0, 1, 1, {40, 7, 120, 10}},
    {-1, DlgKind::Static, "汇  率", 0, 0, 0, 1, 1, {240, 7, 80, 10}},
    {IDC_CURRENCY_MARKER, DlgKind::Picture, "", 0, 0, 0, 1, 1, {7, 5, 20, 10}},
    {IDC_CURRENCY_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 19, 222, 150}},
    {IDC_RATE_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {235, 19, 172, 150}},
    {IDC_CURRENCY_NEW, DlgKind::Button, "&A.增加", WS_TABSTOP, 0, 0, 1, 1, {191, 175, 50, 14}},
    {IDC_CURRENCY_MODIFY, DlgKind::Button, "&R.修改", WS_TABSTOP, 0, 0, 1, 1, {245, 175, 50, 14}},
    {IDC_CURRENCY_DELETE, DlgKind::Button, "&D.删除", WS_TABSTOP, 0, 0, 1, 1, {299, 175, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {353, 175, 50, 14}},
};

// The confirming button has its own id instead of IDOK. The dialog's code must handle
// IDC_CURRENCY_CONFIRM for both a click and Enter, since the default button's id is what Enter
// sends.
const DlgItemTemplate kCurrencyEditItems[] = {
    {-1, DlgKind::Static, "币种代码", 0, 0, 0, 1, 1, {7, 9, 60, 10}},
    {IDC_CURRENCY_CODE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {70, 7, 40, 13}},
    {-1, DlgKind::Static, "币种名称", 0, 0, 0, 1, 1, {7, 27, 60, 10}},
    {IDC_CURRENCY_NAME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {70, 25, 80, 13}},
    {-1, DlgKind::Static, "汇兑损益科目", 0, 0, 0, 1, 1, {7, 45, 60, 10}},
    {IDC_CURRENCY_ACCOUNT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {70, 43, 110, 13}},
    {IDC_CURRENCY_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {76, 64, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {130, 64, 50, 14}},
};

// A rate is entered as two amounts, so much foreign currency against so much home currency, and
// not as one quotient. Whoever reads the dialog has to divide, and so must deal with an empty or
// zero foreign amount first. The date is again three plain boxes, with no check of range in the
// template.
const DlgItemTemplate kRateEditItems[] = {
    {-1, DlgKind::Static, "设置时间", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {IDC_RATE_YEAR, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 7, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {80, 9, 10, 10}},
    {IDC_RATE_MONTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {92, 7, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {112, 9, 10, 10}},
    {IDC_RATE_DAY, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {124, 7, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {144, 9, 10, 10}},
    {-1, DlgKind::Static, "外币数", 0, 0, 0, 1, 1, {7, 27, 40, 10}},
    {IDC_RATE_FOREIGN, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, 0, 0, 1, 1, {50, 25, 92, 13}},
    {-1, DlgKind::Static, "本位币数", 0, 0, 0, 1, 1, {7, 45, 40, 10}},
    {IDC_RATE_HOME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, 0, 0, 1, 1, {50, 43, 92, 13}},
    {IDC_RATE_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {38, 64, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {92, 64, 50, 14}},
};

// The titles of the three editing dialogs that begin with 增加 fit the case of adding; a window
// opened for changing an entry needs its title set by code.
const DlgTemplate kAccountTemplates[] = {
    {IDD_ACCOUNT_DIR, "设置或修改账户", kSetupPopup, 448, 236, kAccountDirItems, std::size(kAccountDirItems)},
    {IDD_OPENING_BALANCE, "增加新账户...", kSetupPopup, 209, 140, kOpeningBalanceItems,
     std::size(kOpeningBalanceItems)},
    {IDD_ACCOUNT_ATTRIBUTES, "账户属性设置、修改", kSetupPopup, 210, 137, kAccountAttributesItems,
     std::size(kAccountAttributesItems)},
    {IDD_CURRENCY, "外币币种设置...", kSetupPopup, 414, 196, kCurrencyItems, std::size(kCurrencyItems)},
    {IDD_CURRENCY_EDIT, "增加外币币种...", kSetupPopup, 187, 85, kCurrencyEditItems, std::size(kCurrencyEditItems)},
    {IDD_RATE_EDIT, "增加汇率...", kSetupPopup, 160, 85, kRateEditItems, std::size(kRateEditItems)},
};

// The marker of the active list: an arrow pointing left (currencies) or right (rates).
QImage ActiveListMarker(bool right) {
    // RGB32 has no transparency, so the picture is filled with a grey background first and the
    // arrow is painted over it. The size of 29 x 16 is what the points below are measured against.
    QImage img(29, 16, QImage::Format_RGB32);
    img.fill(QColor(212, 208, 200));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a pen only the area inside the points is filled. A pen would add an outline around
    // the arrow, and smoothing would blur it further.
    p.setPen(Qt::NoPen);
    p.setBrush(right ? QColor(40, 120, 60) : QColor(30, 70, 150));
    // The points run from the tip at (2, 8) over the head, which spans y 1 to 15, along the shaft
    // between y 5 and 11, and back. Everything is symmetrical about y 8, the middle of the 16
    // pixels.
    const QPointF left[] = {{2, 8}, {12, 1}, {12, 5}, {27, 5}, {27, 11}, {12, 11}, {12, 15}};
    // This is the left arrow mirrored with x = 29 - x: the tip 2 becomes 27, the head's base 12
    // becomes 17 and the shaft's end 27 becomes 2. A change to one arrow has to be carried over by
    // that rule.
    const QPointF rightArrow[] = {{27, 8}, {17, 1}, {17, 5}, {2, 5}, {2, 11}, {17, 11}, {17, 15}};
    // The chosen array is passed as a bare pointer, so the 7 has to be kept equal to the number of
    // points in both arrays. drawPolygon joins the last point to the first by itself.
    p.drawPolygon(right ? rightArrow : left, 7);
    return img;
}
// Bitmap is given a function without arguments, so this wrapper and the next each fix the
// direction for one picture.
QImage CurrencyMarker() { return ActiveListMarker(false); }
QImage RateMarker() { return ActiveListMarker(true); }


}  // namespace

void InstallAccountDialogResources() {
    // Each installer of this kind has its own flag, so calling one has no effect on the others. A
    // window can therefore call the installer each time it opens without registering the templates
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("ledger accounts");
    // Takes the address of the array's own elements through a reference. The pointers stay good
    // after r is gone, because the array has static storage.
    for (const DlgTemplate& t : kAccountTemplates) r.Dialog(&t);
    r.Bitmap(IDB_CURRENCY_ACTIVE, &CurrencyMarker);
    r.Bitmap(IDB_RATE_ACTIVE, &RateMarker);
}

}  // namespace vxres

// ---- The ledger's document windows: tool bar and accelerators of 309 ----

namespace vxres {

namespace {

// The two places after the context-help button hold the voucher window's
// fetch-flag list (a gap and the list).
const UINT kLedgerButtons[] = {ID_FILE_NEW,   ID_FILE_OPEN,   ID_FILE_SAVE,          0, ID_EDIT_CUT,
                               ID_EDIT_COPY,  ID_EDIT_PASTE,  0,                     ID_FILE_PRINT,
                               ID_FILE_PRINT_PREVIEW, 0,      ID_CALCULATOR,         ID_CONTEXT_HELP,
                               0,             0};
// The 16 x 15 is the size of one picture and must agree with the cells LedgerToolStrip paints. Of
// the 15 places, five are 0 and have no picture; the other ten take theirs in order.
// ID_FILE_PRINT, the ninth place, is therefore the seventh picture, at x 96.
const vx::win::ToolBarTemplate kLedgerToolBar = {IDR_LEDGER, 16, 15, kLedgerButtons, std::size(kLedgerButtons)};

// The plain numbers have to equal the commands that the windows handle. 43201, 43012 and 43013 sit
// on the same keys as in the inventory's accelerator table, so changing one here would make the
// two kinds of document window behave differently.
const vx::win::AccelTemplate kLedgerAccelEntries[] = {
    {0, VK_F2, 43201},
    {vx::win::FCONTROL, VK_F2, ID_VOUCHER_MAX_NUMBER},
    {0, VK_F11, 43705},
    {vx::win::FCONTROL, VK_PRIOR, 43012},
    {vx::win::FCONTROL, VK_NEXT, 43013},
    {vx::win::FCONTROL, VK_LEFT, 43026},
    {vx::win::FCONTROL, VK_RIGHT, 43027},
    {vx::win::FCONTROL, 'P', ID_FILE_PRINT},
    {vx::win::FCONTROL, 'T', ID_OVERPRINT},
    {0, VK_F5, 43112},
    {0, VK_F12, ID_CALCULATOR},
};
const vx::win::AccelTableTemplate kLedgerAccel = {IDR_LEDGER, kLedgerAccelEntries, std::size(kLedgerAccelEntries)};

// New, open, save, cut, copy, paste, print, preview, calculator and help on the tool bars' face colour.
QImage LedgerToolStrip() {
    // Ten cells of 16 pixels, 160 in all. The 10 is written out by hand, so a new glyph in the
    // loop also needs a larger number here, or it would be painted beyond the right edge and lost.
    QImage img(16 * 10, 15, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(Qt::black);
    int x = 0;
    // This order must follow the non-zero ids in kLedgerButtons; swapping two glyphs would put the
    // wrong picture on both buttons. The gaps of the tool bar are not listed here, since they take
    // up no cell.
    for (ToolGlyph g : {ToolGlyph::New, ToolGlyph::Open, ToolGlyph::Save, ToolGlyph::Cut, ToolGlyph::Copy,
                        ToolGlyph::Paste, ToolGlyph::Print, ToolGlyph::Preview, ToolGlyph::Calculator,
                        ToolGlyph::ContextHelp}) {
        DrawToolGlyph(p, g, x);
        // Moves to the next cell: New is painted at 0, Open at 16, and the last glyph,
        // ContextHelp, at 144.
        x += 16;
    }
    return img;
}

}  // namespace

// Works on the caller's registrar and opens none of its own. It has no run-once flag, so it
// registers as often as InstallLedgerResources is called.
void InstallVoucherEntryResources(ModuleResources& r) {
    r.ToolBar(&kLedgerToolBar);
    // The picture goes under the tool bar's id, IDR_LEDGER, which is what links the strip to the
    // buttons.
    r.Bitmap(IDR_LEDGER, &LedgerToolStrip);
    r.Accelerators(&kLedgerAccel);
}

}  // namespace vxres

// ---- The voucher list (878) ----

#include "res/VoucherListResources.h"

namespace vxres {

namespace {

// CBS_DROPDOWNLIST lets the user pick an entry but not type one, so code that reads these boxes
// meets an entry of the list or no selection.
constexpr DWORD kListCombo = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// The maker and reviewer labels stand above their combos and not beside them, which gives the
// names the full 80 units. The four review conditions are check boxes, so the template allows them
// in any combination; a rule that one excludes another has to come from the dialog's code. List
// and buttons both end at y 207, and a margin of 7 gives the height of 214.
const vx::win::DlgItemTemplate kVoucherListItems[] = {
    {IDC_VLIST_LIST, vx::win::DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0,
     1, 1, {7, 7, 302, 200}},
    {-1, vx::win::DlgKind::Static, "&M.月份:", 0, 0, 0, 1, 1, {316, 9, 34, 10}},
    {IDC_VLIST_MONTH, vx::win::DlgKind::Combo, "", kListCombo, 0, 0, 1, 1, {352, 7, 44, 120}},
    {-1, vx::win::DlgKind::Static, "&L.类别:", 0, 0, 0, 1, 1, {316, 27, 34, 10}},
    {IDC_VLIST_CLASS, vx::win::DlgKind::Combo, "", kListCombo, 0, 0, 1, 1, {352, 25, 44, 120}},
    {-1, vx::win::DlgKind::Static, "&C.制作员:", 0, 0, 0, 1, 1, {316, 45, 80, 10}},
    {IDC_VLIST_MAKER, vx::win::DlgKind::Combo, "", kListCombo, 0, 0, 1, 1, {316, 56, 80, 120}},
    {-1, vx::win::DlgKind::Static, "&F.复核员:", 0, 0, 0, 1, 1, {316, 75, 80, 10}},
    {IDC_VLIST_REVIEWER, vx::win::DlgKind::Combo, "", kListCombo, 0, 0, 1, 1, {316, 86, 80, 120}},
    {IDC_VLIST_REVIEWABLE, vx::win::DlgKind::Check, "&H.可复核", WS_TABSTOP, 0, 0, 1, 1, {316, 108, 80, 10}},
    {IDC_VLIST_CANCELLABLE, vx::win::DlgKind::Check, "&Q.可取消复核", WS_TABSTOP, 0, 0, 1, 1, {316, 122, 80, 10}},
    {IDC_VLIST_UNREVIEWED, vx::win::DlgKind::Check, "&W.未复核凭证", WS_TABSTOP, 0, 0, 1, 1, {316, 136, 80, 10}},
    {IDC_VLIST_REVIEWED, vx::win::DlgKind::Check, "&Y.已复核凭证", WS_TABSTOP, 0, 0, 1, 1, {316, 150, 80, 10}},
    {IDOK, vx::win::DlgKind::DefButton, "打开(&S)", WS_TABSTOP, 0, 0, 1, 1, {316, 174, 80, 14}},
    {IDCANCEL, vx::win::DlgKind::Button, "关闭(&X)", WS_TABSTOP, 0, 0, 1, 1, {316, 193, 80, 14}},
};
const vx::win::DlgTemplate kVoucherList = {IDD_VOUCHER_LIST, "记账凭证", WS_POPUP | WS_CAPTION | WS_SYSMENU, 403, 214,
                                           kVoucherListItems, std::size(kVoucherListItems)};

}  // namespace

void InstallVoucherListResources() {
    static bool done = false;
    if (done) return;
    done = true;
    // The registrar's name differs from "ledger", the one InstallLedgerResources uses, so this
    // dialog is registered apart from the menu and the tool bar.
    ModuleResources r("ledger voucher list");
    r.Dialog(&kVoucherList);
}

}  // namespace vxres

// ---- The voucher class dialogs (875, 876) ----

#include "res/VoucherClassResources.h"

namespace vxres {

namespace {

constexpr DWORD kVoucherClassPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The close button ends at 145 + 14 = 159, level with the bottom of the list at 19 + 140. Its id
// is IDCANCEL, which is also what Esc sends in a dialog, so both ways of closing arrive as the
// same command.
const vx::win::DlgItemTemplate kVoucherClassItems[] = {
    {-1, vx::win::DlgKind::Static, "凭 证 类 别 表", SS_CENTER, 0, 0, 1, 1, {7, 6, 210, 10}},
    {IDC_VOUCHER_CLASS_LIST, vx::win::DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
     0, 0, 1, 1, {7, 19, 210, 140}},
    {IDC_VOUCHER_CLASS_NEW, vx::win::DlgKind::Button, "&A.新增", WS_TABSTOP, 0, 0, 1, 1, {223, 19, 50, 14}},
    {IDC_VOUCHER_CLASS_MODIFY, vx::win::DlgKind::Button, "&M.修改", WS_TABSTOP, 0, 0, 1, 1, {223, 37, 50, 14}},
    {IDC_VOUCHER_CLASS_DELETE, vx::win::DlgKind::Button, "&D.删除", WS_TABSTOP, 0, 0, 1, 1, {223, 55, 50, 14}},
    {IDCANCEL, vx::win::DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {223, 145, 50, 14}},
};

// The confirming button again carries an id of its own, so a handler that waits for IDOK would
// miss it. The buttons end at x 164 and y 60; adding 7 to each gives the template's 171 x 67.
const vx::win::DlgItemTemplate kVoucherClassEditItems[] = {
    {-1, vx::win::DlgKind::Static, "类 别 字：", 0, 0, 0, 1, 1, {7, 9, 44, 10}},
    {IDC_VOUCHER_CLASS_CODE, vx::win::DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {54, 7, 40, 13}},
    {-1, vx::win::DlgKind::Static, "类别名称：", 0, 0, 0, 1, 1, {7, 27, 44, 10}},
    {IDC_VOUCHER_CLASS_NAME, vx::win::DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {54, 25, 110, 13}},
    {IDC_VOUCHER_CLASS_CONFIRM, vx::win::DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {60, 46, 50, 14}},
    {IDCANCEL, vx::win::DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {114, 46, 50, 14}},
};

// The editing dialog's title is the one for adding a class, so changing a class with the same
// dialog needs another title from code.
const vx::win::DlgTemplate kVoucherClassTemplates[] = {
    {IDD_VOUCHER_CLASS, "设置凭证类别...", kVoucherClassPopup, 280, 166, kVoucherClassItems,
     std::size(kVoucherClassItems)},
    {IDD_VOUCHER_CLASS_EDIT, "增加凭证类别...", kVoucherClassPopup, 171, 67, kVoucherClassEditItems,
     std::size(kVoucherClassEditItems)},
};

}  // namespace

void InstallVoucherClassResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("ledger voucher classes");
    // Registers the list and its editing dialog together, so after one call the list can open the
    // editor without a further installer.
    for (const vx::win::DlgTemplate& t : kVoucherClassTemplates) r.Dialog(&t);
}

}  // namespace vxres

// ---- The generate-voucher dialog (796) ----

#include "res/GenVoucherResources.h"

namespace vxres {

namespace {

// The short names DlgItemTemplate and DlgKind come from using-declarations in the account section
// above, so this table depends on standing after them. The explanation box is read-only and no tab
// stop: Tab starts at the year, yet long text can still be scrolled. The digit labels &1, &2 and
// &3 each stand before the box they lead to; for the date that is the year box, not the month or
// day.
const DlgItemTemplate kGenVoucherItems[] = {
    {IDC_GEN_VOUCHER_EXPLAIN, DlgKind::Edit, "", WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0, 0, 1, 1,
     {7, 7, 246, 66}},
    {-1, DlgKind::Static, "&1.制作时间：", 0, 0, 0, 1, 1, {14, 84, 56, 10}},
    {IDC_GEN_VOUCHER_YEAR, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {72, 82, 32, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {106, 84, 10, 10}},
    {IDC_GEN_VOUCHER_MONTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {118, 82, 20, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {140, 84, 10, 10}},
    {IDC_GEN_VOUCHER_DAY, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {152, 82, 20, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {174, 84, 10, 10}},
    {-1, DlgKind::Static, "&2.凭 证 号：", 0, 0, 0, 1, 1, {14, 104, 56, 10}},
    {IDC_GEN_VOUCHER_NUMBER, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {72, 102, 44, 13}},
    {IDC_GEN_VOUCHER_LARGEST, DlgKind::Button, "&B.最大号", WS_TABSTOP, 0, 0, 1, 1, {122, 101, 50, 14}},
    {-1, DlgKind::Static, "&3.附 件 数：", 0, 0, 0, 1, 1, {14, 124, 56, 10}},
    {IDC_GEN_VOUCHER_ATTACHMENTS, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {72, 122, 44, 13}},
    {IDOK, DlgKind::DefButton, "确认(&S)", WS_TABSTOP, 0, 0, 1, 1, {196, 100, 57, 14}},
    {IDCANCEL, DlgKind::Button, "取消(&X)", WS_TABSTOP, 0, 0, 1, 1, {196, 120, 57, 14}},
};
// The width follows from the right-hand column: the buttons end at 196 + 57 = 253, the same as the
// explanation box at 7 + 246, and 7 more gives 260.
const DlgTemplate kGenVoucher = {IDD_GEN_VOUCHER, "生成会计记账凭证", WS_POPUP | WS_CAPTION | WS_SYSMENU, 260, 144,
                                 kGenVoucherItems, std::size(kGenVoucherItems)};

}  // namespace

void InstallGenVoucherResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("generate voucher");
    // A single template, so its address is passed directly and no loop is needed.
    r.Dialog(&kGenVoucher);
}

}  // namespace vxres

// ---- The balance and turnover conditions (870) ----

#include "res/BalanceQueryResources.h"

namespace vxres {

namespace {

constexpr DWORD kBalanceEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// Three WS_GROUP flags keep the two radio pairs apart: one on each pair's first button and one on
// the check box after them. Without the one on 余额表, picking a table form could clear the choice of
// account levels. The check box for unreviewed vouchers overlaps the two for own book and counter
// account at y 150, so these are alternatives and one set must be hidden. The year at the top is
// plain text, filled in by code.
const DlgItemTemplate kBalanceQueryItems[] = {
    {-1, DlgKind::Static, "会计年度：", 0, 0, 0, 1, 1, {10, 9, 42, 10}},
    {IDC_BALQ_YEAR, DlgKind::Static, "", 0, 0, 0, 1, 1, {54, 9, 40, 10}},
    {-1, DlgKind::Group, "查询时间", 0, 0, 0, 1, 1, {7, 22, 196, 52}},
    {-1, DlgKind::Static, "起始日期：", 0, 0, 0, 1, 1, {14, 37, 42, 10}},
    {IDC_BALQ_START_YEAR, DlgKind::Edit, "", kBalanceEdit, 0, 0, 1, 1, {58, 35, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {88, 37, 10, 10}},
    {IDC_BALQ_START_MONTH, DlgKind::Edit, "", kBalanceEdit, 0, 0, 1, 1, {100, 35, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {120, 37, 10, 10}},
    {IDC_BALQ_START_DAY, DlgKind::Edit, "", kBalanceEdit, 0, 0, 1, 1, {132, 35, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {152, 37, 10, 10}},
    {-1, DlgKind::Static, "终止日期：", 0, 0, 0, 1, 1, {14, 55, 42, 10}},
    {IDC_BALQ_END_YEAR, DlgKind::Edit, "", kBalanceEdit, 0, 0, 1, 1, {58, 53, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {88, 55, 10, 10}},
    {IDC_BALQ_END_MONTH, DlgKind::Edit, "", kBalanceEdit, 0, 0, 1, 1, {100, 53, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {120, 55, 10, 10}},
    {IDC_BALQ_END_DAY, DlgKind::Edit, "", kBalanceEdit, 0, 0, 1, 1, {132, 53, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {152, 55, 10, 10}},
    {-1, DlgKind::Static, "账户代码：", 0, 0, 0, 1, 1, {10, 84, 42, 10}},
    {IDC_BALQ_ACCOUNT, DlgKind::Edit, "", kBalanceEdit, 0, 0, 1, 1, {54, 82, 96, 13}},
    {IDC_BALQ_BROWSE, DlgKind::Button, "浏览...", WS_TABSTOP, 0, 0, 1, 1, {154, 81, 49, 14}},
    {-1, DlgKind::Group, "列出账户", 0, 0, 0, 1, 1, {7, 100, 94, 42}},
    {IDC_BALQ_NEXT_LEVEL, DlgKind::Radio, "下一级", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {14, 112, 80, 10}},
    {IDC_BALQ_ALL_LEVELS, DlgKind::Radio, "所有下级", 0, 0, 0, 1, 1, {14, 126, 80, 10}},
    {-1, DlgKind::Group, "表式", WS_GROUP, 0, 0, 1, 1, {109, 100, 94, 42}},
    {IDC_BALQ_BALANCE_TABLE, DlgKind::Radio, "余额表", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {116, 112, 80, 10}},
    {IDC_BALQ_TURNOVER_TABLE, DlgKind::Radio, "余额及发生额表", 0, 0, 0, 1, 1, {116, 126, 80, 10}},
    {IDC_BALQ_UNREVIEWED, DlgKind::Check, "&P.包含未复核凭证", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1,
     {10, 150, 90, 10}},
    {IDC_BALQ_OWN_BOOK, DlgKind::Check, "本账", WS_TABSTOP, 0, 0, 1, 1, {10, 150, 40, 10}},
    {IDC_BALQ_COUNTER, DlgKind::Check, "对方账户", WS_TABSTOP, 0, 0, 1, 1, {56, 150, 50, 10}},
    {IDC_BALQ_DROP_LEVEL, DlgKind::Check, "去掉期末余额平的账户", WS_TABSTOP, 0, 0, 1, 1, {10, 164, 110, 10}},
    {IDC_BALQ_DROP_QUIET, DlgKind::Check, "去掉零发生额的账户", WS_TABSTOP, 0, 0, 1, 1, {10, 178, 110, 10}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {153, 156, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {153, 174, 50, 14}},
};
// The right edge is 203 for the frames, the browse button and the two bottom buttons alike; a
// margin of 7 makes the width 210.
const DlgTemplate kBalanceQuery = {IDD_BALANCE_QUERY, "账簿余额发生额查询", WS_POPUP | WS_CAPTION | WS_SYSMENU, 210,
                                   196, kBalanceQueryItems, std::size(kBalanceQueryItems)};

}  // namespace

void InstallBalanceQueryResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("ledger balance query");
    // The item array is reached through the pointer inside kBalanceQuery, so registering the one
    // template covers its controls as well.
    r.Dialog(&kBalanceQuery);
}

}  // namespace vxres

// ---- The ledger record search's conditions (871) ----

#include "res/LedgerSearchResources.h"

namespace vxres {

namespace {

// The year is shown as text and cannot be edited, so the two month boxes lie within one year and a
// search across the turn of the year is not possible from here. The three direction radios form
// one set and the two sorting radios the next, because WS_GROUP stands on the first of each; the
// flag on the open button ends the second set. The frame around a set is decoration and does not
// separate the radios by itself.
const DlgItemTemplate kLedgerSearchItems[] = {
    {-1, DlgKind::Static, "&Z.摘要包含：", 0, 0, 0, 1, 1, {8, 10, 50, 10}},
    {IDC_LSEARCH_SUMMARY, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {60, 8, 170, 13}},
    {-1, DlgKind::Static, "&K.账户代码：", 0, 0, 0, 1, 1, {8, 28, 50, 10}},
    {IDC_LSEARCH_ACCOUNT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {60, 26, 110, 13}},
    {IDC_LSEARCH_BROWSE, DlgKind::Button, "浏览科目...", WS_TABSTOP, 0, 0, 1, 1, {174, 25, 56, 14}},
    {-1, DlgKind::Static, "&J.金额从：", 0, 0, 0, 1, 1, {8, 46, 50, 10}},
    {IDC_LSEARCH_FIRST_AMOUNT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {60, 44, 74, 13}},
    {-1, DlgKind::Static, "到", 0, 0, 0, 1, 1, {140, 46, 12, 10}},
    {IDC_LSEARCH_SECOND_AMOUNT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {156, 44, 74, 13}},
    {-1, DlgKind::Static, "&M.时间：", 0, 0, 0, 1, 1, {8, 64, 50, 10}},
    {IDC_LSEARCH_YEAR, DlgKind::Static, "", 0, 0, 0, 1, 1, {60, 64, 24, 10}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {86, 64, 10, 10}},
    {IDC_LSEARCH_FIRST_MONTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {100, 62, 20, 13}},
    {-1, DlgKind::Static, "月 至", 0, 0, 0, 1, 1, {124, 64, 20, 10}},
    {IDC_LSEARCH_LAST_MONTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {148, 62, 20, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {172, 64, 10, 10}},
    {-1, DlgKind::Group, "金额方向", 0, 0, 0, 1, 1, {8, 82, 130, 28}},
    {IDC_LSEARCH_DEBIT, DlgKind::Radio, "借方", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {14, 94, 36, 10}},
    {IDC_LSEARCH_CREDIT, DlgKind::Radio, "贷方", 0, 0, 0, 1, 1, {54, 94, 36, 10}},
    {IDC_LSEARCH_BOTH, DlgKind::Radio, "自动", 0, 0, 0, 1, 1, {94, 94, 36, 10}},
    {-1, DlgKind::Group, "排列顺序", 0, 0, 0, 1, 1, {144, 82, 86, 28}},
    {IDC_LSEARCH_BY_DATE, DlgKind::Radio, "按日期", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {150, 94, 38, 10}},
    {IDC_LSEARCH_BY_ACCOUNT, DlgKind::Radio, "按科目", 0, 0, 0, 1, 1, {190, 94, 38, 10}},
    {IDC_LSEARCH_OPEN, DlgKind::DefButton, "打开", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {118, 118, 54, 14}},
    {IDCANCEL, DlgKind::Button, "关闭", WS_TABSTOP, 0, 0, 1, 1, {176, 118, 54, 14}},
};
// Here the margin is 8 and not 7: the buttons end at x 230 and y 132, which gives 238 x 140.
const DlgTemplate kLedgerSearch = {IDD_LEDGER_SEARCH, "模糊账页条件", WS_POPUP | WS_CAPTION | WS_SYSMENU, 238, 140,
                                   kLedgerSearchItems, std::size(kLedgerSearchItems)};

}  // namespace

void InstallLedgerSearchResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("ledger record search");
    // The search window must have this registered before it is created, since the template is
    // found by IDD_LEDGER_SEARCH.
    r.Dialog(&kLedgerSearch);
}

}  // namespace vxres

// ---- The entry template dialogs (872, 873, 874) ----

#include "res/EntryTemplateResources.h"

namespace vxres {

namespace {

constexpr DWORD kTemplatePopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Shared by both lists of the template window. LVS_SHOWSELALWAYS keeps the selected row visible
// when the focus moves to the other list or to a button, so the user still sees which template the
// lines belong to.
constexpr DWORD kTemplateListStyle = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
constexpr DWORD kTemplateEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// The upper list holds templates and the lower one the lines of a template, with the heading
// between them. New, modify and delete exist once for both lists, so the marker has to show which
// one they act on. The lower list and the close button both end at y 246.
const DlgItemTemplate kEntryTemplateItems[] = {
    {IDC_TEMPLATE_MARKER, DlgKind::Picture, "", 0, 0, 0, 1, 1, {7, 7, 20, 18}},
    {IDC_TEMPLATE_LIST, DlgKind::ListCtrl, "", kTemplateListStyle, 0, 0, 1, 1, {32, 7, 330, 92}},
    {IDC_TEMPLATE_HEADING, DlgKind::Static, "", 0, 0, 0, 1, 1, {7, 104, 355, 10}},
    {IDC_TEMPLATE_LINE_LIST, DlgKind::ListCtrl, "", kTemplateListStyle, 0, 0, 1, 1, {7, 116, 355, 130}},
    {IDC_TEMPLATE_NEW, DlgKind::Button, "&A.新增", WS_TABSTOP, 0, 0, 1, 1, {368, 7, 50, 14}},
    {IDC_TEMPLATE_MODIFY, DlgKind::Button, "&M.修改", WS_TABSTOP, 0, 0, 1, 1, {368, 25, 50, 14}},
    {IDC_TEMPLATE_DELETE, DlgKind::Button, "&D.删除", WS_TABSTOP, 0, 0, 1, 1, {368, 43, 50, 14}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {368, 214, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {368, 232, 50, 14}},
};

// The sub-item check boxes take the ids IDC_TLINE_SUB1 to IDC_TLINE_SUB1 + 3, so these four
// numbers must stay free for them and code can reach box n as IDC_TLINE_SUB1 + n - 1. The unit box
// follows at the same spacing of 54 units but has a separate id, so a loop over the four must not
// run on to it. WS_GROUP on the first check box also closes the debit and credit pair before it.
const DlgItemTemplate kTemplateLineItems[] = {
    {-1, DlgKind::Static, "&1.序号：", 0, 0, 0, 1, 1, {7, 9, 42, 10}},
    {IDC_TLINE_NUMBER, DlgKind::Edit, "", kTemplateEdit, 0, 0, 1, 1, {52, 7, 30, 13}},
    {-1, DlgKind::Static, "&2.摘要：", 0, 0, 0, 1, 1, {7, 27, 42, 10}},
    {IDC_TLINE_SUMMARY, DlgKind::Edit, "", kTemplateEdit, 0, 0, 1, 1, {52, 25, 170, 13}},
    {-1, DlgKind::Static, "&3.科目：", 0, 0, 0, 1, 1, {7, 45, 42, 10}},
    {IDC_TLINE_ACCOUNT, DlgKind::Edit, "", kTemplateEdit, 0, 0, 1, 1, {52, 43, 218, 13}},
    {IDC_TLINE_PICK, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {274, 43, 16, 13}},
    {-1, DlgKind::Static, "&4.方向：", 0, 0, 0, 1, 1, {7, 63, 42, 10}},
    {IDC_TLINE_DEBIT, DlgKind::Radio, "借方", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {52, 63, 40, 10}},
    {IDC_TLINE_CREDIT, DlgKind::Radio, "贷方", 0, 0, 0, 1, 1, {96, 63, 40, 10}},
    {-1, DlgKind::Group, "若此科目按多维子目核算，则仅取在使用子目吗？", 0, 0, 0, 1, 1, {7, 78, 283, 28}},
    {IDC_TLINE_SUB1, DlgKind::Check, "子目1", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {14, 90, 46, 10}},
    {IDC_TLINE_SUB1 + 1, DlgKind::Check, "子目2", WS_TABSTOP, 0, 0, 1, 1, {68, 90, 46, 10}},
    {IDC_TLINE_SUB1 + 2, DlgKind::Check, "子目3", WS_TABSTOP, 0, 0, 1, 1, {122, 90, 46, 10}},
    {IDC_TLINE_SUB1 + 3, DlgKind::Check, "子目4", WS_TABSTOP, 0, 0, 1, 1, {176, 90, 46, 10}},
    {IDC_TLINE_UNIT, DlgKind::Check, "单位", WS_TABSTOP, 0, 0, 1, 1, {230, 90, 46, 10}},
    {-1, DlgKind::Static, "&5.金额取数公式：", 0, 0, 0, 1, 1, {7, 112, 120, 10}},
    {IDC_TLINE_AMOUNT, DlgKind::Edit, "", kTemplateEdit, 0, 0, 1, 1, {7, 123, 283, 13}},
    {-1, DlgKind::Static, "&6.数量或外币数取数公式：", 0, 0, 0, 1, 1, {7, 140, 120, 10}},
    {IDC_TLINE_QUANTITY, DlgKind::Edit, "", kTemplateEdit, 0, 0, 1, 1, {7, 151, 283, 13}},
    {IDC_TLINE_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {186, 171, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {240, 171, 50, 14}},
};

// The flag is picked from a list and cannot be typed, while number and name are free text. The
// number box accepts letters too, because ES_NUMBER is not set, so its content needs checking when
// it is read.
const DlgItemTemplate kTemplateHeaderItems[] = {
    {-1, DlgKind::Static, "模板序号：", 0, 0, 0, 1, 1, {7, 9, 44, 10}},
    {IDC_THEAD_NUMBER, DlgKind::Edit, "", kTemplateEdit, 0, 0, 1, 1, {54, 7, 30, 13}},
    {-1, DlgKind::Static, "模板名称：", 0, 0, 0, 1, 1, {7, 27, 44, 10}},
    {IDC_THEAD_NAME, DlgKind::Edit, "", kTemplateEdit, 0, 0, 1, 1, {54, 25, 120, 13}},
    {-1, DlgKind::Static, "取数标志：", 0, 0, 0, 1, 1, {7, 45, 44, 10}},
    {IDC_THEAD_FLAG, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1, {54, 43, 30, 120}},
    {IDC_THEAD_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {70, 66, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {124, 66, 50, 14}},
};

// Three windows that work together: the main one with both lists, the editor for a line and the
// editor for a template's heading data. They are registered in one go, so neither editor can be
// missing when the main window opens it.
const DlgTemplate kEntryTemplateTemplates[] = {
    {IDD_ENTRY_TEMPLATE, "模板及分录取数公式定义...", kTemplatePopup, 425, 253, kEntryTemplateItems,
     std::size(kEntryTemplateItems)},
    {IDD_TEMPLATE_LINE, "增加模板分录取数公式...", kTemplatePopup, 297, 192, kTemplateLineItems,
     std::size(kTemplateLineItems)},
    {IDD_TEMPLATE_HEADER, "增加自动凭证模板目录...", kTemplatePopup, 181, 87, kTemplateHeaderItems,
     std::size(kTemplateHeaderItems)},
};

// The marker of the active list: an arrow pointing up (templates) or down (lines).
QImage TemplateListMarker(bool lines) {
    // The picture is square, 29 x 29, because this arrow points up or down, while the currency
    // marker is a flat 29 x 16.
    QImage img(29, 29, QImage::Format_RGB32);
    img.fill(QColor(212, 208, 200));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Colour and direction change together: blue for the upper list, green for the lower one.
    // These are the same two colours that ActiveListMarker uses for its left and right list.
    p.setBrush(lines ? QColor(40, 120, 60) : QColor(30, 70, 150));
    // The tip lies at x 14.5, half of 29, so the arrow is centred; the shaft from 10 to 19 and the
    // head from 2 to 27 have the same middle.
    const QPointF up[] = {{14.5, 2}, {27, 14}, {19, 14}, {19, 27}, {10, 27}, {10, 14}, {2, 14}};
    // The up arrow turned over with y = 29 - y: the tip 2 becomes 27, the head's base 14 becomes
    // 15 and the shaft's end 27 becomes 2.
    const QPointF down[] = {{14.5, 27}, {27, 15}, {19, 15}, {19, 2}, {10, 2}, {10, 15}, {2, 15}};
    // Both arrays must keep seven points, as the count is given separately from the pointer.
    p.drawPolygon(lines ? down : up, 7);
    return img;
}
QImage TemplatesMarker() { return TemplateListMarker(false); }
QImage TemplateLinesMarker() { return TemplateListMarker(true); }

}  // namespace

void InstallEntryTemplateResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("ledger entry templates");
    for (const DlgTemplate& t : kEntryTemplateTemplates) r.Dialog(&t);
    // The two pictures have ids of their own although the window has a single marker item;
    // switching the active list means giving that item the other bitmap.
    r.Bitmap(IDB_TEMPLATES_ACTIVE, &TemplatesMarker);
    r.Bitmap(IDB_TEMPLATE_LINES_ACTIVE, &TemplateLinesMarker);
}

}  // namespace vxres

// ---- The voucher from an entry template (877) ----

#include "res/TemplateVoucherResources.h"

namespace vxres {

namespace {

// The pause choice is a radio button with no partner: WS_GROUP starts a set that contains no
// second radio, so picking another button cannot clear it. The list and the buttons both end at x
// 307, and a margin of 7 gives the width of 314.
const DlgItemTemplate kTemplateVoucherItems[] = {
    {IDC_TVOUCHER_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 7, 300, 118}},
    {IDC_TVOUCHER_PAUSE, DlgKind::Radio, "逐条暂停", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {9, 134, 70, 10}},
    {IDOK, DlgKind::DefButton, "开始(&S)", WS_TABSTOP, 0, 0, 1, 1, {176, 131, 62, 14}},
    {IDCANCEL, DlgKind::Button, "取消(&X)", WS_TABSTOP, 0, 0, 1, 1, {245, 131, 62, 14}},
};
const DlgTemplate kTemplateVoucher = {IDD_TEMPLATE_VOUCHER, "利用凭证分录模板生成凭证",
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU, 314, 152, kTemplateVoucherItems,
                                      std::size(kTemplateVoucherItems)};

}  // namespace

void InstallTemplateVoucherResources() {
    static bool done = false;
    if (done) return;
    done = true;
    // Registered apart from the entry template dialogs, so a window that shows both kinds has to
    // call both installers.
    ModuleResources r("voucher from template");
    r.Dialog(&kTemplateVoucher);
}

}  // namespace vxres

// ---- The interest table's conditions (866) and its posting (867) ----

#include "res/InterestResources.h"

namespace vxres {

namespace {

// Used by the tables of both interest dialogs, so a change of style here alters the posting dialog
// too.
constexpr DWORD kInterestEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// Three radio pairs follow one another, and each begins with WS_GROUP: method, balance side and
// account level. WS_GROUP on the check box for unreviewed vouchers closes the last pair. That
// check box shares its place at x 114, y 144 with the one for the own book, so they are
// alternatives, as in the balance query. The rate's label says per mille: an entry of 6 means
// 0.006, and the combo beside it tells what kind of rate it is.
const DlgItemTemplate kInterestItems[] = {
    {-1, DlgKind::Group, "计息时间", 0, 0, 0, 1, 1, {7, 6, 196, 52}},
    {-1, DlgKind::Static, "起息日：", 0, 0, 0, 1, 1, {14, 21, 40, 10}},
    {IDC_INT_START_YEAR, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {58, 19, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {88, 21, 10, 10}},
    {IDC_INT_START_MONTH, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {100, 19, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {120, 21, 10, 10}},
    {IDC_INT_START_DAY, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {132, 19, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {152, 21, 10, 10}},
    {-1, DlgKind::Static, "止息日：", 0, 0, 0, 1, 1, {14, 39, 40, 10}},
    {IDC_INT_END_YEAR, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {58, 37, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {88, 39, 10, 10}},
    {IDC_INT_END_MONTH, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {100, 37, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {120, 39, 10, 10}},
    {IDC_INT_END_DAY, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {132, 37, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {152, 39, 10, 10}},
    {-1, DlgKind::Static, "账户代码：", 0, 0, 0, 1, 1, {10, 66, 46, 10}},
    {IDC_INT_ACCOUNT, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {58, 64, 92, 13}},
    {IDC_INT_BROWSE, DlgKind::Button, "浏览...", WS_TABSTOP, 0, 0, 1, 1, {154, 63, 49, 14}},
    {-1, DlgKind::Static, "利率(‰)：", 0, 0, 0, 1, 1, {10, 84, 46, 10}},
    {IDC_INT_RATE, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {58, 82, 60, 13}},
    {IDC_INT_RATE_KIND, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1,
     {122, 82, 60, 80}},
    {-1, DlgKind::Group, "计息方法", 0, 0, 0, 1, 1, {7, 100, 96, 28}},
    {IDC_INT_EQUAL_MONTHS, DlgKind::Radio, "等月法", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {14, 112, 40, 10}},
    {IDC_INT_ACTUAL_DAYS, DlgKind::Radio, "实月法", 0, 0, 0, 1, 1, {56, 112, 40, 10}},
    {-1, DlgKind::Group, "余额方向", 0, 0, 0, 1, 1, {107, 100, 96, 28}},
    {IDC_INT_DEBIT, DlgKind::Radio, "借", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {114, 112, 30, 10}},
    {IDC_INT_CREDIT, DlgKind::Radio, "贷", 0, 0, 0, 1, 1, {150, 112, 30, 10}},
    {-1, DlgKind::Group, "账户", 0, 0, 0, 1, 1, {7, 132, 96, 28}},
    {IDC_INT_NEXT_LEVEL, DlgKind::Radio, "下一级", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {14, 144, 40, 10}},
    {IDC_INT_ALL_LEVELS, DlgKind::Radio, "所有下级", 0, 0, 0, 1, 1, {56, 144, 46, 10}},
    {-1, DlgKind::Group, "账簿记录状态", 0, 0, 0, 1, 1, {107, 132, 96, 28}},
    {IDC_INT_UNREVIEWED, DlgKind::Check, "&P.包含未复核凭证", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1,
     {114, 144, 86, 10}},
    {IDC_INT_OWN_BOOK, DlgKind::Check, "本账", WS_TABSTOP, 0, 0, 1, 1, {114, 144, 36, 10}},
    {IDC_INT_COUNTER, DlgKind::Check, "对方账户", WS_TABSTOP, 0, 0, 1, 1, {152, 144, 48, 10}},
    {IDC_INT_REMOVE_ZERO, DlgKind::Check, "去掉利息为零的账户", WS_TABSTOP, 0, 0, 1, 1, {10, 166, 110, 10}},
    {IDC_INT_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {97, 182, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {153, 182, 50, 14}},
};
const DlgTemplate kInterest = {IDD_INTEREST, "Vexlor软件(利息计算)", WS_POPUP | WS_CAPTION | WS_SYSMENU, 210, 204,
                               kInterestItems, std::size(kInterestItems)};

// Asks for the posting date and the summary text alone; the account and the interest are not asked
// for again, so they have to come from the code that opens it.
const DlgItemTemplate kInterestPostItems[] = {
    {-1, DlgKind::Static, "记账日期:", 0, 0, 0, 1, 1, {10, 12, 40, 10}},
    {IDC_INTP_YEAR, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {54, 10, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {84, 12, 10, 10}},
    {IDC_INTP_MONTH, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {96, 10, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {116, 12, 10, 10}},
    {IDC_INTP_DAY, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {128, 10, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {148, 12, 10, 10}},
    {-1, DlgKind::Static, "摘    要:", 0, 0, 0, 1, 1, {10, 32, 40, 10}},
    {IDC_INTP_SUMMARY, DlgKind::Edit, "", kInterestEdit, 0, 0, 1, 1, {54, 30, 146, 13}},
    {IDC_INTP_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {94, 52, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {150, 52, 50, 14}},
};
// Width 210 as in the conditions dialog, but the buttons end at x 200, which leaves a margin of 10
// that matches the labels starting at x 10.
const DlgTemplate kInterestPost = {IDD_INTEREST_POST, "Vexlor软件(利息记账)", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   210, 74, kInterestPostItems, std::size(kInterestPostItems)};

}  // namespace

void InstallInterestResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("ledger interest");
    // The conditions and the posting dialog are separate constants and not an array, so a third
    // interest dialog needs a line of its own here.
    r.Dialog(&kInterest);
    r.Dialog(&kInterestPost);
}

}  // namespace vxres
