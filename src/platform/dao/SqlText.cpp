#include "platform/dao/SqlText.h"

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
