// The voucher summary's figures on a real year file: totals per account of one
// level for exactly the chosen vouchers, in code order with debits first, the
// parameter rows that never outlive a query, names and the amount texts.
#include "ledger/vouchers/VoucherSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/accounts/LedgerFixture.h"

using namespace ledgertest;

namespace {

class VoucherSummaryTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        for (const char* account : {"1001", "1001-01", "1001-02", "1001-10", "1002", "2001"}) Account(account);
    }
    void Account(const char* code) {
        Exec(std::string("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('") + code + "','名" + code + "',1,'0','0','')");
    }
    void Line(const char* month, const char* number, int row, const char* account, int f, double amount,
              double quantity = 0) {
        Exec(std::string("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('2024") + month +
             "01','" + month + "','" + number + "','0'," + std::to_string(row) + ",'','x','" + account + "','001','0','0'," +
             std::to_string(f) + "," + std::to_string(amount) + "," + std::to_string(quantity) + ")");
    }
    struct Total {
        std::string account;
        int direction;
        double amount;
        bool operator==(const Total& o) const {
            return account == o.account && direction == o.direction && std::abs(amount - o.amount) < 1e-9;
        }
    };
    std::vector<Total> Totals(const char* prefix, const char* chosen) {
        CVoucherLineArray lines;
        const int n = CollectAccountTotals(prefix, chosen, lines, &db);
        EXPECT_EQ(n, lines.GetSize());
        std::vector<Total> totals;
        for (const CVoucherLine& l : lines) totals.push_back({l.account.GetString(), l.direction, l.amount});
        return totals;
    }
    long ParameterRows() { return Count(db, "Select Count(*) From SysCsTab Where Cs=2000"); }
};

TEST_F(VoucherSummaryTest, TopLevelAddsUpSubAccountsAndTheNextLevelListsThem) {
    Line("03", "0001", 1, "1001-01", 1, 100);
    Line("03", "0001", 2, "1001-02", 1, 50);
    Line("03", "0001", 3, "2001", -1, 150);
    Line("03", "0002", 1, "1001-10", 1, 7);
    Line("03", "0002", 2, "1001-02", -1, 7);
    EXPECT_EQ(Totals("", "03_000103_0002"),
              (std::vector<Total>{{"1001", 1, 157}, {"1001", -1, 7}, {"2001", -1, 150}}));
    // The segments below 1001 in numeric order: 01, 02, 10.
    EXPECT_EQ(Totals("1001", "03_000103_0002"),
              (std::vector<Total>{{"1001-01", 1, 100}, {"1001-02", 1, 50}, {"1001-02", -1, 7}, {"1001-10", 1, 7}}));
    EXPECT_EQ(ParameterRows(), 0);
}

TEST_F(VoucherSummaryTest, EachKeySelectsExactlyItsMonthAndNumber) {
    Line("01", "0001", 1, "1002", 1, 1);
    Line("02", "0001", 1, "1002", 1, 20);
    Line("02", "0002", 1, "1002", 1, 300);
    Line("03", "0001", 1, "1002", 1, 4000);
    EXPECT_EQ(Totals("", "01_000103_0001"), (std::vector<Total>{{"1002", 1, 4001}}));
    EXPECT_EQ(Totals("", "02_0002"), (std::vector<Total>{{"1002", 1, 300}}));
    // A piece shorter than a key is no key; nothing chosen gives nothing.
    EXPECT_EQ(Totals("", "02_000202_00"), (std::vector<Total>{{"1002", 1, 300}}));
    EXPECT_TRUE(Totals("", "").empty());
}

TEST_F(VoucherSummaryTest, NoParameterRowOutlivesAQueryAndLeftoversNeverCount) {
    Line("03", "0001", 1, "1002", 1, 10);
    // A row of the group that some other program left behind chooses nothing.
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(2000,0,'0001','03')");
    EXPECT_TRUE(Totals("", "01_0001").empty());
    EXPECT_EQ(ParameterRows(), 1);
    Exec("Delete From SysCsTab Where Cs=2000");
    // A query that fails leaves nothing either.
    Exec("Drop Table P0");
    CVoucherLineArray lines;
    EXPECT_THROW(CollectAccountTotals("", "03_0001", lines, &db), CDaoException);
    EXPECT_EQ(ParameterRows(), 0);
}

TEST_F(VoucherSummaryTest, NamesSubAccountsAndAmountTexts) {
    CStringArray codes, names;
    codes.Add("1001-02");
    codes.Add("9999");
    codes.Add("1001");
    LoadAccountNames(codes, names, &db);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], CString("名1001-02"));
    EXPECT_TRUE(names[1].IsEmpty());
    EXPECT_EQ(names[2], CString("名1001"));
    EXPECT_TRUE(HasSubAccounts("1001", &db));
    EXPECT_FALSE(HasSubAccounts("1002", &db));
    EXPECT_FALSE(HasSubAccounts("100", &db));

    EXPECT_EQ(FormatSummaryAmount(1234567.891), CString("1234567.89"));
    EXPECT_EQ(FormatSummaryAmount(12.5), CString("12.5"));
    EXPECT_TRUE(FormatSummaryAmount(0.004).IsEmpty());
    EXPECT_TRUE(FormatSummaryDifference(100, 100.0005).IsEmpty());
    // A difference that rounds to zero is shown without a number.
    EXPECT_EQ(FormatSummaryDifference(100.002, 100), CString("借-贷="));
    EXPECT_EQ(FormatSummaryDifference(90, 100), CString("借-贷=-10.00"));
}

}  // namespace
