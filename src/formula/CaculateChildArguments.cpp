// The argument helpers of CCaculateChild that module functions share: cell
// names and areas, month lists and code lists as SQL conditions, amount kinds.
#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "formula/CaculateChild.h"
#include "platform/dao/SqlText.h"

namespace {

// Compares with the ASCII range directly, so the bytes of multi-byte characters do not count as
// digits.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The month written with two digits ("%2d" with its blank as "0").
CString TwoDigitMonth(int month) {
    // Padding makes text order equal month order in the SQL comparisons: '09' sorts before '10',
    // while '9' would sort after it.
    CString text;
    text.Format("%2d", month);
    text.Replace(' ', '0');
    return text;
}

// The bytes a code pattern is written with; any other item is an expression.
const char kPatternBytes[] = "0123456789-;*?";

}  // namespace

// Takes one or two capital letters and a row part of one to three characters. Column and row are
// written only at the end, so a refused name leaves the caller's values untouched.
bool CCaculateChild::ParseCellName(const CString& text, int& column, int& row) {
    const std::string& s = text.str();
    size_t letters = 0;
    while (letters < s.size() && !IsDigit(s[letters])) {
        if (s[letters] < 'A' || s[letters] > 'Z') return Fail(kErrorCellArea);
        ++letters;
    }
    const size_t rest = s.size() - letters;
    if (letters < 1 || letters > 2 || rest < 1 || rest > 3) return Fail(kErrorCellArea);
    // Rows count from 0 inside: B12 gives 11, and B0 gives -1, which the next check refuses.
    const int r = ReadInt(std::string_view(s).substr(letters)) - 1;
    if (r < 0) return Fail(kErrorCellArea);
    row = r;
    column = ColumnLettersToIndex(CString(s.substr(0, letters)));
    return true;
}

// The corners come back as written and are not sorted: C5:A1 gives row 4 first and row 0 second.
bool CCaculateChild::ParseCellRange(const CString& text, int& column1, int& row1, int& column2, int& row2) {
    const int colon = text.Find(':');
    if (colon < 0) {
        if (!ParseCellName(text, column1, row1)) return false;
        column2 = column1;
        row2 = row1;
        return true;
    }
    return ParseCellName(text.Left(colon), column1, row1) && ParseCellName(text.Mid(colon + 1), column2, row2);
}

// A text without a colon serves as both ends, so 5 gives 5 to 5; 12:9 is swapped into 9 to 12.
bool CCaculateChild::ParseMonthRange(const CString& text, int& first, int& last) {
    const CString t = TrimChars(text, " \n\t\r\n");
    CString a = t, b = t;
    const int colon = t.Find(':');
    if (colon >= 0) {
        if (colon == 0 || colon == t.GetLength() - 1) return Fail(kErrorMonth);
        a = t.Left(colon);
        b = t.Mid(colon + 1);
    }
    if (!IsAllDigits(a) || !IsAllDigits(b)) return Fail(kErrorMonth);
    first = std::max(ReadInt(a.str()), 0);
    last = std::max(ReadInt(b.str()), 0);
    if (last < first) std::swap(first, last);
    return true;
}

// Evaluates the items one by one in a single nested evaluator and joins their comparisons with OR.
// Item values 1:3 and 5 on column m in mode 0, without a second column, give ((m>='01' AND
// m<='03') OR m='05'). The list is replaced only after every item succeeded.
bool CCaculateChild::BuildRangeCondition(CString& list, int mode, const CString& column, const CString& secondColumn) {
    std::unique_ptr<CCaculate> fresh = CreateNested();
    if (!fresh) return false;
    const int count = CountFields(list, ';', '"');
    // Modes 1 and 2 compare with one limit, so several items are refused here and a block with two
    // different ends below; 3:3 still passes.
    if (mode != 0 && count > 1) return Fail(kErrorMonthList);
    CString condition;
    // Declared outside the loop because mode 1 needs the month again after it.
    CString month;
    for (int i = 0; i < count; ++i) {
        CString value;
        int type = kValueNumber;
        if (!fresh->Evaluate(GetField(list, i, ';', '"'), value, type)) {
            TakeErrorFrom(*fresh);
            return false;
        }
        int first = 0, last = 0;
        if (!ParseMonthRange(value, first, last)) return false;
        if (mode != 0 && first != last) return Fail(kErrorMonthBlock);
        if (i > 0) condition += " OR ";
        month = TwoDigitMonth(first);
        if (mode == 0 && first != last) {
            condition += "(" + column + ">='" + month + "' AND " + column + "<='" + TwoDigitMonth(last) + "')";
        } else {
            condition += column + (mode == 0 ? "='" : mode == 1 ? "<'" : "<='") + month + "'";
        }
    }
    if (mode == 0 && !secondColumn.IsEmpty()) {
        // AND binds tighter than OR, so without the inner parentheses the second column would
        // restrict only the last month listed.
        condition = "(" + condition + ") AND " + secondColumn + "<>''";
    } else if (mode == 1 && !secondColumn.IsEmpty()) {
        // For month 3 this gives m<'03' OR (m='03' AND s=''), where rows with an empty second
        // column are the opening ones.
        condition += " OR (" + column + "='" + month + "' AND " + secondColumn + "='')";
    }
    // The outer parentheses let a caller join the condition to others with AND.
    list = "(" + condition + ")";
    return true;
}

