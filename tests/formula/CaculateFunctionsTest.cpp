// The built-in functions: their results, result types, argument rules and errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <clocale>
#include <ctime>
#include <string>

#include "formula/Caculate.h"
#include "support/TempDir.h"

namespace {

// One row of a test table. Whether result is null decides how typeOrCode is read, so a row states
// either a value with its type or an error code, never both.
struct Case {
    const char* formula;
    const char* result;  // nullptr: the evaluation fails with code
    // With a result this is its type, 4 for numbers and 5 for texts in these tables; with a null
    // result it is the expected error code.
    int typeOrCode;
};

// Builds a new evaluator for the row, so no error code carries over from the row before. Results
// are compared as text, so "2" and "2.000000" differ. The EXPECT macros let the rest of a table
// run after a failing row.
void Check(const Case& c) {
    CCaculate calc;
    CString result;
    int type = 0;
    bool ok = calc.Evaluate(c.formula, result, type);
    // Tests the pointer, not the text: a row with "" expects success with an empty result, as
    // round(0.004, 2) does.
    if (c.result) {
        EXPECT_TRUE(ok) << c.formula << " code " << calc.GetErrorCode();
        EXPECT_EQ(result, CString(c.result)) << c.formula;
        EXPECT_EQ(type, c.typeOrCode) << c.formula;
    } else {
        EXPECT_FALSE(ok) << c.formula << " gave " << result;
        EXPECT_EQ(calc.GetErrorCode(), c.typeOrCode) << c.formula;
    }
}

}  // namespace

// A function hands its result on as text with six decimals, which shows in later arithmetic:
// arctg(1) becomes 0.785398, and times 4 that is 3.141592, not 3.141593. A value as small as
// 0.00000001 counts as zero for sign.
TEST(CaculateFunctions, Mathematics) {
    const Case cases[] = {
        {"abs(-2)", "2.000000", 4},      {"absz(-3)", "0.000000", 4},   {"absz(3)", "3.000000", 4},
        {"absf(-3)", "3.000000", 4},     {"absf(3)", "0.000000", 4},    {"sign(-5)", "-1.000000", 4},
        {"sign(0.00000001)", "0.000000", 4}, {"sqrt(16)", "4.000000", 4}, {"sqrt(-1)", nullptr, kCalcErrDomain},
        {"ln(-0.1)", nullptr, kCalcErrDomain},      {"log(100)", "2.000000", 4},   {"exp(0)", "1.000000", 4},
        {"ln(1)", "0.000000", 4},        {"cos(0)", "1.000000", 4},     {"tg(0)", "0.000000", 4},
        {"arctg(1)*4", "3.141592", 4},   {"arcsin(1)", "1.570796", 4},  {"arccos(1)", "0.000000", 4},
        {"int(-2.7)", "-2.000000", 4},   {"int(1e)", nullptr, kCalcErrTypeMismatch},     {"abs(\"x\")", nullptr, kCalcErrTypeMismatch},
        {"abs()", nullptr, kCalcErrTooFewArguments},         {"abs(1,2)", nullptr, kCalcErrTooManyArguments},    {"abs[-1]", "1.000000", 4},
        {"int(99999999999)", "-2147483648.000000", 4},
    };
    for (const Case& c : cases) Check(c);
}

