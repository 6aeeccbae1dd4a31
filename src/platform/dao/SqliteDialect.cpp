/*
 * Implements the jet_* functions and the JET collation and registers them on a SQLite connection.
 * Each call hands its arguments over as sqlite3_value and leaves through a result or an error set
 * on the context; a helper that returns false has already set the error, so its caller just
 * returns. Text arguments are read through TextOf or TextView, numbers through NumberOf, and
 * positions and widths are counted in GBK bytes over UTF-8 text. RegisterJetDialect has to run on
 * a connection before statements there use these names.
 */
#include "platform/dao/SqliteDialect.h"

#include "platform/base/CodePage.h"
#include "platform/dao/JetValues.h"

#ifdef VEXLOR_SQLITE_EXTENSION
// Built into the loadable extension: every engine call goes through the table
// the loading engine hands over.
#include <sqlite3ext.h>
// Only declares the pointer to that table. The source file with the extension's entry point has to
// define and fill it before any function here runs.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vx::dao {
namespace {

// NumberOf raises this for a text that is not wholly a number.
const char kTypeMismatch[] = "Data type mismatch in criteria expression.";
const char kInvalidCall[] = "Invalid procedure call or argument.";
// The expression service's overflow (a value beyond a whole number's range) and the
// field's (a value beyond its column's range); the binding maps them to 6 and 3349.
const char kOverflow[] = "Overflow";
const char kFieldOverflow[] = "Numeric field overflow.";
const char kDivisionByZero[] = "Division by zero";

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// A null becomes an empty text here, so a function that has to tell the two apart tests IsNull
// first.
std::string TextOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return IntegerToText(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return NumberToText(sqlite3_value_double(v));
    case SQLITE_NULL: return std::string();
    default: {
        // The text is asked for before its byte count: reading it may convert the value, and the
        // count then belongs to the converted form.
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? std::string(p, sqlite3_value_bytes(v)) : std::string();
    }
    }
}

// The numeric value of an argument; false (and an error set) for a text that is no number.
bool NumberOf(sqlite3_context* ctx, sqlite3_value* v, double& out) {
    // A null would end in the default branch as an empty text and raise a type mismatch, so
    // callers deal with null before they come here.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out = static_cast<double>(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    default:
        if (ParseNumberText(TextOf(v), out)) return true;
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return false;
    }
}

// The text of a value, UTF-8: a text value where the engine holds it (valid until the
// value changes), anything else written into `scratch` as TextOf writes it.
std::string_view TextView(sqlite3_value* v, std::string& scratch) {
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
    }
    scratch = TextOf(v);
    return scratch;
}

// An empty view may hold no pointer at all; the result is still an empty text, never null.
void ResultText(sqlite3_context* ctx, std::string_view s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, which is needed because the
    // view often points into a local string of the caller.
    sqlite3_result_text(ctx, s.empty() ? "" : s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Whole results below 9e15 are returned as integers. That limit lies under 2^53, so the double
// still holds each such number exactly; 8.0 becomes 8, and larger or fractional values stay real.
void ResultNumber(sqlite3_context* ctx, double d) {
    if (std::fabs(d) < 9e15 && d == std::floor(d)) sqlite3_result_int64(ctx, static_cast<long long>(d));
    else sqlite3_result_double(ctx, d);
}

// The characters of a text whose GBK byte positions lie wholly in [from, to). They
// are one run of the text: those from the first that starts at or after `from` up to
// the first that would end after `to`.
std::string_view SliceGbk(std::string_view s, long long from, long long to) {
    // A two-byte character that crosses either border is left out entirely. In "A中B" the range [0,
    // 2) gives "A", because 中 would end at 3; the range [2, 4) gives "B", because 中 starts at 1. A
    // negative from behaves like 0.
    long long pos = 0;
    size_t i = 0, begin = s.size();
    while (i < s.size()) {
        const bool ascii = static_cast<unsigned char>(s[i]) < 0x80;
        const int len = ascii ? 1 : Utf8CharLen(s, i);
        const int w = ascii ? 1 : GbkCharWidth(s, i, len);
        // begin == s.size() means that no start has been found yet. The test stands before the
        // break below, so when the first candidate does not fit, begin equals i and the slice is
        // empty.
        if (begin == s.size() && pos >= from) begin = i;
        if (pos + w > to) break;
        pos += w;
        i += static_cast<size_t>(len);
    }
    return begin < i ? s.substr(begin, i - begin) : std::string_view();
}

// Gives the byte offset of the first character at or after a GBK position counted from 0. A
// position inside a two-byte character moves on to the next one: in "中A" position 1 gives byte 3.
// A position beyond the text gives its size.
size_t ByteOffsetOfGbkPos(std::string_view s, long long gbkPos) {
    long long pos = 0;
    size_t i = 0;
    while (i < s.size() && pos < gbkPos) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++pos;
            ++i;
            continue;
        }
        int len = Utf8CharLen(s, i);
        pos += GbkCharWidth(s, i, len);
        i += len;
    }
    return i;
}

