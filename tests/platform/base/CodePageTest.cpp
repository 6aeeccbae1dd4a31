// Code page 936 <-> UTF-8 / UTF-16: every code both ways, the platform's own
// values, bad bytes and characters the code page lacks. The tables are made
// when the program is built; here they are checked whole against this machine's iconv.
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every defined code of the code page, each as its own text: ASCII, 0x80, 0xFF and the 23,940 pairs.
std::vector<std::string> AllCodes() {
    std::vector<std::string> codes;
    for (int b = 0; b < 0x80; ++b) codes.emplace_back(1, static_cast<char>(b));
    codes.emplace_back("\x80");
    codes.emplace_back("\xFF");
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    return codes;
}

std::string Hex(const std::string& s) {
    std::string r;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        r += buf;
    }
    return r;
}

TEST(CodePage, EveryCodeRoundTripsThroughUtf16AndUtf8) {
    std::vector<std::string> codes = AllCodes();
    ASSERT_EQ(codes.size(), 128u + 2u + 23940u);
    std::set<char16_t> seen;
    std::string all;
    for (const std::string& code : codes) {
        bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
        std::u16string u = vx::GbkToUtf16(code, &ok1);
        ASSERT_TRUE(ok1) << Hex(code);
        ASSERT_EQ(u.size(), 1u) << Hex(code);
        EXPECT_TRUE(seen.insert(u[0]).second) << Hex(code) << " shares its character";
        EXPECT_EQ(vx::Utf16ToGbk(u, &ok2), code);
        EXPECT_TRUE(ok2) << Hex(code);
        std::string utf8 = vx::GbkToUtf8(code, &ok3);
        EXPECT_EQ(vx::Utf8ToGbk(utf8, &ok4), code);
        EXPECT_TRUE(ok3 && ok4) << Hex(code);
        EXPECT_EQ(vx::GbkWidth(u[0]), static_cast<int>(code.size())) << Hex(code);
        if (code[0] != '\0') all += code;
    }
    // The whole code page in one text, as a long field would carry it.
    EXPECT_EQ(vx::Utf8ToGbk(vx::GbkToUtf8(all)), all);
    EXPECT_EQ(vx::Utf16ToGbk(vx::GbkToUtf16(all)), all);
    EXPECT_EQ(vx::Utf16ToUtf8(vx::GbkToUtf16(all)), vx::GbkToUtf8(all));
    EXPECT_EQ(vx::Utf8ToUtf16(vx::GbkToUtf8(all)), vx::GbkToUtf16(all));
    EXPECT_TRUE(vx::IsValidGbk(all));
    EXPECT_EQ(vx::GbkWidthOfUtf8(vx::GbkToUtf8(all)), all.size());
}

// The character iconv's GB18030 gives one pair, 0 when none (or not one BMP unit).
char16_t Gb18030Pair(iconv_t cd, unsigned lead, unsigned trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char16_t out[2] = {0, 0};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t srcLeft = 2, dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || dstLeft != 2) return 0;
    return out[0] >= 0xD800 && out[0] <= 0xDFFF ? 0 : out[0];
}

