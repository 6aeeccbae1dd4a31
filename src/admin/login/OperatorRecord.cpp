/*
 * Reads operators from the Opr table into records, singly or as a list, and answers questions
 * about them. The password field receives the stored text of PSD, which may be a hash or clear
 * text, not necessarily what the operator types.
 */
#include "admin/login/OperatorRecord.h"

#include "core/db/DbQueries.h"
#include "core/db/OperatorRights.h"
#include "core/db/QxDbset.h"
#include "platform/dao/SqlText.h"

BOOL LoadOperator(const CString& number, COperatorRecord& record, CDaoDatabase* pDatabase) {
    // Set before the query, so when no row is found the record has the new number but keeps its
    // former name and password.
    record.m_strNumber = number;
    QX_Dbset rs(0, 0, 2, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT RTrim(Na),RTrim(Psd) FROM Opr Where RTrim(OPNO)=" + SqlQuote(number));
    if (rs.IsEOF()) return FALSE;
    record.m_strName = rs.m_Text[0];
    record.m_strPassword = rs.m_Text[1];
    return TRUE;
}

int LoadOperatorList(COperatorRecordArray& records, CDaoDatabase* pDatabase, BOOL bWithAdministrator) {
    QX_Dbset rs(0, 0, 3, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.m_TextName[2] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT RTrim(Opno),RTrim(Na),RTrim(Psd) FROM Opr Order By Opno");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        if (!bWithAdministrator && rs.m_Text[0] == "101") continue;
        records.Add(COperatorRecord(rs.m_Text[0], rs.m_Text[1], rs.m_Text[2]));
    }
    // The array is not emptied first, so records already in it count too.
    return static_cast<int>(records.GetSize());
}

int OperatorHasRight(const CString& number, const CString& code, CDaoDatabase* pDatabase) {
    return OperatorHoldsRight(number, code, pDatabase);
}

int FindOperatorIndex(const CString& number, const COperatorRecordArray& records) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (records[i].m_strNumber == number) return static_cast<int>(i);
    // Also the answer for a first-place match, so 0 does not prove that the number was found.
    return 0;
}