// Only ASCII letters change and no byte is added or removed, so byte offsets taken before folding
// remain valid after it. FnInstr relies on this.
std::string FoldText(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c -= 32;
    return s;
}

// ---------------------------------------------------------------- functions

void FnLike(sqlite3_context* ctx, int, sqlite3_value** a) {
    // The pattern is the first argument and the value the second.
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(ctx);
    // SQLite keeps this data between rows as long as the pattern argument is a constant of the
    // statement, so a pattern is compiled once for a whole scan. A pattern taken from a column is
    // compiled again as it changes.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        pattern = new LikePattern(TextOf(a[0]));
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<LikePattern*>(p); });
        // SQLite owns the pattern from the call above on and may delete it at once, for instance
        // when memory is short. It is therefore fetched again; the old pointer must not be used.
        // When nothing was kept, a local pattern answers this row.
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            LikePattern local(TextOf(a[0]));
            return sqlite3_result_int(ctx, local.Matches(TextOf(a[1])) ? 1 : 0);
        }
    }
    if (sqlite3_value_type(a[1]) == SQLITE_TEXT) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(a[1]));
        return sqlite3_result_int(ctx, pattern->Matches(std::string_view(p, sqlite3_value_bytes(a[1]))) ? 1 : 0);
    }
    sqlite3_result_int(ctx, pattern->Matches(TextOf(a[1])) ? 1 : 0);
}

// A text too long for its field: "jet:3163:<width>:<field>", which the binding reads
// to name the field and its width (the third argument of jet_char and jet_text).
void FieldTooSmall(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    std::string message = "jet:3163:" + std::to_string(sqlite3_value_int(a[1])) + ":";
    if (argc > 2) message += TextOf(a[2]);
    sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
}

// Width in GBK bytes of a text of n bytes: its length when it is all ASCII.
int WidthOf(const char* p, int n) {
    // Stops at the first byte that is not ASCII and has the whole text measured, so plain codes
    // and dates never need the code page.
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return GbkWidth(std::string_view(p, static_cast<size_t>(n)));
    return n;
}

// jet_char(value, n): a CHAR(n) value, blank-padded to n GBK bytes.
void FnChar(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    int type = sqlite3_value_type(a[0]);
    if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
    int n = sqlite3_value_int(a[1]);
    std::string number;
    const char* p;
    int bytes;
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        p = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
        bytes = sqlite3_value_bytes(a[0]);
        if (!p) p = "";
    } else {
        number = TextOf(a[0]);
        p = number.data();
        bytes = static_cast<int>(number.size());
    }
    // bytes counts UTF-8 and w counts GBK, and the two differ for Chinese text: 中 has 3 bytes and
    // width 2.
    int w = WidthOf(p, bytes);
    if (w > n) {
        // Surplus trailing blanks are not an error. Each is one byte and one column wide, so both
        // counts drop together: "AB" with three blanks fits CHAR(3) as "AB" with one.
        while (bytes > 0 && p[bytes - 1] == ' ') {
            --bytes;
            --w;
        }
        if (w > n) return FieldTooSmall(ctx, argc, a);
    }
    // A text that already has the exact width needs no padding buffer, only the copy SQLite makes.
    if (w == n && type == SQLITE_TEXT) return sqlite3_result_text(ctx, p, bytes, SQLITE_TRANSIENT);
    // One copy: the text, then the blanks up to the width.
    int total = bytes + (n - w);
    // sqlite3_malloc returns null for a size of 0, which would be taken for a lack of memory;
    // hence at least one byte.
    char* out = static_cast<char*>(sqlite3_malloc(total > 0 ? total : 1));
    if (!out) return sqlite3_result_error_nomem(ctx);
    std::memcpy(out, p, static_cast<size_t>(bytes));
    std::memset(out + bytes, ' ', static_cast<size_t>(n - w));
    // The buffer passes to SQLite, which releases it with sqlite3_free; it must not be freed here
    // as well.
    sqlite3_result_text(ctx, out, total, sqlite3_free);
}

