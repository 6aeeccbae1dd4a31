// Opening balances: read, sum over sub-accounts, and a write that replaces
// the account's and its parent's rows or refuses without losing anything.
#include <gtest/gtest.h>

#include "core/db/QxDataArray.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/OpeningBalance.h"

using namespace ledgertest;

namespace {

// Writes opening balances through COpeningBalance into a new ledger and checks the resulting P0
// rows by SQL as well as through Read and SumSubAccounts. An opening row is a P0 row whose CER is
// blank, and the sign passed to Write gives its direction. The tests follow a row through
// replacement, removal and summing, and through a refusal that must leave the old row in place.
class OpeningBalanceTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
    }
    // The code is pasted into the SQL as it stands, so a caller must double an apostrophe itself:
    // 10'1 is asked for as 10''1.
    long Rows(const char* code) {
        return Count(db, std::string("Select Count(*) From P0 Where KNO='") + code + "' And strcomp(CER,'    ',0)=0");
    }
    COpeningBalance balance;
};

TEST_F(OpeningBalanceTest, WriteReadAndZeroDeletes) {
    // The amount is stored to two decimals, 250.256 becoming 250.26, and Read returns the
    // direction (-1 here) or 0 when there is no row.
    ASSERT_EQ(balance.Write("1001", -1, 0, 250.256, &db), 1);
    COpeningBalance read;
    EXPECT_EQ(balance.Read("1001", "0", read, &db), -1);
    EXPECT_DOUBLE_EQ(read.m_dAmount, 250.26);
    EXPECT_EQ(Text(db, "Select Trim(MRY)+'|'+Trim(OPNO)+'|'+T+'|'+TT+'|'+MK From P0"),
              CString("期 初 余 额|001|20240101|01|4"));
    ASSERT_EQ(balance.Write("1001", 1, 0, 0, &db), 1);
    EXPECT_EQ(Rows("1001"), 0);
    EXPECT_EQ(balance.Read("1001", "0", read, &db), 0);
    // The previous year's file beside the open one.
    session.previous = true;
    balance.Write("1002", 1, 2.5, 10, &db);
    EXPECT_EQ(Text(db, "Select Trim(MRY) From P0 Where KNO='1002'"), CString("上 年 结 转"));
    EXPECT_EQ(Text(db, "Select Str(NU) From P0 Where KNO='1002'"), CString(" 2.5"));
}

TEST_F(OpeningBalanceTest, AChildsBalanceRemovesItsParentsRow) {
    balance.Write("1001", 1, 0, 100, &db);
    balance.Write("1001-01", 1, 0, 40, &db);
    EXPECT_EQ(Rows("1001"), 0);
    EXPECT_EQ(Rows("1001-01"), 1);
    balance.Write("1001-01", 1, 0, 45, &db);
    EXPECT_EQ(Rows("1001-01"), 1);
    // A text with an apostrophe reaches the row whole.
    balance.Write("10'1", 1, 0, 1, &db);
    EXPECT_EQ(Rows("10''1"), 1);
}

TEST_F(OpeningBalanceTest, UnsetBusinessMonthsRefuseBeforeDeletingAnything) {
    balance.Write("1001", 1, 0, 100, &db);
    Exec("Delete From SysCsTab Where Cs=4");
    // The 0 reports the refusal, and the earlier 100 must still be there, so the months have to be
    // checked before the old row is deleted.
    EXPECT_EQ(balance.Write("1001", 1, 0, 200, &db), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where KNO='1001' And MY=100"), 1);
}

TEST_F(OpeningBalanceTest, SumsGoToTheFirstAncestorInTheList) {
    balance.Write("1001-01", 1, 3, 30, &db);
    balance.Write("1001-02", -1, 1, 10, &db);
    balance.Write("1003", 1, 0, 99, &db);
    // 10010 begins with 1001 but has no hyphen after it, so it is no sub-account and its 7 must
    // stay out.
    balance.Write("10010", 1, 0, 7, &db);
    // This row carries a voucher number, so its 500 is not an opening balance.
    Exec("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('20240110','0001','1001-01',1,500,0,'0','01')");
    CQxDataArray accounts;
    CZwSubt a(1);
    a.KNO() = "1001";
    a.FZ() = "1";
    accounts.Add(a);
    a.KNO() = "1002";
    a.FZ() = "0";
    accounts.Add(a);
    COpeningBalanceArray sums;
    balance.SumSubAccounts("", accounts, sums, &db);
    ASSERT_EQ(sums.GetSize(), 2);
    // Signed sums: 30 - 10 = 20 for the amount and 3 - 1 = 2 for the quantity.
    EXPECT_DOUBLE_EQ(sums[0].m_dAmount, 20);
    EXPECT_DOUBLE_EQ(sums[0].m_dQuantity, 2);
    EXPECT_DOUBLE_EQ(sums[1].m_dAmount, 0);
    COpeningBalanceArray only;
    balance.SumSubAccounts("1001-02", accounts, only, &db);
    EXPECT_DOUBLE_EQ(only[0].m_dAmount, -10);
}

}  // namespace
