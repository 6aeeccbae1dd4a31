/*
 * Replaces or adds one voucher inside a transaction and words the message about unequal debits and
 * credits. Save works on a copy of the header and hands the new header and page over after the
 * commit. The checks come first, then the choice of the number, the removal of the old rows and
 * the writing of the new ones.
 */
#include "ledger/vouchers/VoucherSave.h"

#include <cmath>

#include "core/db/OperatorRights.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/VoucherListFilter.h"
#include "platform/dao/DaoTransaction.h"

namespace {

constexpr const char* kNumberTakenMessage = "该凭证号已存在，不能存盘！";

// Rounding removes the binary remainder of summed amounts, so 0.1 + 0.2 counts as 0.3.
double Cents(double value) { return std::round(value * 100.0) / 100.0; }

CString SaveAmountText(double value) { return FormatNumber(value, 0, 2, 2, true); }

}  // namespace

CVoucherSave::Result CVoucherSave::Save(CVoucherHeader& header, CShownVoucher& page,
                                        const CVoucherLineArray& lines, bool numberProposed,
                                        const std::function<bool(const CVoucherHeader&)>& canWriteLines,
                                        CString& refusal, CString& note, CDaoDatabase* pDatabase) {
    refusal.Empty();
    note.Empty();
    const CVoucherHeader store;
    CVoucherHeader saved = header;
    CDaoTransaction transaction(pDatabase);
    // From the first statement on, the file's write lock is held (note 1).
    if (!OperatorHoldsRight(vx::ledger::SessionOperatorNo(), CVoucherHeader::kMakeRight, pDatabase)) {
        refusal = "您无记账凭证制作权！";
        return kRefused;
    }
    if (saved.TT.Compare(CVoucherListFilter::ClosedMonthText(pDatabase)) <= 0) {
        refusal = CVoucherHeader::InsertMessage(CVoucherHeader::kMonthClosed);
        return kRefused;
    }
    // This points into the page, so the page may not be replaced before the last use of pStored.
    const CVoucherHeader* pStored = page.IsStored() ? &page.header : nullptr;
    if (pStored) {
        refusal = page.Refusal(page.ChangeInStore(pDatabase), "存盘");
        if (!refusal.IsEmpty()) return kRefused;
    }
    // The page's own stored voucher is no clash, since its rows are deleted below before the
    // insert.
    const bool sameKey = pStored && saved.TT == pStored->TT && saved.CER == pStored->CER;
    CVoucherHeader found;
    if (!sameKey && store.Load(saved.TT, saved.CER, found, pDatabase)) {
        if (!numberProposed) {
            refusal = kNumberTakenMessage;
            return kRefused;
        }
        const CString proposed = saved.CER;
        saved.CER = store.GetFirstFreeNumber(GetClassOfNumber(proposed, pDatabase), saved.TT, pDatabase);
        // No free number, or the page's own old key, is refused like a taken number.
        if (saved.CER.IsEmpty() || (pStored && saved.TT == pStored->TT && saved.CER == pStored->CER)) {
            refusal = kNumberTakenMessage;
            return kRefused;
        }
        note = "凭证号" + proposed + "已被其他用户使用，本凭证已存为" + saved.TT + "月份" + saved.CER + "号凭证。";
    }
    if (pStored) {
        // The old rows must go before Insert, or a voucher that keeps its number would collide
        // with itself.
        saved.UpdateReferences(pStored->TT, pStored->CER, pDatabase);
        if (!store.Delete(pStored->TT, pStored->CER, 0, pDatabase)) {
            refusal = "原凭证已被复核，不能存盘！";
            note.Empty();
            return kRefused;
        }
    }
    if (lines.GetSize() > 0) {
        CVoucherHeader::InsertRefusal why = CVoucherHeader::kNotRefused;
        if (!store.Insert(saved, pDatabase, &why)) {
            refusal = CVoucherHeader::InsertMessage(why);
            note.Empty();
            return kRefused;
        }
        // The callback sees the number finally chosen, and an empty function counts as consent. A
        // cancel here also undoes the removal of the old voucher.
        if (canWriteLines && !canWriteLines(saved)) {
            note.Empty();
            return kCancelled;
        }
        store.InsertLines(saved, lines, pDatabase);
    } else {
        // The references of a stored voucher were moved to the saved key above, so an emptied
        // voucher updates them from that key with an empty header.
        CVoucherHeader().UpdateReferences(saved.TT, saved.CER, pDatabase);
    }
    // What the page holds from now on, read before any other workstation may write.
    CShownVoucher now;
    if (lines.GetSize() > 0) now.Load(saved.TT, saved.CER, pDatabase);
    transaction.Commit();
    header = saved;
    page = now;
    return kSaved;
}

double CVoucherSave::Imbalance(const CVoucherLineArray& lines) {
    double total = 0;
    // A debit of 100 against credits of 60 and 30 leaves 10; a negative result means more credit.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) total += lines[i].direction * lines[i].amount;
    return Cents(total);
}

CString CVoucherSave::ImbalanceMessage(const CVoucherLineArray& lines) {
    double debit = 0, credit = 0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) (lines[i].direction > 0 ? debit : credit) += lines[i].amount;
    const double difference = Imbalance(lines);
    // The difference is already in whole cents, so half a cent separates zero from the smallest
    // real difference.
    if (std::fabs(difference) < 0.005) return CString();
    return "凭证已存盘，但借贷不平：\n\n借方合计 " + SaveAmountText(Cents(debit)) + "\n贷方合计 " +
           SaveAmountText(Cents(credit)) + "\n" + (difference > 0 ? "借方多 " : "贷方多 ") +
           SaveAmountText(std::fabs(difference)) + "\n\n借贷不平的凭证不能复核！";
}
