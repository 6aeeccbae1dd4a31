#include "core/util/DateHelpers.h"

#include <cstdio>
#include <cstdlib>

#include "core/util/NumberFormat.h"

namespace {

const char kTrimSet[] = " \n\t\r\n";
const char kRangeJoin[] = "～";

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Day of the year, 1 for 1 January.
int DayOfYear(int year, int month, int day) {
    int n = day;
    for (int m = 1; m < month; ++m) n += DaysInMonth(year, m);
    return n;
}

struct Ymd {
    int y = 0, m = 0, d = 0;
};

Ymd ReadYmd(const CString& text) {
    Ymd r;
    std::sscanf(text.GetString(), "%4d%2d%2d", &r.y, &r.m, &r.d);
    return r;
}

}  // namespace

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return -1;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

CString ShiftDateYears(const CString& date, int years) {
    if (date.GetLength() != 8 || date.SpanIncluding("0123456789") != date) return date;
    const int year = std::atoi(date.Left(4).GetString()) + years;
    const int month = std::atoi(date.Mid(4, 2).GetString());
    const int day = std::atoi(date.Right(2).GetString());
    const int last = DaysInMonth(year, month);
    if (year < 0 || year > 9999 || last < 0) return date;
    CString moved;
    moved.Format("%04d%02d%02d", year, month, day > last ? last : day);
    return moved;
}

int DaysBetweenDates(int y1, int m1, int d1, int y2, int m2, int d2) {
    int days = 0;
    if (y1 != y2) {
        if (!(m1 == 1 && d1 == 1)) {
            // The rest of the first year, up to 1 January of the next.
            days += (IsLeapYear(y1) ? 366 : 365) - DayOfYear(y1, m1, d1) + 1;
            ++y1;
            m1 = 1;
            d1 = 1;
        }
        for (; y1 < y2; ++y1) days += IsLeapYear(y1) ? 366 : 365;
        m1 = 1;
    }
    // Within the last year.
    if (m1 <= m2) {
        for (int m = m1; m < m2; ++m) days += DaysInMonth(y2, m);
    } else {
        for (int m = m2; m < m1; ++m) days -= DaysInMonth(y2, m);
    }
    return days + d2 - d1;
}

int DaysBetween(CString start, CString end, bool thirtyDayMonths) {
    if (!CompleteDateRange(start, end)) return -1;
    if (start == end) return 0;
    if (start > end) return -DaysBetween(end, start, thirtyDayMonths);
    Ymd a = ReadYmd(start);
    Ymd b = ReadYmd(end);
    if (!thirtyDayMonths) return DaysBetweenDates(a.y, a.m, a.d, b.y, b.m, b.d);

    // Move the start forward by whole months (30 days each) to an anchor in
    // the end's month, or the month before when the start's day is later.
    Ymd anchor{b.y, b.m, a.d};
    if (a.d > b.d) {
        if (--anchor.m < 1) {
            anchor.m = 12;
            --anchor.y;
        }
        int last = DaysInMonth(anchor.y, anchor.m);
        if (anchor.d > last) anchor.d = last;
    }
    int months = 12 * (anchor.y - a.y) + anchor.m - a.m;
    return DaysBetweenDates(anchor.y, anchor.m, anchor.d, b.y, b.m, b.d) + 30 * months;
}

bool CompleteDateRange(CString& start, CString& end) {
    if (start.GetLength() == 4) start += "01";
    if (start.GetLength() == 6) start += "01";
    if (end.GetLength() == 4) end += "12";
    if (end.GetLength() == 6) {
        int days = DaysInMonth(TextToInt(end.Left(4), 0), TextToInt(end.Mid(4, 2), 0));
        end.AppendFormat("%02d", days);
    }
    return start.GetLength() == 8 && end.GetLength() == 8;
}

int NormalizeDateText(CString& text) {
    if (text.GetLength() < 8) return -1;
    CString ys = text.Left(4), ms = text.Mid(4, 2), ds = text.Mid(6);
    int year = TextToInt(ys.Trim(kTrimSet), 0);
    int month = TextToInt(ms.Trim(kTrimSet), 0);
    int day = TextToInt(ds.Trim(kTrimSet), 0);
    if (year < 1900) return -2;
    if (month < 1 || month > 12) return -3;
    if (day < 1 || day > DaysInMonth(year, month)) return -4;
    text.Format("%d", year * 10000 + month * 100 + day);
    return 0;
}

