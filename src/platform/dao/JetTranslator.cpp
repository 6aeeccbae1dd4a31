// The Jet dialect, translated into SQLite SQL.
//
// Design notes. These are the rules the translator keeps; a change here keeps
// them all or changes the note.
//
//  1. One statement per text. The lexer reads the whole text; a second
//     statement after ";" is 3142, anything else left over a syntax error, so
//     nothing of a call runs unless all of it is one statement.
//
//  2. Literals are parameters. Every number, text and date literal becomes a
//     bound parameter (?n); no value of a statement is ever part of the SQLite
//     text. A value cannot end a text or add a statement, and statements that
//     differ only in their values share one translation and one prepared
//     statement.
//
//  3. The shape is the key. The cache keys a translation by the statement's
//     text with each literal replaced by a mark of its kind. A Top count stays
//     in the key (it is printed into LIMIT). A pattern right after Like leaves
//     only its class (no wildcard, a literal prefix, neither), and the bounds
//     of its prefix are parameters derived from the pattern at every use; any
//     other literal that shapes the text (a pattern in brackets) makes the
//     translation uncacheable. The cache drops the quarter used longest ago
//     when full, and is cleared whenever the schema may have changed. A query
//     is also kept by its whole text (JetTranslator.h), so that opening it
//     again neither lexes it nor reads its literals.
//
//  4. Jet's values, SQLite's engine. Text comparisons, ordering, grouping,
//     Distinct, Between, In and Min/Max of texts go through the JET collation
//     (ASCII case and trailing blanks ignored); numbers compare as numbers.
//     Every function whose result differs from SQLite's built-in (Len, Mid,
//     Left, Instr... count GBK bytes) is a jet_* function; SQLite's lazy iif
//     is kept, never replaced.
//
//  5. Indexes stay usable. A Like on a text column (or on RTrim of one) with
//     a literal prefix is also written as a range of the column (>= prefix,
//     < its successor), an exact pattern as an equality, so the column's
//     index serves; the Like itself still decides every row, except for a
//     plain prefix and "*" ('1002-*'), where the range is exactly the Like
//     and decides alone (no call per row). In a statement
//     that reads one table the range's bounds are declared selective
//     (likelihood 0.001): the engine keeps no samples of values, so it would
//     otherwise rate a code prefix like any range, such as the twelve months
//     of a year, and pick the wrong index. A statement that reads several
//     tables (a join, a subquery) gets no such declaration: there the
//     planner would take the range's table for a loop of a row or two and
//     read the other tables once per row of it, so a prefix that holds a
//     hundred thousand lines would read another table a hundred thousand
//     times.
//
//  6. Values fit their columns. A literal stored into a column is fitted when
//     it is bound (CHAR padded to its width, a text wider than its column
//     3163, a number beyond its field 3349); any other value goes through the
//     column's jet_* function, which does the same per row.
//
//  7. Whole numbers are checked. Every double turned into a whole number
//     (CLng, CInt, Mod, \, a count, a field) goes through RoundToWhole: beyond
//     the range it is the overflow error (6), never an undefined conversion.
//
//  8. The layer's own tables are read-only to statements. Insert, Update,
//     Delete, Drop, Alter and Create Index on MSys... or sqlite_... tables fail
//     with 3027; only the layer's password routines write MSysVxMeta.
//
//  9. Bounded work. Nesting deeper than 200 and expressions of more than 2,000
//     operators are syntax errors, so no statement can exhaust the stack.
#include "platform/dao/JetTranslator.h"

#include "platform/dao/JetError.h"
#include "platform/dao/JetValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace vx::dao {
namespace {

// Engine error numbers used for statements the dialect refuses.
constexpr int kErrSyntax = kJetSyntax;            // syntax error (missing operator) in query expression
constexpr int kErrInvalidSql = kJetInvalidSql;    // not a statement the engine knows
constexpr int kErrAfterEnd = kJetAfterEnd;        // characters found after end of statement
constexpr int kErrUndefinedFn = kJetUndefinedFunction;  // undefined function in expression
constexpr int kErrDdl = kJetDdlSyntax;            // syntax error in a table definition statement

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c -= 32;
    return r;
}

bool EqNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The text between two quotes, each quote inside doubled.
std::string Quoted(std::string_view s, char quote) {
    std::string r(1, quote);
    for (char c : s) {
        if (c == quote) r += quote;
        r += c;
    }
    return r + quote;
}

std::string QuoteIdent(std::string_view s) { return Quoted(s, '"'); }

// A name written as an SQL text literal (a column's name handed to its jet_* function).
std::string SqlTextLiteral(std::string_view s) { return Quoted(s, '\''); }


// ---------------------------------------------------------------- lexer

enum class Tk { End, Ident, QIdent, Str, Num, Date, Op };

struct Token {
    Tk kind = Tk::End;
    std::string text;
    size_t pos = 0;
    int lit = -1;        // the number of a literal (Num, Str, Date) among the literals of the statement
    bool keyed = false;  // a literal whose value shapes the translation (a Top count)
    char likeClass = 0;  // a text right after Like: the class of its pattern (see LikeClassOf), else 0
};

// The least text above every text that starts with `prefix` in the JET order,
// or the empty text when there is none that a range can use.
std::string LikeUpperBound(const std::string& prefix) {
    if (prefix.empty()) return "";
    std::string u;
    for (char c : prefix) u += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    unsigned char last = static_cast<unsigned char>(u.back());
    if (last < 0x21 || last >= 0xBF) return "";
    last = last + 1;
    if (last >= 'a' && last <= 'z') last = '{';
    u.back() = static_cast<char>(last);
    return u;
}

// The literal text a Like pattern starts with, trailing blanks dropped; `exact`
// when the pattern has no wildcard at all.
std::string LikePrefixOf(const std::string& pattern, bool& exact) {
    LikePattern p(pattern);
    std::string prefix = p.LiteralPrefix(exact);
    while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    return prefix;
}

// Whether the pattern is printable ASCII without a wildcard, not ending in a
// blank, followed by one "*". In the JET order a text lies in [prefix, upper
// bound) exactly when it starts with the prefix, ASCII case ignored: the texts
// agree with the prefix up to its last character, which folds to itself there
// (the bound skips the lower-case letters, which fold away), and a prefix that
// does not end in a blank is not shortened by the order's trailing blanks.
bool IsPlainPrefixPattern(const std::string& pattern) {
    const size_t n = pattern.size();
    if (n < 2 || pattern[n - 1] != '*' || pattern[n - 2] == ' ') return false;
    for (size_t i = 0; i + 1 < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c < 0x20 || c > 0x7E || c == '*' || c == '?' || c == '#' || c == '[' || c == ']') return false;
    }
    return true;
}

// A Like pattern's class decides its translation: 'E' no wildcard (an equality),
// 'R' a plain prefix whose range decides alone, 'P' another literal prefix with
// an upper bound (a range of the column, the Like deciding), 'N' neither.
// Patterns of one class share a translation; the bounds are parameters derived
// from the pattern when it is bound, so a balance over 2,000 accounts reuses one.
char LikeClassOf(const std::string& pattern) {
    bool exact = false;
    std::string prefix = LikePrefixOf(pattern, exact);
    if (exact) return 'E';
    if (LikeUpperBound(prefix).empty()) return 'N';
    return IsPlainPrefixPattern(pattern) ? 'R' : 'P';
}

// The share of a table's rows that the planner expects a Like prefix to keep (note 5).
constexpr const char* kPrefixLikelihood = "0.001";

// How a parameter's value comes from its literal (see JetTranslationCache).
enum Derive : signed char { kAsWritten = 0, kLikePrefix = 1, kLikeUpper = 2 };

std::string DeriveFrom(const std::string& literal, int derive) {
    if (derive == kAsWritten) return literal;
    bool exact = false;
    std::string prefix = LikePrefixOf(literal, exact);
    return derive == kLikePrefix ? prefix : LikeUpperBound(prefix);
}

// The class of each byte for the lexer: 1 starts a name, 2 continues one.
constexpr std::array<unsigned char, 256> kNameBytes = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
        t[static_cast<size_t>(c)] = start ? 3 : ((c >= '0' && c <= '9') || c == '$') ? 2 : 0;
    }
    return t;
}();
bool IdentStart(unsigned char c) { return kNameBytes[c] & 1; }
bool IdentChar(unsigned char c) { return kNameBytes[c] & 2; }

