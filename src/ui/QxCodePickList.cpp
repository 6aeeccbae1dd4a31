/*
 * Turns the list's commands into calls on the dialog's hooks, then refills the rows and puts the
 * selection back where the user expects it. The current level is not kept here: it is the dialog's
 * m_strCode, so that has to be set before GetRowTexts refills the list. A refill clears the rows,
 * so codes and positions needed afterwards are read first. Delete and paste run their loops inside
 * a transaction when m_pDatabase is open, and without one otherwise.
 */
#include "ui/QxCodePickList.h"

#include <memory>

#include "core/db/DbFiles.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "ui/ProgressDlg.h"
#include "ui/QxCodePickDlg.h"

BEGIN_MESSAGE_MAP(CQxCodePickList, CQxListCtrl)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

CQxCodePickList::CQxCodePickList(CQxCodePickDlg* pDlg) : m_pDlg(pDlg) {}

// ---- the dialog's hooks ----

BOOL CQxCodePickList::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Menus, accelerators and keys ask the dialog first; a refused command is dropped.
    if (lParam == 0 && !m_pDlg->IsCommandEnabled(LOWORD(wParam))) return TRUE;
    // Notifications from a control carry its window in lParam and get here without the dialog
    // being asked.
    return CQxListCtrl::OnCommand(wParam, lParam);
}

// Checks the list's own condition first; the dialog can only narrow the answer, since it is not
// asked once the list has said no.
BOOL CQxCodePickList::IsCommandAllowed(UINT nID) {
    const int selected = static_cast<int>(GetSelectedCount());
    BOOL ok = TRUE;
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_DELETE: ok = selected > 0; break;
    case vxres::ID_MODIFY: ok = selected == 1; break;
    case vxres::ID_MOVE_UP: ok = !m_pDlg->m_strCode.IsEmpty(); break;
    case vxres::ID_MOVE_DOWN: ok = selected == 1 && m_pDlg->CanOpenCode(GetSelectedCode()); break;
    default: break;
    }
    return ok ? m_pDlg->IsCommandAllowed(nID) : FALSE;
}

void CQxCodePickList::AddMenuItems(CMenu* pPopup) {
    // Without a cut item the search stops at the item count, so the new items land at the end of
    // the menu.
    UINT cut = 0;
    while (cut < pPopup->GetMenuItemCount() && pPopup->GetMenuItemID(static_cast<int>(cut)) != ID_EDIT_CUT) ++cut;
    // Each insertion pushes cut down by one: with cut at 4, back takes 4, forward 5, the separator
    // 6, and cut ends at 7.
    pPopup->InsertMenu(cut, MF_BYPOSITION | MF_STRING, vxres::ID_MOVE_UP, "后退(&X)\t←");
    pPopup->InsertMenu(cut + 1, MF_BYPOSITION | MF_STRING, vxres::ID_MOVE_DOWN, "前进(&I)\t→");
    pPopup->InsertMenu(cut + 2, MF_BYPOSITION | MF_SEPARATOR);
    m_pDlg->AddMenuItems(pPopup);
}

UINT CQxCodePickList::GetClipboardFormat() { return m_pDlg->GetClipboardFormat(); }
void CQxCodePickList::GetIcons(CUIntArray& icons) { m_pDlg->GetIcons(icons); }
int CQxCodePickList::GetColumnFormat(int nColumn) { return m_pDlg->GetColumnFormat(nColumn); }
CString CQxCodePickList::GetDatabasePath() { return m_pDatabase ? m_pDatabase->GetName() : CString(); }
BOOL CQxCodePickList::CopyToClipboard(BOOL bCut) { return m_pDlg->CopyCodes(bCut); }
int CQxCodePickList::ReadClipboard(CStringArray& texts, BOOL* pbCut) { return m_pDlg->ReadCodes(texts, pbCut); }

CString CQxCodePickList::GetSelectedCode() {
    const int row = GetFirstSelectedItem(this);
    return row < 0 ? CString() : GetItemText(row, 0);
}

