// Currencies and rates: guarded inserts, the cascade of a changed code, the
// refused deletion, the rate at a date and the two-decimal amounts.
#include <gtest/gtest.h>

#include "ledger/accounts/Currencies.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/ZwSubt.h"

using namespace ledgertest;

namespace {

class CurrenciesTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        CZwSubt().CreateTable("XM", &db);
        for (const char* code : {"0001", "0003"}) {
            CCurrencyRecord c;
            c.WNO = code;
            c.NA = code == std::string("0001") ? "美元" : "日元";
            ASSERT_TRUE(InsertCurrency(c, &db));
        }
        Rate("0001", "20240101", 100, 710);
        Rate("0001", "20240301", 100, 720);
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1002','银行',1,'0','0','')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1002-01','美元户',2,'0','2','0001')");
        Exec("Insert Into XM(KNO,NA,CLAS,OP,FZ,FZN) Values('2','日元户',1,'0','2','0003')");
    }
    void Rate(const char* code, const char* date, double foreign, double home) {
        CRateRecord r;
        r.T = date;
        r.MY1 = foreign;
        r.MY2 = home;
        ASSERT_TRUE(InsertRate(code, r, &db));
    }
    // WBT, WBR and the currency columns of both account tables.
    std::string Snapshot() {
        CCurrencyRecordArray list;
        LoadCurrencies(list, &db);
        std::string out;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            CRateRecordArray rates;
            LoadRates(list[i].WNO, rates, &db);
            out += list[i].WNO.str() + ":" + std::to_string(rates.GetSize()) + " ";
        }
        out += Text(db, "Select Trim(FZN) From Subt Where KNO='1002-01'").str() + " ";
        return out + Text(db, "Select Trim(FZN) From XM").str();
    }
};

TEST_F(CurrenciesTest, RenamingOntoAnExistingCodeChangesNothingAndAFreeCodeMovesEverything) {
    const std::string before = Snapshot();
    CCurrencyRecord c;
    c.WNO = "0003";
    c.NA = "美元";
    EXPECT_FALSE(UpdateCurrency("0001", c, &db));
    EXPECT_EQ(Snapshot(), before);
    c.WNO = "0005";
    EXPECT_TRUE(UpdateCurrency("0001", c, &db));
    EXPECT_EQ(Snapshot(), "0003:0 0005:2 0005 0003");
    // A name or account alone runs no cascade: the rates stay under the code.
    c.NA = "US'D";
    c.HO = "1002-01";
    EXPECT_TRUE(UpdateCurrency("0005", c, &db));
    CString name, account;
    EXPECT_TRUE(GetCurrencyInfo("0005", name, account, &db));
    EXPECT_EQ(name, CString("US'D"));
    EXPECT_EQ(account, CString("1002-01"));
    c.NA = "一个太长的货币名称";  // more than 10 characters: refused, not reported as stored
    EXPECT_FALSE(UpdateCurrency("0005", c, &db));
    EXPECT_TRUE(GetCurrencyInfo("0005", name, account, &db));
    EXPECT_EQ(name, CString("US'D"));
}

