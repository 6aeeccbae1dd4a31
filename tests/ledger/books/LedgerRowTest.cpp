/*
 * Checks the conditions that CLedgerRow builds and the ledger pages it reads with them. The first
 * tests compare filter texts and row arithmetic without a database; the later ones post lines
 * through BooksFixture and query them back. A query appends its opening row, detail lines and
 * totals to the caller's array, with the balance running from row to row. Because of that
 * appending, a test that queries again after a result has to empty the shared array first.
 */
#include "ledger/books/LedgerRow.h"

#include <gtest/gtest.h>

#include "BooksFixture.h"
#include "platform/dao/DaoException.h"

using namespace bookstest;

namespace {

struct FilterCase {
    const char* list;
    const char* condition;
};

// Each code of the list, split at ";", appears twice: as itself and with "-*" for its
// sub-accounts. A wildcard in one code puts RTrim around KNO for all the plain comparisons of the
// list, as 1001;10?2 shows. A quote is doubled. An empty list still gives a condition, so it
// cannot turn into a query without a filter.
TEST(LedgerFilters, AccountFilterQuotesEachCodeAndKeepsWildcards) {
    const FilterCase cases[] = {
        {"1001;1002", "(KNO Like '1001' Or KNO Like '1002' Or KNO Like '1001-*' Or KNO Like '1002-*')"},
        {"10*", "(RTrim(KNO) Like '10*' Or KNO Like '10*-*')"},
        {"1001;10?2", "(RTrim(KNO) Like '1001' Or RTrim(KNO) Like '10?2' Or KNO Like '1001-*' Or KNO Like '10?2-*')"},
        {"", "(KNO Like '' Or KNO Like '-*')"},
        {"10'01", "(KNO Like '10''01' Or KNO Like '10''01-*')"},
    };
    const CLedgerRow row("P0");
    for (const FilterCase& c : cases) EXPECT_EQ(row.BuildAccountFilter(c.list), CString(c.condition)) << c.list;
}

struct StateCase {
    const char* table;
    int include;
    int ownBook;
    const char* condition;
};

// For P0 only the include flag matters: without it the lines must have Mk 4. For PX the two flags
// choose by Cer, own-book records being 0, 2 or blank and the other choice 2 or 1. Both flags
// together cover every value, hence the empty condition.
TEST(LedgerFilters, RecordStateFollowsTheEntryTable) {
    const StateCase cases[] = {
        {"P0", 0, 0, "Mk='4'"},
        {"P0", 1, 0, ""},
        {"P0", 0, 1, "Mk='4'"},
        {"", 0, 1, "Mk='4'"},  // the interest calculation's default row
        {"PX", 0, 0, ""},
        {"PX", 0, 1, "(Cer='0' Or Cer='2' Or Cer='' Or Cer=NULL)"},
        {"PX", 1, 0, "(Cer='2' Or Cer='1')"},
        {"PX", 1, 1, ""},  // own-book and other-side records together: every record
        {"px", 1, 0, ""},  // the cashier table is named exactly
    };
    for (const StateCase& c : cases)
        EXPECT_EQ(CLedgerRow(c.table).BuildRecordStateFilter(c.include, c.ownBook), CString(c.condition))
            << c.table << c.include << c.ownBook;
}

// The direction follows the sign of the balance with a small tolerance: -0.00002 still counts as
// credit, while the second line brings it to 0. Debits add up, 5 + 5 = 10, and the summary of the
// sum stays its own.
TEST(LedgerRowOps, AccumulateClearAndMonthNumbers) {
    CLedgerRow sum("P0"), line;
    sum.m_strSummary = "x";
    line.m_dDebit = 5;
    line.m_dCredit = 2;
    line.m_dBalance = -0.00002;
    sum.Accumulate(line);
    EXPECT_EQ(sum.m_nDirection, -1);
    line.m_dBalance = 0.000005;
    sum.Accumulate(line);
    EXPECT_EQ(sum.m_nDirection, 0);
    EXPECT_DOUBLE_EQ(sum.m_dDebit, 10);
    EXPECT_EQ(sum.m_strSummary, CString("x"));
    // Clear keeps the table name, which the row needs for its next query, and empties the summary
    // and amounts.
    sum.Clear();
    EXPECT_EQ(sum.m_strTable, CString("P0"));
    EXPECT_TRUE(sum.m_strSummary.IsEmpty());
    EXPECT_EQ(sum.m_dDebit, 0);
    EXPECT_EQ(ParseMonthNumber("03"), 3);
    // A text that is no number gives 0, which is no month, and raises no error.
    EXPECT_EQ(ParseMonthNumber("x"), 0);
}

// Holds the sample year and the array that the queries of one test fill.
class LedgerQueryTest : public BooksFixture {
protected:
    // Opening 1000; January +100 and -30, February +50, March +20 and -5.
    void Months() {
        // The opening has its own operator, 003, so a test can see in which rows it is carried
        // over. The balance runs 1000, 1100, 1070, 1120, 1140, 1135.
        Opening("1001", 1000, "期 初 余 额", "003");
        Post("1001", "01", "05", 100, "0001");
        Post("1001", "01", "09", -30, "0002");
        // This line belongs to a sub-account, so totals of 1001 are right only if they gather the
        // subtree. It is also the only line of February.
        Post("1001-01", "02", "03", 50, "0001");
        Post("1001", "03", "02", 20, "0001");
        Post("1001", "03", "20", -5, "0004");
    }
    // Not emptied by the queries; see the RemoveAll calls between them.
    CLedgerRowArray rows;
};

// The date is compared as year, month and day joined together. A caller that passes the row's own
// summary leaves the summary unchecked and compares just date and amounts.
void ExpectRow(const CLedgerRow& row, const char* summary, const char* date, double debit, double credit,
               double balance) {
    EXPECT_EQ(row.m_strSummary, CString(summary));
    EXPECT_EQ(row.m_strYear + row.m_strMonth + row.m_strDay, CString(date)) << summary;
    EXPECT_NEAR(row.m_dDebit, debit, 1e-9) << summary;
    EXPECT_NEAR(row.m_dCredit, credit, 1e-9) << summary;
    EXPECT_NEAR(row.m_dBalance, balance, 1e-9) << summary;
}

// The ten rows are the opening, two lines and a month total for January, one line and a year total
// for February, and two lines with both totals for March. A month with one line gets no month
// total, and the first month with lines gets no year total.
TEST_F(LedgerQueryTest, ThreeColumnLedgerWritesMonthAndYearTotals) {
    Months();
    ASSERT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1001", "01", "12", rows, &db), 10);
    ExpectRow(rows[0], "期 初 余 额", "20240101", 0, 0, 1000);
    EXPECT_EQ(rows[0].m_strOperator, CString("003"));
    ExpectRow(rows[1], rows[1].m_strSummary, "20240105", 100, 0, 1100);
    EXPECT_EQ(rows[1].m_strCer, CString("0001"));
    EXPECT_EQ(rows[1].m_strSummary.Left(4), CString("摘要"));
    // The summary of a detail line ends with a tab and the CER of the record.
    EXPECT_EQ(rows[1].m_strSummary.Right(5), CString("\t0001"));
    EXPECT_EQ(rows[1].m_nDirection, 0);
    ExpectRow(rows[2], rows[2].m_strSummary, "20240109", 0, 30, 1070);
    ExpectRow(rows[3], "  本 月 合 计", "20240131", 100, 30, 1070);
    EXPECT_TRUE(rows[3].m_strCer.IsEmpty());
    EXPECT_TRUE(rows[3].m_strOperator.IsEmpty());
    ExpectRow(rows[4], rows[4].m_strSummary, "20240203", 50, 0, 1120);  // a sub-account's line
    ExpectRow(rows[5], "  本 年 累 计", "20240229", 150, 30, 1120);       // one line: no month total
    EXPECT_EQ(rows[5].m_nDirection, 1);
    ExpectRow(rows[8], "  本 月 合 计", "20240331", 20, 5, 1135);
    ExpectRow(rows[9], "  本 年 累 计", "20240331", 170, 35, 1135);
    EXPECT_TRUE(rows[9].m_strOperator.IsEmpty());

    // From February the opening carries January's turnovers.
    rows.RemoveAll();
    // The opening balance is 1000 + 100 - 30 = 1070. Its row also shows January's 100 and 30, so
    // the year total of March still comes to 100 + 50 + 20 = 170 and 30 + 5 = 35.
    ASSERT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1001", "02", "12", rows, &db), 6);
    ExpectRow(rows[0], "期 初 余 额 汇 总", "20240201", 100, 30, 1070);
    EXPECT_TRUE(rows[0].m_strOperator.IsEmpty());
    ExpectRow(rows[1], rows[1].m_strSummary, "20240203", 50, 0, 1120);
    ExpectRow(rows[4], "  本 月 合 计", "20240331", 20, 5, 1135);
    ExpectRow(rows[5], "  本 年 累 计", "20240331", 170, 35, 1135);
}

// The opening row keeps the summary and operator of its record only if there is a single record
// and the range starts in January. A later start, or a second record such as 1002-01 with 500 + 20
// = 520, makes it a collected row.
TEST_F(LedgerQueryTest, OpeningRowKeepsItsOwnSummaryOnlyAloneInJanuary) {
    Opening("1002", 500, "上年结转", "002");
    rows.Add(CLedgerRow());  // queries append to what the caller holds
    // The result is 2 although the query adds one row: it is the size of the whole array,
    // including the row the caller already had.
    ASSERT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1002", "01", "12", rows, &db), 2);
    ExpectRow(rows[1], "上年结转", "20240101", 0, 0, 500);
    EXPECT_EQ(rows[1].m_strOperator, CString("002"));
    rows.RemoveAll();
    ASSERT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1002", "03", "12", rows, &db), 1);
    ExpectRow(rows[0], "期 初 余 额 汇 总", "20240301", 0, 0, 500);
    Opening("1002-01", 20);
    rows.RemoveAll();
    ASSERT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1002", "01", "12", rows, &db), 1);
    ExpectRow(rows[0], "期 初 余 额 汇 总", "20240101", 0, 0, 520);
    rows.RemoveAll();
    // With neither an opening nor lines there is no opening row at zero either.
    EXPECT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1003", "01", "12", rows, &db), 0);
    EXPECT_EQ(ledger.QueryLedgerByMonth(0, 0, "1003", "01", "12", rows, &db), 0);
}

TEST_F(LedgerQueryTest, OneMonthWithLinesGetsNoYearRow) {
    Post("1001", "04", "01", 10, "0001");
    Post("1001", "04", "02", 10, "0002");
    ASSERT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1001", "01", "12", rows, &db), 3);
    EXPECT_EQ(rows[2].m_strSummary, CString("  本 月 合 计"));
}

TEST_F(LedgerQueryTest, DetailsInDateVoucherAndLineOrder) {
    Post("1001", "01", "05", 1, "0002", 1);
    Post("1001", "01", "05", 2, "0001", 2);
    Post("1001", "01", "05", 3, "0001", 1);
    Post("1001", "01", "04", 4, "0003", 1);
    ledger.QueryThreeColumnLedger(0, 0, "1001", "01", "01", rows, &db);
    ASSERT_EQ(rows.GetSize(), 5);
    const double order[] = {4, 3, 2, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i].m_dDebit, order[i]);
}

