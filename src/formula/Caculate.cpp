#include "formula/Caculate.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "core/util/NumberFormat.h"

namespace {

constexpr double kZero = 1e-7;

inline bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Length of the character at i: 2 after a lead byte (1 for a lone lead byte at the end).
inline size_t CharLen(std::string_view s, size_t i) { return (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1; }

// A 256-entry membership table for single-byte characters.
struct ByteSet {
    bool has[256] = {};
    constexpr explicit ByteSet(const char* chars) {
        for (const char* p = chars; *p; ++p) has[static_cast<unsigned char>(*p)] = true;
    }
    bool operator()(char c) const { return has[static_cast<unsigned char>(c)]; }
};

constexpr ByteSet kOperatorBytes("+-/%*()[]^&|!=<>");
// A line break ends a number or a name as a blank does: formulas kept in
// tables run over several lines, and "1+2" followed by a line break must
// still add two numbers.
constexpr ByteSet kNumberEnd(" \t\r\n+-*/%()[]^!<&|>=");
constexpr ByteSet kNameEnd(" \t\r\n+-*/)]^!=<&|>\"");
constexpr ByteSet kOperandStart("+-/%*()[]^!=<&|>");

inline bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

inline bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Character-aware search for an ASCII pattern from a character boundary. A
// pattern that starts below 0x40 cannot start on a trail byte (trail bytes
// are 0x40 and above), so a plain byte search finds it.
size_t FindPattern(std::string_view s, size_t from, std::string_view pat) {
    if (static_cast<unsigned char>(pat[0]) < 0x40) return s.find(pat, from);
    for (size_t i = from; i < s.size(); i += CharLen(s, i)) {
        if (IsLeadByte(s[i])) continue;
        if (s.compare(i, pat.size(), pat) == 0) return i;
    }
    return std::string_view::npos;
}

size_t CountQuotes(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if (c == '"') ++n;
    return n;
}

// The messages of kCalcErrBracket (-1) down to kCalcErrMonthEndMonth (-17).
const char* const kMessages[] = {
    "括号出错！",
    "除数为零！",
    "数字出错！",
    "函数名或变量名中有非法字符！",
    "函数无右括号！",
    "变量名出错！",
    "函数名出错！",
    "符号出错！",
    "运算符号出错！",
    "幂运算出错！",
    "函数参数数目过少！",
    "函数参数数目过多！",
    "引号不配对！",
    "数据类型不匹配！",
    "数学函数的定义域出错！",
    "取月末日函数据的年参数出错！",
    "取月末日函数据的月参数出错！",
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction and the small helpers.

bool CCaculate::IsSelfValue(std::string_view text, int& type) {
    if (text.size() > static_cast<size_t>(kMaxFormulaLength)) return false;
    type = kValueNumber;
    if (text.empty()) return true;
    if (text.front() == '"') {
        // A quoted text of letters, digits, blanks, points, hyphens and
        // double-byte characters: no script feature, no quote, no operator.
        if (text.size() < 2 || text.back() != '"') return false;
        const std::string_view inner = text.substr(1, text.size() - 2);
        for (size_t i = 0; i < inner.size(); i += CharLen(inner, i)) {
            const char c = inner[i];
            if (IsLeadByte(c)) {
                if (i + 1 >= inner.size()) return false;
                continue;
            }
            if (!IsNameByte(c) && c != ' ' && c != '.' && c != '-') return false;
        }
        type = kValueText;
        return true;
    }
    // Digits with at most one point: the tokenizer's plain number, kept as written.
    int points = 0;
    for (char c : text) {
        if (c == '.') {
            if (++points > 1) return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

CCaculate::CCaculate() = default;
CCaculate::~CCaculate() = default;

IMPLEMENT_DYNCREATE(CCaculate, CObject)

std::unique_ptr<CCaculate> CCaculate::CreateFresh() const {
    std::unique_ptr<CObject> object(GetRuntimeClass()->CreateObject());
    if (auto* fresh = dynamic_cast<CCaculate*>(object.get())) {
        object.release();
        return std::unique_ptr<CCaculate>(fresh);
    }
    // A subclass declared without dynamic creation: the base evaluator.
    return std::make_unique<CCaculate>();
}

bool CCaculate::Fail(int code) {
    m_nError = code;
    return false;
}

namespace {

// The value of a plain decimal prefix (an optional "-", digits, at most one
// point) whose digits make an integer below 2^53 with at most 22 of them after
// the point: that integer and the power of ten are exact doubles, and one
// correctly rounded division gives the correctly rounded value, which is what
// from_chars gives. False for anything else (an exponent, a hexadecimal "0x",
// more digits), which the general reading takes.
bool ReadPlainDecimal(const char* b, const char* e, double& value) {
    static constexpr double kTens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = b;
    const bool negative = p != e && *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; p != e; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (count == 19) return false;
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
            if (digits != 0) ++count;  // leading zeros add nothing
            if (point) ++decimals;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const bool anyDigit = p - b > (negative ? 1 : 0) + (point ? 1 : 0);
    if (!anyDigit || decimals > 22 || digits > (std::uint64_t{1} << 53)) return false;
    if (p != e && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X' || *p == 'p' || *p == 'P')) return false;
    value = static_cast<double>(digits) / kTens[decimals];
    if (negative) value = -value;
    return true;
}

}  // namespace

double CCaculate::ReadNumber(std::string_view text) {
    // Read as "%lf" does: leading white space skipped, then the longest number
    // prefix; 0 when none. The common plain decimal is read at once, the other
    // decimals through from_chars.
    const char* b = text.data();
    const char* e = b + text.size();
    if (double plain = 0; ReadPlainDecimal(b, e, plain)) return plain;
    if (b != e && ((*b >= '0' && *b <= '9') || *b == '-' || *b == '.')) {
        const char* d = (*b == '-') ? b + 1 : b;
        bool hex = (e - d >= 2 && d[0] == '0' && (d[1] == 'x' || d[1] == 'X'));
        if (!hex) {
            double v = 0;
            auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
            if (ec == std::errc() && p != b) return v;
        }
    }
    // Everything else (white space, "+", hexadecimal, out of range) as the C
    // library reads it, in the C locale whatever the user's locale is.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    std::string z(text);
    char* end = nullptr;
    double v = strtod_l(z.c_str(), &end, cLocale);
    return end == z.c_str() ? 0.0 : v;
}

CString CCaculate::FormatFixed6(double value) {
    // "%lf" without the locale: six decimals, "inf", "-inf", "nan", "-nan".
    char buf[512];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (ec != std::errc()) return CString();
    return CString(buf, static_cast<int>(p - buf));
}

bool CCaculate::IsBlankText(std::string_view text) {
    for (char c : text)
        if (!IsWhite(c)) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Virtual hooks.

bool CCaculate::GetErrorMessage(int& code, CString& message, int& position) {
    code = m_nError;
    message = m_strContext;
    // Any code but 0 puts "：" after a context; only -1..-17 have a text here.
    if (code != 0 && !message.IsEmpty()) message += "：";
    if (code < 0 && code >= kCalcErrMonthEndMonth) message += kMessages[-code - 1];
    if (code >= 0) {
        position = 0;
        return false;
    }
    position = GetErrorPosition();
    return true;
}

bool CCaculate::GetVariable(const CString& /*name*/, CString& /*result*/, int& /*type*/) { return Fail(kCalcErrUnknownVariable); }

bool CCaculate::CallFunction(const CString& /*name*/, const CString& /*args*/, CString& /*result*/, int& /*type*/) {
    return Fail(kCalcErrUnknownFunction);
}

void CCaculate::CopyContextTo(CCaculate& /*other*/) {}

void CCaculate::TakeErrorFrom(const CCaculate& other) {
    m_nError = other.m_nError;
    if (!other.m_strContext.IsEmpty()) m_strContext = other.m_strContext;
    if (!other.m_strNote.IsEmpty()) m_strNote = other.m_strNote;
}

bool CCaculate::Prepare() { return true; }

void CCaculate::ResetForReuse() {
    m_nError = 0;
    m_strContext.Empty();
    m_strNote.Empty();
    m_cursor = 0;
    m_nLineLabel = 0;
    m_bScriptMode = 0;
    m_bLabelFilter = 0;
    m_nWantedLabel = 0;
    m_nTokKind = kTokNone;
    m_nBracketDepth = 0;
    m_nParseDepth = 0;
    ReleaseBuffers();
}

void CCaculate::ReleaseContext() {}

// ---------------------------------------------------------------------------
// Evaluation.

bool CCaculate::Evaluate(const CString& formula, CString& result, int& type) {
    type = kValueNumber;
    result.Empty();
    m_strNote.Empty();
    m_nLineLabel = 0;
    m_nBracketDepth = 0;
    m_cursor = 0;
    if (formula.IsEmpty()) return true;
    if (formula.GetLength() > kMaxFormulaLength) return Fail(kCalcErrNumber);

    const CString* source = &formula;
    CString prepared;
    if (m_bScriptMode) {
        prepared = formula;
        if (!StripLineComments(prepared) || !StripBlock(prepared, 0) || !StripBlock(prepared, 1)) {
            // No token of this formula has been read: a token left from the
            // last evaluation would name the wrong place in the message.
            m_strContext.Empty();
            return false;
        }
        m_nLineLabel = TakeLineLabel(prepared);
        if (m_bLabelFilter && m_nLineLabel != m_nWantedLabel) return true;
        source = &prepared;
    }
    if (source->IsEmpty()) {
        type = kValueEmptyFormula;
        return true;
    }

    m_text.assign(source->str());
    m_cursor = 0;
    m_nError = 0;
    m_nBracketDepth = 0;
    m_nParseDepth = 0;
    m_nTokKind = kTokNone;
    Value v;
    bool ok = NextToken() && ParseLogic(v);
    if (ok) {
        result = CString(std::move(v.text));
        type = v.type;
    }
    ReleaseBuffers();
    return ok;
}

void CCaculate::ReleaseBuffers() {
    m_tok = {};
    m_text.clear();
    if (m_text.capacity() > 4096) m_text.shrink_to_fit();
}

bool CCaculate::EvaluateNumber(const CString& formula, double& value) {
    value = 0.0;  // callers that go on after a failure read 0
    CString text;
    int type = 0;
    if (!Evaluate(formula, text, type)) return false;
    if (type != kValueNumber) return Fail(kCalcErrTypeMismatch);
    value = ReadNumber(text.str());
    return true;
}

std::unique_ptr<CCaculate> CCaculate::CreateNested() {
    int level = m_nNestLevel + m_nParseDepth + 1;
    if (level > kMaxNesting) {
        Fail(kCalcErrBracket);
        return nullptr;
    }
    std::unique_ptr<CCaculate> fresh = CreateFresh();
    CopyContextTo(*fresh);
    fresh->m_nNestLevel = level;
    return fresh;
}

std::unique_ptr<CCaculate> CCaculate::AcquireNested() {
    int level = m_nNestLevel + m_nParseDepth + 1;
    if (level > kMaxNesting) {
        Fail(kCalcErrBracket);
        return nullptr;
    }
    std::unique_ptr<CCaculate> nested = std::move(m_pSpare);
    if (nested)
        nested->ResetForReuse();
    else
        nested = CreateFresh();
    CopyContextTo(*nested);
    nested->m_nNestLevel = level;
    return nested;
}

void CCaculate::KeepNested(std::unique_ptr<CCaculate> nested) {
    nested->ReleaseContext();
    m_pSpare = std::move(nested);
}

bool CCaculate::EvaluateNestedNumber(const CString& text, double& value, bool scriptMode) {
    std::unique_ptr<CCaculate> fresh = AcquireNested();
    if (!fresh) return false;
    fresh->m_bScriptMode = scriptMode ? 1 : 0;
    const bool ok = fresh->EvaluateNumber(text, value);
    if (!ok) TakeErrorFrom(*fresh);
    KeepNested(std::move(fresh));
    return ok;
}

bool CCaculate::EvaluateNested(const CString& text, CString& result, int* type, bool wantNumber, bool scriptMode) {
    // A text that reads as itself (a variable holding a cell's value) needs
    // no evaluator; beyond the nesting limit it fails as any other would.
    int literalType = kValueNumber;
    if (!wantNumber && m_nNestLevel + m_nParseDepth + 1 <= kMaxNesting && IsSelfValue(text.str(), literalType)) {
        if (literalType == kValueText)
            result = CString(std::string_view(text.str()).substr(1, text.GetLength() - 2));
        else
            result = text;
        if (type) *type = literalType;
        return true;
    }
    std::unique_ptr<CCaculate> fresh = AcquireNested();
    if (!fresh) return false;
    fresh->m_bScriptMode = scriptMode ? 1 : 0;
    bool ok;
    if (wantNumber) {
        double value = 0;
        ok = fresh->EvaluateNumber(text, value);
        if (ok) {
            result = FormatPlainNumber(value);
            if (type) *type = kValueNumber;
        }
    } else {
        int t = kValueNumber;
        ok = fresh->Evaluate(text, result, t);
        if (ok && type) *type = t;
    }
    if (!ok) TakeErrorFrom(*fresh);
    KeepNested(std::move(fresh));
    return ok;
}

// ---------------------------------------------------------------------------
// Tokenizer.

bool CCaculate::NextToken() {
    std::string_view s = m_text;
    size_t n = s.size();
    size_t i = m_cursor;
    while (i < n && IsWhite(s[i])) ++i;
    if (i >= n) {
        // The end of the formula reads as an empty name.
        m_cursor = n;
        m_tok = std::string_view();
        m_nTokKind = kTokName;
        m_strContext.Empty();
        return true;
    }
    char c = s[i];
    if (kOperatorBytes(c)) {
        m_nTokKind = kTokOperator;
        size_t len = 1;
        if (i + 1 < n) {
            char d = s[i + 1];
            if ((c == '!' && d == '=') || (c == '>' && d == '=') || (c == '<' && d == '=') || (c == '|' && d == '|') ||
                (c == '&' && d == '&'))
                len = 2;
        }
        m_tok = s.substr(i, len);
        m_cursor = i + len;
        m_strContext = CString(m_tok);
        if (c == '(' || c == '[') {
            ++m_nBracketDepth;
        } else if (c == ')' || c == ']') {
            if (--m_nBracketDepth < 0) return Fail(kCalcErrBracket);
        } else if (len == 1 && (c == '&' || c == '|')) {
            return Fail(kCalcErrOperator);
        }
        return true;
    }
    if (c == '"') {
        size_t q = s.find('"', i + 1);
        if (q == std::string_view::npos) {
            m_cursor = n;
            return Fail(kCalcErrUnpairedQuote);
        }
        m_tok = s.substr(i + 1, q - i - 1);
        m_nTokKind = kTokText;
        m_cursor = q + 1;
        return true;
    }
    if ((c >= '0' && c <= '9') || c == '.') {
        size_t j = i;
        bool plain = true;  // digits and at most one point
        int points = 0;
        while (j < n && !kNumberEnd(s[j])) {
            char b = s[j];
            if (b == '.') {
                if (++points > 1) plain = false;
            } else if (b < '0' || b > '9') {
                plain = false;
            }
            j += CharLen(s, j);
        }
        m_tok = s.substr(i, j - i);
        m_cursor = j;
        m_nTokKind = (plain || IsNumberText(CString(m_tok), 0, -1)) ? kTokNumber : kTokText;
        return true;
    }
    // A name, or a function call once an opening bracket follows. Numbers,
    // names and bracket counting step over double-byte characters whole, so
    // a trail byte that looks like "|", "^", "[" or "]" never ends a token.
    size_t j = i;
    m_nTokKind = kTokName;
    while (j < n) {
        char b = s[j];
        if (IsLeadByte(b)) {
            j += CharLen(s, j);
            continue;
        }
        if (kNameEnd(b)) break;
        if (b == '(' || b == '[') {
            m_nTokKind = kTokFunction;
            int count = 1;
            bool quoted = false;
            ++j;
            while (j < n && count > 0) {
                char d = s[j];
                if (d == '"') {
                    quoted = !quoted;
                } else if (!quoted) {
                    if (d == '(' || d == '[')
                        ++count;
                    else if (d == ')' || d == ']')
                        --count;
                }
                j += CharLen(s, j);
            }
            if (count > 0) {
                m_tok = s.substr(i);
                m_cursor = n;
                m_strContext = CString(m_tok);
                return Fail(kCalcErrNoClosingBracket);
            }
            break;
        }
        ++j;
    }
    m_tok = s.substr(i, j - i);
    m_cursor = j;
    m_strContext = CString(m_tok);
    return true;
}

// ---------------------------------------------------------------------------
// Parser: one routine per precedence level, lowest first.

bool CCaculate::ParseLogic(Value& v) {
    if (!ParseCompare(v)) return false;
    while (TokenIs("||") || TokenIs("&&")) {
        std::string_view op = m_tok;
        if (!NextToken()) return false;
        Value r;
        if (!ParseCompare(r) || !Combine(v, r, op)) return false;
    }
    return true;
}

bool CCaculate::ParseCompare(Value& v) {
    if (!ParseAdd(v)) return false;
    while (TokenIs(">") || TokenIs("<") || TokenIs(">=") || TokenIs("<=") || TokenIs("=") || TokenIs("!=")) {
        std::string_view op = m_tok;
        if (!NextToken()) return false;
        Value r;
        if (!ParseAdd(r) || !Combine(v, r, op)) return false;
    }
    return true;
}

bool CCaculate::ParseAdd(Value& v) {
    if (!ParseMul(v)) return false;
    while (TokenIs("+") || TokenIs("-")) {
        std::string_view op = m_tok;
        if (!NextToken()) return false;
        Value r;
        if (!ParseMul(r) || !Combine(v, r, op)) return false;
    }
    return true;
}

bool CCaculate::ParseMul(Value& v) {
    if (!ParsePower(v)) return false;
    while (TokenIs("*") || TokenIs("/") || TokenIs("%")) {
        std::string_view op = m_tok;
        if (!NextToken()) return false;
        Value r;
        if (!ParsePower(r) || !Combine(v, r, op)) return false;
    }
    return true;
}

bool CCaculate::ParsePower(Value& v) {
    // Right-associative: the operands are gathered first and combined from the
    // right, which is what a recursive right operand would do, without the
    // recursion a long chain would need.
    if (!ParseUnary(v)) return false;
    if (!TokenIs("^")) return true;
    std::vector<Value> operands;
    operands.push_back(std::move(v));
    while (TokenIs("^")) {
        if (!NextToken()) return false;
        Value r;
        if (!ParseUnary(r)) return false;
        operands.push_back(std::move(r));
    }
    Value acc = std::move(operands.back());
    for (size_t k = operands.size() - 1; k-- > 0;) {
        Value left = std::move(operands[k]);
        if (!Combine(left, acc, "^")) return false;
        acc = std::move(left);
    }
    v = std::move(acc);
    return true;
}

bool CCaculate::ParseUnary(Value& v) {
    if (!(TokenIs("!") || TokenIs("+") || TokenIs("-"))) return ParsePrimary(v);
    char op = m_tok[0];
    if (!NextToken()) return false;
    if (!ParsePrimary(v)) return false;
    if (v.type != kValueNumber) return Fail(kCalcErrTypeMismatch);
    double x = ReadNumber(v.text);
    if (op == '!')
        v.text = std::fabs(x) <= kZero ? "1" : "";
    else
        v.text = FormatPlainNumber(op == '-' ? -x : x).str();
    v.type = kValueNumber;
    return true;
}

bool CCaculate::ParsePrimary(Value& v) {
    if (TokenIs("(") || TokenIs("[")) {
        if (m_nNestLevel + m_nParseDepth >= kMaxNesting) return Fail(kCalcErrBracket);
        ++m_nParseDepth;
        bool ok = NextToken() && ParseLogic(v);
        --m_nParseDepth;
        if (!ok) return false;
        // Only a closing bracket closes: a quoted text that begins with ")"
        // is a value, not the end of the bracketed expression.
        if (!(m_nTokKind == kTokOperator && (m_tok[0] == ')' || m_tok[0] == ']'))) return Fail(kCalcErrBracket);
        return NextToken();
    }
    if (m_nTokKind != kTokText && !m_tok.empty() && kOperandStart(m_tok[0])) return Fail(kCalcErrSymbol);
    switch (m_nTokKind) {
    case kTokNumber:
    case kTokText:
        v.text.assign(m_tok);
        v.type = m_nTokKind;
        break;
    case kTokFunction:
        if (!CallFunctionToken(v)) return false;
        break;
    default:
        if (m_tok.empty()) {
            v.text.clear();
        } else if (m_tok[0] == '#') {
            for (size_t k = 1; k < m_tok.size(); ++k)
                if (!IsNameByte(m_tok[k])) return Fail(kCalcErrNameChar);
            CString result;
            int type = kValueNumber;
            if (!GetVariable(CString(m_tok), result, type)) return false;
            if (result.GetLength() > kMaxValueLength) return Fail(kCalcErrNumber);
            v.text = std::move(result.str());
            v.type = type;
        } else {
            v.text.assign(m_tok);
            v.type = kValueText;
        }
        break;
    }
    return NextToken();
}

bool CCaculate::CallFunctionToken(Value& v) {
    std::string_view tok = m_tok;
    size_t open = 0;
    while (open < tok.size() && tok[open] != '(' && tok[open] != '[') open += CharLen(tok, open);
    std::string_view name = tok.substr(0, open);
    for (char c : name)
        if (!IsNameByte(c)) return Fail(kCalcErrNameChar);
    // The arguments lie between the first opening bracket and the final closing one.
    CString args(tok.substr(open + 1, tok.size() - open - 2));
    CString result;
    int type = kValueNumber;
    bool known = false;
    bool ok = CallBuiltin(name, args, result, type, known);
    if (!known) {
        result.Empty();
        type = kValueNumber;
        ok = CallFunction(CString(name), args, result, type);
    }
    if (!ok) return false;
    if (result.GetLength() > kMaxValueLength) return Fail(kCalcErrNumber);
    v.text = std::move(result.str());
    v.type = type;
    return true;
}

bool CCaculate::Combine(Value& left, const Value& right, std::string_view op) {
    char o = op[0];
    bool two = op.size() == 2;
    if (o == '/' || o == '%') {
        double y = std::fabs(ReadNumber(right.text));
        if (o == '/' ? y < kZero : y < 1.0000001) return Fail(kCalcErrDivideByZero);
    } else if (o == '^') {
        if (std::fabs(ReadNumber(left.text)) < kZero && std::fabs(ReadNumber(right.text)) < kZero) return Fail(kCalcErrPower);
    }
    bool isCompare = o == '>' || o == '<' || o == '=' || (o == '!' && two);
    if (left.type == kValueText || right.type == kValueText) {
        if (isCompare) {
            int c = left.text.compare(right.text);
            bool r = false;
            if (op == ">") r = c > 0;
            else if (op == "<") r = c < 0;
            else if (op == ">=") r = c >= 0;
            else if (op == "<=") r = c <= 0;
            else if (op == "=") r = c == 0;
            else r = c != 0;
            left.text = r ? "1" : "0";
            left.type = kValueNumber;
            return true;
        }
        if (o == '+' || o == '-') {
            size_t len = left.text.size() + right.text.size() + (o == '-' ? 1 : 0);
            if (len > static_cast<size_t>(kMaxValueLength)) return Fail(kCalcErrNumber);
            if (o == '-') left.text += '-';
            left.text += right.text;
            left.type = kValueText;
            return true;
        }
        return Fail(kCalcErrTypeMismatch);
    }
    double x = ReadNumber(left.text);
    double y = ReadNumber(right.text);
    left.type = kValueNumber;
    if (isCompare || o == '&' || o == '|') {
        // A truth value: 1 is written "1", 0 (being zero) as the empty text.
        bool t = false;
        switch (o) {
        case '=': t = std::fabs(x - y) < kZero; break;
        case '!': t = std::fabs(x - y) > kZero; break;
        case '>': t = two ? (x - y >= 0) : (x - y > kZero); break;
        case '<': t = two ? (x - y <= 0) : (x - y < -kZero); break;
        case '&': t = std::fabs(x) > kZero && std::fabs(y) > kZero; break;
        default: t = std::fabs(x) > kZero || std::fabs(y) > kZero; break;
        }
        left.text = t ? "1" : "";
        return true;
    }
    double r = 0;
    switch (o) {
    case '+': r = x + y; break;
    case '-': r = x - y; break;
    case '*': r = x * y; break;
    case '/': r = x / y; break;
    case '%': {
        // The remainder is of 32-bit ints: an operand beyond their range (10^300) is no
        // number for it, rather than the int minimum that truncation would give.
        if (!FitsInt32(x) || !FitsInt32(y)) return Fail(kCalcErrNumber);
        long long a = TruncToInt32(x);
        long long b = TruncToInt32(y);
        r = static_cast<double>(b == 0 ? 0 : a % b);
        break;
    }
    default: r = std::pow(x, y); break;
    }
    left.text = FormatPlainNumber(r).str();
    return true;
}

bool CCaculate::FitsInt32(double x) { return x > -2147483649.0 && x < 2147483648.0; }

int CCaculate::TruncToInt32(double x) {
    // Values outside the int range (and NaN) give the int minimum, as the
    // processor's truncating conversion does.
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<int>(x);
}

// ---------------------------------------------------------------------------
// Arguments.

void SplitArguments(std::string_view args, std::vector<std::pair<size_t, size_t>>& spans) {
    spans.clear();
    if (CCaculate::IsBlankText(args)) return;
    int depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < args.size(); i += CharLen(args, i)) {
        char c = args[i];
        if (IsLeadByte(c)) continue;
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '(' || c == '[')
                ++depth;
            else if (c == ')' || c == ']')
                --depth;
            else if (c == ',' && depth == 0) {
                spans.emplace_back(start, i);
                start = i + 1;
            }
        }
    }
    spans.emplace_back(start, args.size());
}

int CCaculate::CountArguments(const CString& args) {
    std::vector<std::pair<size_t, size_t>> spans;
    SplitArguments(args.str(), spans);
    return static_cast<int>(spans.size());
}

CString CCaculate::GetArgument(const CString& args, int n, int& start, int& end) {
    std::vector<std::pair<size_t, size_t>> spans;
    SplitArguments(args.str(), spans);
    if (n < 0 || n >= static_cast<int>(spans.size())) {
        start = -1;
        end = -1;
        return CString();
    }
    start = static_cast<int>(spans[n].first);
    end = static_cast<int>(spans[n].second);
    return args.Mid(start, end - start);
}

CString CCaculate::GetArgument(const CString& args, int n) {
    int start = 0;
    int end = 0;
    return GetArgument(args, n, start, end);
}

bool CCaculate::EvaluateArgument(const CString& args, int n, CString& result, int* type) {
    return EvaluateNested(GetArgument(args, n), result, type, false, false);
}

bool CCaculate::CheckArgumentCount(const CString& args, int n) { return CheckArgumentRange(args, n, n); }

bool CCaculate::CheckArgumentRange(const CString& args, int minimum, int maximum) {
    int count = CountArguments(args);
    if (count < minimum) return Fail(kCalcErrTooFewArguments);
    if (count > maximum) return Fail(kCalcErrTooManyArguments);
    return true;
}

// ---------------------------------------------------------------------------
// Script features: line comments, block comments, note blocks and line labels.

bool CCaculate::StripLineComments(CString& formula) {
    std::string_view s = formula.str();
    std::string kept;
    bool oddQuotes = false;
    size_t rest = 0;
    for (;;) {
        size_t p = FindPattern(s, rest, "//");
        if (p == std::string_view::npos) {
            kept.append(s.substr(rest));
            break;
        }
        if (p == rest) break;
        std::string_view before = s.substr(rest, p - rest);
        kept.append(before);
        if (CountQuotes(before) % 2) oddQuotes = !oddQuotes;
        rest = p;
        if (!oddQuotes) break;
        // The "//" lies inside a quoted text: keep it up to the closing quote.
        size_t q = s.find('"', rest);
        if (q == std::string_view::npos) return Fail(kCalcErrUnpairedQuote);
        kept.append(s.substr(rest, q + 1 - rest));
        oddQuotes = false;
        rest = q + 1;
    }
    formula = CString(std::move(kept));
    return true;
}

bool CCaculate::StripBlock(CString& formula, int mode) {
    std::string_view opener = mode == 0 ? "/*" : "{";
    std::string_view closer = mode == 0 ? "*/" : "}";
    std::string_view s = formula.str();
    std::string kept;
    size_t rest = 0;
    for (;;) {
        size_t p = FindPattern(s, rest, opener);
        if (p == std::string_view::npos) {
            kept.append(s.substr(rest));
            break;
        }
        if (CountQuotes(s.substr(rest, p - rest)) % 2) {
            // The opener lies inside a quoted text.
            size_t q = s.find('"', p);
            if (q == std::string_view::npos) return Fail(kCalcErrUnpairedQuote);
            kept.append(s.substr(rest, q + 1 - rest));
            rest = q + 1;
            continue;
        }
        kept.append(s.substr(rest, p - rest));
        size_t after = p + opener.size();
        size_t c = FindPattern(s, after, closer);
        if (c == std::string_view::npos) {
            if (mode == 1) m_strNote = CString(s.substr(after));
            rest = s.size();
            break;
        }
        if (mode == 1) m_strNote = CString(s.substr(after, c - after));
        rest = c + closer.size();
    }
    formula = CString(std::move(kept));
    return true;
}

int CCaculate::TakeLineLabel(CString& formula) {
    formula.TrimLeft();
    // The first ":" must follow one or two digits.
    const std::string& s = formula.str();
    size_t colon = (s.size() > 1 && s[1] == ':') ? 1 : (s.size() > 2 && s[2] == ':' && s[0] != ':') ? 2 : 0;
    if (colon == 0) return 0;
    int label = 0;
    for (size_t k = 0; k < colon; ++k) {
        char c = s[k];
        if (c < '0' || c > '9') return 0;
        label = label * 10 + (c - '0');
    }
    formula.Delete(0, static_cast<int>(colon + 1));
    return label;
}
