#pragma once
// Calendar helpers over date texts, date captions and the Chinese numerals of
// years. (The amount in capital money words is in MoneyWords.h.)
//
// Dates are stored as eight-character texts yyyymmdd; a text of six
// characters (yyyymm) stands for a whole month and one of four (yyyy) for a
// whole year. The calendar is the proleptic Gregorian one.

#include "platform/base/String.h"
#include "platform/base/Time.h"

// Days of the month (28 to 31); -1 for a month outside 1..12.
int DaysInMonth(int year, int month);

// The yyyymmdd date moved by whole years; a day the target month lacks (29
// February) becomes that month's last day. Any other text comes back as it is.
CString ShiftDateYears(const CString& date, int years);

// Signed days from the first date to the second. Callers pass a first date
// whose year is not after the second's.
int DaysBetweenDates(int year1, int month1, int day1, int year2, int month2, int day2);

// Days from start to end (texts of 4, 6 or 8 characters, completed as by
// CompleteDateRange); negative when the end is earlier, -1 when the texts
// cannot be completed. With thirtyDayMonths every whole month counts 30 days.
int DaysBetween(CString start, CString end, bool thirtyDayMonths);

// Completes a year or month start to its first day and a year or month end to
// its last day. True when both texts have eight characters afterwards.
bool CompleteDateRange(CString& start, CString& end);

// Checks a yyyymmdd text and rewrites it in its normal form.
// 0 valid, -1 shorter than 8 characters, -2 year before 1900,
// -3 month outside 1..12, -4 day outside the month.
int NormalizeDateText(CString& text);

// 2017年01月05日 for 20170105 with an empty separator; 2017.01.05 with ".".
// A year alone never ends in a separator (2017, not 2017.).
CString FormatDateChinese(const CString& date, const CString& separator);

// The local date of a time value as yyyymmdd.
CString FormatDateYmd(const CTime& value);

// Caption of a date range (an empty end means the start alone); the empty
// text for texts of other lengths than 4, 6 or 8. In whole-month mode the
// texts are completed first and whole months and years are written short.
CString FormatDateRangeCaption(CString start, CString end, const CString& separator, bool wholeMonths);

// The number with each digit written as a Chinese numeral: 2017 gives 二○一七.
CString ToChineseNumerals(int n);
