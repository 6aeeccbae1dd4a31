#pragma once
// CShownVoucher: a stored voucher as a window read it, that is what the user
// was shown. Every write a window makes to a stored voucher (a page's save,
// review and cancel of review, a list's deletion and review) hands it to the
// store, which reads the voucher again inside the write's transaction and
// acts only while the file still holds it as shown.
//
//  1. A page shows the header and the lines; a row of the voucher list shows
//     the header only (key, date, maker, reviewer, attachments, source, fetch
//     flag), and only the header is compared for it.
//  2. ChangeInStore tells what happened since: nothing, a review (the lines
//     and the rest of the header as read, a reviewer now), any other change
//     (a re-save, a review taken back, another voucher stored under the
//     number), or a deletion. It is read the same way the window read it, so
//     that a voucher nobody touched always compares equal.
//  3. Refusal is the text of a write refused for such a change: for a page
//     "MM月份NNNN号凭证在本页读出之后已被修改（复核、删除），本页没有<action>，
//     请重新打开该凭证！", for a list row the lists' one text (ListRowRefusal).
//     Neither blames another workstation: the window that changed it may be
//     another of this one (the caller tells its own open pages of what it did,
//     CQxzwpzDoc::RefreshOpenVouchers).
//  4. SameApartFromReview says whether the store holds the voucher as shown
//     but for its review state: only then may a page take the stored review
//     state as its own (a review made in another window of this program).

#include "ledger/vouchers/VoucherHeader.h"

class CDaoDatabase;

class CShownVoucher {
public:
    enum Change { kUnchanged, kReviewed, kChanged, kDeleted };

    // A list row: the header alone (note 1).
    static CShownVoucher Row(const CVoucherHeader& header);

    // Whether a stored voucher is shown (a new page shows none).
    bool IsStored() const { return !header.CER.IsEmpty(); }
    // Reads header and lines of month and number; false, and nothing held, when it is not stored.
    bool Load(const CString& month, const CString& number, CDaoDatabase* pDatabase);

    // What became of the voucher in the file since it was shown (note 2); the
    // caller holds the write's transaction.
    Change ChangeInStore(CDaoDatabase* pDatabase) const;
    // The refusal of action ("存盘", "复核", "取消复核", "删除") for the change (note 3); empty when unchanged.
    CString Refusal(Change change, const char* action) const;
    // Note 4: the stored voucher now equals this one in all but reviewer and state.
    bool SameApartFromReview(const CShownVoucher& now) const;

    CVoucherHeader header;
    CVoucherLineArray lines;
    // Whether the lines were shown and are compared (a page); false for a list row.
    bool withLines = true;
};