void CQxCodePickList::SelectFirstRow() {
    if (GetItemCount() > 0) ShowAndSelectRow(this, 0);
}

// ---- levels ----

void CQxCodePickList::OnMoveUp() {
    if (IsCommandEnabled(vxres::ID_MOVE_UP)) m_pDlg->GoBack();
}

void CQxCodePickList::OnMoveDown() {
    if (!IsCommandEnabled(vxres::ID_MOVE_DOWN)) return;
    // The code must be read before the refill, which clears the selection it comes from.
    m_pDlg->m_strCode = GetSelectedCode();
    m_pDlg->GetRowTexts();
    SelectFirstRow();
}

// ---- new, modify, open ----

void CQxCodePickList::OnNew() {
    // The variable goes both ways: the selected code goes in, the saved code comes out, is looked
    // up in the refilled list and starts the next round.
    CString code = GetSelectedCode();
    if (!m_pDlg->OnNewOrModify(code, TRUE)) return;
    do {
        m_pDlg->GetRowTexts();
        FindRow(code, FALSE);
    } while (m_pDlg->OnNewOrModify(code, TRUE));
}

void CQxCodePickList::OnModify() {
    if (GetSelectedCount() != 1) return;
    CString code = GetSelectedCode();
    if (!m_pDlg->OnNewOrModify(code, FALSE)) return;
    m_pDlg->GetRowTexts();
    FindRow(code, FALSE);
}

void CQxCodePickList::OnOpen() {
    if (GetSelectedCount() != 1) return;
    const CString code = GetSelectedCode();
    const int mode = m_pDlg->m_nMode;
    // In mode 1 a code with sub-codes is not picked but falls through to be entered, as in mode 0.
    if (mode >= 2 || (mode == 1 && m_pDlg->IsLeafCode(code))) {
        m_pDlg->m_strCode = code;
        m_pDlg->CloseWithOK();
        return;
    }
    // Sent as a command without a control window, so OnCommand puts it to the dialog like a menu
    // choice.
    if (m_pDlg->CanOpenCode(code)) SendMessage(WM_COMMAND, vxres::ID_MOVE_DOWN);
}

void CQxCodePickList::OnDoubleClick(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (m_pDlg->IsCommandEnabled(vxres::ID_OPEN)) OnOpen();
}

// ---- delete ----

