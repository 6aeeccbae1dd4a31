#pragma once
// The base of the program's trees (data folders of the log-in, report
// catalogues). It carries the list command protocol over to trees: new, open,
// modify, delete, cut, copy, paste, help and calculator by keys, by the context
// menu (menu 302) and by command ids, each calling a virtual operation that a
// concrete tree overrides, enabled by IsCommandEnabled (built-in conditions,
// then the subclass's IsCommandAllowed).
//
//  1. Open, modify, delete, cut and copy need a selected item; paste needs the
//     tree's clipboard format on the clipboard; new and the others need nothing.
//  2. Copy and cut put the selected item's path from the root (the root's text
//     first) on the clipboard as the private text of the lists (ListOperations.h).
//  3. A check box switched by a click or by the space bar switches the whole
//     subtree below its item to the same state (OnCheckChanged, CheckChildren).
//  4. A right click selects the item under the mouse before the menu opens, so
//     the menu's enabling refers to that item; no second menu follows it.
//  5. A double click opens only an item without children (the control expands
//     or collapses the others).
//
// The image lists are built by InitTree from GetIconIds; a subclass attaches
// them when it fills the tree.

#include "platform/base/Array.h"
#include "platform/base/StringArray.h"
#include "platform/win/TreeCtrl.h"

class CImageList;
class CMenu;

class CQxTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CQxTreeCtrl)
public:
    CQxTreeCtrl();
    ~CQxTreeCtrl() override;

    // ---- overridable operations ----
    virtual void OnCalculator();
    // Clipboard format, database path and image lists; called by the owner once the window exists.
    virtual void InitTree();
    virtual void BuildImageLists();
    virtual UINT GetClipboardFormat();
    virtual CString GetDatabasePath();
    // The icon ids of the first and the second image list (the second at least as long).
    virtual void GetIconIds(CUIntArray& first, CUIntArray& second);
    virtual void AddMenuItems(CMenu* pPopup);
    virtual BOOL IsCommandEnabled(UINT nID);
    virtual BOOL IsCommandAllowed(UINT nID);
    // The texts of the item (null: the selected item) and its ancestors, the root's first; the count.
    virtual int GetItemPath(CStringArray& texts, HTREEITEM hItem = nullptr);
    // The selected item's text; FALSE (and an empty text) without a selected item.
    virtual BOOL GetSelectedText(CString& text);
    virtual BOOL CopyToClipboard(BOOL bCut);
    virtual BOOL ReadClipboard(CStringArray& texts, BOOL* pbCut);
    virtual void OnCheckChanged(HTREEITEM hItem, BOOL bCheck);
    virtual void CheckChildren(HTREEITEM hItem, BOOL bCheck);
    virtual void OnDelete();
    virtual void OnNew();
    virtual void OnModify();
    virtual void OnOpen();
    virtual void OnCopy();
    virtual void OnCut();
    virtual void OnPaste();

    // ---- window messages ----
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;

    UINT m_nClipboardFormat = 512;
    CString m_strDatabasePath;
    CString m_strSourceDatabasePath;
    CImageList* m_pFirstImages = nullptr;
    CImageList* m_pSecondImages = nullptr;
    int m_nIconCount = 0;

protected:
    // Menu 302 with AddMenuItems, enabled by command, at the screen point.
    void ShowContextMenu(CPoint point);
    // Calls the operation when its command is enabled.
    void RunIfEnabled(UINT nID, void (CQxTreeCtrl::*operation)());
    void OnHelp();
    void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    // The message handlers of the commands: each only calls its operation.
    void CmdCalculator() { OnCalculator(); }
    void CmdNew() { OnNew(); }
    void CmdOpen() { OnOpen(); }
    void CmdModify() { OnModify(); }
    void CmdDelete() { OnDelete(); }
    void CmdCut() { OnCut(); }
    void CmdCopy() { OnCopy(); }
    void CmdPaste() { OnPaste(); }

    DECLARE_MESSAGE_MAP()
};
