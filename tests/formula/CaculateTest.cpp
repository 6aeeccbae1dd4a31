// The evaluator core: values and types, operators and their precedence,
// number writing, errors with their messages, script features, arguments and
// nested evaluation through a subclass.
#include "formula/Caculate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

struct Outcome {
    bool ok = false;
    CString result;
    int type = 0;
    int code = 0;
    CString message;
    CString note;
    int label = 0;
};

Outcome RunOn(CCaculate& calc, const CString& formula) {
    Outcome o;
    o.ok = calc.Evaluate(formula, o.result, o.type);
    int position = 0;
    calc.GetErrorMessage(o.code, o.message, position);
    o.note = calc.GetNote();
    o.label = calc.m_nLineLabel;
    return o;
}

Outcome Eval(const CString& formula, bool script = false) {
    CCaculate calc;
    calc.m_bScriptMode = script;
    return RunOn(calc, formula);
}

struct ValueCase {
    const char* formula;
    const char* result;
    int type;
};

struct ErrorCase {
    const char* formula;
    int code;
};

}  // namespace

TEST(Caculate, OperatorsGiveSixDecimalTexts) {
    const ValueCase cases[] = {
        {"1-1", "", 4},
        {"1=1", "1", 4},
        {"1=2", "", 4},
        {"\"a\"=\"a\"", "1", 4},
        {"\"a\"=\"b\"", "0", 4},
        {"1/3", "0.333333", 4},
        {"1/3*3", "0.999999", 4},
        {"2^3^2", "512", 4},
        {"-2^2", "4", 4},
        {"2^-1", "0.5", 4},
        {"5%2", "1", 4},
        {"-7%2", "-1", 4},
        {"7.9%2.5", "1", 4},
        {"0^2", "", 4},
        {"1.50", "1.50", 4},
        {"007", "007", 4},
        {"1.50+0", "1.5", 4},
        {"abc", "abc", 5},
        {"date", "date", 5},
        {"\"x\"+1", "x1", 5},
        {"\"ab\"-\"cd\"", "ab-cd", 5},
        {"(1+2]", "3", 4},
        {"[1+2)*2", "6", 4},
        {"1 && 2 || 0", "1", 4},
        {"0 || 1 && 0", "", 4},   // one level, left to right
        {"1e5", "1e5", 5},
        {"12abc", "12abc", 5},
        {"1 2", "1", 4},
        {"1 +", "1", 4},          // a missing operand reads as 0
        {"", "", 4},
        {"   ", "", 4},
        {"1+2*3-4/2", "5", 4},
        {"3 < 2 < 1", "1", 4},    // (3 < 2) gives 0, and 0 < 1
        {"!0", "1", 4},
        {"!5", "", 4},
        {"+1.50", "1.5", 4},
        {"\"b\">\"a\"", "1", 4},
        {"\"ab\"<\"abc\"", "1", 4},
        {"\"\xB0\xA1\">\"z\"", "1", 4},  // bytes compare unsigned
        {"10^400", "", 4},                 // not finite: written as the empty text
        {"(-8)^(1/3)", "", 4},
        {"1234567.1234567*1", "1234567.123457", 4},
        {"1.00000001>=1", "1", 4},
        {"1.00000001>1", "", 4},
        {"1.00000001=1", "1", 4},
        {"1.00000001<=1", "", 4},
        // 亅 (81 7C) and 乛 (81 5E) end in bytes that look like "|" and "^":
        // the tokenizer walks characters, so both stay inside the word.
        {"\x81\x7C\x81\x5E", "\x81\x7C\x81\x5E", 5},
        {"12\x81\x7C+1", "12\x81\x7C" "1", 5},
    };
    for (const ValueCase& c : cases) {
        Outcome o = Eval(c.formula);
        EXPECT_TRUE(o.ok) << c.formula << " code " << o.code;
        EXPECT_EQ(o.result, CString(c.result)) << c.formula;
        EXPECT_EQ(o.type, c.type) << c.formula;
    }
}

