/*
 * Decides whether text about to be inserted into an entry field may go in. ValidateText turns the
 * DOUBLE and MDBSTRING types into their NUMBER and STRING forms, builds the candidate, which is
 * the whole text as it would stand, and picks a test by the type's leading word. The number, date
 * and code tests judge the candidate; the string test takes only its length and judges the
 * inserted characters through CheckTextChars and IsCharInClass. GetTypedChar stands apart and
 * keeps its state in the caller's pending byte.
 */
#include "core/util/InputType.h"

#include <cstring>

#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"

// ValidateString reads this as the class NOT, which takes every character, followed by the
// forbidden set.
const char kMdbStringType[] = "STRING NOT |[]'";

namespace {

bool StartsWith(const CString& text, const char* word) {
    return std::strncmp(text.GetString(), word, std::strlen(word)) == 0;
}

bool IsWhiteSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool ValidateNumber(const CString& candidate, const CString& rest, int maxInt, int maxDec) {
    if (!IsNumberText(candidate, maxInt, maxDec)) return false;
    CString bounds = rest;
    bounds.TrimLeft(' ');
    if (bounds.IsEmpty()) return true;

    CString low, high;
    bool hasHigh = false;
    int blank = bounds.Find(' ');
    if (blank >= 0) {
        low = bounds.Left(blank);
        high = bounds.Mid(blank + 1);
        high.Remove(' ');
        hasHigh = true;
    } else {
        low = bounds;
    }
    if (low == "-" && high == "+") return true;

    const double value = TextToDouble(candidate);
    if (low != "-") {
        const double lowValue = TextToDouble(low);
        // With the bounds "10 99" a "5" passes, since "50" can follow, while "100" fails at the
        // upper bound. A lone "-" or a "-0" has the value 0, so the leading sign is tested as
        // well.
        if (lowValue > -1e-7) {
            // A non-negative lower bound only refuses negatives, so that a
            // number can still be typed digit by digit.
            if (value < 0 || candidate.Left(1) == "-") return false;
        } else if (value < lowValue) {
            return false;
        }
    }
    if (hasHigh && high != "-") {
        const double highValue = TextToDouble(high);
        // A negative upper bound only refuses positive values, for the same reason: under "-100
        // -10" a "-5" may still become "-50".
        if (highValue < 0) {
            if (value > 1e-6) return false;
        } else if (highValue > 0) {
            if (value > highValue) return false;
        }
    }
    return true;
}

bool ValidateTime(const CString& candidate, int formCode) {
    const bool year = (formCode / 100) % 10 != 0;
    const bool month = (formCode / 10) % 10 != 0;
    const bool day = formCode % 10 != 0;
    // Form 110 has a year and a month: 2 * (0 + 1 + 2 * 1) = 6 digits. The 0 decimals in the next
    // test keep out a point.
    const int digits = 2 * (int(day) + int(month) + 2 * int(year));
    if (!IsNumberText(candidate, digits, 0)) return false;

    int pos = 0;
    if (year) {
        if (candidate.Left(4) < "1990") return false;
        pos = 4;
    }
    CString monthText;
    if (month) {
        monthText = candidate.Mid(pos, 2);
        if (monthText < "01" || monthText > "12") return false;
        pos += 2;
    }
    if (day) {
        const CString dayText = candidate.Mid(pos);
        if (dayText < "01" || dayText > "31") return false;
        if (month) {
            // Without a year, 2000 stands in because it is a leap year, so that "0229" is
            // accepted.
            const int y = year ? TextToInt(candidate.Left(4), 0) : 2000;
            const int d = TextToInt(dayText, 0);
            if (d < 1 || d > DaysInMonth(y, TextToInt(monthText, 0))) return false;
        }
    }
    return true;
}

bool ValidateCode(CString candidate, const CString& rest, bool atEnd, int maxSeparators, int maxLength) {
    // Measured before the "1" is appended, so that digit takes none of the allowed length; "01-"
    // typed at the end is judged as "01-1".
    if (maxLength > 0 && candidate.GetLength() > maxLength) return false;
    CString sepText = rest;
    sepText.Remove(' ');
    const char separator = sepText.IsEmpty() ? '-' : sepText[0];
    // A separator just typed at the end must not count as ending the code.
    if (atEnd) candidate += "1";
    return IsValidCodeText(candidate, maxSeparators, separator);
}

bool ValidateString(const CString& candidate, const CString& inserted, const CString& rest, int maxLength) {
    if (maxLength > 0 && candidate.GetLength() > maxLength) return false;
    CString classAndSet = rest;
    classAndSet.TrimLeft(' ');
    if (classAndSet.IsEmpty()) return true;
    CString charClass = classAndSet, forbidden;
    int blank = classAndSet.Find(' ');
    if (blank >= 0) {
        charClass = classAndSet.Left(blank);
        forbidden = classAndSet.Mid(blank + 1);  // kept as it is: trailing blanks are forbidden too
    }
    // Both tests need a non-empty insertion, which ValidateText ensures: for an empty one
    // CheckTextChars gives 1 and the second test would fail. A mixed result of 0 refuses in either
    // test. The set is read as a class text too, so "STRING NOT DIGIT" forbids digits.
    return CheckTextChars(charClass, inserted) == 1 && CheckTextChars(forbidden, inserted) == -1;
}

}  // namespace

