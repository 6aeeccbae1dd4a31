/*
 * Answers report formulas by turning their arguments into SQL conditions and summing ledger lines,
 * or by reading the evaluator's current snapshot. Call makes a new object for each formula, so the
 * flag test that Dispatch derives from the name's digits lasts for that call alone. The sums share
 * one path: the account text and then the months become conditions, OpenFile selects the database,
 * and a statement or the cached groups give the figure. A step that fails leaves its code in the
 * evaluator and returns false, which Dispatch turns into -1.
 */
#include "ledger/accounts/LedgerFunctions.h"

#include <vector>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "ledger/accounts/LedgerSumCache.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"

namespace {

// The bytes an account text is written with; any other text is an expression.
const char kAccountBytes[] = "0123456789-\\;*?\"";

// The columns of the fields of an account text.
const char* const kFieldColumns[] = {"KNO", "KNO0", "KNO1", "KNO2", "KNO3", "KNO4", "JC"};
// Must equal the length of kFieldColumns: BuildAccountItemCondition checks its field count against
// this before it indexes the table.
constexpr int kMaxFields = 7;

bool IsBlank(const CString& text) { return CCaculate::IsBlankText(text.str()); }

// The leading zero makes text order agree with number order: "9" sorts after "10", but "09" sorts
// before it.
CString TwoDigits(int month) {
    CString text;
    text.Format("%02d", month);
    return text;
}

// Whether a condition holds a text literal with a quote inside (SqlQuote
// doubles it): the code it came from held one.
bool HoldsQuotedQuote(const CString& condition) {
    const std::string& s = condition.str();
    bool inside = false;
    // In KNO='12''3' the first quote opens the literal and the one after 12 is followed by
    // another, so the answer is true. An empty literal '' opens on its first quote and closes on
    // its second, so it does not count as a doubled quote.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\'') continue;
        if (!inside) {
            inside = true;
        } else if (i + 1 < s.size() && s[i + 1] == '\'') {
            return true;
        } else {
            inside = false;
        }
    }
    return false;
}

// Whether a text begins with a prefix, ASCII letters of either case alike (as Like compares).
bool BeginsWith(const CString& text, const CString& prefix) {
    if (text.GetLength() < prefix.GetLength()) return false;
    for (int i = 0; i < prefix.GetLength(); ++i) {
        // Only a to z are folded; all other bytes must match exactly. An empty prefix matches any
        // text.
        char a = text[i], b = prefix[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
        if (a != b) return false;
    }
    return true;
}

}  // namespace

// Whether the lines of one group fall under a key's condition: the key's
// account with its sub-accounts, each non-blank item code with the codes
// below it. Both are groups read back, so nothing is evaluated or matched as
// a pattern.
bool CLedgerFunctions::Covers(const std::vector<CString>& key, const std::vector<CString>& lines) {
    for (size_t i = 0; i < key.size() && i < lines.size(); ++i) {
        if (IsBlank(key[i])) continue;
        if (i == 0) {
            // The '-' is added before the prefix test so that 1002 covers 1002 and 1002-01 but not
            // 10021. Item codes below have no separator between levels, so there a plain prefix is
            // enough and 01 covers 0102.
            if (lines[0].CompareNoCase(key[0]) != 0 && !BeginsWith(lines[0], key[0] + "-")) return false;
        } else if (!BeginsWith(lines[i], key[i])) {
            return false;
        }
    }
    return true;
}

int CLedgerFunctions::Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result,
                           int& type) {
    CLedgerFunctions functions(calc);
    return functions.Dispatch(name, args, result, type);
}