// The untaken branch may hold 1/0 or be empty; the same content in the taken branch is an error.
// The chosen value keeps its own form and type, so 2 stays "2" and "b" stays a text.
TEST(CaculateFunctions, IifEvaluatesOnlyTheChosenBranch) {
    const Case cases[] = {
        {"iif(1, 2, 1/0)", "2", 4},     {"iif(0, 2, 1/0)", nullptr, kCalcErrDivideByZero}, {"iif(0, 2, \"b\")", "b", 5},
        {"iif(, 1, 2)", nullptr, kCalcErrTooFewArguments},  {"iif(\"a\", 1, 2)", nullptr, kCalcErrTypeMismatch}, {"iif(1, , 2)", nullptr, kCalcErrTooFewArguments},
        {"iif(0, , 2)", "2", 4},        {"iif(1, 2)", nullptr, kCalcErrTooFewArguments},     {"iif(1, 2, 3, 4)", nullptr, kCalcErrTooManyArguments},
        {"iif(0.00000001, 1, 2)", "2", 4}, {"iif(1>0, iif(0, 1, \"x,y\"), 3)", "x,y", 5},
        {"IIF(1, 2, 3)", nullptr, kCalcErrUnknownFunction},
    };
    for (const Case& c : cases) Check(c);
}

// After the value come the lower bounds, then equally many rates. caseif adds up the brackets:
// 1500 gives 500*0.05 + 1000*0.10 = 125, and 3000 gives 25 + 150 + 1000*0.15 = 325. Below the
// first bound the first rate applies to the negative difference: (300-500)*0.1 = -20. caseone
// returns just the rate of the bracket reached.
TEST(CaculateFunctions, RateBrackets) {
    const Case cases[] = {
        {"caseif()", "0", 4},
        {"caseif(5)", "5", 4},
        {"caseif(1.50)", "1.50", 4},
        {"caseif(5, 0)", nullptr, kCalcErrTooFewArguments},
        {"caseif(5, 0, 1)", "5.000000", 4},
        {"caseif(1500, 0, 500, 2000, 0.05, 0.10, 0.15)", "125.000000", 4},
        {"caseif(3000, 0, 500, 2000, 0.05, 0.10, 0.15)", "325.000000", 4},
        {"caseif(300, 500, 2000, 0.1, 0.2)", "-20.000000", 4},  // below the first bound
        {"caseone(1500, 0, 500, 2000, 0.05, 0.10, 0.15)", "0.100000", 4},
        {"caseone(100, 0, 500, 2000, 0.05, 0.10, 0.15)", "0.050000", 4},
        {"caseone(9999, 0, 500, 2000, 0.05, 0.10, 0.15)", "0.150000", 4},
        {"caseif(\"a\", 0, 1)", nullptr, kCalcErrTypeMismatch},
        {"caseif(1, \"a\", 1)", nullptr, kCalcErrTypeMismatch},
    };
    for (const Case& c : cases) Check(c);
}

// strrepl does not search the text it has inserted, so "aaa" with "a" replaced by "aa" ends at six
// letters. An omitted argument is an error where "" is accepted. len counts bytes, and like str it
// sees 1.50 as 1.5, while strrepl sees the number as written.
TEST(CaculateFunctions, Texts) {
    const Case cases[] = {
        {"strrepl(\"aaa\", \"a\", \"aa\")", "aaaaaa", 5},
        {"strrepl(1.50, \".\", \",\")", "1,50", 5},
        {"strrepl(\"abc\", , \"x\")", nullptr, kCalcErrTooFewArguments},
        {"strrepl(\"abc\", \"\", \"x\")", "abc", 5},
        {"formatcode(\"12\", 5)", "00012", 5},
        {"formatcode(\"12\", 5, \"*\")", "***12", 5},
        {"formatcode(\"12\", 2)", "12", 5},
        {"formatcode(\"123456\", 3)", nullptr, kCalcErrNumber},
        {"formatcode(\"12\", \"x\")", nullptr, kCalcErrTypeMismatch},
        {"formatcode(\"12\", 5, \"ab\")", nullptr, kCalcErrTypeMismatch},
        {"formatcode(\"12\", 5, )", nullptr, kCalcErrTooFewArguments},
        {"formatcode(\"12\")", nullptr, kCalcErrTooFewArguments},
        {"formatcode(\"12\", 5, \"*\", 1)", nullptr, kCalcErrTooManyArguments},
        {"len(0)", "0", 4},
        {"len(\"ab \")", "3", 4},
        {"len(1.50)", "3", 4},
        {"len(\"\xBC\xD7\xD2\xD2\")", "4", 4},
        {"val(\"12abc\")", "12", 4},
        {"val(\"abc\")", "", 4},
        {"val(007)", "7", 4},
        {"str(\"abcdef\", 2)", "cdef", 5},
        {"str(\"abcdef\", 2, 3)", "cde", 5},
        {"str(\"abcdef\", -1, 2)", "ab", 5},
        {"str(\"abcdef\", 2, -3)", "", 5},
        {"str(\"abc\", 5)", "", 5},
        {"str(1.50)", "1.5", 5},
        {"str(\"abc\", \"x\")", nullptr, kCalcErrTypeMismatch},
        {"str(\"abc\", 1, 2, 3)", nullptr, kCalcErrTooManyArguments},
        {"left(\"abc\", 5)", "abc", 5},
        {"left(\"abc\", 2)", "ab", 5},
        {"right(\"abc\", 2)", "bc", 5},
        {"right(\"abc\", -1)", "", 5},
        {"left(\"abc\")", "abc", 5},
        {"left(\"abc\", 1, 2)", nullptr, kCalcErrTooManyArguments},
        {"trim(\" a b \t\")", "a b", 5},
        {"triml(\" a \")", "a ", 5},
        {"trimr(\" a \v\")", " a", 5},
        {"trim(\"a\", \"b\")", nullptr, kCalcErrTooManyArguments},
    };
    for (const Case& c : cases) Check(c);
}

