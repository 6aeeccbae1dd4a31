/*
 * Opens a recordset bound to a single column of the wanted type, runs the caller's SQL and hands
 * back the first row's value from the recordset's own array.
 */
#include "core/db/DbQueries.h"

#include "core/db/QxDbset.h"

int QueryLong(CDaoDatabase* pDatabase, LPCTSTR lpszSQL) {
    QX_Dbset rs(1, 0, 0, pDatabase);
    // Jet gives an unnamed result expression this name, so "Select Count(*) From ..." works
    // without an alias.
    rs.m_LongName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, lpszSQL);
    if (rs.IsEOF()) return 0;
    rs.MoveFirst();
    rs.Close();
    return rs.m_Long[0];
}

double QueryDouble(CDaoDatabase* pDatabase, LPCTSTR lpszSQL) {
    QX_Dbset rs(0, 1, 0, pDatabase);
    rs.m_DoubleName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, lpszSQL);
    if (rs.IsEOF()) return 0.0;
    rs.MoveFirst();
    rs.Close();
    return rs.m_Double[0];
}

CString QueryText(CDaoDatabase* pDatabase, LPCTSTR lpszSQL) {
    QX_Dbset rs(0, 0, 1, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, lpszSQL);
    if (rs.IsEOF()) return CString();
    rs.MoveFirst();
    rs.Close();
    return rs.m_Text[0];
}
