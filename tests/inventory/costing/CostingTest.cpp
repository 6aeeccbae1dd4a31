// Issue costing per transaction (average, first in first out, last in first
// out), the month's weighted average with its write-back and save, opening
// balances and the year's carry-forward, on worked cases.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/db/QxDataArray.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/costing/IssueCosting.h"
#include "inventory/costing/StockLedger.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/SqlText.h"

using namespace inventorytest;
using namespace vx::inventory;

namespace {

// One P3 row (an empty kind and number: an opening row).
struct Row {
    const char* yw;
    const char* gno;
    const char* pt;
    int rn;
    int f;
    double nu;
    double my;
    const char* kno = "1-01";
    const char* cno = "01";
};

class CostingTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
    }
    void Rows(std::initializer_list<Row> rows) { Rows(db, rows); }
    static void Rows(CDaoDatabase& file, std::initializer_list<Row> rows) {
        for (const Row& r : rows) {
            CString sql;
            sql.Format("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) Values('%s','%s','%.2s','%s',%d,%d,%f,%f,'%s',"
                       "'%s',0)",
                       r.yw, r.gno, r.pt + 4, r.pt, r.rn, r.f, r.nu, r.my, r.cno, r.kno);
            file.Execute(sql);
        }
    }
    double Cost(int method, double issue, int kind = 1, const char* number = "", const char* date = "20240630",
                double otherQuantity = 0, double otherAmount = 0) {
        inventory.parameters.Set(12, method);
        double unit = -1;
        GetIssueUnitCost(issue, unit, otherQuantity, otherAmount, kind, number, date, "01", "1-01", &db);
        return unit;
    }
    // The save of a sheet computed just before, by operator 001.
    CString SaveFresh(const char* month, const std::vector<CMonthCost>& costs) {
        CCostSheetBasis sheet;
        ComputeCostSheet(month, 0, sheet, &db);
        return SaveCheckedMonthCosts(month, costs, "001", &db, sheet);
    }
    double Amount(const char* yw, const char* gno, int rn = 1) {
        CString sql;
        sql.Format("Select Sum(MY) From P3 Where YW='%s' And GNO='%s' And RN=%d", yw, gno, rn);
        return QueryDouble(&db, sql);
    }
};

TEST_F(CostingTest, AveragePriceOfTheStockOrOfTheReceipts) {
    Rows({{"", "", "20240101", 1, 1, 3, 10}});
    EXPECT_DOUBLE_EQ(Cost(0, 1), 3.3333);
    EXPECT_DOUBLE_EQ(Cost(0, 7), 3.3333);
    inventory.parameters.Set(14, 2);
    EXPECT_DOUBLE_EQ(Cost(0, 1), 3.33);
    inventory.parameters.Set(14, 4);
    // No stock left: the receipts' average; issues and gains count in it by design.
    Exec("Delete From P3");
    Rows({{"0", "000001", "20240201", 1, 1, 4, 20}, {"0", "000002", "20240202", 1, 1, 6, 40},
          {"1", "000001", "20240203", 1, -1, 10, 60}});
    EXPECT_DOUBLE_EQ(Cost(0, 2), 6.0);
    EXPECT_DOUBLE_EQ(Cost(0, 2, 1, "", "20240101"), 0.0);  // nothing before
    double quantity = -1, amount = -1;
    GetStockOnHand(quantity, amount, 1, "", "20240630", "01", "1-01", &db);
    EXPECT_DOUBLE_EQ(quantity, 0.0);
    EXPECT_DOUBLE_EQ(amount, 0.0);
    // The sale being edited leaves its own line out.
    GetStockOnHand(quantity, amount, 1, "000001", "20240630", "01", "1-01", &db);
    EXPECT_DOUBLE_EQ(quantity, 10.0);
    EXPECT_DOUBLE_EQ(amount, 60.0);
    GetStockOnHand(quantity, amount, 1, "", "20240630", "01", "1-0'1", &db);
    EXPECT_DOUBLE_EQ(quantity, 0.0);
}

