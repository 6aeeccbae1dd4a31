// Resources of the cashier book: its settings menu, its keys and its dialogs
// (the conditions of the reconciliation statement, the day and the account
// of the entry pages).
#include <iterator>

#include "platform/win/Resources.h"
#include "res/CashbookResources.h"
#include "res/DocumentToolBar.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"
#include "res/ResourceIds.h"

namespace vxres {

namespace {

// The first number of an entry is its depth: entries at 1 belong to the nearest entry at 0 above
// them, so the order of the rows builds the menu. A command moved above the popup row would lose
// its parent.
const vx::win::MenuItemTemplate kCashbookSettingsItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_CASHBOOK_ACCOUNTS, "设置账户..."},
    {1, 0, ID_CASHBOOK_OPENING, "年初账户余额..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_CURRENCY, "外币账户设置..."},
};
// The menu has the same number as the tool bar, the picture strip and the accelerator table of the
// cashier book. Resources are told apart by type as well as number, so the four do not collide.
const vx::win::MenuTemplate kCashbookSettings = {IDR_CASHBOOK, kCashbookSettingsItems, std::size(kCashbookSettingsItems)};

// The document frames of the cashier book (entry pages, statements and the
// books it shares with the ledger) dock this bar: a frame without it cannot be made.
const vx::win::ToolBarTemplate kCashbookToolBar = DocumentToolBar(IDR_CASHBOOK);

// The interest table's window: the module's settings, then 利息 with 记账, which its context
// menu also holds; its bar is the document bar with 记账 after the calculator.
const vx::win::MenuItemTemplate kInterestMenuItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_CASHBOOK_ACCOUNTS, "设置账户..."},
    {0, MF_POPUP, 0, "利息(&I)"},
    {1, 0, ID_INTEREST_POST, "记账"},
};
// Traced by depth, the four entries give two popups with one command each: the accounts command
// under 设置, the posting command under 利息.
const vx::win::MenuTemplate kInterestMenu = {IDR_CASHBOOK_INTEREST, kInterestMenuItems, std::size(kInterestMenuItems)};
// A zero is a gap between groups, not a command: the twelve entries are eight commands and four
// gaps. ID_INTEREST_POST is the command of the menu too, so button and menu entry reach the same
// handler.
constexpr UINT kInterestToolButtons[] = {ID_FILE_SAVE,  0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_PRINT,
                                         ID_FILE_PRINT_PREVIEW, 0, ID_CALCULATOR, 0, ID_INTEREST_POST};
// The count covers the gaps as well, twelve here and not eight.
const vx::win::ToolBarTemplate kInterestToolBar = {IDR_CASHBOOK_INTEREST, 16, 15, kInterestToolButtons,
                                                   std::size(kInterestToolButtons)};

// F2 activates the current cell; Ctrl+PageUp and Ctrl+PageDown step to the day before and after;
// Ctrl+P prints, as the file menu of every document window says.
const vx::win::AccelTemplate kCashbookAccelEntries[] = {
    {0, VK_F2, 43201},
    {vx::win::FCONTROL, VK_PRIOR, 43012},
    {vx::win::FCONTROL, VK_NEXT, 43013},
    {vx::win::FCONTROL, 'P', ID_FILE_PRINT},
};
// std::size takes the count from the array, so a new key needs only its row.
const vx::win::AccelTableTemplate kCashbookAccel = {IDR_CASHBOOK, kCashbookAccelEntries,
                                                    std::size(kCashbookAccelEntries)};
// Uses the same key rows as the cashier book under a second number. A key added or changed there
// therefore changes in the interest window as well, and a key meant for one window alone needs a
// table of its own.
const vx::win::AccelTableTemplate kInterestAccel = {IDR_CASHBOOK_INTEREST, kCashbookAccelEntries,
                                                    std::size(kCashbookAccelEntries)};

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

