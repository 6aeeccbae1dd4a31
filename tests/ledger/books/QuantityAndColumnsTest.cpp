// The quantity-amount ledger, the multi-column book and the period sums.
#include <gtest/gtest.h>

#include "BooksFixture.h"
#include "core/db/QxDataArray.h"
#include "ledger/books/MultiColumnLedger.h"
#include "platform/dao/DaoException.h"

using namespace bookstest;

namespace {

// Rows collect in the fixture's list: it starts empty for each test, but a second query inside one
// test adds its rows behind the first's unless the test clears the list.
class QuantityLedgerTest : public BooksFixture {
protected:
    CQuantityLedgerRowArray rows;
};

// The expected figures follow from one running balance: opening 100 + 1 = 101, a debit of 50 gives
// 151, credits of 20 and 10 leave 121. The quantities run 10, 15, 13, 12 beside it. Six rows come
// out: the opening, three lines, February's month total and the closing year total. January has a
// single line and gets no total rows.
TEST_F(QuantityLedgerTest, OpeningDetailsAndTotalsOfOneAccount) {
    Opening("1201", 100, "期 初 余 额", "002", 10);
    Post("1201", "01", "05", 50, "0001", 1, 5);
    Post("1201", "02", "03", -20, "0001", 1, -2);
    Post("1201", "02", "04", -10, "0002", 1, -1);
    Post("1201-01", "02", "05", 999, "0003", 1, 99);  // a sub-account's line stays out
    Line later;
    later.kno = "1201";
    // Month 02 on this row does not keep it out of the opening of a range that starts in 01, so an
    // opening row is recognised by its voucher number and not by its month.
    later.tt = "02";
    later.opno = "003";
    later.cer = "NULL";  // an opening-balance row without a number
    later.my = 1;
    Add(later);

    EXPECT_EQ(CLedgerRow().QueryQuantityLedger(0, 0, "1201", "01", "12", rows, &db, "P0"), 6);
    // Two opening rows (one of them NULL): the sum, with the largest operator.
    EXPECT_EQ(rows[0].m_strSummary, CString("期 初 余 额 汇 总"));
    EXPECT_EQ(rows[0].m_strOperator, CString("003"));
    EXPECT_DOUBLE_EQ(rows[0].m_dBalance, 101);
    EXPECT_DOUBLE_EQ(rows[1].m_dDebitQuantity, 5);
    EXPECT_DOUBLE_EQ(rows[1].m_dBalanceQuantity, 15);
    EXPECT_DOUBLE_EQ(rows[1].m_dBalance, 151);
    EXPECT_DOUBLE_EQ(rows[3].m_dCreditQuantity, 1);
    EXPECT_DOUBLE_EQ(rows[3].m_dBalanceQuantity, 12);
    EXPECT_EQ(rows[4].m_strSummary, CString("  本 月 合 计"));
    EXPECT_DOUBLE_EQ(rows[4].m_dCredit, 30);
    EXPECT_DOUBLE_EQ(rows[4].m_dCreditQuantity, 3);
    EXPECT_EQ(rows[5].m_strSummary, CString("  本 年 累 计"));
    // Total rows carry the last day of their month, and 2024 is a leap year, hence the 29th.
    EXPECT_EQ(rows[5].m_strYear + rows[5].m_strMonth + rows[5].m_strDay, CString("20240229"));
    // The year's debit leaves the opening out: 50, not 151. The multi-column book tested further
    // down does the opposite and counts the opening in its year totals.
    EXPECT_DOUBLE_EQ(rows[5].m_dDebit, 50);
    EXPECT_DOUBLE_EQ(rows[5].m_dCredit, 30);
    EXPECT_DOUBLE_EQ(rows[5].m_dBalance, 121);
    EXPECT_DOUBLE_EQ(rows[5].m_dBalanceQuantity, 12);
    EXPECT_TRUE(rows[5].m_strOperator.IsEmpty() && rows[5].m_strCer.IsEmpty());
}

// The start month decides how a lone opening row looks. From month 01 it keeps its own summary;
// from a later month it is presented as a sum dated the first day of the start month, even though
// nothing was added to it.
TEST_F(QuantityLedgerTest, OneOpeningRowFromFebruaryShowsTheSumWithItsOperator) {
    Opening("1201", 100, "期 初 余 额", "002", 10);
    ASSERT_EQ(CLedgerRow().QueryQuantityLedger(0, 0, "1201", "01", "12", rows, &db, "P0"), 1);
    EXPECT_EQ(rows[0].m_strSummary, CString("期 初 余 额"));
    // The list still holds the row of the first call, so the count is 2 and the new row is
    // rows[1].
    ASSERT_EQ(CLedgerRow().QueryQuantityLedger(0, 0, "1201", "02", "12", rows, &db, "P0"), 2);
    EXPECT_EQ(rows[1].m_strSummary, CString("期 初 余 额 汇 总"));
    EXPECT_EQ(rows[1].m_strOperator, CString("002"));
    EXPECT_EQ(rows[1].m_strYear + rows[1].m_strMonth + rows[1].m_strDay, CString("20240201"));
    EXPECT_DOUBLE_EQ(rows[1].m_dBalanceQuantity, 10);
    rows.RemoveAll();
    EXPECT_EQ(CLedgerRow().QueryQuantityLedger(0, 0, "1201'", "01", "12", rows, &db, "P0"), 0);
    // A code with a quote simply finds nothing, while a database that was never opened must raise
    // an exception, so a caller can tell an empty book from a failed read.
    CDaoDatabase closed;
    EXPECT_THROW(CLedgerRow().QueryQuantityLedger(0, 0, "1201", "01", "12", rows, &closed, "P0"), CDaoException);
}

// The direct children of 1002 become the columns, and the number 1, -1 or 0 given to each account
// chooses its side. Grandchild 1002-01-03 gets no column of its own, and the line on 1009 must not
// reach any row of 1002.
class MultiColumnTest : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        Account("1002");
        Account("1002-01", "0", 1, 6);
        Account("1002-02", "0", -1, 7);
        Account("1002-03", "0", 0, 9);
        Account("1002-01-03");
        // The columns are read from the stored accounts, so this has to follow the Account calls.
        // The returned number says how many leading columns count as debits.
        debitColumns = LoadMultiColumnAccounts(1, "1002", codes, names, widths, &db);
        Opening("1002-01", 500);
        Post("1002-01-03", "01", "05", 100, "0001");
        Post("1002-02", "01", "06", -40, "0002");
        Post("1002-03", "02", "01", 10, "0001");
        Post("1009", "02", "01", 77, "0002");  // another parent's line
    }
    // The size assertion guards the indexing below it, but it leaves just this helper, and the
    // test goes on. Detail rows are passed their own summary, so for them the amounts and the
    // balance are what is compared.
    void Expect(const CMultiColumnRow& row, const char* summary, std::vector<double> amounts, double balance) {
        EXPECT_EQ(row.m_strSummary, CString(summary));
        ASSERT_EQ(row.m_Amounts.GetSize(), static_cast<INT_PTR>(amounts.size()));
        for (size_t i = 0; i < amounts.size(); ++i)
            EXPECT_DOUBLE_EQ(row.m_Amounts[static_cast<INT_PTR>(i)], amounts[i]) << summary << " column " << i;
        EXPECT_DOUBLE_EQ(row.m_dBalance, balance) << summary;
    }
    CStringArray codes, names;
    CArray<int, int> widths;
    int debitColumns = 0;
    CMultiColumnRowArray rows;
};

