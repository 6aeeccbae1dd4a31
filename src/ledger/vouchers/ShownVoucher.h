#pragma once
// CShownVoucher: a stored voucher as a window read it, that is what the user
// was shown. Every write a window makes to a stored voucher (a page's save,
// review and cancel of review, a list's deletion and review) hands it to the
// store, which reads the voucher again inside the write's transaction and
// acts only while the file still holds it as shown.
//
//  1. A page shows the header and the lines; a row of the voucher list shows
//     the header (key, date, maker, reviewer, attachments, source, fetch
//     flag) and stands for the lines the list read when it filled, kept as
//     their digest (CLineSetDigest: the lines read in whatever order the file
//     gives them, each with its line number): a voucher deleted and made
//     again under its number, or stored again with other lines under the same
//     header, is not the one the row showed. ReadRows reads the rows of a
//     fill, the headers in one statement and the lines of all of them in one
//     more.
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

#include <cstdint>
#include <vector>

#include "ledger/vouchers/VoucherHeader.h"

class CDaoDatabase;

class CShownVoucher {
public:
    enum Change { kUnchanged, kReviewed, kChanged, kDeleted };

    // A list row: the header and the digest of the lines read with it (note 1).
    static CShownVoucher Row(const CVoucherHeader& header, std::uint64_t linesDigest);
    // A list's fill (note 1): appends a row for every voucher meeting the
    // condition (as CVoucherHeader::LoadList takes it), by month and number;
    // the number appended.
    static int ReadRows(const CString& condition, std::vector<CShownVoucher>& rows, CDaoDatabase* pDatabase);
    // The digest of the lines the file holds for the voucher (of no line when it has none).
    static std::uint64_t StoredLinesDigest(const CString& month, const CString& number, CDaoDatabase* pDatabase);

    // Whether a stored voucher is shown (a new page shows none).
    bool IsStored() const { return !header.CER.IsEmpty(); }
    // Reads header and lines (a list row: their digest) of month and number; false, and nothing
    // held, when it is not stored.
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
    // Whether the lines were shown and are compared (a page); false for a list row,
    // which compares the digest of the lines read with it.
    bool withLines = true;
    std::uint64_t linesDigest = 0;
};
