// The set-up commands of the modules' settings menus (CQxvdApp's message map).
#include "admin/ui/VariableTableDlg.h"
#include "app/OperationLog.h"
#include "app/Rights.h"
#include "formula/FormulaVarTable.h"
#include "inventory/catalogue/ui/ChCatalogDlg.h"
#include "inventory/catalogue/ui/ChFormatDlg.h"
#include "inventory/catalogue/ui/ChMethodDlg.h"
#include "inventory/catalogue/ui/ChWarehouseListDlg.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/accounts/ui/CurrencyDlg.h"
#include "ledger/vouchers/ui/DepreciationDlg.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "ledger/vouchers/ui/MonthEndDlg.h"
#include "ledger/vouchers/ui/VoucherClassDlg.h"
#include "main/QxvdApp.h"
#include "payroll/ui/GzCodeLengthDlg.h"
#include "payroll/ui/GzCopyMonthDlg.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzFormatItemDlg.h"
#include "platform/win/CmdUI.h"

namespace {

// Commands of the settings menus.
enum : UINT {
    // Menu items send these numbers, so a value changed here must change in the menus too.
    ID_CURRENCY = 43501,
    ID_LEDGER_ACCOUNTS = 43502,
    ID_LEDGER_OPENING = 43503,
    ID_VOUCHER_CLASSES = 43504,
    ID_ENTRY_TEMPLATES = 43505,
    ID_MONTH_END = 43506,
    ID_CASH_ACCOUNTS = 43507,
    ID_CASH_OPENING = 43508,
    ID_ENTRY_VARIABLES = 43119,
    ID_DEPRECIATION = 43714,
    ID_PAY_CODE_LENGTH = 44101,
    ID_PAY_FORMATS = 44102,
    ID_PAY_EMPLOYEES = 44103,
    ID_PAY_COPY_MONTH = 44106,
    ID_WAREHOUSES = 44201,
    ID_GOODS_CATALOG = 44202,
    // Has no handler of its own: the map binds it to OnLedgerAccounts, so the inventory menu opens
    // the same directory as 43502.
    ID_GOODS_ACCOUNTS = 44203,
    ID_GOODS_OPENING = 44207,
    ID_GOODS_FORMATS = 44208,
    ID_GOODS_METHOD = 44210,
};

// The ledger's log operation of the entry-template variable table (entry 107).
constexpr int kLedgerModule = 1;
constexpr int kEntryVariablesOperation = 7;
// Module numbers as HasModuleRight takes them, together with a two-digit right inside the module;
// HasRight takes one four-digit code instead.
constexpr int kPayrollModule = 6;
constexpr int kInventoryModule = 7;

}  // namespace