int CLedgerFunctions::Dispatch(const CString& name, const CString& args, CString& result, int& type) {
    auto answer = [](bool ok) { return ok ? 1 : -1; };
    // These names are compared whole, before any digits are split off, so they take no fetch
    // flags: "p1" is not "p" and goes on to the split below.
    if (name == "kjkm") return answer(AccountName(args, result, type));
    if (name == "pzt") return answer(ReportDate(args, result, type));
    if (name == "p" || name == "jp" || name == "pj") return answer(ContextAmount(0, args, result, type));
    if (name == "dp" || name == "pd") return answer(ContextAmount(1, args, result, type));
    if (name == "pk") return answer(ContextText(args, result, type));

    CString letters = name, digits;
    if (!CCaculateChild::SplitTrailingDigits(letters, digits)) return 0;
    // For the digits 13 the test becomes (bz='1' Or bz='3'). The bare form serves inside an iif
    // and in the cache condition, the form with " And " in front is appended to a Where clause;
    // without digits both stay empty and no flag is tested.
    for (int i = 0; i < digits.GetLength(); ++i) {
        m_strFlagTest += i == 0 ? "(" : " Or ";
        m_strFlagTest += "bz=" + SqlQuote(CString(digits[i]));
    }
    if (!m_strFlagTest.IsEmpty()) {
        m_strFlagTest += ")";
        m_strFlags = " And " + m_strFlagTest;
    }

    if (letters == "k" || letters == "kj" || letters == "jk" || letters == "kd" || letters == "dk")
        return answer(CounterBalance(letters.Find('d') >= 0, digits, args, result, type));
    // The tl names must be settled before the amount kinds, because the test on kind[0] below
    // would otherwise send anything starting with t to SidedBalance.
    if (letters.Left(2) == "tl") {
        if (letters != "tl" && letters != "tlj" && letters != "tld" && letters != "tll" && letters != "tllj" &&
            letters != "tlld")
            return 0;
        return answer(Transfer(letters, args, result, type));
    }
    CString kind = letters;
    const int lowerCase = CCaculateChild::ParseAmountKind(kind);
    if (lowerCase < 0) return 0;
    if (kind[0] == 't') return answer(SidedBalance(kind, lowerCase == 1, args, result, type));
    return answer(Amount(kind, lowerCase == 1, args, result, type));
}

// Returns false so that a caller can record the code and leave in one statement; OpenFile, which
// returns a pointer, has to return null itself.
bool CLedgerFunctions::Fail(int code) {
    m_calc.SetErrorCode(code);
    return false;
}

// ---------------------------------------------------------------------------
// Names and the report context.

bool CLedgerFunctions::AccountName(const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentCount(args, 1)) return false;
    CString code;
    if (!m_calc.EvaluateArgument(args, 0, code)) return false;
    if (code.Find('\'') >= 0) return Fail(kCalcErrSymbol);
    IFormulaHost* host = vx::formula::GetFormulaHost();
    // Names come from the host's year database without going through OpenFile, so the file the
    // evaluator has selected plays no part here.
    CDaoDatabase* db = host ? host->GetYearDatabase() : nullptr;
    if (!db || !db->IsOpen()) return Fail(CCaculateChild::kErrorOpenDatabase);
    try {
        result = QueryText(db, "Select RTrim(NA) From SUBT Where KNO=" + SqlQuote(code));
    } catch (CDaoException&) {
        return Fail(CCaculateChild::kErrorSqlStatement);
    }
    type = kValueText;
    return true;
}

bool CLedgerFunctions::ReportDate(const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 0, 1)) return false;
    const CReportSnapshot& context = m_calc.m_currentSnapshot;
    if (CCaculate::CountArguments(args) == 0) {
        // The date is packed as year, month, day: 2024, 3 and 5 give 20240305. This form is typed
        // as text, while the single parts below are typed as numbers.
        result.Format("%d", context.m_nYear * 10000 + context.m_nMonth * 100 + context.m_nDay);
        type = kValueText;
        return true;
    }
    double n = 0;
    if (!m_calc.EvaluateNestedNumber(args, n)) return false;
    const int part = CCaculate::TruncToInt32(n);
    // 0 gives the year and 1 the month; any other number gives the day, so no value of the
    // argument is refused.
    result.Format("%d", part == 0 ? context.m_nYear : part == 1 ? context.m_nMonth : context.m_nDay);
    type = kValueNumber;
    return true;
}

