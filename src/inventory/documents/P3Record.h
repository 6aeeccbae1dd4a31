#pragma once
// CP3Record: one line of a business document in table P3, the stock ledger
// (opening rows have an empty running number), with the line reads, the line
// insert and the line delete. The line number and the document's own columns
// of a row are not part of the record: reads deliver them in a header record
// beside the line, and the insert takes them from the document's header.
//
//  1. The insert names the column list kP3Columns; reads name the line's
//     columns of it and the running number, and the document's columns only
//     where they are asked for (CP3Reader).
//  2. The insert writes quantities and unit prices with six decimals, the
//     amounts, the discount rate and the tax with two, the extra numbers with
//     six, and the header's counterparty in place of the line's; lines are
//     numbered 1..n in array order. Texts reach SQL through SqlQuote.
//  3. Two lines are equal when their texts and direction are equal and every
//     number differs by less than 1e-6 (the extra numbers by at most 1e-6).
//  4. The insert hands back, when asked, the lines as a read of the file
//     gives them back afterwards: the numbers rounded as the insert writes
//     them (the double the file then holds), the texts without their trailing
//     white space, the header's counterparty. A read equals them exactly.
//  5. CP3Digest sums up lines as stored, every field in order (CLineDigest),
//     so that two reads of unchanged lines give the same digest: what a list
//     read of a document's lines is told apart from what the file holds later
//     without keeping the lines themselves.

#include <cstdint>
#include <memory>

#include "core/db/LineDigest.h"
#include "inventory/documents/GdDirRecord.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/dao/SqlText.h"

class CDaoDatabase;
class CP3Reader;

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
    // Gives each of the document's lines, in line order, to visit (a const
    // CP3Record& valid for the call) until it answers false; the number given.
    template <class Visit>
    static int ForEachDocumentLine(int kind, const CString& number, CDaoDatabase* pDatabase, Visit visit);
};

using CP3Array = CArray<CP3Record, const CP3Record&>;

// Invariant 5: a digest of lines in order, all of whose fields count.
class CP3Digest {
public:
    void Add(const CP3Record& line);
    std::uint64_t Value() const { return m_digest.Value(); }
    // The digest of a document's stored lines, read one at a time.
    static std::uint64_t OfDocument(int kind, const CString& number, CDaoDatabase* pDatabase);
    static std::uint64_t Of(const CP3Array& lines);

private:
    CLineDigest m_digest;
};

// The P3 rows of "Select <columns> From P3 <condition> <order>", read one at a
// time into one line record whose storage the next row reuses. Only the line's
// columns and the running number are read, unless documentColumns asks for the
// document's own columns too (RowHeader).
class CP3Reader {
public:
    CP3Reader(const CString& condition, const CString& order, CDaoDatabase* pDatabase, bool documentColumns = false);
    ~CP3Reader();
    CP3Reader(const CP3Reader&) = delete;
    CP3Reader& operator=(const CP3Reader&) = delete;
    // The next row into Line(); false after the last.
    bool Next();
    const CP3Record& Line() const { return m_line; }
    // The row's document columns (YW, GNO, PTT, PT, TT, T, CER, OP0, OP1, OP2), its other fields
    // emptied; only for a reader made with documentColumns.
    void RowHeader(CGdDirRecord& header) const;
    // The row's running number.
    const CString& Number() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    CP3Record m_line;
    bool m_started = false;
};

template <class Visit>
int CP3Record::ForEachDocumentLine(int kind, const CString& number, CDaoDatabase* pDatabase, Visit visit) {
    CString condition;
    condition.Format("Where Yw='%d' And GNo=", kind);
    CP3Reader reader(condition + SqlQuote(number), "Order By RN", pDatabase);
    int count = 0;
    while (reader.Next()) {
        ++count;
        if (!visit(reader.Line())) break;
    }
    return count;
}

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
// Invariant 2; stored, when given, gets the lines as the file then holds them (invariant 4).
void InsertP3Rows(const CGdDirRecord& header, const CP3Array& lines, CDaoDatabase* pDatabase,
                  CP3Array* stored = nullptr);
void DeleteDocumentLines(int kind, const CString& number, CDaoDatabase* pDatabase);

}  // namespace vx::inventory