TEST(Caculate, ErrorCodes) {
    const ErrorCase cases[] = {
        {"(1+2", kCalcErrBracket},     {"1+2)", kCalcErrBracket},        {"(1 \")\"", kCalcErrBracket},   {"5%1", kCalcErrDivideByZero},     {"5%0.5", kCalcErrDivideByZero},
        {"1/0", kCalcErrDivideByZero},      {"1/\"x\"", kCalcErrDivideByZero},     {"1/0.00000001", kCalcErrDivideByZero}, {"#a.b", kCalcErrNameChar},  {"a(1)", kCalcErrUnknownFunction},
        {"\xD6\xD0(1)", kCalcErrNameChar}, {"abs(1", kCalcErrNoClosingBracket},    {"#a", kCalcErrUnknownVariable},         {"nope(1)", kCalcErrUnknownFunction}, {"IIF(1,2,3)", kCalcErrUnknownFunction},
        {"--1", kCalcErrSymbol},      {"1 == 1", kCalcErrSymbol},      {"*2", kCalcErrSymbol},         {"()", kCalcErrSymbol},      {"1 & 2", kCalcErrOperator},
        {"1 | 2", kCalcErrOperator},    {"0^0", kCalcErrPower},        {"0.00000001^0", kCalcErrPower}, {"abs()", kCalcErrTooFewArguments}, {"abs(1,2)", kCalcErrTooManyArguments},
        {"\"abc", kCalcErrUnpairedQuote},   {"\"x\"*2", kCalcErrTypeMismatch},    {"\"x\"&&1", kCalcErrTypeMismatch},  {"-\"x\"", kCalcErrTypeMismatch}, {"sqrt(-1)", kCalcErrDomain},
        {"day(-1,1)", kCalcErrMonthEndYear}, {"day(2023,13)", kCalcErrMonthEndMonth},
    };
    for (const ErrorCase& c : cases) {
        Outcome o = Eval(c.formula);
        EXPECT_FALSE(o.ok) << c.formula;
        EXPECT_EQ(o.code, c.code) << c.formula;
    }
}

TEST(Caculate, ErrorMessagesCarryTheTokenInError) {
    const struct {
        const char* formula;
        int code;
        const char* message;
    } cases[] = {
        {"(1+2", kCalcErrBracket, "括号出错！"},
        {"5%1+2", kCalcErrDivideByZero, "+：除数为零！"},
        {"formatcode(\"123456\", 3)", kCalcErrNumber, "formatcode(\"123456\", 3)：数字出错！"},
        {"#a.b", kCalcErrNameChar, "#a.b：函数名或变量名中有非法字符！"},
        {"abs(1", kCalcErrNoClosingBracket, "abs(1：函数无右括号！"},
        {"#a", kCalcErrUnknownVariable, "#a：变量名出错！"},
        {"nope(1)", kCalcErrUnknownFunction, "nope(1)：函数名出错！"},
        {"--1", kCalcErrSymbol, "-：符号出错！"},
        {"1 & 2", kCalcErrOperator, "&：运算符号出错！"},
        {"0^0", kCalcErrPower, "幂运算出错！"},
        {"abs()", kCalcErrTooFewArguments, "abs()：函数参数数目过少！"},
        {"abs(1,2)", kCalcErrTooManyArguments, "abs(1,2)：函数参数数目过多！"},
        {"\"abc", kCalcErrUnpairedQuote, "引号不配对！"},
        {"\"x\"*2", kCalcErrTypeMismatch, "数据类型不匹配！"},
        {"sqrt(-1)", kCalcErrDomain, "sqrt(-1)：数学函数的定义域出错！"},
        {"day(-1,1)", kCalcErrMonthEndYear, "day(-1,1)：取月末日函数据的年参数出错！"},
        {"day(2023,13)", kCalcErrMonthEndMonth, "day(2023,13)：取月末日函数据的月参数出错！"},
        // An error inside an argument names the token inside the argument.
        {"iif(0, 1, #zz)", kCalcErrUnknownVariable, "#zz：变量名出错！"},
        // An argument that fails with no token of its own keeps the call's.
        {"iif(0, 2, 1/0)", kCalcErrDivideByZero, "iif(0, 2, 1/0)：除数为零！"},
    };
    for (const auto& c : cases) {
        Outcome o = Eval(c.formula);
        EXPECT_FALSE(o.ok) << c.formula;
        EXPECT_EQ(o.code, c.code) << c.formula;
        EXPECT_EQ(o.message, CString(c.message)) << c.formula;
    }
    // The texts are code page 936 bytes.
    Outcome o = Eval("1/0");
    EXPECT_EQ(o.message, CString("\xB3\xFD\xCA\xFD\xCE\xAA\xC1\xE3\xA3\xA1"));
}

