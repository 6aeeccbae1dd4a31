#pragma once
// CQxvdApp: the product application. It names the product (code 25, edition
// "企业", year files "*.zpf", internal name "Qxvd"), adds 24 to the base build
// number, and creates the five module descriptors in their fixed order —
// inventory, general ledger, cashier book, reports, payroll — which is the order
// of the module tabs and of every question asked of all modules. It also hands
// system administration's services to the application.
//
// The program has one application object; tests make their own, one at a time.

#include "admin/ui/AdminServices.h"
#include "app/QxWinApp.h"

class CQxvdApp : public CQxWinApp {
    DECLARE_DYNAMIC(CQxvdApp)
public:
    CQxvdApp();
    ~CQxvdApp() override;

    void SetProductNames() override;
    void RegisterModules() override;
    int GetBuildNumber() override;

private:
    CAdminServices m_adminServices;
};
