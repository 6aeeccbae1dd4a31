// The bank reconciliation statement: its sums, detail lists and lines, and
// the checks of its conditions.
#include <gtest/gtest.h>

#include "cashbook/CashbookFixture.h"
#include "cashbook/ReconcileStatement.h"

using namespace cashtest;

namespace {

// Checks the reconciliation statement that Compute builds for one account, a date range and the
// other side's balance, and the conditions a user enters for it. The statement tests flatten both
// halves of every line into text, so that amounts, order and alignment are compared together. They
// all build on the same opening balance and two matched records, which give the account 500 + 100
// - 40 = 560. The condition tests use the same accounts to reach each refusal.
class ReconcileStatementTest : public CashbookFixture {
protected:
    void SetUp() override {
        CashbookFixture::SetUp();
        Account("1001", "现金");
        Account("1002", "银行存款");
        Account("1002-01", "工行");
        Account("1003", "备用");
        Opening("1001", 500);
        // The fifth argument decides where a record appears: 2 puts it in neither list, 1 in this
        // account's half and 0 in the opposite half.
        Row("20240305", "1001", 1, 100, "2", 1, "001", "存入");
        Row("20240310", "1001", -1, 40, "2", 2, "002", "取出");
    }
    // Each line as "date summary amount | date summary amount".
    std::vector<std::string> Lines(const CReconcileStatement& s) {
        std::vector<std::string> out;
        for (const CXmReconcileRow& r : s.m_lines) {
            // Empty parts still leave their separating spaces, so a wholly blank half reads as two
            // spaces. FormatAmount turns zero into an empty text.
            auto half = [](const CString& date, const CString& summary, double amount) {
                return std::string(date.GetString()) + " " + summary.GetString() + " " +
                       CReconcileStatement::FormatAmount(amount).GetString();
            };
            out.push_back(half(r.leftDate, r.leftSummary, r.leftAmount) + " | " +
                          half(r.rightDate, r.rightSummary, r.rightAmount));
        }
        return out;
    }
    std::vector<std::string> Compute(const char* code, const char* start, const char* end, double balance) {
        CReconcileStatement s;
        s.Compute(&db, code, start, end, balance);
        return Lines(s);
    }
};

using Strings = std::vector<std::string>;

TEST_F(ReconcileStatementTest, MatchedRecordsGiveFourLinesWithoutUnmatchedAmounts) {
    CReconcileStatement s;
    s.Compute(&db, "1001", "20240101", "20241231", 555.5);
    EXPECT_EQ(s.m_strName, CString("现金"));
    EXPECT_EQ(Lines(s), (Strings{" 调节前本账户余额 560 |  调节前对方账户余额 555.5",
                                 " 加：未达收入  |  加：未达收入 ",
                                 " 减：未达支出  |  减：未达支出 ",
                                 " 调节后本账户余额 560 |  调节后对方账户余额 555.5"}));
}

TEST_F(ReconcileStatementTest, UnmatchedItemsAdjustTheOppositeSide) {
    Row("20240201", "1001", 1, 999, "1", 1, "001", "早");  // before the start: nowhere
    Row("20240312", "1001", 1, 200, "1", 1, "001", "利息");
    Row("20240315", "1001", -1, 15, "1", 2, "001", "手续费");
    Row("20240309", "1001", 1, 30, "0", 3, "001", "收款");
    Row("20240308", "1001", -1, 70, "0", 4, "001", "支票");
    Row("20240401", "1001", -1, 1000, "0", 5, "001", "四月");  // after the end: nowhere
    // This account starts from 560 + 30 - 70 = 520, since records marked 0 are already in its
    // balance and those marked 1 are not. Each side then takes over what only the other has: 520 +
    // 200 - 15 = 705 and 675 + 30 - 70 = 635.
    EXPECT_EQ(Compute("1001", "20240301", "20240331", 675),
              (Strings{" 调节前本账户余额 520 |  调节前对方账户余额 675",
                       " 加：未达收入 200 |  加：未达收入 30",
                       "2024.03.12 利息 200 | 2024.03.09 收款 30",
                       " 减：未达支出 15 |  减：未达支出 70",
                       "2024.03.15 手续费 15 | 2024.03.08 支票 70",
                       " 调节后本账户余额 705 |  调节后对方账户余额 635"}));
}

TEST_F(ReconcileStatementTest, EachHalfShowsItsDeductionLineAfterItsReceipts) {
    Row("20240312", "1001", 1, 200, "1", 1, "001", "甲");
    Row("20240313", "1001", 1, 0.5, "1", 2, "001", "乙");
    // The halves run independently: with no receipts of its own, the right one shows its deduction
    // line beside the first receipt on the left. It is then padded with blanks so that the
    // adjusted balances, here 560 + 200.5 = 760.5, share the last line.
    EXPECT_EQ(Compute("1001", "20240301", "20240331", 0),
              (Strings{" 调节前本账户余额 560 |  调节前对方账户余额 ",
                       " 加：未达收入 200.5 |  加：未达收入 ",
                       "2024.03.12 甲 200 |  减：未达支出 ",
                       "2024.03.13 乙 0.5 |   ",
                       " 减：未达支出  |   ",
                       " 调节后本账户余额 760.5 |  调节后对方账户余额 "}));
}

TEST_F(ReconcileStatementTest, AStartAfterTheEndGivesNoUnmatchedItems) {
    Row("20240312", "1001", 1, 200, "1", 1, "001", "利息");
    // The March records still count in the 560, so the balance depends on the end date and not on
    // the start; only the lists come out empty.
    EXPECT_EQ(Compute("1001", "20240401", "20240331", 10),
              (Strings{" 调节前本账户余额 560 |  调节前对方账户余额 10",
                       " 加：未达收入  |  加：未达收入 ",
                       " 减：未达支出  |  减：未达支出 ",
                       " 调节后本账户余额 560 |  调节后对方账户余额 10"}));
}

TEST_F(ReconcileStatementTest, ConditionsAreCheckedInOrder) {
    // Each refused row is valid up to the field it tests, which fixes the order: start date, end
    // date, limits of the year, then account. 1002 fails because it has a sub-account, and 100*
    // because a wildcard must not match. A start after the end is accepted, as the last row shows.
    const struct {
        const char* sy;
        const char* sm;
        const char* sd;
        const char* ey;
        const char* em;
        const char* ed;
        const char* code;
        int box;
        const char* message;
    } cases[] = {
        {"1989", "1", "1", "2024", "12", "31", "1001", 1105, "起始时间的年度不合理，请重输!"},
        {"", "1", "1", "2024", "12", "31", "1001", 1105, "起始时间的年度不合理，请重输!"},
        {"2024", "13", "1", "2024", "12", "31", "1001", 1221, "起始时间的月份不合理，请重输!"},
        {"2024", "4", "31", "2024", "12", "31", "1001", 1223, "起始时间的日不合理，请重输!"},
        {"2024", "2", "29", "10000", "12", "31", "1001", 1220, "终止时间的年度不合理，请重输!"},
        {"2024", "1", "1", "2024", "0", "31", "1001", 1222, "终止时间的月份不合理，请重输!"},
        {"2024", "1", "1", "2024", "4", "31", "1001", 1224, "终止时间的日不合理，请重输!"},
        {"2023", "12", "31", "2024", "12", "31", "1001", 1105, "起始时间小于本年度的年初日，请重输!"},
        {"2024", "1", "1", "2025", "1", "1", "1001", 1220, "终止时间大于本年度的年末日，请重输!"},
        {"2024", "1", "1", "2024", "12", "31", "", 1225, "指定账户不能为空，请重输!"},
        {"2024", "1", "1", "2024", "12", "31", "1002", 1225, "指定账户不存在或非明细账户，请重输!"},
        {"2024", "1", "1", "2024", "12", "31", "1004", 1225, "指定账户不存在或非明细账户，请重输!"},
        {"2024", "1", "1", "2024", "12", "31", "100*", 1225, "指定账户不存在或非明细账户，请重输!"},
        {"2024", "1", "1", "2024", "12", "31", "1003", 1225, "指定账户本年度无任何数据，请重新指定其他账户！"},
        {"2024", "12", "31", "2024", "1", "1", "1002-01", 1225, "指定账户本年度无任何数据，请重新指定其他账户！"},
        {"2024", "12", "31", "2024", "1", "1", "1001", 0, ""},
    };
    for (const auto& c : cases) {
        CReconcileConditions conditions;
        conditions.startYear = c.sy;
        conditions.startMonth = c.sm;
        conditions.startDay = c.sd;
        conditions.endYear = c.ey;
        conditions.endMonth = c.em;
        conditions.endDay = c.ed;
        conditions.code = c.code;
        // Declared inside the loop so that no message or box number carries over from the previous
        // case.
        CString message;
        int box = 0;
        // Check must return true just when no box is named; the accepted case expects box 0 and an
        // empty message.
        EXPECT_EQ(conditions.Check(&db, message, box), c.box == 0) << c.message;
        EXPECT_EQ(box, c.box) << c.message;
        EXPECT_EQ(message, CString(c.message));
    }
    CReconcileConditions c;
    c.startYear = "2024";
    c.startMonth = "3";
    // Month and day are brought to two digits, and the leading blank must not survive: 3 and blank
    // 8 become 0308.
    c.startDay = " 8";
    // The number is read up to the first character that does not fit, giving 12.5; a text without
    // a leading number, as below, gives 0.
    c.balance = "12.5x";
    EXPECT_EQ(c.StartDate(), CString("20240308"));
    EXPECT_DOUBLE_EQ(c.Balance(), 12.5);
    c.balance = "x";
    EXPECT_DOUBLE_EQ(c.Balance(), 0);
}

}  // namespace