TEST(Caculate, ErrorPositionAndCodeZero) {
    CCaculate calc;
    CString result, message;
    int type = 0, code = 0, position = -1;
    EXPECT_FALSE(calc.Evaluate("1+#ab*2", result, type));
    EXPECT_TRUE(calc.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, kCalcErrUnknownVariable);
    EXPECT_EQ(position, 5);  // just after the token in error

    EXPECT_TRUE(calc.Evaluate("1+x", result, type));
    EXPECT_FALSE(calc.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(message, CString(""));  // the context alone: the end of the formula

    // A number read after the last name leaves that name as the context.
    EXPECT_TRUE(calc.Evaluate("x 1", result, type));
    EXPECT_FALSE(calc.GetErrorMessage(code, message, position));
    EXPECT_EQ(message, CString("x"));
    calc.SetErrorCode(-99);  // a code without a message: the prefix alone
    EXPECT_TRUE(calc.GetErrorMessage(code, message, position));
    EXPECT_EQ(message, CString("x："));
    EXPECT_EQ(position, 3);
    calc.SetErrorCode(7);  // not an error, yet not 0 either
    EXPECT_FALSE(calc.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(message, CString("x："));
    EXPECT_EQ(position, 0);
}

TEST(Caculate, EvaluateNumber) {
    CCaculate calc;
    double v = -1;
    EXPECT_TRUE(calc.EvaluateNumber("1/4", v));
    EXPECT_DOUBLE_EQ(v, 0.25);
    EXPECT_TRUE(calc.EvaluateNumber("1-1", v));
    EXPECT_DOUBLE_EQ(v, 0.0);
    v = -1;
    EXPECT_FALSE(calc.EvaluateNumber("abc", v));
    EXPECT_EQ(calc.GetErrorCode(), kCalcErrTypeMismatch);
    EXPECT_EQ(v, 0.0);  // never a value left from before
    v = -1;
    EXPECT_FALSE(calc.EvaluateNumber("1/0", v));
    EXPECT_EQ(v, 0.0);
    calc.m_bScriptMode = 1;
    EXPECT_FALSE(calc.EvaluateNumber("// nothing", v));
    EXPECT_EQ(calc.GetErrorCode(), kCalcErrTypeMismatch);
}

// ReadNumber reads plain decimals without the C library; every text must give
// exactly the double "%lf" gives, bit for bit: the edges of the quick reading
// (2^53, 22 decimals, 19 digits, leading zeros, an exponent or "0x" after the
// digits, a second point, a sign alone) and many random decimals.
TEST(Caculate, ReadNumberIsTheCLibrarysReading) {
    auto library = [](const std::string& text) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        return end == text.c_str() ? 0.0 : v;
    };
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const char* const edges[] = {
        "0", "-0", "0.", ".5", "-.5", "1.", "-", ".", "-.", "", "1.5.3", "12abc", "3 4", "1e5", "1.5E-3", "0x1A",
        "-0x10", "1p3", "9007199254740992", "9007199254740993", "900719925474099.3", "-9007199254740993.25",
        "0.1234567890123456789012", "0.12345678901234567890123", "1234567890123456789", "12345678901234567890",
        "00000000000000000000000001.5", "0.0000000000000000000001", "0.00000000000000000000001",
        "1234.560000", "-1234.5678", "99999999.999999", "0.1", "0.2", "0.3", "2.675", "1.005", "inf", "nan",
    };
    for (const char* text : edges)
        EXPECT_TRUE(same(CCaculate::ReadNumber(text), library(text))) << text;
    unsigned seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int k = 0; k < 200000; ++k) {
        std::string text = next() % 4 == 0 ? "-" : "";
        const int whole = static_cast<int>(next() % 12), part = static_cast<int>(next() % 12);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + (next() >> 8) % 10);
        if (part > 0 || whole == 0) text += '.';
        for (int d = 0; d < part; ++d) text += static_cast<char>('0' + (next() >> 8) % 10);
        EXPECT_TRUE(same(CCaculate::ReadNumber(text), library(text))) << text;
    }
}

