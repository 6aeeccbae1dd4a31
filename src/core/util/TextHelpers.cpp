/*
 * Searches, trims, splits, checks and converts GBK byte strings, and fetches the machine and user
 * names and a default font. Routines that must tell characters from bytes step through the text
 * with CharLen from its first byte, because a byte at or above 0x80 may be a lead or a trail byte
 * and only the walk from the front decides which. GetField and CountFields share the same quote
 * and separator rules, and the line number found by FindDamagedTextLine is meant for
 * DamagedTextLineMessage. Nothing is kept between calls, so they can come in any order.
 */
#include "core/util/TextHelpers.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/SystemNames.h"

namespace {

// The cast matters where char is signed: a byte such as 0xB0 would otherwise be negative and never
// reach 0x80.
inline bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Length of the character starting at s[i] within n bytes: 2 after a lead byte
// that has its trail byte, else 1.
inline int CharLen(const std::string& s, size_t i) { return (IsLead(s[i]) && i + 1 < s.size()) ? 2 : 1; }

// True when the character s[i..i+len) occurs in the set as a character.
bool SetHasChar(const std::string& set, const char* ch, int len) {
    // The set is stepped through in whole characters too, so a one-byte character of the text
    // cannot match the trail byte of a two-byte character in the set.
    for (size_t j = 0; j < set.size(); j += CharLen(set, j)) {
        if (CharLen(set, j) == len && std::memcmp(set.data() + j, ch, len) == 0) return true;
    }
    return false;
}

// Starts of the characters of a text (one flag per byte, plus the end).
std::vector<bool> CharStarts(const std::string& s) {
    // The extra flag for the end also keeps the vector non-empty for an empty text, so
    // MatchPattern can read an empty vector as "not built yet".
    std::vector<bool> starts(s.size() + 1, false);
    for (size_t i = 0; i < s.size(); i += CharLen(s, i)) starts[i] = true;
    starts[s.size()] = true;
    return starts;
}

}  // namespace

CString ReplaceAll(const CString& text, const CString& search, const CString& replacement) {
    // An empty search text would add nothing to from after a match, so the loop could not move on.
    if (search.IsEmpty()) return text;
    CString result;
    int from = 0;
    for (int at = text.Find(search, from); at >= 0; at = text.Find(search, from)) {
        result += text.Mid(from, at - from);
        result += replacement;
        // Continues behind the match in the source text, so a replacement that contains the search
        // text is harmless: "a" to "aa" turns "aba" into "aabaa".
        from = at + search.GetLength();
    }
    result += text.Mid(from);
    return result;
}

CString TrimChars(const CString& text, const CString& set) {
    // Both ends are tested a whole character at a time, so that a trail byte
    // that happens to equal a character of the set is never cut off.
    CString result = text;
    result.Trim(set);
    return result;
}

CString RemoveChars(const CString& text, const CString& set) {
    const std::string& s = text.str();
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        int len = CharLen(s, i);
        if (!SetHasChar(set.str(), s.data() + i, len)) out.append(s, i, len);
        i += len;
    }
    return CString(std::move(out));
}

CString TrimEndChars(const CString& text, const CString& set) {
    std::string s = text.str();
    const std::string& chars = set.str();
    // Each character of the set gets one turn, so the order counts: "a;," with the set ",;"
    // becomes "a", but with ";," it becomes "a;", because the turn of ";" is over before the comma
    // goes.
    for (size_t j = 0; j < chars.size(); j += CharLen(chars, j)) {
        std::string ch = chars.substr(j, CharLen(chars, j));
        for (;;) {
            // The last character is found walking from the front.
            size_t last = s.size();
            for (size_t i = 0; i < s.size(); i += CharLen(s, i)) last = i;
            // An empty text leaves last at s.size() and ends the loop. Otherwise the whole tail
            // from last is compared, so a two-byte character is removed only as a whole.
            if (last == s.size() || s.compare(last, std::string::npos, ch) != 0) break;
            s.resize(last);
        }
    }
    return CString(std::move(s));
}

bool ApplyTrimMode(CString& text, int mode) {
    // Worked out before the switch, because the trims change the text, and in every mode,
    // including those that leave the text as it is.
    bool blank = true;
    for (char c : text.str()) {
        if (!IsWhite(c)) {
            blank = false;
            break;
        }
    }
    switch (mode) {
        case 1: text.TrimLeft(); break;
        case 2: text.TrimRight(); break;
        case 3: text.Remove(' '); break;
        default: break;
    }
    return blank;
}

