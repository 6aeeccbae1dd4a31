#pragma once
// CVoucherGenerator: what the generate-voucher dialog does with the data of
// another module (fixed-asset depreciation, inventory documents) before and
// while it becomes a voucher: the check of the typed date, the merge and order
// of the generated lines, the check of their accounts, and the storing of the
// voucher through the voucher store.
//
//  1. The date is year, month and day, each read as a number and rewritten
//     zero-padded (4, 2, 2); a value that is 0 or no number is missing. The
//     refusals come in the order day, month, year, then a date outside the
//     business year. The voucher's month is the business month of the date,
//     never the typed month.
//  2. Merging keeps the first line of each account and direction and adds the
//     amounts and the quantities of the later ones to it (their summaries are
//     dropped); debit lines (direction above 0) come first, each side in its
//     original order. Lines of zero amount stay: the store skips them.
//  3. Every account of the lines must be one lowest-level ledger account:
//     exactly one SUBT row for the account and its descendants.
//  4. Store is one transaction, a savepoint inside a caller's: the month
//     check (re-read from SysTab.MM), the header, the lines and the caller's
//     written-back references all go together, or nothing does. A voucher
//     none of whose lines is stored (all amounts and quantities zero) is
//     rolled back, never written and removed again. Engine errors, the
//     write-back's included, reach the caller after the rollback.
//  5. Every text reaches SQL through SqlQuote.
//  6. The right of the generating command (depreciation: 0131) is checked
//     against the logged-in operator's rights in the year file inside the
//     same transaction; without it nothing is written.

#include <functional>

#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/VoucherLine.h"

class CDaoDatabase;

class CVoucherGenerator {
public:
    // The field a refusal belongs to.
    enum Field { kNoField, kYearField, kMonthField, kDayField };

    enum StoreResult {
        kStored,        // header, lines and references written
        kMonthClosed,   // "本月已作月结，不能再作凭证！"
        kNumberRefused, // "该凭证号已存在，不能存盘！"
        kNoValidLine,   // "没有生成有效的分录行！"
        kNoRight,       // "您无此项操作权限，不能生成凭证！"
        kSourceChanged, // the write-back's refusal (invariant 4)
    };

    // Rewrites year, month and day (invariant 1) and sets date (yyyymmdd) and
    // month ("01".."12") when they make a date of the business year. Returns
    // the refusal, with its field, or the empty text.
    static CString CheckDate(CString& year, CString& month, CString& day, CString& date, CString& businessMonth,
                             Field& field, CDaoDatabase* pDatabase);

    // Merges and orders the lines (invariant 2).
    static void MergeLines(CVoucherLineArray& lines);

    // "会计科目(code)非最低级！" or "会计科目(code)不存在！" for the first line whose
    // account is no lowest-level account (invariant 3); empty when all are.
    static CString CheckAccounts(const CVoucherLineArray& lines, CDaoDatabase* pDatabase);

    // The message of a result other than kStored.
    static CString StoreMessage(StoreResult result);

    // Stores the voucher (invariant 4); writeBack runs inside the transaction once the
    // header and at least one line are written, checks the caller's source and may write
    // its references; a text it answers is a refusal, put into *pRefusal, and rolls back.
    // right: the code the generating command needs (invariant 6), empty for none.
    static StoreResult Store(const CVoucherHeader& header, const CVoucherLineArray& lines, CDaoDatabase* pDatabase,
                             const std::function<CString()>& writeBack, const CString& right = CString(),
                             CString* pRefusal = nullptr);

    // "凭证生成完毕！", with the imbalance of the stored voucher (month, number,
    // debit and credit totals, the difference) when its lines do not balance.
    static CString StoredMessage(const CVoucherHeader& header, const CVoucherLineArray& lines);
};
