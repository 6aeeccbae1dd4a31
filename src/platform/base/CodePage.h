#pragma once
// The one place where texts change code page: GBK (code page 936) <-> UTF-8 and UTF-16.
//
// Conversions never fail outright: a byte sequence that is not valid in the
// source code page becomes '?' (or U+FFFD towards Unicode) and the optional
// `ok` flag is cleared, so callers that care can tell.

#include <string>
#include <string_view>

namespace vx {

std::string GbkToUtf8(std::string_view gbk, bool* ok = nullptr);
std::string Utf8ToGbk(std::string_view utf8, bool* ok = nullptr);
std::u16string GbkToUtf16(std::string_view gbk, bool* ok = nullptr);
std::string Utf16ToGbk(std::u16string_view utf16, bool* ok = nullptr);
std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok = nullptr);
std::string Utf16ToUtf8(std::u16string_view utf16, bool* ok = nullptr);

// True when every two-byte sequence of the text is a defined GBK character.
bool IsValidGbk(std::string_view gbk);

}  // namespace vx
