/*
 * Shows the log tasks that pass the dialog's filter and deletes selected ones from the log
 * database. Refresh works in two stages: one query selects tasks by the task condition, and an
 * optional second one finds the tasks whose entries match. The filter keeps that second result
 * between calls, and m_bEntryFilter says when it must be renewed. ClearTasks changes the database
 * and then goes through Refresh, so the rows are rebuilt from what is stored.
 */
#include "docframe/ui/log/LogTaskList.h"

#include "app/QxWinApp.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/log/LogTexts.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/Dialog.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/LogViewResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {

// The system operation "操作日志清理".
constexpr int kClearLogOperation = 11;

}  // namespace

CLogTaskList::CLogTaskList(CDialog* pDlg) : m_pDlg(pDlg) {}

void CLogTaskList::AddMenuItems(CMenu* pPopup) {
    for (UINT id : {vxres::ID_NEW, vxres::ID_MODIFY, static_cast<UINT>(ID_EDIT_CUT), static_cast<UINT>(ID_EDIT_COPY),
                    static_cast<UINT>(ID_EDIT_PASTE)})
        pPopup->DeleteMenu(id, MF_BYCOMMAND);
}

BOOL CLogTaskList::IsCommandAllowed(UINT nID) {
    if (nID == vxres::ID_OPEN) return GetSelectedCount() == 1;
    if (nID == vxres::ID_DELETE) return GetSelectedCount() >= 1;
    return TRUE;
}

void CLogTaskList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_OPERATION_LOG); }

CString CLogTaskList::GetDatabasePath() { return m_pLogDatabase ? m_pLogDatabase->GetName() : CString(); }

void CLogTaskList::OnOpen() {
    // Sent as the dialog's OK command, so opening a row goes through the same closing check as the
    // button.
    if (m_pDlg) m_pDlg->SendMessage(WM_COMMAND, IDOK, 0);
}

void CLogTaskList::OnDelete() { ClearTasks(); }

// The flag can also be set beforehand, as the dialog's constructor does; passing FALSE does not
// clear it.
void CLogTaskList::Refresh(BOOL bEntryFilter) {
    if (bEntryFilter) m_bEntryFilter = 1;
    CStringArray selected;
    // Rows are remembered by text, since their indexes may differ once the list is rebuilt.
    GetSelectedTexts(selected);
    DeleteAllItems();
    if (m_pLogDatabase && m_pLogDatabase->IsOpen()) {
        COperationLogArray tasks;
        COperationLog::ReadTasks(m_filter.TaskCondition(), tasks, m_pLogDatabase);
        if (m_bEntryFilter) {
            CString matching;
            COperationLog::ListTaskNumbers(m_filter.EntryCondition(), matching, m_pLogDatabase);
            m_filter.SetMatchingTasks(matching);
        }
        for (const COperationLog& task : tasks) {
            if (!m_filter.IsListed(task.nTask)) continue;
            CStringArray texts;
            texts.Add(FormatString("%d", static_cast<int>(task.nTask)));
            texts.Add(LogTaskStartText(task.sT1));
            texts.Add(task.sComputer);
            texts.Add(task.sUser);
            InsertRow(texts, 0);
        }
    }
    SelectByTexts(selected);
    SetFocus();
    // Cleared only at the end: when a query throws, the flag stays set and the next refresh asks
    // for the entries again.
    m_bEntryFilter = 0;
}

void CLogTaskList::ClearTasks() {
    CStringArray selected;
    if (GetSelectedTexts(selected) == 0 || !m_pLogDatabase || !m_pLogDatabase->IsOpen()) return;
    const int firstSelected = GetFirstSelectedItem(this);
    CQxWinApp* app = GetTheApp();
    // Without an application object 0 stands for the current task.
    const LONG current = app ? app->m_logTask.nTask : 0;
    CString note = "清除任务：";
    bool currentSeen = false;
    int deleted = 0;
    {
        CDaoTransaction transaction(m_pLogDatabase);
        for (const CString& text : selected) {
            const LONG number = TextToInt(text);
            if (!currentSeen && number == current) {
                currentSeen = true;
                // The current task is skipped but the loop goes on, so the other selected tasks
                // are still deleted.
                continue;
            }
            COperationLog::DeleteTask(number, m_pLogDatabase);
            note += text + " ";
            ++deleted;
        }
        // An exception from a deletion leaves the block before this commit.
        transaction.Commit();
    }
    if (currentSeen) {
        AfxMessageBox("不能删除当前任务！", MB_OK);
        FindRow(FormatString("%d", static_cast<int>(current)), FALSE);
    }
    // When only the current task was selected, nothing changed, so there is neither a refresh nor
    // a log entry.
    if (deleted == 0) return;
    Refresh();
    // The same row index is selected again if it still exists: with row 5 selected first and five
    // rows left, none is.
    if (firstSelected >= 0 && firstSelected < GetItemCount()) ShowAndSelectRow(this, firstSelected);
    // The temporary object writes the entry. For tasks 12 and 15 the note is "清除任务：12 15 ", blank
    // at the end included.
    COperationLog(0, kClearLogOperation, note);
}