// jet_text(value, n): a TEXT(n) value, at most n GBK bytes.
void FnText(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
        int bytes = sqlite3_value_bytes(a[0]);
        // Trailing blanks count in full, unlike in jet_char: "AB" followed by a blank is refused
        // by TEXT(2).
        if (WidthOf(p ? p : "", p ? bytes : 0) > sqlite3_value_int(a[1])) return FieldTooSmall(ctx, argc, a);
        // The argument itself is the result, so a text that fits is not rebuilt.
        return sqlite3_result_value(ctx, a[0]);
    }
    std::string s = TextOf(a[0]);
    if (GbkWidth(s) > sqlite3_value_int(a[1])) return FieldTooSmall(ctx, argc, a);
    ResultText(ctx, s);
}

// Has no width to check; a number is stored as the text TextOf writes for it.
void FnMemo(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, TextOf(a[0]));
}

// jet_long(value, bytes): an integer field of 1, 2 or 4 bytes.
void FnLong(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    long long v;
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
        v = sqlite3_value_int64(a[0]);
    } else {
        double d;
        if (!NumberOf(ctx, a[0], d)) return;
        // First rounds into 64 bits, half to even, and leaves the field's own range to the test
        // below. Both failures raise the same error, so the two steps look alike to the caller.
        if (!RoundToWhole(d, INT64_MIN, INT64_MAX, v)) return sqlite3_result_error(ctx, kFieldOverflow, -1);
    }
    int bytes = sqlite3_value_int(a[1]);
    // One byte holds 0 to 255 without a sign, two bytes and four bytes are signed; any size other
    // than 1 or 2 is treated as four. For a one-byte field 2.5 is stored as 2, while 255.5 rounds
    // to 256 and is refused.
    long long lo = bytes == 1 ? 0 : bytes == 2 ? -32768 : kLongMin;
    long long hi = bytes == 1 ? 255 : bytes == 2 ? 32767 : kLongMax;
    if (v < lo || v > hi) return sqlite3_result_error(ctx, kFieldOverflow, -1);
    sqlite3_result_int64(ctx, v);
}

// True is stored as -1, and any number other than zero is true, 0.5 included. A numeric text is
// judged by its value, so '0' is false.
void FnBool(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

// A value stored into a floating-point field: beyond the range of a double (an
// infinity that arithmetic reached) it is the overflow error, never stored.
void FnDouble(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    if (!std::isfinite(d)) return sqlite3_result_error(ctx, kOverflow, -1);
    sqlite3_result_double(ctx, d);
}

// Never raises a type mismatch: a text goes through ValOfText, which reads what it can and gives 0
// otherwise. The result is real even for an integer argument.
void FnVal(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return sqlite3_result_double(ctx, static_cast<double>(sqlite3_value_int64(a[0])));
    case SQLITE_FLOAT: return sqlite3_result_double(ctx, sqlite3_value_double(a[0]));
    default: {
        std::string scratch;
        sqlite3_result_double(ctx, ValOfText(TextView(a[0], scratch)));
    }
    }
}

// Str(): a leading blank for numbers that are not negative; no 0 before the point.
void FnStr(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    std::string t;
    // An integer is written from its own 64 bits, since NumberToText would keep only 15 digits of
    // it.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
        long long v = sqlite3_value_int64(a[0]);
        // The magnitude as unsigned: the most negative value has no positive counterpart.
        unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        t = std::to_string(m);
    } else {
        t = NumberToText(std::fabs(d));
    }
    // 0.5 becomes " .5" and -0.5 becomes "-.5"; a lone "0" has no second character and stays.
    if (t.size() > 1 && t[0] == '0' && t[1] == '.') t.erase(0, 1);
    ResultText(ctx, (d < 0 ? "-" : " ") + t);
}

