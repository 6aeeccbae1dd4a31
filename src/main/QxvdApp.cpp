/*
 * Supplies the application base class with the product's names, its modules and the administration
 * services.
 */
#include "main/QxvdApp.h"

#include "cashbook/ui/XmDataType.h"
#include "inventory/module/ui/ChDataType.h"
#include "ledger/module/ui/ZwDataType.h"
#include "payroll/ui/GzDataType.h"
#include "report/designer/ui/BbDataType.h"

// Hands out the address of a member, so the services are reachable only while this object lives.
CQxvdApp::CQxvdApp() { SetAdminServices(&m_adminServices); }

// Withdraws the pointer before the member it refers to is destroyed.
CQxvdApp::~CQxvdApp() { SetAdminServices(nullptr); }

void CQxvdApp::SetProductNames() {
    m_nProductCode = 25;
    m_strEditionLabel = "企业";
    m_strDataExtension = "zpf";
    m_strFileDescription = "Vexlor财务数据文件";
    m_strInternalName = "Qxvd";
    m_strProductName = "Vexlor财务软件";
}

void CQxvdApp::RegisterModules() {
    // The sequence of these calls sets the module order; keep it when adding one.
    InitializeDataType(std::make_unique<CChDataType>());
    InitializeDataType(std::make_unique<CZwDataType>());
    InitializeDataType(std::make_unique<CXmDataType>());
    InitializeDataType(std::make_unique<CBbDataType>());
    InitializeDataType(std::make_unique<CGzDataType>());
}

int CQxvdApp::GetBuildNumber() { return CQxWinApp::GetBuildNumber() + 24; }

IMPLEMENT_DYNAMIC(CQxvdApp, CQxWinApp)
