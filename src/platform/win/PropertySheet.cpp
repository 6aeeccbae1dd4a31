/*
 * Assembles and runs a dialog whose tabs switch between pages owned by the caller. BuildWindow
 * lays out tabs, page area and buttons, OnInitDialog then activates the start page, and from there
 * tab changes and direct calls meet in SetActivePage, which creates page windows on demand. A
 * page's index in m_pages is also its tab index, and m_active is that index, or -1 while no page
 * is in front. DestroyWindow takes the page windows down before the sheet's own window.
 */
#include "platform/win/PropertySheet.h"

#include <algorithm>

#include <QWidget>

#include "platform/win/Button.h"
#include "platform/win/ControlFactory.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/Resources.h"
#include "platform/win/TabCtrl.h"

namespace {

// Margins, button size and gaps in dialog units.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;
// The least page area, for pages whose templates give no size.
constexpr int kLeastPageWidth = 212;
constexpr int kLeastPageHeight = 114;

}  // namespace

// The id here must be the one BuildWindow gives the tab control, or a tab change would not reach
// OnTabChanged.
BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CPropertySheet::kTabControlId, OnTabChanged)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption ? pszCaption : ""), m_startPage(static_cast<int>(iSelectPage)) {
    m_pParentWnd = pParentWnd;
}

CPropertySheet::~CPropertySheet() {
    // Pages that are members of a subclass are gone by now, their windows with them.
    m_pages.clear();
    m_tabs = nullptr;
}

// Null or an already listed page is ignored. Once the tabs exist, the new one goes in at the last
// index, so tab and page indexes stay equal.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage || GetPageIndex(pPage) >= 0) return;
    m_pages.push_back(pPage);
    if (m_tabs) m_tabs->InsertItem(GetPageCount() - 1, pPage->GetCaption());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<std::size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<std::size_t>(i)] == pPage) return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

void CPropertySheet::SetTitle(LPCTSTR pszText) {
    m_strCaption = pszText ? pszText : "";
    if (m_widget) SetWindowText(m_strCaption);
}

BOOL CPropertySheet::BuildWindow(CWnd* pParentWnd, bool modal) {
    if (m_pages.empty()) return FALSE;
    BuildShell(pParentWnd, modal, false, m_strCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU, true);
    // With -1, SetActivePage neither takes the start page for one already in front nor asks an
    // earlier page to leave.
    m_active = -1;
    QWidget* dlg = m_widget;

    // The page area holds the largest page.
    CSize page(vx::win::DluToPixelsX(kLeastPageWidth), vx::win::DluToPixelsY(kLeastPageHeight));
    for (CPropertyPage* p : m_pages) {
        const CSize s = p->GetTemplateSize();
        page.cx = std::max(page.cx, s.cx);
        page.cy = std::max(page.cy, s.cy);
    }
    const int margin = vx::win::DluToPixelsX(kMargin);
    const int buttonWidth = vx::win::DluToPixelsX(kButtonWidth);
    const int buttonHeight = vx::win::DluToPixelsY(kButtonHeight);
    const int gap = vx::win::DluToPixelsX(kButtonGap);

    auto tabs = vx::win::MakeControl(vx::win::DlgKind::Tab, WS_TABSTOP, "", dlg);
    tabs->SetDlgCtrlID(static_cast<int>(kTabControlId));
    m_tabs = static_cast<CTabCtrl*>(AdoptControl(std::move(tabs)));
    for (int i = 0; i < GetPageCount(); ++i) m_tabs->InsertItem(i, m_pages[static_cast<std::size_t>(i)]->GetCaption());
    const int tabHeight = std::max(m_tabs->GetWidget()->sizeHint().height(), vx::win::DluToPixelsY(12));
    m_tabs->GetWidget()->setGeometry(margin, margin, page.cx, tabHeight);
    m_pageRect = CRect(CPoint(margin, margin + tabHeight), page);

    // OK, Cancel, Apply, Help from left to right, ending at the page area's right edge.
    const struct {
        UINT id;
        vx::win::DlgKind kind;
        const char* text;
        DWORD style;
    } buttons[] = {{IDOK, vx::win::DlgKind::DefButton, "确定", WS_TABSTOP},
                   {IDCANCEL, vx::win::DlgKind::Button, "取消", WS_TABSTOP},
                   {kApplyId, vx::win::DlgKind::Button, "应用(&A)", WS_TABSTOP | WS_DISABLED},
                   {kHelpId, vx::win::DlgKind::Button, "帮助", WS_TABSTOP}};
    const int top = m_pageRect.bottom + margin;
    // Room for four buttons and three gaps; another button must change both factors. In dialog
    // units with the least page width, the right edge is 7 + 212 = 219, the row takes 4 * 50 + 3 *
    // 6 = 218, and it begins at 1.
    int x = m_pageRect.right - 4 * buttonWidth - 3 * gap;
    for (const auto& b : buttons) {
        auto button = vx::win::MakeControl(b.kind, b.style, b.text, dlg);
        button->SetDlgCtrlID(static_cast<int>(b.id));
        button->GetWidget()->setGeometry(x, top, buttonWidth, buttonHeight);
        AdoptControl(std::move(button));
        x += buttonWidth + gap;
    }
    dlg->setFixedSize(m_pageRect.right + margin, top + buttonHeight + margin);
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog() {
    CDialog::OnInitDialog();
    // The start page is checked only now, when the pages are known: index 5 with three pages falls
    // back to 0.
    const int start = m_startPage >= 0 && m_startPage < GetPageCount() ? m_startPage : 0;
    SetActivePage(start);
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    CPropertyPage* page = GetPage(nPage);
    if (!page) return FALSE;
    if (!m_widget) {
        m_startPage = nPage;
        return TRUE;
    }
    if (nPage == m_active) return TRUE;
    CPropertyPage* old = GetActivePage();
    // A click may already have moved the tab, so a refusal puts the selection back. This comes
    // before CreatePage, so a refused change creates no window.
    if (old && !old->OnKillActive()) {
        if (m_tabs) m_tabs->SetCurSel(m_active);
        return FALSE;
    }
    if (!page->IsCreated() && !page->CreatePage(this)) {
        if (m_tabs) m_tabs->SetCurSel(m_active);
        return FALSE;
    }
    page->GetWidget()->move(m_pageRect.left, m_pageRect.top);
    // Set before SetCurSel, so that a selection notice raised by that call would end at the nPage
    // == m_active test above.
    m_active = nPage;
    if (m_tabs) m_tabs->SetCurSel(nPage);
    page->OnSetActive();
    if (old && old->GetWidget()) old->GetWidget()->hide();
    if (page->GetWidget()) page->GetWidget()->show();
    return TRUE;
}

void CPropertySheet::OnTabChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (m_tabs) SetActivePage(m_tabs->GetCurSel());
}

void CPropertySheet::OnOK() {
    // The other pages had their OnKillActive when they were left, so only the one in front still
    // has to hand over its values. A refusal keeps the sheet open.
    if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return;
    for (CPropertyPage* p : m_pages)
        if (p->IsCreated()) p->OnApply();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    for (CPropertyPage* p : m_pages)
        if (p->IsCreated()) p->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropertySheet::DestroyPages() {
    for (CPropertyPage* p : m_pages)
        if (p->IsCreated()) p->DestroyWindow();
    m_active = -1;
}

BOOL CPropertySheet::DestroyWindow() {
    DestroyPages();
    // The sheet handed the tab control to AdoptControl and keeps only this plain pointer, which
    // must not be used once the window is gone.
    m_tabs = nullptr;
    return CDialog::DestroyWindow();
}

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)