// Lexes into `out`, reusing its tokens (and their texts' storage). With `shapeKey`
// only the literals are kept, and the key is the statement with every literal
// that is not keyed replaced by a mark of its kind: two statements with the same
// key lex to the same tokens but for the values of those literals.
void LexInto(std::string_view s, std::vector<Token>& out, std::string* shapeKey = nullptr) {
    size_t count = 0;
    size_t i = 0, n = s.size();
    size_t copied = 0;  // of s into the key
    int literals = 0;
    bool afterLikeOrTop = false;
    bool afterLike = false;
    // The statement is named whole: the message says what is wrong in the program's language.
    auto fail = [&]() { throw JetSyntaxError(kErrSyntax, std::string(s)); };
    auto next = [&]() -> Token& {
        if (count == out.size()) out.emplace_back();
        Token& t = out[count++];
        t.lit = -1;
        t.keyed = false;
        t.likeClass = 0;
        return t;
    };
    // `likeClass`: the class of a text literal's pattern when it stands right after Like.
    auto literal = [&](Tk kind, size_t start, size_t end, char likeClass = 0) -> Token& {
        Token& t = next();
        t.kind = kind;
        t.pos = start;
        t.lit = literals++;
        // The value of a count right after Top shapes the translation itself; a
        // pattern right after Like only through its class.
        t.likeClass = afterLike ? likeClass : 0;
        t.keyed = afterLikeOrTop && !t.likeClass;
        afterLikeOrTop = false;
        afterLike = false;
        if (shapeKey && !t.keyed) {
            shapeKey->append(s.data() + copied, start - copied);
            *shapeKey += '\x01';
            *shapeKey += static_cast<char>('a' + static_cast<int>(kind));
            if (t.likeClass) *shapeKey += t.likeClass;
            copied = end;
        }
        return t;
    };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (IdentStart(c)) {
            size_t j = i;
            while (j < n && IdentChar(static_cast<unsigned char>(s[j]))) ++j;
            std::string_view word = s.substr(i, j - i);
            if (!shapeKey) {
                Token& t = next();
                t.kind = Tk::Ident;
                t.pos = i;
                t.text.assign(word.data(), word.size());
            }
            afterLike = EqNoCase(word, "LIKE");
            afterLikeOrTop = afterLike || EqNoCase(word, "TOP");
            i = j;
        } else if ((c >= '0' && c <= '9') || (c == '.' && i + 1 < n && s[i + 1] >= '0' && s[i + 1] <= '9')) {
            size_t j = i;
            bool point = false;
            while (j < n && ((s[j] >= '0' && s[j] <= '9') || (s[j] == '.' && !point))) {
                if (s[j] == '.') point = true;
                ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                size_t k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < n && s[k] >= '0' && s[k] <= '9') {
                    while (k < n && s[k] >= '0' && s[k] <= '9') ++k;
                    j = k;
                }
            }
            Token& t = literal(Tk::Num, i, j);
            t.text.assign(s.data() + i, j - i);
            if (t.text.front() == '.') t.text.insert(t.text.begin(), '0');
            if (t.text.back() == '.') t.text += "0";
            i = j;
        } else if (c == '\'' || c == '"') {
            char q = static_cast<char>(c);
            size_t start = i, j = i + 1;
            for (;;) {
                size_t stop = s.find(q, j);
                if (stop == std::string_view::npos) fail();  // an unterminated text
                if (stop + 1 < n && s[stop + 1] == q) {
                    j = stop + 2;  // a doubled quote stands for one
                    continue;
                }
                j = stop + 1;
                break;
            }
            thread_local std::string value;
            value.assign(s.data() + start + 1, j - start - 2);
            for (size_t k = 0; k < value.size(); ++k)
                if (value[k] == q) value.erase(k + 1, 1);  // the doubled quote's second half
            Token& t = literal(Tk::Str, start, j, afterLike ? LikeClassOf(value) : 0);
            t.text.assign(value);
            i = j;
        } else if (c == '[' || c == '`') {
            char close = c == '[' ? ']' : '`';
            size_t j = s.find(close, i + 1);
            if (j == std::string_view::npos) fail();  // an unterminated name
            if (!shapeKey) {
                Token& t = next();
                t.kind = Tk::QIdent;
                t.pos = i;
                t.text.assign(s.data() + i + 1, j - i - 1);
            }
            afterLikeOrTop = afterLike = false;
            i = j + 1;
        } else if (c == '#') {
            size_t j = s.find('#', i + 1);
            if (j == std::string_view::npos) fail();  // an unterminated date
            Token& t = literal(Tk::Date, i, j + 1);
            t.text.assign(s.data() + i + 1, j - i - 1);
            i = j + 1;
        } else {
            char next2 = i + 1 < n ? s[i + 1] : 0;
            const char* two = nullptr;
            if ((c == '<' && next2 == '=') || (c == '=' && next2 == '<')) two = "<=";
            else if ((c == '>' && next2 == '=') || (c == '=' && next2 == '>')) two = ">=";
            else if ((c == '<' && next2 == '>') || (c == '!' && next2 == '=')) two = "<>";
            if (!two && (!std::strchr("()=<>+-*/\\&^,.;", static_cast<char>(c)) || c == 0))
                fail();  // a character no token begins with
            if (!shapeKey) {
                Token& t = next();
                t.kind = Tk::Op;
                t.pos = i;
                if (two) t.text = two;
                else t.text.assign(1, static_cast<char>(c));
            }
            afterLikeOrTop = afterLike = false;
            i += two ? 2 : 1;
        }
    }
    if (shapeKey) {
        shapeKey->append(s.data() + copied, n - copied);
        out.resize(count);
        return;
    }
    Token& end = next();
    end.kind = Tk::End;
    end.text.clear();
    end.pos = n;
    out.resize(count);
}

std::vector<Token> Lex(std::string_view s) {
    std::vector<Token> out;
    out.reserve(s.size() / 3 + 4);
    LexInto(s, out);
    return out;
}

// ---------------------------------------------------------------- syntax tree

struct Select;

struct Expr {
    enum Kind { Num, Str, Null, Col, Star, Func, Unary, Binary, Like, IsNull, In, Between, Sub, Exists, Date } kind;
    std::string text;  // number, text value, function name, operator, column name
    std::string qual;  // qualifier of a column or a star
    std::vector<std::unique_ptr<Expr>> args;
    std::shared_ptr<Select> sub;
    bool negated = false;
    int lit = -1;        // Num, Str, Date: the literal of the statement it was read from (-1: none)
    bool keyed = false;  // that literal's value is part of the statement's shape
    char likeClass = 0;  // a pattern right after Like: its class
    explicit Expr(Kind k) : kind(k) {}
};
using ExprP = std::unique_ptr<Expr>;

struct SelectItem {
    ExprP expr;
    std::string alias;
};

struct TableRef {
    std::string name;
    std::string alias;
    std::string join;  // "" for the first or a comma; otherwise "INNER", "LEFT", "RIGHT"
    ExprP on;
};

struct Select {
    bool distinct = false;
    long long top = -1;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprP where;
    std::vector<ExprP> groupBy;
    ExprP having;
    std::vector<std::pair<ExprP, bool>> orderBy;  // expression, descending
};

// The table references of an expression's subqueries, and of a whole select (note 5).
size_t TablesRead(const Select& s);

size_t TablesRead(const Expr& e) {
    size_t n = e.sub ? TablesRead(*e.sub) : 0;
    for (const auto& a : e.args)
        if (a) n += TablesRead(*a);
    return n;
}

size_t TablesRead(const Select& s) {
    size_t n = s.from.size();
    for (const SelectItem& item : s.items)
        if (item.expr) n += TablesRead(*item.expr);
    for (const TableRef& r : s.from)
        if (r.on) n += TablesRead(*r.on);
    if (s.where) n += TablesRead(*s.where);
    for (const auto& g : s.groupBy)
        if (g) n += TablesRead(*g);
    if (s.having) n += TablesRead(*s.having);
    for (const auto& o : s.orderBy)
        if (o.first) n += TablesRead(*o.first);
    return n;
}

struct ColumnDef {
    std::string name;
    std::string typeName;
    int size = -1;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
};

const char* const kReserved[] = {"SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "BY", "AND", "OR", "NOT",
                                 "LIKE", "IS", "IN", "BETWEEN", "ON", "INNER", "LEFT", "RIGHT", "JOIN", "OUTER",
                                 "UNION", "AS", "SET", "VALUES", "INTO", "DISTINCT", "MOD", "ASC", "DESC", "NULL"};

bool IsReserved(const std::string& word) {
    if (word.size() < 2 || word.size() > 8) return false;
    for (const char* r : kReserved)
        if (EqNoCase(word, r)) return true;
    return false;
}

// Words that may stand before "(" without being a function call.
bool IsFunctionName(const std::string& word) {
    static const char* const notFunctions[] = {"NOT", "AND", "OR", "IN", "LIKE", "IS", "BETWEEN", "SELECT", "ON",
                                               "VALUES", "AS", "FROM", "WHERE", "XOR", "MOD", "EXISTS"};
    std::string u = Upper(word);
    for (const char* w : notFunctions)
        if (u == w) return false;
    return true;
}

class Parser {
public:
    Parser(std::vector<Token> toks, std::string_view sql) : m_t(std::move(toks)), m_sql(sql) {}

    const Token& Peek(size_t ahead = 0) const { return m_t[std::min(m_p + ahead, m_t.size() - 1)]; }
    bool AtEnd() const { return Peek().kind == Tk::End; }
    bool IsKw(const char* kw, size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.kind == Tk::Ident && EqNoCase(t.text, kw);
    }
    bool IsOp(const char* op, size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.kind == Tk::Op && t.text == op;
    }
    bool AcceptKw(const char* kw) {
        if (!IsKw(kw)) return false;
        ++m_p;
        return true;
    }
    bool AcceptOp(const char* op) {
        if (!IsOp(op)) return false;
        ++m_p;
        return true;
    }
    [[noreturn]] void Fail(int code = kErrSyntax) const {
        const Token& t = Peek();
        // What is left of the statement from the token in error on, so that the place shows.
        std::string rest = t.kind == Tk::End || t.pos >= m_sql.size() ? std::string(m_sql) : std::string(m_sql.substr(t.pos));
        throw JetSyntaxError(code, rest);
    }
    void ExpectKw(const char* kw) {
        if (!AcceptKw(kw)) Fail();
    }
    void ExpectOp(const char* op) {
        if (!AcceptOp(op)) Fail();
    }
    std::string Name() {
        const Token& t = Peek();
        if (t.kind == Tk::QIdent || (t.kind == Tk::Ident && !IsReserved(t.text))) {
            ++m_p;
            return t.text;
        }
        Fail();
    }
    // A name that may be a word SQLite reserves but Jet does not (column and table names).
    std::string AnyName() {
        const Token& t = Peek();
        if (t.kind == Tk::QIdent || t.kind == Tk::Ident) {
            ++m_p;
            return t.text;
        }
        Fail();
    }

