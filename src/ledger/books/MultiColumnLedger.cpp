/*
 * Builds the columns and rows of a multi-column account book. LoadMultiColumnAccounts supplies the
 * column codes, debit side first; QueryOpeningByLevel turns that order into signs, writes the
 * opening row and passes its filter and key expression to one of two walks. Each walk reads
 * records in month order, spreads them over the columns through ColumnsOfKey and closes a month
 * when the next one begins. The opening row must be in the output before a walk starts, because
 * StartRows takes the opening amounts and balance from there.
 */
#include "ledger/books/MultiColumnLedger.h"

#include "core/db/QxDataArray.h"
#include "core/db/QxDbset.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerQueryParts.h"
#include "ledger/books/LedgerRow.h"
#include "platform/dao/SqlText.h"

#include <map>
#include <string>
#include <vector>

using vx::books::AndCondition;
using vx::books::DetailOrder;
using vx::books::EntryNumberColumn;
using vx::books::MonthDates;

namespace {

// The columns a level key belongs to (note 1), found once per key.
class ColumnsOfKey {
public:
    // Keeps a reference, so the codes must outlive this object, and they must not change, since
    // remembered answers are not worked out again.
    explicit ColumnsOfKey(const CStringArray& codes) : m_codes(codes) {}
    const std::vector<int>& Of(const CString& key) {
        auto found = m_memo.find(key.str());
        if (found != m_memo.end()) return found->second;
        // The entry is created before the scan, so a key that matches no column is remembered too,
        // with an empty list. Later insertions into a std::map leave the returned references
        // valid.
        std::vector<int>& columns = m_memo[key.str()];
        for (INT_PTR i = 0; i < m_codes.GetSize(); ++i) {
            const std::string& code = m_codes[i].str();
            const std::string& k = key.str();
            // The character after the prefix must be a dash: for the code 1002-01 the key
            // 1002-01-03 belongs, 1002-011 does not.
            if (k == code || (k.size() > code.size() && k.compare(0, code.size(), code) == 0 && k[code.size()] == '-'))
                columns.push_back(static_cast<int>(i));
        }
        return columns;
    }

private:
    const CStringArray& m_codes;
    std::map<std::string, std::vector<int>> m_memo;
};

// The year-to-date row and the running row of the walks: both start from the
// opening row (or zero amounts), the running row with zero amounts and the
// opening balance, the year-to-date row with a zero balance.
void StartRows(const CMultiColumnRowArray& out, INT_PTR columns, CMultiColumnRow& year, CMultiColumnRow& running) {
    if (out.GetSize() > 0) year = out[0];
    else year.SetColumnCount(static_cast<int>(columns));
    year.m_Amounts.SetSize(columns);  // a first row of another book keeps no foreign columns
    // Copied before the year's balance is zeroed, so the running row carries the opening balance
    // on while the year row keeps the opening amounts.
    running = year;
    running.ZeroAmounts();
    year.m_dBalance = 0;
}

// Closes a month: the month row dated on its last day with the label, then the year-to-date row.
void CloseMonth(CMultiColumnRow& month, CMultiColumnRow& year, const CString& lastDay, bool appendMonth,
                CMultiColumnRowArray& out) {
    month.SetDate(lastDay);
    month.m_strCer.Empty();
    month.m_strSummary = kLabelMonthRow;
    if (appendMonth) out.Add(month);
    // Accumulate also overwrites the year row's date, summary and balance with the month's, so the
    // year label has to be set after it. With an opening amount of 100 and months of 50 and 30,
    // the year rows show 150 and 180.
    year.Accumulate(month);
    year.m_strSummary = kLabelYearRow;
    out.Add(year);
    // Only the amounts are reset. QueryLevelMonthSums keeps its running balance in this row, and
    // Clear would lose it.
    month.ZeroAmounts();
}

}  // namespace

