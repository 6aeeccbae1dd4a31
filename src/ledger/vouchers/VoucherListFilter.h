#pragma once
// CVoucherListFilter: the filters of the voucher list and the texts that keep
// them. The calling document type remembers eleven texts for the list:
//   0 month ("" or "01".."12"), 1 number and 2 date (carried through),
//   3 可复核, 4 可取消复核 (flags "%d"), 5 class code, 6 maker, 7 reviewer
//   (operator numbers), 8 the chosen vouchers (keys run together),
//   9 未复核, 10 已复核 (flags "%d").
// A voucher key is month + "_" + number: seven characters, the month its
// first two, the number everything from the fourth on.
//
//  1. The four flags exclude each other pairwise: a flag that is set clears
//     two others (可复核: 可取消复核 and 已复核; 可取消复核: 可复核 and
//     未复核; 未复核: 已复核 and 可取消复核; 已复核: 未复核 and 可复核).
//  2. The condition joins, in a fixed order, only the clauses of the filters
//     that are set (month, class, maker, reviewer, 可复核, 可取消复核,
//     未复核, 已复核); no filter gives the empty condition, which lists every
//     voucher. Every text in it is quoted; a class keeps its Like pattern.
//  3. Reading takes what the texts hold and leaves the rest as it was; a list
//     shorter than eleven texts reads as empty texts; writing grows it.

#include "ledger/vouchers/VoucherHeader.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

class CVoucherListFilter {
public:
    enum Flag { kReviewable = 0, kCancellable = 1, kUnreviewed = 2, kReviewed = 3 };
    enum Text {
        kMonthText = 0,
        kNumberText = 1,
        kDateText = 2,
        kReviewableText = 3,
        kCancellableText = 4,
        kClassText = 5,
        kMakerText = 6,
        kReviewerText = 7,
        kChosenText = 8,
        kUnreviewedText = 9,
        kReviewedText = 10,
        kTextCount = 11
    };
    static constexpr int kKeyLength = 7;

    // Takes texts 0-7, 9 and 10 (invariant 3); text 8 is the caller's (SplitKeys).
    void Read(const CStringArray& texts);
    // Writes texts 0-7, 9 and 10 back; text 8 stays.
    void Write(CStringArray& texts) const;
    // Sets or clears a flag; setting clears its two partners (invariant 1).
    void SetFlag(Flag flag, bool on);
    bool GetFlag(Flag flag) const { return m_flags[flag] != 0; }

    // The condition of the list without a leading " And " (invariant 2); the
    // operator is the logged-in one, closed the last closed month as two digits.
    CString BuildCondition(const CString& operatorNo, const CString& closedMonth) const;

    // The last closed business month of the file (SysTab.MM) as two digits, "00" when none.
    static CString ClosedMonthText(CDaoDatabase* pDatabase);
    // Cuts a run of keys into seven-character keys (a shorter rest is dropped); the count.
    static int SplitKeys(const CString& text, CStringArray& keys);
    static CString MakeKey(const CString& month, const CString& number) { return month + "_" + number; }
    static CString KeyMonth(const CString& key) { return key.Left(2); }
    static CString KeyNumber(const CString& key) { return key.Mid(3); }

    // Filters: TT month, OPP maker, OPN reviewer; T and CER carry texts 2 and 1.
    CVoucherHeader header;
    CString classCode;

private:
    int m_flags[4] = {0, 0, 0, 0};
};
