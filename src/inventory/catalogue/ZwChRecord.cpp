/*
 * Reads, writes and searches the account links of table ZwCh. Both readers go through ForEachLink,
 * which turns rows into records and lets its callback stop the loop. Insert and Read share
 * PairCondition, so both mean the same pair. The Find functions work on an array already read and
 * do not touch the database.
 */
#include "inventory/catalogue/ZwChRecord.h"

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// The column order is bound to ForEachLink: TaxRate comes first, then the seven texts in the order
// of m_Text.
const char kLinkColumns[] =
    "Select TaxRate,RTrim(CNO),RTrim(KNO),RTrim(ZNO0),RTrim(ZNO1),RTrim(ZNO2),\t\tRTrim(ZNO3),RTrim(ZNO4) From ZwCh ";

// Reads the links of the statement; calls f with each until it answers false.
template <class F>
void ForEachLink(const CString& sql, CDaoDatabase* pDatabase, F f) {
    QX_Dbset rs(0, 1, 7, pDatabase);
    rs.m_DoubleName[0] = "TaxRate";
    // The RTrim columns have no alias, so the engine names them by position: the second column is
    // Expr1001, the last Expr1007.
    for (int i = 0; i < 7; ++i) rs.m_TextName[i].Format("Expr%d", 1001 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CZwChRecord link;
        link.TaxRate = rs.m_Double[0];
        link.CNO = rs.m_Text[0];
        link.KNO = rs.m_Text[1];
        for (int i = 0; i < 5; ++i) link.ZNO[i] = rs.m_Text[2 + i];
        if (!f(link)) break;
    }
    rs.Close();
}

CString PairCondition(const CString& warehouse, const CString& code) {
    return " Where CNO=" + SqlQuote(warehouse) + " And KNO=" + SqlQuote(code);
}

}  // namespace

void CZwChRecord::Clear() { *this = CZwChRecord(); }

bool CZwChRecord::operator==(const CZwChRecord& other) const {
    for (int i = 0; i < 5; ++i)
        if (ZNO[i] != other.ZNO[i]) return false;
    return CNO == other.CNO && KNO == other.KNO && TaxRate == other.TaxRate;
}

bool CZwChRecord::Read(const CString& warehouse, const CString& code, CDaoDatabase* pDatabase) {
    bool found = false;
    ForEachLink(kLinkColumns + PairCondition(warehouse, code), pDatabase, [&](const CZwChRecord& link) {
        *this = link;
        // Answering false ends the loop after the first row.
        found = true;
        return false;
    });
    return found;
}

bool CZwChRecord::Insert(CDaoDatabase* pDatabase) const {
    CDaoTransaction transaction(pDatabase);
    CString sql = "Insert Into ZwCh(CNO,KNO,ZNO0,ZNO1,ZNO2,ZNO3,ZNO4,TaxRate) \t\tValues(" + SqlQuote(CNO) + "," +
                  SqlQuote(KNO);
    for (const CString& account : ZNO) sql += "," + SqlQuote(account);
    sql.AppendFormat(",%lf)", TaxRate);
    pDatabase->Execute(sql, dbFailOnError);
    // The count includes the row just written, so 2 means the pair was there before. Returning
    // without Commit takes the new row back.
    if (QueryLong(pDatabase, "Select Count(*) From ZwCh" + PairCondition(CNO, KNO)) >= 2) return false;
    transaction.Commit();
    return true;
}

namespace vx::inventory {

int ReadZwChRows(const CString& clause, CZwChArray& links, CDaoDatabase* pDatabase) {
    int count = 0;
    ForEachLink(kLinkColumns + clause, pDatabase, [&](const CZwChRecord& link) {
        links.Add(link);
        ++count;
        return true;
    });
    return count;
}

void DeleteZwChRows(const CString& warehouse, const CString& code, CDaoDatabase* pDatabase) {
    CString sql = "Delete From ZwCh Where KNO=" + SqlQuote(code);
    // An empty warehouse drops this condition and so widens the delete to all warehouses.
    if (!warehouse.IsEmpty()) sql += " And CNO=" + SqlQuote(warehouse);
    pDatabase->Execute(sql, dbFailOnError);
}

double GetGoodsTaxRate(const CString& warehouse, const CString& code, CDaoDatabase* pDatabase) {
    // "01-02-003" is looked up as "01"; a code without a dash is its own first level.
    const int dash = code.Find('-');
    CZwChRecord link;
    return link.Read(warehouse, dash >= 0 ? code.Left(dash) : code, pDatabase) ? link.TaxRate : 0.0;
}

int FindAccountLinkIndex(const CString& warehouse, const CString& code, const CZwChArray& links) {
    for (int i = 0; i < links.GetSize(); ++i) {
        const CZwChRecord& candidate = links[i];
        // The first match in array order wins. For "01-02-003" both "01" and "01-02" match, so the
        // order in which the links were read decides between them.
        if (candidate.CNO == warehouse && MatchPattern(code, candidate.KNO + "-*")) return i;
    }
    return -1;
}

bool FindAccountLink(CZwChRecord& link, const CString& warehouse, const CString& code, const CZwChArray& links) {
    const int at = FindAccountLinkIndex(warehouse, code, links);
    if (at < 0) return false;
    link = links[at];
    return true;
}

void CopyAccountLinks(CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus) {
    if (QueryLong(pTarget, "Select Count(*) From ZwCh") == 0) {
        CopyTableRows(pSource, pTarget, "ZwCh", pStatus, 2, "CNO", "KNO");
        return;
    }
    CZwChArray links;
    ReadZwChRows(CString(), links, pSource);
    // Insert's false result is ignored on purpose: a pair already in the target keeps its own
    // accounts and rate.
    for (int i = 0; i < links.GetSize(); ++i) links[i].Insert(pTarget);
}

}  // namespace vx::inventory
