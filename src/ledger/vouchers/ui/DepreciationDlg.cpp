#include "ledger/vouchers/ui/DepreciationDlg.h"

#include "ledger/accounts/Depreciation.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "platform/win/WaitCursor.h"

CDepreciationDlg::CDepreciationDlg(CDaoDatabase* pDatabase, const CString& month)
    : CGenVoucherDlg(pDatabase, month, CString(), nullptr) {
    m_strStoreRight = CDepreciation::kRight;
    m_strExplain = CString("　　此处提供生成固定资产折旧凭证，折旧的计提根据固定资产") +
                   "卡片，影响折旧数额的因素有固定资产的折旧方法、原值、残值、" +
                   "使用年限(或总工作量)、折旧计提期(或当期折旧计提的工作量)等。" +
                   "因此，在生成固定资产折旧凭证前应当确保固定资产卡片内容准确无误。";
}

BOOL CDepreciationDlg::BuildLines() {
    CWaitCursor wait;
    CDepreciation::BuildLines(m_pDatabase, m_header.TT, vx::ledger::SessionYear(),
                              [this](const CString& summary, const CString& account, int direction, double amount) {
                                  CVoucherLine line;
                                  line.Clear();
                                  line.summary = summary;
                                  line.account = account;
                                  line.direction = direction;
                                  line.amount = amount;
                                  m_lines.Add(line);
                              });
    return TRUE;
}
