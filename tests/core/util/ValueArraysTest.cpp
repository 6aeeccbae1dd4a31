/*
 * Checks the string and number arrays, the conversion between column letters and indexes, and
 * small spreadsheet helpers for number formats, colours and print resolution. The array tests are
 * mainly about ownership: after a copy or an assignment, a change on one side must not show on the
 * other. FakeDC and DarkGreyText take the place of a real device and of the system colours, so the
 * expected numbers do not depend on the machine.
 */
#include "core/util/ValueArrays.h"

#include <gtest/gtest.h>

#include "platform/base/SysColor.h"

namespace {

CStringArrayEx Texts(std::initializer_list<const char*> texts) {
    CStringArrayEx a;
    for (const char* t : texts) a.Add(t);
    return a;
}

// A device context as the print code sees it.
struct FakeDC {
    bool printing;
    int horzSizeMm;
    int horzRes;
    bool IsPrinting() const { return printing; }
    // Only the two indexes for the width in millimetres and in pixels are answered; another one
    // gives 0.
    int GetDeviceCaps(int index) const { return index == 4 ? horzSizeMm : index == 8 ? horzRes : 0; }
};

COLORREF DarkGreyText(int) { return RGB(18, 18, 18); }

}  // namespace

TEST(StringArrayEx, CopiesAreIndependent) {
    // The target starts longer than the source, so the assignment has to shrink it from 5 to 3 as
    // well as copy.
    CStringArrayEx target = Texts({"1", "2", "3", "4", "5"});
    const CStringArrayEx source = Texts({"甲", "b", "c"});
    target = source;
    ASSERT_EQ(target.GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(target[i], source[i]);
    target[0] = "x";
    EXPECT_EQ(source[0], "甲");

    CStringArrayEx copy(source);
    // Clears the texts but keeps the element count, unlike removing the elements.
    copy.EmptyAll();
    ASSERT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy[0], "");
    EXPECT_EQ(copy[2], "");
    EXPECT_EQ(source[2], "c");
    // No run-time class of its own.
    EXPECT_EQ(copy.GetRuntimeClass(), RUNTIME_CLASS(CStringArray));

    FillStrings(copy, "-");
    EXPECT_EQ(copy[1], "-");
    EXPECT_EQ(copy.GetSize(), 3);
}

TEST(NumberArrays, LongAndDoubleArrays) {
    CLongArray longs;
    longs.SetSize(3);
    EXPECT_EQ(longs[2], 0);
    longs.Add(-7);
    longs.ElementAt(0) = 5;
    CLongArray more;
    more.Add(1);
    more.Add(2);
    // The elements 5, 0, 0, -7 become 5, 1, 2, 0, 0, -7, which puts -7 at index 5. Removing three
    // from the front then leaves 0, 0, -7.
    longs.InsertAt(1, &more);
    ASSERT_EQ(longs.GetSize(), 6);
    EXPECT_EQ(longs[0], 5);
    EXPECT_EQ(longs[1], 1);
    EXPECT_EQ(longs[2], 2);
    EXPECT_EQ(longs[5], -7);
    longs.RemoveAt(0, 3);
    EXPECT_EQ(longs.GetSize(), 3);

    CDoubleArrayEx big;
    big.SetSize(5);
    CDoubleArrayEx small;
    small.Add(1.5);
    small.Add(-2.25);
    big = small;
    ASSERT_EQ(big.GetSize(), 2);
    EXPECT_DOUBLE_EQ(big[1], -2.25);
    big[0] = 9;
    EXPECT_DOUBLE_EQ(small[0], 1.5);
    CDoubleArrayEx copy(small);
    EXPECT_EQ(copy.GetSize(), 2);
    EXPECT_DOUBLE_EQ(copy[0], 1.5);
    CDoubleArrayEx& alias = copy;
    // Assigns the array to itself: the old elements must not be dropped before they are copied.
    copy = alias;
    EXPECT_EQ(copy.GetSize(), 2);
}

