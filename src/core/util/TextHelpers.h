#pragma once
// Small text routines shared by the whole program: replace-all, trims, membership
// tests, separated fields, double-byte character handling, hierarchical codes,
// wildcard matching, code-page conversion, the machine and user names, the
// default font and the plain runs of cell texts with font escape codes.
//
// Texts are GBK byte strings: a byte at or above 0x80 leads a two-byte
// character. Every routine that looks for a character walks the text
// character by character, so a trail byte is never taken for a character.

#include <initializer_list>

#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

// Font escape codes inside cell texts: ESC, a code letter and, for the face,
// size and colour codes, an argument closed by kFontCodeEnd.
constexpr char kFontCodeStart = 27;
constexpr char kFontCodeEnd = 28;

// Every occurrence of `search` replaced by `replacement`, left to right; the
// replaced parts are not searched again. An empty search text gives the text.
CString ReplaceAll(const CString& text, const CString& search, const CString& replacement);

// The text without leading and trailing characters of the set.
CString TrimChars(const CString& text, const CString& set);

// The text without any character of the set.
CString RemoveChars(const CString& text, const CString& set);

// The characters of the set taken in their order: each is removed from the end
// as long as the text ends with it, then the next one is taken.
CString TrimEndChars(const CString& text, const CString& set);

// Mode 1 removes leading white space, 2 trailing white space, 3 every blank
// (" " only); other modes leave the text. True when the text was white space
// only (or empty) before the change.
bool ApplyTrimMode(CString& text, int mode);

// The part before the first blank, line feed, carriage return or tab.
CString GetFirstWord(const CString& text);

// True when ch equals one of the first `count` characters given.
bool IsOneOfChars(char ch, int count, std::initializer_list<char> chars);
template <class... Chars>
bool IsOneOfChars(char ch, int count, Chars... chars) {
    return IsOneOfChars(ch, count, std::initializer_list<char>{static_cast<char>(chars)...});
}

// True when the text equals one of the first `count` texts given.
bool IsOneOfTexts(const CString& text, int count, std::initializer_list<const char*> texts);
template <class... Texts>
bool IsOneOfTexts(const CString& text, int count, const Texts&... texts) {
    return IsOneOfTexts(text, count, std::initializer_list<const char*>{static_cast<const char*>(texts)...});
}

// Every byte a digit / an ASCII letter; true for the empty text.
bool IsAllDigits(const CString& text);
bool IsAllLetters(const CString& text);
// Every byte of the text occurs in the set.
bool ContainsOnly(const CString& text, const CString& set);

// A new text formatted printf-style.
CString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Field `index` (from 0) of a text separated by `separator`. A quote character
// (0: none) toggles an inside-quotes state in which separators do not count;
// quote characters stay in the field. Empty when there is no such field.
CString GetField(const CString& text, int index, char separator, char quote = 0);

// The number of separators outside quotes plus one (1 for the empty text).
int CountFields(const CString& text, char separator, char quote = 0);

// The text without a final lead byte whose trail byte is missing.
CString DropBrokenTrailByte(const CString& text);

// 0 single-byte character, 1 lead byte, 2 trail byte, -1 outside the text
// (the index just after a final lone lead byte counts as its trail byte: 2).
int GetByteKind(const CString& text, int index);

// The part before the last occurrence of ch; empty when it does not occur.
CString LeftOfLastChar(const CString& text, char ch);

// A hierarchical code: digit groups joined by the separator, no empty group,
// no group after a separator starting with 0, at most maxSeparators separators
// (below 0: any). The empty code is valid.
bool IsValidCodeText(const CString& code, int maxSeparators = -1, char separator = '-');

// Raises (or lowers) the number at the end of the text by one, keeping its
// width. False, with the text unchanged, when there is no such number or the
// carry or borrow would leave it.
bool IncrementTrailingNumber(CString& text, bool up = true);

// Matches the text against a pattern with a one-byte wildcard and a floating
// wildcard; once the floating wildcard is seen the end is not anchored.
bool MatchPattern(const CString& text, const CString& pattern, char one = '?', char many = '*');

// Code page -1 (and 0 or 936) is the ANSI code page, GBK; 65001 is UTF-8.
constexpr int kAnsiCodePage = -1;
constexpr int kUtf8CodePage = 65001;

// Converts a zero-terminated multibyte text into `out` (bufferSize UTF-16
// units, terminator included). False when the buffer is too small, a pointer
// is missing or the code page is not known.
bool AnsiToWide(const char* text, char16_t* out, int bufferSize, int codePage = kAnsiCodePage);

// Converts a zero-terminated UTF-16 text into `out` (bufferSize bytes,
// terminator included). The bytes written, terminator included; 0 on failure.
int WideToAnsi(const char16_t* text, char* out, int bufferSize, int codePage = kAnsiCodePage);

// The number (from 1) of the first line holding a byte that starts no code page
// 936 character (a lone lead byte of a damaged text), 0 when every line is whole.
// Such a text is refused by the database, so imports and pastes check their lines first.
int FindDamagedTextLine(const CStringArray& lines);
// The refusal of such a text, naming the line: "第 n 行有残缺的汉字编码，不能……".
CString DamagedTextLineMessage(int lineNumber, const CString& what);

// The computer name (empty when it cannot be read).
CString GetLocalComputerName();
// The logged-on user's name (empty when it cannot be read).
CString GetLogonUserName();

// The program's default font: 宋体, height 14, weight 400, GB2312 character set,
// pitch and family 32, everything else 0.
LOGFONT GetDefaultLogFont();
void GetDefaultLogFont(LOGFONT& font);

// Takes from the front of a cell text the plain text of at most `limit` bytes,
// passing over font escape codes; a double-byte character is never split, so
// the run may be one byte longer than the limit. On return `text` holds the
// run, `limit` its length, and the result is the bytes of the original text
// consumed (codes included).
int TakeTextRun(CString& text, int& limit);