void FnCStr(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, TextOf(a[0]));
}

// Null is an error here, not a null result; FnCInt and FnCDbl do the same. Halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
void FnCLng(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    long long v;
    if (!RoundToWhole(d, kLongMin, kLongMax, v)) return sqlite3_result_error(ctx, kOverflow, -1);
    sqlite3_result_int64(ctx, v);
}

void FnCInt(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    long long v;
    // The bounds are those of a 16-bit Integer and apply after rounding: 32767.5 becomes 32768 and
    // overflows.
    if (!RoundToWhole(d, -32768, 32767, v)) return sqlite3_result_error(ctx, kOverflow, -1);
    sqlite3_result_int64(ctx, v);
}

void FnCDbl(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    sqlite3_result_double(ctx, d);
}

// Reads a count or position for the text functions: a whole number from 0 up to the Long limit,
// rounded half to even. On false the error is already set and n must not be used. Functions that
// count from 1 refuse 0 themselves.
bool CountArg(sqlite3_context* ctx, sqlite3_value* v, long long& n) {
    double d;
    if (IsNull(v)) {
        sqlite3_result_error(ctx, "Invalid use of Null", -1);
        return false;
    }
    if (!NumberOf(ctx, v, d)) return false;
    if (!RoundToWhole(d, kLongMin, kLongMax, n)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return false;
    }
    if (n < 0) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return false;
    }
    return true;
}

void FnLeft(sqlite3_context* ctx, int, sqlite3_value** a) {
    long long n;
    // The count is checked before the text, so a negative count is an error even when the text is
    // null. FnRight and FnMid keep the same order.
    if (!CountArg(ctx, a[1], n)) return;
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    std::string scratch;
    ResultText(ctx, SliceGbk(TextView(a[0], scratch), 0, n));
}

void FnRight(sqlite3_context* ctx, int, sqlite3_value** a) {
    long long n;
    if (!CountArg(ctx, a[1], n)) return;
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    std::string scratch;
    const std::string_view s = TextView(a[0], scratch);
    long long w = GbkWidth(s);
    // A count larger than the width gives a negative start, which SliceGbk takes as the beginning,
    // so the whole text results. For "中A" and a count of 2 the range is [1, 3); 中 starts before it
    // and only "A" remains.
    ResultText(ctx, SliceGbk(s, w - n, w));
}

void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    // Without a third argument the length is the largest int, in effect the rest of the text. The
    // sum with start is formed in 64 bits and cannot overflow.
    long long start, len = std::numeric_limits<int>::max();
    if (!CountArg(ctx, a[1], start)) return;
    if (start < 1) return sqlite3_result_error(ctx, kInvalidCall, -1);
    if (argc == 3 && !CountArg(ctx, a[2], len)) return;
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    std::string scratch;
    // Positions count from 1 in the dialect and from 0 in SliceGbk: start 3 and length 2 become
    // the range [2, 4).
    ResultText(ctx, SliceGbk(TextView(a[0], scratch), start - 1, start - 1 + len));
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    std::string scratch;
    // Trailing blanks count, so a padded CHAR value reports its full width.
    sqlite3_result_int(ctx, GbkWidth(TextView(a[0], scratch)));
}

// Only blanks are removed, not tabs or line ends. The right end is searched in what the left trim
// has left over, so a text of blanks alone ends up empty and e cannot fall below b.
void TrimText(sqlite3_context* ctx, sqlite3_value* v, bool left, bool right) {
    if (IsNull(v)) return sqlite3_result_null(ctx);
    std::string scratch;
    const std::string_view s = TextView(v, scratch);
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == ' ') ++b;
    if (right) e = b + WithoutTrailingBlanks(s.data() + b, e - b);
    ResultText(ctx, s.substr(b, e - b));
}
void FnTrim(sqlite3_context* ctx, int, sqlite3_value** a) { TrimText(ctx, a[0], true, true); }
void FnRTrim(sqlite3_context* ctx, int, sqlite3_value** a) { TrimText(ctx, a[0], false, true); }
void FnLTrim(sqlite3_context* ctx, int, sqlite3_value** a) { TrimText(ctx, a[0], true, false); }

