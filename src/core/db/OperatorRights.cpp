/*
 * Joins an operator's PWR rows into one text and tests codes by searching that text, so a right
 * test costs one query.
 */
#include "core/db/OperatorRights.h"

#include "core/db/QxDbset.h"
#include "platform/dao/SqlText.h"

CString ReadOperatorRights(const CString& number, CDaoDatabase* pDatabase) {
    CString rights, trimmed = number;
    trimmed.Trim();
    QX_Dbset rs(0, 0, 1, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Trim(PWR) From PWR Where Trim(OPNO)=" + SqlQuote(trimmed));
    for (; !rs.IsEOF(); rs.MoveNext()) rights += rs.m_Text[0] + " ";
    return rights;
}

BOOL RightsInclude(const CString& rights, const CString& code) {
    // An empty code counts as not held. In "0114 0116 " the code 0116 is found at position 5.
    return !code.IsEmpty() && rights.Find(code) >= 0 ? TRUE : FALSE;
}

BOOL OperatorHoldsRight(const CString& number, const CString& code, CDaoDatabase* pDatabase) {
    return RightsInclude(ReadOperatorRights(number, pDatabase), code);
}