    // -------- expressions, lowest precedence first
    ExprP ParseExpr() {
        // Nesting is bounded, so that no statement can exhaust the stack.
        if (++m_depth > 200) throw JetSyntaxError(kErrSyntax, std::string());
        ExprP e = ParseOr();
        --m_depth;
        return e;
    }

    ExprP ParseOr() {
        ExprP l = ParseAnd();
        while (IsKw("OR") || IsKw("XOR")) {
            std::string op = Upper(Peek().text);
            ++m_p;
            l = Bin(op, std::move(l), ParseAnd());
        }
        return l;
    }
    ExprP ParseAnd() {
        ExprP l = ParseNot();
        while (AcceptKw("AND")) l = Bin("AND", std::move(l), ParseNot());
        return l;
    }
    ExprP ParseNot() {
        if (AcceptKw("NOT")) {
            auto e = std::make_unique<Expr>(Expr::Unary);
            e->text = "NOT";
            if (++m_depth > 200) throw JetSyntaxError(kErrSyntax, std::string());
            e->args.push_back(ParseNot());
            --m_depth;
            return e;
        }
        return ParseCompare();
    }
    ExprP ParseCompare() {
        ExprP l = ParseConcat();
        for (;;) {
            const Token& t = Peek();
            if (t.kind == Tk::Op && (t.text == "=" || t.text == "<>" || t.text == "<" || t.text == ">" ||
                                     t.text == "<=" || t.text == ">=")) {
                std::string op = t.text;
                ++m_p;
                l = Bin(op, std::move(l), ParseConcat());
                continue;
            }
            bool neg = false;
            size_t save = m_p;
            if (AcceptKw("NOT")) neg = true;
            if (AcceptKw("LIKE")) {
                auto e = std::make_unique<Expr>(Expr::Like);
                e->negated = neg;
                e->args.push_back(std::move(l));
                e->args.push_back(ParseConcat());
                l = std::move(e);
                continue;
            }
            if (AcceptKw("IN")) {
                auto e = std::make_unique<Expr>(Expr::In);
                e->negated = neg;
                e->args.push_back(std::move(l));
                ExpectOp("(");
                if (IsKw("SELECT")) {
                    e->sub = ParseSelect();
                } else {
                    do e->args.push_back(ParseExpr());
                    while (AcceptOp(","));
                }
                ExpectOp(")");
                l = std::move(e);
                continue;
            }
            if (AcceptKw("BETWEEN")) {
                auto e = std::make_unique<Expr>(Expr::Between);
                e->negated = neg;
                e->args.push_back(std::move(l));
                e->args.push_back(ParseConcat());
                ExpectKw("AND");
                e->args.push_back(ParseConcat());
                l = std::move(e);
                continue;
            }
            m_p = save;
            if (AcceptKw("IS")) {
                auto e = std::make_unique<Expr>(Expr::IsNull);
                e->negated = AcceptKw("NOT");
                ExpectKw("NULL");
                e->args.push_back(std::move(l));
                l = std::move(e);
                continue;
            }
            return l;
        }
    }
    ExprP ParseConcat() {
        ExprP l = ParseAdd();
        while (AcceptOp("&")) l = Bin("&", std::move(l), ParseAdd());
        return l;
    }
    ExprP ParseAdd() {
        ExprP l = ParseMod();
        while (IsOp("+") || IsOp("-")) {
            std::string op = Peek().text;
            ++m_p;
            l = Bin(op, std::move(l), ParseMod());
        }
        return l;
    }
    ExprP ParseMod() {
        ExprP l = ParseIntDiv();
        while (AcceptKw("MOD")) l = Bin("MOD", std::move(l), ParseIntDiv());
        return l;
    }
    ExprP ParseIntDiv() {
        ExprP l = ParseMul();
        while (AcceptOp("\\")) l = Bin("\\", std::move(l), ParseMul());
        return l;
    }
    ExprP ParseMul() {
        ExprP l = ParseUnary();
        while (IsOp("*") || IsOp("/")) {
            std::string op = Peek().text;
            ++m_p;
            l = Bin(op, std::move(l), ParseUnary());
        }
        return l;
    }
    ExprP ParseUnary() {
        if (IsOp("-") || IsOp("+")) {
            std::string op = Peek().text;
            ++m_p;
            auto e = std::make_unique<Expr>(Expr::Unary);
            e->text = op;
            if (++m_depth > 200) throw JetSyntaxError(kErrSyntax, std::string());
            e->args.push_back(ParseUnary());
            --m_depth;
            return e;
        }
        return ParsePow();
    }
    ExprP ParsePow() {
        ExprP l = ParsePrimary();
        while (AcceptOp("^")) l = Bin("^", std::move(l), ParsePrimary());
        return l;
    }
    ExprP ParsePrimary() {
        const Token& t = Peek();
        if (t.kind == Tk::Num) {
            ++m_p;
            auto e = std::make_unique<Expr>(Expr::Num);
            e->text = t.text;
            e->lit = t.lit;
            e->keyed = t.keyed;
            return e;
        }
        if (t.kind == Tk::Str) {
            ++m_p;
            auto e = std::make_unique<Expr>(Expr::Str);
            e->text = t.text;
            e->lit = t.lit;
            e->keyed = t.keyed;
            e->likeClass = t.likeClass;
            return e;
        }
        if (t.kind == Tk::Date) {
            ++m_p;
            auto e = std::make_unique<Expr>(Expr::Date);
            e->text = t.text;
            e->lit = t.lit;
            e->keyed = t.keyed;
            return e;
        }
        if (t.kind == Tk::Op && t.text == "(") {
            ++m_p;
            if (IsKw("SELECT")) {
                auto e = std::make_unique<Expr>(Expr::Sub);
                e->sub = ParseSelect();
                ExpectOp(")");
                return e;
            }
            ExprP inner = ParseExpr();
            ExpectOp(")");
            return inner;
        }
        if (t.kind == Tk::Op && t.text == "*") {
            ++m_p;
            return std::make_unique<Expr>(Expr::Star);
        }
        if (t.kind == Tk::Ident && EqNoCase(t.text, "NULL")) {
            ++m_p;
            return std::make_unique<Expr>(Expr::Null);
        }
        if (t.kind == Tk::Ident && (EqNoCase(t.text, "TRUE") || EqNoCase(t.text, "FALSE")) && !IsOp("(", 1) &&
            !IsOp(".", 1)) {
            ++m_p;
            auto e = std::make_unique<Expr>(Expr::Num);
            e->text = EqNoCase(t.text, "TRUE") ? "-1" : "0";
            return e;
        }
        if (t.kind == Tk::Ident && EqNoCase(t.text, "EXISTS") && IsOp("(", 1)) {
            m_p += 2;
            auto e = std::make_unique<Expr>(Expr::Exists);
            if (!IsKw("SELECT")) Fail();
            e->sub = ParseSelect();
            ExpectOp(")");
            return e;
        }
        if (t.kind == Tk::Ident && IsOp("(", 1) && IsFunctionName(t.text)) {
            auto e = std::make_unique<Expr>(Expr::Func);
            e->text = t.text;
            m_p += 2;
            if (!AcceptOp(")")) {
                AcceptKw("DISTINCT") ? (void)(e->negated = true) : (void)0;
                do e->args.push_back(ParseExpr());
                while (AcceptOp(","));
                ExpectOp(")");
            }
            return e;
        }
        if (t.kind == Tk::Ident || t.kind == Tk::QIdent) {
            if (t.kind == Tk::Ident && IsReserved(t.text)) Fail();
            std::string first = t.text;
            ++m_p;
            if (AcceptOp(".")) {
                if (AcceptOp("*")) {
                    auto e = std::make_unique<Expr>(Expr::Star);
                    e->qual = first;
                    return e;
                }
                auto e = std::make_unique<Expr>(Expr::Col);
                e->qual = first;
                e->text = AnyName();
                return e;
            }
            auto e = std::make_unique<Expr>(Expr::Col);
            e->text = first;
            return e;
        }
        Fail();
    }

