#pragma once
// CXmDataType: the cashier book's module descriptor: module number 2, menu
// and templates under resource 310, tab label "单式账". It registers the nine
// cashier document types, creates and upgrades the cashier tables in every
// year file, writes a new file's default rows, and answers the application's
// questions; what needs no window is CCashbookModule's, the formula functions
// are CCashFunctions'.
//
//  1. Document types, in registration order: 120 按户录入数据, 121 按日期录入
//     数据, 122 会计账簿, 127 账簿记录搜索, 126 账簿余额及发生额表, 128 利息
//     计算表, 131 会计与出纳对账单, 129 余额调节表, 130 账户表, each with one
//     entry, its right and icon; none can be created empty. The books (122,
//     126, 127, 130) are the ledger's documents, which read PX and XM under
//     module number 2; entry by account (120) is CQxxmDoc1, entry by date
//     (121) CQxxmDoc2, the statement (129) CQxxmDoc4. The interest table
//     (128) and the comparison (131) open as the plain table document in the
//     plain view until they have their own.
//  2. A new year file's default rows (variables, print formats) are written in
//     one transaction.
//  3. Print formats are given in printing orientation, as the ledger's: a
//     landscape page has its width and length exchanged.

#include "docframe/ui/ModuleDataType.h"
#include "cashbook/CashFunctions.h"
#include "cashbook/CashbookModule.h"

class CXmDataType : public CModuleDataType<CCashbookModule, CCashFunctions> {
    DECLARE_DYNCREATE(CXmDataType)
public:
    void Register() override;
    void UpgradeDatabase(CDaoDatabase* pDatabase) override;
    void InitNewDatabase(CDaoDatabase* pDatabase, int nYear) override;
    void GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) override;
};