TEST(Caculate, ScriptMode) {
    const struct {
        const char* formula;
        const char* result;
        int type;
        const char* note;
        int label;
    } cases[] = {
        {"1+2 //sum", "3", 4, "", 0},
        {"\"a//b\"+\"c\"", "a//bc", 5, "", 0},
        {"1/*x*/+2", "3", 4, "", 0},
        {"1+2 /* open", "3", 4, "", 0},
        {"{monthly total}1+2", "3", 4, "monthly total", 0},
        {"{a}1{b}+2", "3", 4, "b", 0},
        {"\"{x}\"+1", "{x}1", 5, "", 0},
        {"\"/*x*/\"+1", "/*x*/1", 5, "", 0},
        {"12: 3*4", "12", 4, "", 12},
        {"  7:1", "1", 4, "", 7},
        {"123: 3", "123:", 5, "", 0},  // at most two digits: "123:" stays, a text
        {"5:{only a note}", "", 100, "only a note", 5},
        {"//all comment", "", 100, "", 0},
        {"1 {open note", "1", 4, "open note", 0},
        // 亄 is 81 7B (a trail byte that looks like "{"): no note starts inside it.
        {"\"\x81\x7B\"+1", "\x81\x7B" "1", 5, "", 0},
    };
    for (const auto& c : cases) {
        Outcome o = Eval(c.formula, true);
        EXPECT_TRUE(o.ok) << c.formula << " code " << o.code;
        EXPECT_EQ(o.result, CString(c.result)) << c.formula;
        EXPECT_EQ(o.type, c.type) << c.formula;
        EXPECT_EQ(o.note, CString(c.note)) << c.formula;
        EXPECT_EQ(o.label, c.label) << c.formula;
    }
    // Formulas kept in tables run over several lines: a line break ends a
    // number or a name like a blank.
    const struct {
        const char* formula;
        const char* result;
        int type;
    } lines[] = {
        {"{total}\r\n1+2\r\n// of both\r\n", "3", 4},
        {"2\n*3", "6", 4},
        {"abc\r\n", "abc", 5},
        {"abs(-1)\r\n+1", "2", 4},
    };
    for (const auto& c : lines) {
        Outcome o = Eval(c.formula, true);
        EXPECT_TRUE(o.ok) << c.formula << " code " << o.code;
        EXPECT_EQ(o.result, CString(c.result)) << c.formula;
        EXPECT_EQ(o.type, c.type) << c.formula;
    }
    EXPECT_EQ(Eval("1+#a\r\n", true).code, kCalcErrUnknownVariable);  // the name is #a, not "#a" and a line break

    // The parsed texts themselves.
    CCaculate calc;
    CString f = "{a}1{b}+2";
    ASSERT_TRUE(calc.StripBlock(f, 1));
    EXPECT_EQ(f, CString("1+2"));
    EXPECT_EQ(calc.GetNote(), CString("b"));
    f = "12: 3*4";
    EXPECT_EQ(calc.TakeLineLabel(f), 12);
    EXPECT_EQ(f, CString(" 3*4"));

    for (const char* bad : {"\"a//b", "\"a/*b", "\"a{b"}) {
        Outcome o = Eval(bad, true);
        EXPECT_FALSE(o.ok) << bad;
        EXPECT_EQ(o.code, kCalcErrUnpairedQuote) << bad;
    }
    // An evaluator used again: the unclosed quote is not blamed on a token
    // of the formula before.
    CCaculate reused;
    reused.m_bScriptMode = 1;
    EXPECT_EQ(RunOn(reused, "abs(1,2)").code, kCalcErrTooManyArguments);
    Outcome again = RunOn(reused, "\"a//b");
    EXPECT_EQ(again.code, kCalcErrUnpairedQuote);
    EXPECT_EQ(again.message, CString("引号不配对！"));

    // Without script mode a comment is two divisions.
    EXPECT_EQ(Eval("1+2 //sum").code, kCalcErrSymbol);
}

