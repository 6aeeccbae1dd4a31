#include "core/db/SysCsTabRecord.h"

#include "core/db/QxDbset.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

#include <cstdio>

#include "core/util/TextHelpers.h"

namespace {

// Opens the rows of SysCsTab chosen by `where` (a Where clause with its order),
// bound as Cs, CsN and the trimmed CsNa, CsVal.
void OpenRows(QX_Dbset& rs, const CString& where) {
    rs.m_LongName[0] = "Cs";
    rs.m_LongName[1] = "CsN";
    rs.m_TextName[0] = "Expr1002";
    rs.m_TextName[1] = "Expr1003";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab " + where);
}

}  // namespace

void CSysCsTabRecord::Set(LONG cs, LONG csN, const CString& csNa, const CString& csVal) {
    Cs = cs;
    CsN = csN;
    CsNa = csNa;
    CsVal = csVal;
}

void CSysCsTabRecord::Clear() { Set(0, 0, CString(), CString()); }

int CSysCsTabRecord::Select(LONG cs, LONG csN, CSysCsTabRecord& out, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return -1;
    QX_Dbset rs(2, 0, 2, db);
    OpenRows(rs, FormatString("Where Cs=%d And CsN=%d", cs, csN));
    if (rs.IsEOF()) {
        out.Clear();
        return 0;
    }
    out.Set(rs.m_Long[0], rs.m_Long[1], rs.m_Text[0], rs.m_Text[1]);
    return 1;
}

int CSysCsTabRecord::SelectList(LONG cs, CSysCsTabRecordArray& out, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return -1;
    QX_Dbset rs(2, 0, 2, db);
    OpenRows(rs, FormatString("Where Cs=%d Order By CsN", cs));
    int count = 0;
    while (!rs.IsEOF()) {
        CSysCsTabRecord r;
        r.Set(rs.m_Long[0], rs.m_Long[1], rs.m_Text[0], rs.m_Text[1]);
        out.Add(r);
        ++count;
        rs.MoveNext();
    }
    return count;
}

CString CSysCsTabRecord::GetValue(LONG cs, LONG csN) {
    if (!m_pDatabase) return CString();
    QX_Dbset rs(0, 0, 1, m_pDatabase);
    rs.m_TextName[0] = "Expr1000";
    CString sql;
    sql.Format("SELECT Rtrim(CsVal) FROM SysCsTab Where Cs=%d And CsN=%d", cs, csN);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    return rs.IsEOF() ? CString() : rs.m_Text[0];
}

double CSysCsTabRecord::GetDouble(LONG cs, LONG csN) {
    CString value = GetValue(cs, csN);
    if (value.IsEmpty()) return -1.0;
    double d = 0;
    if (std::sscanf(value, "%lf", &d) != 1) return 0;
    return d;
}

int CSysCsTabRecord::GetValueList(LONG cs, LONG csN, CStringArray& out, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return -1;
    out.RemoveAll();
    QX_Dbset rs(0, 0, 1, db);
    rs.m_TextName[0] = "Expr1000";
    CString sql;
    sql.Format("Select Rtrim(CsVal) From SysCsTab Where Cs=%d And CsN=%d Order By Val(CsNa)", cs, csN);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    while (!rs.IsEOF()) {
        out.Add(rs.m_Text[0]);
        rs.MoveNext();
    }
    return static_cast<int>(out.GetSize());
}

void CSysCsTabRecord::Insert(const CSysCsTabRecord& record, CDaoDatabase* pDatabase, int nOptions) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return;
    CString sql;
    sql.Format("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(%d,%d,%s,%s)", record.Cs, record.CsN,
               SqlQuote(record.CsNa).GetString(), SqlQuote(record.CsVal).GetString());
    db->Execute(sql, nOptions);
}

void CSysCsTabRecord::InsertAll(const CSysCsTabRecordArray& records, CDaoDatabase* pDatabase, int nOptions) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) Insert(records[i], pDatabase, nOptions);
}

void CSysCsTabRecord::UpdateValue(LONG cs, LONG csN, const CString& value, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return;
    CString sql;
    sql.Format("Update SysCsTab Set CsVal=%s Where Cs=%d And CsN=%d", SqlQuote(value).GetString(), cs, csN);
    db->Execute(sql, dbFailOnError);
}

void CSysCsTabRecord::Delete(LONG cs, LONG csN, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return;
    CString sql;
    sql.Format("Delete From SysCsTab Where Cs=%d And CsN=%d", cs, csN);
    db->Execute(sql, dbFailOnError);
}

void CSysCsTabRecord::DeleteAll(LONG cs, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return;
    CString sql;
    sql.Format("Delete From SysCsTab Where Cs=%d", cs);
    db->Execute(sql, dbFailOnError);
}

int CSysCsTabRecord::GetTextList(LONG cs, LONG csN, int list, CStringArray& out, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return -1;
    out.RemoveAll();
    QX_Dbset rs(0, 0, 1, db);
    rs.m_TextName[0] = "Expr1000";
    CString sql;
    sql.Format("Select Rtrim(CsVal) From SysCsTab Where Cs=%d And CsN=%d And CsNa='%d' Order By CsVal", cs, csN, list);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    while (!rs.IsEOF()) {
        out.Add(rs.m_Text[0].Mid(3));
        rs.MoveNext();
    }
    return static_cast<int>(out.GetSize());
}

void CSysCsTabRecord::PushHistory(LONG cs, const CString& text, LONG lastN, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return;
    CDaoTransaction transaction(db);
    db->Execute(FormatString("Update SysCsTab Set CsN=CsN+1 Where Cs=%d", cs), dbFailOnError);
    db->Execute(FormatString("Delete From SysCsTab Where Cs=%d And CsN>%d", cs, lastN), dbFailOnError);
    CSysCsTabRecord row;
    row.Set(cs, 0, CString(), text);
    Insert(row, db);
    transaction.Commit();
}

void CSysCsTabRecord::PutTextList(LONG cs, LONG csN, int list, const CStringArray& texts, CDaoDatabase* pDatabase) {
    if (!pDatabase) return;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        CString value, sql;
        value.Format("%3d%s", static_cast<int>(i), texts[i].GetString());
        sql.Format("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(%d,%d,'%d',%s)", cs, csN, list,
                   SqlQuote(value).GetString());
        pDatabase->Execute(sql, dbFailOnError);
    }
}

void CSysCsTabRecord::DeleteTextList(LONG cs, LONG csN, int list, CDaoDatabase* pDatabase) {
    CDaoDatabase* db = Use(pDatabase);
    if (!db) return;
    CString sql;
    sql.Format("Delete From SysCsTab Where Cs=%d And CsN=%d And CsNa='%d'", cs, csN, list);
    db->Execute(sql, dbFailOnError);
}
