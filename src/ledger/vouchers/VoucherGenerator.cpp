/*
 * Turns data from another module into a stored voucher by separate static steps: checking the
 * typed date, merging the lines, checking their accounts, storing them and wording the outcome.
 * The class keeps no state, so the caller carries the checked date, month and lines from one step
 * to the next. Store does not repeat the date or account checks, so these have to come before it.
 */
#include "ledger/vouchers/VoucherGenerator.h"

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/OperatorRights.h"
#include "core/db/QxData.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/vouchers/VoucherSave.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

CString CVoucherGenerator::CheckDate(CString& year, CString& month, CString& day, CString& date,
                                     CString& businessMonth, Field& field, CDaoDatabase* pDatabase) {
    // All three parts are rewritten before any is judged, so the caller gets them padded even when
    // the date is refused.
    const bool hasYear = RepadNumberText(year, 4, false);
    const bool hasMonth = RepadNumberText(month, 2, false);
    const bool hasDay = RepadNumberText(day, 2, false);
    // Padding makes this eight digits: 2024, 3 and 5 give 20240305.
    CString t = year + month + day;
    const int code = NormalizeDateText(t);
    if (!hasDay || code == -4) {
        field = kDayField;
        return "日期不合适！";
    }
    if (!hasMonth || code == -3) {
        field = kMonthField;
        return "月份不合适！";
    }
    if (!hasYear || code != 0) {
        field = kYearField;
        return "年份不合适！";
    }
    const int m = CBusinessMonths::GetMonthOfDate(t, pDatabase);
    if (m < 1 || m > 12) {
        field = kDayField;
        return "时间不在本年度内！";
    }
    // The date and the business month are set only here; a refusal leaves the caller's values as
    // they were.
    date = t;
    businessMonth = ZeroPadded(m, 2);
    field = kNoField;
    return CString();
}

void CVoucherGenerator::MergeLines(CVoucherLineArray& lines) {
    CVoucherLineArray debits, credits;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CVoucherLine line = lines[i];
        // Direction 0 falls on the credit side together with the negative ones.
        CVoucherLineArray& side = line.direction > 0 ? debits : credits;
        bool merged = false;
        for (INT_PTR k = 0; k < side.GetSize() && !merged; ++k) {
            CVoucherLine& kept = side[k];
            // Direction is compared as well because one side can hold different values, such as 1
            // and 2, and those lines stay separate.
            if (kept.account != line.account || kept.direction != line.direction) continue;
            kept.amount += line.amount;
            kept.quantity += line.quantity;
            merged = true;
        }
        if (!merged) side.Add(line);
    }
    lines.RemoveAll();
    lines.Append(debits);
    lines.Append(credits);
}

CString CVoucherGenerator::CheckAccounts(const CVoucherLineArray& lines, CDaoDatabase* pDatabase) {
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CZwSubt account(1);
        account.KNO() = lines[i].account;
        // The load counts the account with its descendants: 0 means it does not exist, 1 that it
        // is lowest-level, more that it has accounts below it. An empty code counts as not
        // existing without a query.
        const int found = lines[i].account.IsEmpty() ? 0 : account.Load(pDatabase, kQxWhereSubtree, false);
        if (found == 1) continue;
        CString text;
        text.Format(found > 1 ? "(%s)非最低级" : "(%s)不存在", lines[i].account.GetString());
        return "会计科目" + text + "！";
    }
    return CString();
}

CString CVoucherGenerator::StoreMessage(StoreResult result) {
    switch (result) {
        case kMonthClosed: return CVoucherHeader::InsertMessage(CVoucherHeader::kMonthClosed);
        case kNumberRefused: return CVoucherHeader::InsertMessage(CVoucherHeader::kNumberTaken);
        case kNoValidLine: return "没有生成有效的分录行！";
        case kNoRight: return "您无此项操作权限，不能生成凭证！";
        // A general text; the write-back's own wording reaches the caller through pRefusal of
        // Store.
        case kSourceChanged: return "单据已改变，凭证未生成！";
        case kStored: break;
    }
    return CString();
}

CVoucherGenerator::StoreResult CVoucherGenerator::Store(const CVoucherHeader& header,
                                                        const CVoucherLineArray& lines, CDaoDatabase* pDatabase,
                                                        const std::function<CString()>& writeBack,
                                                        const CString& right, CString* pRefusal) {
    // Every return before Commit leaves the transaction uncommitted, which undoes whatever was
    // written up to that point.
    CDaoTransaction transaction(pDatabase);
    if (!right.IsEmpty() && !OperatorHoldsRight(vx::ledger::SessionOperatorNo(), right, pDatabase)) return kNoRight;
    const CVoucherHeader store;
    // The store reads the closed month under the write lock, so a closing on another workstation is seen.
    CVoucherHeader::InsertRefusal refusal = CVoucherHeader::kNotRefused;
    // The header goes first, as its insert tests the month and the number. Any refusal other than
    // a closed month, a malformed number included, is reported as kNumberRefused.
    if (!store.Insert(header, pDatabase, &refusal))
        return refusal == CVoucherHeader::kMonthClosed ? kMonthClosed : kNumberRefused;
    store.InsertLines(header, lines, pDatabase);
    // InsertLines skips lines without amount and quantity and reports no count, so the stored rows
    // are counted here.
    if (QueryLong(pDatabase, "Select Count(*) From P0 Where TT=" + SqlQuote(header.TT) +
                                 " And Cer=" + SqlQuote(header.CER)) < 1)
        return kNoValidLine;
    if (writeBack) {
        const CString refusal = writeBack();
        if (!refusal.IsEmpty()) {
            if (pRefusal) *pRefusal = refusal;
            return kSourceChanged;
        }
    }
    transaction.Commit();
    return kStored;
}

CString CVoucherGenerator::StoredMessage(const CVoucherHeader& header, const CVoucherLineArray& lines) {
    const CString imbalance = CVoucherSave::ImbalanceMessage(lines);
    // An imbalance does not stop the storing, it is only reported; the review later refuses such a
    // voucher until it balances.
    if (imbalance.IsEmpty()) return "凭证生成完毕！";
    return "凭证生成完毕！\n\n" + header.TT + "月" + header.CER + "号" + imbalance + "\n请到记账凭证中补充完整。";
}
