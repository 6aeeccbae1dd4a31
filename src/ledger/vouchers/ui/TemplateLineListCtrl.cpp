/*
 * Shows the lines of one template and runs the commands on them. Each row index is also an index
 * into m_lines, so Reload fills both together, and the commands find the line behind a selected
 * row that way. New and modify leave the writing to CTemplateLineDlg, while delete and paste write
 * here, each inside one transaction. After a change the rows are read again and one is selected,
 * since the old indexes no longer hold. Database errors thrown by Reload are left to its callers.
 */
#include "ledger/vouchers/ui/TemplateLineListCtrl.h"

#include "app/OperationLog.h"
#include "core/db/DbFiles.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "ledger/vouchers/ui/TemplateLineDlg.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {
constexpr UINT kLineRowIcon = 609;

void WriteLineLog(const CString& note) {
    COperationLog(CEntryTemplateDlg::kLogModule, CEntryTemplateDlg::kLogOperation, note);
}
}  // namespace

void CTemplateLineListCtrl::Reload() {
    // Rows and records are cleared before the load, so a load that throws leaves no rows of the
    // previous template on screen.
    m_lines.RemoveAll();
    DeleteAllItems();
    if (m_strTemplate.IsEmpty()) return;
    LoadTemplateLines(m_strTemplate, m_lines, m_pDatabase);
    for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) {
        const CEntryTemplateLine& line = m_lines[i];
        CStringArray texts;
        texts.Add(line.RN);
        texts.Add(line.MRY);
        texts.Add(line.KNO);
        texts.Add(line.F == -1 ? "贷" : "借");
        texts.Add(line.FML);
        texts.Add(line.FMLNU);
        InsertRow(texts, 0);
    }
}

void CTemplateLineListCtrl::SelectLine(const CString& line) {
    if (GetItemCount() == 0) return;
    const int row = FindTemplateLineIndex(line, m_lines);
    // Earlier selections are cleared first, because the list may have several rows selected and
    // only the target should remain so.
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ShowAndSelectRow(this, row);
}

int CTemplateLineListCtrl::GetSelectedTexts(CStringArray& texts) {
    texts.RemoveAll();
    texts.Add(m_strTemplate);
    CStringArray lines;
    GetSelectedListTexts(this, lines);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) texts.Add(lines[i]);
    return static_cast<int>(texts.GetSize());
}

void CTemplateLineListCtrl::AddMenuItems(CMenu* pPopup) { pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND); }

BOOL CTemplateLineListCtrl::OneTemplateSelected() {
    // Both conditions matter: the template list can have several rows selected while m_strTemplate
    // still names one template.
    return m_pDlg && m_pDlg->m_templateList.GetSelectedCount() == 1 && !m_strTemplate.IsEmpty();
}

BOOL CTemplateLineListCtrl::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_NEW: return m_bEditRight && OneTemplateSelected();
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY: return m_bEditRight && OneTemplateSelected() && GetSelectedCount() == 1;
    case vxres::ID_DELETE: return m_bEditRight;
    case ID_EDIT_PASTE: return m_bEditRight && !m_strTemplate.IsEmpty();
    default: return TRUE;
    }
}

UINT CTemplateLineListCtrl::GetClipboardFormat() { return kClipboardFormat; }

void CTemplateLineListCtrl::GetIcons(CUIntArray& icons) { icons.Add(kLineRowIcon); }

void CTemplateLineListCtrl::OnNew() {
    if (!IsCommandEnabled(vxres::ID_NEW)) return;
    const int selected = GetFirstSelectedItem(this);
    // The dialog starts from the selected line, else from the last line, else from a blank one, so
    // that a similar line needs little typing.
    CEntryTemplateLine start;
    if (selected >= 0 && selected < m_lines.GetSize()) start = m_lines[selected];
    else if (m_lines.GetSize() > 0) start = m_lines[m_lines.GetSize() - 1];
    try {
        // Each stored line becomes the starting point of the next dialog; cancelling ends the
        // loop.
        for (;;) {
            CTemplateLineDlg dialog(m_pDatabase, m_strTemplate, TRUE, start, GetParent());
            if (dialog.DoModal() != IDOK) break;
            Reload();
            start = dialog.GetLine();
            SelectLine(start.RN);
            m_current = start;
        }
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
    }
    // With nothing selected at the start, an added line is now the selection, so the buttons may
    // need another state.
    if (selected < 0 && m_pDlg) m_pDlg->UpdateButtons();
}