// The flag works on both parts of the page. January's 7 raises the opening from 100 to 107, and
// February's 9 joins the 1 for a total of 10 and a balance of 117.
TEST_F(LedgerQueryTest, UnreviewedLinesCountOnlyWithTheIncludeFlag) {
    Opening("1001", 100);
    Line l;
    l.kno = "1001";
    l.tt = "01";
    l.my = 7;
    l.mk = "0";
    Add(l);
    l.tt = "02";
    l.my = 9;
    Add(l);
    Post("1001", "02", "10", 1);
    ASSERT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1001", "02", "02", rows, &db), 2);
    ExpectRow(rows[0], "期 初 余 额 汇 总", "20240201", 0, 0, 100);
    EXPECT_EQ(rows[1].m_dDebit, 1);
    rows.RemoveAll();
    ASSERT_EQ(ledger.QueryThreeColumnLedger(1, 0, "1001", "02", "02", rows, &db), 4);
    ExpectRow(rows[0], "期 初 余 额 汇 总", "20240201", 7, 0, 107);
    ExpectRow(rows[3], "  本 月 合 计", "20240229", 10, 0, 117);
}

// The amounts are powers of two, so a total tells which accounts went in: 3 is 1001 with its
// sub-account, 11 adds 2001, and 7 for the pattern 100* takes in 10010 but not 2001.
TEST_F(LedgerQueryTest, ACodeSelectsItsSubAccountsButNotLongerCodes) {
    Post("1001", "01", "01", 1);
    Post("1001-01", "01", "02", 2);
    Post("10010", "01", "03", 4);
    Post("2001", "01", "04", 8);
    ledger.QueryThreeColumnLedger(0, 0, "1001", "01", "12", rows, &db);
    ASSERT_EQ(rows.GetSize(), 3);
    EXPECT_DOUBLE_EQ(rows[2].m_dDebit, 3);
    rows.RemoveAll();
    ledger.QueryThreeColumnLedger(0, 0, "1001;2001", "01", "12", rows, &db);
    EXPECT_DOUBLE_EQ(rows[rows.GetSize() - 1].m_dDebit, 11);
    rows.RemoveAll();
    ledger.QueryThreeColumnLedger(0, 0, "100*", "01", "12", rows, &db);
    EXPECT_DOUBLE_EQ(rows[rows.GetSize() - 1].m_dDebit, 7);
}

