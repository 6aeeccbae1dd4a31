// The row builders of the inventory reports (chronological, by class, goods
// detail ledger), all fed from one set of stock lines of 2024 so that their
// figures can be set against each other.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>

#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/reports/ChLedgerRow.h"
#include "inventory/reports/ChReportRows.h"
#include "platform/dao/SqlText.h"

namespace {

using namespace vx::inventory;

class ChReportRowsTest : public inventorytest::InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
        for (const char* row : {"'1','原料','0',1", "'1-1','钢板','1',2", "'1-2','铁丝','1',2", "'2','成品','0',1",
                                "'2-1','螺丝','1',2"})
            Exec(std::string("Insert Into CH(KNO,NA,ISGOODS,CLAS) Values(") + row + ")");
        // kind, number, date, warehouse, goods, direction, quantity, amount, sales amount, customer
        Line("", "", "20240101", "01", "1-1", 1, 10, 100);
        Line("", "", "20240101", "02", "1-2", 1, 5, 25);
        Line("0", "000001", "20240110", "01", "1-1", 1, 10, 120, 0, "2121-01");
        Line("1", "000001", "20240120", "01", "1-1", -1, 4, 44, 60, "1131-01");
        Line("4", "000001", "20240205", "01", "1-1", -1, 2, 22);  // a move from 01 ...
        Line("4", "000001", "20240205", "02", "1-1", 1, 2, 22);   // ... to 02, its second line
        Line("1", "000002", "20240215", "02", "1-1", -1, 1, 11, 15, "1131-02");
        Line("0", "000004", "20240220", "01", "1-2", 1, 2, 12);
        Line("0", "000002", "20240303", "01", "1-2", 1, 10, 60);
        Line("5", "000001", "20240310", "01", "1-2", -1, 1, 6);
        Line("0", "000003", "20240311", "01", "9-9", 1, 1, 1);
    }
    void Line(const char* yw, const char* gno, const char* pt, const char* cno, const char* kno, int f, double nu,
              double my, double mys = 0, const char* fno = "") {
        const std::string month = *gno ? std::string(pt).substr(4, 2) : "01";
        Exec(std::string("Insert Into P3(YW,GNO,PTT,PT,RN,CNO,KNO,F,NU,MY,MYS,TAX,DJ,FNO,TT,CER,MRY) Values('") + yw +
             "','" + gno + "','" + month + "','" + pt + "'," + std::to_string(++rn) + ",'" + cno + "'," + SqlQuote(kno).GetString() +
             "," + std::to_string(f) + "," + std::to_string(nu) + "," + std::to_string(my) + "," +
             std::to_string(mys) + ",0," + std::to_string(nu > 0 ? my / nu : 0) + ",'" + fno + "','','','')");
    }
    std::vector<CString> Labels(const CChTimeRowArray& rows) {
        std::vector<CString> labels;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) labels.push_back(rows[i].label);
        return labels;
    }
    int rn = 0;
};

TEST_F(ChReportRowsTest, TimeRowsAreLabelledByDayOrMonthAfterTheOpening) {
    struct Case {
        int byDay;
        const char *start, *end;
        std::vector<CString> labels;
    } cases[] = {
        {1, "20240301", "20240331", {"期初", "03", "10", "11"}},
        {1, "20240101", "20240215", {"期初", "01.10", "01.20", "02.05", "02.15"}},
        {0, "20240101", "20241231", {"期初", "01", "02", "03"}},
    };
    for (const Case& c : cases) {
        CChTimeRowArray rows;
        EXPECT_EQ(BuildTimeRows(&db, -1, "", "", "", c.byDay, c.start, c.end, rows),
                  static_cast<int>(c.labels.size()));
        EXPECT_EQ(Labels(rows), c.labels) << c.start;
    }
    // By month over the year: the opening lines (dated inside) are the opening, never receipts;
    // without a warehouse the move counts both ways.
    CChTimeRowArray rows;
    BuildTimeRows(&db, -1, "", "", "", 0, "20240101", "20241231", rows);
    EXPECT_DOUBLE_EQ(rows[0].value[CChTimeRow::kClosing], 15);
    EXPECT_DOUBLE_EQ(rows[0].value[CChTimeRow::kClosing + 2], 125);
    EXPECT_DOUBLE_EQ(rows[1].value[CChTimeRow::kReceipt], 10);
    EXPECT_DOUBLE_EQ(rows[1].value[CChTimeRow::kReceipt + 1], 12);
    EXPECT_DOUBLE_EQ(rows[1].value[CChTimeRow::kSales + 2], 60);
    EXPECT_DOUBLE_EQ(rows[2].value[CChTimeRow::kReceipt], 4);  // the move in and February's purchase
    EXPECT_DOUBLE_EQ(rows[2].value[CChTimeRow::kIssue], 3);    // the move out and the sale
    EXPECT_DOUBLE_EQ(rows[3].value[CChTimeRow::kClosing], 15 + 10 - 4 + 4 - 3 + 11 - 1);
    EXPECT_DOUBLE_EQ(rows[3].value[CChTimeRow::kClosing + 2], 125 + 120 - 44 + 34 - 33 + 61 - 6);

    // A kind limits the opening too: before February only the January purchase is of kind 0.
    rows.RemoveAll();
    BuildTimeRows(&db, 0, "", "", "", 0, "20240201", "20241231", rows);
    ASSERT_GE(rows.GetSize(), 1);
    EXPECT_EQ(rows[0].label, CString("期初"));
    EXPECT_DOUBLE_EQ(rows[0].value[CChTimeRow::kClosing + 2], 120);
}

