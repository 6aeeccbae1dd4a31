/*
 * Shows the templates of the year file and runs the commands on them, with m_records holding the
 * record behind each row at the same index. New and modify go through CTemplateHeaderDlg; delete
 * and paste write here, each in one transaction, and the rows are read again afterwards. Because
 * the dialog also shows the lines of a template, modify, delete and paste call
 * FollowSelectedTemplate once the new selection is in place. In choose mode, opening a row acts as
 * the dialog's OK instead of editing it.
 */
#include "ledger/vouchers/ui/TemplateListCtrl.h"

#include "app/OperationLog.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "ledger/vouchers/ui/TemplateHeaderDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {
constexpr UINT kTemplateRowIcon = 600;

void WriteTemplateLog(const CString& note) {
    COperationLog(CEntryTemplateDlg::kLogModule, CEntryTemplateDlg::kLogOperation, note);
}
}  // namespace

void CTemplateListCtrl::Reload() {
    m_records.RemoveAll();
    DeleteAllItems();
    // May throw; the callers in this class catch it. By then the old rows are gone, so a failed
    // load does not leave outdated templates on screen.
    LoadTemplates(m_records, m_pDatabase);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_records[i].N);
        texts.Add(m_records[i].NA);
        CString flag;
        flag.Format("%d", m_records[i].bz);
        texts.Add(flag);
        InsertRow(texts, 0);
    }
}

void CTemplateListCtrl::SelectNumber(const CString& number) {
    if (GetItemCount() == 0) return;
    const int row = FindTemplateIndex(number, m_records);
    // All rows are deselected first, so a former multiple selection does not survive beside the
    // target row.
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ShowAndSelectRow(this, row);
}

const CEntryTemplate* CTemplateListCtrl::GetSingleSelected() {
    if (GetSelectedCount() != 1) return nullptr;
    const int row = GetFirstSelectedItem(this);
    // The pointer leads into m_records and is valid only until the next Reload, so callers that go
    // on to change the list must copy the record.
    return row >= 0 && row < m_records.GetSize() ? &m_records[row] : nullptr;
}

void CTemplateListCtrl::AddMenuItems(CMenu* pPopup) {
    pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
    // In choose mode the open entry keeps its command number and gets a caption saying that it
    // creates a voucher from the template.
    if (m_bChoose)
        pPopup->ModifyMenu(vxres::ID_OPEN, MF_BYCOMMAND | MF_STRING, vxres::ID_OPEN, "利用模板生成凭证(&O)");
}

BOOL CTemplateListCtrl::IsCommandAllowed(UINT nID) {
    const UINT selected = GetSelectedCount();
    switch (nID) {
    case vxres::ID_NEW: return m_bEditRight;
    // Choose mode allows opening without the edit right, since it only picks a template.
    case vxres::ID_OPEN: return selected == 1 && (m_bEditRight || m_bChoose);
    case vxres::ID_MODIFY: return m_bEditRight && selected == 1;
    case vxres::ID_DELETE: return m_bEditRight && selected > 0;
    case ID_EDIT_COPY: return selected > 0;
    case ID_EDIT_CUT: return FALSE;
    case ID_EDIT_PASTE: return m_bEditRight && IsClipboardFormatAvailable(kClipboardFormat);
    default: return TRUE;
    }
}

UINT CTemplateListCtrl::GetClipboardFormat() { return kClipboardFormat; }

void CTemplateListCtrl::GetIcons(CUIntArray& icons) { icons.Add(kTemplateRowIcon); }

void CTemplateListCtrl::OnNew() {
    if (!IsCommandEnabled(vxres::ID_NEW)) return;
    const int selected = GetFirstSelectedItem(this);
    // The proposal comes from the selected template, else from the last one, else from a blank
    // record.
    CEntryTemplate start;
    if (selected >= 0 && selected < m_records.GetSize()) start = m_records[selected];
    else if (m_records.GetSize() > 0) start = m_records[m_records.GetSize() - 1];
    try {
        // Runs until the dialog is cancelled; each stored header is selected and becomes the start
        // of the next one.
        for (;;) {
            CTemplateHeaderDlg dialog(m_pDatabase, TRUE, start, GetParent());
            if (dialog.DoModal() != IDOK) break;
            Reload();
            start = dialog.GetRecord();
            SelectNumber(start.N);
            m_current = start;
        }
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
    }
    // An added template is now selected where nothing was before, so the button states may differ.
    if (selected < 0 && m_pDlg) m_pDlg->UpdateButtons();
}

