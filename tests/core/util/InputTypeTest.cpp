#include "core/util/InputType.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* type;
    int n1;
    int n2;
    const char* text;
    bool accepted;
};

// The entry control's way of asking: the whole new text, no current text.
void CheckWholeTexts(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(ValidateText(c.text, "", 0, c.type, c.n1, c.n2), c.accepted)
            << "type '" << c.type << "' " << c.n1 << "," << c.n2 << " text '" << CString(c.text) << "'";
    }
}

}  // namespace

TEST(InputType, NumberBoundsAcceptPartialInput) {
    const Case cases[] = {
        {"NUMBER 0 99", 2, 0, "5", true},
        {"NUMBER 0 99", 2, 0, "99", true},
        {"NUMBER 0 99", 2, 0, "100", false},
        {"NUMBER 0 99", 2, 0, "-1", false},
        {"NUMBER 0 99", 2, 0, "-", false},  // a non-negative lower bound refuses the minus sign
        {"NUMBER 0 99", 2, 0, "1.5", false},
        {"NUMBER 100 900", 0, -1, "5", true},  // typed digit by digit towards 100 and more
        {"NUMBER 100 900", 0, -1, "900", true},
        {"NUMBER 100 900", 0, -1, "901", false},
        {"NUMBER -1 1", 0, -1, "-1.5", false},
        {"NUMBER -1 1", 0, -1, "1.5", false},
        {"NUMBER -1 1", 0, -1, "-0.5", true},
        {"NUMBER -1 1", 0, -1, "-", true},
        {"NUMBER - +", 0, -1, "-123456.789", true},
        {"NUMBER - +", 0, -1, "12a", false},  // still has to be a number text
        {"NUMBER - 10", 0, -1, "-99999", true},
        {"NUMBER 0", 0, -1, "123456", true},  // no upper bound
        {"NUMBER 0 0", 0, -1, "123456", true},  // an upper bound of 0 sets no limit
        {"NUMBER -5 -1", 0, -1, "0.5", false},  // a negative upper bound refuses positives
        {"NUMBER -5 -1", 0, -1, "-3", true},
        {"NUMBER", 0, -1, "-3", true},
        {"NUMBER", 2, 2, "123", false},
    };
    CheckWholeTexts(cases, std::size(cases));
}

TEST(InputType, NumberTypedDigitByDigit) {
    // Each key inserts at the end of the text typed so far.
    auto typeKeys = [](const char* keys) {
        CString text;
        for (const char* k = keys; *k; ++k) {
            const CString key(*k);
            if (!ValidateText(key, text, text.GetLength(), "NUMBER 100 900", 0, -1)) return text;
            text += key;
        }
        return text;
    };
    EXPECT_EQ(typeKeys("5"), "5");
    EXPECT_EQ(typeKeys("150"), "150");
    EXPECT_EQ(typeKeys("950"), "95");  // the last key would pass the upper bound
    EXPECT_FALSE(ValidateText("5", "90", 1, "NUMBER 100 900", 0, -1));  // 950 typed in the middle
    EXPECT_TRUE(ValidateText("1", "0", 0, "NUMBER 100 900", 0, -1));  // 10
}

TEST(InputType, DoubleIgnoresThousandsSeparators) {
    const Case cases[] = {
        {"DOUBLE", 0, 2, ",", true},  // the inserted text becomes empty
        {"DOUBLE", 0, 2, "1,234.56", true},
        {"DOUBLE", 0, 2, "1.234", false},
        {"DOUBLE 0 1000", 0, 2, "1,000.5", false},
        {"DOUBLE 0 1000", 0, 2, "-1", false},
        {" DOUBLE", 0, 2, "abc", true},  // not recognised with leading blanks
    };
    CheckWholeTexts(cases, std::size(cases));
}

TEST(InputType, TimeStringForms) {
    const Case cases[] = {
        {"TIMESTRING", 111, 0, "20170229", false},
        {"TIMESTRING", 111, 0, "20160229", true},
        {"TIMESTRING", 111, 0, "19891231", false},  // before 1990
        {"TIMESTRING", 111, 0, "2017", false},  // month absent
        {"TIMESTRING", 111, 0, "20171301", false},
        {"TIMESTRING", 111, 0, "20170431", false},
        {"TIMESTRING", 111, 0, "201701011", false},  // too many digits
        {"TIMESTRING", 111, 0, "2017.101", false},
        {"TIMESTRING", 110, 0, "201712", true},
        {"TIMESTRING", 110, 0, "201700", false},
        {"TIMESTRING", 100, 0, "2017", true},
        {"TIMESTRING", 11, 0, "0229", true},  // year 2000 assumed
        {"TIMESTRING", 11, 0, "0230", false},
        {"TIMESTRING", 1, 0, "31", true},
        {"TIMESTRING", 1, 0, "32", false},
    };
    CheckWholeTexts(cases, std::size(cases));
}