    ExprP Bin(const std::string& op, ExprP l, ExprP r) {
        if (++m_nodes > 2000) throw JetSyntaxError(kErrSyntax, std::string());
        auto e = std::make_unique<Expr>(Expr::Binary);
        e->text = op;
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

    // -------- select
    std::shared_ptr<Select> ParseSelect() {
        ExpectKw("SELECT");
        auto s = std::make_shared<Select>();
        for (;;) {
            if (AcceptKw("DISTINCT") || AcceptKw("DISTINCTROW")) {
                s->distinct = true;
                continue;
            }
            if (AcceptKw("ALL")) continue;
            if (IsKw("TOP") && Peek(1).kind == Tk::Num) {
                m_p++;
                s->top = std::stoll(Peek().text);
                m_p++;
                continue;
            }
            break;
        }
        do {
            SelectItem item;
            item.expr = ParseExpr();
            if (AcceptKw("AS")) {
                item.alias = AnyName();
            } else if ((Peek().kind == Tk::Ident && !IsReserved(Peek().text)) || Peek().kind == Tk::QIdent) {
                item.alias = AnyName();
            }
            s->items.push_back(std::move(item));
        } while (AcceptOp(","));
        if (AcceptKw("FROM")) {
            ParseTableRef(*s, "");
            for (;;) {
                if (AcceptOp(",")) {
                    ParseTableRef(*s, "");
                    continue;
                }
                std::string kind;
                if (AcceptKw("INNER")) kind = "INNER";
                else if (AcceptKw("LEFT")) kind = "LEFT";
                else if (AcceptKw("RIGHT")) kind = "RIGHT";
                else if (IsKw("JOIN")) kind = "INNER";
                if (kind.empty()) break;
                AcceptKw("OUTER");
                ExpectKw("JOIN");
                ParseTableRef(*s, kind);
                ExpectKw("ON");
                s->from.back().on = ParseExpr();
            }
        }
        if (AcceptKw("WHERE")) s->where = ParseExpr();
        if (AcceptKw("GROUP")) {
            ExpectKw("BY");
            do s->groupBy.push_back(ParseExpr());
            while (AcceptOp(","));
        }
        if (AcceptKw("HAVING")) s->having = ParseExpr();
        if (AcceptKw("ORDER")) {
            ExpectKw("BY");
            do {
                ExprP e = ParseExpr();
                bool desc = false;
                if (AcceptKw("DESC")) desc = true;
                else AcceptKw("ASC");
                s->orderBy.emplace_back(std::move(e), desc);
            } while (AcceptOp(","));
        }
        return s;
    }

    void ParseTableRef(Select& s, const std::string& join) {
        TableRef r;
        r.join = join;
        r.name = AnyName();
        if (AcceptKw("AS")) r.alias = AnyName();
        else if ((Peek().kind == Tk::Ident && !IsReserved(Peek().text) && !IsKw("WHERE")) || Peek().kind == Tk::QIdent)
            r.alias = AnyName();
        s.from.push_back(std::move(r));
    }

    size_t m_p = 0;
    int m_depth = 0;
    int m_nodes = 0;
    std::vector<Token> m_t;
    std::string_view m_sql;
};

// ---------------------------------------------------------------- printer

// A number literal as a parameter: an integer when it has no point or exponent and fits.
SqlParam NumberLiteral(const std::string& literal) {
    SqlParam p;
    if (literal.find_first_of(".eE") == std::string::npos && literal.size() < 18) {
        p.kind = SqlParam::Integer;
        p.i = std::stoll(literal);
    } else {
        p.kind = SqlParam::Real;
        p.d = std::strtod(literal.c_str(), nullptr);
    }
    return p;
}

enum class Ty { Unknown, Number, Text };

struct ScopeEntry {
    std::string key;  // alias or table name
    std::string table;
    const TableInfo* info;
};

class Printer {
public:
    Printer(SchemaSource& schema, std::vector<SqlParam>& params) : m_schema(schema), m_params(params) {}

    std::string TextParam(const std::string& text, int lit = -1, int derive = kAsWritten) {
        SqlParam p;
        p.kind = SqlParam::Text;
        p.text = text;
        return AddParam(std::move(p), lit, derive);
    }
    std::string NumberParam(const std::string& literal, int lit = -1) { return AddParam(NumberLiteral(literal), lit); }
    std::string AddParam(SqlParam p, int lit, int derive = kAsWritten) {
        m_params.push_back(std::move(p));
        m_sources.push_back(lit);
        m_derive.push_back(static_cast<signed char>(derive));
        return "?" + std::to_string(m_params.size());
    }

    // A value stored into a column: a literal is fitted to the column when it is bound,
    // anything else goes through the column's function.
    std::string ValueForColumn(const Expr& e, const ColumnInfo& c) {
        if (e.kind == Expr::Null) return "NULL";
        ParamFit fit;
        fit.field = c.name;
        if (e.kind == Expr::Str && c.type == kDaoText) {
            fit.kind = c.fixed ? ParamFit::FixedText : ParamFit::Text;
            fit.size = c.size;
        } else if (e.kind == Expr::Str && c.type == kDaoMemo) {
            fit.kind = ParamFit::None;
        } else if (e.kind == Expr::Num && !c.counter &&
                   (c.type == kDaoLong || c.type == kDaoInteger || c.type == kDaoByte)) {
            fit.kind = ParamFit::Integer;
            fit.size = c.type == kDaoLong ? 4 : c.type == kDaoInteger ? 2 : 1;
        } else if (e.kind == Expr::Num && (c.type == kDaoDouble || c.type == kDaoSingle || c.type == kDaoCurrency ||
                                           c.type == kDaoDate)) {
            fit.kind = ParamFit::Real;
        } else {
            return WrapForColumn(Print(e), c);
        }
        std::string p = Print(e);
        m_fits.resize(m_params.size());
        m_fits.back() = fit;
        return p;
    }
    std::vector<ParamFit> m_fits;

    // Whether the translation holds for every statement of the same shape (see JetTranslationCache).
    bool m_shapeOnly = true;
    // Whether a Like prefix's range is declared selective: only in a statement of one table (note 5).
    bool m_selectivePrefixes = true;
    std::vector<int> m_sources;  // per parameter: the literal it comes from, -1 for a value of the translation
    std::vector<signed char> m_derive;  // per parameter: how it is derived from that literal (Derive)

    std::string Expression(const Expr& e) { return Print(e); }

    std::string SelectSql(const Select& s, const std::vector<const ColumnInfo*>* targets = nullptr) {
        PushScope(s.from);
        std::string out = "SELECT ";
        if (s.distinct) out += "DISTINCT ";
        for (size_t i = 0; i < s.items.size(); ++i) {
            const SelectItem& item = s.items[i];
            if (i) out += ",";
            std::string e = Print(*item.expr);
            if (s.distinct && TypeOf(*item.expr) != Ty::Number && item.expr->kind != Expr::Star)
                e = "(" + e + ") COLLATE JET";
            if (targets && i < targets->size() && (*targets)[i]) e = WrapForColumn(e, *(*targets)[i]);
            out += e;
            if (item.expr->kind == Expr::Star) continue;
            if (!item.alias.empty()) out += " AS " + QuoteIdent(item.alias);
            else if (item.expr->kind == Expr::Col) out += " AS " + QuoteIdent(item.expr->text);
            else out += " AS " + QuoteIdent("Expr" + std::to_string(1000 + i));
        }
        if (!s.from.empty()) {
            out += " FROM ";
            for (size_t i = 0; i < s.from.size(); ++i) {
                const TableRef& r = s.from[i];
                if (i) out += r.join.empty() ? "," : " " + r.join + " JOIN ";
                out += QuoteIdent(r.name);
                if (!r.alias.empty()) out += " AS " + QuoteIdent(r.alias);
                if (r.on) out += " ON " + Print(*r.on);
            }
        }
        if (s.where) out += " WHERE " + Print(*s.where);
        if (!s.groupBy.empty()) {
            out += " GROUP BY ";
            for (size_t i = 0; i < s.groupBy.size(); ++i) {
                if (i) out += ",";
                out += Collated(*s.groupBy[i]);
            }
        }
        if (s.having) out += " HAVING " + Print(*s.having);
        if (!s.orderBy.empty()) {
            out += " ORDER BY ";
            for (size_t i = 0; i < s.orderBy.size(); ++i) {
                if (i) out += ",";
                out += Collated(*s.orderBy[i].first);
                if (s.orderBy[i].second) out += " DESC";
            }
        }
        if (s.top >= 0) out += " LIMIT " + std::to_string(s.top);
        PopScope();
        return out;
    }

    void PushScope(const std::vector<TableRef>& from) {
        std::vector<ScopeEntry> frame;
        for (const TableRef& r : from) {
            const TableInfo* info = m_schema.FindTable(r.name);
            frame.push_back({Upper(r.alias.empty() ? r.name : r.alias), r.name, info});
        }
        m_scopes.push_back(std::move(frame));
    }
    void PushScope(const std::string& table, const std::string& alias) {
        TableRef r;
        r.name = table;
        r.alias = alias;
        std::vector<TableRef> v;
        v.push_back(std::move(r));
        PushScope(v);
    }
    void PopScope() { m_scopes.pop_back(); }

    // Qualifiers naming an alias that the target statement cannot carry (Delete) print as the table.
    std::string m_aliasToDrop, m_aliasTable;

    static std::string WrapForColumn(const std::string& e, const ColumnInfo& c) {
        switch (c.type) {
        case kDaoText:
            // The column's name goes along for the error that names it.
            return (c.fixed ? "jet_char(" : "jet_text(") + e + "," + std::to_string(c.size) + "," + SqlTextLiteral(c.name) + ")";
        case kDaoMemo:
            return "jet_memo(" + e + ")";
        case kDaoLong:
            if (c.counter) return e;
            return "jet_long(" + e + ",4)";
        case kDaoInteger:
            return "jet_long(" + e + ",2)";
        case kDaoByte:
            return "jet_long(" + e + ",1)";
        case kDaoBoolean:
            return "jet_bool(" + e + ")";
        case kDaoDouble:
        case kDaoSingle:
        case kDaoCurrency:
        case kDaoDate:
            return "jet_double(" + e + ")";
        default:
            return e;
        }
    }

