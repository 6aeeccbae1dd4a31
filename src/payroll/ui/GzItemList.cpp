/*
 * Shows the pay items of the format in m_strFormat and carries out the commands on them, including
 * copying items between formats and emptying their values. The format list and the dialog steer it
 * through ShowFormat, which sets m_strFormat and reads the items again. The handlers check
 * IsCommandEnabled, let shared functions do the record work and collect a note of what was done,
 * and log only if that note is not empty. OnPaste depends on the order of texts that
 * CopyToClipboard writes.
 */
#include "payroll/ui/GzItemList.h"

#include "app/OperationLog.h"
#include "payroll/PayrollListPaste.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollSql.h"
#include "payroll/ui/GzFormatList.h"
#include "payroll/ui/GzItemEditDlg.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

using namespace vx::payroll;

BEGIN_MESSAGE_MAP(CGzItemList, CQxListCtrl)
    ON_COMMAND(vxres::ID_GZ_CLEAR_VALUES, OnClearValues)
END_MESSAGE_MAP()

void CGzItemList::ShowFormat(const CString& format) {
    m_strFormat = format;
    // Unlike a plain Reload, this route reports a database error itself, so callers of ShowFormat
    // need no handler of their own.
    ReloadReportingErrors(*this);
}

void CGzItemList::Reload() {
    m_records.RemoveAll();
    DeleteAllItems();
    // Both the records and the rows are already empty here, so leaving without a format shows an
    // empty list and runs no query.
    if (m_strFormat.IsEmpty()) return;
    CGzColRecord::LoadForFormat(m_pDatabase, m_strFormat, m_records);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        // Rows are inserted in the order of m_records, so a row index also finds its record.
        const CGzColRecord& r = m_records[i];
        CStringArray texts;
        texts.Add(r.KNO);
        texts.Add(r.NA);
        texts.Add(r.FLA);
        texts.Add(r.bStr ? "文字" : "数值");
        texts.Add(r.COPY == "1" ? "复制" : "不复制");
        InsertRow(texts, 0);
    }
}

void CGzItemList::SelectCode(const CString& code) { SelectOnlyCode(this, code); }

BOOL CGzItemList::CopyToClipboard(BOOL) {
    CStringArray texts;
    // Items 03 and 07 of format 2 travel as the texts 2, 03, 07. OnPaste takes the first text as
    // the source format and needs at least one number after it.
    texts.Add(m_strFormat);
    CStringArray numbers;
    GetSelectedListTexts(this, numbers);
    // Without a selected item nothing is written, so this list leaves the clipboard as it was.
    if (numbers.GetSize() == 0) return FALSE;
    texts.Append(numbers);
    return WriteListClipboard(this, kClipboardFormat, GetDatabasePath(), texts, FALSE);
}

void CGzItemList::AddMenuItems(CMenu* pPopup) {
    InsertBeforeCopy(pPopup, vxres::ID_GZ_CLEAR_VALUES, "清空所选项目的全年数据");
    pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
}

// The format list takes part in the decision, because what may be done here also depends on the
// selection there.
BOOL CGzItemList::IsCommandAllowed(UINT nID) { return DetailListAllows(*this, nID, m_pFormatList, kClipboardFormat); }

UINT CGzItemList::GetClipboardFormat() { return kClipboardFormat; }

CString CGzItemList::GetDatabasePath() { return DatabasePath(m_pDatabase); }

void CGzItemList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_GZ_ITEM); }

void CGzItemList::OnNew() {
    if (!IsCommandEnabled(vxres::ID_NEW)) return;
    CGzColRecord start = NewRecordStart<CGzColRecord>(*this);
    // The editor takes FMT from its starting record, both for proposing the next number and for
    // the item it stores, so it must be set before the editor opens.
    start.FMT = m_strFormat;
    const CString note = AddRecordsRepeatedly<CGzItemEditDlg>(*this, start, " ");
    if (!note.IsEmpty()) COperationLog(kLogModule, kLogItems, "新增工资表项目：" + note);
}

