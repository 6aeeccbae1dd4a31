#pragma once
// CChDjDeletion: the document list's deletion of business documents or of
// their vouchers, and what the list read of each document when it was filled.
//
//  1. ReadShown reads the headers the list shows, each with a digest of its
//     document's lines (CP3Digest); the lines of all of them are read in one
//     statement, one at a time, and none is kept.
//  2. Delete acts on one document the list showed, in one transaction. Under
//     its lock the header and the lines as the file holds them now are
//     compared with those the list read: a document changed since (saved
//     again, deleted and stored anew under its number, given a voucher or
//     relieved of one by another workstation) is left as it is and named
//     (kChanged, ListRowRefusal); one no longer stored is passed over
//     (kGone). Its vouchers go through the voucher store, which blanks every
//     reference to them, the document through CGdDirRecord::Delete, which
//     keeps what may not be deleted. A refusal of any part rolls back the
//     document's whole step; the operate right refused ends the deletion
//     (kNoRight, the store's own text).
//  3. A voucher that several documents of the selection share goes once: the
//     deletion remembers the vouchers it deleted, and a later document the
//     list showed with one of them is expected with that reference blank.
//  4. What the deletion changed is kept for the open pages of this
//     workstation: the vouchers it deleted and the documents it deleted, each
//     as the list showed it (CChDjOwnChange).

#include <cstdint>
#include <vector>

#include "inventory/documents/ChDjCore.h"
#include "inventory/documents/GdDirRecord.h"
#include "platform/base/String.h"

class CDaoDatabase;

// One document as the list read it.
struct CChDjShown {
    CGdDirRecord header;
    std::uint64_t lines = 0;  // CP3Digest of its lines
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
    // empty), in number order, each with its lines' digest; the count.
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
