#pragma once
// The list of a code-pick dialog (CQxCodePickDlg): the rows of the dialog's
// current level. Its commands (back, forward, new, open, modify, delete, cut,
// copy, paste) are carried out against the hooks of its dialog.
//
//  1. A command without a control window (menu, accelerator, key) runs only
//     when the dialog's IsCommandEnabled agrees; cut, copy, paste and the double
//     click ask it too.
//  2. Back and forward change the dialog's current code one level at a time;
//     back selects the code it came from, forward selects row 0.
//  3. New repeats the subclass's editing dialog until it is cancelled, showing
//     each saved code; delete asks once, then, in one transaction of the
//     list's database, hands each chosen row's code and shown name (columns 0
//     and 1) to the dialog's CanDelete, so that a row another workstation
//     changed or deleted since the list was filled is left alone; the list
//     then reads its rows again and keeps refused rows selected; a level
//     emptied by delete goes back to its parent with the emptied code
//     selected.
//  4. Paste puts the clipboard's codes under the current code: codes from
//     another database file are always copied; a cut code is never put onto
//     or below itself ("不能剪切："); all the moves and copies of one paste are
//     one transaction of the list's database, so an engine error undoes them all.

#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CQxCodePickDlg;

class CQxCodePickList : public CQxListCtrl {
public:
    explicit CQxCodePickList(CQxCodePickDlg* pDlg);

    BOOL IsCommandAllowed(UINT nID) override;
    void AddMenuItems(CMenu* pPopup) override;
    UINT GetClipboardFormat() override;
    void GetIcons(CUIntArray& icons) override;
    int GetColumnFormat(int nColumn) override;
    CString GetDatabasePath() override;
    BOOL CopyToClipboard(BOOL bCut) override;
    int ReadClipboard(CStringArray& texts, BOOL* pbCut) override;
    void OnMoveUp() override;
    void OnMoveDown() override;
    void OnNew() override;
    void OnModify() override;
    void OnOpen() override;
    void OnDelete() override;
    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;

    // The text of the first selected row, empty when none.
    CString GetSelectedCode();
    // Row 0 shown, selected and focused (when there is one).
    void SelectFirstRow();

    CDaoDatabase* m_pDatabase = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    CQxCodePickDlg* m_pDlg;

    DECLARE_MESSAGE_MAP()
};