    const ColumnInfo* FindColumn(const Expr& col) {
        for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it) {
            for (const ScopeEntry& s : *it) {
                if (!col.qual.empty() && !EqNoCase(s.key, col.qual) && !EqNoCase(s.table, col.qual)) continue;
                if (!s.info) continue;
                if (const ColumnInfo* c = s.info->Find(col.text)) return c;
            }
        }
        return nullptr;
    }

    Ty TypeOf(const Expr& e) {
        switch (e.kind) {
        case Expr::Num: return Ty::Number;
        case Expr::Str: return Ty::Text;
        case Expr::Col: {
            const ColumnInfo* c = FindColumn(e);
            if (!c) return Ty::Unknown;
            return c->IsText() ? Ty::Text : (c->type == kDaoLongBinary ? Ty::Unknown : Ty::Number);
        }
        case Expr::Func: {
            std::string f = Upper(e.text);
            static const char* num[] = {"VAL", "LEN", "INSTR", "STRCOMP", "SGN", "INT", "FIX", "ABS", "COUNT", "SUM",
                                        "AVG", "CLNG", "CINT", "CDBL", "ISNULL", "ASC"};
            static const char* txt[] = {"LEFT", "RIGHT", "MID", "TRIM", "RTRIM", "LTRIM", "STR", "UCASE", "LCASE",
                                        "CSTR", "SPACE", "CHR", "STRING", "FORMAT"};
            for (const char* n : num)
                if (f == n) return Ty::Number;
            for (const char* n : txt)
                if (f == n) return Ty::Text;
            if ((f == "MAX" || f == "MIN" || f == "FIRST" || f == "LAST") && e.args.size() == 1) return TypeOf(*e.args[0]);
            if (f == "IIF" && e.args.size() == 3) {
                Ty a = TypeOf(*e.args[1]), b = TypeOf(*e.args[2]);
                return a == b ? a : Ty::Unknown;
            }
            if (f == "NZ" && !e.args.empty()) return TypeOf(*e.args[0]);
            return Ty::Unknown;
        }
        case Expr::Unary: return Ty::Number;
        case Expr::Binary: {
            const std::string& op = e.text;
            if (op == "&") return Ty::Text;
            if (op == "+") {
                Ty a = TypeOf(*e.args[0]), b = TypeOf(*e.args[1]);
                if (a == Ty::Number || b == Ty::Number) return Ty::Number;
                if (a == Ty::Text && b == Ty::Text) return Ty::Text;
                return Ty::Unknown;
            }
            return Ty::Number;
        }
        case Expr::Like:
        case Expr::IsNull:
        case Expr::In:
        case Expr::Between:
        case Expr::Exists: return Ty::Number;
        case Expr::Date: return Ty::Number;
        default: return Ty::Unknown;
        }
    }

    std::string Collated(const Expr& e) {
        std::string s = Print(e);
        if (TypeOf(e) == Ty::Number) return s;
        return s + " COLLATE JET";
    }

    std::string Print(const Expr& e) {
        switch (e.kind) {
        case Expr::Num: return NumberParam(e.text, e.lit);
        case Expr::Str: return TextParam(e.text, e.lit);
        case Expr::Null: return "NULL";
        case Expr::Date: return "jet_date(" + TextParam(e.text, e.lit) + ")";
        case Expr::Star: return e.qual.empty() ? "*" : QuoteIdent(e.qual) + ".*";
        case Expr::Col: {
            if (e.qual.empty()) return QuoteIdent(e.text);
            std::string q = e.qual;
            if (!m_aliasToDrop.empty() && EqNoCase(q, m_aliasToDrop)) q = m_aliasTable;
            return QuoteIdent(q) + "." + QuoteIdent(e.text);
        }
        case Expr::Sub: return "(" + SelectSql(*e.sub) + ")";
        case Expr::Exists: return "EXISTS (" + SelectSql(*e.sub) + ")";
        case Expr::Unary:
            if (e.text == "NOT") return "(NOT " + Print(*e.args[0]) + ")";
            return "(" + e.text + Print(*e.args[0]) + ")";
        case Expr::IsNull: return "(" + Print(*e.args[0]) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
        case Expr::Between: {
            std::string v = Print(*e.args[0]);
            bool num = TypeOf(*e.args[0]) == Ty::Number;
            std::string c = num ? "" : " COLLATE JET";
            std::string r = "(" + v + " >= " + Paren(*e.args[1]) + c + " AND " + v + " <= " + Paren(*e.args[2]) + c + ")";
            return e.negated ? "(NOT " + r + ")" : r;
        }
        case Expr::In: {
            std::string v = Print(*e.args[0]);
            if (TypeOf(*e.args[0]) != Ty::Number) v += " COLLATE JET";
            std::string r = "(" + v + (e.negated ? " NOT IN (" : " IN (");
            if (e.sub) {
                r += SelectSql(*e.sub);
            } else {
                for (size_t i = 1; i < e.args.size(); ++i) {
                    if (i > 1) r += ",";
                    r += Print(*e.args[i]);
                }
            }
            return r + "))";
        }
        case Expr::Like: return PrintLike(e);
        case Expr::Func: return PrintFunc(e);
        case Expr::Binary: return PrintBinary(e);
        }
        return "";
    }

    std::string Paren(const Expr& e) { return "(" + Print(e) + ")"; }

    std::string PrintLike(const Expr& e) {
        const Expr& value = *e.args[0];
        const Expr& pattern = *e.args[1];
        // The call (with the pattern's parameter) is printed only where it decides.
        auto call = [&] { return "jet_like(" + Print(pattern) + "," + Print(value) + ")"; };
        if (e.negated) return "(NOT " + call() + ")";
        // A literal prefix also narrows by a range of the column, so that its index serves;
        // RTrim(column) has the same prefix as the column (and equals it in the JET order).
        const Expr* column = value.kind == Expr::Col ? &value : nullptr;
        if (value.kind == Expr::Func && EqNoCase(value.text, "RTRIM") && value.args.size() == 1 &&
            value.args[0]->kind == Expr::Col)
            column = value.args[0].get();
        if (pattern.kind == Expr::Str && column) {
            // Only the class of a pattern right after Like is part of the statement's shape;
            // the value of any other decides the text below.
            const int lit = pattern.likeClass ? pattern.lit : -1;
            if (!pattern.likeClass) m_shapeOnly = false;
            const ColumnInfo* c = FindColumn(*column);
            if (c && c->IsText()) {
                const char cls = LikeClassOf(pattern.text);
                std::string col = Print(*column);
                if (cls == 'E') {
                    const std::string like = call();
                    return "(" + like + " AND " + col + " = " +
                           TextParam(DeriveFrom(pattern.text, kLikePrefix), lit, kLikePrefix) + " COLLATE JET)";
                }
                if (cls == 'P' || cls == 'R') {
                    // A plain prefix's range is the Like itself (IsPlainPrefixPattern): no call per row.
                    const std::string like = cls == 'P' ? call() + " AND " : std::string();
                    // In a statement of one table each bound is declared selective: without samples
                    // of the values the planner rates any two-sided range alike, and would read a
                    // year of lines through the month index (TT>='01' And TT<='12') rather than one
                    // account's. Among several tables it is not (note 5).
                    std::string lo = col + " >= " + TextParam(DeriveFrom(pattern.text, kLikePrefix), lit, kLikePrefix) +
                                     " COLLATE JET";
                    std::string hi = col + " < " + TextParam(DeriveFrom(pattern.text, kLikeUpper), lit, kLikeUpper) +
                                     " COLLATE JET";
                    if (m_selectivePrefixes) {
                        lo = std::string("likelihood(") + lo + "," + kPrefixLikelihood + ")";
                        hi = std::string("likelihood(") + hi + "," + kPrefixLikelihood + ")";
                    }
                    return "(" + like + lo + " AND " + hi + ")";
                }
            }
        }
        return call();
    }