// Side 0 counts as debit, so 1002-03 moves ahead of the credit column 1002-02 although its code is
// larger.
TEST_F(MultiColumnTest, DebitColumnsFirstThenCreditColumns) {
    ASSERT_EQ(debitColumns, 2);
    ASSERT_EQ(codes.GetSize(), 3);
    EXPECT_EQ(codes[0], CString("1002-01"));
    EXPECT_EQ(codes[1], CString("1002-03"));
    EXPECT_EQ(codes[2], CString("1002-02"));
    EXPECT_EQ(names[2], CString("名1002-02"));
    // The given widths 6 and 7 come back doubled, as 12 and 14. The account with side 0 gets 10,
    // not twice its 9.
    EXPECT_EQ(widths[0], 12);
    EXPECT_EQ(widths[1], 10);
    EXPECT_EQ(widths[2], 14);
}

// In each row the balance runs on by debit columns minus credit columns: 500 + 100 = 600, 600 - 40
// = 560, 560 + 10 = 570.
TEST_F(MultiColumnTest, DetailRowsWithMonthAndYearTotals) {
    ASSERT_EQ(CLedgerRow().QueryOpeningByLevel(1, 0, 0, "1002", codes, debitColumns, "01", "12", rows, &db, 0), 7);
    Expect(rows[0], "期初余额汇总", {500, 0, 0}, 500);
    EXPECT_EQ(rows[0].m_strYear + rows[0].m_strMonth + rows[0].m_strDay, CString("20240101"));
    Expect(rows[1], rows[1].m_strSummary, {100, 0, 0}, 600);  // a grandchild in its child's column
    EXPECT_EQ(rows[1].m_strCer, CString("0001"));
    EXPECT_EQ(rows[1].m_strDay, CString("05"));
    Expect(rows[2], rows[2].m_strSummary, {0, 0, 40}, 560);  // a credit of a credit column is positive
    Expect(rows[3], "本 月 合 计", {100, 0, 40}, 560);
    EXPECT_EQ(rows[3].m_strYear + rows[3].m_strMonth + rows[3].m_strDay, CString("20240131"));
    // The first column is 500 from the opening plus 100 from January, so the balance can be
    // checked within the row: 600 - 40 = 560.
    Expect(rows[4], "本 年 累 计", {600, 0, 40}, 560);
    Expect(rows[5], rows[5].m_strSummary, {0, 10, 0}, 570);
    Expect(rows[6], "本 年 累 计", {600, 10, 40}, 570);  // one line: no month total
    EXPECT_EQ(rows[6].m_strMonth + rows[6].m_strDay, CString("0229"));
}

