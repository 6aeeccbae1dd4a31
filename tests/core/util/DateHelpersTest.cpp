/*
 * Checks the date helpers, which work mostly on texts of four, six or eight digits for a year, a
 * month or a day. Most tests run a table of inputs and expected results through one function, so a
 * new case is usually one more row. Shorter texts are completed to the first or last day of their
 * period before days are counted. Texts that fit no form are reported by a code, by false or by an
 * empty caption, or are handed back unchanged, depending on the function.
 */
#include "core/util/DateHelpers.h"

#include <gtest/gtest.h>

// 1900 divides by 100 but not by 400, so it has no leap day; 2000 divides by 400 and has one.
// Months 0 and 13 give -1 instead of a day count.
TEST(DateHelpers, DaysInMonthFollowsTheGregorianLeapRule) {
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2016, 2), 29);
    EXPECT_EQ(DaysInMonth(2017, 2), 28);
    EXPECT_EQ(DaysInMonth(2017, 4), 30);
    EXPECT_EQ(DaysInMonth(2017, 12), 31);
    EXPECT_EQ(DaysInMonth(2017, 13), -1);
    EXPECT_EQ(DaysInMonth(2017, 0), -1);
}

// Only a day that does not exist in the target year moves: 29 February 2004 plus 96 years lands in
// 2100, which is no leap year, and becomes the 28th. The 28th stays the 28th even when the target
// year has a 29th. Malformed dates come back as they were.
TEST(DateHelpers, ShiftedDatesAreRealDays) {
    const struct {
        const char* date;
        int years;
        const char* expected;
    } cases[] = {
        {"20040229", 1, "20050228"}, {"20040229", 4, "20080229"}, {"20050228", -1, "20040228"},
        {"20061226", 1, "20071226"}, {"20040229", 96, "21000228"}, {"2004022", 1, "2004022"},
        {"2004ab29", 1, "2004ab29"}, {"", 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShiftDateYears(c.date, c.years), CString(c.expected)) << c.date;
}

TEST(DateHelpers, DaysBetweenDatesAcrossYearsAndMonths) {
    // The count is end minus start, so the first day is not included: 1 January to 31 December
    // 2017 is 364, not 365.
    EXPECT_EQ(DaysBetweenDates(2017, 1, 1, 2017, 12, 31), 364);
    EXPECT_EQ(DaysBetweenDates(2016, 12, 31, 2017, 1, 1), 1);
    EXPECT_EQ(DaysBetweenDates(2015, 3, 1, 2017, 3, 1), 366 + 365);  // through 29 February 2016
    EXPECT_EQ(DaysBetweenDates(1999, 6, 15, 2001, 6, 15), 731);
    // From 10 March to 10 May are 21 + 30 + 10 = 61 days, negative because the end comes first.
    EXPECT_EQ(DaysBetweenDates(2017, 5, 10, 2017, 3, 10), -61);  // first month later
}

TEST(DateHelpers, DaysBetweenTexts) {
    // With thirty set, each whole month counts as 30 days and the days left over are real ones.
    // The anchor is the start's day of the month, cut to the month's length, at the last whole
    // month not after the end. Swapping the ends only changes the sign. Without thirty, 1 January
    // to 31 March 2017 is 31 + 28 + 31 - 1 = 89.
    struct Case {
        const char* start;
        const char* end;
        bool thirty;
        int days;
    } cases[] = {
        {"2017", "2017", false, 364},          // completed to 1 January .. 31 December
        {"20170301", "20170101", false, -59},  // the start after the end
        {"20170101", "20170101", true, 0},
        {"20170131", "20170301", false, 29},
        {"20170131", "20170301", true, 31},  // anchor 28 February: 1 + 30
        {"20170115", "20170320", true, 65},  // anchor 15 March: 5 + 60
        {"20161231", "20170115", true, 15},  // anchor is the start itself: no whole month
        {"20170320", "20170115", true, -65},
        {"201701", "201703", false, 89},  // 1 January .. 31 March
        {"20171", "20171231", false, -1},  // cannot be completed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysBetween(c.start, c.end, c.thirty), c.days) << c.start << " " << c.end << " " << c.thirty;
    }
}

TEST(DateHelpers, CompleteDateRange) {
    // Both texts are rewritten in place, the first to the start of its period and the second to
    // the end, so February 2017 ends on the 28th.
    CString s = "201702", e = "201702";
    EXPECT_TRUE(CompleteDateRange(s, e));
    EXPECT_EQ(s, "20170201");
    EXPECT_EQ(e, "20170228");
    s = "2016";
    e = "2016";
    EXPECT_TRUE(CompleteDateRange(s, e));
    EXPECT_EQ(s, "20160101");
    EXPECT_EQ(e, "20161231");
    s = "201602";
    // Five digits are neither a month nor a day, and one such end is enough to fail the whole
    // range.
    e = "20160";
    EXPECT_FALSE(CompleteDateRange(s, e));
}

TEST(DateHelpers, NormalizeDateText) {
    // The code names the first part that fails: -1 the length, -2 the year, -3 the month, -4 the
    // day. In the failing rows the text stays as it was; on success it is rewritten as eight
    // digits, so " 3" becomes "03".
    struct Case {
        const char* in;
        int result;
        const char* out;
    } cases[] = {
        {"18991231", -2, "18991231"}, {"20170230", -4, "20170230"}, {"2017023", -1, "2017023"},
        {"20171301", -3, "20171301"}, {"20170200", -4, "20170200"}, {"20160229", 0, "20160229"},
        {"2017 3 5", 0, "20170305"},  // blanks inside the parts are trimmed
        {"2017035 ", 0, "20170305"},  // the day is everything from the seventh character
        {"abcd0101", -2, "abcd0101"},
    };
    for (const Case& c : cases) {
        CString t = c.in;
        EXPECT_EQ(NormalizeDateText(t), c.result) << c.in;
        EXPECT_EQ(t, c.out) << c.in;
    }
}

TEST(DateHelpers, FormatDateChinese) {
    // An empty separator selects the Chinese unit characters; any other is put between the parts.
    // The length of the text decides how many parts are written.
    EXPECT_EQ(FormatDateChinese("20170105", ""), "2017年01月05日");
    EXPECT_EQ(FormatDateChinese("201701", ""), "2017年01月");
    EXPECT_EQ(FormatDateChinese("2017", ""), "2017年");
    EXPECT_EQ(FormatDateChinese("201701", "."), "2017.01");
    EXPECT_EQ(FormatDateChinese("20170105", "-"), "2017-01-05");
    EXPECT_EQ(FormatDateChinese("2017", "."), "2017");
    EXPECT_EQ(FormatDateChinese("", "."), "");
}

TEST(DateHelpers, FormatDateYmdWritesTheLocalDate) {
    // The last second of one day and the first of another are used because a conversion through
    // UTC would shift one of them to a neighbouring date in most time zones.
    EXPECT_EQ(FormatDateYmd(CTime(2017, 3, 9, 23, 59, 59)), "20170309");
    EXPECT_EQ(FormatDateYmd(CTime(2016, 12, 31, 0, 0, 0)), "20161231");
}

TEST(DateHelpers, FormatDateRangeCaption) {
    // Whole-month mode leaves out of the second end what it shares with the first: the year, and
    // for days the month too. Days that span complete months shrink to months, so 20170101 to
    // 20170331 reads like 201701 to 201703. With a separator, January to December of one year
    // shrinks further to the year alone.
    struct Case {
        const char* start;
        const char* end;
        const char* sep;
        bool whole;
        const char* caption;
    } cases[] = {
        // Plain mode: each end written alone.
        {"201701", "201703", "", false, "2017年01月～2017年03月"},
        {"20170105", "", "", false, "2017年01月05日"},
        {"20170105", "20170105", ".", false, "2017.01.05"},
        {"2017", "20171", "", false, ""},
        {"201", "", "", true, ""},
        // Whole-month mode without a separator.
        {"2017", "2017", "", true, "2017年"},
        {"201701", "201703", "", true, "2017年01月～03月"},
        {"20170101", "20170331", "", true, "2017年01月～03月"},
        {"201702", "", "", true, "2017年02月"},
        {"20170105", "20170120", "", true, "2017年01月05日～20日"},
        {"20170105", "20170320", "", true, "2017年01月05日～03月20日"},
        {"20161205", "20170120", "", true, "2016年12月05日～2017年01月20日"},
        {"20170105", "20170105", "", true, "2017年01月05日"},
        {"2016", "2017", "", true, "2016年～2017年"},
        {"201603", "201702", "", true, "2016年03月～2017年02月"},
        // Whole-month mode with a separator.
        {"201701", "201712", "-", true, "2017"},
        {"201603", "201702", "-", true, "2016-03～2017-02"},
        {"2016", "2017", "-", true, "2016～2017"},
        {"201701", "201703", "-", true, "2017-01～03"},
        {"201701", "", "-", true, "2017-01"},
        {"20170105", "20170105", "-", true, "2017-01-05"},
        {"20170105", "20170120", "-", true, "2017-01-05～20"},
        {"20170105", "20170320", "-", true, "2017-01-05～03-20"},
        {"20161205", "20170120", "-", true, "2016-12-05～2017-01-20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDateRangeCaption(c.start, c.end, c.sep, c.whole), c.caption)
            << c.start << " " << c.end << " '" << c.sep << "' " << c.whole;
    }
}

TEST(DateHelpers, ToChineseNumerals) {
    // Digits are translated one by one without place words, so 2006 keeps both zeros and -15 keeps
    // its plain minus sign.
    EXPECT_EQ(ToChineseNumerals(0), "○");
    EXPECT_EQ(ToChineseNumerals(2006), "二○○六");
    EXPECT_EQ(ToChineseNumerals(2017), "二○一七");
    EXPECT_EQ(ToChineseNumerals(-15), "-一五");
}