    std::string PrintBinary(const Expr& e) {
        const std::string& op = e.text;
        const Expr& l = *e.args[0];
        const Expr& r = *e.args[1];
        if (op == "AND" || op == "OR") return "(" + Print(l) + " " + op + " " + Print(r) + ")";
        if (op == "XOR") return "((" + Print(l) + " <> 0) <> (" + Print(r) + " <> 0))";
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            if (r.kind == Expr::Null && (op == "=" || op == "<>"))
                return "(" + Print(l) + (op == "=" ? " IS NULL)" : " IS NOT NULL)");
            if (l.kind == Expr::Null && (op == "=" || op == "<>"))
                return "(" + Print(r) + (op == "=" ? " IS NULL)" : " IS NOT NULL)");
            bool num = TypeOf(l) == Ty::Number && TypeOf(r) == Ty::Number;
            return "(" + Print(l) + " " + op + " " + Paren(r) + (num ? ")" : " COLLATE JET)");
        }
        if (op == "&") return "jet_concat(" + Print(l) + "," + Print(r) + ")";
        if (op == "+") {
            Ty a = TypeOf(l), b = TypeOf(r);
            if (a == Ty::Number || b == Ty::Number) return "(" + Print(l) + " + " + Print(r) + ")";
            if (a == Ty::Text && b == Ty::Text) return "(" + Print(l) + " || " + Print(r) + ")";
            return "jet_plus(" + Print(l) + "," + Print(r) + ")";
        }
        if (op == "-" || op == "*") return "(" + Print(l) + " " + op + " " + Print(r) + ")";
        if (op == "/") return "jet_div(" + Print(l) + "," + Print(r) + ")";
        if (op == "\\") return "jet_idiv(" + Print(l) + "," + Print(r) + ")";
        if (op == "MOD") return "jet_mod(" + Print(l) + "," + Print(r) + ")";
        if (op == "^") return "jet_pow(" + Print(l) + "," + Print(r) + ")";
        throw JetSyntaxError(kErrSyntax, op);
    }

    std::string PrintFunc(const Expr& e) {
        std::string f = Upper(e.text);
        size_t n = e.args.size();
        auto args = [&]() {
            std::string r;
            for (size_t i = 0; i < n; ++i) {
                if (i) r += ",";
                r += Print(*e.args[i]);
            }
            return r;
        };
        auto need = [&](size_t lo, size_t hi) {
            if (n < lo || n > hi)
                throw JetSyntaxError(kErrSyntax, e.text);
        };
        if (f == "COUNT") {
            need(1, 1);
            if (e.args[0]->kind == Expr::Star) return "count(*)";
            return std::string("count(") + (e.negated ? "DISTINCT " : "") + Print(*e.args[0]) + ")";
        }
        if (f == "SUM" || f == "AVG") {
            need(1, 1);
            return Upper(f) == "SUM" ? "sum(" + Print(*e.args[0]) + ")" : "avg(" + Print(*e.args[0]) + ")";
        }
        if (f == "MAX" || f == "MIN") {
            need(1, 1);
            std::string a = Print(*e.args[0]);
            if (TypeOf(*e.args[0]) != Ty::Number) a += " COLLATE JET";
            return (f == "MAX" ? "max(" : "min(") + a + ")";
        }
        if (f == "FIRST" || f == "LAST") {
            need(1, 1);
            return (f == "FIRST" ? "jet_first(" : "jet_last(") + Print(*e.args[0]) + ")";
        }
        if (f == "IIF") {
            need(3, 3);
            return "iif(" + args() + ")";  // SQLite's own iif is lazy, as Jet's is
        }
        struct Map {
            const char* jet;
            const char* sqlite;
            size_t lo, hi;
        };
        static const Map maps[] = {
            {"VAL", "jet_val", 1, 1},       {"STR", "jet_str", 1, 1},        {"MID", "jet_mid", 2, 3},
            {"LEFT", "jet_left", 2, 2},     {"RIGHT", "jet_right", 2, 2},    {"LEN", "jet_len", 1, 1},
            {"TRIM", "jet_trim", 1, 1},     {"RTRIM", "jet_rtrim", 1, 1},    {"LTRIM", "jet_ltrim", 1, 1},
            {"INSTR", "jet_instr", 2, 4},   {"STRCOMP", "jet_strcomp", 2, 3}, {"SGN", "jet_sgn", 1, 1},
            {"INT", "jet_int", 1, 1},       {"FIX", "jet_fix", 1, 1},        {"ABS", "jet_abs", 1, 1},
            {"UCASE", "jet_ucase", 1, 1},   {"LCASE", "jet_lcase", 1, 1},    {"CSTR", "jet_cstr", 1, 1},
            {"CLNG", "jet_clng", 1, 1},     {"CINT", "jet_cint", 1, 1},      {"CDBL", "jet_cdbl", 1, 1},
            {"NZ", "jet_nz", 1, 2},         {"ISNULL", "jet_isnull", 1, 1},  {"SPACE", "jet_space", 1, 1},
            {"STRING", "jet_string", 2, 2}, {"CHR", "jet_chr", 1, 1},        {"ASC", "jet_asc", 1, 1},
        };
        for (const Map& m : maps) {
            if (f != m.jet) continue;
            need(m.lo, m.hi);
            if (f == "INSTR" && n == 3)
                throw JetSyntaxError(kErrSyntax, e.text);
            return std::string(m.sqlite) + "(" + args() + ")";
        }
        throw JetSyntaxError(kErrUndefinedFn, e.text);
    }

    SchemaSource& m_schema;
    std::vector<SqlParam>& m_params;
    std::vector<std::vector<ScopeEntry>> m_scopes;
};

// ---------------------------------------------------------------- statements

std::string ColumnDeclaration(const ColumnDef& d) {
    std::string t = Upper(d.typeName);
    std::string decl;
    int size = d.size;
    if (t == "LONG" || t == "INTEGER" || t == "INT" || t == "INTEGER4") decl = "LONGINT";
    else if (t == "SHORT" || t == "SMALLINT" || t == "INTEGER2") decl = "SHORTINT";
    else if (t == "BYTE" || t == "TINYINT" || t == "INTEGER1") decl = "BYTEINT";
    else if (t == "COUNTER" || t == "AUTOINCREMENT" || t == "IDENTITY") return "INTEGER PRIMARY KEY AUTOINCREMENT";
    else if (t == "DOUBLE" || t == "FLOAT" || t == "FLOAT8" || t == "NUMBER" || t == "NUMERIC") decl = "DOUBLE";
    else if (t == "SINGLE" || t == "REAL" || t == "FLOAT4" || t == "IEEESINGLE") decl = "SINGLE REAL";
    else if (t == "CURRENCY" || t == "MONEY") decl = "CURRENCY REAL";
    else if (t == "DATETIME" || t == "DATE" || t == "TIME" || t == "TIMESTAMP") decl = "DATETIME REAL";
    else if (t == "BIT" || t == "YESNO" || t == "LOGICAL" || t == "BOOLEAN" || t == "LOGICAL1") decl = "BIT INT";
    else if (t == "CHAR" || t == "CHARACTER") {
        if (size < 0) size = 255;
        if (size < 1 || size > 255) throw JetSyntaxError(kErrDdl, d.name);
        decl = "CHAR(" + std::to_string(size) + ") COLLATE JET";
    } else if (t == "TEXT" || t == "VARCHAR" || t == "STRING" || t == "ALPHANUMERIC" || t == "NCHAR" || t == "NVARCHAR") {
        if (size < 0) size = 255;
        if (size < 1 || size > 255) throw JetSyntaxError(kErrDdl, d.name);
        decl = "VARCHAR(" + std::to_string(size) + ") COLLATE JET";
    } else if (t == "MEMO" || t == "LONGTEXT" || t == "LONGCHAR" || t == "NOTE" || t == "NTEXT") {
        decl = "MEMO TEXT COLLATE JET";
    } else if (t == "BINARY" || t == "VARBINARY" || t == "LONGBINARY" || t == "OLEOBJECT" || t == "IMAGE" ||
               t == "GENERAL") {
        decl = "BLOB";
    } else {
        throw JetSyntaxError(kErrDdl, d.name + " " + d.typeName);
    }
    if (d.primaryKey) decl += " PRIMARY KEY";
    else if (d.unique) decl += " UNIQUE";
    if (d.notNull) decl += " NOT NULL";
    return decl;
}

ColumnDef ParseColumnDef(Parser& p) {
    ColumnDef d;
    d.name = p.AnyName();
    d.typeName = p.AnyName();
    if (p.IsKw("PRECISION") && EqNoCase(d.typeName, "DOUBLE")) p.AcceptKw("PRECISION");
    if (p.AcceptOp("(")) {
        const Token& t = p.Peek();
        if (t.kind != Tk::Num) p.Fail(kErrDdl);
        d.size = std::stoi(t.text);
        p.m_p++;
        if (p.AcceptOp(",")) {
            p.m_p++;  // scale of a decimal: ignored
        }
        p.ExpectOp(")");
    }
    for (;;) {
        if (p.AcceptKw("NOT")) {
            p.ExpectKw("NULL");
            d.notNull = true;
        } else if (p.AcceptKw("NULL")) {
        } else if (p.AcceptKw("PRIMARY")) {
            p.ExpectKw("KEY");
            d.primaryKey = true;
        } else if (p.AcceptKw("UNIQUE")) {
            d.unique = true;
        } else if (p.AcceptKw("CONSTRAINT")) {
            p.AnyName();
        } else {
            break;
        }
    }
    return d;
}

std::vector<std::string> ParseNameList(Parser& p, std::vector<bool>* desc = nullptr) {
    std::vector<std::string> names;
    p.ExpectOp("(");
    do {
        names.push_back(p.AnyName());
        bool d = false;
        if (p.AcceptKw("DESC")) d = true;
        else p.AcceptKw("ASC");
        if (desc) desc->push_back(d);
    } while (p.AcceptOp(","));
    p.ExpectOp(")");
    return names;
}

// What the printer learnt about the statement's shape.
struct ShapeInfo {
    std::vector<int> sources;  // per parameter: its literal, or -1
    std::vector<signed char> derive;  // per parameter: how it comes from that literal
    std::vector<ParamFit> fits;  // per parameter, or empty
    bool shapeOnly = true;
};

// The tables the layer keeps for itself (MSys..., and the engine's own sqlite_...)
// are read-only to statements: only the layer's own routines write them.
const std::string& Writable(const std::string& table) {
    std::string u = Upper(table);
    if (u.rfind("MSYS", 0) == 0 || u.rfind("SQLITE_", 0) == 0)
        throw JetSyntaxError(kJetReadOnly, table);
    return table;
}

