// The balance and turnover table without windows: the figures of a row from
// an account's period sums (opening from closing, prices, directions, shown
// texts) and the checks of its conditions on a year file of 2024.
#include <gtest/gtest.h>

#include <string>

#include "ledger/books/BalanceConditions.h"
#include "ledger/books/BalanceRow.h"
#include "ledger/books/BooksFixture.h"

namespace {

TEST(BalanceRowTest, DirectionsShowTheSideAndTheMagnitude) {
    CBalanceRow row;
    // Closing -500: 贷 500; the opening, before a credit of 600 and a debit of 100, was level.
    row.Compute(100, 0, 600, 0, -500, 0, true, true);
    EXPECT_EQ(row.DirectionText(CBalanceRow::kClosing), CString("贷"));
    EXPECT_EQ(row.FigureText(CBalanceRow::kClosingAmount), CString("500"));
    EXPECT_EQ(row.SignedAmountText(CBalanceRow::kClosing), CString("-500.00"));
    EXPECT_EQ(row.DirectionText(CBalanceRow::kOpening), CString(""));
    EXPECT_EQ(row.FigureText(CBalanceRow::kOpeningAmount), CString(""));
    EXPECT_EQ(row.FigureText(CBalanceRow::kDebitAmount), CString("100"));
    EXPECT_EQ(row.FigureText(CBalanceRow::kCreditAmount), CString("600"));

    // A level amount with a quantity of -3: 贷 and 3.
    row.Compute(0, 0, 0, 0, 0, -3, true, true);
    EXPECT_EQ(row.DirectionText(CBalanceRow::kClosing), CString("贷"));
    EXPECT_EQ(row.FigureText(CBalanceRow::kClosingQuantity), CString("3.00"));
    EXPECT_EQ(row.SignedQuantityText(CBalanceRow::kClosing), CString("-3.0000"));

    // Without its direction column a group keeps its sign.
    row.Compute(0, 0, 0, 0, -500, 0, true, false);
    EXPECT_EQ(row.FigureText(CBalanceRow::kClosingAmount), CString("-500"));
    EXPECT_EQ(row.DirectionText(CBalanceRow::kClosing), CString("借"));
}

TEST(BalanceRowTest, PricesAreAmountsOverQuantitiesOfOneSign) {
    CBalanceRow row;
    // Opening 250 over 20 (closing 250/20 after a debit of 100/10 and a credit of 100/10).
    row.Compute(100, 10, 100, 10, 250, 20, true, true);
    EXPECT_EQ(row.FigureText(CBalanceRow::kOpeningPrice), CString("12.5"));
    EXPECT_EQ(row.FigureText(CBalanceRow::kOpeningQuantity), CString("20.00"));
    EXPECT_EQ(row.FigureText(CBalanceRow::kOpeningAmount), CString("250"));
    EXPECT_EQ(row.FigureText(CBalanceRow::kDebitPrice), CString("10"));
    // An amount and a quantity of different signs: no price; a level quantity: none either.
    row.Compute(0, 0, 0, 0, 100, -4, true, true);
    EXPECT_EQ(row.FigureText(CBalanceRow::kClosingPrice), CString(""));
    row.Compute(0, 0, 0, 0, 100, 0, true, true);
    EXPECT_EQ(row.FigureText(CBalanceRow::kClosingPrice), CString(""));
    // Large amounts have no thousands separators.
    row.Compute(1234567.5, 0, 0, 0, 1234567.5, 0, true, true);
    EXPECT_EQ(row.FigureText(CBalanceRow::kDebitAmount), CString("1234567.5"));
}

class BalanceConditionsTest : public bookstest::BooksFixture {
protected:
    // The refusal of a turnover table from start to end (year, month, day each).
    CString Refusal(const char* sy, const char* sm, const char* sd, const char* ey, const char* em, const char* ed,
                    CBalanceConditions::Field& field, const char* account = "", int balanceTable = 0) {
        c = CBalanceConditions();
        c.m_bBalanceTable = balanceTable;
        c.m_strStartYear = sy, c.m_strStartMonth = sm, c.m_strStartDay = sd;
        c.m_strEndYear = ey, c.m_strEndMonth = em, c.m_strEndDay = ed;
        c.m_strAccount = account;
        return c.Check(&db, field);
    }
    CBalanceConditions c;
};

TEST_F(BalanceConditionsTest, EachBadPartIsNamedWithItsField) {
    using F = CBalanceConditions;
    struct Case {
        const char* parts[6];
        const char* message;
        CBalanceConditions::Field field;
    };
    const Case cases[] = {
        {{"2024", "02", "31", "2024", "03", "31"}, "起始日不合理，请重输！", F::kStartDay},
        {{"2005", "02", "29", "2024", "03", "31"}, "起始日不合理，请重输！", F::kStartDay},
        {{"1989", "01", "01", "2024", "03", "31"}, "起始年度不合理，请重输！", F::kStartYear},
        {{"2024", "13", "01", "2024", "03", "31"}, "起始月份不合理，请重输！", F::kStartMonth},
        {{"2024", "01", "0", "2024", "03", "31"}, "起始日不合理，请重输！", F::kStartDay},
        {{"2024", "01", "01", "", "03", "31"}, "终止年度不合理，请重输！", F::kEndYear},
        {{"2024", "01", "01", "2024", "x", "31"}, "终止月份不合理，请重输！", F::kEndMonth},
        {{"2024", "01", "01", "2024", "04", "31"}, "终止日不合理，请重输！", F::kEndDay},
        // 29 February 2004 is a real day, but outside the business year 2024.
        {{"2004", "02", "29", "2024", "03", "31"}, "输入时间已不在当前会计年度内，请重输！", F::kStartYear},
        {{"2024", "01", "01", "2025", "01", "01"}, "输入时间已不在当前会计年度内，请重输！", F::kStartYear},
        {{"2024", "05", "01", "2024", "03", "31"}, "起始时间大于终止时间，请重输！", F::kStartYear},
    };
    for (const Case& k : cases) {
        CBalanceConditions::Field field = F::kNoField;
        const CString refusal = Refusal(k.parts[0], k.parts[1], k.parts[2], k.parts[3], k.parts[4], k.parts[5], field);
        EXPECT_EQ(refusal, CString(k.message)) << k.parts[0] << k.parts[1] << k.parts[2];
        EXPECT_EQ(field, k.field) << k.message;
    }
}

TEST_F(BalanceConditionsTest, PassedDatesAreEightDigitsAndABalanceHasOneDate) {
    CBalanceConditions::Field field = CBalanceConditions::kNoField;
    EXPECT_EQ(Refusal("2024", "2", "29", "2024", "3", "5", field), CString(""));
    EXPECT_EQ(c.m_strStart, CString("20240229"));
    EXPECT_EQ(c.m_strEnd, CString("20240305"));
    // The balance table ignores its start parts, whatever they hold.
    EXPECT_EQ(Refusal("1989", "02", "31", "2024", "06", "30", field, "", 1), CString(""));
    EXPECT_EQ(c.m_strStart, CString("20240630"));
    EXPECT_EQ(c.m_strEnd, CString("20240630"));
    EXPECT_EQ(Refusal("", "", "", "2023", "12", "31", field, "", 1),
              CString("输入时间已不在当前会计年度内，请重输！"));
    EXPECT_EQ(field, CBalanceConditions::kEndYear);
}

TEST_F(BalanceConditionsTest, TheParentAccountNeedsSubAccounts) {
    Account("1001");
    Account("1002");
    Account("1002-01");
    Account("10010");
    Account("10010-01");
    CBalanceConditions::Field field = CBalanceConditions::kNoField;
    EXPECT_EQ(Refusal("2024", "01", "01", "2024", "12", "31", field, "1001"),
              CString("科目“1001”不存在或没有子科目，请重输！"));
    EXPECT_EQ(field, CBalanceConditions::kAccount);
    EXPECT_EQ(Refusal("2024", "01", "01", "2024", "12", "31", field, "9999"),
              CString("科目“9999”不存在或没有子科目，请重输！"));
    EXPECT_EQ(Refusal("2024", "01", "01", "2024", "12", "31", field, "1002"), CString(""));
    // A quote in the code is a text, never a statement.
    EXPECT_EQ(Refusal("2024", "01", "01", "2024", "12", "31", field, "1' Or '1'='1"),
              CString("科目“1' Or '1'='1”不存在或没有子科目，请重输！"));
    // The cashier book's accounts are its own.
    c.m_bLedger = 0;
    c.m_bBalanceTable = 0;
    c.m_strAccount = "1002";
    EXPECT_NE(c.Check(&db, field), CString(""));
    EXPECT_EQ(field, CBalanceConditions::kAccount);
}

}  // namespace
