/*
 * Totals the chosen vouchers per account with one grouped query, and supplies the account names
 * and cell texts that go with the totals. The voucher keys travel as temporary table rows, which
 * the query joins to the postings in P0. The names are read separately, in batches, and matched to
 * the codes in memory.
 */
#include "ledger/vouchers/VoucherSummary.h"

#include <cmath>
#include <map>
#include <string>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// Codes per statement when the names are read.
constexpr INT_PTR kNamesPerQuery = 500;

// The account code cut after the first segment below a prefix of length d - 1.
CString SegmentExpression(int d) {
    const int e = d + 1;
    CString expression;
    // For the prefix 1002, d is 5 and e is 6: in 1002-01-03 the rest is 01-03, its hyphen stands
    // at 3, and Left takes 5 + 2 characters, giving 1002-01. With an empty prefix, d is 0 and the
    // same code gives 1002.
    expression.Format("Trim(Left(KNO,%d+Iif(Instr(MId(KNO,%d),'-')>0,Instr(MId(KNO,%d),'-')-1,Len(MId(KNO,%d)))))", d,
                      e, e, e);
    return expression;
}

}  // namespace

int CollectAccountTotals(const CString& prefix, const CString& chosen, CVoucherLineArray& lines,
                         CDaoDatabase* pDatabase) {
    CSysCsTabRecordArray keys;
    for (int at = 0; at + kVoucherKeyLength <= chosen.GetLength(); at += kVoucherKeyLength) {
        const CString key = chosen.Mid(at, kVoucherKeyLength);
        CSysCsTabRecord record;
        record.Set(CS_CHOSEN_VOUCHERS, 0, key.Mid(3, 4), key.Left(2));
        keys.Add(record);
    }
    const int d = prefix.IsEmpty() ? 0 : prefix.GetLength() + 1;
    const CString segment = SegmentExpression(d);
    CString order;
    // Val sorts the last segment as a number, so 1002-9 comes before 1002-10.
    order.Format("Val(Mid(%s,%d))", segment.GetString(), d + 1);
    CString sql = "Select " + segment + ",F,Sum(MY),Sum(NU) From P0,SysCsTab Where ";
    // The hyphen in the pattern keeps out 10021 and also postings made on 1002 itself.
    if (!prefix.IsEmpty()) sql += "KNO Like " + SqlQuote(SqlLikeLiteral(prefix) + "-*") + " And ";
    sql += "TT=CsVal And CER=CsNa And Cs=2000 Group By " + segment + ",F Order By " + order + ",-F ";

    // Note 2: the transaction is never committed.
    CDaoTransaction transaction(pDatabase);
    CSysCsTabRecord table(pDatabase);
    table.DeleteAll(CS_CHOSEN_VOUCHERS);
    table.InsertAll(keys);
    QX_Dbset rs(1, 2, 1, pDatabase);
    // Jet names an unnamed column after its position, counted from 1000. Moving a column in the
    // Select list means changing these names too.
    rs.m_TextName[0] = "Expr1000";
    rs.m_LongName[0] = "F";
    rs.m_DoubleName[0] = "Expr1002";
    rs.m_DoubleName[1] = "Expr1003";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        CVoucherLine line;
        line.account = rs.m_Text[0];
        line.direction = static_cast<int>(rs.m_Long[0]);
        line.amount = rs.m_Double[0];
        line.quantity = rs.m_Double[1];
        lines.Add(line);
    }
    rs.Close();
    return count;
}

void LoadAccountNames(const CStringArray& codes, CStringArray& names, CDaoDatabase* pDatabase) {
    std::map<std::string, CString> found;
    for (INT_PTR first = 0; first < codes.GetSize(); first += kNamesPerQuery) {
        CString list;
        // With 1200 codes this runs three queries, of 500, 500 and 200 codes; without codes none
        // runs.
        for (INT_PTR i = first; i < codes.GetSize() && i < first + kNamesPerQuery; ++i) {
            if (!list.IsEmpty()) list += ",";
            list += SqlQuote(codes[i]);
        }
        QX_Dbset rs(0, 0, 2, pDatabase);
        rs.m_TextName[0] = "Expr1000";
        rs.m_TextName[1] = "Expr1001";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select RTrim(KNO),RTrim(NA) From Subt Where KNO In (" + list + ")");
        for (; !rs.IsEOF(); rs.MoveNext()) found.emplace(rs.m_Text[0].GetString(), rs.m_Text[1]);
        rs.Close();
    }
    // The result is filled after the last query, so an engine error leaves the caller's names as
    // they were.
    names.RemoveAll();
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        const auto it = found.find(codes[i].GetString());
        names.Add(it == found.end() ? CString() : it->second);
    }
}

bool HasSubAccounts(const CString& code, CDaoDatabase* pDatabase) {
    return QueryLong(pDatabase, "Select Count(*) From Subt Where KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*")) >
           0;
}

CString FormatSummaryAmount(double amount) {
    CString text = FormatNumber(amount, 0, 0, 2, false);
    text.Remove(',');
    return text;
}

CString FormatSummaryDifference(double debit, double credit) {
    // The tolerance hides binary remainders. The difference keeps its sign: debit 80 and credit
    // 100 give -20.
    if (std::fabs(debit - credit) <= 0.001) return CString();
    return "借-贷=" + FormatNumber(debit - credit, 0, 2, 2, true);
}
