// CQxbbData: what the formula engine reads of a report held in the report
// tables — its header and one child table's values.
#include <cstdlib>

#include "core/db/DbFiles.h"
#include "core/db/QxDbset.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"
#include "report/grid/QxbbData.h"

namespace {

// The child number as the tables hold it: its levels joined by "\".
CString StoredChildNo(const CString& childNo) {
    CString stored = childNo;
    stored.Replace('/', '\\');
    return stored;
}

}  // namespace

BOOL CQxbbData::ReadHeader(int nNo, CDaoDatabase* pDatabase) {
    QX_Dbset rs(2, 0, 4, pDatabase);
    rs.m_LongName[0] = "nRowNum";
    rs.m_LongName[1] = "nColNum";
    for (int i = 0; i < 4; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sNa),rtrim(sCopyRight),rtrim(sWritePsd),rtrim(sReadPsd),nRowNum,nColNum "
                         "From bbInfo Where nNo=%d",
                         nNo));
    if (rs.IsEOF()) return FALSE;
    // Counts are stored negated; any sign reads as the absolute value.
    const long long rows = std::llabs(static_cast<long long>(rs.m_Long[0]));
    const long long columns = std::llabs(static_cast<long long>(rs.m_Long[1]));
    if (rows > kMaxRows || columns > kMaxColumns) return FALSE;
    sNa = rs.m_Text[0];
    sFormatMark = rs.m_Text[1];
    sWritePsd = rs.m_Text[2];
    sReadPsd = rs.m_Text[3];
    nRowNum = static_cast<int>(rows);
    nColNum = static_cast<int>(columns);
    sTitle = sNa;
    return TRUE;
}

void CQxbbData::ReadChildValues(int nNo, const CString& childNo, BOOL whole, CDaoDatabase* pDatabase) {
    const INT_PTR count = static_cast<INT_PTR>(nRowNum) * nColNum;
    arCellText.SetSize(count);
    for (INT_PTR i = 0; i < count; ++i) {
        if (whole) arCellText[i].Empty();
        else arCellText[i] += kLayerSeparator;
    }
    QX_Dbset rs(2, 0, 1, pDatabase);
    rs.m_LongName[0] = "nx";
    rs.m_LongName[1] = "ny";
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sValue),nx,ny From bbInfo6 Where nNo=%d And sSubNo=%s", nNo,
                         SqlQuote(StoredChildNo(childNo)).GetString()));
    while (!rs.IsEOF()) {
        const long long index = (static_cast<long long>(rs.m_Long[1]) - 1) * nColNum + rs.m_Long[0] - 1;
        if (index >= 0 && index < count) arCellText[static_cast<INT_PTR>(index)] += rs.m_Text[0];
        rs.MoveNext();
    }
    ReadChildEntry(nNo, childNo, pDatabase);
}

void CQxbbData::ReadChildEntry(int nNo, const CString& childNo, CDaoDatabase* pDatabase) {
    QX_Dbset rs(0, 0, 2, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sNa),rtrim(srptNo) From bbInfo7 Where nNo=%d And sSubNo=%s", nNo,
                         SqlQuote(StoredChildNo(childNo)).GetString()));
    if (rs.IsEOF()) return;
    sTitle = childNo.IsEmpty() ? sNa : rs.m_Text[0];
    srptNo = rs.m_Text[1];
}

BOOL CQxbbData::LoadByReference(const CString& reference, CDaoDatabase* pDatabase) {
    CString file, childNo;
    int nNo = 0;
    if (ParseReportPath(reference, file, nNo, childNo) != 1) return FALSE;
    CDaoDatabase own;
    CDaoDatabase* db = pDatabase;
    if (!file.IsEmpty()) {
        if (!OpenDatabase(&own, file)) return FALSE;
        db = &own;
    } else if (!db || !db->IsOpen()) {
        return FALSE;
    }
    ReadHeader(nNo, db);
    ReadChildValues(nNo, childNo, TRUE, db);
    return TRUE;
}