bool ValidateText(const CString& insertedText, const CString& current, int position, const CString& inputType,
                  int number1, int number2) {
    CString type = inputType;
    CString inserted = insertedText;
    if (StartsWith(type, "DOUBLE")) {
        type = "NUMBER" + type.Mid(6);
        inserted.Remove(',');
    }
    if (inserted.IsEmpty()) return true;
    if (type == "MDBSTRING") type = kMdbStringType;
    if (type.IsEmpty()) return true;

    const CString candidate = current.Left(position) + inserted + current.Mid(position);
    type.TrimLeft();

    if (StartsWith(type, "NUMBER")) return ValidateNumber(candidate, type.Mid(6), number1, number2);
    if (StartsWith(type, "TIMESTRING")) return ValidateTime(candidate, number1);
    if (StartsWith(type, "CLASSNOSTRING"))
        return ValidateCode(candidate, type.Mid(13), position >= current.GetLength(), number1, number2);
    if (StartsWith(type, "STRING")) return ValidateString(candidate, inserted, type.Mid(6), number1);
    return true;
}

bool IsCharInClass(const CString& classText, const CString& ch) {
    if (ch.IsEmpty()) return false;
    const bool single = ch.GetLength() == 1;
    const unsigned char c = static_cast<unsigned char>(ch[0]);
    const bool ascii = c < 0x80;
    const bool upper = ascii && c >= 'A' && c <= 'Z';
    const bool lower = ascii && c >= 'a' && c <= 'z';
    const bool digit = ascii && c >= '0' && c <= '9';
    const bool contained = classText.Find(ch.GetString()) >= 0;

    if (StartsWith(classText, "NOT")) return true;
    if (StartsWith(classText, "UPPERCHAR")) return single ? upper : contained;
    if (StartsWith(classText, "LOWERCHAR")) return single ? lower : contained;
    if (StartsWith(classText, "SPACE")) return single ? (ascii && IsWhiteSpace(c)) : contained;
    if (StartsWith(classText, "DIGIT")) return single ? digit : contained;
    if (StartsWith(classText, "ASCII")) return single ? ascii : contained;
    // CHAR_DIGIT has to be tested before CHAR, which is a prefix of it.
    if (StartsWith(classText, "CHAR_DIGIT")) return single ? (digit || upper || lower) : contained;
    if (StartsWith(classText, "CHAR")) return single ? (upper || lower) : contained;
    return contained;
}

int CheckTextChars(const CString& classText, const CString& text) {
    const int length = text.GetLength();
    int sum = 0;
    for (int i = 0; i < length;) {
        // A lead byte counts two even when the text ends after it.
        const int n = CString::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        sum += IsCharInClass(classText, text.Mid(i, n)) ? n : -n;
        i += n;
    }
    // Only an unmixed text reaches either end: "AB1" under UPPERCHAR sums to 1 + 1 - 1 = 1 and
    // gives 0. A lone lead byte at the end counts two for one byte and can carry the sum past the
    // length, hence >= and <=.
    if (sum >= length) return 1;
    if (sum <= -length) return -1;
    return 0;
}

CString GetTypedChar(BYTE& pending, UINT code) {
    if (code < 0x20 || code == 0x7F) return CString();
    if (code >= 0x80 && code <= 0xFF) {
        // When 0xB8 and 0xB4 arrive in two calls, the first is held and yields nothing; the second
        // completes the pair and frees pending.
        if (pending) {
            char both[2] = {static_cast<char>(pending), static_cast<char>(code)};
            pending = 0;
            return CString(both, 2);
        }
        pending = static_cast<BYTE>(code);
        return CString();
    }
    if (code < 0x80) {
        CString r;
        // In code page 936 a trail byte can lie between 0x40 and 0x7E, so a held byte goes out
        // together with a code below 0x80.
        if (pending) r += static_cast<char>(pending);
        r += static_cast<char>(code);
        pending = 0;
        return r;
    }
    return CString();
}