// Every pair and every BMP character against GB18030 read pair by pair through
// iconv, with the positions where the platform keeps private-use characters.
TEST(CodePage, EveryPairAndEveryBmpCharacterAgreeWithIconv) {
    iconv_t cd = iconv_open("UTF-16LE", "GB18030");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    struct Run {
        unsigned lead, trail;
        int count;
        char16_t unicode;
    } runs[] = {
        {0xA2, 0xE3, 1, 0xE76C},  {0xA6, 0xD9, 7, 0xE78D},  {0xA6, 0xEC, 2, 0xE794}, {0xA6, 0xF3, 1, 0xE796},
        {0xA8, 0xBC, 1, 0xE7C7},  {0xA8, 0xBF, 1, 0xE7C8},  {0xA9, 0x89, 13, 0xE7E7}, {0xFE, 0x50, 80, 0xE815},
    };
    std::map<unsigned, char16_t> platform;  // lead << 8 | trail -> character
    for (const Run& run : runs)
        for (unsigned i = 0, trail = run.trail; i < static_cast<unsigned>(run.count); ++i, ++trail) {
            if (trail == 0x7F) ++trail;
            platform[run.lead << 8 | trail] = static_cast<char16_t>(run.unicode + i);
        }
    std::vector<std::string> expectedCode(0x10000);  // empty: the code page lacks it
    for (unsigned b = 0; b < 0x80; ++b) expectedCode[b] = std::string(1, static_cast<char>(b));
    expectedCode[0x20AC] = "\x80";
    expectedCode[0xF8F5] = "\xFF";
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const auto own = platform.find(lead << 8 | trail);
            const char16_t u = own != platform.end() ? own->second : Gb18030Pair(cd, lead, trail);
            bool ok = false;
            const std::u16string got = vx::GbkToUtf16(pair, &ok);
            if (u == 0) {
                EXPECT_FALSE(ok) << Hex(pair);
                continue;
            }
            ASSERT_EQ(got, std::u16string(1, u)) << Hex(pair);
            if (expectedCode[u].empty()) expectedCode[u] = pair;
        }
    iconv_close(cd);
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char16_t u = static_cast<char16_t>(c);
        bool ok = false;
        const std::string got = vx::Utf16ToGbk(std::u16string(1, u), &ok);
        const std::string& want = expectedCode[c];
        ASSERT_EQ(got, want.empty() ? "?" : want) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(ok, !want.empty()) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(vx::GbkWidth(u), want.size() == 2 ? 2 : 1) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(CodePage, TakesThePlatformsValues) {
    struct Case {
        const char* gbk;
        char16_t unicode;
    } cases[] = {
        {"\x80", 0x20AC},     // the euro sign
        {"\xFF", 0xF8F5},     //
        {"\xA1\xA1", 0x3000}, // ideographic space
        {"\xB0\xA1", 0x554A}, // 啊
        {"\xD2\xBB", 0x4E00}, // 一
        {"\xAA\xA1", 0xE000}, // the user-defined areas, in order
        {"\xAF\xFE", 0xE233},
        {"\xF8\xA1", 0xE234},
        {"\xFE\xFE", 0xE4C5},
        {"\xA1\x40", 0xE4C6},
        {"\xA7\xA0", 0xE765},
        {"\xA2\xE3", 0xE76C}, // free positions keep private-use characters
        {"\xA6\xD9", 0xE78D},
        {"\xA8\xBC", 0xE7C7},
        {"\xA9\x95", 0xE7F3},
        {"\xFE\x50", 0xE815},
        {"\xFE\x51", 0xE816},
        {"\xFE\xA0", 0xE864},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vx::GbkToUtf16(c.gbk), std::u16string(1, c.unicode)) << Hex(c.gbk);
        EXPECT_EQ(vx::Utf16ToGbk(std::u16string(1, c.unicode)), c.gbk) << Hex(c.gbk);
    }
    EXPECT_EQ(vx::GbkToUtf8("\x80" "100"), "\xE2\x82\xAC" "100");
}