// With the last argument 1 the detail lines disappear and February keeps its month total despite
// its single line: one opening row plus two rows for each of two months makes five.
TEST_F(MultiColumnTest, MonthRowsWriteBothTotalsEveryMonth) {
    ASSERT_EQ(CLedgerRow().QueryOpeningByLevel(1, 0, 0, "1002", codes, debitColumns, "01", "12", rows, &db, 1), 5);
    Expect(rows[1], "本 月 合 计", {100, 0, 40}, 560);
    Expect(rows[2], "本 年 累 计", {600, 0, 40}, 560);
    Expect(rows[3], "本 月 合 计", {0, 10, 0}, 570);
    Expect(rows[4], "本 年 累 计", {600, 10, 40}, 570);
    // From February the opening holds January.
    rows.RemoveAll();
    ASSERT_EQ(CLedgerRow().QueryOpeningByLevel(1, 0, 0, "1002", codes, debitColumns, "02", "02", rows, &db, 1), 3);
    Expect(rows[0], "期初余额汇总", {600, 0, 40}, 560);
}

TEST_F(MultiColumnTest, NoParentGroupsByTheFirstLevelAndAParentWithoutColumnsGivesNothing) {
    // Without this account the first level would offer 1002 alone, and the line of 77 would have
    // no column.
    Account("1009");
    CStringArray top, topNames;
    CArray<int, int> topWidths;
    const int debit = LoadMultiColumnAccounts(1, "", top, topNames, topWidths, &db);
    ASSERT_EQ(top.GetSize(), 2);
    CLedgerRow().QueryOpeningByLevel(1, 0, 0, "", top, debit, "02", "12", rows, &db, 1);
    ASSERT_EQ(rows.GetSize(), 3);
    // At the first level 1002 is one debit column, so its children net out: 500 + 100 - 40 = 560.
    // The months after February have no lines and add no rows.
    Expect(rows[0], "期初余额汇总", {560, 0}, 560);
    Expect(rows[2], "本 年 累 计", {570, 77}, 647);
    rows.RemoveAll();
    CStringArray none, noneNames;
    CArray<int, int> noneWidths;
    EXPECT_EQ(LoadMultiColumnAccounts(1, "1009", none, noneNames, noneWidths, &db), 0);
    // Account 1009 has a line of its own, but with no children there are no columns to put it in,
    // so not even an opening row is written.
    EXPECT_EQ(CLedgerRow().QueryOpeningByLevel(1, 0, 0, "1009", none, 0, "01", "12", rows, &db, 0), 0);
    EXPECT_EQ(CLedgerRow().QueryOpeningByLevel(1, 0, 0, "10'02", codes, 2, "01", "12", rows, &db, 0), 0);
}

class PeriodSumsTest : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        Account("1002");
        Account("1002-01", "1");
        Account("1002-01-01", "1");
        Account("1002-02", "2");
        Account("1003");
        Opening("1002-01", 100, "期 初 余 额", "001", 10);
        Post("1002-01-01", "03", "01", 50, "0001", 1, 5);
        Post("1002-02", "03", "02", 30, "0002", 1, 3);
        Post("1002-02", "03", "03", -30, "0003", 1, -3);
        Post("1003", "03", "04", 8, "0004", 1, 4);
        Post("1002-01", "12", "04", 1000, "0001", 1, 100);  // after the end date
    }
    // The query shortens the account list when it drops accounts, so each run reloads the children
    // of the code first. An empty code loads the top level.
    int Run(const char* code, int dropBalance, int dropTurnover) {
        CZwSubt root(1);
        root.KNO() = code;
        accounts.RemoveAll();
        root.LoadList(&db, accounts, kQxWhereChildren);
        return CLedgerRow().QueryPeriodSums(0, 0, dropBalance, dropTurnover, code, "20240301", "20240331", "P0", &db,
                                            kinds, accounts, sums);
    }
    CString CodeAt(INT_PTR i) {
        CZwSubt account(1);
        account.Assign(accounts[i]);
        return account.KNO();
    }
    CQxDataArray accounts;
    // Six parallel arrays, indexed like the accounts: debit, its quantity, credit, its quantity,
    // closing balance, its quantity.
    CArray<double, double> sums[6];
    int kinds = -1;
};

