// The comparison of the stock ledger with the general ledger, in both modes,
// on a year file with the ledger's and the inventory's tables.
#include <gtest/gtest.h>

#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/reports/StockLedgerComparison.h"
#include "platform/dao/SqlText.h"

namespace {

using vx::inventory::CompareStockWithLedger;
using vx::inventory::CStockLedgerRow;

class StockLedgerComparisonTest : public inventorytest::InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeLedger();
        MakeInventory();
        inventory.ledger = true;
        // Stock account 1211 holds class A in two warehouses, 1212 class B.
        Link("01", "A", "1211");
        Link("02", "A", "1211");
        Link("01", "B", "1212");
    }
    void Link(const char* cno, const char* kno, const char* account) {
        db.Execute("Insert Into ZWCH(CNO,KNO,ZNO0,TaxRate) Values('" + CString(cno) + "'," + SqlQuote(kno) + ",'" +
                   account + "',0)");
    }
    void Voucher(const char* tt, const char* cer) {
        Exec(std::string("Insert Into CERDIR(T,CER,OPP,OPN,PN,TT) Values('2024") + tt + "01','" + cer +
             "','001','',0,'" + tt + "')");
    }
    void Ledger(const char* tt, const char* cer, const char* account, int f, double my) {
        Exec(std::string("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT) Values('2024") + tt + "01','" + cer + "',1,'" +
             account + "'," + std::to_string(f) + "," + std::to_string(my) + ",0,'','" + tt + "')");
    }
    // A stock line; an empty gno with an empty kind is an opening line.
    void Stock(const char* yw, const char* gno, const char* tt, const char* cer, const char* cno, const char* kno,
               int f, double my) {
        Exec(std::string("Insert Into P3(YW,GNO,PTT,PT,TT,CER,CNO,KNO,F,NU,MY) Values('") + yw + "','" + gno +
             "','" + tt + "','2024" + (*tt ? tt : "01") + "01','" + tt + "','" + cer + "','" + cno + "'," + SqlQuote(kno).GetString() +
             "," + std::to_string(f) + ",1," + std::to_string(my) + ")");
    }
    std::vector<CStockLedgerRow> Compare(int mode, int month) {
        std::vector<CStockLedgerRow> rows;
        const int count = CompareStockWithLedger(mode, month, "", rows, &db);
        EXPECT_EQ(count, static_cast<int>(rows.size()));
        return rows;
    }
};

TEST_F(StockLedgerComparisonTest, VoucherModeMarksEachVoucherByAccount) {
    // 0001 touches no stock account and has no stock lines: no row.
    Voucher("02", "0001");
    Ledger("02", "0001", "1001", 1, 50);
    // 0002 agrees per account within 0.001.
    Voucher("02", "0002");
    Ledger("02", "0002", "1211", 1, 100.0005);
    Ledger("02", "0002", "1001", -1, 100);
    Stock("0", "000001", "02", "0002", "01", "A-1", 1, 100);
    // 0003: the totals agree, but 1211 and 1212 are each 0.002 apart.
    Voucher("02", "0003");
    Ledger("02", "0003", "1211", 1, 40.002);
    Ledger("02", "0003", "1212", 1, 19.998);
    Stock("0", "000002", "02", "0003", "01", "A-2", 1, 40);
    Stock("0", "000002", "02", "0003", "01", "B-1", 1, 20);
    // 0004 has its stock line on an account the ledger side lacks; a voucher of another month is not read.
    Voucher("02", "0004");
    Stock("5", "000003", "02", "0004", "02", "A-1", -1, 7);
    Voucher("03", "0001");
    Ledger("03", "0001", "1211", 1, 9);

    const auto rows = Compare(1, 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text[1], CString("0002"));
    EXPECT_EQ(rows[0].text[2], CString("√"));
    EXPECT_NEAR(rows[0].number[0], 100.0005, 1e-9);
    EXPECT_NEAR(rows[0].number[1], 100, 1e-9);
    EXPECT_EQ(rows[1].text[0], CString("02"));
    EXPECT_EQ(rows[1].text[1], CString("0003"));
    EXPECT_EQ(rows[1].text[2], CString("×"));
    EXPECT_NEAR(rows[1].number[2], 0, 1e-9);
    EXPECT_EQ(rows[2].text[1], CString("0004"));
    EXPECT_EQ(rows[2].text[2], CString("×"));
    EXPECT_NEAR(rows[2].number[1], -7, 1e-9);
    EXPECT_NEAR(rows[2].number[2], 7, 1e-9);
}

TEST_F(StockLedgerComparisonTest, BalanceModeGroupsTheLinksOfOneAccount) {
    Ledger("00", "", "1211", 1, 300);  // the account's opening in the ledger
    Ledger("02", "0001", "1211", 1, 60);
    Ledger("04", "0001", "1211", 1, 1000);  // after the month: not counted
    Stock("", "", "", "", "01", "A-1", 1, 200);  // opening line, counted without a voucher
    Stock("0", "000001", "02", "0001", "01", "A-1", 1, 50);
    Stock("0", "000002", "02", "0001", "02", "A-1", 1, 10);
    Stock("0", "000003", "", "", "02", "A-1", 1, 999);  // no voucher yet: not counted
    Stock("0", "000004", "02", "0002", "01", "B", 1, 5);  // on the link's own code: not below it

    const auto rows = Compare(0, 3);
    ASSERT_EQ(rows.size(), 2u);  // 1212 has neither a balance nor matching stock
    EXPECT_EQ(rows[0].text[0], CString("1211"));
    EXPECT_EQ(rows[0].text[1], CString("01"));
    EXPECT_EQ(rows[0].text[2], CString("A"));
    EXPECT_NEAR(rows[0].number[0], 360, 1e-9);
    EXPECT_NEAR(rows[0].number[1], 250, 1e-9);
    EXPECT_NEAR(rows[0].number[2], 100, 1e-9);  // 360 against 250 + 10
    EXPECT_EQ(rows[1].text[0], CString(""));
    EXPECT_EQ(rows[1].text[1], CString("02"));
    EXPECT_NEAR(rows[1].number[0], 0, 1e-9);
    EXPECT_NEAR(rows[1].number[1], 10, 1e-9);
    EXPECT_NEAR(rows[1].number[2], 0, 1e-9);
}

TEST_F(StockLedgerComparisonTest, CodesHoldingQuotesOrPatternsSelectOnlyThemselves) {
    Link("01", "C'*", "1213");
    Stock("0", "000001", "02", "0001", "01", "C'*-1", 1, 8);
    Stock("0", "000002", "02", "0001", "01", "CX-1", 1, 900);
    const auto rows = Compare(0, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text[2], CString("C'*"));
    EXPECT_NEAR(rows[0].number[1], 8, 1e-9);
}

}  // namespace