TEST(ColumnLetters, BothDirections) {
    struct Case { const char* letters; int index; };
    // Letters count from 1 to 26 with no zero digit, and the index is one less: "AA" is 26 + 1 - 1
    // = 26, "ZZ" is 26 * 26 + 26 - 1 = 701.
    const Case cases[] = {{"A", 0}, {"Z", 25}, {"AA", 26}, {"AB", 27}, {"AZ", 51}, {"BA", 52}, {"ZZ", 701}, {"AAA", 702}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnLettersToIndex(c.letters), c.index) << c.letters;
        EXPECT_EQ(ColumnIndexToLetters(c.index), c.letters) << c.index;
        EXPECT_EQ(ColumnIndexToLettersAbs(-c.index), c.letters) << c.index;
    }
    EXPECT_EQ(ColumnLettersToIndex(""), -1);
    // 'a' lies 32 places above 'A', and 32 - 26 = 6 is the index of "G".
    EXPECT_EQ(ColumnLettersToIndex("a"), ColumnLettersToIndex("G"));  // lower case is not rejected
    EXPECT_EQ(ColumnLettersToIndex("1"), 0);                          // below "A" counts as "A"
    EXPECT_EQ(ColumnIndexToLetters(-1), "");
    EXPECT_EQ(ColumnIndexToLettersAbs(-26), "AA");
}

TEST(SpreadsheetHelpers, NumberFormatPattern) {
    EXPECT_EQ(GetNumberFormatPattern(0), "#,##0");
    EXPECT_EQ(GetNumberFormatPattern(-1), "#,##0");
    EXPECT_EQ(GetNumberFormatPattern(2), "#,##0.00");
    EXPECT_EQ(GetNumberFormatPattern(4), "#,##0.0000");
}

TEST(SpreadsheetHelpers, InvertStandardColor) {
    // Eight pairs, each checked in both directions. This is not a plain bitwise inversion: full
    // red pairs with half-bright cyan, and the two greys pair with each other.
    const COLORREF pairs[][2] = {
        {RGB(0, 0, 0), RGB(255, 255, 255)},   {RGB(128, 0, 0), RGB(0, 255, 255)},
        {RGB(255, 0, 0), RGB(0, 128, 128)},   {RGB(0, 128, 0), RGB(255, 0, 255)},
        {RGB(128, 128, 0), RGB(0, 0, 255)},   {RGB(0, 255, 0), RGB(128, 0, 128)},
        {RGB(255, 255, 0), RGB(0, 0, 128)},   {RGB(128, 128, 128), RGB(192, 192, 192)},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(InvertStandardColor(p[0], false), p[1]);
        EXPECT_EQ(InvertStandardColor(p[1], false), p[0]);
    }
    // For a colour outside the table the flag decides: true gives it back unchanged, false gives a
    // system colour, which is black while no source is set.
    EXPECT_EQ(InvertStandardColor(RGB(18, 52, 86), true), RGB(18, 52, 86));
    EXPECT_EQ(InvertStandardColor(RGB(18, 52, 86), false), RGB(0, 0, 0));
    vx::SetSysColorSource(&DarkGreyText);
    EXPECT_EQ(InvertStandardColor(RGB(18, 52, 86), false), RGB(18, 18, 18));
    // The colour source is shared by the whole process, so it must be taken out again or later
    // tests would get the dark grey.
    vx::SetSysColorSource(nullptr);
}

TEST(SpreadsheetHelpers, PixelsPerQuarterMm) {
    FakeDC screen{false, 300, 1920};
    // 4960 / 210 is about 23.6 pixels per millimetre, and a quarter of that is cut down to 5. The
    // coarse printer comes to about 0.36 and is raised to 1; a width of 0 must not be divided by
    // and gives 1 too.
    FakeDC printer600{true, 210, 4960};
    FakeDC coarse{true, 210, 300};
    FakeDC noSize{true, 0, 4960};
    EXPECT_EQ(GetPixelsPerQuarterMm(&screen), 1);
    EXPECT_EQ(GetPixelsPerQuarterMm(&printer600), 5);
    EXPECT_EQ(GetPixelsPerQuarterMm(&coarse), 1);
    EXPECT_EQ(GetPixelsPerQuarterMm(&noSize), 1);
    EXPECT_EQ(GetPixelsPerQuarterMm(static_cast<FakeDC*>(nullptr)), 1);
}