// Without detail lines each month gets its total, even February with its single line. The year
// total begins with the second month here too, which makes 1 + 1 + 2 + 2 = 6 rows.
TEST_F(LedgerQueryTest, MonthlyLedgerSumsEachMonth) {
    Months();
    ASSERT_EQ(ledger.QueryLedgerByMonth(0, 0, "1001", "01", "12", rows, &db), 6);
    ExpectRow(rows[0], "期 初 余 额 汇 总", "20240101", 0, 0, 1000);
    ExpectRow(rows[1], "本 月 合 计", "20240131", 100, 30, 1070);
    ExpectRow(rows[2], "本 月 合 计", "20240229", 50, 0, 1120);
    ExpectRow(rows[3], "本 年 累 计", "20240229", 150, 30, 1120);
    ExpectRow(rows[5], "本 年 累 计", "20240331", 170, 35, 1135);
    for (const CLedgerRow& row : rows) EXPECT_TRUE(row.m_strCer.IsEmpty() && row.m_strOperator.IsEmpty());
    rows.RemoveAll();
    // An opening-balance row of a later month counts in its month's balance, not its turnover.
    Line late;
    late.kno = "1001";
    late.tt = "03";
    // An empty CER marks an opening-balance row. Its 1 raises the March balance from 1135 to 1136,
    // while the turnovers stay at 20 and 5.
    late.cer = "";
    late.my = 1;
    Add(late);
    ASSERT_EQ(ledger.QueryLedgerByMonth(0, 0, "1001", "02", "03", rows, &db), 4);
    ExpectRow(rows[0], "期 初 余 额 汇 总", "20240201", 100, 30, 1070);
    ExpectRow(rows[2], "本 月 合 计", "20240331", 20, 5, 1136);
    ExpectRow(rows[3], "本 年 累 计", "20240331", 170, 35, 1136);
}

