/*
 * Works on GBK text held as plain bytes in m_s. Searches, trims and case changes step through it
 * with CharLengthAt, starting at byte 0, because only a walk from the front tells a trail byte
 * from a one-byte character. Left, Mid, Right, Insert and Delete instead take byte positions as
 * given and can cut a two-byte character in half, so callers should pass positions that came from
 * a search or a walk. Formatting runs through AppendFormatV, and direct writes through a GetBuffer
 * and ReleaseBuffer pair.
 */
#include "platform/base/String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "platform/base/CodePage.h"

namespace {

inline bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// True when the character starting at s[i] (length n) occurs in set as a character.
bool SetHasChar(const char* set, const char* ch, int n) {
    // A null set contains nothing, so SpanIncluding gives an empty text for it and SpanExcluding
    // the whole text.
    if (!set) return false;
    for (const char* p = set; *p;) {
        // The set is walked by characters too, so the trail byte of a two-byte member never
        // matches a one-byte character.
        int len = (static_cast<unsigned char>(*p) >= 0x80 && p[1]) ? 2 : 1;
        if (len == n && std::memcmp(p, ch, n) == 0) return true;
        p += len;
    }
    return false;
}

}  // namespace

int CString::CharLengthAt(int i) const {
    // Outside the text the length is 0, so a loop that steps by this result must test i against
    // GetLength() first or it would stand still.
    if (i < 0 || i >= GetLength()) return 0;
    if (IsLeadByte(static_cast<unsigned char>(m_s[i])) && i + 1 < GetLength()) return 2;
    return 1;
}

char CString::GetAt(int i) const {
    if (i < 0 || i >= GetLength()) return '\0';
    return m_s[i];
}

void CString::SetAt(int i, char ch) {
    // An index outside the text is ignored; SetAt never makes the text longer.
    if (i >= 0 && i < GetLength()) m_s[i] = ch;
}

CString CString::Left(int n) const {
    // Negative counts must be caught before the conversion to size_t, where they would become
    // huge.
    if (n <= 0) return CString();
    return CString(m_s.substr(0, std::min<size_t>(n, m_s.size())));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // A negative first moves to 0 without shortening count: Mid(-2, 3) of "abcdef" is "abc".
    if (first < 0) first = 0;
    if (count <= 0 || first >= GetLength()) return CString();
    return CString(m_s.substr(first, std::min<size_t>(count, m_s.size() - first)));
}

CString CString::Right(int n) const {
    if (n <= 0) return CString();
    if (n >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - n));
}

CString CString::SpanIncluding(const char* set) const {
    int i = 0;
    while (i < GetLength()) {
        int n = CharLengthAt(i);
        if (!SetHasChar(set, m_s.data() + i, n)) break;
        i += n;
    }
    return Left(i);
}

CString CString::SpanExcluding(const char* set) const {
    int i = 0;
    while (i < GetLength()) {
        int n = CharLengthAt(i);
        if (SetHasChar(set, m_s.data() + i, n)) break;
        i += n;
    }
    return Left(i);
}

// start is the caller's cursor: begin with 0 and call until it becomes -1. Runs of delimiters
// count as one, so no empty tokens come back. For "a,,b" with "," the calls give "a" (start 2),
// "b" (start 4), then an empty text with start -1.
CString CString::Tokenize(const char* delims, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    int i = start;
    // Skip leading delimiters.
    while (i < GetLength() && SetHasChar(delims, m_s.data() + i, CharLengthAt(i))) i += CharLengthAt(i);
    if (i >= GetLength()) {
        start = -1;
        return CString();
    }
    int tokenStart = i;
    while (i < GetLength() && !SetHasChar(delims, m_s.data() + i, CharLengthAt(i))) i += CharLengthAt(i);
    CString token = Mid(tokenStart, i - tokenStart);
    // Steps over the one delimiter that ended the token. At the end of the text start becomes the
    // length, not -1, so the last token is still told apart from the end.
    start = i < GetLength() ? i + CharLengthAt(i) : i;
    return token;
}

int CString::Find(char ch, int start) const {
    if (start < 0) start = 0;
    // The walk begins at 0 even for a later start, since start may lie inside a two-byte
    // character.
    for (int i = 0; i < GetLength(); i += CharLengthAt(i)) {
        if (i >= start && CharLengthAt(i) == 1 && m_s[i] == ch) return i;
    }
    return -1;
}

int CString::Find(const char* sub, int start) const {
    if (!sub) return -1;
    size_t subLen = std::strlen(sub);
    if (start < 0) start = 0;
    // start equal to the length is allowed, so that an empty sub is found at the very end.
    if (start > GetLength()) return -1;
    for (int i = 0; i <= GetLength(); i += (i < GetLength() ? CharLengthAt(i) : 1)) {
        if (i < start) continue;
        // What is left only shrinks, so no later position can match either.
        if (m_s.size() - i < subLen) return -1;
        if (std::memcmp(m_s.data() + i, sub, subLen) == 0) return i;
        if (i == GetLength()) break;
    }
    return -1;
}

