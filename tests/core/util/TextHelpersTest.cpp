/*
 * Runs the text helpers over literal inputs and compares the results with exact texts and numbers.
 * The literals are GBK bytes, and the rule behind many cases is that a helper steps over whole
 * characters: a trail byte must not be taken for a separator, a member of a set or a pattern
 * character. ApplyTrimMode, IncrementTrailingNumber and TakeTextRun change their argument in
 * place, so their tables copy the input into a new CString for each case and check the return
 * value together with the changed text. The names of the computer and the user depend on the
 * machine, so only a length limit and non-emptiness are checked for them.
 */
#include "core/util/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

// 乕 is 81 5B and 淺 is 9C 5C: trail bytes that look like '[' and '\\'.

TEST(ReplaceAll, ReplacedPartsAreNotSearchedAgain) {
    // Three letters become six. If the inserted "aa" were searched again, the replacement would
    // never end.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("1,234,567", ",", ""), "1234567");
    EXPECT_EQ(ReplaceAll("abcabc", "bc", "X"), "aXaX");
    // An empty search text matches nothing and leaves the text as it is.
    EXPECT_EQ(ReplaceAll("abc", "", "X"), "abc");
    // A trail byte never matches a one-byte search text.
    EXPECT_EQ(ReplaceAll("乕[", "[", "("), "乕(");
}

TEST(TrimHelpers, TrimRemoveAndTrimEnd) {
    EXPECT_EQ(TrimChars(" \t a b \r\n", " \n\t\r\n"), "a b");
    EXPECT_EQ(TrimChars("xxaxx", "x"), "a");
    // The trail byte 5B of 乕 is not cut off as a '['.
    EXPECT_EQ(TrimChars("[乕[", "["), "乕");
    EXPECT_EQ(RemoveChars("a,b c,乕[", ", ["), "abc乕");
    // The characters of the set are taken in their order.
    EXPECT_EQ(TrimEndChars("ab0 ", " 0"), "ab");
    // One pass per character of the set: first blanks, but the text ends in '0', then zeros. The
    // blank that this uncovers stays, because its turn is over.
    EXPECT_EQ(TrimEndChars("ab 0", " 0"), "ab ");
    EXPECT_EQ(TrimEndChars("1.5000", "0."), "1.5");
    EXPECT_EQ(TrimEndChars("乕", "["), "乕");
}

TEST(TrimHelpers, ApplyTrimModeJudgesBlankBeforeTheChange) {
    // Mode 1 cuts leading blanks, 2 trailing ones and 3 removes blanks everywhere, inner ones
    // included; tabs and line ends stay. Modes 0 and 7 change nothing. The result says whether the
    // text held only white space or nothing, so it can be true even where no character was
    // removed.
    struct Case { const char* in; int mode; const char* out; bool blank; };
    const Case cases[] = {
        {"  a b  ", 1, "a b  ", false},
        {"  a b  ", 2, "  a b", false},
        {"  a b  ", 3, "ab", false},
        {"\ta b\t", 3, "\tab\t", false},
        {"  a b  ", 0, "  a b  ", false},
        {" \t\r\n", 3, "\t\r\n", true},
        {" \t ", 7, " \t ", true},
        {"", 1, "", true},
    };
    for (const Case& c : cases) {
        CString text = c.in;
        EXPECT_EQ(ApplyTrimMode(text, c.mode), c.blank) << c.in << " mode " << c.mode;
        EXPECT_EQ(text, c.out) << c.in << " mode " << c.mode;
    }
}