TEST(CodePage, BadBytesAreFlaggedAndKeepTheirNeighbours) {
    struct Case {
        std::string gbk;
        std::u16string unicode;
        std::string back;  // each bad byte one "?"
    } cases[] = {
        {"ab\xB0", u"ab\xFFFD", "ab?"},                                  // lead byte at the end
        {"\x81\x30\x81\x30" "12", u"\xFFFD" "0\xFFFD" "012", "?0?012"},  // a four-byte GB18030 sequence
        {"\x81\x7F" "a", u"\xFFFD\x7F" "a", "?\x7F" "a"},                // 0x7F is no trail byte
        {"\x81\xFF", u"\xFFFD\xF8F5", "?\xFF"},
        {"\xB0\x20\xB0\xA1", u"\xFFFD \x554A", "? \xB0\xA1"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        EXPECT_EQ(vx::GbkToUtf16(c.gbk, &ok), c.unicode) << Hex(c.gbk);
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_EQ(vx::GbkToUtf8(c.gbk, &ok), vx::Utf16ToUtf8(c.unicode)) << Hex(c.gbk);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(vx::IsValidGbk(c.gbk)) << Hex(c.gbk);
        // On the way back each replacement is one "?".
        EXPECT_EQ(vx::Utf16ToGbk(vx::GbkToUtf16(c.gbk)), c.back) << Hex(c.gbk);
        EXPECT_EQ(vx::Utf8ToGbk(vx::GbkToUtf8(c.gbk)), c.back) << Hex(c.gbk);
    }
}

TEST(CodePage, ACharacterTheCodePageLacksIsOneQuestionMarkOnEveryPath) {
    const std::u16string astral = u"a\U0001F600b";  // outside the BMP
    const std::string astral8 = "a\xF0\x9F\x98\x80" "b";
    const std::u16string thai = u"a\x0E01" "b";     // in the BMP, not in the code page
    bool ok = true;
    EXPECT_EQ(vx::Utf16ToGbk(astral, &ok), "a?b");
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(vx::Utf8ToGbk(astral8, &ok), "a?b");
    EXPECT_FALSE(ok);
    EXPECT_EQ(vx::Utf16ToGbk(thai), "a?b");
    EXPECT_EQ(vx::Utf8ToGbk(vx::Utf16ToUtf8(thai)), "a?b");
    EXPECT_EQ(vx::Utf16ToGbk(u"\xFFFD"), "?");
    // The widths agree with what the encoder writes.
    for (const std::u16string& s : {astral, thai, std::u16string(u"€甲\xE000")}) {
        int width = 0;
        for (char16_t c : s) width += vx::GbkWidth(c);
        EXPECT_EQ(width, static_cast<int>(vx::Utf16ToGbk(s).size()));
        EXPECT_EQ(vx::GbkWidthOfUtf8(vx::Utf16ToUtf8(s)), vx::Utf16ToGbk(s).size());
    }
    EXPECT_EQ(vx::GbkWidthOfUtf8("\xE4\xB8" "A\x80" "B\xC0\xAF"), 6u);
    // Malformed UTF-16 and UTF-8: one replacement per bad part, the rest kept.
    ok = true;
    EXPECT_EQ(vx::Utf16ToGbk(u"a\xD800" "b\xDC00", &ok), "a?b?");
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(vx::Utf8ToGbk("\xE4\xB8" "A\x80" "B\xC0\xAF", &ok), "?A?B??");
    EXPECT_FALSE(ok);
    EXPECT_EQ(vx::Utf8ToUtf16("\xED\xA0\x80" "x"), u"\xFFFD\xFFFD\xFFFD" "x");  // no encoded surrogates
    EXPECT_EQ(vx::Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(vx::Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

TEST(CodePage, ConversionIntoABufferReplacesItAndReusesItsStorage) {
    std::string out(64, 'x');
    const char* storage = out.data();
    bool ok = false;
    vx::Utf8ToGbkInto(vx::GbkToUtf8("甲乙 abc"), out, &ok);
    EXPECT_EQ(out, "甲乙 abc");
    EXPECT_TRUE(ok);
    EXPECT_EQ(out.data(), storage);
    vx::Utf8ToGbkInto("plain", out, &ok);
    EXPECT_EQ(out, "plain");
    EXPECT_EQ(out.data(), storage);
    vx::Utf8ToGbkInto("a\xF0\x9F\x98\x80" "b", out, &ok);
    EXPECT_EQ(out, "a?b");
    EXPECT_FALSE(ok);
    vx::Utf8ToGbkInto("", out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
