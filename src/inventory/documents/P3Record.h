#pragma once
// CP3Record: one line of a business document in table P3, the stock ledger
// (opening rows have an empty running number), with the line reads, the line
// insert and the line delete. The line number and the document's own columns
// of a row are not part of the record: reads deliver them in a header record
// beside the line, and the insert takes them from the document's header.
//
//  1. Every read and insert names the same column list (kP3Columns).
//  2. The insert writes quantities and unit prices with six decimals, the
//     amounts, the discount rate and the tax with two, the extra numbers with
//     six, and the header's counterparty in place of the line's; lines are
//     numbered 1..n in array order. Texts reach SQL through SqlQuote.
//  3. Two lines are equal when their texts and direction are equal and every
//     number differs by less than 1e-6 (the extra numbers by at most 1e-6).

#include "inventory/documents/GdDirRecord.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;

class CP3Record {
public:
    CString CNO, KNO, FNO, MRY;
    CString mc[5];
    double NU = 0;
    int F = 0;
    double MY = 0, MYM = 0, MYPERCENT = 0, MYS = 0, TAX = 0;
    double DJM = 0, DJS = 0, DJ = 0;
    double mv[5] = {};

    void Clear() { *this = CP3Record(); }
    bool operator==(const CP3Record& other) const;
    bool operator!=(const CP3Record& other) const { return !(*this == other); }

    // Appends the document's lines in line order; the array's size.
    static int ReadDocumentLines(int kind, const CString& number, CArray<CP3Record, const CP3Record&>& lines,
                                 CDaoDatabase* pDatabase);
};

using CP3Array = CArray<CP3Record, const CP3Record&>;

namespace vx::inventory {

// The column list of every P3 read and insert (invariant 1).
extern const char kP3Columns[];

// Runs "Select <columns> From P3 <condition> <order>" and appends each row's
// line and, when headers is given, a header made of the row's document
// columns; the line array's size.
int ReadP3Rows(const CString& condition, const CString& order, CGdDirArray* headers, CP3Array& lines,
               CDaoDatabase* pDatabase);
int ReadP3RowsOf(const CString& condition, const CString& order, CP3Array& lines, CDaoDatabase* pDatabase);
// The document lines of a kind in the months, optionally of one warehouse, a
// goods code with the codes below it and a counterparty with the accounts
// below it; ordered by date, number and line. The line array's size.
int ReadLinesInRange(int kind, const CString& firstMonth, const CString& lastMonth, const CString& warehouse,
                     const CString& goods, const CString& counterparty, CGdDirArray& headers, CP3Array& lines,
                     CDaoDatabase* pDatabase);
// Whether the insert's fixed decimals store the number exactly: finite and
// below 1e13 in magnitude (amounts keep their cents, quantities and prices
// their leading digits); every number typed into a line is checked with it
// before a save's transaction opens.
bool IsStorableNumber(double value);
// Invariant 2.
void InsertP3Rows(const CGdDirRecord& header, const CP3Array& lines, CDaoDatabase* pDatabase);
void DeleteDocumentLines(int kind, const CString& number, CDaoDatabase* pDatabase);

}  // namespace vx::inventory