int CString::ReverseFind(char ch) const {
    // Walks forward and keeps the last hit, since going backwards could take a trail byte for ch.
    int found = -1;
    for (int i = 0; i < GetLength(); i += CharLengthAt(i))
        if (CharLengthAt(i) == 1 && m_s[i] == ch) found = i;
    return found;
}

int CString::FindOneOf(const char* set) const {
    for (int i = 0; i < GetLength(); i += CharLengthAt(i))
        if (SetHasChar(set, m_s.data() + i, CharLengthAt(i))) return i;
    return -1;
}

int CString::Replace(char oldCh, char newCh) {
    int count = 0;
    for (int i = 0; i < GetLength(); i += CharLengthAt(i)) {
        if (CharLengthAt(i) == 1 && m_s[i] == oldCh) {
            m_s[i] = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty oldText would match everywhere without moving i, and the loop would not end.
    if (!oldText || !*oldText) return 0;
    std::string_view from(oldText);
    std::string_view to(newText ? newText : "");
    std::string out;
    int count = 0;
    int i = 0;
    while (i < GetLength()) {
        if (m_s.size() - i >= from.size() && std::memcmp(m_s.data() + i, from.data(), from.size()) == 0) {
            out += to;
            // Matching goes on after the replaced part and never looks at inserted text: replacing
            // "aa" by "a" in "aaa" gives "aa" with a count of 1.
            i += static_cast<int>(from.size());
            ++count;
        } else {
            int n = CharLengthAt(i);
            out.append(m_s, i, n);
            i += n;
        }
    }
    // Without a match the text, and pointers into it, stay as they were.
    if (count) m_s.swap(out);
    return count;
}

int CString::Remove(char ch) {
    std::string out;
    int count = 0;
    for (int i = 0; i < GetLength();) {
        int n = CharLengthAt(i);
        if (n == 1 && m_s[i] == ch) {
            ++count;
        } else {
            out.append(m_s, i, n);
        }
        i += n;
    }
    if (count) m_s.swap(out);
    return count;
}

int CString::Insert(int index, char ch) {
    // Positions out of range are pulled to the nearer end, so a large index appends.
    index = std::clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    index = std::clamp(index, 0, GetLength());
    if (text) m_s.insert(index, text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) m_s.erase(index, std::min<size_t>(count, m_s.size() - index));
    return GetLength();
}

CString& CString::TrimLeft() {
    // Byte steps are enough here: the space characters are all below 0x80, so the loop stops at
    // the first lead byte.
    size_t i = 0;
    while (i < m_s.size() && IsSpace(static_cast<unsigned char>(m_s[i]))) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char ch) {
    size_t i = 0;
    // A ch of 0x80 or more would be half of a two-byte character, so nothing is trimmed for it.
    if (static_cast<unsigned char>(ch) < 0x80)
        while (i < m_s.size() && m_s[i] == ch) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* set) {
    int i = 0;
    while (i < GetLength() && SetHasChar(set, m_s.data() + i, CharLengthAt(i))) i += CharLengthAt(i);
    m_s.erase(0, i);
    return *this;
}

// Trailing trims walk from the front so that a trail byte is never judged alone:
// the end of the kept text is the end of the last character not in the set.
CString& CString::TrimRight() {
    int keep = 0;
    for (int i = 0; i < GetLength(); i += CharLengthAt(i)) {
        // For "a b  " keep becomes 1 after "a", stays there over the space, becomes 3 after "b"
        // and stays 3. A text of spaces alone leaves it 0.
        if (CharLengthAt(i) == 2 || !IsSpace(static_cast<unsigned char>(m_s[i]))) keep = i + CharLengthAt(i);
    }
    m_s.resize(keep);
    return *this;
}

CString& CString::TrimRight(char ch) {
    int keep = 0;
    for (int i = 0; i < GetLength(); i += CharLengthAt(i)) {
        if (CharLengthAt(i) == 2 || m_s[i] != ch) keep = i + CharLengthAt(i);
    }
    m_s.resize(keep);
    return *this;
}

CString& CString::TrimRight(const char* set) {
    int keep = 0;
    for (int i = 0; i < GetLength(); i += CharLengthAt(i)) {
        if (!SetHasChar(set, m_s.data() + i, CharLengthAt(i))) keep = i + CharLengthAt(i);
    }
    m_s.resize(keep);
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::MakeUpper() {
    // Trail bytes can have the values of ASCII letters; changing one would turn its character into
    // another, so two-byte characters are stepped over.
    for (int i = 0; i < GetLength(); i += CharLengthAt(i))
        if (CharLengthAt(i) == 1 && m_s[i] >= 'a' && m_s[i] <= 'z') m_s[i] = static_cast<char>(m_s[i] - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower() {
    for (int i = 0; i < GetLength(); i += CharLengthAt(i))
        if (CharLengthAt(i) == 1 && m_s[i] >= 'A' && m_s[i] <= 'Z') m_s[i] = static_cast<char>(m_s[i] - 'A' + 'a');
    return *this;
}

CString& CString::MakeReverse() {
    // Reverse the bytes, then put each two-byte character's bytes back in order.
    std::string out(m_s.rbegin(), m_s.rend());
    for (int i = 0; i < GetLength();) {
        int n = CharLengthAt(i);
        // The byte at i lands at size - i - 1, its trail byte just before it. With one single byte
        // A and a pair L T, the reversed bytes T L A become L T A.
        if (n == 2) std::swap(out[out.size() - i - 1], out[out.size() - i - 2]);
        i += n;
    }
    m_s.swap(out);
    return *this;
}

void CString::FormatV(const char* fmt, va_list args) {
    // The text is cleared before the arguments are read, so no argument may point into this same
    // string. A null fmt leaves the text empty here, while AppendFormatV leaves it unchanged.
    m_s.clear();
    AppendFormatV(fmt, args);
}

void CString::AppendFormatV(const char* fmt, va_list args) {
    if (!fmt) return;
    va_list copy;
    // The first vsnprintf uses up its va_list; args must stay fresh for the second pass.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    // n leaves out the closing zero, so 255 bytes still fit in small and 256 need the second pass.
    if (n < static_cast<int>(sizeof small)) {
        m_s.append(small, n);
        return;
    }
    size_t old = m_s.size();
    // The extra byte holds the zero that vsnprintf writes; the last resize removes it.
    m_s.resize(old + n + 1);
    std::vsnprintf(m_s.data() + old, n + 1, fmt, args);
    m_s.resize(old + n);
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    AppendFormatV(fmt, args);
    va_end(args);
}

int CString::Compare(const char* s) const {
    // strcmp stops at the first zero byte, so texts that differ only after one compare equal here,
    // whereas operator== on two CStrings compares the full length. Null counts as an empty text.
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
    if (!s) s = "";
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s);
    for (;;) {
        unsigned char ca = *a, cb = *b;
        if (ca >= 0x80 || cb >= 0x80) {
            // Two-byte characters compare by their bytes, unfolded.
            int na = (ca >= 0x80 && a[1]) ? 2 : 1;
            int nb = (cb >= 0x80 && b[1]) ? 2 : 1;
            // If one side has ended or is ASCII, the first bytes differ and this decides, so
            // neither pointer runs past its closing zero.
            int r = std::memcmp(a, b, std::min(na, nb));
            if (r) return r < 0 ? -1 : 1;
            // Reached only when both lead bytes are equal and one of them stands alone at the end
            // of its text; that one sorts first.
            if (na != nb) return na < nb ? -1 : 1;
            a += na;
            b += nb;
            continue;
        }
        // Folding to lower case affects the order of the signs between "Z" and "a": "_" (0x5F)
        // sorts before "B" here, as "b" is 0x62, but after it in Compare.
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
        ++a;
        ++b;
    }
}

char* CString::GetBuffer(int nMinLength) {
    if (nMinLength > GetLength()) {
        size_t len = m_s.size();
        // The text itself grows: after GetBuffer(10) on "abc", GetLength() is 10 until
        // ReleaseBuffer cuts it back. Changing the string in between may make the pointer invalid.
        m_s.resize(nMinLength);
        std::fill(m_s.begin() + len, m_s.end(), '\0');
    }
    return m_s.data();
}

char* CString::GetBufferSetLength(int nLength) {
    if (nLength < 0) nLength = 0;
    // Unlike GetBuffer this also shortens the text; added bytes are zero.
    m_s.resize(nLength);
    return m_s.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(std::strlen(m_s.c_str()));
    }
    // Can only shorten; a larger length than the buffer's is cut to it.
    if (nNewLength > GetLength()) nNewLength = GetLength();
    m_s.resize(nNewLength);
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
// Null joins as an empty text.
CString operator+(const CString& a, const char* b) { return CString(a.str() + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString((a ? std::string(a) : std::string()) + b.str()); }
CString operator+(const CString& a, char b) { return CString(a.str() + b); }
CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.str()); }

void PrintTo(const CString& s, std::ostream* os) { *os << '"' << vx::GbkToUtf8(s.str()) << '"'; }

std::ostream& operator<<(std::ostream& os, const CString& s) { return os << vx::GbkToUtf8(s.str()); }