TEST(TextTests, WordsMembershipAndCharacterClasses) {
    EXPECT_EQ(GetFirstWord("SUM(A1)\tnote"), "SUM(A1)");
    EXPECT_EQ(GetFirstWord("one\rtwo"), "one");
    EXPECT_EQ(GetFirstWord("whole"), "whole");

    EXPECT_TRUE(IsOneOfChars('b', 3, 'a', 'b', 'c'));
    EXPECT_FALSE(IsOneOfChars('c', 2, 'a', 'b', 'c'));  // only the first count values
    EXPECT_TRUE(IsOneOfTexts("LEFT", 3, "LEFT", "MID", "RIGHT"));
    EXPECT_TRUE(IsOneOfTexts(CString("MID"), 2, CString("LEFT"), "MID"));
    EXPECT_FALSE(IsOneOfTexts("left", 3, "LEFT", "MID", "RIGHT"));
    EXPECT_FALSE(IsOneOfTexts("RIGHT", 2, "LEFT", "MID", "RIGHT"));

    // An empty text passes IsAllDigits, IsAllLetters and ContainsOnly, so a caller that needs at
    // least one character has to test for that itself.
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_TRUE(IsAllLetters(""));
    EXPECT_TRUE(IsAllLetters("AbZ"));
    EXPECT_FALSE(IsAllLetters("甲"));
    EXPECT_TRUE(ContainsOnly("10-2*", "0123456789-;*?"));
    EXPECT_FALSE(ContainsOnly("10+2", "0123456789-;*?"));
    EXPECT_TRUE(ContainsOnly("", "x"));

    EXPECT_EQ(FormatString("%s%03d", "A", 7), "A007");
}

TEST(Fields, QuoteCharacterProtectsSeparators) {
    const CString text = "a,\"b,c\",d";
    // The quote characters hide the comma between them but stay part of the returned field.
    EXPECT_EQ(GetField(text, 1, ',', '"'), "\"b,c\"");
    EXPECT_EQ(GetField(text, 2, ',', '"'), "d");
    EXPECT_EQ(CountFields(text, ',', '"'), 3);
    // A quote character of 0 turns the protection off, and the same text falls into four fields:
    // a, "b, c" and d.
    EXPECT_EQ(GetField(text, 1, ',', 0), "\"b");
    EXPECT_EQ(GetField(text, 2, ',', 0), "c\"");
    EXPECT_EQ(CountFields(text, ',', 0), 4);

    // An index out of range gives the same "" as a field that is really empty; only CountFields
    // tells the two apart.
    EXPECT_EQ(GetField("a,b", 5, ','), "");
    EXPECT_EQ(GetField("a,b", -1, ','), "");
    EXPECT_EQ(GetField("a,,b", 1, ','), "");
    EXPECT_EQ(GetField("a,b,", 2, ','), "");
    EXPECT_EQ(GetField("", 0, ','), "");
    // Even an empty text is one field, in keeping with separators plus one.
    EXPECT_EQ(CountFields("", ','), 1);
    EXPECT_EQ(CountFields("101-01-03", '-'), 3);
    // A trail byte 5C is no '\\' separator.
    EXPECT_EQ(CountFields("淺\\2", '\\'), 2);
    EXPECT_EQ(GetField("淺\\2", 0, '\\'), "淺");
}

TEST(DoubleByte, BrokenTrailAndByteKinds) {
    const CString lone = CString("a甲") + CString("\xD2", 1);
    EXPECT_EQ(DropBrokenTrailByte(lone), "a甲");
    EXPECT_EQ(DropBrokenTrailByte("a甲"), "a甲");
    EXPECT_EQ(DropBrokenTrailByte(""), "");

    // a 甲 b: bytes 0, 1-2, 3.
    const CString text = "a甲b";
    // 0 is a one-byte character, 1 a lead byte, 2 a trail byte and -1 a position outside the text.
    // The loop starts at -1, hence the index i + 1.
    const int expected[] = {-1, 0, 1, 2, 0, -1};
    for (int i = -1; i <= 4; ++i) EXPECT_EQ(GetByteKind(text, i), expected[i + 1]) << i;
    EXPECT_EQ(GetByteKind(lone, 3), 1);
    EXPECT_EQ(GetByteKind(lone, 4), 2);  // just after the final lone lead byte
    EXPECT_EQ(GetByteKind(lone, 5), -1);
    EXPECT_EQ(GetByteKind("", 0), -1);
}