TEST(Caculate, LabelFilterSkipsOtherLines) {
    CCaculate calc;
    calc.m_bScriptMode = 1;
    calc.m_bLabelFilter = 1;
    calc.m_nWantedLabel = 3;
    Outcome o = RunOn(calc, "2: 1+1");
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.result, CString(""));
    EXPECT_EQ(o.type, 4);
    EXPECT_EQ(o.label, 2);
    o = RunOn(calc, "2: 1+");  // skipped lines are not parsed
    EXPECT_TRUE(o.ok);
    o = RunOn(calc, "3: 1+1");
    EXPECT_EQ(o.result, CString("2"));
}

TEST(Caculate, ArgumentSplitting) {
    const CString args = "a, \"b,c\" ,f(1,2),[x,y],";
    EXPECT_EQ(CCaculate::CountArguments(args), 5);
    int start = 0, end = 0;
    EXPECT_EQ(CCaculate::GetArgument(args, 1, start, end), CString(" \"b,c\" "));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 9);
    EXPECT_EQ(CCaculate::GetArgument(args, 3), CString("[x,y]"));
    EXPECT_EQ(CCaculate::GetArgument(args, 4), CString(""));
    EXPECT_EQ(CCaculate::GetArgument(args, 5, start, end), CString(""));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(CCaculate::CountArguments(" \t\r\n"), 0);
    EXPECT_EQ(CCaculate::CountArguments(""), 0);
    // 乕 is 81 5B: its trail byte is no bracket.
    EXPECT_EQ(CCaculate::CountArguments("\x81\x5B,1"), 2);

    CCaculate calc;
    EXPECT_TRUE(calc.CheckArgumentRange("1,2", 1, 3));
    EXPECT_FALSE(calc.CheckArgumentRange("1,2,3,4", 1, 3));
    EXPECT_EQ(calc.GetErrorCode(), kCalcErrTooManyArguments);
    EXPECT_FALSE(calc.CheckArgumentCount("1", 2));
    EXPECT_EQ(calc.GetErrorCode(), kCalcErrTooFewArguments);
    CString value;
    int type = 0;
    EXPECT_TRUE(calc.EvaluateArgument("1, 2+3", 1, value, &type));
    EXPECT_EQ(value, CString("5"));
}

// A subclass with a context of its own, as the accounting evaluator has.
class CTestCaculate : public CCaculate {
    DECLARE_DYNCREATE(CTestCaculate)

public:
    std::map<std::string, std::string> m_vars;
    static int s_created;
    CTestCaculate() { ++s_created; }