// Instr(s1, s2) or Instr(start, s1, s2, compare): a GBK byte position, 0 when absent.
void FnInstr(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    // These defaults serve the two-argument form: search from the first position and ignore ASCII
    // case. In the four-argument form a null compare keeps the default, and 0 makes case count.
    long long start = 1;
    int cmp = 1;
    sqlite3_value* s1 = a[0];
    sqlite3_value* s2 = a[1];
    if (argc == 4) {
        if (!CountArg(ctx, a[0], start)) return;
        if (start < 1) return sqlite3_result_error(ctx, kInvalidCall, -1);
        s1 = a[1];
        s2 = a[2];
        if (!IsNull(a[3])) cmp = sqlite3_value_int(a[3]);
    }
    if (IsNull(s1) || IsNull(s2)) return sqlite3_result_null(ctx);
    std::string hScratch, nScratch;
    std::string_view h = TextView(s1, hScratch), n = TextView(s2, nScratch);
    // An empty text holds nothing, a start past the end finds nothing, an empty needle is found at the start.
    if (h.empty()) return sqlite3_result_int(ctx, 0);
    // Past the start's place the text need not be measured: a start beyond the end finds nothing.
    size_t from = ByteOffsetOfGbkPos(h, start - 1);
    // The offset alone does not prove that start is past the end, because a position inside the
    // last two-byte character also moves to the end. In "A中" start 3 is still within the width of
    // 3, so an empty needle is found there; start 4 gives 0.
    if (from >= h.size() && start > GbkWidth(h)) return sqlite3_result_int(ctx, 0);
    if (n.empty()) return sqlite3_result_int64(ctx, start);
    if (cmp != 0) {
        // The view may point into hScratch itself. FoldText works on a fresh copy and the scratch
        // is assigned only afterwards, so the source is not overwritten while it is read.
        h = hScratch = FoldText(std::string(h));
        n = nScratch = FoldText(std::string(n));
    }
    // A search by bytes is enough: in valid UTF-8 a character's first byte never looks like a
    // later one, so a match cannot begin inside a character.
    size_t at = h.find(n, from);
    if (at == std::string_view::npos) return sqlite3_result_int(ctx, 0);
    // The byte offset is turned back into a GBK position: "A" in "中A" lies behind a width of 2 and
    // gives 3.
    sqlite3_result_int(ctx, GbkWidth(h.substr(0, at)) + 1);
}

void FnStrComp(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(ctx);
    // Compare mode 0 respects case, any other ignores it for ASCII letters, and a missing or null
    // mode counts as 1.
    int cmp = argc == 3 && !IsNull(a[2]) ? sqlite3_value_int(a[2]) : 1;
    std::string x = TextOf(a[0]), y = TextOf(a[1]);
    if (cmp != 0) {
        x = FoldText(x);
        y = FoldText(y);
    }
    // Compares bytes, so trailing blanks matter here, unlike in the JET collation: "A" and "A"
    // followed by a blank are different.
    int r = x.compare(y);
    sqlite3_result_int(ctx, r < 0 ? -1 : r > 0 ? 1 : 0);
}

void FnSgn(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    sqlite3_result_int(ctx, d > 0 ? 1 : d < 0 ? -1 : 0);
}

void FnInt(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    // An integer is passed on unchanged; the way through a double would lose digits beyond 2^53.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(a[0]));
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    // Rounds down, so -2.5 gives -3, where FnFix cuts towards zero and gives -2.
    sqlite3_result_double(ctx, std::floor(d));
}

void FnFix(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(a[0]));
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    sqlite3_result_double(ctx, std::trunc(d));
}

void FnAbs(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
        long long v = sqlite3_value_int64(a[0]);
        // The smallest 64-bit integer has no positive counterpart and negating it would overflow,
        // so its magnitude is returned as a double, 2^63.
        if (v == INT64_MIN) return sqlite3_result_double(ctx, -static_cast<double>(v));
        return sqlite3_result_int64(ctx, v < 0 ? -v : v);
    }
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    sqlite3_result_double(ctx, std::fabs(d));
}

