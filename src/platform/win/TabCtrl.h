#pragma once
// A row of tabs with texts (GBK) and images; TCN_SELCHANGE when the user picks one.
// A row laid out by a dialog's grid shows every tab whole, without scroll
// arrows: inserting or renaming a tab makes it as wide as all its tabs, and the
// dialog grows when its fixed size no longer holds its grid. A row placed by a
// rectangle (property sheets, the module tab bar) keeps the width it was given.

#include "platform/win/Wnd.h"

class CImageList;

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    LONG InsertItem(int nItem, LPCTSTR text, int nImage = -1);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    // -1 leaves no tab selected (GetCurSel answers -1) until the next selection.
    int SetCurSel(int nItem);
    CString GetItemText(int nItem) const;
    BOOL SetItemText(int nItem, LPCTSTR text);
    BOOL GetItemRect(int nItem, LPRECT rect) const;
    CImageList* SetImageList(CImageList* pImageList);

    CString GetClassName() const override { return "SysTabControl32"; }

protected:
    void OnWidgetAttached() override;
    void ApplyStyle() override;

private:
    CImageList* m_images = nullptr;
    bool m_quiet = false;
    bool m_noSelection = false;
};