TEST(Codes, ParentAndValidity) {
    EXPECT_EQ(LeftOfLastChar("101-01-03", '-'), "101-01");
    // Without a separator there is no parent, and the result is empty rather than the whole code.
    EXPECT_EQ(LeftOfLastChar("101", '-'), "");
    EXPECT_EQ(LeftOfLastChar("淺\\x", '\\'), "淺");

    // max limits the separators, not the parts: "1-2" has one and passes with 1, "1-2-3" has two
    // and fails. -1 sets no limit. A part after a separator may not be empty, hold a letter or
    // start with 0, as "101-01" does, while the first part may start with 0, as in "01-1". An
    // empty code is valid.
    struct Case { const char* code; int max; bool valid; };
    const Case cases[] = {
        {"101-1-2", -1, true}, {"101-01", -1, false}, {"01-1", -1, true}, {"101-", -1, false},
        {"-101", -1, false},   {"101--1", -1, false}, {"101-a", -1, false}, {"", -1, true},
        {"1-2-3", 1, false},   {"1-2", 1, true},      {"12", 0, true},      {"1-2", 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidCodeText(c.code, c.max, '-'), c.valid) << c.code << " max " << c.max;
    EXPECT_TRUE(IsValidCodeText("101.1", -1, '.'));
}

TEST(Codes, IncrementTrailingNumberKeepsTheWidth) {
    // Only the digits at the end count, and their number is fixed: "A009" goes up to "A010" and
    // "X100" down to "X099". Where the step would need one more digit ("99"), go below zero ("B0")
    // or finds no digits ("ABC"), the result is false and the text stays as it was.
    struct Case { const char* in; bool up; bool changed; const char* out; };
    const Case cases[] = {
        {"A009", true, true, "A010"}, {"A10", false, true, "A09"}, {"99", true, false, "99"},
        {"A9", true, false, "A9"},    {"B0", false, false, "B0"},  {"ABC", true, false, "ABC"},
        {"", true, false, ""},        {"7-19", true, true, "7-20"}, {"X100", false, true, "X099"},
    };
    for (const Case& c : cases) {
        CString text = c.in;
        EXPECT_EQ(IncrementTrailingNumber(text, c.up), c.changed) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(MatchPattern, WildcardsAndFloatingMode) {
    // Without a '*' the pattern must use up the whole text, so "AB?" fails on "ABCD". After a '*'
    // the next segment may start anywhere and text may be left over, so "*.txt" matches
    // "A.txt.bak". In "a*12?d" against "ab12cd" the '*' takes "b" and the '?' takes "c".
    struct Case { const char* text; const char* pattern; bool match; };
    const Case cases[] = {
        {"ABC", "AB?", true},           {"ABCD", "AB?", false},       {"AB", "AB?", false},
        {"A.txt", "*.txt", true},       {"A.txt.bak", "*.txt", true}, {"A.doc", "*.txt", false},
        {"101-01", "101-*", true},      {"101", "101-*", false},      {"101", "101", true},
        {"1011", "101", false},         {"", "", true},               {"", "*", true},
        {"x", "", false},               {"5102-3", "5?02-*", true},   {"ab12cd", "a*12?d", true},
        {"ab12cd", "a*13", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchPattern(c.text, c.pattern, '?', '*'), c.match) << c.text << " ~ " << c.pattern;
    // A floating segment does not start on a trail byte: 乕 is 81 5B.
    EXPECT_FALSE(MatchPattern("乕x", "*[x", '?', '*'));
    EXPECT_TRUE(MatchPattern("乕[x", "*[x", '?', '*'));
}

TEST(CodePages, AnsiAndWideRoundTrip) {
    char16_t wide[16];
    ASSERT_TRUE(AnsiToWide("甲a", wide, 16));
    EXPECT_EQ(std::u16string(wide), u"甲a");
    EXPECT_FALSE(AnsiToWide("甲a", wide, 2));  // no room for the terminator
    EXPECT_FALSE(AnsiToWide("a", wide, 16, 1252));

    char narrow[8];
    // The count includes the terminator: two bytes for 甲, one for "a" and one zero make 4. With
    // room for only 3 the result is 0.
    EXPECT_EQ(WideToAnsi(u"甲a", narrow, 8), 4);
    EXPECT_STREQ(narrow, "甲a");
    EXPECT_EQ(WideToAnsi(u"甲a", narrow, 3), 0);
    // In UTF-8 the character alone takes three bytes, so the count is 4 again.
    EXPECT_EQ(WideToAnsi(u"甲", narrow, 8, kUtf8CodePage), 4);
    EXPECT_STREQ(narrow, "\xE7\x94\xB2");
    ASSERT_TRUE(AnsiToWide(narrow, wide, 16, kUtf8CodePage));
    EXPECT_EQ(std::u16string(wide), u"甲");
}

TEST(SystemTexts, NamesAndDefaultFont) {
    EXPECT_LE(GetLocalComputerName().GetLength(), 15);
    EXPECT_FALSE(GetLogonUserName().IsEmpty());

    LOGFONT f = GetDefaultLogFont();
    EXPECT_EQ(f.lfHeight, 14);
    EXPECT_EQ(f.lfWidth, 0);
    EXPECT_EQ(f.lfWeight, 400);
    EXPECT_EQ(f.lfItalic, 0);
    EXPECT_EQ(f.lfUnderline, 0);
    EXPECT_EQ(f.lfCharSet, 134);
    EXPECT_EQ(f.lfPitchAndFamily, 32);
    EXPECT_STREQ(f.lfFaceName, "宋体");
}

TEST(TakeTextRun, PassesOverCodesAndNeverSplitsACharacter) {
    CString text = "\x1bG甲乙";
    // The limit counts bytes of visible text and is replaced by the number taken. 3 falls inside
    // 乙, so the run grows to 4 bytes; with the two bytes of the leading code, 6 are consumed.
    int limit = 3;
    EXPECT_EQ(TakeTextRun(text, limit), 6);
    EXPECT_EQ(limit, 4);
    EXPECT_EQ(text, "甲乙");

    struct Case { const char* in; int limit; int consumed; int taken; const char* run; };
    // Codes O and P carry an argument closed by 1C and vanish with it; G and H stand alone. If the
    // argument is not closed or the letter is unknown, only the ESC is dropped and the rest is
    // text. Some literals are split because a hex escape runs on over hex digits: "\x1cb" would be
    // a single escape.
    const Case cases[] = {
        // The whole text: every code dropped.
        {"a\x1bO宋体\x1c" "b\x1bP12\x1c\x1bH" "c", 100, 17, 3, "abc"},
        // Stops right after the limit, before a code that follows.
        {"ab\x1bGcd", 2, 2, 2, "ab"},
        {"ab\x1bGcd", 3, 5, 3, "abc"},
        // A limit of 0 passes the leading code only.
        {"\x1bGab", 0, 2, 0, ""},
        // A code at the very end, a lone ESC, an unclosed argument, an unknown letter.
        {"ab\x1bG", 10, 4, 2, "ab"},
        {"ab\x1b", 10, 3, 2, "ab"},
        {"\x1bPab", 10, 4, 3, "Pab"},
        {"\x1bZab", 10, 4, 3, "Zab"},
        {"", 5, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // The call leaves only the run in t. A caller that walks through a longer text must keep
        // its own copy and advance by the returned count.
        CString t = c.in;
        int n = c.limit;
        EXPECT_EQ(TakeTextRun(t, n), c.consumed) << c.in;
        EXPECT_EQ(n, c.taken) << c.in;
        EXPECT_EQ(t, c.run) << c.in;
    }
}
