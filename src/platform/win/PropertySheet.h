#pragma once
// A property sheet: a modal dialog of pages (CPropertyPage) chosen by a row of
// tabs, with the buttons OK (1), Cancel (2), Apply (12321) and Help (9) in a
// row under the page area, right-aligned in that order.
//
//  1. The sheet has no template of its own: its window is assembled from the
//     tab control (12320), the page area as large as the largest page
//     template, and the four buttons. Apply starts disabled; a subclass may
//     hide, move or use any of them in its OnInitDialog.
//  2. OnInitDialog activates the first page asked for (construction or
//     SetActivePage before DoModal). Changing the page asks the page in front
//     (OnKillActive); a refusal keeps it and its tab.
//  3. OK asks the page in front (OnKillActive), then gives OnOK to every page
//     whose window exists and ends with IDOK; Cancel gives them OnCancel and
//     ends with IDCANCEL. A subclass may take OK itself (override OnOK).
//  4. The pages belong to the caller; the sheet only shows them. Their
//     windows go before the sheet's own.

#include <vector>

#include "platform/win/Dialog.h"

class CPropertyPage;
class CTabCtrl;

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    static constexpr UINT kTabControlId = 12320;
    static constexpr UINT kApplyId = 12321;
    static constexpr UINT kHelpId = 9;

    CPropertySheet();
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Brings the page to the front (invariant 2); before the window exists it only
    // chooses the first page. FALSE when the page in front refuses or the page is unknown.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
    CTabCtrl* GetTabControl() const { return m_tabs; }
    void SetTitle(LPCTSTR pszText);
    CString GetTitle() const { return m_strCaption; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL DestroyWindow() override;

protected:
    BOOL BuildWindow(CWnd* pParentWnd, bool modal) override;
    void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // The area the pages take, in the sheet's client coordinates.
    CRect m_pageRect;

    DECLARE_MESSAGE_MAP()

private:
    void DestroyPages();
    CString m_strCaption;
    std::vector<CPropertyPage*> m_pages;
    CTabCtrl* m_tabs = nullptr;
    int m_active = -1;
    int m_startPage = 0;
};
