/*
 * Builds the lines of a depreciation voucher and, before the voucher is kept, builds them a second
 * time to see whether they still hold. Both passes go through AppendLines, so a difference comes
 * from the data and not from the way of building.
 */
#include "ledger/vouchers/ui/DepreciationDlg.h"

#include "ledger/accounts/Depreciation.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/vouchers/VoucherGenerator.h"
#include "platform/win/WaitCursor.h"

CDepreciationDlg::CDepreciationDlg(CDaoDatabase* pDatabase, const CString& month)
    : CGenVoucherDlg(pDatabase, month, CString(), nullptr) {
    m_strStoreRight = CDepreciation::kRight;
    m_strExplain = CString("　　此处提供生成固定资产折旧凭证，折旧的计提根据固定资产") +
                   "卡片，影响折旧数额的因素有固定资产的折旧方法、原值、残值、" +
                   "使用年限(或总工作量)、折旧计提期(或当期折旧计提的工作量)等。" +
                   "因此，在生成固定资产折旧凭证前应当确保固定资产卡片内容准确无误。";
}

void CDepreciationDlg::AppendLines(CVoucherLineArray& lines) {
    CDepreciation::BuildLines(m_pDatabase, m_header.TT, vx::ledger::SessionYear(),
                              [&lines](const CString& summary, const CString& account, int direction, double amount) {
                                  CVoucherLine line;
                                  line.Clear();
                                  line.summary = summary;
                                  line.account = account;
                                  line.direction = direction;
                                  line.amount = amount;
                                  lines.Add(line);
                              });
}

BOOL CDepreciationDlg::BuildLines() {
    CWaitCursor wait;
    AppendLines(m_lines);
    return TRUE;
}

CString CDepreciationDlg::WriteBackReferences() {
    CVoucherLineArray again;
    AppendLines(again);
    // The stored lines were merged by the base, so the new ones must be merged before comparing:
    // two cards on the same two accounts give four raw lines but two merged ones.
    CVoucherGenerator::MergeLines(again);
    bool same = again.GetSize() == m_lines.GetSize();
    // The size test above keeps the index inside both arrays; the lines must also agree in order.
    for (INT_PTR i = 0; same && i < again.GetSize(); ++i) same = again[i] == m_lines[i];
    if (same) return CString();
    return "固定资产卡片或其科目余额在生成期间已改变，凭证未生成，请重新生成折旧凭证！";
}