Translation TranslateStatement(Parser& p, SchemaSource& schema, bool ignoreRowErrors, ShapeInfo* shape) {
    Translation tr;
    Printer pr(schema, tr.params);
    struct Report {
        Printer& pr;
        ShapeInfo* shape;
        ~Report() {
            if (!shape) return;
            shape->sources = std::move(pr.m_sources);
            shape->derive = std::move(pr.m_derive);
            shape->fits = std::move(pr.m_fits);
            shape->shapeOnly = pr.m_shapeOnly;
        }
    } report{pr, shape};

    if (p.IsKw("SELECT")) {
        tr.kind = StatementKind::Select;
        auto s = p.ParseSelect();
        pr.m_selectivePrefixes = TablesRead(*s) <= 1;
        tr.sql = pr.SelectSql(*s);
        return tr;
    }
    if (p.AcceptKw("INSERT")) {
        tr.kind = StatementKind::Insert;
        p.ExpectKw("INTO");
        std::string table = Writable(p.AnyName());
        const TableInfo* info = schema.FindTable(table);
        std::vector<std::string> cols;
        if (p.IsOp("(")) cols = ParseNameList(p);
        std::vector<const ColumnInfo*> targets;
        if (info) {
            if (cols.empty())
                for (const ColumnInfo& c : info->columns) targets.push_back(&c);
            else
                for (const std::string& c : cols) targets.push_back(info->Find(c));
        }
        std::string out = ignoreRowErrors ? "INSERT OR IGNORE INTO " : "INSERT INTO ";
        out += QuoteIdent(table);
        if (!cols.empty()) {
            out += "(";
            for (size_t i = 0; i < cols.size(); ++i) out += (i ? "," : "") + QuoteIdent(cols[i]);
            out += ")";
        }
        if (p.AcceptKw("VALUES")) {
            p.ExpectOp("(");
            std::vector<ExprP> values;
            do values.push_back(p.ParseExpr());
            while (p.AcceptOp(","));
            p.ExpectOp(")");
            out += " VALUES(";
            pr.PushScope(std::vector<TableRef>());
            for (size_t i = 0; i < values.size(); ++i) {
                std::string v = i < targets.size() && targets[i] ? pr.ValueForColumn(*values[i], *targets[i])
                                                                  : pr.Expression(*values[i]);
                out += (i ? "," : "") + v;
            }
            pr.PopScope();
            out += ")";
        } else if (p.IsKw("SELECT")) {
            auto s = p.ParseSelect();
            pr.m_selectivePrefixes = TablesRead(*s) <= 1;
            out += " " + pr.SelectSql(*s, &targets);
        } else {
            p.Fail();
        }
        tr.sql = out;
        return tr;
    }
    if (p.AcceptKw("UPDATE")) {
        tr.kind = StatementKind::Update;
        std::string table = Writable(p.AnyName());
        const TableInfo* info = schema.FindTable(table);
        p.ExpectKw("SET");
        pr.PushScope(table, "");
        std::string out = (ignoreRowErrors ? "UPDATE OR IGNORE " : "UPDATE ") + QuoteIdent(table) + " SET ";
        // Read whole before printing: whether it reads other tables decides the ranges (note 5).
        std::vector<std::pair<std::string, ExprP>> sets;
        do {
            std::string col = p.AnyName();
            if (p.AcceptOp(".")) col = p.AnyName();  // Table.Column
            p.ExpectOp("=");
            sets.emplace_back(std::move(col), p.ParseExpr());
        } while (p.AcceptOp(","));
        ExprP where = p.AcceptKw("WHERE") ? p.ParseExpr() : nullptr;
        size_t tables = 1 + (where ? TablesRead(*where) : 0);
        for (const auto& set : sets) tables += TablesRead(*set.second);
        pr.m_selectivePrefixes = tables <= 1;
        bool first = true;
        for (const auto& [col, v] : sets) {
            const ColumnInfo* c = info ? info->Find(col) : nullptr;
            std::string vs = c ? pr.ValueForColumn(*v, *c) : pr.Expression(*v);
            out += (first ? "" : ",") + QuoteIdent(col) + "=" + vs;
            first = false;
        }
        if (where) out += " WHERE " + pr.Expression(*where);
        pr.PopScope();
        tr.sql = out;
        return tr;
    }
    if (p.AcceptKw("DELETE")) {
        tr.kind = StatementKind::Delete;
        if (p.IsOp("*")) p.m_p++;
        else if (!p.IsKw("FROM")) {
            // Delete T.* From T
            p.AnyName();
            p.ExpectOp(".");
            p.ExpectOp("*");
        }
        p.ExpectKw("FROM");
        std::string table = Writable(p.AnyName());
        std::string alias;
        if (p.AcceptKw("AS")) alias = p.AnyName();
        else if ((p.Peek().kind == Tk::Ident && !IsReserved(p.Peek().text)) || p.Peek().kind == Tk::QIdent)
            alias = p.AnyName();
        pr.PushScope(table, alias);
        pr.m_aliasToDrop = alias;
        pr.m_aliasTable = table;
        std::string out = "DELETE FROM " + QuoteIdent(table);
        if (p.AcceptKw("WHERE")) {
            ExprP where = p.ParseExpr();
            pr.m_selectivePrefixes = TablesRead(*where) == 0;
            out += " WHERE " + pr.Expression(*where);
        }
        pr.PopScope();
        tr.sql = out;
        return tr;
    }
    if (p.AcceptKw("CREATE")) {
        bool unique = p.AcceptKw("UNIQUE");
        if (!unique && p.AcceptKw("TABLE")) {
            tr.kind = StatementKind::CreateTable;
            std::string table = Writable(p.AnyName());
            p.ExpectOp("(");
            std::string out = "CREATE TABLE " + QuoteIdent(table) + "(";
            bool first = true;
            do {
                if (p.AcceptKw("CONSTRAINT")) {
                    p.AnyName();
                    bool pk = false;
                    if (p.AcceptKw("PRIMARY")) {
                        p.ExpectKw("KEY");
                        pk = true;
                    } else {
                        p.ExpectKw("UNIQUE");
                    }
                    auto names = ParseNameList(p);
                    out += std::string(first ? "" : ",") + (pk ? "PRIMARY KEY(" : "UNIQUE(");
                    for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + QuoteIdent(names[i]);
                    out += ")";
                } else {
                    ColumnDef d = ParseColumnDef(p);
                    out += (first ? "" : ",") + QuoteIdent(d.name) + " " + ColumnDeclaration(d);
                }
                first = false;
            } while (p.AcceptOp(","));
            p.ExpectOp(")");
            tr.sql = out + ")";
            return tr;
        }
        if (p.AcceptKw("INDEX")) {
            tr.kind = StatementKind::CreateIndex;
            std::string index = p.AnyName();
            p.ExpectKw("ON");
            std::string table = Writable(p.AnyName());
            std::vector<bool> desc;
            auto cols = ParseNameList(p, &desc);
            if (p.AcceptKw("WITH")) {
                do {
                    if (p.AcceptKw("PRIMARY")) unique = true;
                    else if (p.AcceptKw("DISALLOW") || p.AcceptKw("IGNORE")) p.ExpectKw("NULL");
                    else p.Fail(kErrDdl);
                } while (!p.AtEnd() && !p.IsOp(";"));
            }
            std::string out = std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                              QuoteIdent(IndexObjectName(table, index)) + " ON " + QuoteIdent(table) + "(";
            for (size_t i = 0; i < cols.size(); ++i) out += (i ? "," : "") + QuoteIdent(cols[i]) + (desc[i] ? " DESC" : "");
            tr.sql = out + ")";
            return tr;
        }
        p.Fail(kErrDdl);
    }
    if (p.AcceptKw("DROP")) {
        if (p.AcceptKw("TABLE")) {
            tr.kind = StatementKind::DropTable;
            tr.sql = "DROP TABLE " + QuoteIdent(Writable(p.AnyName()));
            return tr;
        }
        if (p.AcceptKw("INDEX")) {
            tr.kind = StatementKind::DropIndex;
            std::string index = p.AnyName();
            p.ExpectKw("ON");
            std::string table = Writable(p.AnyName());
            tr.sql = "DROP INDEX " + QuoteIdent(IndexObjectName(table, index));
            return tr;
        }
        p.Fail(kErrDdl);
    }
    if (p.AcceptKw("ALTER")) {
        tr.kind = StatementKind::AlterTable;
        p.ExpectKw("TABLE");
        std::string table = Writable(p.AnyName());
        if (p.AcceptKw("ADD")) {
            p.AcceptKw("COLUMN");
            ColumnDef d = ParseColumnDef(p);
            tr.sql = "ALTER TABLE " + QuoteIdent(table) + " ADD COLUMN " + QuoteIdent(d.name) + " " + ColumnDeclaration(d);
            return tr;
        }
        if (p.AcceptKw("DROP")) {
            p.AcceptKw("COLUMN");
            tr.sql = "ALTER TABLE " + QuoteIdent(table) + " DROP COLUMN " + QuoteIdent(p.AnyName());
            return tr;
        }
        p.Fail(kErrDdl);
    }
    p.Fail(kErrInvalidSql);
}

}  // namespace

const ColumnInfo* TableInfo::Find(std::string_view column) const {
    for (const ColumnInfo& c : columns)
        if (EqNoCase(c.name, column)) return &c;
    return nullptr;
}

std::string IndexObjectName(std::string_view table, std::string_view index) {
    return Upper(table) + "/" + std::string(index);
}

