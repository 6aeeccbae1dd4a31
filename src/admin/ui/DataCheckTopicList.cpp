/*
 * Shows the topics of the year database as rows and carries out the user's commands on them. The
 * writing commands go through the topic dialog or CDataCheckTopics and then call Refill, which
 * rebuilds the rows from the database. The verdicts live in the owning dialog as two parallel
 * arrays, m_numbers and m_results; Refill matches them to the reloaded topics by number and writes
 * them back in row order. Running the check itself is left to that dialog.
 */
#include "admin/ui/DataCheckTopicList.h"

#include "admin/DataCheckTopics.h"
#include "admin/ui/DataCheckDlg.h"
#include "admin/ui/DataCheckTopicDlg.h"
#include "app/Rights.h"
#include "core/db/AfterTransaction.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/ClipboardText.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/CheckPrintResources.h"
#include "res/ResourceIds.h"

namespace {

// Right needed to change topics; the one below is needed to run the check.
constexpr const char* kTopicRight = "0004";
constexpr const char* kCheckRight = "0003";
constexpr const char* kTooLong = "主题和公式都不能超过200个字符，未粘贴任何主题！";

}  // namespace

void CDataCheckTopicList::AddMenuItems(CMenu* pPopup) {
    pPopup->DeleteMenu(ID_EDIT_CUT, MF_BYCOMMAND);
    pPopup->ModifyMenu(vxres::ID_OPEN, MF_BYCOMMAND | MF_STRING, vxres::ID_OPEN, "检测");
}

BOOL CDataCheckTopicList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_NEW:
    case ID_EDIT_PASTE: return HasRight(kTopicRight);
    case vxres::ID_OPEN: return HasRight(kCheckRight);
    case vxres::ID_MODIFY:
    // Modify and delete act on a single row, so both a single selection and the right are
    // required.
    case vxres::ID_DELETE: return GetSelectedCount() == 1 && HasRight(kTopicRight);
    case ID_EDIT_CUT: return FALSE;
    default: return TRUE;
    }
}

CString CDataCheckTopicList::GetDatabasePath() {
    CDaoDatabase* db = CDataCheckDlg::YearDatabase();
    return db && db->IsOpen() ? db->GetName() : CString();
}

// The order is the meaning: the verdict is passed to InsertRow as the picture index, so 0 is not
// evaluated, 1 failed, 2 does not hold and 3 holds. Reordering this list would show wrong
// verdicts.
void CDataCheckTopicList::GetIcons(CUIntArray& icons) {
    for (UINT id : {vxres::IDI_CHECK_NOT_DONE, vxres::IDI_CHECK_FAILED, vxres::IDI_CHECK_NOT_HOLDING,
                    vxres::IDI_CHECK_HOLDING})
        icons.Add(id);
}

int CDataCheckTopicList::SelectNumber(LONG nNumber) {
    // Index -1 addresses all rows, so the former selection and focus are cleared before the new
    // row is looked up.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    return FindRow(FormatString("%d", nNumber), FALSE);
}

void CDataCheckTopicList::Refill(BOOL bKeepSelection) {
    CStringArray selected;
    // The selection must be read before DeleteAllItems, which discards it.
    if (bKeepSelection) GetSelectedTexts(selected);
    DeleteAllItems();
    CSysCsTabRecordArray topics;
    // Without an open year database the topics stay empty, so the list and both verdict arrays end
    // up empty too.
    if (CDaoDatabase* db = CDataCheckDlg::YearDatabase(); db && db->IsOpen()) CDataCheckTopics(db).Load(topics);
    std::vector<int> results, numbers;
    for (INT_PTR i = 0; i < topics.GetSize(); ++i) {
        const CSysCsTabRecord& topic = topics[i];
        int verdict = 0;
        // Matched by number and not by position, since topics may have been added or removed.
        // Numbers {1,2,3} with results {3,2,0} become {1,3} with {3,0} after topic 2 is deleted; a
        // number not found keeps verdict 0.
        for (size_t k = 0; k < m_pDlg->m_numbers.size() && k < m_pDlg->m_results.size(); ++k) {
            if (m_pDlg->m_numbers[k] != topic.CsN) continue;
            verdict = m_pDlg->m_results[k];
            break;
        }
        CStringArray texts;
        texts.Add(FormatString("%d", topic.CsN));
        texts.Add(topic.CsNa);
        texts.Add(topic.CsVal);
        InsertRow(texts, verdict);
        results.push_back(verdict);
        numbers.push_back(topic.CsN);
    }
    // Both arrays are replaced together, so entry i again belongs to row i.
    m_pDlg->m_results = std::move(results);
    m_pDlg->m_numbers = std::move(numbers);
    if (bKeepSelection) SelectByTexts(selected);
}