void CaseText(sqlite3_context* ctx, sqlite3_value* v, bool upper) {
    if (IsNull(v)) return sqlite3_result_null(ctx);
    std::string s = TextOf(v);
    // Works byte by byte on UTF-8. The bytes of Chinese characters lie outside both letter ranges
    // and stay as they are.
    for (char& c : s) {
        if (upper && c >= 'a' && c <= 'z') c -= 32;
        if (!upper && c >= 'A' && c <= 'Z') c += 32;
    }
    ResultText(ctx, s);
}
void FnUCase(sqlite3_context* ctx, int, sqlite3_value** a) { CaseText(ctx, a[0], true); }
void FnLCase(sqlite3_context* ctx, int, sqlite3_value** a) { CaseText(ctx, a[0], false); }

void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    // A value that is not null keeps its type, so a number stays a number; only a null is
    // replaced.
    if (!IsNull(a[0])) return sqlite3_result_value(ctx, a[0]);
    if (argc == 2) return sqlite3_result_value(ctx, a[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void FnIsNull(sqlite3_context* ctx, int, sqlite3_value** a) { sqlite3_result_int(ctx, IsNull(a[0]) ? -1 : 0); }

void FnSpace(sqlite3_context* ctx, int, sqlite3_value** a) {
    long long n;
    if (!CountArg(ctx, a[0], n)) return;
    // The length is capped at 65535, which also bounds the memory one call can ask for; FnString
    // has the same cap.
    ResultText(ctx, std::string(static_cast<size_t>(std::min<long long>(n, 65535)), ' '));
}

void FnString(sqlite3_context* ctx, int, sqlite3_value** a) {
    long long n;
    if (!CountArg(ctx, a[0], n)) return;
    if (IsNull(a[1])) return sqlite3_result_null(ctx);
    std::string c = sqlite3_value_type(a[1]) == SQLITE_TEXT ? TextOf(a[1]) : std::string(1, static_cast<char>(sqlite3_value_int(a[1])));
    if (c.empty()) return sqlite3_result_error(ctx, kInvalidCall, -1);
    // Only the first character is repeated, with all its UTF-8 bytes: a count of 3 and "ab" give
    // "aaa".
    std::string one = c.substr(0, Utf8CharLen(c, 0));
    std::string out;
    for (long long i = 0; i < n && i < 65535; ++i) out += one;
    ResultText(ctx, out);
}

void FnChr(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    double d;
    if (!NumberOf(ctx, a[0], d)) return;
    long long n;
    if (!RoundToWhole(d, -32768, 65535, n)) return sqlite3_result_error(ctx, kInvalidCall, -1);
    // Double-byte codes are often written as signed 16-bit numbers, the form FnAsc returns. -10544
    // becomes 54992, which is 0xD6D0, the code of 中.
    if (n < 0) n += 65536;
    if (n < 0x80) return ResultText(ctx, std::string(1, static_cast<char>(n)));
    std::string gbk;
    // The high byte of the code is the lead byte in code page 936, so it goes first.
    gbk += static_cast<char>((n >> 8) & 0xFF);
    gbk += static_cast<char>(n & 0xFF);
    ResultText(ctx, vx::GbkToUtf8(gbk));
}

void FnAsc(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    std::string s = TextOf(a[0]);
    if (s.empty()) return sqlite3_result_error(ctx, kInvalidCall, -1);
    std::string ch = s.substr(0, Utf8CharLen(s, 0));
    if (ch.size() == 1) return sqlite3_result_int(ctx, static_cast<unsigned char>(ch[0]));
    std::string g = vx::Utf8ToGbk(ch);
    // Lead and trail byte form one 16-bit code. A character for which the conversion gives fewer
    // than two bytes is reported as the code of "?".
    int code = g.size() >= 2 ? (static_cast<unsigned char>(g[0]) << 8 | static_cast<unsigned char>(g[1])) : '?';
    // The cast to short makes codes from 0x8000 up negative: 中, 0xD6D0, gives -10544, which FnChr
    // turns back into 中.
    sqlite3_result_int(ctx, static_cast<short>(code));
}

void FnConcat(sqlite3_context* ctx, int, sqlite3_value** a) {
    // A single null counts as an empty text and the other side remains; only two nulls give null.
    // In FnPlus one null is enough.
    if (IsNull(a[0]) && IsNull(a[1])) return sqlite3_result_null(ctx);
    ResultText(ctx, TextOf(a[0]) + TextOf(a[1]));
}

// + : texts join, anything else adds; Null gives Null.
void FnPlus(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT && sqlite3_value_type(a[1]) == SQLITE_TEXT)
        return ResultText(ctx, TextOf(a[0]) + TextOf(a[1]));
    long long sum;
    // Integers are added exactly in 64 bits; a sum that overflows falls through to the addition of
    // doubles below.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER &&
        !__builtin_add_overflow(sqlite3_value_int64(a[0]), sqlite3_value_int64(a[1]), &sum))
        return sqlite3_result_int64(ctx, sum);
    double x, y;
    // A text beside a number has to be numeric, so "3" + 4 gives 7 while "x" + 4 is a type
    // mismatch.
    if (!NumberOf(ctx, a[0], x) || !NumberOf(ctx, a[1], y)) return;
    sqlite3_result_double(ctx, x + y);
}