// 2.675 has no exact double and is stored slightly lower, yet must round up to 2.68. The second
// argument pads with zeros (3.1 becomes 3.10); a larger third one allows more decimals without
// padding, so 3.14159 gives 3.14 but 3.1 stays 3.1.
TEST(CaculateFunctions, Round) {
    const Case cases[] = {
        {"round(2.675, 2)", "2.68", 4},  {"round(3.1, 2)", "3.10", 4},    {"round(3.1)", "3", 4},
        {"round(3.14159, 0, 2)", "3.14", 4}, {"round(3.1, 0, 2)", "3.1", 4}, {"round(0.004, 2)", "", 4},
        {"round(-2.5)", "-3", 4},        {"round(1234567.891, 2)", "1234567.89", 4},
        {"round()", nullptr, kCalcErrTooFewArguments},       {"round(1, 2, 3, 4)", nullptr, kCalcErrTooManyArguments}, {"round(\"a\")", nullptr, kCalcErrTypeMismatch},
        {"round(1, 999999999)", nullptr, kCalcErrNumber},
    };
    for (const Case& c : cases) Check(c);
}

// Fractions are cut off, not rounded: day(2024.9, 2.2) means February 2024 and gives 29, and
// num(2017.9) spells 2017. changeday leaves out the day when given six digits instead of eight.
TEST(CaculateFunctions, DaysAndWords) {
    const Case cases[] = {
        {"day(2024, 2)", "29", 4},        {"day(2023, 2)", "28", 4},        {"day(2023, 13)", nullptr, kCalcErrMonthEndMonth},
        {"day(-1, 1)", nullptr, kCalcErrMonthEndYear},     {"day(2023)", nullptr, kCalcErrTooFewArguments},      {"day(\"a\", 1)", nullptr, kCalcErrTypeMismatch},
        {"day(2024.9, 2.2)", "29", 4},
        {"money(10.05)", "壹拾元零伍分", 5}, {"money(0)", "零元整", 5},      {"money(\"abc\")", "零元整", 5},
        {"num(2017.9)", "二○一七", 5},    {"changeday(20170105)", "2017年01月05日", 5},
        {"changeday(\"201701\")", "2017年01月", 5},
        {"money()", nullptr, kCalcErrTooFewArguments},
    };
    for (const Case& c : cases) Check(c);
}

