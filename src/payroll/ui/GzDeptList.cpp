/*
 * Shows the departments and carries out the commands on them. Each handler first asks whether its
 * command is enabled, then leaves the editing, deleting or clearing to the shared list helpers,
 * and writes a log entry from the note or records they hand back. Database errors in Reload are
 * not caught here but pass to the caller.
 */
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
    // Records and rows are emptied together and filled in the same order. Code that takes a row
    // number as an index into m_records, such as CGzDeptEmployeeDlg::OnDeptChanged, depends on
    // this.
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

void CGzDeptList::SelectCode(const CString& code) { SelectOnlyCode(this, code); }

int CGzDeptList::GetSelectedCodes(CStringArray& codes) { return GetSelectedRecordCodes(*this, codes); }

void CGzDeptList::AddMenuItems(CMenu* pPopup) {
    // The clear command is placed in front of Copy, so Copy may be removed only afterwards.
    InsertBeforeCopy(pPopup, vxres::ID_GZ_CLEAR_VALUES, "清空所选部门和格式的月数据");
    pPopup->RemoveMenu(ID_EDIT_PASTE, MF_BYCOMMAND);
    pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
    pPopup->RemoveMenu(ID_EDIT_COPY, MF_BYCOMMAND);
}

bool CGzDeptList::MayChange() {
    if (!m_bChoosing) return true;
    try {
        // An empty answer means the right is held. If the right cannot be read, the answer is no,
        // and the commands stay unavailable in choosing mode.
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
    const CString note = AddRecordsRepeatedly<CGzDeptEditDlg>(*this, NewRecordStart<CGzDwRecord>(*this), ";");
    // The note is empty when no department was added, and then nothing is logged.
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "新增部门：" + note);
}

void CGzDeptList::OnOpen() {
    if (!IsCommandEnabled(vxres::ID_OPEN)) return;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDOK);
}

void CGzDeptList::OnModify() {
    if (!IsCommandEnabled(vxres::ID_MODIFY)) return;
    CGzDwRecord before;
    CGzDwRecord after;
    // Without a completed change there is nothing to log, and the two records are not used.
    if (!ModifySelectedRecord<CGzDeptEditDlg>(*this, before, after)) return;
    CString note;
    // Both code and name are logged from before and after, so a renumbering from "03" to "05" can
    // be followed. GetString is needed because Format takes variable arguments.
    note.Format("修改部门：%s %s为 %s %s", before.KNO.GetString(), before.NA.GetString(), after.KNO.GetString(),
                after.NA.GetString());
    COperationLog(kLogModule, kLogDepartments, note);
}

void CGzDeptList::OnDelete() {
    if (!IsCommandEnabled(vxres::ID_DELETE)) return;
    // Only the departments really deleted are named: one with employees stays.
    CString note;
    const auto remove = [this](const CGzDwRecord& r) { return CGzDwRecord::Delete(m_pDatabase, r); };
    if (!DeleteSelectedRecords(*this, remove, note)) return;
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "删除部门：" + note);
}

void CGzDeptList::OnClearValues() {
    if (!IsCommandEnabled(vxres::ID_GZ_CLEAR_VALUES)) return;
    CStringArray codes;
    // The codes serve only to count the departments for the question; ClearSelectedValues goes
    // through the selection itself.
    GetSelectedCodes(codes);
    CString question;
    question.Format("数据被清空后，不能恢复！\n\n真的要清空这%d个部门的%s格式%s月份的工资数据吗？",
                    static_cast<int>(codes.GetSize()), m_strFormat.GetString(), m_strMonth.GetString());
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
    // The function is called with a department's record and deletes the values of the list's month
    // and format only. The note it leaves names the departments for the log.
    const CString note = ClearSelectedValues(*this, kStaffRight, [&](const CGzDwRecord& r) {
        CGzDwRecord::DeleteMonthValues(m_pDatabase, m_strMonth, r.KNO, m_strFormat);
    });
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogDepartments, "清空下列部门" + m_strMonth + "月份的数据：" + note);
}
