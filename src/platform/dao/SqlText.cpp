/*
 * Writes values into SQL text and checks whether values can be stored. The two text writers copy a
 * double-byte character as a pair, so that a trail byte equal to a special character is never
 * altered. For a Like pattern, SqlLikeLiteral goes first and SqlQuote last, around the finished
 * pattern.
 */
#include "platform/dao/SqlText.h"

#include "platform/base/CodePage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

CString SqlQuote(const CString& text) {
    std::string out = "'";
    const std::string& s = text.str();
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
            // A double-byte character: its trail byte is never a quote, copy both.
            out += s[i];
            out += s[++i];
            continue;
        }
        if (c == '\'') out += '\'';
        out += static_cast<char>(c);
    }
    out += '\'';
    return CString(out.c_str(), static_cast<int>(out.size()));
}

// "A#1" becomes "A[#]1". The byte of [ can also be the trail byte of a double-byte character,
// hence the pairwise copy.
CString SqlLikeLiteral(const CString& text) {
    std::string out;
    const std::string& s = text.str();
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
            out += s[i];
            out += s[++i];
            continue;
        }
        if (c == '*' || c == '?' || c == '#' || c == '[') {
            out += '[';
            out += static_cast<char>(c);
            out += ']';
        } else {
            out += static_cast<char>(c);
        }
    }
    return CString(out.c_str(), static_cast<int>(out.size()));
}

// 0.1 is settled at 15 digits, while 0.1 + 0.2 needs 17.
CString SqlDouble(double value) {
    if (!std::isfinite(value)) return CString("Null");
    char buf[40];
    // The shortest form that reads back exactly.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return CString(buf);
}

bool IsStorableFigure(double value) { return std::isfinite(value) && std::fabs(value) < 1e15; }

// The bytes are checked first. For width 4, two Chinese characters and two blanks fit; a width of
// 0 skips the length test.
CString TextStoreProblem(const CString& text, int width) {
    const std::string& s = text.str();
    if (!vx::IsValidGbk(s)) return "有不是汉字编码（代码页 936）的字节或残缺的汉字";
    size_t used = s.size();
    while (used > 0 && s[used - 1] == ' ') --used;
    if (width > 0 && used > static_cast<size_t>(width)) {
        CString problem;
        problem.Format("长于%d个字节（一个汉字占2个字节）", width);
        return problem;
    }
    return CString();
}
