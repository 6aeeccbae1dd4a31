#pragma once
// CChVoucherBuilder: what turns a batch of business documents of one kind into
// the lines of one ledger voucher, and records the stored voucher on the
// documents: the explanation of the entry rules, the tax adjustment, the
// account links of the stock lines, the six line groups with their common
// summaries, the written-back references and the re-creation of a voucher
// that a document save removed. The generate-voucher dialog of the inventory
// forwards its hooks here; the document save uses it without a window.
//
//  1. Processing kinds 0..5 are the document kinds; 6 is the sales cost
//     voucher and 7 the sales income and cost in one voucher, both of sales
//     documents. A sale counts as processed by kind 1 when it has an income
//     voucher (SCER); every other kind looks at CER.
//  2. Every build starts from empty groups and summaries, so a build repeated
//     after a refused OK gives the same amounts, never doubled ones.
//  3. A document that would make an incomplete voucher stays out of the batch
//     and is named in Skipped(): under costing by month a cost voucher of a
//     month not yet costed (its cost is unknown), and a document of which a
//     line has no account link or needs an account the link or the document
//     leaves empty. Such a document gets no reference, so it can be processed
//     once its month is costed or its links are set. Documents already
//     processed leave the batch silently.
//  4. Equal account and direction within a group are one line whose amount is
//     the running sum rounded to cents; a group keeps the documents' own
//     summary only when all its lines agreed on one (group 5 never does).
//  5. WriteBackReferences writes no transaction of its own: it runs inside the
//     voucher store's, so a voucher and its references are stored together.
//     There, under the write lock, it reads the batch again and refuses,
//     naming the document, when one was deleted, already carries a voucher
//     (another workstation generated meanwhile) or changed since the build
//     read it (the lines would be those of its old amounts). It writes only
//     references still empty and checks that every document of the batch and
//     each of its lines was written; a refusal rolls the voucher back.
//  6. ReinsertVoucher checks its lines before it writes, then stores header,
//     lines and references through the voucher store inside the caller's
//     transaction; any refusal is returned as a message and writes nothing.
//  7. The batch is read in a few statements whatever its size (the numbers
//     in chunks, the columns the voucher needs, no header settings) and kept
//     compact for the write-back's comparison (CChVoucherSource), and each
//     warehouse and goods code looks up its account link once. The builder
//     keeps only the numbers of the batch it is given.
//  8. A document all of whose lines have a zero amount (a cost of 0) gives no
//     voucher line: it stays out of the batch and is named in Skipped().
//  9. The write-back's re-read is spared when nothing can have changed the
//     batch since the build read it: the build ran outside any transaction,
//     no other connection or process has committed since (the file's change
//     stamp taken before the build's read equals the one inside the
//     write-back's transaction) and this connection has written neither
//     GdDir nor P3 nor its schema since (DbConnection::WritesOf). The checks
//     of invariant 5 then run on the build's own reading, which is the file's
//     content; otherwise the batch is read again. The references are written
//     and counted as in invariant 5 either way.
// 10. The references of a chunk of the batch are written through the range of
//     its numbers when the range holds only the chunk's documents and lines:
//     the numbers are distinct in the file's collation, each names a document
//     found by the checks, and, counted under the same lock, the range holds
//     as many documents (and lines) as the chunk. The index is then walked
//     once instead of searched for every number; otherwise the numbers are
//     listed. The same rows are written either way.

#include <vector>

#include "inventory/documents/ChVoucherSource.h"
#include "inventory/documents/GdDirRecord.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/VoucherLine.h"
#include "platform/base/StringArray.h"
#include "platform/dao/DbConnection.h"

class CDaoDatabase;

class CChVoucherBuilder {
public:
    static constexpr int kGroups = 6;

    CChVoucherBuilder(int processKind, const CGdDirArray& batch);

    // The explanation text of the processing kind under the module parameters.
    static CString ExplanationText(int processKind);
    // The amount with the tax it holds taken out (p on, q off) or the tax on it
    // added (p off, q on); the stored tax when perDocument is on, else the tax
    // at the rate rounded to cents.
    static double AdjustTax(double amount, double rate, bool p, bool q, bool perDocument, double tax);

    int ProcessKind() const { return m_nKind; }
    // The document kind read and written: the processing kind, 1 for kinds 6 and 7.
    int DocumentKind() const;

    // Fills lines with the voucher's lines (invariants 2, 3, 4); false never.
    void BuildLines(CVoucherLineArray& lines, CDaoDatabase* pDatabase);
    // Adds one line to a group (invariant 4); a line without account is dropped.
    void AddLine(int group, const CVoucherLine& line);
    // The voucher of the header into every document left in the batch (invariant 5);
    // the refusal naming the document, empty when every reference was written.
    CString WriteBackReferences(const CVoucherHeader& header, CDaoDatabase* pDatabase) const;
    // The latest business month ("01".."12") of the batch's documents; empty without one.
    CString DocumentMonth(CDaoDatabase* pDatabase) const;
    // Stores the voucher of the removed header again with freshly built lines
    // (invariant 6). True when it was stored or there was nothing to do.
    bool ReinsertVoucher(const CVoucherHeader& header, CString& message, CDaoDatabase* pDatabase);

    // The numbers of the batch's documents; after a build those it kept.
    const CStringArray& Batch() const { return m_numbers; }
    const CVoucherLineArray& Group(int group) const { return m_groups[group]; }
    // The documents left out by the last build, each "number reason".
    const CStringArray& Skipped() const { return m_skipped; }
    // The message naming them; empty when none was left out.
    CString SkippedMessage() const;

private:
    struct PendingLine {
        int group;
        CVoucherLine line;
    };
    // The refusal for document i of the batch read again under the lock (now), empty when it
    // is as the build read it.
    CString CheckUnchanged(size_t i, const CChVoucherSource& now) const;
    // The same checks on the build's own reading, when it is the file's content (invariant 9).
    CString CheckAsRead(size_t i) const;
    // The refusal for a document (d in source) that already carries the voucher of the kind.
    CString CheckReferences(const CString& number, const CChVoucherSource& source, size_t d) const;

    int m_nKind;
    CStringArray m_numbers;
    CChVoucherSource m_read;    // the batch as the last build read it
    std::vector<size_t> m_kept;  // the place in m_read of each document left in the batch
    // Invariant 9: the file's change stamp and the connection's writes of GdDir and P3 before
    // the build read the batch; valid only when the build ran outside any transaction.
    bool m_readOutside = false;
    vx::dao::DbConnection::ChangeStamp m_readStamp;
    unsigned long long m_readWrites = 0;
    CVoucherLineArray m_groups[kGroups];
    CString m_trackers[kGroups];
    CString m_roots[4];
    int m_nLastCosted = 0;
    CStringArray m_skipped;
};
