#pragma once
// CString: a byte string in code page 936 (GBK).
//
// A byte at or above 0x80 starts a two-byte character; lengths, indexes and
// widths are bytes. Searching, replacing, trimming and case changes walk the
// text character by character, so a trail byte (which may look like '[', ']'
// or '\\') is never taken for a character of its own. Trailing trims walk
// from the front, since a trail byte cannot be told from the back.
//
// operator const char* stays, since the program's printf-style formats pass
// texts as %s. Because of it a three-way comparison of two texts would find
// the built-in one of their buffers' addresses; CString has its own, so that a
// pair or tuple of texts (which C++20 orders through <=>) orders by the texts. Conversion to other code pages happens only at the edges,
// through platform/base/CodePage.h.

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/base/Types.h"

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int nLength) : m_s(s ? std::string(s, nLength > 0 ? nLength : 0) : std::string()) {}
    explicit CString(char ch, int nRepeat = 1) : m_s(nRepeat > 0 ? nRepeat : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    explicit CString(std::string_view s) : m_s(s) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
    CString& operator=(const std::string& s) { m_s = s; return *this; }

    // Size and access.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int i) const;
    void SetAt(int i, char ch);
    char operator[](int i) const { return GetAt(i); }
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }

    // Parts (byte positions, clamped to the text).
    CString Left(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int n) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    CString Tokenize(const char* delims, int& start) const;

    // Searching: results are byte indexes of a character start, -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // Changing.
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Formatting, printf-style. A CString argument is passed as (const char*)s or s.GetString().
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    void AppendFormatV(const char* fmt, va_list args);

    // Comparison: Compare is byte order (unsigned); CompareNoCase folds ASCII
    // letters of single-byte characters only.
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    int Collate(const char* s) const { return Compare(s); }
    int CollateNoCase(const char* s) const { return CompareNoCase(s); }

    // Buffer access: GetBuffer gives at least n+1 writable bytes; ReleaseBuffer
    // sets the length (-1: up to the first zero byte).
    char* GetBuffer(int nMinLength = 0);
    char* GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);

    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }

    // Character walking helpers on raw GBK bytes.
    static bool IsLeadByte(unsigned char b) { return b >= 0x80; }
    // Length in bytes of the character starting at i (1 or 2; 1 for a lone lead byte at the end).
    int CharLengthAt(int i) const;

private:
    std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(b == a); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
inline std::strong_ordering operator<=>(const CString& a, const char* b) { return a.Compare(b) <=> 0; }

// GoogleTest and stream output: the text converted to UTF-8.
void PrintTo(const CString& s, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const CString& s);

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
