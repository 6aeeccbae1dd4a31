#include "payroll/ui/GzDeptList.h"

#include "app/OperationLog.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollSql.h"
#include "payroll/ui/GzDeptEditDlg.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

using namespace vx::payroll;

BEGIN_MESSAGE_MAP(CGzDeptList, CQxListCtrl)
    ON_COMMAND(vxres::ID_GZ_CLEAR_VALUES, OnClearValues)
END_MESSAGE_MAP()

void CGzDeptList::Reload() {
    m_records.RemoveAll();
    DeleteAllItems();
    CGzDwRecord::LoadList(m_pDatabase, m_records);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_records[i].KNO);
        texts.Add(m_records[i].NA);
        InsertRow(texts);
    }
}

void CGzDeptList::SelectCode(const CString& code) {
    CStringArray codes;
    codes.Add(code);
    SelectOnlyCodes(this, codes);
}

int CGzDeptList::GetSelectedCodes(CStringArray& codes) {
    CUIntArray rows;
    GetSelectedIndexes(rows);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (static_cast<int>(rows[i]) < m_records.GetSize()) codes.Add(m_records[rows[i]].KNO);
    return static_cast<int>(codes.GetSize());
}

void CGzDeptList::AddMenuItems(CMenu* pPopup) {
    for (UINT i = 0; i < pPopup->GetMenuItemCount(); ++i) {
        if (pPopup->GetMenuItemID(static_cast<int>(i)) != ID_EDIT_COPY) continue;
        pPopup->InsertMenu(i, MF_BYPOSITION, vxres::ID_GZ_CLEAR_VALUES, "清空所选部门和格式的月数据");
        pPopup->InsertMenu(i + 1, MF_BYPOSITION | MF_SEPARATOR);
        break;
    }
    pPopup->RemoveMenu(ID_EDIT_PASTE, MF_BYCOMMAND);
    pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
    pPopup->RemoveMenu(ID_EDIT_COPY, MF_BYCOMMAND);
}

bool CGzDeptList::MayChange() {
    if (!m_bChoosing) return true;
    try {
        return CheckPayrollRight(m_pDatabase, kStaffRight).IsEmpty();
    } catch (const CDaoException&) {
        return false;
    }
}

BOOL CGzDeptList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_NEW: return GetItemCount() < kMostDepartments && MayChange();
    case vxres::ID_OPEN: return m_bChoosing ? GetSelectedCount() >= 1 : GetSelectedCount() == 1;
    case vxres::ID_MODIFY: return GetSelectedCount() == 1 && MayChange();
    case vxres::ID_DELETE:
    case vxres::ID_GZ_CLEAR_VALUES: return GetSelectedCount() >= 1 && MayChange();
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return FALSE;
    default: return TRUE;
    }
}

void CGzDeptList::OnNew() {
    if (!IsCommandEnabled(vxres::ID_NEW)) return;
    const int selected = GetFirstSelectedItem(this);
    CGzDwRecord start;
    if (selected >= 0 && selected < m_records.GetSize()) start = m_records[selected];
    else if (m_records.GetSize() > 0) start = m_records[m_records.GetSize() - 1];
    CString note;
    try {
        for (;;) {
            CGzDeptEditDlg dialog(m_pDatabase, TRUE, start, GetParent());
            if (dialog.DoModal() != IDOK) break;
            start = dialog.GetRecord();
            Reload();
            SelectCode(start.KNO);
            note += start.KNO + ";";
        }
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "新增部门：" + note);
}

void CGzDeptList::OnOpen() {
    if (!IsCommandEnabled(vxres::ID_OPEN)) return;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDOK);
}

void CGzDeptList::OnModify() {
    if (!IsCommandEnabled(vxres::ID_MODIFY)) return;
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || row >= m_records.GetSize()) return;
    const CGzDwRecord before = m_records[row];
    CGzDeptEditDlg dialog(m_pDatabase, FALSE, before, GetParent());
    if (dialog.DoModal() != IDOK) return;
    const CGzDwRecord after = dialog.GetRecord();
    if (after == before) return;
    try {
        Reload();
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    SelectCode(after.KNO);
    CString note;
    note.Format("修改部门：%s %s为 %s %s", before.KNO.GetString(), before.NA.GetString(), after.KNO.GetString(),
                after.NA.GetString());
    COperationLog(kLogModule, kLogDepartments, note);
}

void CGzDeptList::OnDelete() {
    if (!IsCommandEnabled(vxres::ID_DELETE)) return;
    CUIntArray rows;
    GetSelectedIndexes(rows);
    if (rows.GetSize() == 0) return;
    // Only the departments really deleted are named: one with employees stays.
    CString note;
    try {
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            const int row = static_cast<int>(rows[i]);
            if (row >= m_records.GetSize()) continue;
            if (CGzDwRecord::Delete(m_pDatabase, m_records[row].KNO)) note += m_records[row].KNO + " ";
        }
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    try {
        Reload();
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    const int first = static_cast<int>(rows[0]);
    if (GetItemCount() > 0) SelectOnlyRow(this, first < GetItemCount() - 1 ? first : GetItemCount() - 1);
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "删除部门：" + note);
}

void CGzDeptList::OnClearValues() {
    if (!IsCommandEnabled(vxres::ID_GZ_CLEAR_VALUES)) return;
    CStringArray codes;
    GetSelectedCodes(codes);
    CString question;
    question.Format("数据被清空后，不能恢复！\n\n真的要清空这%d个部门的%s格式%s月份的工资数据吗？",
                    static_cast<int>(codes.GetSize()), m_strFormat.GetString(), m_strMonth.GetString());
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
    CString note;
    try {
        const bool cleared = Guarded(m_pDatabase, [&]() -> CString {
            CString refusal = CheckPayrollRight(m_pDatabase, kStaffRight);
            if (!refusal.IsEmpty()) return refusal;
            note.Empty();
            for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
                CGzDwRecord::DeleteMonthValues(m_pDatabase, m_strMonth, codes[i], m_strFormat);
                note += codes[i] + " ";
            }
            return CString();
        });
        if (!cleared) note.Empty();
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
        note.Empty();
    }
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "清空下列部门" + m_strMonth + "月份的数据：" + note);
}