int LoadMultiColumnAccounts(int bLedger, const CString& parent, CStringArray& codes, CStringArray& names,
                            CArray<int, int>& widths, CDaoDatabase* pDatabase) {
    CZwSubt reader(bLedger ? 1 : 0);
    reader.KNO() = parent;
    CQxDataArray children;
    reader.LoadList(pDatabase, children, kQxWhereChildren);
    int debitColumns = 0;
    // Two passes put the debit side first and keep the loaded order within each side: DLF values
    // 0, -1, 1 come out as 0, 1, -1 and return 2. Callers use that number as an index into codes,
    // which holds only if the arrays were empty on entry.
    for (int pass = 0; pass < 2; ++pass) {
        for (INT_PTR i = 0; i < children.GetSize(); ++i) {
            CZwSubt account(bLedger ? 1 : 0);
            account.Assign(children[i]);
            if ((account.DLF() >= 0) != (pass == 0)) continue;
            codes.Add(account.KNO());
            names.Add(account.NA());
            widths.Add(account.DLF() != 0 ? 2 * static_cast<int>(account.DLW()) : 2 * 5);
            if (pass == 0) ++debitColumns;
        }
    }
    return debitColumns;
}

int CLedgerRow::QueryOpeningByLevel(int bLedger, int bInclude, int bOwnBook, CString parent,
                                    const CStringArray& codes, int nDebitColumns, CString m1, CString m2,
                                    CMultiColumnRowArray& out, CDaoDatabase* pDatabase, int bByMonth) {
    const CLedgerRow query(bLedger ? "P0" : "PX");
    const CString& table = query.m_strTable;
    CString condition = query.BuildRecordStateFilter(bInclude, bOwnBook);
    if (!parent.IsEmpty()) {
        if (!condition.IsEmpty()) condition += " And ";
        condition += "KNO Like " + SqlQuote(parent + "-*");
    }
    // Length of the parent code and its dash, the part of the key that is the same for every line
    // below the parent.
    const int d = parent.IsEmpty() ? 0 : parent.GetLength() + 1;
    CString key;
    // Cuts the code at the next dash after the parent, or at its end. For parent 1002, d is 5:
    // 1002-01-03 has "01-03" from position 6, the dash is third there, and Left(KNO,5+2) gives
    // 1002-01.
    key.Format("RTrim(Left(KNO,%d+Iif(Instr(MId(KNO,%d),'-')>0,Instr(MId(KNO,%d),'-')-1,Len(MId(KNO,%d)))))", d, d + 1,
               d + 1, d + 1);
    CArray<int, int> signs;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) signs.Add(i < nDebitColumns ? 1 : -1);

    // Lines with an empty Cer belong to the opening whatever their month, and both walks exclude
    // them, so no line counts twice. The brackets keep the filter applied to both halves of the
    // Or. TT is compared as text, so m1 needs the same two-digit form.
    const CString sql = "Select Sum(F*MY)," + key + " From " + table + " Where (TT<" + SqlQuote(m1) +
                        " Or Cer='')" + AndCondition(condition) + " Group By " + key;
    CMultiColumnRow opening;
    opening.SetColumnCount(static_cast<int>(codes.GetSize()));
    ColumnsOfKey columnsOf(codes);
    bool groups = false;
    double total = 0;
    {
        QX_Dbset rs(0, 1, 1, pDatabase);
        rs.m_DoubleName[0] = "Expr1000";
        rs.m_TextName[0] = "Expr1001";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            groups = true;
            for (int c : columnsOf.Of(rs.m_Text[0])) {
                // The column takes the signed value, the total the plain one: a sum of -300 in a
                // credit-side column shows as 300 and lowers the balance by 300.
                opening.m_Amounts[c] += signs[c] * rs.m_Double[0];
                total += rs.m_Double[0];
            }
        }
        rs.Close();
    }
    // Groups that cancel out to zero still produce an opening row.
    if (groups || (total > 0.0001 || total < -0.0001)) {
        MonthDates dates(pDatabase);
        opening.SetDate(dates.Get(ParseMonthNumber(m1), false));
        opening.m_strSummary = kLabelLevelOpening;
        opening.m_dBalance = total;
        out.Add(opening);
    }
    if (bByMonth) QueryLevelMonthSums(table, condition, key, signs, codes, m1, m2, out, pDatabase);
    else QueryLevelDetailRows(table, condition, key, signs, codes, m1, m2, out, pDatabase);
    // Counts the whole array, including rows the caller handed in.
    return static_cast<int>(out.GetSize());
}