// The command handlers test no rights themselves; a limit lies in the ON_UPDATE_COMMAND_UI entry,
// so a restricted command needs both entries. The three account directory commands (43502, 43507
// and 44203) have no update entry and therefore no enabling rule here.
BEGIN_MESSAGE_MAP(CQxvdApp, CQxWinApp)
    ON_COMMAND(ID_CURRENCY, OnCurrency)
    ON_UPDATE_COMMAND_UI(ID_CURRENCY, OnUpdateCurrency)
    ON_COMMAND(ID_LEDGER_ACCOUNTS, OnLedgerAccounts)
    ON_COMMAND(ID_LEDGER_OPENING, OnLedgerOpening)
    ON_UPDATE_COMMAND_UI(ID_LEDGER_OPENING, OnUpdateLedgerOpening)
    ON_COMMAND(ID_VOUCHER_CLASSES, OnVoucherClasses)
    ON_UPDATE_COMMAND_UI(ID_VOUCHER_CLASSES, OnUpdateVoucherClasses)
    ON_COMMAND(ID_ENTRY_TEMPLATES, OnEntryTemplates)
    ON_UPDATE_COMMAND_UI(ID_ENTRY_TEMPLATES, OnUpdateEntryTemplates)
    ON_COMMAND(ID_ENTRY_VARIABLES, OnEntryVariables)
    ON_UPDATE_COMMAND_UI(ID_ENTRY_VARIABLES, OnUpdateEntryVariables)
    ON_COMMAND(ID_MONTH_END, OnMonthEnd)
    ON_UPDATE_COMMAND_UI(ID_MONTH_END, OnUpdateMonthEnd)
    ON_COMMAND(ID_DEPRECIATION, OnDepreciation)
    ON_UPDATE_COMMAND_UI(ID_DEPRECIATION, OnUpdateDepreciation)
    ON_COMMAND(ID_CASH_ACCOUNTS, OnCashAccounts)
    ON_COMMAND(ID_CASH_OPENING, OnCashOpening)
    ON_UPDATE_COMMAND_UI(ID_CASH_OPENING, OnUpdateCashOpening)
    ON_COMMAND(ID_PAY_FORMATS, OnPayFormats)
    ON_UPDATE_COMMAND_UI(ID_PAY_FORMATS, OnUpdatePayFormats)
    ON_COMMAND(ID_PAY_EMPLOYEES, OnPayEmployees)
    ON_UPDATE_COMMAND_UI(ID_PAY_EMPLOYEES, OnUpdatePayEmployees)
    ON_COMMAND(ID_PAY_CODE_LENGTH, OnPayCodeLength)
    ON_UPDATE_COMMAND_UI(ID_PAY_CODE_LENGTH, OnUpdatePayCodeLength)
    ON_COMMAND(ID_PAY_COPY_MONTH, OnPayCopyMonth)
    ON_UPDATE_COMMAND_UI(ID_PAY_COPY_MONTH, OnUpdatePayCopyMonth)
    ON_COMMAND(ID_WAREHOUSES, OnWarehouses)
    ON_UPDATE_COMMAND_UI(ID_WAREHOUSES, OnUpdateWarehouses)
    ON_COMMAND(ID_GOODS_CATALOG, OnGoodsCatalog)
    ON_UPDATE_COMMAND_UI(ID_GOODS_CATALOG, OnUpdateGoodsCatalog)
    ON_COMMAND(ID_GOODS_ACCOUNTS, OnLedgerAccounts)
    ON_COMMAND(ID_GOODS_OPENING, OnGoodsOpening)
    ON_UPDATE_COMMAND_UI(ID_GOODS_OPENING, OnUpdateGoodsOpening)
    ON_COMMAND(ID_GOODS_FORMATS, OnGoodsFormats)
    ON_UPDATE_COMMAND_UI(ID_GOODS_FORMATS, OnUpdateGoodsFormats)
    ON_COMMAND(ID_GOODS_METHOD, OnGoodsMethod)
    ON_UPDATE_COMMAND_UI(ID_GOODS_METHOD, OnUpdateGoodsMethod)
END_MESSAGE_MAP()

// ---- Enabling rules ----