void CTemplateLineListCtrl::OnOpen() { OnModify(); }

void CTemplateLineListCtrl::OnModify() {
    if (!IsCommandEnabled(vxres::ID_MODIFY)) return;
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || row >= m_lines.GetSize()) return;
    // A copy rather than a reference, because Reload empties m_lines.
    const CEntryTemplateLine before = m_lines[row];
    CTemplateLineDlg dialog(m_pDatabase, m_strTemplate, FALSE, before, GetParent());
    const BOOL stored = dialog.DoModal() == IDOK;
    // A change refused because the line changed meanwhile: the rows are read again.
    if (!dialog.IsStale() && (!stored || dialog.GetLine() == before)) return;
    // Reached after a real change or a stale refusal. In the stale case the old number is looked
    // up again among the fresh rows.
    m_current = stored ? dialog.GetLine() : before;
    try {
        Reload();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
    }
    SelectLine(m_current.RN);
}

void CTemplateLineListCtrl::OnDelete() {
    if (!IsCommandEnabled(vxres::ID_DELETE)) return;
    CUIntArray rows;
    GetSelectedIndexes(rows);
    CString refusals;
    int deleted = 0;
    try {
        // A refused line is skipped without undoing the others: with three lines selected and the
        // second changed elsewhere, two are deleted and one is named. An exception leaves the
        // block before Commit and ends the command without a reload.
        CDaoTransaction transaction(m_pDatabase);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            // A row index with no record behind it is passed over rather than read outside
            // m_lines.
            if (rows[i] >= static_cast<UINT>(m_lines.GetSize())) continue;
            const CEntryTemplateLine& line = m_lines[rows[i]];
            EListRowChange why = EListRowChange::kDeleted;
            if (!DeleteShownTemplateLine(m_strTemplate, line, m_pDatabase, &why)) {
                refusals += (refusals.IsEmpty() ? "" : "\n") +
                            ListRowRefusal(TemplateLineRowLabel(m_strTemplate, line), why);
                continue;
            }
            ++deleted;
        }
        transaction.Commit();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
        return;
    }
    // Told after the transaction: the lines changed or deleted since the list read them.
    if (!refusals.IsEmpty()) AfxMessageBox(refusals, MB_OK | MB_ICONINFORMATION);
    try {
        Reload();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
    }
    if (GetItemCount() > 0) {
        ShowAndSelectRow(this, GetItemCount() - 1);
        if (deleted > 0) WriteLineLog("删除凭证分录模板记录");
    }
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CTemplateLineListCtrl::OnPaste() {
    if (!IsCommandEnabled(ID_EDIT_PASTE)) return;
    CStringArray texts;
    BOOL cut = FALSE;
    // A usable clipboard holds at least two texts, the template number and one line number.
    if (ReadClipboard(texts, &cut) < 2) return;
    const CString source = m_strSourceDatabasePath;
    // Lines of this file (another template of it) are read through its own connection.
    CDaoDatabase sourceDb;
    // The connection already open serves lines copied within the same file; a second one is opened
    // only for another path.
    CDaoDatabase* pSource = m_pDatabase;
    if (source != m_strDatabasePath) {
        if (!vx::FileExists(source.GetString()) || !OpenDatabase(&sourceDb, source)) {
            AfxMessageBox("不能打开复制分录模板记录的数据文件：\n" + source, MB_OK | MB_ICONERROR);
            return;
        }
        pSource = &sourceDb;
    }
    const CString sourceTemplate = texts[0];
    CString last;
    try {
        CDaoTransaction transaction(m_pDatabase);
        // Starts at 1 because texts[0] is the source template, not a line.
        for (INT_PTR i = 1; i < texts.GetSize(); ++i) {
            CopyTemplateLine(m_strTemplate, m_pDatabase, sourceTemplate, texts[i], pSource);
            last = texts[i];
        }
        transaction.Commit();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
        if (sourceDb.IsOpen()) sourceDb.Close();
        return;
    }
    if (sourceDb.IsOpen()) sourceDb.Close();
    // A separate try, because the pasted lines are already committed; an error here concerns only
    // the display.
    try {
        Reload();
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
    }
    if (GetItemCount() > 0) {
        SelectLine(last);
        WriteLineLog("从" + source + "粘贴凭证分录模板记录");
    }
    if (m_pDlg) m_pDlg->UpdateButtons();
}
