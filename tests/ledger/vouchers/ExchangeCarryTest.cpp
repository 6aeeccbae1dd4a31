/*
 * Checks the voucher lines that carry exchange differences at a month's end. Each test writes P0
 * lines in home and foreign amounts, builds the lines for March and compares them in order with
 * the expected ones. An account's difference is its foreign balance at the month's rate less its
 * home balance; the counter account 6603 takes the net sum. The fixture also records the progress
 * calls made while building.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/ExchangeCarry.h"

using namespace ledgertest;

namespace {

struct Expected {
    const char* summary;
    const char* account;
    int direction;
    double amount;
};

class ExchangeCarryTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        // Two dollar accounts, a dollar account with a sub-account, the gain and loss account.
        Exec("Insert Into Subt(KNO,NA,OP,FZ,FZN) Values('1002-01','美元户甲','0','2','0001')");
        Exec("Insert Into Subt(KNO,NA,OP,FZ,FZN) Values('1002-02','美元户乙','0','2','0001')");
        Exec("Insert Into Subt(KNO,NA,OP,FZ,FZN) Values('1003','外币','0','2','0001')");
        Exec("Insert Into Subt(KNO,NA,OP,FZ,FZN) Values('1003-01','外币甲','0','0','')");
        Exec("Insert Into Subt(KNO,NA,OP,FZ,FZN) Values('6603','汇兑损益','0','0','')");
        Exec("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','6603')");
        // A rate row holds a number of foreign units and their home value, so 100 and 690 mean
        // 6.90. March uses the latest row up to its end, 7.00 from 20 March; the 8.00 of April
        // must not be taken.
        Exec("Insert Into Wbr Values('0001','20240101',100,690)");
        Exec("Insert Into Wbr Values('0001','20240320',100,700)");
        Exec("Insert Into Wbr Values('0001','20240401',100,800)");
    }
    // One P0 line: month, account, direction, home amount, foreign amount, state.
    void Line(const char* month, const char* account, int f, double my, double nu, const char* mk = "4") {
        CString sql;
        sql.Format("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,OPNO,LY,bz,F,MY,NU) "
                   "Values('2024%s10','%s','0001','%s',1,'x','%s','001','0','0',%d,%.6f,%.6f)",
                   month, month, mk, account, f, my, nu);
        db.Execute(sql);
    }
    CVoucherLineArray Build(const char* month = "03") {
        CVoucherLineArray lines;
        // The steps pile up over several calls of Build within one test, so a test that checks
        // them builds once.
        CExchangeCarry(&db).BuildExchangeLines(month, lines, [this](int done, int total) {
            steps.push_back(std::to_string(done) + "/" + std::to_string(total));
        });
        return lines;
    }
    static void ExpectLines(const CVoucherLineArray& lines, std::initializer_list<Expected> expected) {
        ASSERT_EQ(lines.GetSize(), static_cast<INT_PTR>(expected.size()));
        INT_PTR i = 0;
        for (const Expected& e : expected) {
            EXPECT_EQ(lines[i].summary, CString(e.summary)) << i;
            EXPECT_EQ(lines[i].account, CString(e.account)) << i;
            EXPECT_EQ(lines[i].direction, e.direction) << i;
            EXPECT_NEAR(lines[i].amount, e.amount, 1e-9) << i;
            EXPECT_EQ(lines[i].quantity, 0) << i;
            ++i;
        }
    }
    std::vector<std::string> steps;
};

TEST_F(ExchangeCarryTest, GainsOnOneCurrencyGiveOneCounterCredit) {
    Line("01", "1002-01", 1, 690, 100);   // worth 700 at the March rate: +10
    Line("03", "1002-02", 1, 65, 10);     // +5
    Line("03", "1002-02", 1, 1000, 100, "0");  // unreviewed: ignored
    Line("04", "1002-01", 1, 5000, 10);   // a later month: ignored
    Line("03", "1003", 1, 100, 100);      // an account with a sub-account: skipped
    // 100 dollars are worth 700 against 690 booked, and 10 are worth 70 against 65. The gains of
    // 10 and 5 debit the accounts, and one credit of 15 goes to the counter account.
    ExpectLines(Build(), {{"转出3月份汇兑收益", "1002-01", 1, 10},
                          {"转出3月份汇兑收益", "1002-02", 1, 5},
                          {"转入3月份汇兑收益", "6603", -1, 15}});
    // Account 1003 yields no line but counts in the total of three, and the first call comes
    // before any account is done.
    EXPECT_EQ(steps, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
}

TEST_F(ExchangeCarryTest, LossesCancellingGainsLeaveNoCounterLine) {
    Line("02", "1002-01", 1, 690, 100);  // +10
    Line("03", "1002-02", 1, 80, 10);    // -10
    // The two differences add up to zero, and a counter line of zero is left out.
    ExpectLines(Build(), {{"转出3月份汇兑收益", "1002-01", 1, 10}, {"转出3月份汇兑损失", "1002-02", -1, 10}});

    Exec("Delete From P0");
    Line("03", "1002-02", -1, 50, 10);  // a credit balance of 10 dollars booked at 5: a loss of 20
    // The balance is -50 at home and -10 dollars, worth -70, so the difference is -20. For a net
    // loss the counter debit comes first, keeping debits ahead of credits.
    ExpectLines(Build(), {{"转入3月份汇兑损失", "6603", 1, 20}, {"转出3月份汇兑损失", "1002-02", -1, 20}});
}

TEST_F(ExchangeCarryTest, AccountLineWithoutUsableCounterAccount) {
    Line("03", "1002-01", 1, 690, 100);
    Line("03", "1002-02", 1, 70, 10);  // no difference at 7.00
    // Without a usable counter account the account's own line is still built; just the counter
    // line is missing.
    Exec("Update Wbt Set HO='66'");    // not an account
    ExpectLines(Build(), {{"转出3月份汇兑收益", "1002-01", 1, 10}});
    Exec("Delete From Wbt");
    ExpectLines(Build(), {{"转出3月份汇兑收益", "1002-01", 1, 10}});
    // The April rate remains but lies after the month, so there is no rate to work with and no
    // line at all.
    Exec("Delete From Wbr Where T<='20240331'");  // no rate at the month end
    EXPECT_EQ(Build().GetSize(), 0);
}

TEST_F(ExchangeCarryTest, NoForeignAccountGivesNoLineAndNoProgress) {
    Exec("Update Subt Set FZ='0'");
    EXPECT_EQ(Build().GetSize(), 0);
    EXPECT_TRUE(steps.empty());
}

TEST_F(ExchangeCarryTest, DifferencesAreCentsSoTheVoucherBalances) {
    Exec("Delete From Wbr");
    // 1.0015 at 20/3 is 6.6767, rounded to 6.68 per account. The counter line must be the sum of
    // the rounded amounts, 13.36; rounding the unrounded sum, 13.3533, would give 13.35 and leave
    // the voucher a cent off.
    Exec("Insert Into Wbr Values('0001','20240301',3,20)");  // 6.666...
    Line("03", "1002-01", 1, 0, 1.0015);
    Line("03", "1002-02", 1, 0, 1.0015);
    const CVoucherLineArray lines = Build();
    ASSERT_EQ(lines.GetSize(), 3);
    EXPECT_NEAR(lines[0].amount, 6.68, 1e-9);
    EXPECT_NEAR(lines[2].amount, lines[0].amount + lines[1].amount, 1e-9);
}

}  // namespace
