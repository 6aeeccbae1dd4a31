/*
 * Lists the employees of one department, month and format, and carries out the commands on them:
 * add, change, delete, copy, paste and clearing their values. Reload fills m_records and the rows
 * together, and the commands turn a selected row into its record by index. Each changing command
 * first asks IsCommandEnabled, then works on the database, brings the display up to date and
 * writes one log entry for what was done. Database errors are caught in the commands and reported,
 * so a command that fails part way still logs the employees it had finished.
 */
#include "payroll/ui/GzEmployeeList.h"

#include "app/OperationLog.h"
#include "core/db/ListRowRefusal.h"
#include "core/util/ClipboardText.h"
#include "payroll/EmployeeClipboard.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollSql.h"
#include "payroll/PayrollTables.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzEmployeeEditDlg.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "res/PayrollResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"
#include "ui/ProgressDlg.h"

using namespace vx::payroll;

BEGIN_MESSAGE_MAP(CGzEmployeeList, CQxListCtrl)
    ON_COMMAND(vxres::ID_GZ_CLEAR_VALUES, OnClearValues)
END_MESSAGE_MAP()

void CGzEmployeeList::Reload() {
    // Row i must belong to m_records[i], because the other methods use the row number as index;
    // both are emptied and filled in the same order. Without a department the list stays empty. A
    // database exception passes through to the caller, which is why OnDelete and OnPaste go
    // through ReloadReportingErrors.
    m_records.RemoveAll();
    DeleteAllItems();
    if (m_strDept.IsEmpty()) return;
    CGzMenRecord::LoadMonth(m_pDatabase, m_strMonth, m_strDept, m_strFormat, m_records);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_records[i].KNO);
        texts.Add(m_records[i].NA);
        texts.Add(m_records[i].BANK);
        InsertRow(texts, 0);
    }
}

void CGzEmployeeList::SelectCode(const CString& code) { SelectOnlyCode(this, code); }

int CGzEmployeeList::GetSelectedCodes(CStringArray& codes) { return GetSelectedRecordCodes(*this, codes); }

// Returns FALSE with nothing selected, before the clipboard is touched. The text carries the
// database path and the month besides the employees, and OnPaste needs both to recognise a copy
// onto itself.
BOOL CGzEmployeeList::CopyToClipboard(BOOL) {
    CUIntArray rows;
    GetSelectedIndexes(rows);
    if (rows.GetSize() == 0) return FALSE;
    CGzMenRecordArray copied;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (static_cast<int>(rows[i]) < m_records.GetSize()) copied.Add(m_records[rows[i]]);
    const CString text = EmployeeClipboardText(GetDatabasePath(), m_strMonth, copied);
    return SetClipboardText(text, kClipboardFormat, this) ? TRUE : FALSE;
}

void CGzEmployeeList::AddMenuItems(CMenu* pPopup) {
    for (UINT i = 0; i < pPopup->GetMenuItemCount(); ++i) {
        if (pPopup->GetMenuItemID(static_cast<int>(i)) != ID_EDIT_CUT) continue;
        pPopup->InsertMenu(i, MF_BYPOSITION, vxres::ID_GZ_CLEAR_VALUES, "清空所选员工的月数据");
        // Needed to end the loop: the insertion moves Cut to i + 1 and raises the item count, so
        // going on would find Cut again at each step and insert without end.
        break;
    }
    for (UINT i = 0; i < pPopup->GetMenuItemCount(); ++i) {
        if (pPopup->GetMenuItemID(static_cast<int>(i)) != ID_EDIT_COPY) continue;
        pPopup->InsertMenu(i, MF_BYPOSITION | MF_SEPARATOR);
        break;
    }
    // Cut goes last because it marks the place for the clear command above. If it stood directly
    // before Copy, the menu now reads clear command, separator, Copy.
    pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
}

BOOL CGzEmployeeList::IsCommandAllowed(UINT nID) { return DetailListAllows(*this, nID, m_pDeptList, kClipboardFormat); }

UINT CGzEmployeeList::GetClipboardFormat() { return kClipboardFormat; }

