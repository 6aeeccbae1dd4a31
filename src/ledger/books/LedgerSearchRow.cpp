/*
 * Runs a search statement and turns its records into display rows. Query collects the rows in a
 * local array, looks up the account names in a map read with a single statement, adds the total
 * and only then hands everything to the caller's array. An exception from either statement
 * therefore leaves the caller's rows as they were.
 */
#include "ledger/books/LedgerSearchRow.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "core/db/QxDbset.h"

const char kLabelSearchTotal[] = "  合      计";

namespace {

// The key under which the engine finds a code: ASCII case folded (the texts are trimmed already).
std::string CodeKey(const CString& code) {
    // Both the account table's codes and the found lines' codes pass through here, so 1002-a1 and
    // 1002-A1 meet under one key.
    std::string key = code.str();
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Note 3: the names of every account of the table, read once.
std::unordered_map<std::string, CString> LoadNames(CDaoDatabase* pDatabase, const CString& accountTable) {
    std::unordered_map<std::string, CString> names;
    QX_Dbset rs(0, 0, 2, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rtrim(KNO),Rtrim(NA) From " + accountTable, dbForwardOnly);
    // emplace keeps the first name when two codes fold to the same key.
    for (; !rs.IsEOF(); rs.MoveNext()) names.emplace(CodeKey(rs.m_Text[0]), rs.m_Text[1]);
    rs.Close();
    return names;
}

}  // namespace

int CLedgerSearchRow::Query(const CString& sql, CLedgerSearchRowArray& out, CDaoDatabase* pDatabase,
                            const CString& accountTable) {
    CLedgerSearchRowArray found;
    double total = 0;
    QX_Dbset rs(1, 1, 4, pDatabase);
    rs.m_LongName[0] = "F";
    rs.m_DoubleName[0] = "MY";
    rs.m_TextName[0] = "Expr1002";
    rs.m_TextName[1] = "Expr1003";
    rs.m_TextName[2] = "Expr1004";
    rs.m_TextName[3] = "Expr1005";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Filled where it stays: a search may find a hundred thousand lines.
        CLedgerSearchRow& line = found.ElementAt(found.Add(CLedgerSearchRow()));
        const CString& date = rs.m_Text[0];
        line.m_strYear = date.Left(4);
        line.m_strMonth = date.Mid(4, 2);
        line.m_strDay = date.Right(2);
        line.m_strNumber = rs.m_Text[1];
        line.m_strAccount = rs.m_Text[2];
        line.m_strSummary = rs.m_Text[3];
        line.m_nDirection = static_cast<int>(rs.m_Long[0]);
        line.m_dAmount = rs.m_Double[0];
        // Debits add and credits subtract: a debit of 300 and a credit of 500 give -200, shown on
        // the total line as direction -1 and amount 200.
        total += line.m_nDirection * line.m_dAmount;
    }
    rs.Close();
    // With nothing found the account table is not read and out stays untouched.
    if (found.IsEmpty()) return 0;

    const std::unordered_map<std::string, CString> names = LoadNames(pDatabase, accountTable);
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        const auto name = names.find(CodeKey(found[i].m_strAccount));
        // A code without an account keeps its empty name.
        if (name != names.end()) found[i].m_strName = name->second;
    }
    if (found.GetSize() > 1) {
        CLedgerSearchRow sum;
        sum.m_strSummary = kLabelSearchTotal;
        sum.m_nDirection = total > 0.00001 ? 1 : total < -0.00001 ? -1 : 0;
        sum.m_dAmount = total < 0 ? -total : total;
        found.Add(sum);
    }
    // Taken before the move below, after which the size of found can no longer be relied on.
    const int count = static_cast<int>(found.GetSize());
    if (out.IsEmpty())
        out = std::move(found);
    else
        out.Append(found);
    return count;
}
