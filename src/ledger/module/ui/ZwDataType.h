#pragma once
// CZwDataType: the general ledger's module descriptor: module number 1, menu
// and templates under resource 309, tab label "复式账". It registers the eight
// ledger document types, creates and upgrades the ledger's tables in every
// year file, writes a new file's default rows, and answers the application's
// questions; what needs no window is CLedgerModule's and CLedgerTables'.
//
//  1. Document types, in registration order: 100 记账凭证, 101 记账凭证汇总表,
//     102 会计账簿, 107 分类账记录搜索, 106 账簿余额及发生额表, 108 利息计算表,
//     109 账户表, 111 固定资产卡片, each with one entry and its right. The
//     voucher (100) opens in its own document, frame and view (vouchers/ui);
//     the types without their own documents yet open as the plain table
//     document in the plain view.
//  2. While it is registered the descriptor is the ledger's session
//     (LedgerSessionPort.h) over the application's open year file.
//  3. A new year file's default rows (variables, print formats) are written in
//     one transaction.
//  4. The book types print in a narrow or a wide form by their template
//     number (CLedgerModule::IsNarrowBookForm); formats are given in printing
//     orientation, so a landscape page has its width and length exchanged.
//  5. Formula functions are CLedgerFunctions' (LedgerFunctions.h).

#include "docframe/ui/ModuleDataType.h"
#include "ledger/accounts/LedgerFunctions.h"
#include "ledger/accounts/LedgerModule.h"
#include "ledger/accounts/LedgerSessionPort.h"

class CZwDataType : public CModuleDataType<CLedgerModule, CLedgerFunctions>, public ILedgerSession {
    DECLARE_DYNCREATE(CZwDataType)
public:
    CZwDataType();
    ~CZwDataType() override;

    void Register() override;
    void UpgradeDatabase(CDaoDatabase* pDatabase) override;
    void InitNewDatabase(CDaoDatabase* pDatabase, int nYear) override;
    void GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) override;
    void GetDefaultVariables(CFormulaVarTable& table) override;
    // The electronic-ledger export of the open year file (LedgerExport.h).
    CString GetExportFormat() override;
    void ExportData() override;
    // After a voucher pasted from the voucher list (heard as the session); the ledger keeps nothing of it.
    void OnVoucherImported(const CString& t1, const CString& t2, const CString& t3, const CString& t4,
                           const CString& t5, int n, CDaoDatabase* pDatabase) override;

    // The session (invariant 2).
    CString GetOperatorNo() override;
    int GetYear() override;
    bool HasPreviousYearFile() override;
};