CString CGzEmployeeList::GetDatabasePath() { return DatabasePath(m_pDatabase); }

void CGzEmployeeList::GetIcons(CUIntArray& icons) {
    // Installed before the icon number is handed out, so that the number can be resolved.
    vxres::InstallAdminResources();
    icons.Add(vxres::IDI_OPERATOR);
}

void CGzEmployeeList::OnNew() {
    if (!IsCommandEnabled(vxres::ID_NEW)) return;
    // Collects the codes of every employee stored while the loop runs. It is declared outside the
    // try, so those added before a database error are still logged.
    CString note;
    try {
        int row = GetFirstSelectedItem(this);
        if (row < 0) row = GetItemCount() - 1;
        CGzMenRecord start;
        // The selected employee, or the last one when none is selected, serves as the pattern for
        // the new one. An empty list gives row -1, and an employee no longer in the database fails
        // to load; both fall back to a blank record with the list's department and format.
        if (row < 0 || row >= m_records.GetSize() || !start.Load(m_pDatabase, m_strMonth, m_records[row].KNO)) {
            start.Clear();
            start.DW = m_strDept;
            start.Fmt = m_strFormat;
        }
        start.TT = m_strMonth;
        const int length = CPayrollTables::GetEmployeeCodeLength(m_pDatabase);
        // The dialog opens again after each stored employee until it is cancelled. The one just
        // stored becomes the next pattern, so department and format are carried on while the
        // dialog proposes a fresh code each time.
        for (;;) {
            CGzEmployeeEditDlg dialog(m_pDatabase, TRUE, length, start, GetParent());
            if (dialog.DoModal() != IDOK) break;
            const CGzMenRecord previous = start;
            start = dialog.GetRecord();
            if (m_pDlg) m_pDlg->ShowEmployee(previous, start);
            note += start.KNO + ";";
        }
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "新增部门：" + note);
}

void CGzEmployeeList::OnOpen() {
    if (!IsCommandEnabled(vxres::ID_OPEN)) return;
    // Opening an employee is left to the parent window, which receives the same command as from
    // its OK button.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDOK);
}

void CGzEmployeeList::OnModify() {
    if (!IsCommandEnabled(vxres::ID_MODIFY)) return;
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || row >= m_records.GetSize()) return;
    try {
        CGzMenRecord before;
        // Reads the employee from the database instead of using the list's copy, so the dialog
        // starts from the current values and hands them to Modify as the state before editing.
        if (!before.Load(m_pDatabase, m_strMonth, m_records[row].KNO)) {
            // Deleted elsewhere since the list read it: said, and the list reads its rows again.
            AfxMessageBox(ListRowRefusal("员工" + m_records[row].KNO, EListRowChange::kDeleted), MB_ICONERROR);
            Reload();
            return;
        }
        CGzEmployeeEditDlg dialog(m_pDatabase, FALSE, CPayrollTables::GetEmployeeCodeLength(m_pDatabase), before,
                                  GetParent());
        if (dialog.DoModal() != IDOK) return;
        const CGzMenRecord after = dialog.GetRecord();
        // OK without a change ends here, with no log entry and no refresh.
        if (after == before) return;
        CString note;
        note.Format("修改%s月份员工：%s %s %s为 %s %s %s", m_strMonth.GetString(), before.KNO.GetString(),
                    before.NA.GetString(), before.BANK.GetString(), after.KNO.GetString(), after.NA.GetString(),
                    after.BANK.GetString());
        COperationLog(kLogModule, kLogDepartments, note);
        if (m_pDlg) m_pDlg->ShowEmployee(before, after);
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
}