TEST_F(CurrenciesTest, DuplicatesAreRefusedAndUsedCurrenciesStay) {
    CCurrencyRecord c;
    c.WNO = "0001";
    c.NA = "重复";
    EXPECT_FALSE(InsertCurrency(c, &db));
    CRateRecord r;
    r.T = "20240101";
    r.MY1 = 1;
    r.MY2 = 7;
    EXPECT_FALSE(InsertRate("0001", r, &db));
    EXPECT_EQ(Count(db, "Select Count(*) From Wbr Where WNO='0001'"), 2);
    EXPECT_EQ(GetNextCurrencyCode(&db), 4);
    EXPECT_FALSE(DeleteCurrency("0001", &db));  // a ledger account uses it
    EXPECT_FALSE(DeleteCurrency("0003", &db));  // a cashier account uses it
    Exec("Update Subt Set FZN='' Where KNO='1002-01'");
    EXPECT_TRUE(DeleteCurrency("0001", &db));
    EXPECT_EQ(Count(db, "Select Count(*) From Wbr"), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From Wbt"), 1);
    CCurrencyRecordArray list;
    LoadCurrencies(list, &db);
    EXPECT_EQ(FindCurrencyIndex("0003", list), 0);
    EXPECT_EQ(FindCurrencyIndex("0009", list), 0);
}

TEST_F(CurrenciesTest, RateAtADateIsTheLatestOnOrBeforeIt) {
    const struct {
        const char* date;
        double rate;
    } cases[] = {{"20240215", 7.1}, {"20231231", 0}, {"20240301", 7.2}, {"20241231", 7.2}, {"20240101", 7.1}};
    for (const auto& c : cases) EXPECT_NEAR(GetRateAtDate(c.date, "1002-01", &db, 1), c.rate, 1e-9) << c.date;
    EXPECT_EQ(GetRateAtDate("20240215", "1002", &db, 1), 0);  // a parent
    EXPECT_EQ(GetRateAtDate("20240215", "", &db, 1), 0);
    Exec("Update Subt Set FZ='1' Where KNO='1002-01'");
    EXPECT_EQ(GetRateAtDate("20240215", "1002-01", &db, 1), 0);  // not a currency account
    EXPECT_EQ(GetRateAtDate("20240215", "2", &db, 0), 0);         // the yen has no rate
    Rate("0003", "20240101", 0, 5);
    EXPECT_EQ(GetRateAtDate("20240215", "2", &db, 0), 0);  // a foreign amount of 0
}

TEST_F(CurrenciesTest, AmountsAreStoredWithTwoDecimalsAndCopiesSkipRates) {
    Rate("0003", "20240101", 100, 725.3456);
    CRateRecordArray rates;
    EXPECT_EQ(LoadRates("0003", rates, &db), 1);
    EXPECT_DOUBLE_EQ(rates[0].MY2, 725.35);
    EXPECT_EQ(FindRateIndex("20240101", rates), 0);
    EXPECT_EQ(LoadRates("", rates, &db), 0);
    DeleteRate("0003", "20240101", &db);
    EXPECT_EQ(Count(db, "Select Count(*) From Wbr Where WNO='0003'"), 0);

    vxtest::TempDir other;
    CDaoDatabase target;
    target.Create(other.file("2025.zpf").c_str());
    target.Execute("CREATE TABLE WBT(WNO CHAR(4),NA CHAR(10),HO CHAR(25))");
    target.Execute("CREATE TABLE WBR(WNO CHAR(4),T CHAR(8),MY1 DOUBLE,MY2 DOUBLE)");
    CopyCurrency("0001", &target, &db);
    CopyCurrency("0001", &target, &db);
    CopyCurrency("0009", &target, &db);
    EXPECT_EQ(Count(target, "Select Count(*) From Wbt"), 1);
    EXPECT_EQ(Count(target, "Select Count(*) From Wbr"), 0);
    target.Close();
}

}  // namespace

namespace {

TEST_F(CurrenciesTest, ReplacingARateNeverDoublesADateAndKeepsTheOldOneOnRefusal) {
    CRateRecord r;
    r.T = "20240301";
    r.MY1 = 100;
    r.MY2 = 730;
    EXPECT_FALSE(ReplaceRate("0001", "20240101", r, &db));  // the new date has a rate
    EXPECT_EQ(Count(db, "Select Count(*) From Wbr Where WNO='0001' And T='20240101' And MY2=710"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From Wbr Where WNO='0001' And T='20240301' And MY2=720"), 1);
    EXPECT_TRUE(ReplaceRate("0001", "20240301", r, &db));  // the same date: new amounts
    r.T = "20240201";
    EXPECT_TRUE(ReplaceRate("0001", "20240101", r, &db));  // a free date: moved
    CRateRecordArray rates;
    LoadRates("0001", rates, &db);
    ASSERT_EQ(rates.GetSize(), 2);
    EXPECT_EQ(rates[0].T, CString("20240201"));
    EXPECT_EQ(rates[1].T, CString("20240301"));
    EXPECT_DOUBLE_EQ(rates[1].MY2, 730);
}

}  // namespace
