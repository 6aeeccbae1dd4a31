// The comparison of ledger lines with cashier records: the line and balance
// conditions, the merge by voucher number with its group rules, and the
// only-differences filter, on a year file holding both tables.
#include <gtest/gtest.h>

#include "cashbook/CashbookFixture.h"
#include "cashbook/LedgerComparison.h"

using namespace cashtest;

namespace {



// Checks how ledger lines and cashier records are laid side by side, voucher number by voucher
// number, between an opening and a closing balance row. Tests insert rows into P0 through Ledger
// and into PX through Cash, adjust cond or shown where needed, and compare what Build returns with
// literal values. Build reads the tables and both settings anew, so a test can change a condition
// and build again on the same data. GoogleTest makes a new fixture object for each test, so the
// settings and the running number start afresh.
class LedgerComparisonTest : public CashbookFixture {
protected:
    void SetUp() override {
        // GoogleTest calls only this override, so the base class's set-up runs only through this
        // explicit call.
        CashbookFixture::SetUp();
        MakeLedger();
        // Hiding a required column makes Build return no rows at all, so a test starts with every
        // column visible.
        shown.fill(true);
        cond.month = "03";
        // Ledger writes to 101-01 by default, so its lines are found through the sub-account rule,
        // while Cash writes to 101 itself.
        cond.ledgerCode = "101";
        cond.cashCode = "101";
    }
    // The voucher number goes into CER and DZ stays empty, the reverse of Cash. f is the side, 1
    // for debit and -1 for credit, and my is the amount without a sign.
    void Ledger(const char* date, const char* cer, int f, double my, const char* mk = "4",
                const char* summary = "账", const char* code = "101-01") {
        CString sql;
        sql.Format("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('%s','%.2s','%s','%s',%d,'',"
                   "'%s','%s','001','0','0',%d,%.2f,0)",
                   date, date + 4, cer, mk, ++rn, summary, code, f, my);
        db.Execute(sql);
    }
    // Here the voucher number stands in DZ, and CER takes the mark: a record marked 0 is compared
    // at once, one marked 1 only with includeUnreached.
    void Cash(const char* date, const char* dz, int f, double my, const char* mark = "0",
              const char* summary = "出纳", const char* code = "101") {
        CString sql;
        sql.Format("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('%s','%s',%d,'%s','%s','%s',%d,"
                   "%.2f,0,'4','%.2s','001','0','0')",
                   date, mark, ++rn, dz, summary, code, f, my, date + 4);
        db.Execute(sql);
    }
    std::vector<CComparisonRow> Build() { return CLedgerComparison::Build(&db, cond, shown); }

    CComparisonConditions cond;
    CLedgerComparison::Shown shown{};
    int rn = 0;
};

// The cells that matter: voucher | ledger summary, dir, amount | day | cashier summary, dir, amount.
std::vector<std::string> Cells(const CComparisonRow& row) {
    std::vector<std::string> cells;
    for (const CString& c : row.cells) cells.emplace_back(c.GetString());
    return cells;
}

using V = std::vector<std::string>;

TEST_F(LedgerComparisonTest, NoLinesLeavesTheTwoBalanceRows) {
    const std::vector<CComparisonRow> rows = Build();
    // Asserted rather than expected, so that a wrong count stops the test before rows are indexed.
    ASSERT_EQ(rows.size(), 2u);
    // A zero balance has the even direction and an empty amount, not a 0.
    EXPECT_EQ(Cells(rows[0]), (V{"", "  期初余额", "平", "", "", "  期初余额", "平", ""}));
    EXPECT_EQ(Cells(rows[1]), (V{"", "  期末余额", "平", "", "", "  期末余额", "平", ""}));
}

TEST_F(LedgerComparisonTest, AgreeingVoucherIsOneGroupRowAndTheFilterDropsIt) {
    Ledger("20240305", "0005", 1, 100, "4", "收款");
    Cash("20240306", "0005", 1, 100, "0", "存现");
    std::vector<CComparisonRow> rows = Build();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Cells(rows[1]), (V{"0005", "收款", "借", "100", "06", "存现", "借", "100"}));
    // Day and date come from the cashier's record of the 6th, not from the ledger line of the 5th.
    EXPECT_EQ(rows[1].date, "20240306");
    EXPECT_EQ(Cells(rows[2])[1], "  期末余额");
    EXPECT_EQ(Cells(rows[2])[3], "100");

    // Both sides total 100, so the group goes; the two balance rows stay although they agree as
    // well.
    cond.onlyDifferences = 1;
    rows = Build();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Cells(rows[0])[1], "  期初余额");
    EXPECT_EQ(Cells(rows[1])[1], "  期末余额");
}