void CTemplateListCtrl::OnOpen() {
    if (!IsCommandEnabled(vxres::ID_OPEN)) return;
    if (m_bChoose) {
        // Sends the parent the same command as its OK button, so choosing by opening a row and
        // choosing by OK take one path.
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDOK);
        return;
    }
    OnModify();
}

void CTemplateListCtrl::OnModify() {
    if (!IsCommandEnabled(vxres::ID_MODIFY)) return;
    const CEntryTemplate* row = GetSingleSelected();
    if (!row) return;
    // The record is copied because the pointer into m_records would not outlive Reload.
    const CEntryTemplate before = *row;
    CTemplateHeaderDlg dialog(m_pDatabase, FALSE, before, GetParent());
    const BOOL stored = dialog.DoModal() == IDOK;
    // A change refused because the template changed meanwhile: the rows are read again.
    if (!dialog.IsStale() && (!stored || dialog.GetRecord() == before)) return;
    // Cancelling, or an OK that changed nothing, has already returned unless the dialog is stale.
    // After a stale refusal the old number is selected again if it still exists.
    m_current = stored ? dialog.GetRecord() : before;
    try {
        Reload();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
    }
    SelectNumber(m_current.N);
    if (m_pDlg) m_pDlg->FollowSelectedTemplate();
}

void CTemplateListCtrl::OnDelete() {
    if (!IsCommandEnabled(vxres::ID_DELETE)) return;
    CUIntArray rows;
    GetSelectedIndexes(rows);
    CString note = "删除分录模板：";
    CString refusals;
    int deleted = 0;
    try {
        // Templates refused one by one do not undo the rest, but an exception skips Commit, the
        // reload and the log entry.
        CDaoTransaction transaction(m_pDatabase);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            if (rows[i] >= static_cast<UINT>(m_records.GetSize())) continue;
            const CEntryTemplate& record = m_records[rows[i]];
            EListRowChange why = EListRowChange::kDeleted;
            if (!DeleteShownTemplate(record, m_pDatabase, &why)) {
                refusals += (refusals.IsEmpty() ? "" : "\n") + ListRowRefusal(TemplateRowLabel(record), why);
                continue;
            }
            // Only names of templates really deleted enter the log text; refused ones go into the
            // message instead.
            note += record.NA + " ";
            ++deleted;
        }
        transaction.Commit();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
        return;
    }
    // Told after the transaction: the templates changed or deleted since the list read them.
    if (!refusals.IsEmpty()) AfxMessageBox(refusals, MB_OK | MB_ICONINFORMATION);
    try {
        Reload();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
    }
    if (GetItemCount() > 0) {
        const int count = static_cast<int>(rows.GetSize());
        // The row selected next has the number of selected rows as its index, limited to the last
        // row: with 2 selected, 8 remaining rows give index 2, while 1 remaining row gives index
        // 0.
        ShowAndSelectRow(this, count < GetItemCount() ? count : GetItemCount() - 1);
    }
    if (m_pDlg) {
        // The lines shown must follow the new selection, as the template they belonged to may be
        // gone.
        m_pDlg->FollowSelectedTemplate();
        m_pDlg->UpdateButtons();
    }
    if (deleted > 0) WriteTemplateLog(note);
}

void CTemplateListCtrl::OnPaste() {
    if (!IsCommandEnabled(ID_EDIT_PASTE)) return;
    CStringArray numbers;
    BOOL cut = FALSE;
    // One text is enough here, because the clipboard holds template numbers alone, without a
    // leading parent number.
    if (ReadClipboard(numbers, &cut) <= 0) return;
    const CString source = m_strSourceDatabasePath;
    CDaoDatabase sourceDb;
    // The source is opened on its own connection and closed on both the error path and the normal
    // one.
    if (!OpenPasteSource(sourceDb, source, m_strDatabasePath, "不能打开复制分录模板的数据文件：\n" + source,
                         MB_OK | MB_ICONERROR))
        return;
    CString last;
    try {
        CDaoTransaction transaction(m_pDatabase);
        for (INT_PTR i = 0; i < numbers.GetSize(); ++i) {
            CopyTemplate(numbers[i], m_pDatabase, &sourceDb);
            last = numbers[i];
        }
        transaction.Commit();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
        sourceDb.Close();
        return;
    }
    sourceDb.Close();
    // The copies are committed by now, so a failed reload is reported without undoing them.
    try {
        Reload();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
    }
    if (GetItemCount() > 0) {
        // Selects the last number on the clipboard, whether it was copied now or was already in
        // the file.
        SelectNumber(last);
        if (m_pDlg) m_pDlg->FollowSelectedTemplate();
        WriteTemplateLog("从" + source + "粘贴凭证分录模板");
    }
    if (m_pDlg) m_pDlg->UpdateButtons();
}