// For PX the number column shows DZ, and CER is still found after the tab at the end of the
// summary.
TEST_F(LedgerQueryTest, CashierRecordsTakeTheirNumberFromDz) {
    Line l;
    l.kno = "1001";
    l.tt = "01";
    l.cer = "2";
    l.dz = "0007";
    l.my = 3;
    Add(l, "PX");
    CLedgerRow cashier("PX");
    ASSERT_EQ(cashier.QueryThreeColumnLedger(0, 0, "1001", "01", "12", rows, &db), 1);
    EXPECT_EQ(rows[0].m_strCer, CString("0007"));
    EXPECT_EQ(rows[0].m_strSummary.Right(2), CString("\t2"));
}

// A cashier book opened on one account from another page carries both flags: the
// records just entered (本账达) and those only the bank has (对方达) are all listed.
TEST_F(LedgerQueryTest, ACashierBookWithBothFlagsListsEveryRecord) {
    const struct {
        const char* cer;
        const char* dz;
    } records[] = {{"0", "0001"}, {"1", "0002"}, {"2", "0003"}};
    for (const auto& r : records) {
        Line l;
        l.kno = "1001";
        l.tt = "01";
        l.cer = r.cer;
        l.dz = r.dz;
        l.my = 5;
        Add(l, "PX");
    }
    CLedgerRow cashier("PX");
    // Total rows may follow the details, so only a lower bound is set and the first three rows are
    // compared.
    ASSERT_GE(cashier.QueryThreeColumnLedger(1, 1, "1001", "01", "12", rows, &db), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].m_strCer, CString(records[i].dz));
    EXPECT_DOUBLE_EQ(rows[2].m_dBalance, 15);
}

