#pragma once
// CBbCatalogEntry: one row of the report catalogue (bbInfo7) — report number,
// child number, name, upload number — and the operations that move, copy or
// delete reports and child tables as wholes. No Qt; the messages go through
// the message-box port.
//
//  1. A child number is a path of decimal levels joined by "\" (no empty
//     level, no level beginning with 0), at most kMaxChildNo characters; the
//     mother table's row has the empty child number.
//  2. Every operation that writes more than one statement (Rename with its
//     subtree and renumbering, DeleteCatalogEntry, CopyReport,
//     PasteChildStructure, MakePeriodChildren) runs in one transaction with
//     every check that decides it: a failure anywhere leaves the year file as
//     it was, never a split or half-copied report.
//  3. No message is shown while a transaction is open: a refusal rolls back
//     first and tells the user after.
//  4. Texts reach SQL only through SqlQuote; child numbers inside a Like
//     pattern go through SqlLikeLiteral first.
//  5. Engine errors reach the caller as CDaoException after the rollback.
//  6. The catalogue's deletion acts only on what the catalogue showed: inside
//     its transaction the rows of the table and of every table below it are
//     read again; when another workstation renamed, added, deleted or made
//     anew any of them since, nothing is deleted and the refusal names the
//     table (ListRowRefusal).

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;
class CBbCatalogEntry;

using CBbCatalogArray = CArray<CBbCatalogEntry, const CBbCatalogEntry&>;

class CBbCatalogEntry {
public:
    static constexpr int kMaxChildNo = 15;
    static constexpr int kModule = 3;  // the report module's number in QXVAR

    CBbCatalogEntry() = default;
    CBbCatalogEntry(int no, const CString& childNo, const CString& name = CString(),
                    const CString& uploadNo = CString())
        : nNo(no), sSubNo(childNo), sNa(name), srptNo(uploadNo) {}
    CBbCatalogEntry(const CBbCatalogEntry&) = default;
    CBbCatalogEntry& operator=(const CBbCatalogEntry&) = default;
    virtual ~CBbCatalogEntry() = default;
    bool operator==(const CBbCatalogEntry& other) const {
        return nNo == other.nNo && sSubNo == other.sSubNo && sNa == other.sNa && srptNo == other.srptNo;
    }
    void Clear() { *this = CBbCatalogEntry(); }

    // "3\5\2" gives 3 and "5\2"; "3" gives 3 and ""; "" gives -1 and "".
    static void ParseKey(const CString& key, int& nNo, CString& childNo);
    // The row (number, child number) into this entry; FALSE, unchanged, without one.
    BOOL Load(int no, const CString& childNo, CDaoDatabase* pDatabase);
    // Appends every row of the condition (which may end in an Order by); the array's size.
    static int LoadCatalog(const CString& condition, CBbCatalogArray& entries, CDaoDatabase* pDatabase);
    // The index of (number, child number) in the array, copied into this entry; -1 without.
    int FindInArray(int no, const CString& childNo, const CBbCatalogArray& entries);
    static BOOL HasChildValues(int no, CDaoDatabase* pDatabase);

    // This entry is the new one. A child keeps its report and takes its
    // subtree and values with it; a mother table takes every part of the
    // report and its variables. FALSE when refused (the user has been told).
    BOOL Rename(const CBbCatalogEntry& old, CDaoDatabase* pDatabase);
    // A child with its descendants and their values, or a whole report.
    static void DeleteCatalogEntry(int no, const CString& childNo, CDaoDatabase* pDatabase);
    // DeleteCatalogEntry of the table (number, child number) while its rows and
    // those below it are stored as `shown` holds them, the table's own among
    // them (invariant 6). FALSE with the refusal in *pRefusal (when given)
    // otherwise: "报表(3)利润表..." for a report, "报表(3\6)表6..." for a child.
    static BOOL DeleteShownTable(int no, const CString& childNo, const CBbCatalogArray& shown,
                                 CDaoDatabase* pDatabase, CString* pRefusal = nullptr);
    // The rows of `entries` that belong to the table (number, child number): a
    // report's every row, a child's own row and its descendants.
    static CBbCatalogArray RowsOfTable(int no, const CString& childNo, const CBbCatalogArray& entries);
    // A whole report with its child tables into the target: its own number
    // when free there, else the next number and the name prefixed "复件_".
    // FALSE when the source report cannot be read (nothing written).
    static BOOL CopyReport(int sourceNo, const CString& sourceChildNo, int& newNo, CString& newChildNo,
                           CDaoDatabase* pTarget, CDaoDatabase* pSource);
    // The catalogue rows below the source table (no values) under the target table.
    static int PasteChildStructure(int sourceNo, const CString& sourceChildNo, int targetNo,
                                   const CString& targetChildNo, CDaoDatabase* pTarget, CDaoDatabase* pSource);
    // Month (1 to 12, "月") or quarter (1 to 4, "季") children of a table
    // without children. FALSE when refused (the user has been told).
    static BOOL MakePeriodChildren(int no, const CString& parentNo, BOOL months, CDaoDatabase* pDatabase);

    // What the table-number dialog proposes and checks.
    static int NextReportNo(CDaoDatabase* pDatabase);
    // The next free child number under the parent (empty: first level).
    static CString NextChildNo(int motherNo, const CString& parentNo, CDaoDatabase* pDatabase);
    // The greatest name among the parent's children; empty without any.
    static CString GreatestSiblingName(int motherNo, const CString& parentNo, CDaoDatabase* pDatabase);
    // The message that refuses a child number for a new or renamed child; empty when it may be used.
    static CString CheckChildNo(int no, const CString& childNo, CDaoDatabase* pDatabase);

    int nNo = 0;
    CString sSubNo;
    CString sNa;
    CString srptNo;
};