TEST_F(LedgerComparisonTest, RowsWhoseSidesDisagreeAreFlagged) {
    Ledger("20240305", "0005", 1, 12000, "4", "收款");
    Cash("20240306", "0005", 1, 1200, "0", "存现");
    Ledger("20240307", "0006", 1, 50, "4");
    Cash("20240307", "0006", 1, 50, "0");
    Ledger("20240308", "0007", -1, 10, "4");
    Ledger("20240308", "0007", -1, 10, "4");
    Cash("20240308", "0007", -1, 20, "0");
    // The ledger closes at 12,000 + 50 - 20 = 12,030 and the cashier at 1,200 + 50 - 20 = 1,230.
    const std::vector<CComparisonRow> rows = Build();
    std::vector<std::string> flagged;
    // The label falls back to the cashier's summary when the ledger's is empty, and an exclamation
    // mark stands for differs.
    for (const CComparisonRow& row : rows)
        flagged.push_back(Cells(row)[0] + (Cells(row)[1].empty() ? Cells(row)[5] : Cells(row)[1]) +
                          (row.differs ? "!" : ""));
    // 0005 differs; 0006 and 0007 (two lines against one, same total) agree, their
    // detail rows are never flagged; the closing balances differ by 10,800.
    EXPECT_EQ(flagged, (V{"  期初余额", "0005收款!", "0006账", "0007共2条记录", "账", "账", "  期末余额!"}));
}

TEST_F(LedgerComparisonTest, SeveralLinesOnOneSideCountAndPairWithTheOther) {
    Ledger("20240305", "0007", 1, 100, "4", "甲");
    Ledger("20240305", "0007", 1, 50, "4", "乙");
    Cash("20240305", "0007", 1, 150, "0", "丙");
    const std::vector<CComparisonRow> rows = Build();
    // Opening, group row, two detail rows, closing.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Cells(rows[1]), (V{"0007", "共2条记录", "借", "150", "05", "丙", "借", "150"}));
    // The single cashier record is shown by the group row: blanked in the first detail row.
    EXPECT_EQ(Cells(rows[2]), (V{"", "甲", "借", "100", "", "", "", ""}));
    EXPECT_EQ(Cells(rows[3]), (V{"", "乙", "借", "50", "", "", "", ""}));
}

TEST_F(LedgerComparisonTest, GroupRulesOfTotalsDaysAndDetailRows) {
    Ledger("20240302", "0001", 1, 100);
    Ledger("20240302", "0001", -1, 100);
    Cash("20240303", "0002", 1, 30, "0", "一");
    Cash("20240304", "0002", 1, 21, "0", "二");
    Ledger("20240304", "0002", 1, 50.5);
    Ledger("20240304", "0002", -1, 0.5);
    cond.onlyDifferences = 1;
    const std::vector<CComparisonRow> rows = Build();
    // Both groups pass the filter, 0002 because 50.5 - 0.5 = 50 stands against 30 + 21 = 51. Each
    // gives a total and two detail rows, and the balances make eight.
    ASSERT_EQ(rows.size(), 8u);
    // Debit and credit of 100: the ledger side is even and shows no amount; the
    // cashier side has no line, so the group differs and stays.
    EXPECT_EQ(Cells(rows[1]), (V{"0001", "共2条记录", "平", "", "", "", "", ""}));
    EXPECT_EQ(Cells(rows[2]), (V{"", "账", "借", "100", "", "", "", ""}));
    EXPECT_EQ(Cells(rows[3]), (V{"", "账", "贷", "100", "", "", "", ""}));
    // Two cashier records on different days: the group's day is emptied, its
    // hidden date is the last record's; the pairs stay as they are.
    EXPECT_EQ(Cells(rows[4]), (V{"0002", "共2条记录", "借", "50", "", "共2条记录", "借", "51"}));
    EXPECT_EQ(rows[4].date, "20240304");
    // Lines pair by position, first with first, and each detail row keeps the day of its own
    // cashier record.
    EXPECT_EQ(Cells(rows[5]), (V{"", "账", "借", "50.5", "03", "一", "借", "30"}));
    EXPECT_EQ(rows[5].date, "20240303");
    EXPECT_EQ(Cells(rows[6]), (V{"", "账", "贷", "0.5", "04", "二", "借", "21"}));
}

TEST_F(LedgerComparisonTest, VoucherNumbersMergeInByteOrder) {
    // Inserted out of order, with 0003 on both sides, 0009 only at the cashier and 0010 only in
    // the ledger.
    Cash("20240301", "0009", -1, 5);
    Ledger("20240301", "0003", -1, 7);
    Cash("20240301", "0003", -1, 7);
    Ledger("20240301", "0010", 1, 1);
    std::vector<std::string> numbers;
    // Balance and detail rows have an empty voucher cell, so one number per group is left and 0003
    // appears once.
    for (const CComparisonRow& row : Build())
        if (!row.cells[CComparisonRow::kVoucher].IsEmpty()) numbers.emplace_back(row.cells[CComparisonRow::kVoucher].GetString());
    EXPECT_EQ(numbers, (V{"0003", "0009", "0010"}));
}

