#pragma once
// CQxvdApp: the product application. It names the product (code 25, edition
// "企业", year files "*.zpf", internal name "Qxvd"), adds 24 to the base build
// number, and creates the five module descriptors in their fixed order —
// inventory, general ledger, cashier book, reports, payroll — which is the order
// of the module tabs and of every question asked of all modules. It also hands
// system administration's services to the application.
//
// It answers the commands of the modules' settings menus (ledger 309, cashier
// book 310, payroll 313, inventory 314): each opens one set-up dialog, modal
// and without a parent, on the open year database, under its enabling rule
// (the operator's rights; the payroll set-up, the inventory data formats and
// costing method only while no document window is active). Command 43119
// edits the ledger's entry-template variables (module 1, list 0) on a copy and
// saves and logs them (entry 107) only when the copy came back changed.
//
// The program has one application object; tests make their own, one at a time.

#include "admin/ui/AdminServices.h"
#include "app/QxWinApp.h"

class CCmdUI;

class CQxvdApp : public CQxWinApp {
    DECLARE_DYNAMIC(CQxvdApp)
public:
    CQxvdApp();
    ~CQxvdApp() override;

    void SetProductNames() override;
    void RegisterModules() override;
    int GetBuildNumber() override;

protected:
    void OnCurrency();
    void OnLedgerAccounts();
    void OnLedgerOpening();
    void OnVoucherClasses();
    void OnEntryTemplates();
    void OnEntryVariables();
    void OnMonthEnd();
    void OnDepreciation();
    void OnCashAccounts();
    void OnCashOpening();
    void OnPayFormats();
    void OnPayEmployees();
    void OnPayCodeLength();
    void OnPayCopyMonth();
    void OnWarehouses();
    void OnGoodsCatalog();
    void OnGoodsOpening();
    void OnGoodsFormats();
    void OnGoodsMethod();
    void OnUpdateCurrency(CCmdUI* pCmdUI);
    void OnUpdateLedgerOpening(CCmdUI* pCmdUI);
    void OnUpdateVoucherClasses(CCmdUI* pCmdUI);
    void OnUpdateEntryTemplates(CCmdUI* pCmdUI);
    void OnUpdateEntryVariables(CCmdUI* pCmdUI);
    void OnUpdateMonthEnd(CCmdUI* pCmdUI);
    void OnUpdateDepreciation(CCmdUI* pCmdUI);
    void OnUpdateCashOpening(CCmdUI* pCmdUI);
    void OnUpdatePayFormats(CCmdUI* pCmdUI);
    void OnUpdatePayEmployees(CCmdUI* pCmdUI);
    void OnUpdatePayCodeLength(CCmdUI* pCmdUI);
    void OnUpdatePayCopyMonth(CCmdUI* pCmdUI);
    void OnUpdateWarehouses(CCmdUI* pCmdUI);
    void OnUpdateGoodsCatalog(CCmdUI* pCmdUI);
    void OnUpdateGoodsOpening(CCmdUI* pCmdUI);
    void OnUpdateGoodsFormats(CCmdUI* pCmdUI);
    void OnUpdateGoodsMethod(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The account directory of the ledger or the cashier book, as set-up opens it.
    void RunAccountDirectory(BOOL bLedger, BOOL bOpening);
    // The inventory catalogue, as set-up opens it.
    void RunGoodsCatalog(BOOL bOpening);

    CAdminServices m_adminServices;
};
