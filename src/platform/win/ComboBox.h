#pragma once
// A combo box: a drop-down list, or an entry field with a list (CBS_DROPDOWN,
// CBS_SIMPLE). Item texts are GBK. Sends CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP and
// CBN_SELCHANGE (or CBN_SELENDCANCEL, CBN_CLOSEUP) in a desktop combo box's order, with
// the choice made before CBN_CLOSEUP (ComboBox.cpp lists the rules), and CBN_EDITCHANGE
// when the user edits the text.

#include "platform/win/Wnd.h"

constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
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
    int GetLBText(int nIndex, CString& text) const;
    int GetLBTextLen(int nIndex) const;
    // First item after nStartAfter (-1: from the start, wrapping) that begins with the
    // text, ignoring ASCII case; CB_ERR when none.
    int FindString(int nStartAfter, LPCTSTR text) const;
    int FindStringExact(int nStartAfter, LPCTSTR text) const;
    int SelectString(int nStartAfter, LPCTSTR text);
    int SetItemData(int nIndex, DWORD_PTR data);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetExtendedUI(BOOL bExtended = TRUE);
    BOOL GetExtendedUI() const { return m_extendedUI; }
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    // The most GBK bytes the user can type or paste into the entry field (0: no
    // limit); a text the program sets is not cut.
    BOOL LimitText(int nMaxChars);
    BOOL SetEditSel(int nStartChar, int nEndChar);

    CString GetClassName() const override { return "ComboBox"; }
    UINT GetCtlColorKind() const override { return CTLCOLOR_EDIT; }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    void OnWidgetAttached() override;
    void ApplyStyle() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_extendedUI = false;
};
