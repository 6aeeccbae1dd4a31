/*
 * Shows the pay formats of one database and carries out new, modify, delete and paste on them.
 * Each command handler first asks IsCommandEnabled, then leaves the dialog loop or the record work
 * to shared templates and functions, and finally writes a log entry from the note they produced.
 * m_records mirrors the rows, so handlers go from a row to its record by index. Delete and paste
 * also tell the item list when its format has to change.
 */
#include "payroll/ui/GzFormatList.h"

#include "app/OperationLog.h"
#include "payroll/GzColRecord.h"
#include "payroll/PayrollListPaste.h"
#include "payroll/ui/GzFormatEditDlg.h"
#include "payroll/ui/GzItemList.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

using namespace vx::payroll;

// Records are loaded and rows inserted in one order, which keeps row i and m_records[i] the same
// format. Both are emptied before LoadAll, so no old rows remain if it throws; the exception is
// left to the caller.
void CGzFormatList::Reload() {
    m_records.RemoveAll();
    DeleteAllItems();
    CGzFmtRecord::LoadAll(m_pDatabase, m_records);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_records[i].KNO);
        texts.Add(m_records[i].NA);
        InsertRow(texts);
    }
}

void CGzFormatList::SelectCode(const CString& code) { SelectOnlyCode(this, code); }

void CGzFormatList::AddMenuItems(CMenu* pPopup) { pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND); }

// Cut is refused here as well as taken out of the menu, because a command need not come from the
// menu.
BOOL CGzFormatList::IsCommandAllowed(UINT nID) { return nID == ID_EDIT_CUT ? FALSE : TRUE; }

UINT CGzFormatList::GetClipboardFormat() { return kClipboardFormat; }

CString CGzFormatList::GetDatabasePath() { return DatabasePath(m_pDatabase); }

void CGzFormatList::OnNew() {
    if (!IsCommandEnabled(vxres::ID_NEW)) return;
    const CString note = AddRecordsRepeatedly<CGzFormatEditDlg>(*this, NewRecordStart<CGzFmtRecord>(*this), " ");
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogItems, "新增工资表格式：" + note);
}

void CGzFormatList::OnModify() {
    if (!IsCommandEnabled(vxres::ID_MODIFY)) return;
    CGzFmtRecord before;
    CGzFmtRecord after;
    if (!ModifySelectedRecord<CGzFormatEditDlg>(*this, before, after)) return;
    CString note;
    // Old and new number both go into the text, since modifying a format can change its number
    // too.
    note.Format("修改工资表格式：%s %s 为 %s %s", before.KNO.GetString(), before.NA.GetString(), after.KNO.GetString(),
                after.NA.GetString());
    COperationLog(kLogModule, kLogItems, note);
}

void CGzFormatList::OnDelete() {
    if (!IsCommandEnabled(vxres::ID_DELETE)) return;
    // Only the formats really deleted are named: one with items or employees stays.
    CString note;
    const auto remove = [this](const CGzFmtRecord& r) { return CGzFmtRecord::Delete(m_pDatabase, r); };
    if (!DeleteSelectedRecords(*this, remove, note)) return;
    // With the last format gone there is no code left to show items for, so the item list is
    // emptied explicitly.
    if (GetItemCount() == 0 && m_pItemList) m_pItemList->ShowFormat(CString());
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogItems, "删除工资格式：" + note);
}

void CGzFormatList::OnPaste() {
    if (!IsCommandEnabled(ID_EDIT_PASTE)) return;
    CStringArray codes;
    BOOL cut = FALSE;
    if (ReadClipboard(codes, &cut) <= 0) return;
    const CString source = m_strSourceDatabasePath;
    if (source == GetDatabasePath()) {
        AfxMessageBox("不能就地粘贴！");
        return;
    }
    CDaoDatabase sourceDb;
    // The source is opened as a second database beside m_pDatabase. The catch below does not
    // return, so the Close after it is reached on success and on error.
    if (!OpenPasteSourceFile(sourceDb, source)) return;
    CString note;
    CStringArray pasted;
    try {
        pasted = vx::payroll::PasteFormats(codes, &sourceDb, m_pDatabase);
        // The note is built only after PasteFormats has returned. If it throws, pasted and note
        // stay empty and nothing is logged, but the list is still read again.
        for (INT_PTR i = 0; i < pasted.GetSize(); ++i) note += pasted[i] + " ";
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    sourceDb.Close();
    ReloadReportingErrors(*this);
    if (GetItemCount() == 0) return;
    SelectOnlyCodes(this, pasted);
    if (m_pItemList) m_pItemList->ShowFormat(m_records[0].KNO);
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogItems, "复制工资表格式：" + note);
}