ColumnInfo ColumnFromDeclaration(const std::string& name, const std::string& declared, bool primaryKey) {
    ColumnInfo c;
    c.name = name;
    std::string t = Upper(declared);
    auto sizeIn = [&]() {
        size_t open = t.find('(');
        return open == std::string::npos ? 255 : std::atoi(t.c_str() + open + 1);
    };
    if (t == "INTEGER" && primaryKey) {
        c.type = kDaoLong;
        c.counter = true;
    } else if (t == "LONGINT") c.type = kDaoLong;
    else if (t == "SHORTINT") c.type = kDaoInteger;
    else if (t == "BYTEINT") c.type = kDaoByte;
    else if (t == "BIT INT") c.type = kDaoBoolean;
    else if (t == "SINGLE REAL") c.type = kDaoSingle;
    else if (t == "CURRENCY REAL") c.type = kDaoCurrency;
    else if (t == "DATETIME REAL") c.type = kDaoDate;
    else if (t.rfind("CHAR(", 0) == 0) {
        c.type = kDaoText;
        c.size = sizeIn();
        c.fixed = true;
    } else if (t.rfind("VARCHAR(", 0) == 0) {
        c.type = kDaoText;
        c.size = sizeIn();
    } else if (t == "MEMO TEXT") c.type = kDaoMemo;
    else if (t.find("INT") != std::string::npos) c.type = kDaoLong;
    else if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos || t.find("TEXT") != std::string::npos) {
        c.type = t.find('(') != std::string::npos ? kDaoText : kDaoMemo;
        c.size = c.type == kDaoText ? sizeIn() : 0;
    } else if (t.find("BLOB") != std::string::npos || t.empty()) c.type = kDaoLongBinary;
    else c.type = kDaoDouble;
    return c;
}

namespace {

Translation TranslateTokens(std::vector<Token> tokens, std::string_view sql, SchemaSource& schema,
                            bool ignoreRowErrors, ShapeInfo& shape) try {
    Parser p(std::move(tokens), sql);
    if (p.AtEnd()) throw JetSyntaxError(kErrInvalidSql, std::string());
    Translation tr = TranslateStatement(p, schema, ignoreRowErrors, &shape);
    if (!shape.fits.empty()) {
        shape.fits.resize(tr.params.size());
        tr.fits = shape.fits;
        for (size_t i = 0; i < tr.params.size(); ++i) FitParam(tr.params[i], tr.fits[i]);
    }
    p.AcceptOp(";");
    if (!p.AtEnd()) {
        if (p.m_p > 0 && p.m_t[p.m_p - 1].text == ";")
            throw JetSyntaxError(kErrAfterEnd, std::string());
        p.Fail();
    }
    return tr;
} catch (const std::logic_error&) {
    // A number out of range in a size or a count.
    throw JetSyntaxError(kErrSyntax, std::string(sql));
}


}  // namespace

void FitParam(SqlParam& p, const ParamFit& fit) {
    if (p.kind == SqlParam::Null) return;
    switch (fit.kind) {
    case ParamFit::None: return;
    case ParamFit::FixedText:
    case ParamFit::Text: {
        int w = GbkWidth(p.text);
        if (w > fit.size && fit.kind == ParamFit::FixedText) {
            while (!p.text.empty() && p.text.back() == ' ') {
                p.text.pop_back();
                --w;
            }
        }
        if (w > fit.size) throw JetSyntaxError(fit.field, fit.size);
        if (fit.kind == ParamFit::FixedText) p.text.append(static_cast<size_t>(fit.size - w), ' ');
        return;
    }
    case ParamFit::Integer: {
        long long v = p.i;
        long long lo = fit.size == 1 ? 0 : fit.size == 2 ? -32768 : kLongMin;
        long long hi = fit.size == 1 ? 255 : fit.size == 2 ? 32767 : kLongMax;
        if (p.kind == SqlParam::Real && !RoundToWhole(p.d, lo, hi, v))
            throw JetSyntaxError(kJetNumericFieldOverflow, fit.field);
        if (v < lo || v > hi) throw JetSyntaxError(kJetNumericFieldOverflow, fit.field);
        p.kind = SqlParam::Integer;
        p.i = v;
        return;
    }
    case ParamFit::Real:
        if (p.kind == SqlParam::Integer) {
            p.kind = SqlParam::Real;
            p.d = static_cast<double>(p.i);
        }
        return;
    }
}

Translation TranslateJetSql(std::string_view sql, SchemaSource& schema, bool ignoreRowErrors) {
    ShapeInfo shape;
    return TranslateTokens(Lex(sql), sql, schema, ignoreRowErrors, shape);
}

SqlParam NumberLiteralParam(std::string_view literal) {
    const bool minus = !literal.empty() && literal.front() == '-';
    SqlParam p = NumberLiteral(std::string(minus ? literal.substr(1) : literal));
    if (minus) {
        if (p.kind == SqlParam::Integer) p.i = -p.i;
        else p.d = -p.d;
    }
    return p;
}

BoundTranslation TranslateBoundWrite(std::string_view sql, SchemaSource& schema) {
    std::vector<Token> tokens = Lex(sql);
    BoundTranslation out;
    for (const Token& t : tokens) {
        if (t.lit < 0) continue;
        // A Top count or a Like pattern shapes the translation, a date is no value of its own:
        // no place for a value.
        if (t.keyed || t.likeClass || t.kind == Tk::Date) throw JetSyntaxError(kJetInvalidOperation, std::string(sql));
        out.places += t.kind == Tk::Num ? 'n' : 't';
    }
    ShapeInfo shape;
    out.tr = TranslateTokens(std::move(tokens), sql, schema, false, shape);
    const StatementKind kind = out.tr.kind;
    if (kind != StatementKind::Insert && kind != StatementKind::Update && kind != StatementKind::Delete)
        throw JetSyntaxError(kJetInvalidOperation, std::string(sql));
    if (!shape.shapeOnly) throw JetSyntaxError(kJetInvalidOperation, std::string(sql));
    for (size_t i = 0; i < shape.derive.size(); ++i)
        if (shape.derive[i] != kAsWritten) throw JetSyntaxError(kJetInvalidOperation, std::string(sql));
    out.sources = std::move(shape.sources);
    out.sources.resize(out.tr.params.size(), -1);
    return out;
}

const Translation& JetTranslationCache::Translate(std::string_view sql, SchemaSource& schema, bool ignoreRowErrors) {
    if (sql.find('\x01') != std::string_view::npos) {
        // The mark of a literal in a shape: a statement holding it is translated on its own.
        m_current = TranslateJetSql(sql, schema, ignoreRowErrors);
        return m_current;
    }
    // A query seen before as it stands: its shape and its parameters are known.
    m_textKey.assign(1, ignoreRowErrors ? 'I' : 'F');
    m_textKey.append(sql);
    if (auto text = m_texts.find(m_textKey); text != m_texts.end()) {
        Entry& e = *text->second.shape;
        e.tr.params = text->second.params;
        return Hit(e);
    }
    // The literals of the last statement keep their storage for the next one.
    thread_local std::vector<Token> literals;
    m_key.assign(1, ignoreRowErrors ? 'I' : 'F');
    LexInto(sql, literals, &m_key);
    auto it = m_entries.find(m_key);
    if (it != m_entries.end()) {
        Entry& e = it->second;
        // The parameters that come from literals take this statement's values.
        for (size_t i = 0; i < e.tr.params.size(); ++i) {
            int source = e.sources[i];
            if (source < 0) continue;
            const Token& t = literals[static_cast<size_t>(source)];
            SqlParam& p = e.tr.params[i];
            if (t.kind == Tk::Num) {
                p = NumberLiteral(t.text);
            } else {
                p.kind = SqlParam::Text;
                if (e.derive[i] == kAsWritten) p.text.assign(t.text);
                else p.text = DeriveFrom(t.text, e.derive[i]);
            }
            if (!e.tr.fits.empty()) FitParam(p, e.tr.fits[i]);
        }
        KeepText(e);
        return Hit(e);
    }
    ShapeInfo shape;
    std::string key = m_key;
    Translation tr = TranslateTokens(Lex(sql), sql, schema, ignoreRowErrors, shape);
    if (!shape.shapeOnly || tr.IsDdl()) {
        m_current = std::move(tr);
        m_current.serial = 0;
        return m_current;
    }
    if (m_entries.size() >= kMaxEntries) Evict();
    tr.serial = ++m_serials;
    Entry entry{std::move(tr), std::move(shape.sources), std::move(shape.derive), ++m_uses};
    entry.derive.resize(entry.sources.size(), kAsWritten);
    Entry& e = m_entries.emplace(std::move(key), std::move(entry)).first->second;
    KeepText(e);
    return e.tr;
}

const Translation& JetTranslationCache::Hit(Entry& e) {
    e.lastUse = ++m_uses;
    ++m_hits;
    return e.tr;
}

// Keeps the statement in hand (m_textKey) by its text, when it is a query (note 3).
void JetTranslationCache::KeepText(Entry& e) {
    if (e.tr.kind != StatementKind::Select) return;
    if (m_texts.size() >= kMaxTexts) m_texts.clear();
    m_texts.emplace(m_textKey, TextEntry{&e, e.tr.params});
}

// Drops the quarter of the entries used longest ago, so that a long run of
// statements of new shapes never empties the cache of the ones in use.
void JetTranslationCache::Evict() {
    std::vector<unsigned long long> uses;
    uses.reserve(m_entries.size());
    for (const auto& kv : m_entries) uses.push_back(kv.second.lastUse);
    auto cut = uses.begin() + static_cast<long>(uses.size() / 4);
    std::nth_element(uses.begin(), cut, uses.end());
    const unsigned long long limit = *cut;
    m_texts.clear();  // they may name an entry that goes
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.lastUse <= limit) it = m_entries.erase(it);
        else ++it;
    }
}

void JetTranslationCache::Clear() {
    m_texts.clear();
    m_entries.clear();
}

}  // namespace vx::dao