bool CLedgerFunctions::ContextAmount(int index, const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentCount(args, 0)) return false;
    // The index is not checked here; Dispatch passes only 0 or 1.
    result = FormatNumber(m_calc.m_currentSnapshot.m_dContextAmounts[index], 0, 2, 2, false);
    result.Remove(',');
    type = kValueNumber;
    return true;
}

bool CLedgerFunctions::ContextText(const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 0, 1)) return false;
    const CReportSnapshot& context = m_calc.m_currentSnapshot;
    type = kValueText;
    if (CCaculate::CountArguments(args) == 0) {
        result = context.m_strContext;
        return true;
    }
    CString value;
    if (!m_calc.EvaluateArgument(args, 0, value)) return false;
    const int n = CCaculate::ReadInt(value.str());
    // The bound protects the index into m_strContexts below. The call without an argument reads
    // m_strContext instead, which is a field of its own and not one of the six.
    if (n < 0 || n > 5) return Fail(kCalcErrNumber);
    result = context.m_strContexts[n];
    return true;
}

// ---------------------------------------------------------------------------
// Conditions and the file.

bool CLedgerFunctions::BuildAccountItemCondition(CString& text, bool& itemLines) {
    CString account = text;
    // A plain code list skips the evaluator, where the '-' of 1002-01 could be taken for a minus
    // sign.
    if (!ContainsOnly(text, kAccountBytes) && !m_calc.EvaluateNested(text, account, nullptr, false, false))
        return false;
    const int count = CountFields(account, '\\', '"');
    if (count > kMaxFields) return Fail(kCalcErrTooManyArguments);
    CString condition;
    // A field's position picks its column, so a blank field adds no condition but keeps its place:
    // 1002\\03 puts 1002 on KNO, nothing on KNO0 and 03 on KNO1. Only the account field passes
    // "-", which brings in its sub-accounts.
    for (int i = 0; i < count; ++i) {
        CString field = GetField(account, i, '\\', '"');
        if (IsBlank(field)) continue;
        if (!m_calc.BuildCodeCondition(field, kFieldColumns[i], i == 0 ? "-" : "")) return false;
        condition += field + " And ";
    }
    // Testing the finished condition rather than the argument also catches a quote that came out
    // of evaluating an expression.
    if (HoldsQuotedQuote(condition)) return Fail(kCalcErrSymbol);
    text = condition;
    itemLines = count > 1;
    return true;
}

bool CLedgerFunctions::BuildAccountCondition(CString& text) {
    if (!m_calc.BuildCodeCondition(text, "KNO", "-")) return false;
    if (HoldsQuotedQuote(text)) return Fail(kCalcErrSymbol);
    return true;
}

bool CLedgerFunctions::BuildMonthCondition(const CString& raw, int mode, CString& condition, const char* column,
                                           const char* secondColumn) {
    MonthRanges ranges;
    return BuildMonths(raw, mode, condition, column, secondColumn, ranges);
}

bool CLedgerFunctions::BuildMonthCondition(const CString& raw, int mode, CString& condition, MonthRanges& ranges) {
    return BuildMonths(raw, mode, condition, "TT", "CER", ranges);
}