CString FormatDateChinese(const CString& date, const CString& separator) {
    if (date.IsEmpty()) return CString();
    CString r = date.Left(4);
    if (separator.IsEmpty()) {
        r += "年";
        if (date.GetLength() > 4) r += date.Mid(4, 2) + "月";
        if (date.GetLength() > 6) r += date.Mid(6, 2) + "日";
        return r;
    }
    // Separators stand only between the parts that are present.
    if (date.GetLength() > 4) r += separator + date.Mid(4, 2);
    if (date.GetLength() > 6) r += separator + date.Mid(6, 2);
    return r;
}

CString FormatDateYmd(const CTime& value) { return value.Format("%Y%m%d"); }

CString FormatDateRangeCaption(CString start, CString end, const CString& separator, bool wholeMonths) {
    if (end.IsEmpty()) end = start;
    auto validLength = [](const CString& t) {
        int n = t.GetLength();
        return n == 4 || n == 6 || n == 8;
    };
    if (!validLength(start) || !validLength(end)) return CString();

    if (!wholeMonths) {
        if (start == end) return FormatDateChinese(start, separator);
        return FormatDateChinese(start, separator) + kRangeJoin + FormatDateChinese(end, separator);
    }

    CompleteDateRange(start, end);
    const CString y = start.Left(4), m = start.Mid(4, 2), d = start.Mid(6, 2);
    const CString y2 = end.Left(4), m2 = end.Mid(4, 2), d2 = end.Mid(6, 2);
    const char* s = separator.GetString();
    const bool sep = !separator.IsEmpty();
    CString r;

    if (start == end) {
        if (sep) r.Format("%s%s%s%s%s", y.GetString(), s, m.GetString(), s, d.GetString());
        else r.Format("%s年%s月%s日", y.GetString(), m.GetString(), d.GetString());
        return r;
    }

    const Ymd e = ReadYmd(end);
    const bool whole = d == "01" && e.d == DaysInMonth(e.y, e.m);
    const bool sameYear = y == y2;
    const bool sameMonth = sameYear && m == m2;
    const bool fullYears = m == "01" && m2 == "12";

    if (whole) {
        if (sameMonth) {
            if (sep) r.Format("%s%s%s", y.GetString(), s, m.GetString());
            else r.Format("%s年%s月", y.GetString(), m.GetString());
        } else if (sameYear && fullYears) {
            if (sep) r = y;
            else r.Format("%s年", y.GetString());
        } else if (sameYear) {
            if (sep) r.Format("%s%s%s～%s", y.GetString(), s, m.GetString(), m2.GetString());
            else r.Format("%s年%s月～%s月", y.GetString(), m.GetString(), m2.GetString());
        } else if (fullYears) {
            if (sep) r.Format("%s～%s", y.GetString(), y2.GetString());
            else r.Format("%s年～%s年", y.GetString(), y2.GetString());
        } else {
            if (sep) r.Format("%s%s%s～%s%s%s", y.GetString(), s, m.GetString(), y2.GetString(), s, m2.GetString());
            else r.Format("%s年%s月～%s年%s月", y.GetString(), m.GetString(), y2.GetString(), m2.GetString());
        }
        return r;
    }

    if (sameMonth) {
        if (sep) r.Format("%s%s%s%s%s～%s", y.GetString(), s, m.GetString(), s, d.GetString(), d2.GetString());
        else r.Format("%s年%s月%s日～%s日", y.GetString(), m.GetString(), d.GetString(), d2.GetString());
    } else if (sameYear) {
        if (sep)
            r.Format("%s%s%s%s%s～%s%s%s", y.GetString(), s, m.GetString(), s, d.GetString(), m2.GetString(), s,
                     d2.GetString());
        else
            r.Format("%s年%s月%s日～%s月%s日", y.GetString(), m.GetString(), d.GetString(), m2.GetString(),
                     d2.GetString());
    } else {
        if (sep)
            r.Format("%s%s%s%s%s～%s%s%s%s%s", y.GetString(), s, m.GetString(), s, d.GetString(), y2.GetString(), s,
                     m2.GetString(), s, d2.GetString());
        else
            r.Format("%s年%s月%s日～%s年%s月%s日", y.GetString(), m.GetString(), d.GetString(), y2.GetString(),
                     m2.GetString(), d2.GetString());
    }
    return r;
}

CString ToChineseNumerals(int n) {
    static const char* const kNumerals[10] = {"○", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    CString r;
    for (const char* p = digits; *p; ++p) {
        if (*p >= '0' && *p <= '9') r += kNumerals[*p - '0'];
        else r += *p;
    }
    return r;
}
