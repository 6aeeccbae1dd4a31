#pragma once
// CChDataType: the inventory module's descriptor: module number 7, menu and
// templates under resource 314, tab label "存货". It registers the inventory's
// document types, creates and upgrades the inventory tables in every year
// file, holds the module parameters and answers the application's questions;
// what needs no window is CChModule's, CChTables' and CChFunctions'.
//
//  1. Document types, in registration order: 150 the business documents
//     (entries 0..5, the document kinds), 151 出库成本计算表, 157 存货业务账,
//     152 存货明细账, 153 序时报表, 154 分类报表, 155 余额对照表, each entry
//     with its right "07xx". The business documents open as CQxchDjDoc in
//     CChChild, the issue-cost sheet as CQxchBenDoc, the goods detail ledger
//     as CQxchGoodsDoc, the balance and turnover tables as CChReportDoc, the
//     comparison with the ledger as CChZwDoc, the business journal as
//     CChBookDoc; all but the business documents in the plain frame.
//  2. While it is registered the descriptor is the inventory's session
//     (InventorySessionPort.h): its parameter array, whether the ledger
//     (module 1) is registered, the open file's year and operator, the wait
//     dialog. Its parameters are the defaults until a year file is opened.
//  3. Only the goods detail ledger (152) has a default print format of its own.

#include <memory>

#include "docframe/ui/ModuleDataType.h"
#include "inventory/catalogue/ChFunctions.h"
#include "inventory/module/ChModule.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/InventorySessionPort.h"

class CQxWaitDlg;

class CChDataType : public CModuleDataType<CChModule, CChFunctions>, public IInventorySession {
    DECLARE_DYNCREATE(CChDataType)
public:
    CChDataType();
    ~CChDataType() override;

    void Register() override;
    void UpgradeDatabase(CDaoDatabase* pDatabase) override;
    void InitNewDatabase(CDaoDatabase* pDatabase, int nYear) override;
    void GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) override;

    // The session (invariant 2).
    CChParameters& GetParameters() override { return m_parameters; }
    bool HasLedgerModule() override;
    int GetYear() override;
    CString GetOperatorNo() override;
    bool HasPreviousYearFile() override;
    void BeginWait() override;
    void EndWait() override;

private:
    CChParameters m_parameters;
    std::unique_ptr<CQxWaitDlg> m_pWait;
};

// The registered descriptor of module 7; null when the module is not registered.
CChDataType* GetChDataType();