void CDataCheckTopicList::OnNew() {
    if (!IsCommandAllowed(vxres::ID_NEW)) return;
    // Reopens an empty dialog after each stored topic, until one ends without OK.
    for (;;) {
        CDataCheckTopicDlg dlg(1, 0, m_pDlg);
        if (dlg.DoModal() != IDOK) break;
        Refill(FALSE);
        SelectNumber(dlg.m_nNumber);
    }
    SetFocus();
}

void CDataCheckTopicList::OnOpen() {
    if (!IsCommandAllowed(vxres::ID_OPEN)) return;
    m_pDlg->RunCheck();
}

void CDataCheckTopicList::OnModify() {
    if (!IsCommandAllowed(vxres::ID_MODIFY)) return;
    const int row = GetFirstSelectedItem(this);
    if (row < 0) return;
    CDataCheckTopicDlg dlg(0, TextToInt(GetItemText(row, 0)), m_pDlg);
    // A plain cancel changes nothing here, but a stale dialog means the rows are out of date and
    // must be read again.
    if (dlg.DoModal() != IDOK && !dlg.IsStale()) return;
    Refill(FALSE);
    SelectNumber(dlg.m_nNumber);
}

void CDataCheckTopicList::OnDelete() {
    if (!IsCommandAllowed(vxres::ID_DELETE)) return;
    const int row = GetFirstSelectedItem(this);
    CDaoDatabase* db = CDataCheckDlg::YearDatabase();
    if (row < 0 || !db) return;
    if (AfxMessageBox("真的以删除此主题吗？", MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    // The topic as the row shows it: the store deletes it only while it is stored so.
    CSysCsTabRecord shown;
    shown.Set(CDataCheckTopics::kGroup, TextToInt(GetItemText(row, 0)), GetItemText(row, 1), GetItemText(row, 2));
    CString refusal;
    if (!CDataCheckTopics(db).Delete(shown, &refusal)) ShowAfterTransaction(db, refusal, MB_OK | MB_ICONWARNING);
    // Also runs after a refusal, because the row shown then no longer matches the database.
    Refill(FALSE);
    const int count = GetItemCount();
    if (count == 0) return;
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // Selects the row that moved up into the gap, or the new last one: deleting row 4 of rows 0 to
    // 4 leaves four rows, so row 3 is selected.
    ShowAndSelectRow(this, row < count ? row : count - 1);
}

void CDataCheckTopicList::OnCopy() {
    CStringArray topics, formulas;
    POSITION pos = GetFirstSelectedItemPosition();
    while (pos) {
        const int row = GetNextSelectedItem(pos);
        topics.Add(GetItemText(row, 1));
        formulas.Add(GetItemText(row, 2));
    }
    // With nothing selected the clipboard keeps its contents.
    if (topics.GetSize() > 0) SetClipboardText(CDataCheckTopics::FormatCopyText(topics, formulas), kClipboardFormat, this);
}

void CDataCheckTopicList::OnPaste() {
    if (!IsCommandAllowed(ID_EDIT_PASTE)) return;
    CDaoDatabase* db = CDataCheckDlg::YearDatabase();
    CString text;
    if (!db || !db->IsOpen() || !GetClipboardText(text, kClipboardFormat, this)) return;
    CLongArray numbers;
    // Paste fills numbers with the topics it stored, which are selected below once the rows are
    // reloaded.
    if (CDataCheckTopics(db).Paste(text, numbers) != CDataCheckTopics::kStored) {
        AfxMessageBox(kTooLong, MB_ICONERROR);
        return;
    }
    Refill(FALSE);
    CStringArray texts;
    for (INT_PTR i = 0; i < numbers.GetSize(); ++i) texts.Add(FormatString("%d", numbers[i]));
    SelectByTexts(texts);
}
