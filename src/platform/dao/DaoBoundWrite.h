#pragma once
// A write run once per row with that row's values bound, translated once: the way
// to write many rows of one shape (a report's cells, a document's lines).
//
//   CDaoBoundWrite insert(pDatabase, "Insert into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(0,'',0,0,'')");
//   for (...) insert.Long(nNo).Text(flag).Long(x).Long(y).Text(value).Run();
//
// The statement (an Insert, Update or Delete) marks the place of each value by a
// literal, in the order written: a number literal is a place for numbers, a text
// literal one for texts; Null and the statement's words are no places. Each Run()
// writes what Execute would write for the same statement with the values written
// as literals (a text through SqlQuote, a number as Figure() or %d writes it): the
// values are fitted to their columns alike (a Char(n) text padded, a text too wide
// or a number beyond its field refused). Texts are bound, never part of the
// statement, so they need no quoting. Every run fails whole and raises, as Execute
// with dbFailOnError, and runs inside the transaction open on the database's
// workspace, if any (a failing run inside it leaves the transaction to its guard).
// Its errors name the column a value was for, never the statement.

#include "platform/base/String.h"

#include <memory>

class CDaoDatabase;

class CDaoBoundWrite {
public:
    // Raises when the statement is none the dialect can bind (a query, a definition,
    // a Like pattern or a Top count as literal) at its first run, not here.
    CDaoBoundWrite(CDaoDatabase* pDatabase, LPCTSTR lpszSQL);
    ~CDaoBoundWrite();
    CDaoBoundWrite(const CDaoBoundWrite&) = delete;
    CDaoBoundWrite& operator=(const CDaoBoundWrite&) = delete;

    // The value of the next place.
    CDaoBoundWrite& Long(long long value);
    CDaoBoundWrite& Double(double value);  // not finite: the run raises (overflow), naming the column
    // The number rounded to decimals as a page shows it (vx::RoundedFixed: the decimal
    // it reads as, halves away from zero), read as the dialect reads that literal (a
    // whole number when decimals is 0). Not finite: as Double.
    CDaoBoundWrite& Figure(double value, int decimals);
    // Code page 936, as every text of the program; a byte that is no character raises
    // at once (kJetInvalidText) and drops the values given for the row.
    CDaoBoundWrite& Text(const CString& value);
    CDaoBoundWrite& Null();

    // Runs the statement with the values given since the last run (one for each
    // place); the number of rows it changed. The values are gone after it, also
    // when it raises.
    long Run();

private:
    struct Impl;
    CDaoDatabase* m_pDatabase;
    std::unique_ptr<Impl> m_impl;
};