// An expression may stand for the whole list or for a single item; both are replaced by their
// values before the comparisons are built.
bool CCaculateChild::BuildCodeCondition(CString& list, const CString& column, const CString& separator) {
    std::unique_ptr<CCaculate> fresh = CreateNested();
    if (!fresh) return false;
    auto evaluate = [&](const CString& text, CString& value) {
        int type = kValueNumber;
        if (fresh->Evaluate(text, value, type)) return true;
        TakeErrorFrom(*fresh);
        return false;
    };
    // Quotes are allowed here so that a list with quoted items is split first and evaluated item
    // by item, not as one expression.
    if (!ContainsOnly(list, CString(kPatternBytes) + "\"")) {
        CString value;
        if (!evaluate(list, value)) return false;
        list = value;
    }
    CString condition;
    const int count = CountFields(list, ';', '"');
    for (int i = 0; i < count; ++i) {
        CString pattern = GetField(list, i, ';', '"');
        // A code such as 101-02 consists of pattern bytes only and is therefore never evaluated as
        // arithmetic.
        if (!ContainsOnly(pattern, kPatternBytes)) {
            CString value;
            if (!evaluate(pattern, value)) return false;
            pattern = value;
        }
        if (i > 0) condition += " OR ";
        // Every pattern goes into the statement quoted, so a value can only be a pattern.
        if (!separator.IsEmpty()) {
            if (pattern.FindOneOf("*?") >= 0)
                condition += "Rtrim(" + column + ") Like " + SqlQuote(pattern) + " Or ";
            else
                condition += column + "=" + SqlQuote(pattern) + " Or ";
        }
        // With separator "-", code 101 selects 101 and 101-02 but not 1012; with an empty
        // separator this line alone selects everything that begins with 101.
        condition += column + " Like " + SqlQuote(pattern + separator + "*");
    }
    list = "(" + condition + ")";
    return true;
}

// Letters are looked up by presence, not position, so "df" becomes "fd" and "mjy" becomes "yjm".
// The code stays unchanged when the result is false.
bool CCaculateChild::NormalizeAmountKind(CString& code, bool lowerCaseExpected) {
    CString c = code;
    if (!lowerCaseExpected) c.MakeLower();
    if (c.IsEmpty()) return false;
    if (c == "f" || c == "n") {
        code = c + "j";
        return true;
    }
    const std::string& s = c.str();
    const std::string_view head2 = std::string_view(s).substr(0, 2);
    auto has = [](std::string_view part, char letter) { return part.find(letter) != std::string_view::npos; };
    if (s.size() >= 2 && (has(head2, 'f') || has(head2, 'n'))) {
        // Only the first two letters decide here, and f wins over n when both occur.
        const char kind = has(head2, 'f') ? 'f' : 'n';
        if (has(head2, 'j')) code = CString(std::string{kind, 'j'});
        else if (has(head2, 'd')) code = CString(std::string{kind, 'd'});
        else return false;
        return true;
    }
    const std::string_view head3 = std::string_view(s).substr(0, 3);
    const char kind = has(head3, 'y') ? 'y' : has(head3, 't') ? 't' : 0;
    if (!kind) return false;
    if (s.size() == 1) {
        code = CString(std::string{kind, 'j', 'm'});
        return true;
    }
    const char side = has(head3, 'j') ? 'j' : has(head3, 'd') ? 'd' : 0;
    const char period = has(head3, 'c') ? 'c' : has(head3, 'm') ? 'm' : 0;
    if (!side && !period) return false;
    // Two letters may leave out side or period, which default to j and m: "yd" gives "ydm", "yc"
    // gives "yjc". Three letters must name both, so "yjx" is invalid.
    if (head3.size() == 3 && (!side || !period)) return false;
    code = CString(std::string{kind, side ? side : 'j', period ? period : 'm'});
    return true;
}

int CCaculateChild::ParseAmountKind(CString& code) {
    CString lower = code;
    lower.MakeLower();
    // Compared before normalising, since completing "y" to "yjm" would make a lower-case code look
    // changed.
    const bool wasLower = lower == code;
    if (!NormalizeAmountKind(lower)) return -1;
    code = lower;
    return wasLower ? 1 : 0;
}

// "ab12" splits into "ab" and "12". A text without digits stays whole and succeeds; "a1b2" fails,
// yet has already been split into "a" and "1b2".
bool CCaculateChild::SplitTrailingDigits(CString& text, CString& digits) {
    digits.Empty();
    const std::string& s = text.str();
    size_t i = 0;
    while (i < s.size() && !IsDigit(s[i])) ++i;
    if (i == s.size()) return true;
    // The digits are copied first because s refers to the text that the next line overwrites.
    digits = CString(s.substr(i));
    text = CString(s.substr(0, i));
    return IsAllDigits(digits);
}