TEST_F(PeriodSumsTest, EachAccountIncludesItsDescendants) {
    ASSERT_EQ(Run("1002", 0, 0), 2);
    EXPECT_EQ(CodeAt(0), CString("1002-01"));
    // The opening 100 on 1002-01 and the 50 on its child give 150, with 10 + 5 = 15 units. The
    // December line lies past the end date.
    const double first[] = {50, 5, 0, 0, 150, 15};
    const double second[] = {30, 3, 30, 3, 0, 0};
    for (int j = 0; j < 6; ++j) {
        EXPECT_DOUBLE_EQ(sums[j][0], first[j]) << j;
        EXPECT_DOUBLE_EQ(sums[j][1], second[j]) << j;
    }
    // Kind 1 of the first account and kind 2 of the second combine to 3; once the second is
    // dropped, 1 remains.
    EXPECT_EQ(kinds, 3);
}

TEST_F(PeriodSumsTest, DroppingLevelAccountsAndTheKindsLeft) {
    ASSERT_EQ(Run("1002", 1, 0), 1);  // 1002-02 ends level despite its turnover
    EXPECT_EQ(CodeAt(0), CString("1002-01"));
    EXPECT_EQ(sums[4].GetSize(), 1);
    EXPECT_EQ(kinds, 1);
    ASSERT_EQ(Run("1002", 0, 1), 2);
    // Top level: accounts without a second figure get no quantities.
    ASSERT_EQ(Run("", 0, 0), 2);
    EXPECT_EQ(CodeAt(1), CString("1003"));
    EXPECT_DOUBLE_EQ(sums[0][1], 8);
    // The line on 1003 was posted with a quantity of 4, yet none is reported because the account
    // keeps no second figure.
    EXPECT_DOUBLE_EQ(sums[1][1], 0);
    EXPECT_DOUBLE_EQ(sums[4][0], 150);
    EXPECT_EQ(kinds, 0);
    ASSERT_EQ(Run("1003", 0, 1), 0);
    EXPECT_EQ(kinds, 0);
}

TEST_F(PeriodSumsTest, BadInputLeavesTheListAsItWas) {
    accounts.RemoveAll();
    EXPECT_EQ(CLedgerRow().QueryPeriodSums(0, 0, 0, 0, "1002", "20240301", "20240331", "P0", &db, kinds, accounts, sums),
              0);
    EXPECT_EQ(Run("10'02", 0, 0), 0);
    CDaoDatabase closed;
    CZwSubt one(1);
    one.KNO() = "1002";
    // Dropping is switched on in the failing call, so the size check shows that the exception
    // leaves the list unshortened.
    accounts.Add(one);
    EXPECT_THROW(CLedgerRow().QueryPeriodSums(0, 0, 1, 0, "1002", "20240301", "20240331", "P0", &closed, kinds,
                                              accounts, sums),
                 CDaoException);
    EXPECT_EQ(accounts.GetSize(), 1);
}

TEST_F(PeriodSumsTest, CashierRecordStatesReachTheSums) {
    const struct {
        const char* cer;
        double my;
    } records[] = {{"0", 1}, {"1", 10}, {"2", 100}, {"", 1000}, {"NULL", 10000}};
    // Each state has its own decimal digit, so a closing sum tells which records were counted:
    // 11101 lacks just state "1", and 110 holds states "1" and "2".
    for (const auto& r : records) {
        Line l;
        l.kno = "1001";
        l.tt = "03";
        l.cer = r.cer;
        l.my = r.my;
        Add(l, "PX");
    }
    const struct {
        int include, ownBook;
        double closing;
    } cases[] = {{0, 0, 11111}, {0, 1, 11101}, {1, 0, 110}, {1, 1, 11111}};
    for (const auto& c : cases) {
        CZwSubt cash(0);
        cash.KNO() = "1001";
        accounts.RemoveAll();
        accounts.Add(cash);
        ASSERT_EQ(CLedgerRow().QueryPeriodSums(c.include, c.ownBook, 0, 0, "", "20240301", "20240331", "PX", &db, kinds,
                                               accounts, sums),
                  1);
        EXPECT_DOUBLE_EQ(sums[4][0], c.closing) << c.include << c.ownBook;
    }
}

}  // namespace
