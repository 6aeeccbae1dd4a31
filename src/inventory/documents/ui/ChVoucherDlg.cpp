/*
 * Connects the general generate-voucher dialog to m_builder, which holds the batch and does the
 * inventory side of the work. The overrides supply the proposed month, the lines and the
 * written-back references, each from that same builder, so they all speak of one batch and one
 * process kind.
 */
#include "inventory/documents/ui/ChVoucherDlg.h"

#include <ctime>

#include "ledger/vouchers/VoucherHeader.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"

CChVoucherDlg::CChVoucherDlg(CDaoDatabase* pDatabase, int processKind, const CGdDirArray& batch)
    : CGenVoucherDlg(pDatabase, CString()), m_builder(processKind, batch) {
    m_strExplain = CChVoucherBuilder::ExplanationText(processKind);
    m_strStoreRight = CVoucherHeader::kMakeRight;
}

void CChVoucherDlg::SetDefaultMonth() {
    CString month;
    try {
        month = m_builder.DocumentMonth(m_pDatabase);
    } catch (const CDaoException&) {
        month.Empty();  // the current month stays proposed; the store reports engine errors
    }
    // Reached both when the builder finds no month and when the read threw. tm_mon counts from 0,
    // so March, 2, becomes 03.
    if (month.IsEmpty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        month.Format("%02d", local.tm_mon + 1);
    }
    m_header.TT = month;
}

BOOL CChVoucherDlg::BuildLines() {
    m_builder.BuildLines(m_lines, m_pDatabase);
    const CString skipped = m_builder.SkippedMessage();
    if (!skipped.IsEmpty()) AfxMessageBox(skipped, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

CString CChVoucherDlg::WriteBackReferences() { return m_builder.WriteBackReferences(m_header, m_pDatabase); }

bool CChVoucherDlg::ReinsertVoucher(CString& message) {
    return m_builder.ReinsertVoucher(m_header, message, m_pDatabase);
}
