/*
 * Gives table documents three independent column helpers: one rewrites ranges in formula text, one
 * normalises a numeric cell, and one looks for a run of template columns. They keep no state
 * between calls and can be used in any order.
 */
#include "docframe/document/ColumnFormulas.h"

#include <cmath>

#include "core/util/NumberFormat.h"
#include "docframe/template/FormTemplate.h"
#include "formula/Caculate.h"

namespace {

// The decimal number at the start of the text (0 when none), capped far
// above any column count; `digits` receives how many digits were read.
long long LeadingNumber(const CString& text, int& digits) {
    long long n = 0;
    digits = 0;
    while (digits < text.GetLength() && text[digits] >= '0' && text[digits] <= '9') {
        // Past the cap the value stops growing, so a long run of digits cannot overflow, but the
        // digits are still counted so that the caller can cut the text after the whole number.
        if (n < 1000000000LL) n = n * 10 + (text[digits] - '0');
        ++digits;
    }
    return n;
}

}  // namespace

CString ExpandColumnRanges(const CString& formula) {
    CString text = formula;
    for (;;) {
        const int colon = text.Find(':');
        if (colon < 0) return text;
        const CString left = text.Left(colon);
        const CString right = text.Mid(colon + 1);
        const int hash = left.ReverseFind('#');
        // The last "#" and the last "c" before the colon must be neighbours, which ties the range
        // to the variable nearest the colon.
        if (hash < 0 || left.ReverseFind('c') != hash + 1 || left.GetLength() < 3 || right.IsEmpty()) return text;
        int digits = 0;
        const long long first = LeadingNumber(left.Mid(hash + 2), digits);
        int rightDigits = 0;
        const long long last = LeadingNumber(right, rightDigits);
        if (last - first > kMaxRangeColumns) return text;
        // "#c2:4*2" has first 2, last 4 and the remainder "*2", and becomes "(#c2+#c3+#c4)*2".
        // Each pass removes one colon, so the loop ends.
        CString expanded = left.Left(hash) + "(#c";
        for (long long i = first; i < last; ++i) expanded.AppendFormat("%lld+#c", i);
        expanded += right.Left(rightDigits) + ")" + right.Mid(rightDigits);
        text = expanded;
    }
}

CString ScaleNumberText(const CString& cell, int scale, int maxDecimals) {
    CString plain = cell;
    if (plain.Find(',') >= 0) plain.Remove(',');
    double value = CCaculate::ReadNumber(plain.str());
    // A scale of -2 turns 12345 into 123.45.
    if (scale != 0) value *= std::pow(10.0, scale);
    CString text = FormatNumber(value, 0, 0, maxDecimals, false);
    if (text.Find(',') >= 0) text.Remove(',');
    return text;
}

int LocateColumnGroup(const CFormTemplate& form, int& first, CLongArray& found, int count,
                      std::initializer_list<int> codes) {
    // With a count below 1 neither first nor found is touched; otherwise found is appended to, not
    // cleared.
    if (count < 1) return 0;
    const int listed = static_cast<int>(codes.size()) < count ? static_cast<int>(codes.size()) : count;
    first = -1;
    CString marks;
    int ordinal = 0;
    for (INT_PTR i = 0; i < form.formulas.GetSize(); ++i) {
        const int type = form.formulas[i].nType;
        // Types below 100 take no ordinal, so first counts shown columns only.
        if (type < 100) continue;
        bool match = false;
        for (int k = 0; k < listed && !match; ++k) {
            const int code = codes.begin()[k];
            // Type 205 matches code 105, since both leave 5; the listed code is what gets added,
            // and the first match ends the search for that column.
            if (type % 100 == code % 100) {
                found.Add(code);
                match = true;
            }
        }
        if (match && first < 0) first = ordinal;
        marks += match ? '1' : '0';
        ++ordinal;
    }
    // The marks hold one character per shown column: "01100" is one run and gives nonzero, "01010"
    // has a second run after the gap and gives 0.
    const int start = marks.Find('1');
    if (start < 0) return 1;
    int end = start;
    while (end < marks.GetLength() && marks[end] == '1') ++end;
    return marks.Find('1', end) < 0;
}
