/*
 * Answers report formulas whose names start with "xm" by turning their arguments into SQL
 * conditions on PX and summing the rows that match. Call recognises the name and hands it to a
 * short-lived object; Evaluate prepares the conditions, opens the year file and picks the query,
 * leaving the per-account case to SidedBalance. The evaluator passed in is the shared state: it
 * builds the conditions, and Fail leaves the error code there. Database errors raised by the
 * queries end in Evaluate as a false return.
 */
#include "cashbook/CashFunctions.h"

#include <vector>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "formula/CaculateChild.h"
#include "ledger/accounts/LedgerFunctions.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"

namespace {

bool IsBlank(const CString& text) { return CCaculate::IsBlankText(text.str()); }

}  // namespace

int CCashFunctions::Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result,
                         int& type) {
    if (name.GetLength() < 2 || name[0] != 'x' || name[1] != 'm') return 0;
    CString kind = name.Mid(2);
    // A negative answer means the kind is not one of ours; calc is still untouched then, so
    // returning 0 leaves no error code behind.
    const int lowerCase = CCaculateChild::ParseAmountKind(kind);
    if (lowerCase < 0) return 0;
    CCashFunctions functions(calc);
    return functions.Evaluate(kind, lowerCase == 1, args, result, type) ? 1 : -1;
}

bool CCashFunctions::Fail(int code) {
    m_calc.SetErrorCode(code);
    return false;
}

CDaoDatabase* CCashFunctions::OpenFile(const CString& raw) {
    // The cashier's rows live in the ledger's year file: it is chosen as the ledger's functions choose it.
    return CLedgerFunctions(m_calc).OpenFile(raw);
}

bool CCashFunctions::Evaluate(const CString& kind, bool amounts, const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 1, 3)) return false;
    CString accounts = CCaculate::GetArgument(args, 0);
    CString months = CCaculate::GetArgument(args, 1);
    if (IsBlank(months)) months = "#y";
    const CString file = CCaculate::GetArgument(args, 2);
    const char k = kind[0];
    // The third letter exists only after y or t (xmfj leaves just "fj"), so it is read only for
    // those. "tdc" gives mode 1, "yjm" mode 2, and occurrences keep mode 0.
    const int mode = (k == 'y' || k == 't') ? (kind[2] == 'c' ? 1 : 2) : 0;
    const CString value = amounts ? "My" : "Nu";

    CDaoDatabase* db = nullptr;
    // The order of these steps decides which failure is reported when several arguments are wrong:
    // a sided balance tests accounts and months first, the other kinds open the file first. The
    // two Build calls rewrite accounts and months in place into the SQL text joined in below.
    if (k == 't') {
        if (!m_calc.BuildCodeCondition(accounts, "KNO", "-")) return false;
        if (!m_calc.BuildRangeCondition(months, mode, "TT", "CER")) return false;
        if (!(db = OpenFile(file))) return false;
    } else {
        if (!(db = OpenFile(file))) return false;
        if (!m_calc.BuildCodeCondition(accounts, "KNO", "-")) return false;
        if (!m_calc.BuildRangeCondition(months, mode, "TT", "CER")) return false;
    }

    double total = 0;
    try {
        if (k == 't') {
            total = SidedBalance(db, kind, value, accounts, months);
        } else if (k == 'f') {
            // Sum over no rows is Null in SQL; the count turns an empty selection into 0.
            total = QueryDouble(db, "Select iif(Count(*)>0,Sum(" + value + "),0) From PX Where Mk = '4' And " +
                                        accounts + " And " + months + (kind[1] == 'j' ? " And f=1" : " And f=-1"));
        } else {
            total = QueryDouble(db, "Select iif(Count(*)>0,Sum(f*" + value + "),0) From PX Where Mk = '4' And " +
                                        accounts + " And " + months);
            // Debits of 100 and credits of 30 sum to 70, which a d kind reports as -70, so a
            // credit balance comes out positive.
            if (kind[1] == 'd') total = -total;
        }
    } catch (CDaoException&) {
        return Fail(CCaculateChild::kErrorSqlStatement);
    }
    result = FormatPlainNumber(total);
    type = kValueNumber;
    return true;
}

double CCashFunctions::SidedBalance(CDaoDatabase* pDatabase, const CString& kind, const CString& value,
                                    const CString& accounts, const CString& months) {
    std::vector<CString> codes;
    QX_Dbset rs(0, 0, 1, pDatabase);
    // The engine names an unnamed expression Expr1000 plus its column position from 0; the field
    // is bound by that name.
    rs.m_TextName[0] = "EXpr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT DISTINCT RTRIM(KNO) FROM PX WHERE MK = '4' AND " + accounts + " AND " +
                                          months);
    for (; !rs.IsEOF(); rs.MoveNext()) codes.push_back(rs.m_Text[0]);
    rs.Close();
    const bool debit = kind[1] == 'j';
    double total = 0;
    for (const CString& code : codes) {
        // A code read back is the account itself with its sub-accounts, never
        // an expression or a pattern.
        const CString condition =
            "(KNO=" + SqlQuote(code) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*") + ")";
        const double balance = QueryDouble(pDatabase, "Select iif(Count(*)>0,SUM(F*" + value +
                                                          "),0) FROM PX WHERE MK = '4' AND " + condition + " AND " +
                                                          months);
        // Balances of 500, -200 and 50 give 550 on the debit side and 200 on the credit side, not
        // the net 350. Floating-point residue within 1e-6 of zero counts on neither side.
        if (debit && balance > 1e-6) total += balance;
        if (!debit && balance < -1e-6) total -= balance;
    }
    return total;
}
