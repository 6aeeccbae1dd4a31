// The built-in functions of CCaculate: conditions, rate brackets, text
// handling, rounding, today's date, month lengths, money words and the
// elementary mathematics. Each function receives its raw argument text and
// evaluates the arguments it needs, one at a time, each in a fresh evaluator
// (EvaluateNested), so a branch that is not taken is never evaluated.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "core/util/DateHelpers.h"
#include "core/util/MoneyWords.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "formula/Caculate.h"

namespace {

// A condition this close to zero counts as false in iif, so the tiny remainder of a sum such as
// 0.1+0.2-0.3 does not select the true branch.
constexpr double kZero = 1e-7;
// Decimals beyond this many are all zeros for any double; more would only
// make a round() result as long as the user asks.
constexpr int kMaxRoundDecimals = 1100;

using Spans = std::vector<std::pair<size_t, size_t>>;

// kNone stands for a name that was not found and must stay out of the name table.
enum Builtin {
    kAbs, kAbsz, kAbsf, kSign, kSqrt, kExp, kLn, kLog, kSin, kCos, kTg, kCtg, kArcsin, kArccos, kArctg, kInt,
    kIif, kCaseif, kCaseone, kStrrepl, kFormatcode, kRound, kLen, kVal, kStr, kLeft, kRight, kTrim, kTriml,
    kTrimr, kDate, kDay, kMoney, kNum, kChangeday, kNone
};

struct BuiltinName {
    const char* name;
    Builtin id;
};

// A new function needs an id, a row here and a case of its own. An id without a case in
// CallBuiltin reaches FuncMath, and without one there its result is 0.
constexpr BuiltinName kBuiltins[] = {
    {"abs", kAbs},       {"absz", kAbsz},       {"absf", kAbsf},     {"sign", kSign},       {"sqrt", kSqrt},
    {"exp", kExp},       {"ln", kLn},           {"log", kLog},       {"sin", kSin},         {"cos", kCos},
    {"tg", kTg},         {"ctg", kCtg},         {"arcsin", kArcsin}, {"arccos", kArccos},   {"arctg", kArctg},
    {"int", kInt},       {"iif", kIif},         {"caseif", kCaseif}, {"caseone", kCaseone}, {"strrepl", kStrrepl},
    {"formatcode", kFormatcode}, {"round", kRound}, {"len", kLen},   {"val", kVal},         {"str", kStr},
    {"left", kLeft},     {"right", kRight},     {"trim", kTrim},     {"triml", kTriml},     {"trimr", kTrimr},
    {"date", kDate},     {"day", kDay},         {"money", kMoney},   {"num", kNum},         {"changeday", kChangeday},
};

Builtin FindBuiltin(std::string_view name) {
    // Names are compared exactly, case included.
    for (const BuiltinName& b : kBuiltins)
        if (name == b.name) return b.id;
    return kNone;
}

// Returns a view into args, which must outlive it. An argument past the end gives an empty view,
// so callers can treat it like a blank one.
std::string_view ArgText(std::string_view args, const Spans& spans, size_t n) {
    if (n >= spans.size()) return std::string_view();
    return args.substr(spans[n].first, spans[n].second - spans[n].first);
}

// A number text read and written back as a plain number: 1.50 gives 1.5, 0 the empty text.
CString Normalised(const CString& text) { return FormatPlainNumber(CCaculate::ReadNumber(text.str())); }

// Non-overlapping occurrences of what in text, left to right.
size_t CountOccurrences(const std::string& text, const std::string& what) {
    // The searched text must not be empty: the position would never advance and the loop would not
    // end. FuncStrRepl returns before calling in that case. "aa" is counted once in "aaa".
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

}  // namespace

// Reads a leading integer and ignores what follows: "12.9" gives 12, and a text without a leading
// number gives 0. Values beyond the int range are held at its limits instead of wrapping.
int CCaculate::ReadInt(std::string_view text) {
    // strtol needs a terminated string, which a view does not promise, so at most 64 bytes are
    // copied.
    std::string z(text.substr(0, 64));
    const char* b = z.c_str();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(b, &end, 10);
    if (end == b) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool CCaculate::EvaluateArgumentText(std::string_view raw, CString& result, int& type) {
    return EvaluateNested(CString(raw), result, &type, false, false);
}

// Accepts only a result of number type; a text result is a type mismatch even if it looks like a
// number. The optional text receives the result as written, for callers that read it as an integer
// or pass it on unchanged.
bool CCaculate::EvaluateNumberArgument(std::string_view raw, double& value, CString* text) {
    CString result;
    int type = kValueNumber;
    if (!EvaluateArgumentText(raw, result, type)) return false;
    if (type != kValueNumber) return Fail(kCalcErrTypeMismatch);
    value = ReadNumber(result.str());
    if (text) *text = std::move(result);
    return true;
}

// Evaluates every argument from index first onwards and stops at the first failure, leaving only
// the values read so far. FuncCase starts at 1 because it has already evaluated its first
// argument.
bool CCaculate::EvaluateNumberArguments(const CString& args, std::vector<double>& values, size_t first) {
    Spans spans;
    std::string_view raw = args.str();
    SplitArguments(raw, spans);
    values.clear();
    for (size_t k = first; k < spans.size(); ++k) {
        double value = 0;
        if (!EvaluateNumberArgument(ArgText(raw, spans, k), value)) return false;
        values.push_back(value);
    }
    return true;
}

// known separates the two meanings of false: with known false the name is not a built-in and the
// caller may look elsewhere; with known true the function itself failed.
bool CCaculate::CallBuiltin(std::string_view name, const CString& args, CString& result, int& type, bool& known) {
    Builtin id = FindBuiltin(name);
    known = id != kNone;
    if (!known) return false;
    // Number is the starting type; the functions that return text set it themselves once they
    // succeed.
    type = kValueNumber;
    result.Empty();
    switch (id) {
    case kIif: return FuncIif(args, result, type);
    case kCaseif: return FuncCase(true, args, result, type);
    case kCaseone: return FuncCase(false, args, result, type);
    case kStrrepl: return FuncStrRepl(args, result, type);
    case kFormatcode: return FuncFormatCode(args, result, type);
    case kRound: return FuncRound(args, result, type);
    case kLen: return FuncLenVal(false, args, result, type);
    case kVal: return FuncLenVal(true, args, result, type);
    case kStr:
    case kLeft:
    case kRight:
    case kTrim:
    case kTriml:
    // These six share one function, which finds the id again from the name to tell them apart.
    case kTrimr: return FuncTextPart(name, args, result, type);
    case kDate: return FuncDate(args, result, type);
    case kDay: return FuncDay(args, result, type);
    case kMoney:
    case kNum:
    case kChangeday: return FuncWords(name, args, result, type);
    default: return FuncMath(name, args, result, type);
    }
}

// Takes exactly one numeric argument. The angles of sin, cos, tg and ctg are in radians, as are
// the results of the inverse functions.
bool CCaculate::FuncMath(std::string_view name, const CString& args, CString& result, int& type) {
    if (!CheckArgumentCount(args, 1)) return false;
    double x = 0;
    if (!EvaluateNumberArgument(args.str(), x)) return false;
    double r = 0;
    switch (FindBuiltin(name)) {
    case kAbs: r = std::fabs(x); break;
    // The positive part of x: 5 gives 5 and -3 gives 0. absf below is the negative part without
    // its sign: 5 gives 0 and -3 gives 3, so absz minus absf is x again.
    case kAbsz: r = (x + std::fabs(x)) / 2; break;
    case kAbsf: r = (std::fabs(x) - x) / 2; break;
    case kSign: r = SignOf(x); break;
    case kSqrt:
    case kLn:
    case kLog:
        if (x < -1e-6) return Fail(kCalcErrDomain);
        // ln is the natural logarithm, log the one to base 10.
        r = name == "sqrt" ? std::sqrt(x) : name == "ln" ? std::log(x) : std::log10(x);
        break;
    case kExp: r = std::exp(x); break;
    case kSin: r = std::sin(x); break;
    case kCos: r = std::cos(x); break;
    case kTg: r = std::tan(x); break;
    case kCtg: r = 1 / std::tan(x); break;
    case kArcsin: r = std::asin(x); break;
    case kArccos: r = std::acos(x); break;
    case kArctg: r = std::atan(x); break;
    case kInt: r = TruncToInt32(x); break;
    default: break;
    }
    result = FormatFixed6(r);
    type = kValueNumber;
    return true;
}

// The condition is evaluated first and then only the chosen branch, so an error in the other
// branch never shows. The result takes the type of the chosen branch, number or text.
bool CCaculate::FuncIif(const CString& args, CString& result, int& type) {
    Spans spans;
    SplitArguments(args.str(), spans);
    if (spans.size() < 3) return Fail(kCalcErrTooFewArguments);
    if (spans.size() > 3) return Fail(kCalcErrTooManyArguments);
    std::string_view raw = args.str();
    std::string_view cond = ArgText(raw, spans, 0);
    if (IsBlankText(cond)) return Fail(kCalcErrTooFewArguments);
    double c = 0;
    if (!EvaluateNumberArgument(cond, c)) return false;
    std::string_view chosen = ArgText(raw, spans, std::fabs(c) > kZero ? 1 : 2);
    // Only the chosen branch is tested for being blank; with condition 1 the third argument may be
    // blank.
    if (IsBlankText(chosen)) return Fail(kCalcErrTooFewArguments);
    return EvaluateArgumentText(chosen, result, type);
}

// The arguments are x, then all lower bounds in ascending order, then as many rates. With x 5000,
// bounds 0, 3000, 12000 and rates 0.03, 0.1, 0.2, caseif adds 3000*0.03=90 and 2000*0.1=200 and
// gives 290; caseone gives the single rate 0.1.
bool CCaculate::FuncCase(bool progressive, const CString& args, CString& result, int& type) {
    Spans spans;
    std::string_view raw = args.str();
    SplitArguments(raw, spans);
    size_t n = spans.size();
    type = kValueNumber;
    if (n == 0) {
        result = CString('0');
        return true;
    }
    // After x, bounds and rates must pair up, so the total has to be odd.
    if (n % 2 == 0) {
        result.Empty();
        return Fail(kCalcErrTooFewArguments);
    }
    double x = 0;
    CString xText;
    if (!EvaluateNumberArgument(ArgText(raw, spans, 0), x, &xText)) return false;
    // Without brackets x is returned as its own text, not reformatted to the form used at the end.
    if (n == 1) {
        result = xText;
        return true;
    }
    std::vector<double> values;
    // All bounds and rates are evaluated up front, so an error in a bracket that x never reaches
    // still fails the function.
    if (!EvaluateNumberArguments(args, values, 1)) return false;
    size_t brackets = (n - 1) / 2;
    const double* bound = values.data();
    // The rates follow directly after the bounds in the same vector, so values must not change
    // while these pointers are in use.
    const double* rate = values.data() + brackets;
    double r = 0;
    for (size_t i = 0; i < brackets; ++i) {
        // A value equal to the next bound stays in the lower bracket: 3000 in the example is still
        // charged at 0.03. Testing for the last bracket first matters, because bound[i + 1] would
        // there be the first rate.
        bool last = i + 1 == brackets || x <= bound[i + 1];
        if (progressive) {
            if (last) {
                r += (x - bound[i]) * rate[i];
                break;
            }
            // x lies above this bracket, so its full width is charged and the loop moves on to the
            // next one.
            r += (bound[i + 1] - bound[i]) * rate[i];
        } else if (last) {
            r = rate[i];
            break;
        }
    }
    result = FormatFixed6(r);
    return true;
}

bool CCaculate::FuncStrRepl(const CString& args, CString& result, int& type) {
    Spans spans;
    std::string_view raw = args.str();
    SplitArguments(raw, spans);
    if (spans.size() < 3) return Fail(kCalcErrTooFewArguments);
    if (spans.size() > 3) return Fail(kCalcErrTooManyArguments);
    CString text, what, with;
    int t = 0;
    if (!EvaluateArgumentText(ArgText(raw, spans, 0), text, t)) return false;
    if (IsBlankText(ArgText(raw, spans, 1))) return Fail(kCalcErrTooFewArguments);
    if (!EvaluateArgumentText(ArgText(raw, spans, 1), what, t)) return false;
    if (!EvaluateArgumentText(ArgText(raw, spans, 2), with, t)) return false;
    type = kValueText;
    // An expression can evaluate to empty text although its argument is not blank. Nothing is
    // replaced then, and CountOccurrences is kept from an endless search.
    if (what.IsEmpty()) {
        result = text;
        return true;
    }
    if (with.GetLength() > what.GetLength()) {
        // The growth is computed before replacing, so a result that is too long is never built.
        // Replacing "a" by "xyz" in "aaaa" adds 4*2=8 characters to the 4 present.
        size_t grow = CountOccurrences(text.str(), what.str()) * static_cast<size_t>(with.GetLength() - what.GetLength());
        if (text.GetLength() + grow > static_cast<size_t>(kMaxValueLength)) return Fail(kCalcErrNumber);
    }
    result = ReplaceAll(text, what, with);
    return true;
}

// Pads the text on the left to the given width: text 7 with width 3 gives 007, using "0" unless a
// third argument names another pad.
bool CCaculate::FuncFormatCode(const CString& args, CString& result, int& type) {
    Spans spans;
    std::string_view raw = args.str();
    SplitArguments(raw, spans);
    if (spans.size() < 2) return Fail(kCalcErrTooFewArguments);
    if (spans.size() > 3) return Fail(kCalcErrTooManyArguments);
    if (IsBlankText(ArgText(raw, spans, 1))) return Fail(kCalcErrTooFewArguments);
    if (spans.size() == 3 && IsBlankText(ArgText(raw, spans, 2))) return Fail(kCalcErrTooFewArguments);
    CString text, width, pad("0");
    int t = 0;
    if (!EvaluateArgumentText(ArgText(raw, spans, 0), text, t)) return false;
    if (!EvaluateArgumentText(ArgText(raw, spans, 1), width, t)) return false;
    // A width that is not a number and a pad other than one byte are refused
    // as a type mismatch; a width the text does not fit in as a number error.
    if (t != kValueNumber) return Fail(kCalcErrTypeMismatch);
    // The type of the width has to be tested before this call, which overwrites t with the type of
    // the pad.
    if (spans.size() == 3 && !EvaluateArgumentText(ArgText(raw, spans, 2), pad, t)) return false;
    if (pad.GetLength() != 1) return Fail(kCalcErrTypeMismatch);
    int w = TextToInt(width, 0);
    // A width equal to the text length is accepted and adds no padding; the upper limit keeps a
    // formula from asking for a huge string.
    if (w < text.GetLength() || w > kMaxValueLength) return Fail(kCalcErrNumber);
    result = CString(pad[0], w - text.GetLength()) + text;
    type = kValueText;
    return true;
}

bool CCaculate::FuncRound(const CString& args, CString& result, int& type) {
    Spans spans;
    std::string_view raw = args.str();
    SplitArguments(raw, spans);
    if (spans.empty()) return Fail(kCalcErrTooFewArguments);
    if (spans.size() > 3) return Fail(kCalcErrTooManyArguments);
    std::vector<double> v;
    if (!EvaluateNumberArguments(args, v)) return false;
    // Missing arguments become 0, so a single argument is rounded to no decimals.
    v.resize(3, 0);
    int minDec = TruncToInt32(v[1]);
    // With two arguments the second is both the least and the greatest number of decimals; a third
    // one sets the greatest separately.
    int maxDec = spans.size() < 3 ? minDec : TruncToInt32(v[2]);
    if (minDec > kMaxRoundDecimals || maxDec > kMaxRoundDecimals) return Fail(kCalcErrNumber);
    result = FormatNumber(v[0], 0, minDec, maxDec, false, "");
    // The result is typed as a number, so its text must not contain grouping commas.
    result.Remove(',');
    type = kValueNumber;
    return true;
}

// A number is normalised before len measures it: 1.50 counts as 1.5 and gives 3, and 0 becomes the
// empty text and gives 0. Text is measured as it stands, while val normalises either kind.
bool CCaculate::FuncLenVal(bool isVal, const CString& args, CString& result, int& type) {
    if (!CheckArgumentCount(args, 1)) return false;
    CString text;
    int t = 0;
    if (!EvaluateArgumentText(args.str(), text, t)) return false;
    if (t == kValueNumber || isVal) text = Normalised(text);
    if (isVal)
        result = text;
    else
        result.Format("%d", text.GetLength());
    type = kValueNumber;
    return true;
}

bool CCaculate::FuncTextPart(std::string_view name, const CString& args, CString& result, int& type) {
    Builtin id = FindBuiltin(name);
    // str takes a start and a count, left and right a count, the trim functions only the text.
    // This limit also keeps the index into more[] below within its two places.
    int most = id == kStr ? 3 : (id == kLeft || id == kRight) ? 2 : 1;
    if (!CheckArgumentRange(args, 1, most)) return false;
    Spans spans;
    std::string_view raw = args.str();
    SplitArguments(raw, spans);
    CString text;
    int t = 0;
    if (!EvaluateArgumentText(ArgText(raw, spans, 0), text, t)) return false;
    // Numbers are cut in their plain form, so trailing zeros such as that of 1.50 do not count as
    // characters.
    if (t == kValueNumber) text = Normalised(text);
    type = kValueText;
    int more[2] = {0, 0};
    for (size_t k = 1; k < spans.size(); ++k) {
        CString number;
        double ignored = 0;
        if (!EvaluateNumberArgument(ArgText(raw, spans, k), ignored, &number)) return false;
        // The integer is read from the result text, so a fraction is dropped: 2.7 counts as 2.
        more[k - 1] = ReadInt(number.str());
    }
    int len = text.GetLength();
    switch (id) {
    case kTrim: result = TrimChars(text, " \n\t\r\n"); return true;
    case kTriml: result = text.TrimLeft(); return true;
    case kTrimr: result = text.TrimRight(); return true;
    default: break;
    }
    // Without a start or count, str, left and right return the whole text.
    if (spans.size() == 1) {
        result = text;
        return true;
    }
    // Negative starts and counts are treated as 0.
    int a = more[0] < 0 ? 0 : more[0];
    if (id == kLeft) {
        result = text.Left(a);
    } else if (id == kRight) {
        result = text.Right(a);
    } else if (a >= len) {
        result.Empty();
    } else if (spans.size() == 2) {
        result = text.Mid(a);
    } else {
        int count = more[1] < 0 ? 0 : more[1];
        result = text.Mid(a, count);
    }
    return true;
}

bool CCaculate::FuncDate(const CString& args, CString& result, int& type) {
    if (!CheckArgumentRange(args, 0, 1)) return false;
    // Today in the local time zone: a date written in a book must be the
    // date the user sees, not the date at Greenwich.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int year = local.tm_year + 1900;
    int month = local.tm_mon + 1;
    int day = local.tm_mday;
    if (CountArguments(args) == 0) {
        // The parts are placed as decimal digits: 5 March 2024 gives 20240305. This form is
        // returned as text, whereas a single part below is a number.
        result.Format("%d", year * 10000 + month * 100 + day);
        type = kValueText;
        return true;
    }
    double k = 0;
    if (!EvaluateNumberArgument(args.str(), k)) return false;
    int part = TruncToInt32(k);
    // Part 0 is the year, 1 the month, and every other value the day.
    result.Format("%d", part == 0 ? year : part == 1 ? month : day);
    type = kValueNumber;
    return true;
}

// Takes the year, then the month. The month is checked before the lookup, so DaysInMonth only
// receives 1 to 12.
bool CCaculate::FuncDay(const CString& args, CString& result, int& type) {
    if (!CheckArgumentCount(args, 2)) return false;
    Spans spans;
    std::string_view raw = args.str();
    SplitArguments(raw, spans);
    CString y, m;
    double ignored = 0;
    if (!EvaluateNumberArgument(ArgText(raw, spans, 0), ignored, &y)) return false;
    if (!EvaluateNumberArgument(ArgText(raw, spans, 1), ignored, &m)) return false;
    // Year and month are read from the result texts, not from the doubles, so a fraction is cut
    // off.
    int year = ReadInt(y.str());
    int month = ReadInt(m.str());
    if (year < 0) return Fail(kCalcErrMonthEndYear);
    if (month < 1 || month > 12) return Fail(kCalcErrMonthEndMonth);
    result.Format("%d", DaysInMonth(year, month));
    type = kValueNumber;
    return true;
}

// money and num work on the numeric value, num after cutting it to an integer, while changeday
// formats the evaluated text itself. All three return text.
bool CCaculate::FuncWords(std::string_view name, const CString& args, CString& result, int& type) {
    if (!CheckArgumentCount(args, 1)) return false;
    CString text;
    int t = 0;
    if (!EvaluateArgumentText(args.str(), text, t)) return false;
    double value = TextToDouble(text);
    Builtin id = FindBuiltin(name);
    if (id == kMoney)
        result = FormatChineseMoney(value);
    else if (id == kNum)
        result = ToChineseNumerals(TruncToInt32(value));
    else
        result = FormatDateChinese(text, "");
    type = kValueText;
    return true;
}