CString GetFirstWord(const CString& text) {
    // A text that begins with one of these characters gives an empty word, since the cut is then
    // at 0.
    int at = text.FindOneOf(" \n\r\t");
    return at < 0 ? text : text.Left(at);
}

bool IsOneOfChars(char ch, int count, std::initializer_list<char> chars) {
    int i = 0;
    for (char c : chars) {
        // The list itself also bounds the loop, so a count larger than the list is harmless and a
        // count of 0 or less matches nothing.
        if (i++ >= count) break;
        if (c == ch) return true;
    }
    return false;
}

bool IsOneOfTexts(const CString& text, int count, std::initializer_list<const char*> texts) {
    int i = 0;
    for (const char* t : texts) {
        if (i++ >= count) break;
        // A null entry stands for the empty text and so matches an empty one.
        if (text == (t ? t : "")) return true;
    }
    return false;
}

bool IsAllDigits(const CString& text) {
    for (char c : text.str())
        if (!IsDigit(c)) return false;
    return true;
}

bool IsAllLetters(const CString& text) {
    for (char c : text.str())
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

bool ContainsOnly(const CString& text, const CString& set) {
    const std::string& s = set.str();
    for (char c : text.str())
        if (s.find(c) == std::string::npos) return false;
    return true;
}

CString FormatString(const char* format, ...) {
    CString result;
    va_list args;
    va_start(args, format);
    result.FormatV(format, args);
    va_end(args);
    return result;
}

CString GetField(const CString& text, int index, char separator, char quote) {
    // Without this test a negative index would only fail after the whole text had been walked.
    if (index < 0) return CString();
    const std::string& s = text.str();
    bool inQuotes = false;
    int field = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
        // Two-byte characters are passed over whole: "|" (0x7C) can also be a GBK trail byte and
        // must not split a field there.
        if (CharLen(s, i) != 1) continue;
        if (quote != 0 && s[i] == quote) {
            inQuotes = !inQuotes;
        } else if (s[i] == separator && !inQuotes) {
            if (field == index) return CString(s.substr(start, i - start));
            ++field;
            start = i + 1;
        }
    }
    // The last field has no separator after it, so it is cut here. For "a,b" and index 1, start is
    // 2 and the result is "b". Index 2 gives an empty text, just like an existing empty field;
    // CountFields tells the two apart.
    return field == index ? CString(s.substr(start)) : CString();
}

int CountFields(const CString& text, char separator, char quote) {
    const std::string& s = text.str();
    bool inQuotes = false;
    // Starts at 1 for the field that no separator ends, so "a,,b" gives 3 and the valid indexes
    // for GetField are 0 to 2. After an unclosed quote no further separator counts.
    int count = 1;
    for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
        if (CharLen(s, i) != 1) continue;
        if (quote != 0 && s[i] == quote)
            inQuotes = !inQuotes;
        else if (s[i] == separator && !inQuotes)
            ++count;
    }
    return count;
}

CString DropBrokenTrailByte(const CString& text) {
    const std::string& s = text.str();
    size_t i = 0;
    while (i < s.size()) {
        // Only the last byte can meet this test. Looking at that byte alone would not do, since
        // the trail byte of a whole character may also be 0x80 or above.
        if (IsLead(s[i]) && i + 1 >= s.size()) return CString(s.substr(0, i));
        i += CharLen(s, i);
    }
    return text;
}

int GetByteKind(const CString& text, int index) {
    const std::string& s = text.str();
    // An index equal to the length is let through for the lone lead byte: a text of the single
    // byte 0xB0 gives 2 for index 1, while "A" runs out of the loop and gives -1.
    if (index < 0 || index > static_cast<int>(s.size())) return -1;
    for (int i = 0; i < static_cast<int>(s.size());) {
        if (IsLead(s[i])) {
            if (index == i) return 1;
            if (index == i + 1) return 2;  // also just after a final lone lead byte
            i += 2;
        } else {
            if (index == i) return 0;
            ++i;
        }
    }
    return -1;
}

CString LeftOfLastChar(const CString& text, char ch) {
    int at = text.ReverseFind(ch);
    return at < 0 ? CString() : text.Left(at);
}