TEST_F(CostingTest, LayersTakenFirstInOrLastIn) {
    Rows({{"", "", "20240101", 1, 1, 5, 50}, {"0", "000001", "20240105", 1, 1, 5, 60},
          {"5", "000001", "20240106", 1, 1, 100, 1}});  // a gain: no layer
    struct Case {
        int method;
        double issue;
        double otherQuantity;
        double otherAmount;
        double unit;
    };
    const Case cases[] = {
        {1, 7, 0, 0, 74.0 / 7},    {2, 7, 0, 0, 80.0 / 7},  {1, 12, 0, 0, 134.0 / 12},
        {1, 0, 0, 0, 0},           {1, 3, 4, 40, 34.0 / 3},  // four of the first layer taken by other lines
        {2, 5, 0, 0, 12},          {1, 5, 0, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Cost(c.method, c.issue, 1, "", "20240630", c.otherQuantity, c.otherAmount), c.unit, 1e-9)
            << c.method << " " << c.issue;
    // An earlier sale took 5 by first in: the next issue starts in the second layer.
    Rows({{"1", "000001", "20240110", 1, -1, 5, 50}});
    EXPECT_NEAR(Cost(1, 2), 12.0, 1e-9);
    // Editing that sale: its own line is left out.
    EXPECT_NEAR(Cost(1, 5, 1, "000001"), 10.0, 1e-9);
    // No receipt before the date.
    inventory.parameters.Set(12, 1);
    double unit = -1;
    EXPECT_EQ(GetLayeredUnitCost(1, unit, 0, 0, 1, "", "20231231", "01", "1-01", &db), 0);
    EXPECT_EQ(unit, 0.0);
}

TEST_F(CostingTest, MonthAverageAndItsWriteBack) {
    Rows({{"", "", "20240101", 1, 1, 10, 100},
          {"0", "000001", "20240305", 1, 1, 10, 120},
          {"1", "000001", "20240306", 1, -1, 15, 0},
          {"0", "000002", "20240307", 1, 1, 3, 3, "2"}});  // receipts without issue
    std::vector<CCostSheetRow> rows;
    ASSERT_EQ(ComputeCostSheetRows("03", 0, rows, &db), 1);
    EXPECT_EQ(rows[0].text[0], "1-01");
    EXPECT_EQ(rows[0].text[1], "20.0000");
    EXPECT_EQ(rows[0].text[2], "11.000000");
    EXPECT_EQ(rows[0].text[3], "220.00");
    EXPECT_EQ(rows[0].text[4], "15.0000");
    EXPECT_EQ(rows[0].text[6], "165.00");
    EXPECT_EQ(rows[0].text[7], "01");
    SaveMonthCosts("03", {{"01", "1-01", 11.0}}, "001", &db);
    EXPECT_DOUBLE_EQ(Amount("1", "000001"), 165.0);
    EXPECT_EQ(GetLastCostedMonth(&db), 3);
    EXPECT_EQ(Text("Select RTrim(CsVal) From SysCsTab Where Cs=6 And CsN=3"), "001");
    ASSERT_EQ(ComputeCostSheetRows("03", 1, rows, &db), 1);
    EXPECT_EQ(rows[0].text[6], "165.00");
    EXPECT_EQ(rows[0].text[5], "11.000000");

    // 77.00 for 3: the sheet's price 25.666667 is saved as 25.6667 and the issue of 2 as 51.33.
    // Reopened, the sheet shows the price it saved, not 51.33 / 2.
    Rows({{"0", "000003", "20240405", 1, 1, 3, 77, "1-02"}, {"1", "000003", "20240406", 1, -1, 2, 0, "1-02"}});
    ASSERT_EQ(ComputeCostSheetRows("04", 0, rows, &db), 1);
    EXPECT_EQ(rows[0].text[5], "25.666667");
    SaveMonthCosts("04", {{"01", "1-02", atof(rows[0].text[2].GetString())}}, "001", &db);
    ASSERT_EQ(ComputeCostSheetRows("04", 1, rows, &db), 1);
    EXPECT_EQ(rows[0].text[6], "51.33");
    EXPECT_EQ(rows[0].text[5], "25.666700");
}

TEST_F(CostingTest, RoundingLeftoverGoesToTheLastIssue) {
    Rows({{"0", "000001", "20240201", 1, 1, 3, 10},
          {"1", "000001", "20240202", 1, -1, 1, 0},
          {"3", "000001", "20240203", 2, -1, 1, 0},
          {"3", "000001", "20240203", 1, -1, 1, 0}});
    WriteMonthIssueCost("02", "01", "1-01", 10.0 / 3, &db);
    EXPECT_DOUBLE_EQ(Amount("1", "000001"), 3.33);
    EXPECT_DOUBLE_EQ(Amount("3", "000001", 1), 3.33);
    EXPECT_DOUBLE_EQ(Amount("3", "000001", 2), 3.34);
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(DJ) From P3 Where YW='1'"), 3.3333);
    // A price of 1/3: 3 units take 1.00 from the unrounded price.
    Exec("Delete From P3");
    Rows({{"0", "000001", "20240201", 1, 1, 9, 3}, {"1", "000001", "20240202", 1, -1, 3, 0}});
    WriteMonthIssueCost("02", "01", "1-01", 1.0 / 3, &db);
    EXPECT_DOUBLE_EQ(Amount("1", "000001"), 1.0);
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(DJ) From P3 Where YW='1'"), 0.3333);
}

// Three issues of one unit at a price ending in half a cent: the sheet shows
// three times the price rounded once, half away from zero (x.xx5 * 3 ends in
// .5 cent), from cents to near a thousand million, and the save stores lines
// that add up to it: two of them the price rounded, the last the rest, never
// the price rounded three times.
TEST_F(CostingTest, TheSavedIssueAmountIsTheOneTheSheetShowsAtEveryHalfCent) {
    // Goods i: four units received for four times the price, three sold in March on three lines.
    std::vector<long long> halfCents;  // the price in half cents, odd
    for (long long c = 0; c < 600; ++c) halfCents.push_back(2 * c + 1);
    for (long long c = 10000000; c < 10000300; ++c) halfCents.push_back(2 * c + 1);          // 100,000.00 on
    for (long long c = 49011014800; c < 49011014900; ++c) halfCents.push_back(2 * c + 1);  // 490,110,148.00 on
    for (long long c = 99999999700; c < 99999999800; ++c) halfCents.push_back(2 * c + 1);  // near a thousand million
    auto centsText = [](long long cents) { return FormatString("%lld.%02lld", cents / 100, cents % 100); };
    {
        CDaoTransaction transaction(&db);
        for (size_t i = 0; i < halfCents.size(); ++i) {
            const CString goods = FormatString("H%05d", static_cast<int>(i));
            const CString number = FormatString("%d", static_cast<int>(i) + 1);
            db.Execute("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) Values('0','000001','03','20240301'," +
                       number + ",1,4," + centsText(2 * halfCents[i]) + ",'01','" + goods + "',0)");
            for (int rn = 1; rn <= 3; ++rn)
                db.Execute("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) Values('1','" + number +
                           "','03','20240302'," + FormatString("%d", rn) + ",-1,1,0,'01','" + goods + "',0)");
        }
        transaction.Commit();
    }
    CCostSheetBasis sheet;
    ComputeCostSheet("03", 0, sheet, &db);
    ASSERT_EQ(sheet.rows.size(), halfCents.size());
    std::vector<CMonthCost> costs;
    // The sheet's price and amount as its page shows them and its save reads them back.
    for (const CCostSheetRow& row : sheet.rows)
        costs.push_back({row.text[7], row.text[0], TextToDouble(row.text[2]), TextToDouble(row.text[6])});
    const std::vector<CCostSheetRow> shown = sheet.rows;  // the save puts the saved sheet in its place
    ASSERT_EQ(SaveCheckedMonthCosts("03", costs, "001", &db, sheet), CString());
    std::vector<CCostSheetRow> saved;
    ASSERT_EQ(ComputeCostSheetRows("03", 1, saved, &db), static_cast<int>(halfCents.size()));
    // The new sheet, the stored lines and the saved sheet all read the same.
    int wrong = 0;
    for (size_t i = 0; i < halfCents.size(); ++i) {
        const long long price = (halfCents[i] + 1) / 2;  // cents, the half away from zero
        const CString expected = centsText((3 * halfCents[i] + 1) / 2);
        CP3Array lines;
        ReadP3RowsOf("Where YW='1' And KNO=" + SqlQuote(shown[i].text[0]), "Order By RN", lines, &db);
        const CString stored = FixedText(lines[0].MY + lines[1].MY + lines[2].MY, 2);
        const CString each = FixedText(lines[0].MY, 2) + " " + FixedText(lines[1].MY, 2) + " " + FixedText(lines[2].MY, 2);
        const CString rows = centsText(price) + " " + centsText(price) + " " + centsText(price - 1);
        if (shown[i].text[6] == expected && stored == expected && saved[i].text[6] == expected && each == rows) continue;
        if (++wrong <= 5)
            ADD_FAILURE() << "price " << shown[i].text[2].GetString() << ": shown " << shown[i].text[6].GetString()
                          << ", stored " << each.GetString() << ", shown when saved " << saved[i].text[6].GetString()
                          << ", expected " << expected.GetString() << " as " << rows.GetString();
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(CostingTest, NoStockInTheMonthTakesThePriceBroughtIn) {
    Rows({{"", "", "20240101", 1, 1, 4, 20},
          {"1", "000001", "20240115", 1, -1, 4, 20},
          {"0", "000001", "20240201", 1, 1, 2, 14},
          {"1", "000002", "20240202", 1, -1, 2, 0}});
    EXPECT_DOUBLE_EQ(SumGoodsToMonth("02", "01", "1-01", &db), 0.0);  // nothing brought in
    std::vector<CCostSheetRow> rows;
    ASSERT_EQ(ComputeCostSheetRows("02", 0, rows, &db), 1);
    EXPECT_EQ(rows[0].text[2], "7.000000");
    Exec("Update P3 Set NU=0 Where GNO='000001' And YW='0'");  // a receipt of no units
    ASSERT_EQ(ComputeCostSheetRows("02", 0, rows, &db), 1);
    EXPECT_EQ(rows[0].text[2], "0.000000");
    Exec("Delete From P3 Where YW='1' And GNO='000001'");  // 4 for 20 brought into February
    ASSERT_EQ(ComputeCostSheetRows("02", 0, rows, &db), 1);
    EXPECT_EQ(rows[0].text[2], "8.500000");
    EXPECT_DOUBLE_EQ(SumGoodsToMonth("02", "01", "1-01", &db), 5.0);
}

TEST_F(CostingTest, FailedSaveOfAMonthLeavesItUncosted) {
    Rows({{"0", "000001", "20240301", 1, 1, 3, 30}, {"1", "000001", "20240302", 1, -1, 1, 0}});
    const CString tooLong(std::string(201, '9').c_str());  // does not fit the month's row
    EXPECT_THROW(SaveMonthCosts("03", {{"01", "1-01", 10.0}, {"0'1", "2", 1.0}, {"01", "1'", 1.0}}, tooLong, &db),
                 CDaoException);
    EXPECT_DOUBLE_EQ(Amount("1", "000001"), 0.0);
    EXPECT_EQ(GetLastCostedMonth(&db), 0);
}

TEST_F(CostingTest, OpeningLayersSavedWithTheLedgersOpening) {
    MakeLedger();
    inventory.ledger = true;
    Exec("Insert Into Subt(KNO,NA,CLAS,OP) Values('1243','库存商品',1,'1')");
    CZwChRecord link;
    link.CNO = "01";
    link.KNO = "1";
    link.ZNO[0] = "1243";
    ASSERT_TRUE(link.Insert(&db));
    Rows({{"", "", "20240101", 1, 1, 2, 8, "1-02"}});
    CP3Array layers;
    CP3Record layer;
    layer.NU = 5;
    layer.MY = 50;
    layer.DJ = 10;
    layers.Add(layer);
    layers.Add(CP3Record());  // 0 and 0.00: dropped
    layer.NU = 1;
    layer.MY = 12;
    layers.Add(layer);
    SaveGoodsOpening("01", "1-01", layers, &db);
    EXPECT_EQ(layers.GetSize(), 2);
    EXPECT_EQ(Count("Select Count(*) From P3 Where KNO='1-01' And GNO='' And MRY='期 初 余 额' And PT='20240101'"), 2);
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(MY) From P0 Where KNO='1243'"), 70.0);
    inventory.parameters.Set(12, 1);
    CP3Array read;
    ASSERT_EQ(ReadOpeningLayers("01", "1-01", read, &db), 2);
    EXPECT_DOUBLE_EQ(read[1].MY, 12.0);
    inventory.parameters.Set(12, 0);
    read.RemoveAll();
    ASSERT_EQ(ReadOpeningLayers("01", "1-01", read, &db), 1);
    EXPECT_DOUBLE_EQ(read[0].NU, 6.0);
    EXPECT_EQ(ReadOpeningLayers("02", "1-01", read, &db), 1);  // none there

    inventory.previous = true;
    layers.RemoveAll();
    layers.Add(layer);
    SaveGoodsOpening("01", "1-01", layers, &db);
    EXPECT_EQ(Text("Select RTrim(MRY) From P3 Where KNO='1-01' And GNO=''"), "上 年 结 转");

    CQxDataArray entries;
    CChSubt entry;
    entry.KNO() = "1";
    entry.ISGOODS() = "0";
    entries.Add(entry);
    entry.KNO() = "1-01";
    entry.ISGOODS() = "1";
    entries.Add(entry);
    CP3Array balances;
    ReadOpeningBalances("01", "", entries, balances, &db);
    ASSERT_EQ(balances.GetSize(), 2);
    EXPECT_DOUBLE_EQ(balances[0].MY, 20.0);  // 1-01 and 1-02 under the group
    EXPECT_DOUBLE_EQ(balances[0].NU, 0.0);
    EXPECT_DOUBLE_EQ(balances[1].MY, 0.0);
}

class CarryForwardTest : public CostingTest {
protected:
    void SetUp() override {
        CostingTest::SetUp();
        next.Create(dir.file("2025.zpf").c_str());
        ledgertest::MakeSystemTables(next, false);
        CBusinessMonths::Reset(&next, 2025);
        CChTables::UpgradeDatabase(&next);
        CChTables::InitNewDatabase(&next, 2025);
        next.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1','原料','0',1)");
        next.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1-01','钢材','1',2)");
        next.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2','成品','0',1)");
        next.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2-01','甲','1',2)");
        Rows({{"", "", "20240101", 1, 1, 10, 100},
              {"0", "000001", "20240201", 1, 1, 10, 140},
              {"1", "000001", "20240301", 1, -1, 4, 44},
              {"0", "000002", "20240301", 1, 1, 1, 5, "2"},  // a class in the new year
              {"0", "000003", "20240301", 1, 1, 1, 5, "3"}});
    }
    void TearDown() override {
        next.Close();
        CostingTest::TearDown();
    }
    CDaoDatabase next;
};

TEST_F(CarryForwardTest, OneRowPerGoodsAtItsAveragePrice) {
    Rows(next, {{"", "", "20250101", 1, 1, 99, 99}});
    CarryForwardStock(&db, &next, nullptr);
    EXPECT_EQ(ledgertest::Count(next, "Select Count(*) From P3"), 1);
    EXPECT_EQ(ledgertest::Text(next, "Select RTrim(MRY)+'/'+RTrim(PT)+'/'+RTrim(OP0) From P3"), "上 年 结 转/20250101/101");
    EXPECT_DOUBLE_EQ(QueryDouble(&next, "Select Sum(NU) From P3"), 16.0);
    EXPECT_DOUBLE_EQ(QueryDouble(&next, "Select Sum(MY) From P3"), 196.0);
    EXPECT_DOUBLE_EQ(QueryDouble(&next, "Select Sum(DJ) From P3"), 12.25);
    EXPECT_EQ(Messages(), (std::vector<CString>{"代码为“2”的货物不存在！", "代码为“3”的货物不存在！"}));
}

TEST_F(CarryForwardTest, UnvoucheredDocumentsAskFirst) {
    inventory.ledger = true;
    Exec("Insert Into GdDir(YW,GNO,PTT,PT,CER) Values('0','000001','02','20240201','')");
    Exec("Insert Into ZwCh(CNO,KNO,ZNO0,TaxRate) Values('01','1','1243',0)");
    vx::MessageBoxHandler recording = vx::SetMessageBoxHandler([](const CString& text, UINT) {
        ledgertest::Messages().push_back(text);
        return vx::kIdNo;
    });
    CarryForwardStock(&db, &next, nullptr);
    vx::SetMessageBoxHandler(recording);
    EXPECT_EQ(Messages(), std::vector<CString>{"还有存货单据未作会计处理，是否结转存货账余额？"});
    EXPECT_EQ(ledgertest::Count(next, "Select Count(*) From P3"), 0);
}

TEST_F(CarryForwardTest, AFailedCarryLeavesTheNewYearAsItWas) {
    Rows(next, {{"", "", "20250101", 1, 1, 99, 99}});
    next.Execute("Alter Table P3 Drop Column DJ");  // the carried row cannot be written
    EXPECT_THROW(CarryForwardStock(&db, &next, nullptr), CDaoException);
    EXPECT_EQ(ledgertest::Count(next, "Select Count(*) From P3"), 1);
    EXPECT_DOUBLE_EQ(QueryDouble(&next, "Select Sum(NU) From P3"), 99.0);
}

}  // namespace

namespace {

TEST_F(CostingTest, StockCheckOfAnIssueLine) {
    Rows({{"", "", "20240101", 1, 1, 3, 10}});
    CIssueLine line;
    line.date = "20240630";
    line.warehouse = "01";
    line.goods = "1-01";
    line.quantity = 1;
    line.otherQuantity = 2;
    line.otherAmount = 6.67;
    CStockCheck check = CheckStockAndLastIssue(line, &db);
    EXPECT_TRUE(check.takesRest);  // the issue that empties the stock takes the rest
    EXPECT_DOUBLE_EQ(check.costAmount, 3.33);
    EXPECT_FALSE(check.beyondStock);
    EXPECT_EQ(IssueUnitCostText(line, &db), "3.3333");
    line.quantity = 2;
    check = CheckStockAndLastIssue(line, &db);
    EXPECT_FALSE(check.takesRest);
    EXPECT_TRUE(check.beyondStock);
    line.otherQuantity = 0;
    line.otherAmount = 0;
    check = CheckStockAndLastIssue(line, &db);
    EXPECT_FALSE(check.takesRest || check.beyondStock);
    inventory.parameters.Set(11, 1);  // by month: no cost now, no rest taken
    line.quantity = 3;
    EXPECT_FALSE(CheckStockAndLastIssue(line, &db).takesRest);
    EXPECT_EQ(IssueUnitCostText(line, &db), "");
    inventory.parameters.Set(11, 0);
    inventory.parameters.Set(12, 1);
    line.quantity = 2;
    line.quantity = 1.5;
    EXPECT_EQ(IssueUnitCostText(line, &db), "3.3333");  // first in: 1.5 of 3 for 10
    Rows({{"0", "000001", "20240102", 1, 1, 1, 4}});
    line.quantity = 4;
    EXPECT_EQ(IssueUnitCostText(line, &db), "3.50");  // all four for 14: at least 2 decimals
}

}  // namespace

// A sheet saved again must not rewrite a month that a later sheet or a
// voucher relies on, whoever saved it first; and the save needs its right.
TEST_F(CostingTest, ACheckedSaveRefusesWithoutTheRightOrOverALaterMonth) {
    Rows({{"", "", "20240101", 1, 1, 10, 100},
          {"1", "000001", "20240205", 1, -1, 2, 0},
          {"1", "000002", "20240305", 1, -1, 2, 0}});
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,2,'','003')");
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,3,'','001')");
    ledgertest::SetRight(db, "001", "0730", false);
    EXPECT_EQ(SaveFresh("02", {{"01", "1-01", 9.0}}),
              CString("你无权限操作“出库成本结转单”！"));
    ledgertest::SetRight(db, "001", "0730");
    EXPECT_EQ(SaveFresh("02", {{"01", "1-01", 9.0}}), CString("该月之后已有成本单！"));
    EXPECT_DOUBLE_EQ(Amount("1", "000001"), 0.0);
    EXPECT_EQ(Text("Select RTrim(CsVal) From SysCsTab Where Cs=6 And CsN=2"), "003");
    EXPECT_EQ(SaveFresh("03", {{"01", "1-01", 9.0}}), CString(""));
    EXPECT_DOUBLE_EQ(Amount("1", "000002"), 18.0);
}