void FnDiv(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(ctx);
    double x, y;
    if (!NumberOf(ctx, a[0], x) || !NumberOf(ctx, a[1], y)) return;
    // Tested before dividing, so a zero divisor gets its own error; the infinity caught by the
    // next line then stems from the size of the operands, as in 1e308 / 1e-10.
    if (y == 0) return sqlite3_result_error(ctx, kDivisionByZero, -1);
    if (!std::isfinite(x / y)) return sqlite3_result_error(ctx, kOverflow, -1);
    sqlite3_result_double(ctx, x / y);
}

// Prepares both operands for FnIntDiv and FnMod, which have dealt with null already. On false the
// error is set.
bool IntegerOperands(sqlite3_context* ctx, sqlite3_value** a, long long& x, long long& y) {
    double dx, dy;
    if (!NumberOf(ctx, a[0], dx) || !NumberOf(ctx, a[1], dy)) return false;
    // Both operands are rounded to Longs; beyond that range the expression overflows.
    if (!RoundToWhole(dx, kLongMin, kLongMax, x) || !RoundToWhole(dy, kLongMin, kLongMax, y)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return false;
    }
    if (y == 0) {
        sqlite3_result_error(ctx, kDivisionByZero, -1);
        return false;
    }
    return true;
}

void FnIntDiv(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(ctx);
    long long x, y;
    if (!IntegerOperands(ctx, a, x, y)) return;
    if (x / y > kLongMax) return sqlite3_result_error(ctx, kOverflow, -1);  // the Long range's one quotient beyond it
    sqlite3_result_int64(ctx, x / y);
}

void FnMod(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(ctx);
    long long x, y;
    // The remainder takes the sign of the left operand: -7 Mod 2 gives -1. Since operands are
    // rounded first, 7.5 Mod 2 becomes 8 Mod 2 and gives 0.
    if (IntegerOperands(ctx, a, x, y)) sqlite3_result_int64(ctx, x % y);
}

void FnPow(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (IsNull(a[0]) || IsNull(a[1])) return sqlite3_result_null(ctx);
    double x, y;
    if (!NumberOf(ctx, a[0], x) || !NumberOf(ctx, a[1], y)) return;
    const double r = std::pow(x, y);
    if (std::isnan(r)) return sqlite3_result_error(ctx, kInvalidCall, -1);  // a negative base, a fractional power
    if (!std::isfinite(r)) return sqlite3_result_error(ctx, kOverflow, -1);
    // A whole result such as 2 ^ 3 is returned as the integer 8, not as 8.0.
    ResultNumber(ctx, r);
}

void FnDate(sqlite3_context* ctx, int, sqlite3_value** a) { ResultText(ctx, TextOf(a[0])); }

