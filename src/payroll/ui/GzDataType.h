#pragma once
// CGzDataType: the payroll module's descriptor: module number 6, menu and
// templates under resource 313, tab label "工资". It registers the eleven
// payroll document types, creates and upgrades the payroll tables of every
// year file, writes a new file's default print formats and answers the
// application's questions; what needs no window is CPayrollModule's,
// CPayrollTables' and CPayrollFunctions'.
//
//  1. Document types, in registration order: 145, 177, 178, 179 the pay
//     sheet to edit ("工资表编辑(一)".."(四)", right 0604), 146, 170, 171, 172
//     the same sheet to look at ("工资表查询(一)".."(四)", right 0605), 173
//     the annual sheet of one employee, 148 the pay slips, 147 the summary.
//     Every entry has number 0 and refuses "new": a payroll document always
//     opens with its data. The eight sheet types open the pay sheet
//     (CGzEditDoc, CGzEditView), 147 the summary (CSumGzDoc, CSumGzView), 148
//     the pay slips (CGzSheetDoc, CGzSheetView), 173 the annual sheet
//     (CGzSignalSheetDoc, CGzSignalSheetView).
//  2. The pay sheets and the summary print landscape A4 with 22 lines and a
//     body font of -12; the pay slips portrait with a body font of -10.
//     Formats are given in printing orientation (QxPrintFormat.h).
//  3. The payroll keeps no voucher or account references, allows every
//     change of the business periods and has nothing to do after one: the
//     base answers stand.
//  4. While it is registered the descriptor is the payroll's session
//     (PayrollSession.h) over the application's logged-in operator.

#include "docframe/ui/ModuleDataType.h"
#include "payroll/PayrollFunctions.h"
#include "payroll/PayrollModule.h"
#include "payroll/PayrollSession.h"

class CGzDataType : public CModuleDataType<CPayrollModule, CPayrollFunctions>, public IPayrollSession {
    DECLARE_DYNCREATE(CGzDataType)
public:
    CGzDataType();
    ~CGzDataType() override;

    void Register() override;
    void UpgradeDatabase(CDaoDatabase* pDatabase) override;
    void InitNewDatabase(CDaoDatabase* pDatabase, int nYear) override;
    void GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) override;
    void GetLogOperations(CLongArray& numbers, CStringArray& names) override;

    // The session (invariant 4).
    CString GetOperatorNo() override;
};