TEST_F(ChReportRowsTest, FiltersSelectTheCodeAndItsSubCodesOnly) {
    EXPECT_EQ(BuildP3Filter(1, "01", "1", "1131"),
              CString(" And Yw='1' And CNO='01' And (KNO='1' Or KNO Like '1-*') And (FNO='1131' Or FNO Like "
                      "'1131-*')"));
    EXPECT_EQ(BuildP3Filter(4, "", "", "1131"), CString(" And Yw='4'")) << "no customer for moves";
    EXPECT_EQ(BuildP3Filter(-1, "", "", "1131"), CString("")) << "nor for every kind";
    Line("0", "000009", "20240312", "01", "7'*", 1, 3, 9);
    Line("0", "000009", "20240312", "01", "7'X", 1, 5, 50);
    CChTimeRowArray rows;
    BuildTimeRows(&db, -1, "", "7'*", "", 0, "20240101", "20241231", rows);
    ASSERT_EQ(rows.GetSize(), 1);
    EXPECT_DOUBLE_EQ(rows[0].value[CChTimeRow::kReceipt], 3);
}

TEST_F(ChReportRowsTest, ClassRowsFollowTheCatalogueAndNameUnknownCodes) {
    CChClassRowArray rows;
    CQxDataArray records;
    // Goods mode under class 1: its goods only, with their names.
    EXPECT_EQ(BuildClassRows(&db, -1, "", "1", "", 0, 1, "20240201", "20241231", rows, records), 2);
    EXPECT_EQ(rows[0].code, CString("1-1"));
    EXPECT_EQ(records[1].m_Text[1], CString("铁丝"));
    EXPECT_DOUBLE_EQ(rows[0].value[CChClassRow::kOpening], 16);  // 10 + 10 - 4
    EXPECT_DOUBLE_EQ(rows[0].value[CChClassRow::kReceipt], 2);
    EXPECT_DOUBLE_EQ(rows[0].value[CChClassRow::kIssue], 3);
    EXPECT_DOUBLE_EQ(rows[0].value[CChClassRow::kClosing], 15);
    EXPECT_DOUBLE_EQ(rows[0].value[CChClassRow::kSales + 2], 15);

    // Sub-classes of the whole catalogue: 1, 2, then the lines' unknown class.
    BuildClassRows(&db, -1, "", "", "", 0, 0, "20240101", "20241231", rows, records);
    ASSERT_EQ(rows.GetSize(), 3);
    EXPECT_EQ(rows[0].code, CString("1"));
    EXPECT_EQ(rows[1].code, CString("2"));
    EXPECT_EQ(rows[2].code, CString("9"));
    EXPECT_EQ(records[2].m_Text[1], CString("未定义"));
    // Removing empty rows drops class 2, which has no line.
    BuildClassRows(&db, -1, "", "", "", 1, 0, "20240101", "20241231", rows, records);
    ASSERT_EQ(rows.GetSize(), 2);
    EXPECT_EQ(rows[1].code, CString("9"));
    // The closing of class 1 agrees with the chronological table's over the same lines.
    CChTimeRowArray time;
    BuildTimeRows(&db, -1, "", "1", "", 0, "20240101", "20241231", time);
    EXPECT_DOUBLE_EQ(rows[0].value[CChClassRow::kClosing + 2],
                     time[time.GetSize() - 1].value[CChTimeRow::kClosing + 2]);
}

TEST_F(ChReportRowsTest, ManyUnknownCodesEachKeepTheirOwnRowAfterTheCatalogue) {
    // Far more codes outside the catalogue than in it: each its own row, in code
    // order after the catalogue's goods, each with its own figures.
    for (int i = 0; i < 40; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "3-%02d", i);
        Line("0", "000009", "20240401", "01", code, 1, 1 + i, 10 * (1 + i));
    }
    CChClassRowArray rows;
    CQxDataArray records;
    ASSERT_EQ(BuildClassRows(&db, -1, "", "", "", 0, 1, "20240101", "20241231", rows, records), 3 + 40 + 1);
    EXPECT_EQ(rows[2].code, CString("2-1"));
    for (int i = 0; i < 40; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "3-%02d", i);
        EXPECT_EQ(rows[3 + i].code, CString(code));
        EXPECT_EQ(records[3 + i].m_Text[1], CString("未定义"));
        EXPECT_DOUBLE_EQ(rows[3 + i].value[CChClassRow::kReceipt], 1 + i);
        EXPECT_DOUBLE_EQ(rows[3 + i].value[CChClassRow::kReceipt + 2], 10 * (1 + i));
    }
    EXPECT_EQ(rows[43].code, CString("9-9"));
}

