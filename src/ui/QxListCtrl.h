#pragma once
// The base of every list control of the program's dialogs. It fixes one
// command protocol for all lists: new, open, modify, delete, cut, copy, paste,
// select all, invert selection, move up and down, find and find next, print,
// page setup, printer setup, calculator and help, reached by keys, by the
// context menu (menu 300) and by command ids. Each command calls a virtual
// operation that a concrete list overrides; IsCommandEnabled (built-in
// conditions, then the subclass's IsCommandAllowed) enables them everywhere.
//
//  1. The private clipboard text is: the tag "复制" (copy) or "剪切" (cut), the
//     list's database path, "\n", then each row text followed by "\n", under
//     the list's clipboard format (512 unless the list chooses another).
//     ReadClipboard refuses (0) another tag or a path shorter than two
//     characters, and empties the clipboard after reading a cut.
//  2. FindNext visits every row once, starting after the row of the last hit
//     and wrapping to row 0 (the last hit itself comes last); with pinyin
//     search on it compares the pinyin initials of the row texts. Typing
//     letters searches by initials; a fruitless search says so and changes nothing.
//  3. A Ctrl+click on a row that was already selected unselects it.
//  4. Print and page setup need a print key (GetPrintKey, else the template
//     id of a CQxDlg parent) and a database path; without them nothing happens.
//
// A concrete list is a member of its dialog, tied with DDX_Control and prepared
// with InitList from the dialog's OnInitDialog.

#include "platform/base/Array.h"
#include "platform/base/StringArray.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ListCtrl.h"
#include "ui/ListOperations.h"

class CMenu;
class CImageList;

class CQxListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CQxListCtrl)
public:
    CQxListCtrl();
    ~CQxListCtrl() override;

    // ---- overridable operations ----
    virtual int GetSelectedTexts(CStringArray& texts);
    virtual BOOL CopyToClipboard(BOOL bCut);
    virtual int ReadClipboard(CStringArray& texts, BOOL* pbCut);
    virtual void AddMenuItems(CMenu* pPopup);
    virtual BOOL IsCommandAllowed(UINT nID);
    virtual BOOL IsCommandEnabled(UINT nID);
    virtual UINT GetClipboardFormat();
    virtual CString GetDatabasePath();
    virtual int GetColumnFormat(int nColumn);
    virtual void GetIcons(CUIntArray& icons);
    virtual BOOL GetPrintKey(int* pnPrintKey, CString* pstrTitle);
    virtual void OnNew();
    virtual void OnOpen();
    virtual void OnModify();
    virtual void OnDelete();
    virtual void OnCut();
    virtual void OnCopy();
    virtual void OnPaste();
    virtual void OnSelectAll();
    virtual void OnInvertSelection();
    virtual void OnMoveUp();
    virtual void OnMoveDown();
    virtual void OnPrint();
    virtual void OnPageSetup();
    virtual void OnPrintSetup();

    // ---- preparation and rows ----
    void InitList();
    void BuildImageLists();
    void InsertColumns(const CUIntArray& widths, const CStringArray& captions);
    // The texts as a new last row (image -1: none); the number of texts, -1 when refused.
    int InsertRow(const CStringArray& texts, int nImage = -1);
    void AddExtendedStyle(DWORD bits);
    // SetCheck and GetCheck of the list: state image 2 is the ticked box.
    int FindRow(const CString& text, BOOL bSorted);
    int SelectByTexts(const CStringArray& texts);
    // Fills the array with the indexes of the selected rows in row order; their count.
    int GetSelectedIndexes(CUIntArray& indexes);

    // ---- find ----
    void OnFind();
    void FindNext();
    // The column under a screen point (0 right of all columns).
    int ColumnAtScreenPoint(CPoint point);

    // ---- printing ----
    BOOL GetPrintKeyOrParent(int* pnPrintKey, CString* pstrTitle);
    BOOL CanPrint();

    // ---- window messages ----
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

    UINT m_nClipboardFormat = 512;
    CString m_strDatabasePath;
    CString m_strSourceDatabasePath;
    CImageList* m_pLargeImages = nullptr;
    CImageList* m_pSmallImages = nullptr;
    int m_nIconCount = 0;
    BOOL m_bPinyinSearch = TRUE;
    CString m_strFindText;
    int m_nFindColumn = 1;
    int m_nFindRow = 0;
    int m_nColumnCount = 0;
    CPoint m_ptContext;
    BOOL m_bContextValid = FALSE;
    CString m_strCtrlClickSelection;

protected:
    // Sends the command to the list itself when it is enabled.
    void SendIfEnabled(UINT nID);
    void OnCalculator();
    void OnHelpFinder();
    void OnViewStyle(UINT nID);
    void OnUpdateFind(CCmdUI* pCmdUI);
    void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnOpenNotify(NMHDR* pNMHDR, LRESULT* pResult);
    // The message handlers of the commands: each only calls its operation.
    void CmdNew() { OnNew(); }
    void CmdOpen() { OnOpen(); }
    void CmdModify() { OnModify(); }
    void CmdDelete() { OnDelete(); }
    void CmdCut() { OnCut(); }
    void CmdCopy() { OnCopy(); }
    void CmdPaste() { OnPaste(); }
    void CmdSelectAll() { OnSelectAll(); }
    void CmdInvertSelection() { OnInvertSelection(); }
    void CmdMoveUp() { OnMoveUp(); }
    void CmdMoveDown() { OnMoveDown(); }
    void CmdPrint() { OnPrint(); }
    void CmdPageSetup() { OnPageSetup(); }
    void CmdPrintSetup() { OnPrintSetup(); }
    void CmdFind() { OnFind(); }
    void CmdFindNext() { FindNext(); }

    DECLARE_MESSAGE_MAP()
};