void CQxvdApp::OnUpdateCurrency(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0002")); }
void CQxvdApp::OnUpdateLedgerOpening(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0112")); }
void CQxvdApp::OnUpdateVoucherClasses(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0120")); }
void CQxvdApp::OnUpdateEntryTemplates(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0121")); }
void CQxvdApp::OnUpdateEntryVariables(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0123")); }
void CQxvdApp::OnUpdateMonthEnd(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0119")); }
void CQxvdApp::OnUpdateDepreciation(CCmdUI* pCmdUI) { pCmdUI->Enable(HasModuleRight(kLedgerModule, "31")); }
void CQxvdApp::OnUpdateCashOpening(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0212")); }

// Both conditions must hold: an operator who has right "01" still finds the command disabled while
// a document window is active. The other three payroll rules work the same way with their own
// right.
void CQxvdApp::OnUpdatePayFormats(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasModuleRight(kPayrollModule, "01") && !HasActiveChild());
}
void CQxvdApp::OnUpdatePayEmployees(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasModuleRight(kPayrollModule, "02") && !HasActiveChild());
}
void CQxvdApp::OnUpdatePayCodeLength(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasModuleRight(kPayrollModule, "03") && !HasActiveChild());
}
void CQxvdApp::OnUpdatePayCopyMonth(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasModuleRight(kPayrollModule, "07") && !HasActiveChild());
}
// Warehouses, catalogue and opening figures ask for the right alone, so they stay available beside
// an active document window, unlike the formats and the costing method.
void CQxvdApp::OnUpdateWarehouses(CCmdUI* pCmdUI) { pCmdUI->Enable(HasModuleRight(kInventoryModule, "01")); }
void CQxvdApp::OnUpdateGoodsCatalog(CCmdUI* pCmdUI) { pCmdUI->Enable(HasModuleRight(kInventoryModule, "02")); }
void CQxvdApp::OnUpdateGoodsOpening(CCmdUI* pCmdUI) { pCmdUI->Enable(HasModuleRight(kInventoryModule, "05")); }
void CQxvdApp::OnUpdateGoodsFormats(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!HasActiveChild() && HasModuleRight(kInventoryModule, "06"));
}
// Depends only on the document windows; no operator right enters this rule.
void CQxvdApp::OnUpdateGoodsMethod(CCmdUI* pCmdUI) { pCmdUI->Enable(!HasActiveChild()); }

// ---- Commands ----

void CQxvdApp::RunAccountDirectory(BOOL bLedger, BOOL bOpening) {
    // The first argument picks the directory, 1 for the ledger and 0 for the cashier book, and the
    // last one picks opening figures. OnCashOpening passes FALSE and TRUE, which gives 0 and TRUE
    // here. Both flags are plain BOOLs, so swapping them at a call compiles and opens the wrong
    // directory.
    CAccountDirDlg(bLedger ? 1 : 0, GetCurrentDatabase(), 0, CString(), FALSE, bOpening).DoModal();
}

void CQxvdApp::RunGoodsCatalog(BOOL bOpening) {
    // Only the sixth argument varies between the two callers: FALSE for the catalogue, TRUE for
    // the opening figures. The neighbouring BOOL arguments stay FALSE, so mind the position when
    // editing.
    CChCatalogDlg(GetCurrentDatabase(), 0, CString(), CString(), FALSE, bOpening, FALSE).DoModal();
}

// These handlers build the dialog as a temporary, which lives until DoModal has returned. The
// result is dropped and nothing is saved afterwards, so a dialog must store its own changes. The
// database is fetched at the time of the command, so no handler keeps a pointer to a year file
// that has since been closed.
void CQxvdApp::OnCurrency() { CCurrencyDlg(GetCurrentDatabase()).DoModal(); }
void CQxvdApp::OnLedgerAccounts() { RunAccountDirectory(TRUE, FALSE); }
void CQxvdApp::OnLedgerOpening() { RunAccountDirectory(TRUE, TRUE); }
void CQxvdApp::OnVoucherClasses() { CVoucherClassDlg(GetCurrentDatabase()).DoModal(); }
void CQxvdApp::OnEntryTemplates() { CEntryTemplateDlg(GetCurrentDatabase(), FALSE).DoModal(); }
void CQxvdApp::OnMonthEnd() { CMonthEndDlg(GetCurrentDatabase()).DoModal(); }
// Passes the current month by the computer's clock as two digits, "03" in March.
void CQxvdApp::OnDepreciation() { CDepreciationDlg(GetCurrentDatabase(), FormatNow("%m")).DoModal(); }
void CQxvdApp::OnCashAccounts() { RunAccountDirectory(FALSE, FALSE); }
void CQxvdApp::OnCashOpening() { RunAccountDirectory(FALSE, TRUE); }
void CQxvdApp::OnPayFormats() { CGzFormatItemDlg(GetCurrentDatabase()).DoModal(); }
void CQxvdApp::OnPayEmployees() { CGzDeptEmployeeDlg(GetCurrentDatabase()).DoModal(); }
void CQxvdApp::OnPayCodeLength() { CGzCodeLengthDlg(GetCurrentDatabase()).DoModal(); }
void CQxvdApp::OnPayCopyMonth() { CGzCopyMonthDlg(GetCurrentDatabase()).DoModal(); }
void CQxvdApp::OnWarehouses() { CChWarehouseListDlg(GetCurrentDatabase()).DoModal(); }
void CQxvdApp::OnGoodsCatalog() { RunGoodsCatalog(FALSE); }
void CQxvdApp::OnGoodsOpening() { RunGoodsCatalog(TRUE); }
void CQxvdApp::OnGoodsFormats() { CChFormatDlg(GetCurrentDatabase()).DoModal(); }
void CQxvdApp::OnGoodsMethod() { CChMethodDlg(GetCurrentDatabase()).DoModal(); }

void CQxvdApp::OnEntryVariables() {
    CFormulaVarTable stored;
    // Module and list number say which table is meant, so they are set before Load.
    stored.nSoft = kLedgerModule;
    stored.nNo = 0;
    stored.Load(GetCurrentDatabase());
    CVariableTableDlg dialog(stored);
    // Leaves without saving or logging when the dialog was cancelled, or when it was confirmed
    // with a table equal to the loaded one. For that comparison stored must stay as loaded, so the
    // edits go into a separate table below.
    if (dialog.DoModal() != IDOK || dialog.GetTable() == stored) return;
    CFormulaVarTable edited = dialog.GetTable();
    // Sets the module and list number again, so that Save addresses the ledger's list 0 whatever
    // the table from the dialog carries in these fields.
    edited.nSoft = kLedgerModule;
    edited.nNo = 0;
    edited.Save(GetCurrentDatabase());
    // Creating the temporary is what makes the log entry. It stands after Save, so an exception
    // thrown there leaves no entry for a change that was not stored.
    COperationLog(kLedgerModule, kEntryVariablesOperation, "修改分录模板变量表");
}
