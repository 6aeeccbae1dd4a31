#pragma once
// The base of the program's list views (the fixed-asset card list): a document
// view filled by a report-style list that follows the command protocol of the
// base list (CQxListCtrl): new, open, modify, delete, cut, copy, paste, select
// all, invert selection, find, find next, print, page setup and view styles,
// the same enabling test, clipboard text and find dialog.
//
// It differs from the base list in these points:
//  1. No shortcut keys of its own, no type-ahead, no pinyin search: find next
//     compares plain substrings of the find column (0 after construction).
//  2. Printing and page setup need the database path and the view's own print
//     key (GetPrintKey); there is no parent-dialog fallback.
//  3. Its context menu is menu 300 less find next, help, the calculator,
//     printing and page setup with their separators.
//  4. Double click and Enter open; the default open is modify.
//  5. Cut, copy, paste and printer setup are not mapped here: they travel on to
//     the document, the frame and the application; a subclass maps them.
//
// Without overrides OnInitialUpdate shows three empty columns 代码 80, 名称 150
// and 地址 200.

#include "platform/base/Array.h"
#include "platform/base/StringArray.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ListView.h"

class CImageList;
class CMenu;

class CQxListView : public CListView {
    DECLARE_DYNCREATE(CQxListView)
public:
    CQxListView();
    ~CQxListView() override;

    // ---- overridable operations ----
    virtual void GetColumns(CUIntArray& widths, CStringArray& captions);
    virtual void FillRows();
    virtual void AddMenuItems(CMenu* pPopup);
    virtual void GetIcons(CUIntArray& icons);
    virtual int GetColumnFormat(int nColumn);
    virtual UINT GetClipboardFormat();
    virtual CString GetDatabasePath();
    virtual BOOL IsCommandAllowed(UINT nID);
    virtual BOOL IsCommandEnabled(UINT nID);
    virtual BOOL GetPrintKey(int* pnPrintKey, CString* pstrTitle);
    virtual int GetSelectedTexts(CStringArray& texts);
    virtual BOOL CopyToClipboard(BOOL bCut);
    virtual int ReadClipboard(CStringArray& texts, BOOL* pbCut);
    virtual void OnInvertSelection();
    virtual void OnCut();
    virtual void OnCopy();
    virtual void OnPaste();
    virtual void OnNew();
    virtual void OnOpen();
    virtual void OnModify();
    virtual void OnDelete();

    void OnInitialUpdate() override;

    // ---- the list ----
    void InitList();
    void InsertColumns(const CUIntArray& widths, const CStringArray& captions);
    // The texts as a new last row (image -1: none); the number of texts, -1 when refused.
    int InsertRow(const CStringArray& texts, int nImage = -1);
    int FindItem(const CString& text, BOOL bSorted);
    int SelectByTexts(const CStringArray& texts);
    void OnFind();
    void FindNext();
    // The database path is set and GetPrintKey gives a key.
    BOOL CanPrint();
    void OnPrint();
    void OnPageSetup();

    // ---- window messages ----
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

    UINT m_nClipboardFormat = 512;
    CString m_strDatabasePath;
    CString m_strSourceDatabasePath;
    CImageList* m_pLargeImages = nullptr;
    CImageList* m_pSmallImages = nullptr;
    int m_nIconCount = 0;
    CString m_strFindText;
    int m_nFindColumn = 0;
    int m_nFindRow = 0;
    int m_nColumnCount = 0;
    CPoint m_ptContext;
    BOOL m_bContextValid = FALSE;
    CString m_strCtrlClickSelection;

protected:
    void OnSelectAll();
    void OnViewStyle(UINT nID);
    void OnUpdateCommand(CCmdUI* pCmdUI);
    void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnOpenNotify(NMHDR* pNMHDR, LRESULT* pResult);
    // The message handlers of the commands: each only calls its operation.
    void CmdNew() { OnNew(); }
    void CmdOpen() { OnOpen(); }
    void CmdModify() { OnModify(); }
    void CmdDelete() { OnDelete(); }
    void CmdInvertSelection() { OnInvertSelection(); }
    void CmdFind() { OnFind(); }
    void CmdFindNext() { FindNext(); }
    void CmdPrint() { OnPrint(); }
    void CmdPageSetup() { OnPageSetup(); }

    DECLARE_MESSAGE_MAP()
};