void QueryLevelDetailRows(const CString& table, const CString& condition, const CString& keyExpression,
                          const CArray<int, int>& signs, const CStringArray& codes, const CString& m1,
                          const CString& m2, CMultiColumnRowArray& out, CDaoDatabase* pDatabase) {
    CMultiColumnRow year, line;
    StartRows(out, codes.GetSize(), year, line);
    CMultiColumnRow month;
    month.SetColumnCount(static_cast<int>(codes.GetSize()));
    MonthDates dates(pDatabase);
    ColumnsOfKey columnsOf(codes);

    const CString sql = "Select F*MY,RTrim(TT),RTrim(" + EntryNumberColumn(table) + ")," + keyExpression +
                        ",RTrim(T),Mry+'\t'+CER From " + table + " \t\tWhere TT>=" + SqlQuote(m1) +
                        " And TT<=" + SqlQuote(m2) + " And Cer<>''" + AndCondition(condition) + DetailOrder(table);
    QX_Dbset rs(0, 1, 5, pDatabase);
    rs.m_DoubleName[0] = "Expr1000";
    for (int i = 0; i < 5; ++i) rs.m_TextName[i].Format("Expr%d", 1001 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
    CString current;
    int lines = 0;
    // Reads current, so it has to run before current moves on to the next month. The month row has
    // no running balance of its own and borrows that of the last line.
    auto close = [&] {
        month.m_dBalance = line.m_dBalance;
        CloseMonth(month, year, dates.Get(ParseMonthNumber(current), true), lines > 1, out);
        lines = 0;
    };
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Relies on the order of the records: a month whose lines were not adjacent would be
        // closed more than once.
        if (lines > 0 && rs.m_Text[0] != current) close();
        current = rs.m_Text[0];
        line.SetDate(rs.m_Text[3]);
        line.m_strCer = rs.m_Text[1];
        line.m_strSummary = rs.m_Text[4];
        const double amount = rs.m_Double[0];
        for (int c : columnsOf.Of(rs.m_Text[2])) {
            // A plain assignment is enough because the amounts are zeroed after each line, while
            // the balance carries on. From a balance of 1000, a credit of 200 in a credit-side
            // column shows 200 and leaves 800.
            line.m_Amounts[c] = signs[c] * amount;
            line.m_dBalance += amount;
            month.m_Amounts[c] += signs[c] * amount;
        }
        out.Add(line);
        line.ZeroAmounts();
        ++lines;
    }
    rs.Close();
    // The last month has no following record to close it; without lines nothing is written.
    if (lines > 0) close();
}

void QueryLevelMonthSums(const CString& table, const CString& condition, const CString& keyExpression,
                         const CArray<int, int>& signs, const CStringArray& codes, const CString& m1,
                         const CString& m2, CMultiColumnRowArray& out, CDaoDatabase* pDatabase) {
    CMultiColumnRow year, month;
    // Here the month row is itself the running row, so its balance passes from month to month.
    StartRows(out, codes.GetSize(), year, month);
    MonthDates dates(pDatabase);
    ColumnsOfKey columnsOf(codes);

    const CString sql = "Select Sum(F*MY),RTrim(TT)," + keyExpression + " From " + table + " \t\tWhere TT>=" +
                        SqlQuote(m1) + " And TT<=" + SqlQuote(m2) + " And Cer<>''" + AndCondition(condition) +
                        " Group By TT," + keyExpression + " Order By TT";
    QX_Dbset rs(0, 1, 2, pDatabase);
    rs.m_DoubleName[0] = "Expr1000";
    rs.m_TextName[0] = "Expr1001";
    rs.m_TextName[1] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
    CString current;
    bool underWay = false;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // A month arrives as one record per level key, so its row is complete only when TT
        // changes. underWay keeps the first record from closing a month that never began.
        if (underWay && rs.m_Text[0] != current)
            CloseMonth(month, year, dates.Get(ParseMonthNumber(current), true), true, out);
        current = rs.m_Text[0];
        underWay = true;
        for (int c : columnsOf.Of(rs.m_Text[1])) {
            month.m_Amounts[c] += signs[c] * rs.m_Double[0];
            month.m_dBalance += rs.m_Double[0];
        }
    }
    rs.Close();
    if (underWay) CloseMonth(month, year, dates.Get(ParseMonthNumber(current), true), true, out);
}
