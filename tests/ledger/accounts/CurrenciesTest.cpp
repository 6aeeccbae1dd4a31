// Currencies and rates: guarded inserts, the cascade of a changed code, the
// refused deletion, the rate at a date and the two-decimal amounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        Fill();
    }
    // Currencies 0001 (two rates, a ledger account) and 0003 (a cashier account).
    void Fill() {
        for (const char* table : {"Wbt", "Wbr", "Subt", "XM"}) Exec(std::string("Delete From ") + table);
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
    CCurrencyRecordArray shown;
    LoadCurrencies(shown, &db);
    ASSERT_EQ(shown.GetSize(), 2);
    CString refusal;
    EXPECT_FALSE(DeleteCurrency(shown[0], &db, &refusal));  // a ledger account uses it
    EXPECT_FALSE(DeleteCurrency(shown[1], &db, &refusal));  // a cashier account uses it
    EXPECT_TRUE(refusal.IsEmpty());                          // silently
    Exec("Update Subt Set FZN='' Where KNO='1002-01'");
    EXPECT_TRUE(DeleteCurrency(shown[0], &db));
    EXPECT_EQ(Count(db, "Select Count(*) From Wbr"), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From Wbt"), 1);
    CCurrencyRecordArray list;
    LoadCurrencies(list, &db);
    EXPECT_EQ(FindCurrencyIndex("0003", list), 0);
    EXPECT_EQ(FindCurrencyIndex("0009", list), 0);
}

// The refusal of a change for that of a deletion.
CString Saving(const char* deleting) {
    CString text = deleting;
    text.Replace("没有删除", "没有保存");
    return text;
}

// The lists showed currency 0003 (日元, no account) and the 0001 rate of
// 20240301 (100 = 720); another workstation changed the file before the
// deletion or change: only what the list showed is deleted or changed, and
// the inquiry of the accounts is made with the deletion.
TEST_F(CurrenciesTest, DeletionsActOnlyOnWhatTheListShowed) {
    struct Case {
        const char* what;
        std::vector<const char*> meanwhile;
        const char* currencyRefusal;  // empty with the currency deleted, "-" when left silently
        const char* rateRefusal;      // empty with the rate deleted
    };
    const char* const kChanged = "外币0003在目录读出之后已被修改，没有删除，请刷新目录！";
    const char* const kGone = "外币0003在目录读出之后已被删除，请刷新目录！";
    const char* const kRateChanged = "外币0001的20240301汇率在目录读出之后已被修改，没有删除，请刷新目录！";
    const char* const kRateGone = "外币0001的20240301汇率在目录读出之后已被删除，请刷新目录！";
    const Case cases[] = {
        {"unchanged", {"Delete From XM"}, "", ""},
        {"used meanwhile", {}, "-", ""},
        {"renamed", {"Delete From XM", "Update Wbt Set NA='円' Where WNO='0003'"}, kChanged, ""},
        {"account set", {"Delete From XM", "Update Wbt Set HO='6603' Where WNO='0003'"}, kChanged, ""},
        {"rate changed", {"Delete From XM", "Update Wbr Set MY2=725 Where T='20240301'"}, "", kRateChanged},
        {"deleted", {"Delete From XM", "Delete From Wbt Where WNO='0003'", "Delete From Wbr Where T='20240301'"},
         kGone, kRateGone},
        {"made anew",
         {"Delete From XM", "Delete From Wbt Where WNO='0003'", "Insert Into Wbt(WNO,NA,HO) Values('0003','港币','')",
          "Delete From Wbr Where T='20240301'", "Insert Into Wbr(WNO,T,MY1,MY2) Values('0001','20240301',100,99)"},
         kChanged, kRateChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill();
        CCurrencyRecordArray currencies;
        CRateRecordArray rates;
        LoadCurrencies(currencies, &db);
        LoadRates("0001", rates, &db);
        ASSERT_EQ(currencies[1].WNO, CString("0003"));
        ASSERT_EQ(rates[1].T, CString("20240301"));
        for (const char* sql : c.meanwhile) Exec(sql);
        const long before = Count(db, "Select Count(*) From Wbt Where WNO='0003'");
        // A change from the lists is refused the same way, and writes what was shown when it is not.
        CString refusal = "x";
        const bool stale = *c.currencyRefusal && std::string(c.currencyRefusal) != "-";
        EXPECT_EQ(UpdateCurrency("0003", currencies[1], &db, &currencies[1], &refusal), !stale);
        EXPECT_EQ(refusal, Saving(stale ? c.currencyRefusal : ""));
        EXPECT_EQ(ReplaceRate("0001", "20240301", rates[1], &db, &rates[1], &refusal), !*c.rateRefusal);
        EXPECT_EQ(refusal, Saving(c.rateRefusal));
        EXPECT_EQ(DeleteCurrency(currencies[1], &db, &refusal), !*c.currencyRefusal);
        EXPECT_EQ(refusal, CString(std::string(c.currencyRefusal) == "-" ? "" : c.currencyRefusal));
        EXPECT_EQ(Count(db, "Select Count(*) From Wbt Where WNO='0003'"), *c.currencyRefusal ? before : 0);
        const long rateBefore = Count(db, "Select Count(*) From Wbr Where WNO='0001' And T='20240301'");
        EXPECT_EQ(DeleteRate("0001", rates[1], &db, &refusal), !*c.rateRefusal);
        EXPECT_EQ(refusal, CString(c.rateRefusal));
        EXPECT_EQ(Count(db, "Select Count(*) From Wbr Where WNO='0001' And T='20240301'"), *c.rateRefusal ? rateBefore : 0);
        EXPECT_EQ(Count(db, "Select Count(*) From Wbr Where WNO='0001' And T='20240101'"), 1);
    }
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
    EXPECT_TRUE(DeleteRate("0003", rates[0], &db));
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
