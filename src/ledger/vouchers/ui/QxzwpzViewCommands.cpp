// The voucher view's commands and the exchange gain and loss carry-forward.
// Until they are built every command does nothing and is enabled.
#include "ledger/vouchers/ui/QxzwpzView.h"

#include "platform/win/CmdUI.h"

void CQxzwpzView::AddContextMenuItems(CMenu* pPopup) { CForthView::AddContextMenuItems(pPopup); }

BOOL CQxzwpzView::IsContextCommandEnabled(UINT nID) { return CForthView::IsContextCommandEnabled(nID); }

void CQxzwpzView::ProposeVoucherNumber(BOOL) {}
void CQxzwpzView::OnProposeLargestNumber() { ProposeVoucherNumber(TRUE); }
void CQxzwpzView::OnProposeFreeNumber() { ProposeVoucherNumber(FALSE); }
void CQxzwpzView::OnAccountPicker() {}
void CQxzwpzView::OnViewLedger() {}
void CQxzwpzView::OnReview() {}
void CQxzwpzView::ShowAdjacentVoucher(BOOL) {}
void CQxzwpzView::OnPreviousVoucher() { ShowAdjacentVoucher(FALSE); }
void CQxzwpzView::OnNextVoucher() { ShowAdjacentVoucher(TRUE); }
void CQxzwpzView::OnEntryTemplate() {}
void CQxzwpzView::OnSaveAsTemplate() {}
void CQxzwpzView::PrintSelection(int) {}
void CQxzwpzView::OnPrintVouchers() { PrintSelection(0); }
void CQxzwpzView::OnOverprintVouchers() { PrintSelection(1); }
void CQxzwpzView::OnUpdateVoucherCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsContextCommandEnabled(pCmdUI->m_nID)); }
void CQxzwpzView::InsertLinesAtCaret(const CVoucherLineArray&) {}

void CQxzwpzView::OnCarryExchangeDifference() {}
int CQxzwpzView::BuildExchangeLines(const CString&, CVoucherLineArray& lines) {
    lines.RemoveAll();
    return 0;
}
int CQxzwpzView::ComputeExchangeLine(const CString&, const CString&, CVoucherLine& line, CVoucherLineArray&) {
    line.Clear();
    return 0;
}