TEST(InputType, ClassNoStringCodes) {
    const Case cases[] = {
        {"CLASSNOSTRING -", 2, 0, "101-1-", true},  // the separator just typed at the end
        {"CLASSNOSTRING -", 2, 0, "101--1", false},
        {"CLASSNOSTRING -", 2, 0, "1-1-1-1", false},
        {"CLASSNOSTRING -", 2, 0, "101-0", false},
        {"CLASSNOSTRING -", 2, 0, "101-01", false},
        {"CLASSNOSTRING -", 2, 0, "01-1", true},
        {"CLASSNOSTRING", -1, 0, "1-2-3-4", true},  // "-" when none is given
        {"CLASSNOSTRING .", -1, 0, "1.2", true},
        {"CLASSNOSTRING .", -1, 0, "1-2", false},
        {"CLASSNOSTRING -", -1, 5, "101-12", false},  // longer than the maximum
        {"CLASSNOSTRING -", -1, 0, "10a", false},
    };
    CheckWholeTexts(cases, std::size(cases));
    // Typed before the end of a code nothing is appended: a code that ends
    // with the separator is refused then.
    EXPECT_TRUE(ValidateText("-", "1011", 3, "CLASSNOSTRING -", -1, 0));  // 101-1
    EXPECT_TRUE(ValidateText("2", "1-", 2, "CLASSNOSTRING -", -1, 0));  // 1-2
    EXPECT_FALSE(ValidateText("2", "1-", 0, "CLASSNOSTRING -", -1, 0));  // 21-
}

TEST(InputType, StringClassesAndForbiddenSets) {
    const Case cases[] = {
        {"STRING DIGIT", 4, 0, "1234", true},
        {"STRING DIGIT", 4, 0, "12345", false},
        {"STRING DIGIT", 4, 0, "12a", false},
        {"STRING DIGITS", 0, 0, "12", true},  // a class word as a prefix acts as that word
        {"MDBSTRING", 0, 0, "O'Brien", false},
        {"MDBSTRING", 0, 0, "a[b", false},
        {"MDBSTRING", 0, 0, "a]b", false},
        {"MDBSTRING", 0, 0, "a|b", false},
        {"MDBSTRING", 0, 0, "现金 日记账", true},
        {"MDBSTRING", 0, 0, "乕乚", true},  // trail bytes that look like [ and ]
        {"STRING NOT |[]' ", 0, 0, "a b", false},  // the trailing blank is forbidden too
        {"STRING CHAR", 0, 0, "abcXYZ", true},
        {"STRING CHAR", 0, 0, "现金", false},
        {"STRING CHAR_DIGIT", 0, 0, "ab12", true},
        {"STRING CHAR_DIGIT", 0, 0, "ab_1", false},
        {"STRING 0123456789-", 0, 0, "12-34-", true},
        {"STRING 0123456789-", 0, 0, "12 34", false},
        {"STRING UPPERCHAR", 0, 0, "ABC", true},
        {"STRING UPPERCHAR", 0, 0, "AbC", false},
        {"STRING UPPERCHAR现", 0, 0, "A现", true},  // a double-byte character named in the class
        {"STRING LOWERCHAR", 0, 0, "abc", true},
        {"STRING SPACE", 0, 0, " \t", true},
        {"STRING ASCII", 0, 0, "a~ !", true},
        {"STRING ASCII", 0, 0, "a现", false},
        {"STRING DIGIT 5", 0, 0, "1234", true},
        {"STRING DIGIT 5", 0, 0, "1254", false},
        {"STRING", 3, 0, "abc", true},
        {"STRING", 3, 0, "abcd", false},
        {"UNKNOWN", 0, 0, "anything'", true},
        {"", 0, 0, "anything'", true},
    };
    CheckWholeTexts(cases, std::size(cases));
    // Only the inserted text is tested against the class.
    EXPECT_TRUE(ValidateText("1", "ab", 2, "STRING DIGIT", 0, 0));
    EXPECT_FALSE(ValidateText("x", "12", 2, "STRING DIGIT", 0, 0));
    EXPECT_FALSE(ValidateText("1", "abcd", 2, "STRING DIGIT", 4, 0));  // but the length counts it all
}

TEST(InputType, CheckTextChars) {
    EXPECT_EQ(CheckTextChars("DIGIT", ""), 1);
    EXPECT_EQ(CheckTextChars("DIGIT", "123"), 1);
    EXPECT_EQ(CheckTextChars("DIGIT", "abc"), -1);
    EXPECT_EQ(CheckTextChars("DIGIT", "1b"), 0);
    EXPECT_EQ(CheckTextChars("abc", "现"), -1);
    EXPECT_EQ(CheckTextChars("现金", "金现"), 1);
    EXPECT_TRUE(IsCharInClass("NOT", "'"));
    EXPECT_FALSE(IsCharInClass("CHAR", CString("\xB5", 1)));  // a lone lead byte is no letter
    EXPECT_TRUE(IsCharInClass("|[]'", "["));
    EXPECT_FALSE(IsCharInClass("|[]'", "乕"));  // its trail byte is '['
    EXPECT_FALSE(IsCharInClass("乕", "["));
}

TEST(InputType, GetTypedCharAssemblesDoubleByteCharacters) {
    const CString xian = "现";
    BYTE pending = 0;
    EXPECT_EQ(GetTypedChar(pending, static_cast<unsigned char>(xian[0])), "");
    EXPECT_EQ(pending, static_cast<unsigned char>(xian[0]));
    EXPECT_EQ(GetTypedChar(pending, 0x08), "");  // backspace: nothing, the lead byte still waits
    EXPECT_EQ(pending, static_cast<unsigned char>(xian[0]));
    EXPECT_EQ(GetTypedChar(pending, static_cast<unsigned char>(xian[1])), xian);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(GetTypedChar(pending, 'a'), "a");
    EXPECT_EQ(pending, 0);
}
