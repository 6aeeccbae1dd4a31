/*
 * Copies one voucher in three stages: it reads header and lines from the source, fits month, date,
 * number and maker to the target, and writes header, lines and session record there. The target
 * stage runs in one transaction, so a return before Commit leaves nothing written.
 */
#include "ledger/vouchers/VoucherPaste.h"

#include <cstdio>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/vouchers/MonthEndClosing.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/VoucherListFilter.h"
#include "platform/dao/DaoTransaction.h"

CVoucherPaste::CVoucherPaste(CDaoDatabase* pSource, CDaoDatabase* pTarget, bool sameFile,
                             const CString& monthFilter)
    : m_pSource(pSource), m_pTarget(pTarget), m_bSameFile(sameFile), m_monthFilter(monthFilter) {}

// The months are compared as two-digit texts, so a month to close of "13" means that December is
// closed too.
bool CVoucherPaste::IsYearClosed(CDaoDatabase* pTarget) {
    return CMonthEndClosing::GetMonthToClose(pTarget).Compare("12") > 0;
}

CVoucherPaste::Result CVoucherPaste::Paste(CString& key, CString& message) {
    const CString sourceMonth = CVoucherListFilter::KeyMonth(key);
    const CString sourceNumber = CVoucherListFilter::KeyNumber(key);
    const CVoucherHeader store;
    CVoucherHeader voucher;
    if (!store.Load(sourceMonth, sourceNumber, voucher, m_pSource)) return kLeftOut;
    CVoucherLineArray lines;
    store.LoadLines(sourceMonth, sourceNumber, lines, m_pSource);

    // With the filter "05", a voucher of month 03 in the same file goes to month 05.
    if (m_bSameFile)
        voucher.TT = !m_monthFilter.IsEmpty()
                         ? m_monthFilter
                         : QueryText(m_pTarget, "Select iif(Count(*)>0,Max(TT),'01') From Cerdir");
    CDaoTransaction transaction(m_pTarget);
    // Read inside the transaction: a month closed meanwhile is seen.
    if (voucher.TT.Compare(CVoucherListFilter::ClosedMonthText(m_pTarget)) <= 0) {
        message.Format("%s月份 %s号凭证不能粘贴：%s月份已被月结！", sourceMonth.GetString(), sourceNumber.GetString(),
                       voucher.TT.GetString());
        return kRefused;
    }
    int month = 0;
    std::sscanf(voucher.TT.GetString(), "%d", &month);
    const CString start = CBusinessMonths::GetMonthDateText(m_pTarget, month, 0);
    // The date is compared with these bounds as text; an empty end skips the move.
    const CString end = CBusinessMonths::GetMonthDateText(m_pTarget, month, 1);
    // A date before the month (another year's file) is moved as a later one is.
    if (!end.IsEmpty() && (voucher.T.Compare(end) > 0 || voucher.T.Compare(start) < 0 || voucher.TT != sourceMonth))
        voucher.T = end;

    CVoucherHeader taken;
    // Load serves as the test for a taken number. A copy into its own month of the same file meets
    // its source here and so gets a new number.
    if (store.Load(voucher.TT, voucher.CER, taken, m_pTarget)) {
        CString classCode = GetClassOfNumber(voucher.CER, m_pTarget);
        if (classCode.IsEmpty()) classCode = ResolveVoucherClass(CString(), m_pTarget);
        voucher.CER = store.GetNextNumber(classCode, voucher.TT, m_pTarget);
    }
    // Unreviewed, as a new voucher is, and made by the logged-in operator.
    const CVoucherHeader unreviewed;
    voucher.OPN = unreviewed.OPN;
    voucher.MK = unreviewed.MK;
    voucher.OPP = vx::ledger::SessionOperatorNo();

    if (!store.Insert(voucher, m_pTarget)) return kLeftOut;
    store.InsertLines(voucher, lines, m_pTarget);
    vx::ledger::SessionVoucherImported(sourceMonth, sourceNumber, voucher.T, voucher.TT, voucher.CER,
                                       m_bSameFile ? 1 : 0, m_pTarget);
    transaction.Commit();
    // The key changes after the commit, so with the other results it still names the source
    // voucher.
    key = CVoucherListFilter::MakeKey(voucher.TT, voucher.CER);
    return kPasted;
}
