/*
 * Fills the dialog for one pay item of a format and turns its fields back into a record.
 * OnInitDialog loads number, name, formula, value type and the copy mark from the inherited
 * m_before, in new mode with a computed number. CanCloseOK checks number and name, brings the
 * number into its stored form and passes the complete record to the inherited Store, whose answer
 * decides whether the dialog closes.
 */
#include "payroll/ui/GzItemEditDlg.h"

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"

namespace {
constexpr int kLastItem = 96;
constexpr int kItemNameBytes = 20;
}  // namespace

CGzItemEditDlg::CGzItemEditDlg(CDaoDatabase* pDatabase, BOOL bNew, const CGzColRecord& record, CWnd* pParent)
    : CGzRecordEditDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_ITEM_EDIT), pDatabase, bNew, record, pParent) {}

void CGzItemEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_ITEM_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_GZ_ITEM_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_GZ_ITEM_FORMULA, m_formulaEdit);
}

BOOL CGzItemEditDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    CString code = m_before.KNO;
    if (m_bNew) {
        SetWindowText("新增工资表项目");
        long next = 1;
        try {
            // Numbers are counted within one format: if its largest is 12 the proposal is 13,
            // whatever the other formats hold. Val turns the text 09 into 9, so the maximum is
            // taken by value.
            next = QueryLong(m_pDatabase, "Select iif(Count(*)>0,1+Max(Val(KNO)),1) From GzCol Where FMT=" +
                                              SqlQuote(m_before.FMT));
        } catch (const CDaoException& e) {
            vx::payroll::ReportDatabaseError(e.GetDescription());
        }
        // A largest number of 96 gives 97, which is cut back to 96. The proposal is not padded
        // yet: 5 appears as 5 and becomes 05 on OK.
        code.Format("%ld", next > kLastItem ? long(kLastItem) : next);
    } else {
        SetWindowText("修改工资表项目");
    }
    SetDlgItemText(vxres::IDC_GZ_ITEM_FORMAT, "工资表格式：" + m_before.FMT);
    m_codeEdit.LimitText(2);
    m_nameEdit.LimitText(kItemNameBytes);
    m_formulaEdit.LimitText(kFormulaBytes);
    m_codeEdit.SetWindowText(code);
    m_nameEdit.SetWindowText(m_before.NA);
    m_formulaEdit.SetWindowText(m_before.FLA);
    CheckRadioButton(vxres::IDC_GZ_ITEM_NUMBER, vxres::IDC_GZ_ITEM_TEXT,
                     m_before.bStr ? vxres::IDC_GZ_ITEM_TEXT : vxres::IDC_GZ_ITEM_NUMBER);
    CheckDlgButton(vxres::IDC_GZ_ITEM_COPY, m_before.COPY == "1" ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

BOOL CGzItemEditDlg::CanCloseOK() {
    CString code = m_codeEdit.GetWindowText();
    // Blanks around the number are dropped before it is converted, and an empty field fails the
    // range check.
    code.Trim();
    const int number = TextToInt(code);
    if (number < 1 || number > kLastItem) return Refuse("序号必须是 1～96之一!", vxres::IDC_GZ_ITEM_CODE);
    CGzColRecord record;
    record.NA = m_nameEdit.GetWindowText();
    if (record.NA.IsEmpty()) return Refuse("名称不能为空!", vxres::IDC_GZ_ITEM_NAME);
    // The number is a text key of fixed width, so 7 is stored as 07. It is also written back to
    // the field, so after a refusal by Store the user sees the code that was tried.
    FormatZeroPadded(number, code, 2, false);
    m_codeEdit.SetWindowText(code);
    // The dialog has no field for changing the format, so the item keeps the one it was started
    // with.
    record.FMT = m_before.FMT;
    record.KNO = code;
    record.FLA = m_formulaEdit.GetWindowText();
    record.COPY = IsDlgButtonChecked(vxres::IDC_GZ_ITEM_COPY) == BST_CHECKED ? "1" : "0";
    record.bStr = IsDlgButtonChecked(vxres::IDC_GZ_ITEM_TEXT) == BST_CHECKED ? 1 : 0;
    return Store(record, vxres::IDC_GZ_ITEM_CODE);
}