    bool GetVariable(const CString& name, CString& result, int& type) override {
        auto it = m_vars.find(name.str());
        if (it == m_vars.end()) return CCaculate::GetVariable(name, result, type);
        // A variable's formula is evaluated nested, in script mode.
        return EvaluateNested(CString(it->second), result, &type, false, true);
    }
    bool CallFunction(const CString& name, const CString& args, CString& result, int& type) override {
        if (name == "twice") {
            CString v;
            if (!CheckArgumentCount(args, 1) || !EvaluateNested(args, v, nullptr, true, false)) return false;
            result = FormatFixed6(2 * ReadNumber(v.str()));
            type = 4;
            return true;
        }
        if (name == "whole") {  // truncates its argument, as a module function does
            double v = 0;
            if (!CheckArgumentCount(args, 1) || !EvaluateNestedNumber(args, v)) return false;
            result.Format("%d", TruncToInt32(v));
            type = 4;
            return true;
        }
        if (name == "sum") {  // every argument in one fresh evaluator
            std::unique_ptr<CCaculate> fresh = CreateNested();
            if (!fresh) return false;
            double total = 0;
            for (int i = 0; i < CountArguments(args); ++i) {
                double v = 0;
                if (!fresh->EvaluateNumber(GetArgument(args, i), v)) {
                    TakeErrorFrom(*fresh);
                    return false;
                }
                total += v;
            }
            result = FormatFixed6(total);
            type = 4;
            return true;
        }
        if (name == "refuse") {
            SetErrorCode(kCalcErrTypeMismatch);
            return false;
        }
        return CCaculate::CallFunction(name, args, result, type);
    }
    void CopyContextTo(CCaculate& other) override {
        if (auto* o = dynamic_cast<CTestCaculate*>(&other)) o->m_vars = m_vars;
    }
};
IMPLEMENT_DYNCREATE(CTestCaculate, CCaculate)
int CTestCaculate::s_created = 0;

TEST(Caculate, NestedEvaluationsRunInTheSubclassWithItsContext) {
    CTestCaculate calc;
    calc.m_vars["#x"] = "{five}5 // comment";
    calc.m_vars["#y"] = "#x*2";
    calc.m_vars["#self"] = "#self+1";
    CTestCaculate::s_created = 0;
    Outcome o = RunOn(calc, "abs(#y)+twice(#x)");
    EXPECT_TRUE(o.ok) << o.code;
    EXPECT_EQ(o.result, CString("20"));
    EXPECT_GT(CTestCaculate::s_created, 0);

    o = RunOn(calc, "iif(1, #x, #missing)");
    EXPECT_EQ(o.result, CString("5"));
    o = RunOn(calc, "twice(#missing)");
    EXPECT_EQ(o.code, kCalcErrUnknownVariable);
    EXPECT_EQ(o.message, CString("#missing：变量名出错！"));
    o = RunOn(calc, "refuse(1)");
    EXPECT_EQ(o.code, kCalcErrTypeMismatch);
    o = RunOn(calc, "unknown(1)");
    EXPECT_EQ(o.code, kCalcErrUnknownFunction);
    // A variable that uses itself ends at the nesting limit.
    o = RunOn(calc, "#self");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.code, kCalcErrBracket);

    // A failing variable hands back its note; its own token is the context.
    calc.m_vars["#bad"] = "{why}1/0";
    o = RunOn(calc, "1+#bad");
    EXPECT_EQ(o.code, kCalcErrDivideByZero);
    EXPECT_EQ(o.note, CString("why"));
    EXPECT_EQ(o.message, CString("#bad：除数为零！"));
}

TEST(Caculate, NestedNumbersAndSharedFreshEvaluators) {
    CTestCaculate calc;
    calc.m_vars["#x"] = "5";
    calc.m_vars["#loop"] = "sum(1, #loop)";
    const struct {
        const char* formula;
        const char* result;  // nullptr: fails with code
        int code;
    } cases[] = {
        {"whole(2.9999999)", "2", 0},  // not rounded to 3 on the way
        {"whole(-7/2)", "-3", 0},
        {"whole(\"a\")", nullptr, kCalcErrTypeMismatch},
        {"whole(#missing)", nullptr, kCalcErrUnknownVariable},
        {"sum(1, #x, 2)", "8.000000", 0},  // the context reaches the shared evaluator
        {"sum(1, 2/0)", nullptr, kCalcErrDivideByZero},
        {"#loop", nullptr, kCalcErrBracket},
    };
    for (const auto& c : cases) {
        Outcome o = RunOn(calc, c.formula);
        EXPECT_EQ(o.ok, c.result != nullptr) << c.formula;
        if (c.result)
            EXPECT_EQ(o.result, CString(c.result)) << c.formula;
        else
            EXPECT_EQ(o.code, c.code) << c.formula;
    }
}
