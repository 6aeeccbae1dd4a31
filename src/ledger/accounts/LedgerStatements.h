#pragma once
// The statements of the ledger's table upgrade go through Run, which executes
// with the fail-on-error option and counts them, so that an upgrade that finds
// nothing to do can be seen to have run nothing (StatementCount). ForEachRow
// reads a statement's rows for the ledger's small data layers.

#include <initializer_list>

#include "core/db/QxDbset.h"
#include "platform/base/String.h"

class CDaoDatabase;

namespace vx::ledger {

// Executes one statement with the fail-on-error option; a failure raises the engine's error.
void Run(CDaoDatabase* pDatabase, const CString& sql);
// The statements Run has executed since the program started.
long StatementCount();
// Reopens the database so that later tests see changed table definitions,
// unless a transaction is open (closing would end it); false when not reopened.
bool ReopenOutsideTransaction(CDaoDatabase* pDatabase);

// Reads every row of the statement into f: the texts are its first computed
// columns (Expr1000 on), the doubles the named columns; the number of rows.
template <class F>
int ForEachRow(CDaoDatabase* pDatabase, const CString& sql, int nText, std::initializer_list<const char*> doubles,
               F f) {
    QX_Dbset rs(0, static_cast<int>(doubles.size()), nText, pDatabase);
    for (int i = 0; i < nText; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    int d = 0;
    for (const char* name : doubles) rs.m_DoubleName[d++] = name;
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++n) f(rs);
    rs.Close();
    return n;
}

}  // namespace vx::ledger