void CQxCodePickList::OnDelete() {
    CStringArray codes, names;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (!GetItemState(row, LVIS_SELECTED)) continue;
        codes.Add(GetItemText(row, 0));
        names.Add(GetItemText(row, 1));
    }
    if (codes.GetSize() < 1) return;
    // Taken before the refill to place the selection later: deleting rows 3 and 4 of five leaves
    // first = 3 and a count of 3, so row 2 is selected.
    const int first = GetFirstSelectedItem(this);
    if (AfxMessageBox("真的要删除吗？", MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    {
        // One transaction: an engine error undoes every delete of this command, and the
        // dialog's checks read what they decide inside it.
        std::unique_ptr<CDaoTransaction> guard;
        if (m_pDatabase && m_pDatabase->IsOpen()) guard = std::make_unique<CDaoTransaction>(m_pDatabase);
        // Runs backwards because deleted codes are removed from codes but not from names: a
        // removal shifts only entries already handled, so codes[i] and names[i] still belong to
        // the same row. What remains in codes afterwards are the refused rows.
        for (INT_PTR i = codes.GetSize() - 1; i >= 0; --i) {
            if (!m_pDlg->CanDelete(codes[i], names[i])) continue;
            m_pDlg->DeleteCodes(codes[i]);
            codes.RemoveAt(i);
        }
        if (guard) guard->Commit();
    }
    // Read again even when nothing went: a row refused as changed elsewhere shows as it is now.
    m_pDlg->GetRowTexts();
    if (codes.GetSize() > 0) {
        SelectByTexts(codes);
    } else if (GetItemCount() > 0) {
        // The row that took the first deleted row's place, else the last row.
        ShowAndSelectRow(this, first < GetItemCount() ? first : GetItemCount() - 1);
    } else if (!m_pDlg->m_strCode.IsEmpty()) {
        m_pDlg->GoBack();
    }
}

// ---- clipboard ----

void CQxCodePickList::OnCut() {
    if (m_pDlg->IsCommandEnabled(ID_EDIT_CUT)) CopyToClipboard(TRUE);
}

void CQxCodePickList::OnCopy() {
    if (m_pDlg->IsCommandEnabled(ID_EDIT_COPY)) CopyToClipboard(FALSE);
}

void CQxCodePickList::OnPaste() {
    if (!m_pDlg->IsCommandEnabled(ID_EDIT_PASTE)) return;
    CStringArray codes;
    BOOL cut = FALSE;
    if (ReadClipboard(codes, &cut) < 1) return;
    const bool sameFile = m_strDatabasePath == m_strSourceDatabasePath;
    if (!sameFile) cut = FALSE;  // codes of another file are always copied
    const CString& separator = m_pDlg->m_strSeparator;
    // The first code's parent stands for all of them: the same number of characters is cut from
    // each code, which fits codes taken from one level.
    const CString sourceParent = m_pDlg->GetParentCode(codes[0]);
    const CString current = m_pDlg->m_strCode;
    // Pasting here would give sub-codes to a lowest-level code that is already in use. The top
    // level has no code of its own and skips the test.
    if (!current.IsEmpty() && m_pDlg->IsLeafCode(current) && m_pDlg->IsCodeUsed(current)) {
        AfxMessageBox("该项为最低级且已被引用，不能在此粘贴！");
        return;
    }
    CDaoDatabase ownSource;
    CDaoDatabase* source = m_pDatabase;
    if (!sameFile) {
        if (!OpenDatabase(&ownSource, m_strSourceDatabasePath)) {
            AfxMessageBox("打开源数据库：" + m_strSourceDatabasePath + " 失败！");
            return;
        }
        source = &ownSource;
    }
    // For "101-01-003" the parent "101-01" gives 6 + 1 = 7, so Mid leaves "003", and under "102"
    // the new code is "102-003". Top-level codes have no parent and are kept whole.
    const int skip = sourceParent.IsEmpty() ? 0 : sourceParent.GetLength() + separator.GetLength();
    CProgressDlg progress(this);
    progress.Create(static_cast<int>(codes.GetSize()), this);
    progress.Start();
    {
        // One transaction: an engine error undoes every move and copy of this paste.
        std::unique_ptr<CDaoTransaction> guard;
        if (m_pDatabase && m_pDatabase->IsOpen()) guard = std::make_unique<CDaoTransaction>(m_pDatabase);
        // The index advances only after a successful paste; a removed code lets the next one slide
        // into its place. At the end codes holds just the new codes, ready to be selected.
        for (INT_PTR i = 0; i < codes.GetSize();) {
            progress.StepIt();
            const CString code = codes[i];
            const CString newCode = current + (current.IsEmpty() ? CString() : separator) + code.Mid(skip);
            bool pasted = false;
            // Refuses a cut that would land on its own place, or whose target level is the code
            // itself or lies below it. The separator belongs to the prefix test: "101-01" starts
            // with "101-" and is below "101", while "1010" is not.
            if (cut && m_pDlg->ChecksCutTarget() &&
                (newCode == code || current == code || current.Left(code.GetLength() + separator.GetLength()) == code + separator)) {
                AfxMessageBox("不能剪切：" + code);
            } else {
                pasted = m_pDlg->MoveOrCopyCodes(source, code, newCode, cut) != FALSE;
            }
            if (pasted) codes[i++] = newCode;
            else codes.RemoveAt(i);
        }
        if (guard) guard->Commit();
    }
    progress.Hide();
    if (!sameFile) ownSource.Close();
    // After a cut the old codes may be gone, so the clipboard is emptied to keep them from being
    // pasted again; a copy stays available.
    if (cut && OpenClipboard(this)) {
        EmptyClipboard();
        CloseClipboard();
    }
    if (codes.GetSize() == 0) return;
    m_pDlg->GetRowTexts();
    SelectByTexts(codes);
}
