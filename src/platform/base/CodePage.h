#pragma once
// The one place where texts change code page: code page 936 (the program's own
// texts, "GBK") <-> UTF-8 and UTF-16.  Qt (through the window layer's
// ToQString/FromQString), SQLite text columns, file names and workbook cells
// all cross here.
//
// Design notes:
//  1. Code page 936 is taken as the desktop platform defines it, both ways:
//     0x00-0x7F are ASCII; the single bytes 0x80 and 0xFF are U+20AC (the euro
//     sign) and U+F8F5; a lead byte 0x81-0xFE with a trail byte 0x40-0x7E or
//     0x80-0xFE is one character, and every one of those 23,940 pairs is
//     defined: the GBK characters, the user-defined areas AAA1-AFFE, F8A1-FEFE
//     and A140-A7A0 on the private-use characters U+E000-U+E765, and the
//     remaining free positions on U+E766-U+E864.
//  2. Every defined code round-trips byte for byte through UTF-16 and UTF-8
//     (and so through QString and a database text column): decoding and
//     encoding use one table, the encoder is the decoder's exact inverse.
//  3. A byte that does not start a defined code (a lead byte without a valid
//     trail byte, or at the end of the text) becomes one U+FFFD and clears
//     `ok`; the byte after it is read again as the start of the next
//     character, so a bad byte never swallows its neighbours.  Four-byte
//     GB18030 sequences are not code page 936: each of their bytes is read on
//     its own.
//  4. A character that code page 936 lacks (including U+FFFD) becomes one "?"
//     and clears `ok`; a character outside the BMP is one "?" on every path
//     (one UTF-8 sequence, one surrogate pair).  Malformed UTF-8 or UTF-16 is
//     replaced per maximal bad sequence, never by dropping what follows.
//  5. The table is built once, on first use, from the C library's GB18030
//     decoder for the pairs the two share, with the platform's own values for
//     the 106 pairs where GB18030 differs; it is read-only afterwards, so the
//     conversions need no lock.

#include <string>
#include <string_view>

namespace vx {

std::string GbkToUtf8(std::string_view gbk, bool* ok = nullptr);
std::string Utf8ToGbk(std::string_view utf8, bool* ok = nullptr);
// Utf8ToGbk into `out`, which it replaces (its storage is reused: a loop over
// many values allocates nothing once the buffer is large enough). `utf8` must
// not lie inside `out`.
void Utf8ToGbkInto(std::string_view utf8, std::string& out, bool* ok = nullptr);
std::u16string GbkToUtf16(std::string_view gbk, bool* ok = nullptr);
// GbkToUtf16 into `out`, which it replaces (its storage is reused). `gbk` must
// not lie inside `out`.
void GbkToUtf16Into(std::string_view gbk, std::u16string& out, bool* ok = nullptr);
std::string Utf16ToGbk(std::u16string_view utf16, bool* ok = nullptr);
std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok = nullptr);
std::string Utf16ToUtf8(std::u16string_view utf16, bool* ok = nullptr);

// True when the text is made only of defined code page 936 characters, that is
// when it decodes and encodes back without a replacement.
bool IsValidGbk(std::string_view gbk);

// Bytes that one UTF-16 unit takes in code page 936 as Utf16ToGbk writes it:
// 1 for ASCII, the euro sign, U+F8F5, a character code page 936 lacks ("?")
// and a high surrogate (a pair becomes one "?"), 0 for a low surrogate,
// 2 for every other character.
int GbkWidth(char16_t unit);

// Bytes a UTF-8 text takes in code page 936: the length of Utf8ToGbk's result,
// without building it.
size_t GbkWidthOfUtf8(std::string_view utf8);

}  // namespace vx