void CGzEmployeeList::OnDelete() {
    if (!IsCommandEnabled(vxres::ID_DELETE)) return;
    CUIntArray rows;
    GetSelectedIndexes(rows);
    // The selected records are copied out because the reload below replaces m_records, while their
    // codes are still needed afterwards.
    CGzMenRecordArray shown;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (static_cast<int>(rows[i]) < m_records.GetSize()) shown.Add(m_records[rows[i]]);
    if (shown.GetSize() == 0) return;
    CStringArray refused;
    CString note;
    try {
        for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
            // Each employee is deleted on its own, and a refusal does not stop the rest. With
            // 0003, 0004 and 0005 selected and 0004 refused, the log names 0003 and 0005 and the
            // list ends with 0004 selected.
            if (CGzMenRecord::Delete(m_pDatabase, shown[i])) note += shown[i].KNO + " ";
            else refused.Add(shown[i].KNO);
        }
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    // Read again even when nothing went: a row refused as changed elsewhere shows as it is now.
    ReloadReportingErrors(*this);
    if (refused.GetSize() == 0) {
        ClearListSelection(this);
        FindRow(shown[shown.GetSize() - 1].KNO, TRUE);
    } else {
        SelectOnlyCodes(this, refused);
    }
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "删除" + m_strMonth + "月份员工：" + note);
}

void CGzEmployeeList::OnPaste() {
    if (!IsCommandEnabled(ID_EDIT_PASTE) || m_strDept.IsEmpty()) return;
    CString text;
    if (!GetClipboardText(text, kClipboardFormat, this)) return;
    CString source, sourceMonth;
    CGzMenRecordArray employees;
    // Only a text this program wrote: an existing year file, then code, name and account per employee.
    if (!ParseEmployeeClipboard(text, source, sourceMonth, employees)) return;
    // Only the pair of same month and same file is refused: another month of this file, or the
    // same month of another one, may be pasted. The paths are compared without regard to case, as
    // Windows treats file names.
    if (sourceMonth == m_strMonth && source.CompareNoCase(GetDatabasePath()) == 0) {
        AfxMessageBox("不能执行同月同库复制！", MB_ICONERROR);
        return;
    }
    if (!IsPasteSourceFile(source)) return;
    CStringArray pasted;
    CString note;
    try {
        const int length = CPayrollTables::GetEmployeeCodeLength(m_pDatabase);
        CProgressDlg progress;
        progress.Create(static_cast<int>(employees.GetSize()), this);
        progress.Start();
        for (INT_PTR i = 0; i < employees.GetSize(); ++i) {
            progress.StepIt();
            CGzMenRecord employee = employees[i];
            // Code, name and account come from the clipboard, but the code is fitted to this
            // file's length, and department, format and month are those of the list, whatever the
            // source had.
            employee.KNO = FitEmployeeCode(employee.KNO, length);
            employee.DW = m_strDept;
            employee.Fmt = m_strFormat;
            employee.TT = m_strMonth;
            // An employee that is not stored is passed over and the rest go on; it is neither
            // selected nor logged.
            if (!employee.Insert(m_pDatabase)) continue;
            pasted.Add(employee.KNO);
            note += employee.KNO + " ";
        }
        progress.Hide();
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    ReloadReportingErrors(*this);
    // Must follow the reload, which rebuilds the rows and with them the selection. The codes are
    // the fitted ones, as the new rows show them.
    SelectOnlyCodes(this, pasted);
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "粘贴" + m_strMonth + "月份员工：" + note);
}

void CGzEmployeeList::OnClearValues() {
    if (!IsCommandEnabled(vxres::ID_GZ_CLEAR_VALUES)) return;
    CStringArray codes;
    GetSelectedCodes(codes);
    CString question;
    // The size is cast because %d reads an int, while GetSize returns an INT_PTR, which is wider
    // in a 64-bit build.
    question.Format("数据被清空后，不能恢复！\n\n真的要清空这%d个员工的%s格式%s月份的工资数据吗？",
                    static_cast<int>(codes.GetSize()), m_strFormat.GetString(), m_strMonth.GetString());
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
    const CString note = ClearSelectedValues(*this, kStaffRight, [&](const CGzMenRecord& r) {
        // Deletes with the list's month and format, the same two the question named, so what the
        // user confirmed is what goes.
        CGzMenRecord::DeleteEmployeeValues(m_pDatabase, m_strMonth, r.KNO, m_strFormat);
    });
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "清空下列员工" + m_strMonth + "月份的数据：" + note);
}