bool IsValidCodeText(const CString& code, int maxSeparators, char separator) {
    const std::string& s = code.str();
    // Must come first, because front() and back() need a non-empty text.
    if (s.empty()) return true;
    if (s.front() == separator || s.back() == separator) return false;
    int separators = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == separator) {
            ++separators;
            // Only groups after a separator are checked for a leading 0: "01-2" is valid, "1-02"
            // and "1-0" are not.
            if (i + 1 < s.size() && (s[i + 1] == separator || s[i + 1] == '0')) return false;
        } else if (!IsDigit(s[i])) {
            return false;
        }
    }
    return maxSeparators < 0 || separators <= maxSeparators;
}

bool IncrementTrailingNumber(CString& text, bool up) {
    // The digits are changed in a copy that is stored only on success, which keeps the text whole
    // when the carry fails halfway. Raising "A099" sets the last two digits to 0 and the first to
    // 1, giving "A100"; "A999" runs past the first digit and fails.
    std::string s = text.str();
    int first = static_cast<int>(s.size());
    while (first > 0 && IsDigit(s[first - 1])) --first;
    if (first == static_cast<int>(s.size())) return false;
    for (int i = static_cast<int>(s.size()) - 1;; --i) {
        if (i < first) return false;  // the carry or borrow would widen the number
        if (up) {
            if (s[i] != '9') {
                ++s[i];
                break;
            }
            s[i] = '0';
        } else {
            if (s[i] != '0') {
                --s[i];
                break;
            }
            s[i] = '9';
        }
    }
    text = s;
    return true;
}

// Walks the pattern as single wildcards and literal segments, with ti as the text position
// reached. Until the floating wildcard appears, segments must match exactly at ti; afterwards the
// leftmost occurrence from ti on is taken. "ab*d" matches "abcde": "ab" moves ti to 2, "d" is
// found at 3, and the remaining "e" does not matter. "ab?" fails on "abcd", because ti ends at 3
// and not 4.
bool MatchPattern(const CString& text, const CString& pattern, char one, char many) {
    const std::string& t = text.str();
    const std::string& p = pattern.str();
    std::vector<bool> starts;  // built on the first floating search
    size_t ti = 0;
    size_t pi = 0;
    bool floating = false;
    while (pi < p.size()) {
        if (p[pi] == one) {
            if (ti >= t.size()) return false;
            ++ti;
            ++pi;
            continue;
        }
        if (p[pi] == many) {
            floating = true;
            ++pi;
            continue;
        }
        size_t end = pi;
        while (end < p.size() && !(CharLen(p, end) == 1 && (p[end] == one || p[end] == many))) end += CharLen(p, end);
        std::string segment = p.substr(pi, end - pi);
        pi = end;
        if (!floating) {
            // ti never passes t.size(), which compare requires; a text that ends inside the
            // segment compares unequal.
            if (t.compare(ti, segment.size(), segment) != 0) return false;
            ti += segment.size();
            continue;
        }
        if (starts.empty()) starts = CharStarts(t);
        size_t at = t.find(segment, ti);
        // An occurrence must begin on a character, not on a trail byte.
        while (at != std::string::npos && at != ti && !starts[at]) at = t.find(segment, at + 1);
        if (at == std::string::npos) return false;
        ti = at + segment.size();
    }
    return floating || ti == t.size();
}

namespace {

bool IsAnsi(int codePage) { return codePage == -1 || codePage == 0 || codePage == 936; }

}  // namespace

bool AnsiToWide(const char* text, char16_t* out, int bufferSize, int codePage) {
    if (!text || !out || bufferSize <= 0) return false;
    std::u16string wide;
    if (IsAnsi(codePage))
        wide = vx::GbkToUtf16(text);
    else if (codePage == kUtf8CodePage)
        wide = vx::Utf8ToUtf16(text);
    else
        return false;
    // Checked before copying, so a buffer that is too small is left untouched rather than filled
    // in part.
    if (wide.size() + 1 > static_cast<size_t>(bufferSize)) return false;
    std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    return true;
}

