// Formulas come from users and from report files of other firms: whatever
// the text, the evaluator gives a value or an error code, in bounded time and
// memory. The same inputs seed the fuzz target.
#include <gtest/gtest.h>

#include <string>

#include "formula/Caculate.h"

namespace {

std::string Repeat(const std::string& s, size_t n) {
    std::string r;
    r.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) r += s;
    return r;
}

struct Hostile {
    std::string formula;
    int code;  // 0: any outcome is fine as long as it ends
};

std::vector<Hostile> HostileFormulas() {
    const size_t deep = 100000;
    return {
        {Repeat("(", deep) + "1" + Repeat(")", deep), kCalcErrBracket},
        {Repeat("[", deep), kCalcErrBracket},
        {Repeat("abs(", 5000) + "1" + Repeat(")", 5000), kCalcErrBracket},
        {Repeat("iif(1,", 300) + "1" + Repeat(",0)", 300), kCalcErrBracket},
        {Repeat("-(", 1000) + "1" + Repeat(")", 1000), kCalcErrBracket},
        {"1" + Repeat("+1", CCaculate::kMaxFormulaLength / 2), kCalcErrNumber},
        {Repeat("2^", 50000) + "1", 0},
        {Repeat("1+", 50000), 0},
        {Repeat("\"ab\"+", 40000) + "1", 0},
        {Repeat("!", 1000) + "1", kCalcErrSymbol},
        {"formatcode(\"1\", 2147483647)", kCalcErrNumber},
        {"formatcode(\"1\", -5)", kCalcErrNumber},
        {"round(1, 2147483647)", kCalcErrNumber},
        {"round(1, -2147483647, -2147483647)", 0},
        {"strrepl(strrepl(strrepl(\"" + std::string(100, 'a') + "\", \"a\", \"" + std::string(100, 'a') +
             "\"), \"a\", \"" + std::string(100, 'a') + "\"), \"a\", \"" + std::string(100, 'a') + "\")",
         kCalcErrNumber},
        {Repeat("strrepl(\"" + std::string(1000, 'x') + "\", \"x\", \"" + std::string(500, 'y') + "\")+", 20) + "1", kCalcErrNumber},
        {"-2147483648.5 % -1.5", 0},
        {"9e999999 % 3", 0},
        {"int(1e400)+sqrt(-0.0000001)+ln(0)+ctg(0)+exp(1000)", 0},
        {"str(\"abc\", 2147483647, 2147483647)", 0},
        {"str(\"abc\", -2147483648, 99999999999999)", 0},
        {"left(\"\xB0\xA1\", 1)", 0},
        {"caseif(" + Repeat("1,", 20000) + "1)", 0},
        {"money(1e300)+num(-1e300)+changeday(\"1\")+changeday(\"\")", 0},
        {"day(2147483647, 2)+day(0, 1)", 0},
        {std::string("1+\0+2", 5), 0},
        {"\xFF", 0},
        {"abs(\xFF", kCalcErrNoClosingBracket},
        {"\"\xFF", kCalcErrUnpairedQuote},
        {"#\xFF", kCalcErrNameChar},
        {"a(\"(\")", kCalcErrUnknownFunction},
        {"(((", kCalcErrBracket},
        {")))", kCalcErrBracket},
        {"{{{", 0},
        {"1/*/", 0},
        {"//", 0},
        {"99:", 0},
        {"0x10+1", 0},
        {"inf+nan", 0},
        {"val(\"nan\")+val(\"inf\")+val(\"-inf\")+val(\"0x1p3\")", 0},
        {"1 >= \"a\" <= 2 != 3 = 4 < 5 > 6 && 7 || 8", 0},
    };
}

}  // namespace

TEST(CaculateRobustness, HostileFormulasEndWithAValueOrAnErrorCode) {
    for (bool script : {false, true}) {
        for (const Hostile& h : HostileFormulas()) {
            CCaculate calc;
            calc.m_bScriptMode = script;
            CString result;
            int type = 0;
            // A hang shows as the test's timeout; how long these take is measured in bench/formula.
            bool ok = calc.Evaluate(CString(h.formula), result, type);
            std::string head = h.formula.substr(0, 40);
            if (ok) {
                EXPECT_LE(result.GetLength(), CCaculate::kMaxValueLength) << head;
                EXPECT_TRUE(type == 4 || type == 5 || type == 100) << head;
            } else {
                EXPECT_LE(calc.GetErrorCode(), kCalcErrBracket) << head;
                EXPECT_GE(calc.GetErrorCode(), kCalcErrMonthEndMonth) << head;
            }
            if (h.code != 0 && !script) {
                EXPECT_FALSE(ok) << head;
                EXPECT_EQ(calc.GetErrorCode(), h.code) << head;
            }
            int code = 0, position = 0;
            CString message;
            calc.GetErrorMessage(code, message, position);
            EXPECT_GE(position, 0);
        }
    }
}

TEST(CaculateRobustness, ModRemainderAtTheIntLimits) {
    // The truncated operands of "%" can be the int minimum and -1: no trap.
    CCaculate calc;
    CString result;
    int type = 0;
    ASSERT_TRUE(calc.Evaluate("-2147483648.5 % -1.5", result, type));
    EXPECT_EQ(result, CString(""));
    ASSERT_TRUE(calc.Evaluate("2147483647 % 2", result, type));
    EXPECT_EQ(result, CString("1"));
    // An operand beyond the int range is a number error, not the remainder of the int minimum.
    struct Case {
        const char* formula;
        int code;  // 0: the result below
        const char* result;
    };
    const Case cases[] = {
        {"10^300%7", kCalcErrNumber, ""},  // gave -2
        {"7%10^300", kCalcErrNumber, ""},
        {"-2147483649%7", kCalcErrNumber, ""},
        {"10^400", 0, ""},    // an overflowing power alone stays the empty text
        {"10^400%7", 0, ""},  // and reads as 0
        {"-2147483648.9%7", 0, "-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const bool ok = calc.Evaluate(c.formula, result, type);
        EXPECT_EQ(ok, c.code == 0);
        if (ok) EXPECT_EQ(result, CString(c.result));
        else EXPECT_EQ(calc.GetErrorCode(), c.code);
    }
}
