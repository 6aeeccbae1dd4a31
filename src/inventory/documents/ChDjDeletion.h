#pragma once
// CChDjDeletion: the document list's deletion of business documents or of
// their vouchers, and what the list read of each document when it was filled.
//
//  1. ReadShown reads the headers the list shows in one statement, and with
//     them the file's write number (ChTables.h note 7): any later write of a
//     document (stored again, deleted and stored anew under its number, its
//     lines changed) gives it a mark above that number. The list tells a
//     document apart by its header and that number, and reads no line. A
//     file that keeps no marks (one opened read-only before they came in) is
//     read as it was before them: the headers and a digest of each
//     document's lines (CP3Digest), the lines of all read in one more
//     statement of the same read transaction.
//  2. Delete acts on one document the list showed, in one transaction. Under
//     its lock the header as the file holds it now is read as the list read
//     it, by the same statement narrowed to the document, with the
//     document's mark (or, without marks, its lines' digest), and compared
//     with what the list read: a document changed since (its mark above the
//     list's write number, or missing; saved again, deleted and stored anew
//     under its number, its lines changed, given a voucher or relieved of
//     one by another workstation) is left as it is and named (kChanged,
//     ListRowRefusal); one no longer stored is passed over (kGone). Its
//     vouchers go through the voucher store, which blanks every reference to
//     them, the document through CGdDirRecord::Delete, which keeps what may
//     not be deleted. A refusal of any part rolls back the document's whole
//     step; the operate right refused ends the deletion (kNoRight, the
//     store's own text). Only the rows of the document acted on are read.
//  3. A voucher that several documents of the selection share goes once: the
//     deletion remembers the vouchers it deleted, and a later document the
//     list showed with one of them is expected with that reference blank
//     (a voucher's references are no part of the mark).
//  4. What the deletion changed is kept for the open pages of this
//     workstation: the vouchers it deleted and the documents it deleted, each
//     as the list showed it, with the digest of the lines it deleted
//     (CChDjOwnChange).

#include <cstdint>
#include <vector>

#include "inventory/documents/ChDjCore.h"
#include "inventory/documents/GdDirRecord.h"
#include "platform/base/String.h"

class CDaoDatabase;

// One document as the list read it.
struct CChDjShown {
    CGdDirRecord header;
    bool marked = false;      // the file kept document marks
    std::int64_t readAt = 0;  // marked: the file's write number when the list read it
    std::uint64_t lines = 0;  // not marked: CP3Digest of its lines
};
using CChDjShownList = std::vector<CChDjShown>;

class CChDjDeletion {
public:
    // What goes of each document.
    enum What { kIncomeVoucher = 1, kVoucher = 2, kDocument = 4 };
    enum Outcome { kDeleted, kGone, kChanged, kRefused, kNoRight };
    struct VoucherKey {
        CString month, number;
    };

    CChDjDeletion(int kind, int what, CDaoDatabase* pDatabase) : m_nKind(kind), m_nWhat(what), m_pDatabase(pDatabase) {}

    // Invariant 1: the headers of the kind meeting the condition (" And ..." or
    // empty), in number order, appended; the count appended.
    static int ReadShown(int kind, const CString& condition, CChDjShownList& shown, CDaoDatabase* pDatabase);

    // Invariant 2; message holds what to tell the user for every outcome but kDeleted and kGone.
    Outcome Delete(const CChDjShown& shown, CString& message);

    // Invariant 4.
    const std::vector<VoucherKey>& DeletedVouchers() const { return m_vouchers; }
    const std::vector<CChDjOwnChange>& DeletedDocuments() const { return m_documents; }

private:
    int m_nKind;
    int m_nWhat;
    CDaoDatabase* m_pDatabase;
    std::vector<VoucherKey> m_vouchers;
    std::vector<CChDjOwnChange> m_documents;
};