bool CLedgerFunctions::BuildMonths(const CString& raw, int mode, CString& condition, const char* column,
                                   const char* secondColumn, MonthRanges& ranges) {
    ranges.clear();
    const CString list = IsBlank(raw) ? CString("#y") : raw;
    const int count = CountFields(list, ';', '"');
    // Modes 1 and 2 describe a balance at one month, and SumFromGroups relies on this test when it
    // looks at ranges.front() alone.
    if (mode != 0 && count > 1) return Fail(CCaculateChild::kErrorMonthList);
    // Each item is checked here; the evaluator writes the condition of the
    // checked months.
    CString months;
    // The months 3 and 5 to 7 leave this loop as the text "03;05:07" and the ranges (3,3) and
    // (5,7). The two must stay in step, since the text feeds the SQL condition and the ranges feed
    // SumFromGroups, and both have to select the same lines.
    for (int i = 0; i < count; ++i) {
        CString value;
        if (!m_calc.EvaluateNested(GetField(list, i, ';', '"'), value, nullptr, false, false)) return false;
        int first = 0, last = 0;
        if (!m_calc.ParseMonthRange(value, first, last)) return false;
        if (first < 1 || last > 12) return Fail(CCaculateChild::kErrorMonth);
        ranges.emplace_back(first, last);
        if (i > 0) months += ";";
        months += TwoDigits(first);
        if (last != first) months += ":" + TwoDigits(last);
    }
    if (!m_calc.BuildRangeCondition(months, mode, column, secondColumn)) return false;
    // Set only after every check has passed, so a failed call leaves the caller's condition as it
    // was; ranges may by then hold the items checked so far.
    condition = months;
    return true;
}

CDaoDatabase* CLedgerFunctions::OpenFile(const CString& raw) {
    CString file;
    if (!m_calc.EvaluateNested(IsBlank(raw) ? CString("#z") : raw, file, nullptr, false, false)) return nullptr;
    if (!m_calc.SelectLedgerDatabase(file)) return nullptr;
    // The selection must be the file asked for: without a "#z" variable the
    // evaluator keeps its earlier selection, whose figures would be another file's.
    CDaoDatabase* db = m_calc.GetSelectedDatabase();
    IFormulaHost* host = vx::formula::GetFormulaHost();
    // The host's year database is compared by the path the host gives for it, any other database
    // by its own name, both without regard to case.
    const bool yearFile = host && db == host->GetYearDatabase();
    if (!db || !db->IsOpen() ||
        (yearFile ? file.CompareNoCase(host->GetYearFilePath()) != 0 : db->GetName().CompareNoCase(file) != 0)) {
        Fail(CCaculateChild::kErrorOpenDatabase);
        return nullptr;
    }
    return db;
}

bool CLedgerFunctions::QueryValue(CDaoDatabase* pDatabase, const CString& sql, double& value) {
    try {
        value = QueryDouble(pDatabase, sql);
    } catch (CDaoException&) {
        return Fail(CCaculateChild::kErrorSqlStatement);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Sums.

bool CLedgerFunctions::Amount(const CString& kind, bool amounts, const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 1, 3)) return false;
    CString account = CCaculate::GetArgument(args, 0);
    bool itemLines = false;
    if (!BuildAccountItemCondition(account, itemLines)) return false;
    // Mode 0 takes the voucher lines of the listed months, mode 1 everything before the month plus
    // the month's opening rows, mode 2 everything up to the end of the month. A third letter c
    // chooses the opening balance.
    const int mode = kind[0] != 'y' ? 0 : kind[2] == 'c' ? 1 : 2;
    CString months;
    MonthRanges ranges;
    if (!BuildMonthCondition(CCaculate::GetArgument(args, 1), mode, months, ranges)) return false;
    CDaoDatabase* db = OpenFile(CCaculate::GetArgument(args, 2));
    if (!db) return false;

    const CString value = amounts ? "My" : "Nu";
    const CString table = itemLines ? "PM" : "P0";
    double sum = 0;
    bool answered = false;
    try {
        answered = SumFromGroups(db, table, account, kind, mode, amounts, ranges, sum);
    } catch (CDaoException&) {
        return Fail(CCaculateChild::kErrorSqlStatement);
    }
    if (answered) {
        // The d kinds of y and n show a credit balance as a positive figure: a signed sum of -300
        // is returned as 300. The f kinds are left out because they select one direction and add
        // unsigned values. The statement path below must apply the same rule.
        if (kind[0] != 'f' && kind[1] == 'd') sum = -sum;
        result = FormatPlainNumber(sum);
        type = kValueNumber;
        return true;
    }
    // In SQL a Sum over no rows is Null, so the iif on Count(*) turns an empty selection into 0.
    // The account condition is empty or already ends with " And ", which is why months can follow
    // it directly.
    CString sql;
    if (kind == "fj" || kind == "fd")
        sql = "Select iif(Count(*)>0,Sum(" + value + "),0) From " + table + " Where Mk = '4' And " + account + " " +
              months + (kind == "fj" ? " And f=1" : " And f=-1") + m_strFlags;
    else
        sql = "Select iif(Count(*)>0,Sum(f*" + value + "),0) From " + table + " Where Mk = '4' And " + account + " " +
              months + m_strFlags;
    if (!QueryValue(db, sql, sum)) return false;
    if (kind[0] != 'f' && kind[1] == 'd') sum = -sum;
    result = FormatPlainNumber(sum);
    type = kValueNumber;
    return true;
}

