/*
 * Evaluates the formula functions whose names start with "ch", each a sum over the inventory lines
 * in P3. Call takes the name apart and answers 0 when it is not one of these; Evaluate then turns
 * the arguments into a selector, a month condition and a database, and runs one query. It answers
 * 1 with a number, or -1 when an argument or the query fails.
 */
#include "inventory/catalogue/ChFunctions.h"

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "formula/CaculateChild.h"
#include "ledger/accounts/LedgerFunctions.h"

namespace {

// The bytes a selector is written with; any other text is an expression.
const char kSelectorBytes[] = "0123456789-;*?\\";
// The columns of the selector's fields.
const char* const kSelectorColumns[] = {"KNO", "CNO", "YW", "FNO"};
// Must match the number of names in kSelectorColumns, because BuildSelector uses the field number
// as index into it.
constexpr int kMaxSelectorFields = 4;

bool IsBlank(const CString& text) { return CCaculate::IsBlankText(text.str()); }

// The selector's conditions, each followed by " And "; false with the error set.
bool BuildSelector(CCaculateChild& calc, const CString& raw, CString& condition) {
    CString selector = raw;
    if (!ContainsOnly(raw, kSelectorBytes) && !calc.EvaluateNested(raw, selector, nullptr, false, false)) return false;
    const int count = CountFields(selector, '\\', '"');
    if (count < 1 || count > kMaxSelectorFields) return false;
    condition.Empty();
    for (int i = 0; i < count; ++i) {
        CString field = GetField(selector, i, '\\', '"');
        // A blank field sets no condition but keeps its place: 01\\1 restricts KNO and YW and
        // leaves CNO open.
        if (IsBlank(field)) continue;
        if (!calc.BuildCodeCondition(field, kSelectorColumns[i], "-")) return false;
        condition += field + " And ";
    }
    return true;
}

int Evaluate(CCaculateChild& calc, const CString& kind, bool amounts, const CString& digits, const CString& args,
             CString& result, int& type) {
    if (!calc.CheckArgumentRange(args, 1, 3)) return -1;
    // Only kinds starting with y look further: a third letter c gives 1, anything else 2.
    // BuildMonthCondition gets the mode along with the month argument.
    const int mode = kind[0] != 'y' ? 0 : kind[2] == 'c' ? 1 : 2;
    CString selector;
    if (!BuildSelector(calc, CCaculate::GetArgument(args, 0), selector)) return -1;
    CLedgerFunctions files(calc);
    CString months;
    if (!files.BuildMonthCondition(CCaculate::GetArgument(args, 1), mode, months, "PTT", "GNO")) return -1;
    CDaoDatabase* db = files.OpenFile(CCaculate::GetArgument(args, 2));
    if (!db) return -1;

    // A digit in the name narrows the sum to rows with Yw='1' and picks the column: 0 Mys, 1 Mym,
    // 2 Tax. Call has let no other first digit through.
    const CString sales = digits.IsEmpty() ? CString() : CString("Yw='1' And ");
    CString value = amounts ? "My" : "Nu";
    if (!digits.IsEmpty()) value = digits[0] == '0' ? "Mys" : digits[0] == '1' ? "Mym" : "Tax";
    CString sql;
    // The fj and fd kinds take one sign of f and add plain values; the others net them, so 100
    // with f=1 and 30 with f=-1 give 70. The selector ends in " And ", so the month condition must
    // follow it.
    if (kind == "fj" || kind == "fd")
        sql = "Select iif(Count(*)>0,Sum(" + value + "),0) From P3 Where " + sales + selector + " " + months +
              (kind == "fj" ? " And f=1" : " And f=-1");
    else
        sql = "Select iif(Count(*)>0,Sum(f*" + value + "),0) From P3 Where " + sales + selector + " " + months;
    double sum = 0;
    if (!files.QueryValue(db, sql, sum)) return -1;
    // A d as second letter asks for the opposite side, so a net of 70 becomes -70; fd was summed
    // without sign and is left alone.
    if (kind[0] != 'f' && kind[1] == 'd') sum = -sum;
    result = FormatPlainNumber(sum);
    type = kValueNumber;
    return 1;
}

}  // namespace

int CChFunctions::Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result, int& type) {
    if (name.GetLength() < 2 || name[0] != 'c' || name[1] != 'h') return 0;
    CString kind = name.Mid(2), digits;
    if (!CCaculateChild::SplitTrailingDigits(kind, digits)) return 0;
    const int lowerCase = CCaculateChild::ParseAmountKind(kind);
    if (lowerCase < 0 || kind.IsEmpty() || kind[0] == 't') return 0;
    if (!digits.IsEmpty()) {
        // Digits go only with the amount form, since the columns they pick replace My, not Nu.
        if (lowerCase != 1) return 0;
        if (digits[0] != '0' && digits[0] != '1' && digits[0] != '2') return 0;
    }
    return Evaluate(calc, kind, lowerCase == 1, digits, args, result, type);
}
