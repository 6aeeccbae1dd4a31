#pragma once
// A list box of GBK texts, single or multiple selection. Sends LBN_SELCHANGE
// and LBN_DBLCLK; with LBS_WANTKEYBOARDINPUT it first offers every key pressed
// in it to its parent (WM_VKEYTOITEM, CWnd::OnVKeyToItem).

#include "platform/win/Wnd.h"

constexpr int LB_ERR = -1;

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int AddString(LPCTSTR text);
    int InsertString(int nIndex, LPCTSTR text);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetText(int nIndex, CString& text) const;
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, int* items) const;
    int SetItemData(int nIndex, DWORD_PTR data);
    DWORD_PTR GetItemData(int nIndex) const;
    int FindString(int nStartAfter, LPCTSTR text) const;
    int FindStringExact(int nStartAfter, LPCTSTR text) const;
    int SetTopIndex(int nIndex);
    // The item with the focus rectangle (the current one), LB_ERR when none.
    int GetCaretIndex() const;

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    CString GetClassName() const override { return "ListBox"; }
    UINT GetCtlColorKind() const override { return CTLCOLOR_LISTBOX; }

protected:
    void OnWidgetAttached() override;
};
