/*
 * Extends the base frame's creation so that the tool bar also carries a combo box. Two button
 * places that the bar already has become a gap and a slot, and the list is laid over the slot as a
 * child window of the bar. Other code reaches the list through GetFetchFlagCombo, which tests the
 * window handle and so answers null until creation has succeeded.
 */
#include "ledger/vouchers/ui/QxzwpzChild.h"

#include "docframe/ui/document/QxDoc.h"
#include "ledger/vouchers/ui/QxzwpzView.h"
#include "platform/win/WinDefs.h"

namespace {

constexpr int kGapWidth = 10;
constexpr int kComboWidth = 50;
// The height given to a drop-down combo box covers its opened list as well as the closed field.
constexpr int kDroppedHeight = 200;

}  // namespace

IMPLEMENT_DYNCREATE(CQxzwpzChild, CFormChildFrm)

CQxzwpzChild::CQxzwpzChild() = default;
CQxzwpzChild::~CQxzwpzChild() = default;

void CQxzwpzChild::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CFormChildFrm::OnUpdateFrameTitle(bAddToTitle);
    auto* doc = dynamic_cast<CQxDoc*>(GetActiveDocument());
    if (bAddToTitle && doc && doc->GetTitle().IsEmpty()) SetWindowText(doc->docEntry.sTitle);
}

int CQxzwpzChild::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFormChildFrm::OnCreate(lpCreateStruct) == -1) return -1;
    CToolBar& bar = GetToolBar();
    const int help = bar.CommandToIndex(ID_CONTEXT_HELP);
    // Both places after the button must exist: with the button at 5, the bar needs at least 8
    // entries. A result of 0 lets the window open without the list, where -1 would cancel it.
    if (help < 0 || help + 2 >= bar.GetCount()) return 0;
    bar.SetButtonInfo(help + 1, ID_SEPARATOR, TBBS_SEPARATOR, kGapWidth);
    bar.SetButtonInfo(help + 2, CQxzwpzView::kFetchFlagCombo, TBBS_SEPARATOR, kComboWidth);
    CRect helpRect, place;
    bar.GetItemRect(help, &helpRect);
    bar.GetItemRect(help + 2, &place);
    place.left = helpRect.right + kGapWidth;
    place.right = place.left + kComboWidth;
    place.bottom = place.top + kDroppedHeight;
    if (!m_wndFetchFlag.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, place, &bar,
                               CQxzwpzView::kFetchFlagCombo))
        return 0;
    m_wndFetchFlag.ResetContent();
    m_wndFetchFlag.SetExtendedUI(TRUE);
    for (int i = 0; i < 10; ++i) {
        CString item;
        item.Format("%d", i);
        m_wndFetchFlag.AddString(item);
    }
    return 0;
}

CComboBox* CQxzwpzChild::GetFetchFlagCombo() { return m_wndFetchFlag.GetSafeHwnd() ? &m_wndFetchFlag : nullptr; }
