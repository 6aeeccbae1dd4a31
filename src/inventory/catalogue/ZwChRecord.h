#pragma once
// CZwChRecord: one link of table ZWCH from a warehouse and a catalogue code
// (a class group or goods) to the five ledger accounts (stock, sales income,
// cost of sales, input tax, output tax) and a tax rate in percent; with the
// link operations of the year file.
//
//  1. A (warehouse, code) pair has at most one link: Insert writes and counts
//     the pair inside one transaction and rolls back when a second one shows,
//     so a link committed meanwhile by another workstation is seen.
//  2. The tax rate of goods is kept on the first-level class group of each
//     warehouse: GetGoodsTaxRate reads the link of the code's first level only.
//  3. FindAccountLink matches a goods code against the links' codes as a
//     parent ("code-*"): a link on the goods code itself does not match.
//  4. Texts reach SQL through SqlQuote; a code holding a quote selects nothing.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CCopyStatusSink;
class CDaoDatabase;

class CZwChRecord {
public:
    CString CNO;
    CString KNO;
    CString ZNO[5];
    double TaxRate = 0.0;

    void Clear();
    bool operator==(const CZwChRecord& other) const;

    // The link of (warehouse, code) into this record; false (record unchanged) without one.
    bool Read(const CString& warehouse, const CString& code, CDaoDatabase* pDatabase);
    // Invariant 1.
    bool Insert(CDaoDatabase* pDatabase) const;
};

using CZwChArray = CArray<CZwChRecord, const CZwChRecord&>;

namespace vx::inventory {

// Appends the links selected by the clause (Where, Order By, both or empty); the count appended.
int ReadZwChRows(const CString& clause, CZwChArray& links, CDaoDatabase* pDatabase);
// Deletes the links of the code in the warehouse, or in every warehouse when it is empty.
void DeleteZwChRows(const CString& warehouse, const CString& code, CDaoDatabase* pDatabase);
// Invariant 2; 0 without a link.
double GetGoodsTaxRate(const CString& warehouse, const CString& code, CDaoDatabase* pDatabase);
// Invariant 3; FindAccountLinkIndex gives the link's index in links, -1 without one.
int FindAccountLinkIndex(const CString& warehouse, const CString& code, const CZwChArray& links);
bool FindAccountLink(CZwChRecord& link, const CString& warehouse, const CString& code, const CZwChArray& links);
// Copies the links into the target: all rows into an empty table, else each
// link whose pair is new there.
void CopyAccountLinks(CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus);

}  // namespace vx::inventory
