/*
 * Fills the dialog for one pay format and checks what the user typed. OnInitDialog sets the fields
 * from the inherited starting record m_before, in new mode with a computed number instead of the
 * record's own. CanCloseOK reads the fields back into a fresh record, turns away a bad number or
 * an empty name, and otherwise returns what the inherited Store answers, so the dialog closes only
 * when Store agrees.
 */
#include "payroll/ui/GzFormatEditDlg.h"

#include "core/db/DbQueries.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"

namespace {
constexpr int kLastFormat = 9;
constexpr int kFormatNameBytes = 40;
}  // namespace

// The comma expression installs the payroll dialog resources first and then yields the template
// id, so they are in place before the base constructor runs.
CGzFormatEditDlg::CGzFormatEditDlg(CDaoDatabase* pDatabase, BOOL bNew, const CGzFmtRecord& record, CWnd* pParent)
    : CGzRecordEditDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_FORMAT_EDIT), pDatabase, bNew, record, pParent) {}

void CGzFormatEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_FORMAT_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_GZ_FORMAT_NAME, m_nameEdit);
}

BOOL CGzFormatEditDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    CString code = m_before.KNO;
    if (m_bNew) {
        SetWindowText("新增工资表格式");
        long next = 1;
        try {
            // An empty table gives 1, a largest number of 4 gives 5. After a database error next
            // keeps its 1 and the dialog still opens.
            next = QueryLong(m_pDatabase, "Select iif(Count(*)>0,1+Max(Val(KNO)),1) From GzFmt");
        } catch (const CDaoException& e) {
            vx::payroll::ReportDatabaseError(e.GetDescription());
        }
        // When 9 is already the largest number the query gives 10, which would not fit the field
        // of one character, so 9 is shown.
        code.Format("%ld", next > kLastFormat ? long(kLastFormat) : next);
    } else {
        SetWindowText("修改工资表格式");
    }
    m_codeEdit.LimitText(1);
    m_nameEdit.SetInputFormat("STRING NOT |[]' ", kFormatNameBytes, -1);
    m_nameEdit.LimitText(kFormatNameBytes);
    m_codeEdit.SetWindowText(code);
    m_nameEdit.SetWindowText(m_before.NA);
    return TRUE;
}

BOOL CGzFormatEditDlg::CanCloseOK() {
    CGzFmtRecord record;
    record.KNO = m_codeEdit.GetWindowText();
    record.NA = m_nameEdit.GetWindowText();
    // Compared as text: one character "1" to "9".
    if (record.KNO.GetLength() != 1 || record.KNO < "1" || record.KNO > "9")
        return Refuse("格式号必须是１～９之一!", vxres::IDC_GZ_FORMAT_CODE);
    if (record.NA.IsEmpty()) return Refuse("格式名不能为空!", vxres::IDC_GZ_FORMAT_NAME);
    return Store(record, vxres::IDC_GZ_FORMAT_CODE);
}
