#include "platform/base/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/CodePage.h"

// 乕 is 81 5B, 乚 is 81 5D, 淺 is 9C 5C: trail bytes that look like '[', ']' and '\\'.
static const char kBracketChars[] = "乕乚淺";

TEST(CString, LiteralsAreGbkBytes) {
    CString s = "甲";
    ASSERT_EQ(s.GetLength(), 2);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xBC);
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 0xD7);
    CString b = kBracketChars;
    ASSERT_EQ(b.GetLength(), 6);
    EXPECT_EQ(b[1], '[');
    EXPECT_EQ(b[3], ']');
    EXPECT_EQ(b[5], '\\');
}

TEST(CString, SearchNeverMatchesTrailBytes) {
    CString s = CString(kBracketChars) + "[x]\\";
    EXPECT_EQ(s.Find('['), 6);
    EXPECT_EQ(s.Find(']'), 8);
    EXPECT_EQ(s.Find('\\'), 9);
    EXPECT_EQ(s.ReverseFind('['), 6);
    EXPECT_EQ(s.FindOneOf("]\\"), 8);
    EXPECT_EQ(s.Find("]"), 8);
    EXPECT_EQ(s.Find("乚"), 2);
    EXPECT_EQ(s.Find("x", 7), 7);
    EXPECT_EQ(s.Find("x", 8), -1);
    EXPECT_EQ(CString("abc").Find(""), 0);
}

TEST(CString, ReplaceRemoveAndTrimKeepTwoByteCharacters) {
    CString s = CString(kBracketChars) + "[]";
    EXPECT_EQ(s.Replace('[', '('), 1);
    EXPECT_EQ(s, CString(kBracketChars) + "(]");
    EXPECT_EQ(s.Remove(']'), 1);
    EXPECT_EQ(s, CString(kBracketChars) + "(");

    CString t = "乚]";
    t.TrimRight("]");
    EXPECT_EQ(t, "乚");
    t.TrimRight("]");
    EXPECT_EQ(t, "乚");  // the trail byte ']' of 乚 is not trimmed
    CString u = "淺\\";
    u.TrimRight('\\');
    EXPECT_EQ(u, "淺");
    CString v = "[[乕";
    v.TrimLeft("[");
    EXPECT_EQ(v, "乕");
    CString w = "  甲 乙\t\r\n";
    w.Trim();
    EXPECT_EQ(w, "甲 乙");
    CString x = "xx甲xx";
    x.Trim('x');
    EXPECT_EQ(x, "甲");
    CString r = "甲a乙";
    EXPECT_EQ(r.Replace("a", "bb"), 1);
    EXPECT_EQ(r, "甲bb乙");
}

TEST(CString, CaseChangesTouchAsciiLettersOnly) {
    // A two-byte character whose trail byte is the letter 'e' (81 65), and one with 'E' (81 45).
    CString s = "ab\x81\x65Z";
    ASSERT_EQ(s[3], 'e');
    s.MakeUpper();
    EXPECT_EQ(s, "AB\x81\x65Z");
    s.MakeLower();
    EXPECT_EQ(s, "ab\x81\x65z");
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_NE(CString("\x81\x65").CompareNoCase("\x81\x45"), 0);
    EXPECT_LT(CString("a").Compare("b"), 0);
    EXPECT_GT(CString("甲").Compare("a"), 0);  // bytes compare unsigned
}

TEST(CString, PartsInsertDeleteAndFormat) {
    CString s = "Hello甲乙";
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Mid(5), "甲乙");
    EXPECT_EQ(s.Mid(5, 2), "甲");
    EXPECT_EQ(s.Right(2), "乙");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Mid(100), "");
    EXPECT_EQ(s.Right(100), s);
    s.Insert(0, "<");
    s.Insert(100, '>');
    EXPECT_EQ(s, "<Hello甲乙>");
    s.Delete(1, 5);
    EXPECT_EQ(s, "<甲乙>");
    s.Delete(50, 2);
    EXPECT_EQ(s, "<甲乙>");
    CString f;
    f.Format("%s=%05.2f|%d", "金额", 3.14159, -7);
    EXPECT_EQ(f, "金额=03.14|-7");
    f.AppendFormat("%s", std::string(1000, 'x').c_str());
    EXPECT_EQ(f.GetLength(), 13 + 1000);
    CString rev = "a甲b";
    rev.MakeReverse();
    EXPECT_EQ(rev, "b甲a");
}

TEST(CString, BufferAccess) {
    CString s;
    char* p = s.GetBuffer(10);
    std::snprintf(p, 11, "%s", "abc");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.GetLength(), 3);
    p = s.GetBufferSetLength(2);
    p[0] = 'x';
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "xb");
}

TEST(CString, TokenizeAndSpans) {
    CString s = "a,甲,,b";
    int pos = 0;
    std::vector<CString> tokens;
    for (CString t = s.Tokenize(",", pos); pos >= 0; t = s.Tokenize(",", pos)) tokens.push_back(t);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1], "甲");
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString("abc;def").SpanExcluding(";"), "abc");
}

// Pairs and tuples of texts (C++20 orders them through <=>) order by the texts,
// never by where their buffers happen to lie.
TEST(CString, PairsAndTuplesOfTextsOrderByTheTexts) {
    // Made so that the buffers lie in the reverse order of the texts more often than not.
    std::vector<std::unique_ptr<CString>> owned;
    for (const char* text : {"丙", "乙", "甲", "c", "b", "a"}) owned.push_back(std::make_unique<CString>(text));
    std::vector<std::pair<CString, bool>> pairs;
    for (const auto& text : owned) pairs.emplace_back(*text, false);
    std::sort(pairs.begin(), pairs.end());
    std::string order;
    for (const auto& [text, flag] : pairs) order += text.GetString();
    CString expected = "abc";
    expected += "丙甲乙";  // GBK bytes: 丙 B1FB, 甲 BCD7, 乙 D2D2
    EXPECT_EQ(order, expected.GetString());
    EXPECT_TRUE(std::tie(*owned[5], *owned[0]) < std::tie(*owned[4], *owned[0]));  // "a" before "b"
    EXPECT_EQ(CString("b") <=> CString("a"), std::strong_ordering::greater);
    EXPECT_EQ(CString("a") <=> "a", std::strong_ordering::equal);
}