// Shared by the typed fields of all four dialogs below, so a change here reaches each of them. It
// does not restrict input to digits: years, months and days come back as text that the dialogs
// have to convert.
constexpr DWORD kReconcileEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// Tab follows the order of the rows: start date, end date, account, browse, balance, then the
// buttons. Insert a new field where it should be reached, not at the end. Captions have the id -1
// because no code needs to address them. They sit 2 units below the top of their edits (21 against
// 19), which centres a 10-unit text on a 13-unit box.
const DlgItemTemplate kReconcileItems[] = {
    {-1, DlgKind::Group, "时间范围", 0, 0, 0, 1, 1, {7, 6, 196, 52}},
    {-1, DlgKind::Static, "起始时间：", 0, 0, 0, 1, 1, {14, 21, 42, 10}},
    {IDC_XMR_START_YEAR, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {58, 19, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {88, 21, 10, 10}},
    {IDC_XMR_START_MONTH, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {100, 19, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {120, 21, 10, 10}},
    {IDC_XMR_START_DAY, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {132, 19, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {152, 21, 10, 10}},
    {-1, DlgKind::Static, "终止时间：", 0, 0, 0, 1, 1, {14, 39, 42, 10}},
    {IDC_XMR_END_YEAR, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {58, 37, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {88, 39, 10, 10}},
    {IDC_XMR_END_MONTH, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {100, 37, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {120, 39, 10, 10}},
    {IDC_XMR_END_DAY, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {132, 37, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {152, 39, 10, 10}},
    {-1, DlgKind::Static, "账户代码：", 0, 0, 0, 1, 1, {10, 68, 46, 10}},
    {IDC_XMR_ACCOUNT, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {58, 66, 92, 13}},
    {IDC_XMR_BROWSE, DlgKind::Button, "浏览...", WS_TABSTOP, 0, 0, 1, 1, {154, 65, 49, 14}},
    {-1, DlgKind::Static, "对方余额：", 0, 0, 0, 1, 1, {10, 86, 46, 10}},
    {IDC_XMR_BALANCE, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {58, 84, 92, 13}},
    {IDC_XMR_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {97, 106, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {153, 106, 50, 14}},
};
// The group box, the browse button and the cancel button all end at x = 203 (7 + 196, 154 + 49,
// 153 + 50), leaving 7 units of the 210.
const DlgTemplate kReconcile = {IDD_XM_RECONCILE, "Vexlor软件(余额调节)", WS_POPUP | WS_CAPTION | WS_SYSMENU, 210, 128,
                                kReconcileItems, std::size(kReconcileItems)};

// Asks for a year, a month and one account but no day, the counterpart of the by-date dialog,
// which asks for a full date and no account.
const DlgItemTemplate kByAccountItems[] = {
    {-1, DlgKind::Static, "年份：", 0, 0, 0, 1, 1, {10, 12, 40, 10}},
    {IDC_XMA_YEAR, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {52, 10, 28, 13}},
    {-1, DlgKind::Static, "月份：", 0, 0, 0, 1, 1, {90, 12, 30, 10}},
    {IDC_XMA_MONTH, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {122, 10, 18, 13}},
    {-1, DlgKind::Static, "账户代码：", 0, 0, 0, 1, 1, {10, 32, 42, 10}},
    {IDC_XMA_ACCOUNT, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {52, 30, 96, 13}},
    {IDC_XMA_BROWSE, DlgKind::Button, "浏览...", WS_TABSTOP, 0, 0, 1, 1, {152, 29, 49, 14}},
    {IDC_XMA_READ_ONLY, DlgKind::Check, "只读打开", WS_TABSTOP, 0, 0, 1, 1, {10, 52, 60, 10}},
    {IDC_XMA_OPEN, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {96, 70, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {152, 70, 50, 14}},
};
// The default button has its own id, IDC_XMA_OPEN, so Enter does not arrive as IDOK and the
// handler must be bound to that id.
const DlgTemplate kByAccount = {IDD_XM_BY_ACCOUNT, "按账户录入数据", WS_POPUP | WS_CAPTION | WS_SYSMENU, 210, 92,
                                kByAccountItems, std::size(kByAccountItems)};

// The read-only box and the open button have ids separate from those of the by-account dialog,
// although their texts are the same; code for one dialog cannot address the controls of the other
// by its own constants.
const DlgItemTemplate kByDateItems[] = {
    {-1, DlgKind::Static, "年：", 0, 0, 0, 1, 1, {10, 12, 20, 10}},
    {IDC_XMD_YEAR, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {32, 10, 28, 13}},
    {-1, DlgKind::Static, "月：", 0, 0, 0, 1, 1, {66, 12, 20, 10}},
    {IDC_XMD_MONTH, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {88, 10, 18, 13}},
    {-1, DlgKind::Static, "日：", 0, 0, 0, 1, 1, {112, 12, 20, 10}},
    {IDC_XMD_DAY, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {134, 10, 18, 13}},
    {IDC_XMD_READ_ONLY, DlgKind::Check, "只读打开", WS_TABSTOP, 0, 0, 1, 1, {10, 32, 60, 10}},
    {IDC_XMD_OPEN, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {46, 50, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {102, 50, 50, 14}},
};
// Both edges keep 8 units free: cancel ends at 102 + 50 = 152 of 160 across and at 50 + 14 = 64 of
// 72 down.
const DlgTemplate kByDate = {IDD_XM_BY_DATE, "按日期录入数据", WS_POPUP | WS_CAPTION | WS_SYSMENU, 160, 72,
                             kByDateItems, std::size(kByDateItems)};

// The ledger and cashier blocks have the same layout 50 units apart: the code edits stand at 38
// and 88, the check boxes at 56 and 106. Move a control in both or they no longer match. The name
// edits are read-only and have no WS_TABSTOP, so Tab goes from the code straight to its browse
// button. The month is a pure drop-down list, which rules out typed values; its height of 120
// includes the opened list, not just the closed box.
const DlgItemTemplate kCompareItems[] = {
    {-1, DlgKind::Static, "月份：", 0, 0, 0, 1, 1, {10, 10, 40, 10}},
    {IDC_XMC_MONTH, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1, {62, 8, 50, 120}},
    {-1, DlgKind::Group, "会计账", 0, 0, 0, 1, 1, {7, 26, 236, 46}},
    {-1, DlgKind::Static, "科目：", 0, 0, 0, 1, 1, {14, 40, 40, 10}},
    {IDC_XMC_LEDGER_CODE, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {56, 38, 60, 13}},
    {IDC_XMC_LEDGER_NAME, DlgKind::Edit, "", ES_AUTOHSCROLL | ES_READONLY, 0, 0, 1, 1, {118, 38, 100, 13}},
    {IDC_XMC_LEDGER_BROWSE, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {220, 38, 16, 13}},
    {IDC_XMC_UNREVIEWED, DlgKind::Check, "包含未复核凭证", WS_TABSTOP, 0, 0, 1, 1, {56, 56, 100, 10}},
    {-1, DlgKind::Group, "出纳账", 0, 0, 0, 1, 1, {7, 76, 236, 46}},
    {-1, DlgKind::Static, "账户：", 0, 0, 0, 1, 1, {14, 90, 40, 10}},
    {IDC_XMC_CASH_CODE, DlgKind::Edit, "", kReconcileEdit, 0, 0, 1, 1, {56, 88, 60, 13}},
    {IDC_XMC_CASH_NAME, DlgKind::Edit, "", ES_AUTOHSCROLL | ES_READONLY, 0, 0, 1, 1, {118, 88, 100, 13}},
    {IDC_XMC_CASH_BROWSE, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {220, 88, 16, 13}},
    {IDC_XMC_UNREACHED, DlgKind::Check, "包含未达账", WS_TABSTOP, 0, 0, 1, 1, {56, 106, 100, 10}},
    {IDC_XMC_ONLY_DIFFERENCES, DlgKind::Check, "&P.仅列出有差异的内容", WS_TABSTOP, 0, 0, 1, 1, {10, 128, 120, 10}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {136, 146, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {192, 146, 50, 14}},
};
// Unlike the three dialogs above, this one confirms with the standard IDOK, so its Enter key and
// its open button arrive as IDOK.
const DlgTemplate kCompare = {IDD_XM_COMPARE, "会计与出纳对账单", WS_POPUP | WS_CAPTION | WS_SYSMENU, 250, 168,
                              kCompareItems, std::size(kCompareItems)};

}  // namespace

// Hands over two window sets, each with menu, tool bar, picture strip and accelerators under one
// number, and then the four dialogs. There is no flag for an earlier call here, so every call goes
// through all twelve registrations.
void InstallCashbookResources() {
    // One object takes all registrations of the module. The tables it is given by address have
    // static storage and outlive it.
    ModuleResources r("cashbook");
    r.Menu(&kCashbookSettings);
    r.ToolBar(&kCashbookToolBar);
    r.Bitmap(IDR_CASHBOOK, &DocumentToolStrip);
    r.Accelerators(&kCashbookAccel);
    r.Menu(&kInterestMenu);
    r.ToolBar(&kInterestToolBar);
    // The interest bar has its own strip because its buttons differ from the document bar's;
    // change the button table and this strip together.
    r.Bitmap(IDR_CASHBOOK_INTEREST, &InterestToolStrip);
    r.Accelerators(&kInterestAccel);
    r.Dialog(&kReconcile);
    r.Dialog(&kByAccount);
    r.Dialog(&kByDate);
    r.Dialog(&kCompare);
}

}  // namespace vxres