TEST_F(ChReportRowsTest, LedgerRowsCloseEachMonthAndCarryTheYear) {
    CChLedgerRowArray rows;
    const int count = CChLedgerRow::QueryGoodsLedger("", "1-2", "01", "12", 0, rows, "12", &db);
    std::vector<CString> summaries;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) summaries.push_back(rows[i].MRY);
    // February has one line: its year row only; March two: both rows.
    EXPECT_EQ(summaries, (std::vector<CString>{"期 初 余 额", "", "  本 年 累 计", "", "", "  本 月 合 计",
                                               "  本 年 累 计"}));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(rows[0].PT, CString("20240101"));
    EXPECT_DOUBLE_EQ(rows[0].balanceAmount, 25);
    EXPECT_DOUBLE_EQ(rows[6].inQuantity, 12);
    EXPECT_DOUBLE_EQ(rows[6].outQuantity, 1);
    EXPECT_DOUBLE_EQ(rows[6].balanceQuantity, 16);
    EXPECT_DOUBLE_EQ(rows[6].balanceAmount, 91);
    EXPECT_EQ(rows[6].PT, CString("20240331"));

    // Within one document and date the receipt comes before the issue.
    CChLedgerRow::QueryGoodsLedger("", "1-1", "01", "12", 0, rows, "12", &db);
    INT_PTR in = -1, out = -1;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        if (rows[i].YW != "4") continue;
        (rows[i].inQuantity > 0 ? in : out) = i;
    }
    ASSERT_GE(in, 0);
    EXPECT_EQ(out, in + 1);

    // From March the opening carries January and February, and the year rows agree with a ledger from January.
    CChLedgerRowArray fromMarch;
    CChLedgerRow::QueryGoodsLedger("", "1-2", "03", "12", 0, fromMarch, "12", &db);
    CChLedgerRow::QueryGoodsLedger("", "1-2", "01", "12", 0, rows, "12", &db);
    ASSERT_EQ(fromMarch[0].MRY, CString("期 初 余 额"));
    EXPECT_DOUBLE_EQ(fromMarch[0].inQuantity, 2);
    EXPECT_DOUBLE_EQ(fromMarch[0].balanceAmount, 37);
    EXPECT_EQ(fromMarch[0].PT, CString("20240301"));
    const CChLedgerRow& a = fromMarch[fromMarch.GetSize() - 1];
    const CChLedgerRow& b = rows[rows.GetSize() - 1];
    EXPECT_EQ(a.MRY, CString("  本 年 累 计"));
    for (auto field : {&CChLedgerRow::inQuantity, &CChLedgerRow::outQuantity, &CChLedgerRow::inAmount,
                       &CChLedgerRow::outAmount, &CChLedgerRow::balanceQuantity, &CChLedgerRow::balanceAmount})
        EXPECT_DOUBLE_EQ(a.*field, b.*field);
}

TEST_F(ChReportRowsTest, UncostedSalesShowQuantitiesButNoCostUnderMonthlyCosting) {
    inventory.parameters.Set(11, 1);
    CChLedgerRowArray rows;
    CChLedgerRow::QueryGoodsLedger("02", "1-1", "01", "12", 0, rows, "01", &db);
    const CChLedgerRow* sale = nullptr;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (rows[i].YW == "1") sale = &rows[i];
    ASSERT_TRUE(sale);
    EXPECT_DOUBLE_EQ(sale->outQuantity, 1);
    EXPECT_DOUBLE_EQ(sale->outAmount, 0);
    EXPECT_DOUBLE_EQ(sale->outPrice, 0);
    EXPECT_DOUBLE_EQ(sale->balanceAmount, 22) << "the balance ignores the uncosted issue";
    EXPECT_DOUBLE_EQ(sale->balanceQuantity, 1);
    EXPECT_DOUBLE_EQ(sale->salesAmount, 15);

    // Vouchered lines only: without the ledger every line is listed.
    CChLedgerRowArray all;
    CChLedgerRow::QueryGoodsLedger("", "1-1", "01", "12", 1, all, "12", &db);
    CChLedgerRow::QueryGoodsLedger("", "1-1", "01", "12", 0, rows, "12", &db);
    EXPECT_EQ(all.GetSize(), rows.GetSize());
    // A negative quantity with a positive amount has no price.
    EXPECT_EQ(CChLedgerRow::PriceOf(5, -1), 0);
    EXPECT_EQ(CChLedgerRow::PriceOf(-5, -1), 5);
}

}  // namespace