namespace {

// Runs f with the time zone set to tz, then restores the previous zone.
template <class F>
void WithTimeZone(const char* tz, F f) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", tz, 1);
    // localtime_r need not reread TZ by itself, so the change is applied explicitly.
    tzset();
    f();
    // From here old only tells whether TZ existed; a variable that was unset is removed again, not
    // left empty.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace

TEST(CaculateFunctions, DateIsTheLocalDate) {
    // Fourteen hours east and twelve hours west of Greenwich: at any moment
    // at least one of the two local dates differs from the UTC date.
    int differing = 0;
    // POSIX zone strings reverse the sign: "XXX-14" is ahead of UTC and "YYY+12" behind it. At
    // 11:00 UTC they show 01:00 the next day and 23:00 the day before.
    for (const char* tz : {"XXX-14", "YYY+12"}) {
        WithTimeZone(tz, [&] {
            std::time_t now = std::time(nullptr);
            std::tm local{}, utc{};
            localtime_r(&now, &local);
            gmtime_r(&now, &utc);
            if (local.tm_mday != utc.tm_mday) ++differing;
            CString expected;
            // tm_year counts from 1900 and tm_mon from 0.
            expected.Format("%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            CCaculate calc;
            CString result;
            int type = 0;
            // A failed ASSERT returns from the lambda alone, so WithTimeZone still restores the
            // zone.
            ASSERT_TRUE(calc.Evaluate("date()", result, type));
            EXPECT_EQ(result, expected) << tz;
            EXPECT_EQ(type, 5);
            // With a selector the answer is a number without leading zeros: 0 gives the year, 1
            // the month and 7 the day.
            ASSERT_TRUE(calc.Evaluate("date(1)", result, type));
            EXPECT_EQ(result, CString(std::to_string(local.tm_mon + 1)));
            EXPECT_EQ(type, 4);
            ASSERT_TRUE(calc.Evaluate("date(0)", result, type));
            EXPECT_EQ(result, CString(std::to_string(local.tm_year + 1900)));
            ASSERT_TRUE(calc.Evaluate("date(7)", result, type));
            EXPECT_EQ(result, CString(std::to_string(local.tm_mday)));
        });
    }
    // Confirms that the loop could tell local from UTC dates at the moment it ran.
    EXPECT_GE(differing, 1);
    Check({"date(1, 2)", nullptr, kCalcErrTooManyArguments});
    Check({"date(\"x\")", nullptr, kCalcErrTypeMismatch});
    CCaculate calc;
    CString result;
    int type = 0;
    // Blanks between the brackets count as no argument, so this gives the eight-digit form.
    ASSERT_TRUE(calc.Evaluate("date( )", result, type));
    EXPECT_EQ(result.GetLength(), 8);
}

TEST(CaculateFunctions, NumbersDoNotFollowTheCLocale) {
    // The window toolkit adopts the user's locale; formula values keep the point.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the returned string.
    std::string saved = old ? old : "C";
    vxtest::TempDir dir;
    // A null return leaves the current locale unchanged; the locale is then built in the temporary
    // directory.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no locale with a comma decimal point";
        // glibc looks for locales in LOCPATH. It is needed just while loading, so it is removed
        // right after.
        setenv("LOCPATH", dir.path().c_str(), 1);
        bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        unsetenv("LOCPATH");
        if (!ok) GTEST_SKIP() << "no locale with a comma decimal point";
    }
    // Under this locale the C library expects a comma: strtod would stop at the point and read 1.5
    // as 1, and printf would write 2,5.
    Check({"1.5+1", "2.5", 4});
    Check({"abs(-1.5)", "1.500000", 4});
    Check({"val(\" +2.5\")*2", "5", 4});
    Check({"caseif(1500, 0, 500, 2000, 0.05, 0.10, 0.15)", "125.000000", 4});
    // The locale belongs to the whole process, so later tests would inherit it. Failed checks
    // above do not return early and still reach this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}