bool CLedgerFunctions::SumFromGroups(CDaoDatabase* pDatabase, const CString& table, const CString& account,
                                     const CString& kind, int mode, bool amounts, const MonthRanges& ranges,
                                     double& sum) {
    // The row condition without the months: the account's parts (each ended
    // by " And ") and the fetch flags.
    CString condition = account;
    // The trailing " And " (five characters) has to go, or the condition would end in an operator
    // when there are no flags. With the months left out, calls for the same account and flags
    // share one set of groups whatever months or kinds they ask for.
    if (condition.Right(5) == " And ") condition = condition.Left(condition.GetLength() - 5);
    if (!m_strFlagTest.IsEmpty()) condition += (condition.IsEmpty() ? "" : " And ") + m_strFlagTest;
    const std::shared_ptr<const CLedgerSumCache::Groups> groups = CLedgerSumCache::Find(pDatabase, table, condition);
    if (!groups) return false;

    // Compares a stored month with a month number as the engine compares the
    // texts (both two ASCII digits here, so byte order is the text order).
    auto compare = [](const CString& month, int number) {
        const int stored = (month[0] - '0') * 10 + (month[1] - '0');
        return stored < number ? -1 : stored > number ? 1 : 0;
    };
    auto twoDigits = [](const CLedgerSumCache::Group& g) {
        return g.monthLength == 2 && g.month.GetLength() == 2 && g.month[0] >= '0' && g.month[0] <= '9' &&
               g.month[1] >= '0' && g.month[1] <= '9';
    };
    double total = 0;
    for (const CLedgerSumCache::Group& g : *groups) {
        // Has to come before any comparison, because compare reads two characters of the month and
        // takes them for digits. One month of another shape gives up the whole total, and sum is
        // left untouched for the caller's fallback.
        if (!twoDigits(g)) return false;
        // A flag rather than an addition inside the range loop, so that a group lying in two
        // overlapping ranges, such as month 2 in 1:3 and 2, is counted once, as a Where clause
        // would count it.
        bool taken = false;
        if (mode == 0) {
            // Voucher lines of the months listed.
            if (g.state == CLedgerSumCache::kVoucherLine)
                for (const auto& [first, last] : ranges)
                    if (compare(g.month, first) >= 0 && compare(g.month, last) <= 0) taken = true;
        } else if (mode == 1) {
            // Before the month, and the opening rows of the month itself.
            const int c = compare(g.month, ranges.front().first);
            taken = c < 0 || (c == 0 && g.state == CLedgerSumCache::kOpeningRow);
        } else {
            // No test of the state here: opening rows and voucher lines alike belong to the
            // balance at the end of the month.
            taken = compare(g.month, ranges.front().first) <= 0;
        }
        if (!taken) continue;
        // fj and fd add the plain values of one direction; the other kinds add signed values, so
        // debits and credits offset each other.
        if (kind == "fj" || kind == "fd") {
            if (g.direction == (kind == "fj" ? 1.0 : -1.0)) total += amounts ? g.amount : g.quantity;
        } else {
            total += amounts ? g.signedAmount : g.signedQuantity;
        }
    }
    sum = total;
    return true;
}