// The array is both input and output: it goes in with patterns and comes back with the codes
// found. 1001 has no line of its own and is listed through 1001-01, whereas 1002-01 has no records
// and stays out. With summaryOnly 1001 remains, as its sub-account has records, and 1002 drops
// out.
TEST_F(LedgerQueryTest, AccountListKeepsAccountsWithRecords) {
    for (const char* code : {"1001", "1001-01", "1001-02", "1002", "1002-01", "1003"}) Account(code);
    Post("1001-01", "01", "01", 1);
    Post("1002", "01", "01", 1);
    Post("1003", "01", "01", 1);
    Line unreviewed;
    unreviewed.kno = "1001-02";
    unreviewed.tt = "01";
    unreviewed.mk = "0";
    Add(unreviewed);
    struct {
        std::vector<const char*> patterns;
        int summaryOnly, include;
        std::vector<const char*> codes;
    } cases[] = {
        {{"1001", "1002"}, 0, 0, {"1001", "1001-01", "1002"}},
        {{"1001", "1002"}, 1, 0, {"1001"}},
        {{"100?"}, 0, 1, {"1001", "1001-01", "1001-02", "1002", "1003"}},
        {{""}, 0, 0, {}},
        {{"10'01"}, 0, 0, {}},
    };
    for (auto& c : cases) {
        CStringArray codes;
        for (const char* p : c.patterns) codes.Add(p);
        ASSERT_EQ(ledger.QueryAccountList(1, c.summaryOnly, c.include, 0, codes, &db),
                  static_cast<int>(c.codes.size()));
        for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(codes[static_cast<INT_PTR>(i)], CString(c.codes[i]));
    }
}

TEST_F(LedgerQueryTest, BadInputSelectsNothingAndChangesNoStatement) {
    Months();
    // An empty list selects no account.
    EXPECT_EQ(ledger.QueryThreeColumnLedger(0, 0, "", "01", "12", rows, &db), 0);
    EXPECT_EQ(ledger.QueryLedgerByMonth(0, 0, "", "01", "12", rows, &db), 0);
    // A month outside 01..12 is only a text to compare: the opening takes everything.
    ASSERT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1001", "13", "13", rows, &db), 1);
    ExpectRow(rows[0], "期 初 余 额 汇 总", "20241201", 170, 35, 1135);
    rows.RemoveAll();
    EXPECT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1001", "00", "00", rows, &db), 1);
    rows.RemoveAll();
    // The quotes in the month are part of the text compared, so the query still runs as one
    // statement.
    EXPECT_EQ(ledger.QueryLedgerByMonth(0, 0, "1001", "0' Or '1'='1", "12", rows, &db), 5);
    rows.RemoveAll();
    // A quote in a code is part of the code.
    Post("10'01", "01", "01", 5);
    EXPECT_EQ(ledger.QueryThreeColumnLedger(0, 0, "10'01", "01", "12", rows, &db), 1);
    rows.RemoveAll();
    EXPECT_EQ(ledger.QueryThreeColumnLedger(0, 0, "1001' Or KNO Like '*", "01", "12", rows, &db), 0);
    // Months wrote six records and 10'01 one more; seven shows that no query removed or added any.
    EXPECT_EQ(ledgertest::Count(db, "Select Count(*) From P0"), 7);
}

// A database that was never opened must raise an exception, because a result of 0 would look like
// an account without records.
TEST_F(LedgerQueryTest, AYearFileThatIsNotOpenFailsTheQuery) {
    CDaoDatabase closed;
    EXPECT_THROW(ledger.QueryThreeColumnLedger(0, 0, "1001", "01", "12", rows, &closed), CDaoException);
    EXPECT_THROW(ledger.QueryLedgerByMonth(0, 0, "1001", "01", "12", rows, &closed), CDaoException);
    EXPECT_EQ(rows.GetSize(), 0);
}

}  // namespace