// The month list deletes the month's sheet it showed as this operator's: a
// sheet saved again there by another operator, or deleted, since the list was
// filled is left as it is and named; the month's chain and the right are
// read in the same transaction. The costs the sheet wrote stay.
TEST_F(CostingTest, TheMonthListDeletesOnlyTheSheetItShowed) {
    Rows({{"", "", "20240101", 1, 1, 10, 100}, {"1", "000001", "20240305", 1, -1, 2, 0}});
    const auto mark = [&] {
        return Text("Select iif(Count(*)>0,Max(RTrim(CsVal)),'-') From SysCsTab Where Cs=6 And CsN=3");
    };
    struct Case {
        const char* name;
        const char* other;  // what happened since the list showed "03月_001"
        const char* refusal;
        const char* left;   // the month's mark afterwards
    };
    const Case cases[] = {
        {"saved again by 003", "Update SysCsTab Set CsVal='003' Where Cs=6 And CsN=3",
         "03月份成本计算单在目录读出之后已被修改，没有删除，请刷新目录！", "003"},
        {"deleted", "Delete From SysCsTab Where Cs=6 And CsN=3", "03月份成本计算单在目录读出之后已被删除，请刷新目录！",
         "-"},
        {"April costed", "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,4,'','001')", "该月之后已有成本单！", "001"},
        {"April's issues vouchered", "Insert Into GdDir(YW,GNO,PTT,PT,CER) Values('1','000002','04','20240405','0001')",
         "本月或本月以后已生成过结转成本记账凭证！", "001"},
        {"as shown", "", "", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("Delete From SysCsTab Where Cs=6");
        Exec("Delete From GdDir");
        ASSERT_EQ(SaveFresh("03", {{"01", "1-01", 10.0}}), CString());
        if (*c.other) Exec(c.other);
        EXPECT_EQ(DeleteCostedMonth(3, "001", &db), CString(c.refusal));
        EXPECT_EQ(mark(), CString(c.left));
        EXPECT_DOUBLE_EQ(Amount("1", "000001"), 20.0);
    }
    Exec("Delete From GdDir");
    Exec("Delete From SysCsTab Where Cs=6");
    ASSERT_EQ(SaveFresh("03", {{"01", "1-01", 10.0}}), CString());
    ledgertest::SetRight(db, "001", "0730", false);
    EXPECT_EQ(DeleteCostedMonth(3, "001", &db), CString("你无权限操作“出库成本结转单”！"));
    EXPECT_EQ(mark(), CString("001"));
}

// A month's sheet computed on one connection, then another workstation
// writes on a second connection before the sheet is saved: a save whose
// sheet no longer is what the file gives is refused, naming the goods or the
// month, and writes nothing; a write the sheet does not read lets it save.
TEST_F(CostingTest, ASheetSavedAfterItsMonthChangedElsewhereIsRefused) {
    ledgertest::SetRight(db, "003", "0730");  // the other workstation's operator
    CDaoWorkspace otherSession;
    CDaoDatabase other(&otherSession);
    other.Open(path.c_str());
    // 100 for 1,000 brought in, 50 sold in March: the sheet costs the sale at 10.
    auto march = [&] {
        Exec("Delete From P3");
        Exec("Delete From SysCsTab Where Cs=6");
        Rows({{"", "", "20240101", 1, 1, 100, 1000}, {"1", "000001", "20240305", 1, -1, 50, 0}});
    };
    const CString changed = "仓库01存货1-01的收发在本表计算之后已有变动（其他工作站存盘），本表没有存盘，"
                            "请重新计算出库成本计算表！";
    const struct {
        const char* what;
        std::function<void()> otherWrites;
        CString refusal;
        double sale;          // the sale's stored amount afterwards
        const char* costedBy;  // the month's costed row afterwards
    } cases[] = {
        {"saves a receipt of the month", [&] { Rows(other, {{"0", "000002", "20240310", 1, 1, 100, 3000}}); },
         changed, 0, ""},
        {"saves an issue of another goods",
         [&] { Rows(other, {{"1", "000003", "20240311", 1, -1, 1, 0, "1-02"}}); },
         "仓库01存货1-02的收发在本表计算之后已有变动（其他工作站存盘），本表没有存盘，"
         "请重新计算出库成本计算表！",
         0, ""},
        {"saves the month's sheet",
         [&] {
             CCostSheetBasis theirs;
             ComputeCostSheet("03", 0, theirs, &other);
             ASSERT_EQ(SaveCheckedMonthCosts("03", {{"01", "1-01", 12.0}}, "003", &other, theirs), CString());
         },
         "3月的出库成本计算表在本表计算之后已由其他工作站存盘或删除，本表没有存盘，请重新打开本表！", 600, "003"},
        {"saves a receipt of April", [&] { Rows(other, {{"0", "000004", "20240405", 1, 1, 100, 3000}}); },
         CString(), 500, "001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        march();
        CCostSheetBasis sheet;
        ComputeCostSheet("03", 0, sheet, &db);
        ASSERT_EQ(sheet.rows.size(), 1u);
        ASSERT_EQ(sheet.rows[0].text[6], "500.00");
        c.otherWrites();
        EXPECT_EQ(SaveCheckedMonthCosts("03", {{"01", "1-01", 10.0}}, "001", &db, sheet), c.refusal);
        EXPECT_DOUBLE_EQ(Amount("1", "000001"), c.sale);
        EXPECT_EQ(Count("Select Count(*) From P3"), c.costedBy == std::string("003") ? 2 : 3);
        EXPECT_EQ(Text("Select iif(Count(*)>0,Max(RTrim(CsVal)),'') From SysCsTab Where Cs=6 And CsN=3"),
                  CString(c.costedBy));
    }

    // The receipt seen, the sheet computed again costs the sale at 20 and saves.
    march();
    CCostSheetBasis sheet;
    ComputeCostSheet("03", 0, sheet, &db);
    Rows(other, {{"0", "000002", "20240310", 1, 1, 100, 3000}});
    EXPECT_EQ(SaveCheckedMonthCosts("03", {{"01", "1-01", 10.0}}, "001", &db, sheet), changed);
    ComputeCostSheet("03", 0, sheet, &db);
    ASSERT_EQ(sheet.rows[0].text[6], "1000.00");
    ASSERT_EQ(SaveCheckedMonthCosts("03", {{"01", "1-01", 20.0}}, "001", &db, sheet), CString());
    EXPECT_DOUBLE_EQ(Amount("1", "000001"), 1000.0);
    // The saved page saves again from what it stored; a price saved elsewhere meanwhile refuses it.
    ASSERT_EQ(SaveCheckedMonthCosts("03", {{"01", "1-01", 19.0}}, "001", &db, sheet), CString());
    EXPECT_DOUBLE_EQ(Amount("1", "000001"), 950.0);
    CCostSheetBasis theirs;
    ComputeCostSheet("03", 1, theirs, &other);
    ASSERT_EQ(SaveCheckedMonthCosts("03", {{"01", "1-01", 21.0}}, "003", &other, theirs), CString());
    EXPECT_EQ(SaveCheckedMonthCosts("03", {{"01", "1-01", 18.0}}, "001", &db, sheet), changed);
    EXPECT_DOUBLE_EQ(Amount("1", "000001"), 1050.0);
    other.Close();
}