TEST_F(LedgerComparisonTest, IncludeFlagsAdmitUnreachedRecordsAndUnreviewedLines) {
    Cash("20240301", "0001", 1, 10, "1");
    Ledger("20240301", "0002", 1, 20, "2");
    Cash("20240201", "0003", 1, 40, "1");  // an earlier month's unreached record
    // Builds again at each call, so it sees the flags set just before.
    auto numbers = [&] {
        V list;
        for (const CComparisonRow& row : Build())
            if (!row.cells[CComparisonRow::kVoucher].IsEmpty()) list.emplace_back(row.cells[CComparisonRow::kVoucher].GetString());
        return list;
    };
    cond.includeUnreviewed = 0;
    EXPECT_EQ(numbers(), V{});
    EXPECT_EQ(Cells(Build()[0])[7], "");
    cond.includeUnreached = 1;
    EXPECT_EQ(numbers(), V{"0001"});
    // The flag also reaches back before the chosen month: the 40 of February enters the opening
    // balance, while its voucher 0003 is not listed.
    EXPECT_EQ(Cells(Build()[0])[7], "40");
    // Switched off again so that 0002 can only come from the ledger flag.
    cond.includeUnreached = 0;
    cond.includeUnreviewed = 1;
    EXPECT_EQ(numbers(), V{"0002"});
}

TEST_F(LedgerComparisonTest, BalancesOfMonthTwelveCountEarlierMonthsAndItsOpeningRows) {
    cond.month = "12";
    Ledger("20240101", "", 1, 1000);  // opening row of the year: no voucher number, in month 01
    Ledger("20241101", "0001", -1, 300);
    Ledger("20241205", "0004", 1, 50);
    Cash("20240101", "", 1, 900, "");
    Cash("20240601", "0001", -1, 1000);
    Cash("20241205", "0004", 1, 50);
    // The opening row of an account whose first month is the twelfth.
    Ledger("20241201", "", -1, 10);
    const std::vector<CComparisonRow> rows = Build();
    // Only 0004 forms a group; the December row without a voucher number goes into the opening
    // balance instead.
    ASSERT_EQ(rows.size(), 3u);
    // Ledger: 1000 - 300 - 10 = 690 debit. Cashier: 900 - 1000 = -100, shown as 100 on the credit
    // side.
    EXPECT_EQ(Cells(rows[0]), (V{"", "  期初余额", "借", "690", "", "  期初余额", "贷", "100"}));
    EXPECT_EQ(Cells(rows[1])[0], "0004");
    EXPECT_EQ(Cells(rows[2]), (V{"", "  期末余额", "借", "740", "", "  期末余额", "贷", "50"}));
}

TEST_F(LedgerComparisonTest, HiddenColumns) {
    Cash("20240301", "0001", 1, 10);
    Cash("20240302", "0001", 1, 10);
    Ledger("20240301", "0001", 1, 20);
    shown[CComparisonRow::kLedgerSummary] = shown[CComparisonRow::kCashSummary] = shown[CComparisonRow::kDay] = false;
    std::vector<CComparisonRow> rows = Build();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Cells(rows[0]), (V{"", "", "平", "", "", "", "平", ""}));
    EXPECT_EQ(Cells(rows[1]), (V{"0001", "", "借", "20", "", "", "借", "20"}));
    // The date is filled even with the day column hidden, and is that of the later record.
    EXPECT_EQ(rows[1].date, "20240302");
    for (int c : {CComparisonRow::kVoucher, CComparisonRow::kLedgerDir, CComparisonRow::kLedgerAmount, CComparisonRow::kCashDir, CComparisonRow::kCashAmount}) {
        // Without this reset the column hidden in the previous pass would stay hidden and could
        // empty the result by itself.
        shown.fill(true);
        shown[c] = false;
        EXPECT_TRUE(Build().empty()) << c;
    }
}

TEST_F(LedgerComparisonTest, CodesAreQuotedAndMatchTheirSubAccountsOnly) {
    Ledger("20240301", "0001", 1, 20, "4", "账", "1011");
    Ledger("20240301", "0002", 1, 20, "4", "账", "101-02");
    // The quote has to reach the query as data; it then matches no account and leaves the two
    // balance rows.
    cond.ledgerCode = "10'1";
    EXPECT_EQ(Build().size(), 2u);
    cond.ledgerCode = "101";
    const std::vector<CComparisonRow> rows = Build();
    // 1011 merely begins with the same digits and is left out, while 101-02 lies below 101 and is
    // found.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Cells(rows[1])[0], "0002");
}

}  // namespace