bool CLedgerFunctions::SidedBalance(const CString& kind, bool amounts, const CString& args, CString& result,
                                    int& type) {
    if (!m_calc.CheckArgumentRange(args, 1, 3)) return false;
    CString account = CCaculate::GetArgument(args, 0);
    bool itemLines = false;
    if (!BuildAccountItemCondition(account, itemLines)) return false;
    CString months;
    // As in Amount, a third letter c asks for the opening balance of the month, any other for its
    // closing balance.
    if (!BuildMonthCondition(CCaculate::GetArgument(args, 1), kind[2] == 'c' ? 1 : 2, months)) return false;
    CDaoDatabase* db = OpenFile(CCaculate::GetArgument(args, 2));
    if (!db) return false;

    // One pass (design note 7): the accounts concerned, each with the sum of
    // its own lines of the fetch flags.
    const int columns = itemLines ? 6 : 1;
    const CString fields = itemLines ? "KNO,KNO0,KNO1,KNO2,KNO3,KNO4" : "KNO";
    const CString value = CString("F*") + (amounts ? "My" : "Nu");
    // The flags are tested inside the sum and not in the Where clause, so an account whose lines
    // all carry other flags still forms a group, with sum 0. It can then act as a key in the loop
    // below and gather the flagged lines of its sub-accounts.
    const CString sum = m_strFlagTest.IsEmpty() ? "Sum(" + value + ")"
                                                : "Sum(iif(" + m_strFlagTest + "," + value + ",0))";
    const CString sql = "SELECT " + fields + "," + sum + " As Balance FROM " + (itemLines ? "PM" : "P0") +
                        " WHERE MK = '4' AND " + account + " " + months + " GROUP BY " + fields;
    std::vector<LineGroup> groups;
    try {
        QX_Dbset rs(0, 1, columns, db);
        // The columns keep the order of the field list, because Covers takes field 0 as the
        // account and the rest as item codes.
        for (int i = 0; i < columns; ++i) rs.m_TextName[i] = GetField(fields, i, ',');
        rs.m_DoubleName[0] = "Balance";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            LineGroup group;
            for (int i = 0; i < columns; ++i) group.fields.push_back(rs.m_Text[i]);
            group.sum = rs.m_Double[0];
            groups.push_back(std::move(group));
        }
        rs.Close();
    } catch (CDaoException&) {
        return Fail(CCaculateChild::kErrorSqlStatement);
    }
    const bool debit = kind[1] == 'j';
    double total = 0;
    // Each group serves once as a key. With own sums of 5 on 1002, 100 on 1002-01 and -30 on
    // 1002-02, the balances are 75, 100 and -30, so the debit side gives 175 and the credit side
    // 30. Every key is compared with every group, so the work grows with the square of their
    // number.
    for (const LineGroup& key : groups) {
        double balance = 0;
        for (const LineGroup& lines : groups)
            if (Covers(key.fields, lines.fields)) balance += lines.sum;
        // The margin of 1e-6 keeps what floating-point addition leaves of a balance that is really
        // zero from counting as a side. Credit balances are subtracted, so either side comes out
        // positive.
        if (debit && balance > 1e-6) total += balance;
        if (!debit && balance < -1e-6) total -= balance;
    }
    result = FormatPlainNumber(total);
    type = kValueNumber;
    return true;
}