int WideToAnsi(const char16_t* text, char* out, int bufferSize, int codePage) {
    if (!text || !out || bufferSize <= 0) return 0;
    std::u16string_view wide(text);
    std::string narrow;
    if (IsAnsi(codePage))
        narrow = vx::Utf16ToGbk(wide);
    else if (codePage == kUtf8CodePage)
        narrow = vx::Utf16ToUtf8(wide);
    else
        return 0;
    // Success returns at least 1, as an empty text still writes its terminator, so 0 can only mean
    // failure.
    if (narrow.size() + 1 > static_cast<size_t>(bufferSize)) return 0;
    std::memcpy(out, narrow.c_str(), narrow.size() + 1);
    return static_cast<int>(narrow.size() + 1);
}

CString GetLocalComputerName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (!GetComputerName(name, &size)) return CString();
    return CString(name);
}

CString GetLogonUserName() {
    DWORD size = 0;
    // The first call only asks for the length needed, so its result is ignored and size is tested
    // instead.
    GetUserName(nullptr, &size);
    if (size == 0) return CString();
    std::vector<char> name(size + 1, '\0');
    DWORD got = size + 1;
    if (!GetUserName(name.data(), &got)) return CString();
    return CString(name.data());
}

void GetDefaultLogFont(LOGFONT& font) {
    // Clears every member first, so callers may pass an uninitialised font, and the last byte of
    // the face name stays zero after strncpy.
    font = LOGFONT{};
    font.lfHeight = 14;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    font.lfPitchAndFamily = 32;
    std::strncpy(font.lfFaceName, "宋体", LF_FACESIZE - 1);
}

LOGFONT GetDefaultLogFont() {
    LOGFONT font;
    GetDefaultLogFont(font);
    return font;
}

// Alternates between passing over one code and copying the plain piece up to the next one. With
// "ab", ESC, "A", "cd" and limit 3 it copies "ab", skips two bytes, then copies "c": the text
// becomes "abc", limit 3, and the result is 5.
int TakeTextRun(CString& text, int& limit) {
    // This refers to the caller's text, which therefore must not be assigned before the walk is
    // over.
    const std::string& s = text.str();
    const size_t n = s.size();
    int consumed = 0;
    int taken = 0;
    std::string run;
    size_t i = 0;
    while (i < n) {
        if (s[i] == kFontCodeStart) {
            size_t len = 1;  // ESC alone: at the end, before an unknown letter, or with no closing mark
            if (i + 1 < n) {
                char letter = s[i + 1];
                if (letter >= 'A' && letter <= 'I') {
                    len = 2;
                } else if (letter == 'O' || letter == 'P' || letter == 'Q') {
                    size_t close = s.find(kFontCodeEnd, i + 2);
                    // Counts from ESC through the closing mark: ESC, "P", "12" and the mark are 5
                    // bytes.
                    if (close != std::string::npos) len = close - i + 1;
                }
            }
            consumed += static_cast<int>(len);
            i += len;
            if (i >= n) break;
        }
        size_t next = s.find(kFontCodeStart, i);
        if (next == std::string::npos) next = n;
        // With a limit of 0 or less no text is taken, but a code at the very front has already
        // been consumed.
        if (limit <= 0) break;
        size_t pieceLen = next - i;
        size_t allowance = static_cast<size_t>(limit - taken);
        if (pieceLen > allowance) {
            // Cut to the allowance, then finish a double-byte character it would split.
            size_t k = 0;
            while (k < allowance) k += (IsLead(s[i + k]) && i + k + 1 < next) ? 2 : 1;
            pieceLen = k;
        }
        run.append(s, i, pieceLen);
        consumed += static_cast<int>(pieceLen);
        taken += static_cast<int>(pieceLen);
        i += pieceLen;
        // The test is >= because a finished two-byte character can take the run one byte past the
        // limit. Codes that follow directly stay unconsumed for the next call.
        if (taken >= limit) break;
    }
    limit = taken;
    text = run;
    return consumed;
}

int FindDamagedTextLine(const CStringArray& lines) {
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        // The length is passed along, so a zero byte inside a line does not end the check early.
        if (!vx::IsValidGbk(std::string_view(line.GetString(), static_cast<size_t>(line.GetLength()))))
            return static_cast<int>(i + 1);
    }
    return 0;
}

CString DamagedTextLineMessage(int lineNumber, const CString& what) {
    return "第 " + CString(std::to_string(lineNumber).c_str()) + " 行有残缺的汉字编码（不是代码页 936 的字节），不能" + what +
           "！";
}