void CGzItemList::OnModify() {
    if (!IsCommandEnabled(vxres::ID_MODIFY)) return;
    CGzColRecord before;
    CGzColRecord after;
    if (!ModifySelectedRecord<CGzItemEditDlg>(*this, before, after)) return;
    CString note;
    note.Format("修改工资表项目：%s %s 为 %s %s", before.KNO.GetString(), before.NA.GetString(), after.KNO.GetString(),
                after.NA.GetString());
    COperationLog(kLogModule, kLogItems, note);
}

void CGzItemList::OnDelete() {
    if (!IsCommandEnabled(vxres::ID_DELETE)) return;
    // Only the items really deleted are named: one with values stays.
    CString note;
    const auto remove = [this](const CGzColRecord& r) { return CGzColRecord::Delete(m_pDatabase, r); };
    if (!DeleteSelectedRecords(*this, remove, note)) return;
    if (!note.IsEmpty())
        COperationLog(kLogModule, kLogItems, "删除格式“" + m_strFormat + "”下的项目：" + note);
}

void CGzItemList::OnPaste() {
    // Without a current format there is no target for the items, even if the command itself is
    // enabled.
    if (!IsCommandEnabled(ID_EDIT_PASTE) || m_strFormat.IsEmpty()) return;
    CStringArray texts;
    BOOL cut = FALSE;
    // The source format and at least one number.
    if (ReadClipboard(texts, &cut) <= 1) return;
    const CString source = m_strSourceDatabasePath;
    const CString sourceFormat = texts[0];
    // Only the same format of the same file is refused. Going from format 1 to format 2 within one
    // file is allowed and needs no second database.
    const bool sameFile = source == GetDatabasePath();
    if (sameFile && sourceFormat == m_strFormat) {
        AfxMessageBox("不能就地粘贴！");
        return;
    }
    CDaoDatabase sourceDb;
    CDaoDatabase* pSource = m_pDatabase;
    // Within one file the database that is already open serves as source and sourceDb stays
    // closed; for another file pSource is switched to sourceDb, which must stay open until the
    // paste is done.
    if (!sameFile) {
        if (!OpenPasteSourceFile(sourceDb, source)) return;
        pSource = &sourceDb;
    }
    CString note;
    CStringArray pasted;
    // Starts as true so that a database error, which is reported in the catch, does not also bring
    // up the message about a missing source.
    bool found = true;
    try {
        found = vx::payroll::PasteFormatItems(texts, pSource, m_strFormat, m_pDatabase, pasted);
        // An exception from PasteFormatItems skips this loop, so the note stays empty and no log
        // entry is written.
        for (INT_PTR i = 0; i < pasted.GetSize(); ++i) note += pasted[i] + " ";
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    // sourceDb was opened only for another file, hence the test. Closing it comes before the
    // message box, so the other file is not held open while the user reads.
    if (sourceDb.IsOpen()) sourceDb.Close();
    if (!found) AfxMessageBox("源对象已不存在!", MB_ICONERROR);
    ReloadReportingErrors(*this);
    if (GetItemCount() == 0) return;
    SelectOnlyCodes(this, pasted);
    if (!note.IsEmpty())
        COperationLog(kLogModule, kLogItems, "在“" + m_strFormat + "”格式中粘贴下列项目：" + note);
}

void CGzItemList::OnClearValues() {
    if (!IsCommandEnabled(vxres::ID_GZ_CLEAR_VALUES)) return;
    CUIntArray rows;
    GetSelectedIndexes(rows);
    CString question;
    // GetSize returns a pointer-sized integer, which is wider than %d expects in a 64-bit program,
    // so the cast is needed.
    question.Format("数据被清空后，不能恢复！\n\n真的要清空这 %d 项的全年数据吗？", static_cast<int>(rows.GetSize()));
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
    // The lambda deletes the values of a single item; ClearSelectedValues applies it to the
    // selection and returns the text for the log.
    const CString note = ClearSelectedValues(*this, kFormatsRight,
                                             [&](const CGzColRecord& r) { r.DeleteValues(m_pDatabase, r.KNO); });
    if (!note.IsEmpty())
        COperationLog(kLogModule, kLogItems, "清空格式“" + m_strFormat + "”下的下列项目的全年数据：" + note);
}