bool CLedgerFunctions::CounterBalance(bool credit, const CString& digits, const CString& args, CString& result,
                                      int& type) {
    if (!m_calc.CheckArgumentRange(args, 2, 4)) return false;
    const CString a = CCaculate::GetArgument(args, 0);
    const CString b = CCaculate::GetArgument(args, 1);
    CString months = CCaculate::GetArgument(args, 2);
    CString file = CCaculate::GetArgument(args, 3);
    if (IsBlank(months)) months = "#y";
    if (IsBlank(file)) file = "#z";
    const CString side = credit ? "d" : "";
    // The arguments are pasted in as written and evaluated by the nested call, not here. k3(A,B,5)
    // becomes n3(B,5,#z)+tll3(A,B,5,#z), and kd1(A,B,5) becomes nd1(A,5,#z)+tlld1(A,B,5,#z).
    const CString net = "n" + side + digits + "(" + (credit ? a : b) + "," + months + "," + file + ")";
    const CString transfer = "tll" + side + digits + "(" + a + "," + b + "," + months + "," + file + ")";
    if (!m_calc.EvaluateNested(net + "+" + transfer, result, nullptr, true, false)) return false;
    type = kValueNumber;
    return true;
}

bool CLedgerFunctions::Transfer(const CString& name, const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 2, 4)) return false;
    // r is the direction seen from the own account: 1 makes the first argument the own account, -1
    // swaps the two. The lines summed belong to the other account, which is why -r appears in the
    // statement below.
    const int r = (name == "tld" || name == "tlld") ? -1 : 1;
    CString own = CCaculate::GetArgument(args, r > 0 ? 0 : 1);
    CString other = CCaculate::GetArgument(args, r > 0 ? 1 : 0);
    if (!BuildAccountCondition(own) || !BuildAccountCondition(other)) return false;
    CString months;
    if (!BuildMonthCondition(CCaculate::GetArgument(args, 2), 0, months)) return false;
    CDaoDatabase* db = OpenFile(CCaculate::GetArgument(args, 3));
    if (!db) return false;

    // One statement: the other account's lines of every voucher that holds
    // a posted line of the own account in the months (of the fetch flags),
    // summed by voucher, in voucher order. The month condition also on the
    // other account's lines says nothing new (a voucher's lines share its
    // month and number) but lets the engine read only those months of it.
    CString sum;
    // With r = 1 the tll names add -F*MY, so on the other account a credit of 100 and a debit of
    // 30 give 70. The remaining names take one direction only: (abs(F)-F)*MY/2 is MY for F=-1 and
    // 0 for F=1. The F condition added below also drops vouchers that have no line of that
    // direction.
    if (name.Left(3) == "tll")
        sum.Format("Sum(%d*F*MY)", -r);
    else
        sum.Format("Sum((abs(F)-(%d*F))*MY)/2", r);
    CString sql = "Select TT,Cer," + sum + " As Amount From P0 Where " + other + " And " + months;
    if (name.Left(3) != "tll") sql.AppendFormat(" And F=%d", -r);
    // Inside the subquery a column name without a prefix belongs to o, so the own account, the
    // flags and MK are tested on the own account's lines; only the names prefixed with P0 reach
    // the outer row. The fetch flags therefore choose vouchers by their own-account lines and do
    // not filter the other account's lines.
    sql += " And Exists (Select * From P0 As o Where o.TT=P0.TT And o.Cer=P0.Cer And MK='4' And " + months +
           " And " + own + m_strFlags + ") Group By TT,Cer Order By TT,Cer";
    double total = 0;
    try {
        QX_Dbset rs(0, 1, 2, db);
        rs.m_TextName[0] = "TT";
        rs.m_TextName[1] = "Cer";
        rs.m_DoubleName[0] = "Amount";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
        // Rounding after each addition can make the total depend on the order of the vouchers, so
        // the Order By of the statement is part of the result and not just presentation.
        for (; !rs.IsEOF(); rs.MoveNext()) total = RoundDouble(total + rs.m_Double[0], 2);
        rs.Close();
    } catch (CDaoException&) {
        return Fail(CCaculateChild::kErrorSqlStatement);
    }
    result = FormatPlainNumber(total);
    type = kValueNumber;
    return true;
}