// First() and Last(): the value of the first or last row of the group.
struct FirstLast {
    // A copy owned by this state, to be released with sqlite3_value_free.
    sqlite3_value* value;
    // Set by the first row, so that First ignores the rows after it even when that row's value was
    // null.
    bool seen;
};
template <bool kLast>
void FirstLastStep(sqlite3_context* ctx, int, sqlite3_value** a) {
    // SQLite hands out zeroed memory at the first row of a group and the same block for later
    // rows, so value starts as null and seen as false without a constructor.
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
    if (!s) return;
    if (s->seen && !kLast) return;
    if (s->value) sqlite3_value_free(s->value);
    // The argument is valid only during this call, so a copy is kept. For Last each row replaces
    // the copy of the row before, which has just been freed.
    s->value = sqlite3_value_dup(a[0]);
    s->seen = true;
}
void FirstLastFinal(sqlite3_context* ctx) {
    // A size of 0 asks for the existing block without creating one; a group without rows has none
    // and gives null.
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, s->value);
    // SQLite releases the state block itself but not what it points to, so the copy is freed here,
    // after the result has been taken from it.
    sqlite3_value_free(s->value);
    s->value = nullptr;
}

// Indexes on JET columns are stored in this order. If the comparison rules change, such indexes no
// longer agree with it and have to be rebuilt.
int CollateJet(void*, int alen, const void* a, int blen, const void* b) {
    return CompareJetText(static_cast<const char*>(a), alen, static_cast<const char*>(b), blen);
}

}  // namespace

// Functions belong to one connection, so this is called for each connection that runs translated
// statements.
void RegisterJetDialect(sqlite3* db) {
    sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, CollateJet);
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // SQLite tells functions apart by name and argument count, so a function with an optional
    // argument has one row per count. The third argument of jet_char and jet_text carries the
    // field name for the error message.
    static const Fn fns[] = {
        {"jet_like", 2, FnLike},     {"jet_char", 2, FnChar},       {"jet_text", 2, FnText},
        {"jet_char", 3, FnChar},     {"jet_text", 3, FnText},
        {"jet_memo", 1, FnMemo},     {"jet_long", 2, FnLong},       {"jet_bool", 1, FnBool},
        {"jet_double", 1, FnDouble}, {"jet_val", 1, FnVal},         {"jet_str", 1, FnStr},
        {"jet_cstr", 1, FnCStr},     {"jet_clng", 1, FnCLng},       {"jet_cint", 1, FnCInt},       {"jet_cdbl", 1, FnCDbl},
        {"jet_left", 2, FnLeft},     {"jet_right", 2, FnRight},     {"jet_mid", 2, FnMid},
        {"jet_mid", 3, FnMid},       {"jet_len", 1, FnLen},         {"jet_trim", 1, FnTrim},
        {"jet_rtrim", 1, FnRTrim},   {"jet_ltrim", 1, FnLTrim},     {"jet_instr", 2, FnInstr},
        {"jet_instr", 4, FnInstr},   {"jet_strcomp", 2, FnStrComp}, {"jet_strcomp", 3, FnStrComp},
        {"jet_sgn", 1, FnSgn},       {"jet_int", 1, FnInt},         {"jet_fix", 1, FnFix},
        {"jet_abs", 1, FnAbs},       {"jet_ucase", 1, FnUCase},     {"jet_lcase", 1, FnLCase},
        {"jet_nz", 1, FnNz},         {"jet_nz", 2, FnNz},           {"jet_isnull", 1, FnIsNull},
        {"jet_space", 1, FnSpace},   {"jet_string", 2, FnString},   {"jet_chr", 1, FnChr},
        {"jet_asc", 1, FnAsc},       {"jet_concat", 2, FnConcat},   {"jet_plus", 2, FnPlus},
        {"jet_div", 2, FnDiv},       {"jet_idiv", 2, FnIntDiv},     {"jet_mod", 2, FnMod},
        {"jet_pow", 2, FnPow},       {"jet_date", 1, FnDate},
    };
    // The deterministic flag lets SQLite evaluate calls with constant arguments once per
    // statement, so a function added here must depend on its arguments alone. The innocuous flag
    // permits use inside schema objects such as views and indexes.
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   f.fn, nullptr, nullptr, nullptr);
    // An aggregate passes no plain function but a step and a final function. Its result depends on
    // the order in which SQLite delivers the rows of the group.
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, FirstLastStep<false>, FirstLastFinal,
                               nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, FirstLastStep<true>, FirstLastFinal,
                               nullptr);
}

}  // namespace vx::dao
