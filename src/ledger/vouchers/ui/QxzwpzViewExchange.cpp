// The voucher view's exchange gain and loss carry-forward: the lines that
// revalue the foreign-currency accounts at the month-end rate (CExchangeCarry)
// put into the voucher at the caret, with the wait and progress windows.
#include <memory>

#include "app/OperationLog.h"
#include "ledger/vouchers/ExchangeCarry.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "ledger/vouchers/ui/QxzwpzView.h"
#include "platform/win/Prompts.h"
#include "ui/ProgressDlg.h"
#include "ui/QxWaitDlg.h"

namespace {

// The ledger's module number and its log operation of the carry-forward.
constexpr int kCarryLogModule = 1;
constexpr int kLogExchangeCarry = 6;

}  // namespace

void CQxzwpzView::OnCarryExchangeDifference() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    const CString message = doc->ReadHead();
    if (!message.IsEmpty()) {
        AfxMessageBox(message, MB_OK);
        return;
    }
    CVoucherLineArray lines;
    BuildExchangeLines(doc->header.TT, lines);
    InsertLinesAtCaret(lines);
    COperationLog(kCarryLogModule, kLogExchangeCarry, "结转汇兑损益");
}

int CQxzwpzView::BuildExchangeLines(const CString& month, CVoucherLineArray& lines) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    lines.RemoveAll();
    if (!doc) return 0;
    CQxWaitDlg wait;
    std::unique_ptr<CProgressDlg> progress;
    return CExchangeCarry(doc->pDatabase).BuildExchangeLines(month, lines, [&](int done, int total) {
        if (done == 0) {
            wait.Hide();
            progress = std::make_unique<CProgressDlg>(this);
            progress->Create(total, this);
            progress->Start();
        } else if (progress) {
            progress->StepIt();
        }
    });
}

int CQxzwpzView::ComputeExchangeLine(const CString& account, const CString& month, CVoucherLine& line,
                                     CVoucherLineArray& counters) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) {
        line.Clear();
        return 0;
    }
    return CExchangeCarry(doc->pDatabase).ComputeExchangeLine(account, month, line, counters);
}
