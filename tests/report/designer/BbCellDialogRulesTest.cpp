// Checks and previews of the row and column, size and number-format dialogs.
#include <gtest/gtest.h>

#include "report/designer/BbCellDialogRules.h"

namespace {

using Rules = CBbCellDialogRules;

// Runs CheckRowCol over a table of dialog inputs. An accepted input gives an empty message and
// focus 0; a refused one gives the message and the id of the field that gets the focus.
TEST(BbCellDialogRulesTest, RowColTestsInOrder) {
    struct Case {
        const char* name;
        BOOL insert;
        int rows, columns;
        const char *startRow, *startColumn, *rowCount, *columnCount;
        const char* message;
        int focus;
    };
    // The first two rows bracket the row limit: 896 + 5 = 901 is refused, 896 + 4 = 900 passes.
    // Inserting may start one place past the end, so "11" and "F" pass for 10 rows and 5 columns
    // while "12" and "G" do not. Deleting must stay inside the grid: column E is index 4, and 4 +
    // 3 runs past 5 columns, where 4 + 1 just fits.
    const Case cases[] = {
        {"5 rows into 896", TRUE, 896, 5, "1", "A", "5", "0", "企图增加的行数太多！", Rules::kRowColRows},
        {"4 rows into 896", TRUE, 896, 5, "1", "A", "4", "0", "", 0},
        {"append after the last row", TRUE, 10, 5, "11", "F", "2", "1", "", 0},
        {"start beyond the append place", TRUE, 10, 5, "12", "A", "1", "0", "开始行不合理！", Rules::kRowColStartRow},
        {"start column beyond", TRUE, 10, 5, "1", "G", "1", "0", "开始栏不合理！", Rules::kRowColStartColumn},
        {"columns past 60", TRUE, 10, 58, "1", "A", "0", "3", "企图增加的栏数太多！", Rules::kRowColColumns},
        {"3 columns from the last", FALSE, 10, 5, "1", "E", "0", "3", "企图删除的栏数太多！", Rules::kRowColColumns},
        {"1 column from the last", FALSE, 10, 5, "1", "E", "0", "1", "", 0},
        {"rows past the end", FALSE, 10, 5, "9", "A", "3", "0", "企图删除的行数太多！", Rules::kRowColRows},
        {"letters for the start row", TRUE, 10, 5, "ab", "A", "1", "0", "开始行不合理！", Rules::kRowColStartRow},
        {"digits for the column", TRUE, 10, 5, "1", "12", "1", "0", "开始栏不合理！", Rules::kRowColStartColumn},
        {"letters for a count", TRUE, 10, 5, "1", "A", "x2", "0", "企图增加的行数太多！", Rules::kRowColRows},
        {"a negative count", FALSE, 10, 5, "1", "A", "0", "-1", "企图删除的栏数太多！", Rules::kRowColColumns},
    };
    for (const Case& k : cases) {
        Rules::RowColAnswer answer;
        // Starting at -1 shows that CheckRowCol also writes focus on success, where the table
        // expects 0.
        int focus = -1;
        EXPECT_EQ(Rules::CheckRowCol(k.insert, k.rows, k.columns, k.startRow, k.startColumn, k.rowCount,
                                     k.columnCount, answer, focus),
                  CString(k.message))
            << k.name;
        EXPECT_EQ(focus, k.focus) << k.name;
    }
    Rules::RowColAnswer answer;
    int focus = 0;
    // The answer is zero-based although the dialog counts from one: row "11" becomes 10. A
    // lower-case column letter is taken too, so "c" becomes 2.
    ASSERT_TRUE(Rules::CheckRowCol(TRUE, 10, 5, "11", "c", "2", "1", answer, focus).IsEmpty());
    EXPECT_EQ(answer.startRow, 10);
    EXPECT_EQ(answer.startColumn, 2);
    EXPECT_EQ(answer.rows, 2);
    EXPECT_EQ(answer.columns, 1);
}

// Fields that belong to a kept dimension are not checked: with keepHeight set, empty row and
// height texts pass, and likewise for the width.
TEST(BbCellDialogRulesTest, SizeTestsFollowWhatIsApplied) {
    struct Case {
        const char* name;
        const char *startRow, *endRow, *startColumn, *endColumn, *height, *width;
        BOOL keepHeight, keepWidth;
        const char* message;
        int focus;
    };
    // The grid has 4 rows and 5 columns, so row "5" and column "F" are the first ones outside.
    // When both sizes are applied they share one message, and the focus goes to the height even if
    // the width is the bad one, as with 200.1.
    const Case cases[] = {
        {"both", "1", "2", "A", "B", "8.0", "20.0", FALSE, FALSE, "", 0},
        {"rows reversed", "3", "2", "A", "B", "8", "20", FALSE, FALSE, "开始行或终止行不合理！", Rules::kSizeStartRow},
        {"column beyond", "1", "2", "A", "F", "8", "20", FALSE, FALSE, "开始栏或终止栏不合理！", Rules::kSizeStartColumn},
        {"too wide", "1", "2", "A", "B", "8", "200.1", FALSE, FALSE, "行高或栏宽不合理！", Rules::kSizeHeight},
        {"width only, letters", "", "", "A", "B", "", "abc", TRUE, FALSE, "栏宽不合理！", Rules::kSizeWidth},
        {"width only, no columns", "", "", "", "", "", "20", TRUE, FALSE, "开始栏或终止栏不合理！", Rules::kSizeStartColumn},
        {"height only", "1", "4", "", "", "12.5", "", FALSE, TRUE, "", 0},
        {"height only, negative", "1", "4", "", "", "-1", "", FALSE, TRUE, "行高不合理！", Rules::kSizeHeight},
        {"height only, row beyond", "1", "5", "", "", "5", "", FALSE, TRUE, "开始行或终止行不合理！", Rules::kSizeStartRow},
        {"neither", "", "", "", "", "", "", TRUE, TRUE, "", 0},
    };
    for (const Case& k : cases) {
        Rules::SizeAnswer answer;
        int focus = -1;
        EXPECT_EQ(Rules::CheckSizes(4, 5, k.startRow, k.endRow, k.startColumn, k.endColumn, k.height, k.width,
                                    k.keepHeight, k.keepWidth, answer, focus),
                  CString(k.message))
            << k.name;
        EXPECT_EQ(focus, k.focus) << k.name;
    }
    Rules::SizeAnswer answer;
    int focus = 0;
    // Sizes come back in tenths of a millimetre, with further digits cut off and not rounded:
    // "12.56" gives 125. Rows "2" to "4" become 1 to 3.
    ASSERT_TRUE(Rules::CheckSizes(4, 5, "2", "4", "", "", "12.56", "", FALSE, TRUE, answer, focus).IsEmpty());
    EXPECT_EQ(answer.height, 125);
    EXPECT_EQ(answer.startRow, 1);
    EXPECT_EQ(answer.endRow, 3);
    EXPECT_TRUE(answer.applyHeight);
    EXPECT_FALSE(answer.applyWidth);
    // The sum is in tenths of a millimetre as well: 2000 of them are 200 mm, shown as 20.0 cm.
    EXPECT_EQ(Rules::SumLabel(2000), CString("20.0厘米"));
    // Spins: 0.1 steps, blocked at the limits.
    CString text = "199.9";
    // StepSize rewrites the text in place and returns FALSE when the step would leave 0.0 to
    // 200.0; at the lower limit the text is seen to stay as it was.
    EXPECT_TRUE(Rules::StepSize(text, TRUE));
    EXPECT_EQ(text, CString("200.0"));
    EXPECT_FALSE(Rules::StepSize(text, TRUE));
    text = "0.0";
    EXPECT_FALSE(Rules::StepSize(text, FALSE));
    EXPECT_EQ(text, CString("0.0"));
    EXPECT_FALSE(Rules::RowTextInRange("0", 4));
    EXPECT_FALSE(Rules::ColumnTextInRange("F", 5));
    EXPECT_TRUE(Rules::ColumnTextInRange("e", 5));
}

TEST(BbCellDialogRulesTest, NumberFormatPreviewAndSpins) {
    // The arguments after the flag are the minimum and maximum number of decimals. After the line
    // for 123, the samples run from the minimum (at least one decimal) to one more than the
    // maximum: 2 and 4 give samples with 2, 3, 4 and 5 decimals, five lines in all.
    const std::vector<CString> lines = Rules::PreviewLines(FALSE, 2, 4);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], CString("123 --> 123.00"));
    EXPECT_EQ(lines[1], CString("123.12 --> 123.12"));
    EXPECT_EQ(lines[2], CString("123.123 --> 123.123"));
    EXPECT_EQ(lines[3], CString("123.1234 --> 123.1234"));
    // Just the left side is compared: 123.12345 cut to four decimals lies at a rounding tie, whose
    // outcome depends on the binary value of the number.
    EXPECT_TRUE(lines[4].Find("123.12345 --> ") == 0);
    EXPECT_EQ(Rules::PreviewLines(FALSE, 0, 0), (std::vector<CString>{"123 --> 123", "123.1 --> 123"}));
    EXPECT_EQ(Rules::PreviewLines(FALSE, 1, 2).size(), 4u);
    EXPECT_EQ(Rules::PreviewLines(FALSE, 0, 3).back(), CString("123.1234 --> 123.123"));
    // With the flag set, the preview shrinks to a single line.
    EXPECT_EQ(Rules::PreviewLines(TRUE, 0, 0).size(), 1u);

    // Minimum and maximum start equal, so neither can move towards the other. The maximum has to
    // go up to 3 first; then the minimum can follow to 3.
    int minimum = 2, maximum = 2;
    EXPECT_FALSE(Rules::StepMinimum(minimum, maximum, TRUE));  // not above the maximum
    EXPECT_FALSE(Rules::StepMaximum(minimum, maximum, FALSE));  // not below the minimum
    EXPECT_TRUE(Rules::StepMaximum(minimum, maximum, TRUE));
    EXPECT_TRUE(Rules::StepMinimum(minimum, maximum, TRUE));
    EXPECT_EQ(minimum, 3);
    // 6 is the highest maximum and 0 the lowest minimum, so both steps outwards are refused.
    maximum = 6;
    EXPECT_FALSE(Rules::StepMaximum(minimum, maximum, TRUE));
    minimum = 0;
    EXPECT_FALSE(Rules::StepMinimum(minimum, maximum, FALSE));
}

}  // namespace
