// The inventory's configuration and records on a new year file: format
// groups, cost-month checks, account links, warehouses and running numbers.
#include <gtest/gtest.h>

#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/documents/GdDirRecord.h"
#include "platform/dao/DaoException.h"

using namespace inventorytest;
using namespace vx::inventory;

namespace {

// Tests the functions that read and change the inventory's configuration and records directly,
// without a document core. Each test begins with a new file that MakeInventory has filled,
// including warehouse 01 and the count rows of the format groups. The helpers add the few rows a
// test needs, mostly by plain SQL, so that odd data such as duplicate or unreadable numbers can be
// stored too. Results are checked by return value and then by counting rows, which shows what a
// refused or failed change has left behind.
class ChRecordsTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
    }
    // The meaning of csn depends on the group: the month in group 6, the place in the order of
    // names in group 41.
    void Cs(int cs, int csn, const char* value) {
        CString sql;
        sql.Format("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(%d,%d,'','%s')", cs, csn, value);
        db.Execute(sql);
    }
    // An update, not an insert: it relies on the count row that the new file already has, and
    // without one it changes nothing.
    void SetCount(int code, const char* count) {
        CString sql;
        sql.Format("Update SysCsTab Set CsVal='%s' Where Cs=5 And CsN=%d", count, code);
        db.Execute(sql);
    }
    // The month goes into PTT and into the date PT, the first of that month in 2024, so the two
    // agree. A header with an empty cer has no voucher yet.
    void Header(int kind, const char* gno, const char* ptt = "01", const char* cer = "") {
        CString sql;
        sql.Format("Insert Into GdDir(YW,GNO,PTT,PT,CER) Values('%d','%s','%s','2024%s01','%s')", kind, gno, ptt, ptt,
                   cer);
        db.Execute(sql);
    }
    // The line has no header in GdDir. That is enough for the warehouse tests, which look at its
    // warehouse code.
    void Line(const char* cno, const char* kno) {
        Exec(std::string("Insert Into P3(YW,GNO,CNO,KNO,F,NU,MY) Values('0','000001','") + cno + "','" + kno +
             "',1,1,1)");
    }
    CGdLibRecord AddWarehouse(const char* code, const char* name) {
        CGdLibRecord w;
        w.KNO = code;
        w.NA = name;
        EXPECT_TRUE(InsertWarehouse(w, &db));
        return w;
    }
    // Fills the stock account ZNO[0] and the rate and leaves the other accounts empty. A failed
    // assertion here leaves this helper but not the test that called it.
    void Link(const char* cno, const char* kno, const char* stock, double rate = 0) {
        CZwChRecord link;
        link.CNO = cno;
        link.KNO = kno;
        link.ZNO[0] = stock;
        link.TaxRate = rate;
        ASSERT_TRUE(link.Insert(&db));
    }
};

TEST_F(ChRecordsTest, FormatItemNamesByRowOrderWithinTheCount) {
    CStringArray names;
    SetCount(41, "4");
    // Stored out of order on purpose: the names come by rising CsN, so 3 precedes 7, and the
    // numbers are not positions. The count 4 then fills the remaining two places with the name for
    // undefined.
    Cs(41, 7, "合同号");
    Cs(41, 3, "经办人");
    ASSERT_EQ(GetFormatItemNames(41, names, &db), 4);
    EXPECT_EQ(names[0], "经办人");
    EXPECT_EQ(names[1], "合同号");
    EXPECT_EQ(names[2], "未定义");
    EXPECT_EQ(names[3], "未定义");
    // A group with count 0 also empties the array, which still holds the four names of the call
    // before.
    EXPECT_EQ(GetFormatItemNames(13, names, &db), 0);
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(GetFormatItemNames(10, names, &db), 3);
    EXPECT_EQ(names[2], "仓管员");
    // A stored count beyond the group's columns reads as the maximum.
    SetCount(51, "9");
    SetCount(11, "12");
    EXPECT_EQ(GetFormatItemCount(51, &db), 5);
    EXPECT_EQ(GetFormatItemNames(11, names, &db), 10);
    CLongArray maxima;
    CSysCsTabRecordArray groups;
    ASSERT_EQ(GetFormatGroups(maxima, groups, &db), 21);
    EXPECT_EQ(groups[10].CsVal, "5");
    EXPECT_EQ(maxima[10], 5);
}

TEST_F(ChRecordsTest, CostMonthChecks) {
    // March and May are costed. April is refused because May comes later, but May itself may be
    // costed again, and success clears the old message.
    Cs(6, 3, "001");
    Cs(6, 5, "001");
    EXPECT_EQ(GetLastCostedMonth(&db), 5);
    CString message;
    EXPECT_FALSE(CheckCostMonth(4, message, &db));
    EXPECT_EQ(message, "该月之后已有成本单！");
    EXPECT_TRUE(CheckCostMonth(5, message, &db));
    EXPECT_EQ(message, "");
    Header(0, "000001", "07", "0001");  // a purchase does not count
    // Kind 3 has a voucher in June, so June is closed for costing while July is open. The April
    // sale without a voucher makes April the first open month. No lines exist in P3, hence month 0
    // for the line vouchers.
    Header(3, "000001", "06", "0002");
    Header(1, "000001", "04", "");
    EXPECT_TRUE(CheckCostMonth(7, message, &db));
    EXPECT_FALSE(CheckCostMonth(6, message, &db));
    EXPECT_EQ(message, "本月或本月以后已生成过结转成本记账凭证！");
    EXPECT_EQ(GetFirstOpenMonth(&db), 4);
    EXPECT_EQ(GetLastPostedMonth(&db), 6);
    EXPECT_EQ(GetLastIssueDocumentMonth(&db), 6);
    EXPECT_EQ(GetLastLineVoucherMonth(&db), 0);
}

TEST_F(ChRecordsTest, AccountLinksAndTaxRates) {
    Link("01", "1", "1211", 17);
    // The pair of warehouse and goods code is unique: a second link for 01 and 1 is refused and
    // adds no row.
    CZwChRecord again;
    again.CNO = "01";
    again.KNO = "1";
    EXPECT_FALSE(again.Insert(&db));
    EXPECT_EQ(Count("Select Count(*) From ZwCh"), 1);
    Link("01", "1-01", "1212", 5);
    Link("02", "1", "1213", 13);
    // The rate comes from the link of class 1, 17, although 1-01 is the nearer link with 5.
    // Without a link in the warehouse, or with a quote in the code, the rate is 0.
    EXPECT_DOUBLE_EQ(GetGoodsTaxRate("01", "1-01-07", &db), 17.0);
    EXPECT_DOUBLE_EQ(GetGoodsTaxRate("02", "1", &db), 13.0);
    EXPECT_DOUBLE_EQ(GetGoodsTaxRate("03", "1-01", &db), 0.0);
    EXPECT_DOUBLE_EQ(GetGoodsTaxRate("01", "1'-01", &db), 0.0);

    CZwChArray links;
    // The descending order puts 1-01 before 1, the longer code first. Goods 1-01-07 get the link
    // of 1-01, while 1-01 gets that of the class above it, and 1 has nothing above. Warehouse 02
    // was not read into the array and finds nothing.
    EXPECT_EQ(ReadZwChRows("Where CNO='01' Order By KNO Desc", links, &db), 2);
    CZwChRecord found;
    EXPECT_TRUE(FindAccountLink(found, "01", "1-01-07", links));
    EXPECT_EQ(found.ZNO[0], "1212");
    EXPECT_TRUE(FindAccountLink(found, "01", "1-01", links));
    EXPECT_EQ(found.ZNO[0], "1211");  // not its own link
    EXPECT_FALSE(FindAccountLink(found, "01", "1", links));
    EXPECT_FALSE(FindAccountLink(found, "02", "1-01", links));

    // With a warehouse code the link of that warehouse goes; an empty code removes the links of
    // the goods in every warehouse.
    DeleteZwChRows("01", "1", &db);
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where KNO='1'"), 1);
    DeleteZwChRows("", "1", &db);
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where KNO='1'"), 0);
}

TEST_F(ChRecordsTest, LinksCopiedIntoAFileThatHasSomeAddOnlyNewPairs) {
    Link("01", "1", "1211", 17);
    Link("01", "2", "1212", 13);
    CDaoDatabase target;
    target.Create(dir.file("2025.zpf").c_str());
    ledgertest::MakeSystemTables(target);
    // The target needs the inventory's tables before links can be copied into it.
    CChTables::UpgradeDatabase(&target);
    CopyAccountLinks(&db, &target, nullptr);
    EXPECT_EQ(ledgertest::Count(target, "Select Count(*) From ZwCh"), 2);
    // The changed account shows that a second copy leaves existing pairs alone: 9999 survives, and
    // the new pair 02 and 1 is added as the third row.
    target.Execute("Update ZwCh Set ZNO0='9999' Where KNO='1'");
    Link("02", "1", "1213");
    CopyAccountLinks(&db, &target, nullptr);
    EXPECT_EQ(ledgertest::Count(target, "Select Count(*) From ZwCh"), 3);
    EXPECT_EQ(ledgertest::Text(target, "Select RTrim(ZNO0) From ZwCh Where CNO='01' And KNO='1'"), "9999");
    target.Close();
}

TEST_F(ChRecordsTest, WarehouseAttributesFollowTheCountRow) {
    Exec("Update GdLib Set NT0='北京路',NT1='123' Where KNO='01'");
    CGdLibRecord w;
    ASSERT_TRUE(ReadWarehouse("01", w, &db));
    ASSERT_EQ(w.NT.GetSize(), 3);
    EXPECT_EQ(w.NT[0], "北京路");
    // Without the count row the attributes are not read at all, although NT0 and NT1 still hold
    // text. The record is used again, so size 0 also shows that the old attributes are dropped.
    Exec("Delete From SysCsTab Where Cs=5 And CsN=10");
    ASSERT_TRUE(ReadWarehouse("01", w, &db));
    EXPECT_EQ(w.NA, "仓库一");
    EXPECT_EQ(w.NT.GetSize(), 0);
    CGdLibArray all;
    EXPECT_EQ(ReadWarehouses(all, &db), 1);
    EXPECT_EQ(all[0].NT.GetSize(), 0);
    EXPECT_FALSE(ReadWarehouse("0'1", w, &db));
}

TEST_F(ChRecordsTest, DefaultWarehouseMadeOnce) {
    Exec("Delete From GdLib");
    // The first call finds no warehouse and creates 01; the second finds that one and adds
    // nothing. With two warehouses there is no obvious choice, and the answer is empty.
    EXPECT_EQ(GetDefaultWarehouse(&db), "01");
    EXPECT_EQ(GetDefaultWarehouse(&db), "01");
    EXPECT_EQ(Count("Select Count(*) From GdLib"), 1);
    EXPECT_EQ(Text("Select RTrim(NA) From GdLib"), "仓库一");
    Exec("Insert Into GdLib(KNO,NA) Values('03','三库')");
    EXPECT_EQ(GetDefaultWarehouse(&db), "");
}

TEST_F(ChRecordsTest, RenamedWarehouseTakesItsLinksAndLines) {
    const CGdLibRecord two = AddWarehouse("02", "二库");
    EXPECT_FALSE(InsertWarehouse(two, &db));
    Link("02", "1", "1211");
    Line("02", "1-01");
    // A line in the other warehouse, to show that the rename moves the lines of 02 and no others.
    Line("01", "1-01");

    CGdLibRecord five = two;
    five.KNO = "05";
    EXPECT_TRUE(UpdateWarehouse(two, five, &db));
    EXPECT_EQ(Count("Select Count(*) From GdLib Where KNO='05'"), 1);
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where CNO='05'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P3 Where CNO='05'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P3 Where CNO='01'"), 1);

    // Onto an existing code: refused, nothing moves.
    CGdLibRecord one = five;
    // 01 exists, and taking its code would mix the stock of two warehouses.
    one.KNO = "01";
    EXPECT_FALSE(UpdateWarehouse(five, one, &db));
    EXPECT_EQ(Count("Select Count(*) From GdLib Where KNO='05'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P3 Where CNO='05'"), 1);
    EXPECT_EQ(Text("Select RTrim(NA) From GdLib Where KNO='01'"), "仓库一");
}

TEST_F(ChRecordsTest, RenameThatCannotMoveTheLinesKeepsTheOldCode) {
    const CGdLibRecord two = AddWarehouse("02", "二库");
    Link("02", "1", "1211");
    Exec("Drop Table P3");  // the carry into the lines fails
    CGdLibRecord five = two;
    five.KNO = "05";
    // The warehouse, its links and its lines change together or not at all. When the lines fail,
    // the exception reaches the caller, and the warehouse and its link still have code 02.
    EXPECT_THROW(UpdateWarehouse(two, five, &db), CDaoException);
    EXPECT_EQ(Count("Select Count(*) From GdLib Where KNO='02'"), 1);
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where CNO='02'"), 1);
}

TEST_F(ChRecordsTest, WarehouseDeletedWithItsLinksOnlyWithoutStock) {
    const CGdLibRecord two = AddWarehouse("02", "二库");
    Link("02", "1", "1211");
    EXPECT_EQ(DeleteWarehouse(two, &db), EWarehouseDeletion::kUsed);  // a stock account is linked
    // The link row stays but has no stock account now, so it no longer holds the warehouse. It
    // goes together with the warehouse at the end.
    Exec("Update ZwCh Set ZNO0=''");
    Line("02", "1-01");
    EXPECT_EQ(DeleteWarehouse(two, &db), EWarehouseDeletion::kUsed);  // it has lines
    Exec("Delete From P3");
    EXPECT_EQ(DeleteWarehouse(two, &db), EWarehouseDeletion::kDeleted);
    EXPECT_EQ(Count("Select Count(*) From GdLib Where KNO='02'"), 0);
    EXPECT_EQ(Count("Select Count(*) From ZwCh"), 0);
}

TEST_F(ChRecordsTest, WarehouseIndexInCodeOrder) {
    Exec("Insert Into GdLib(KNO,NA) Values('03','三库')");
    Exec("Insert Into GdLib(KNO,NA) Values('07','七库')");
    struct Case {
        const char* code;
        int index;
    };
    // A code that does not exist gets the index of the last one before it: 05 lies between 03 and
    // 07 and gives 1, and 00 lies before the first and gives -1.
    for (const Case& c : {Case{"01", 0}, Case{"03", 1}, Case{"07", 2}, Case{"05", 1}, Case{"00", -1}})
        EXPECT_EQ(GetWarehouseIndex(c.code, &db), c.index) << c.code;
}

TEST_F(ChRecordsTest, RunningNumbers) {
    struct Case {
        std::vector<const char*> numbers;
        const char* firstFree;
        const char* next;
    };
    // With 1, 2 and 4 taken, the first free number fills the gap at 3, while the next number
    // follows the largest and is 5. After 999999 six digits allow no higher number, so the next
    // one stays there.
    const Case cases[] = {
        {{"000001", "000002", "000004"}, "000003", "000005"},
        {{}, "000001", "000001"},
        {{"000001", "000001", "000002"}, "000002", "000003"},
        {{"abc", "000001"}, "000002", "000001"},  // the largest text is no number
        {{"999999"}, "000001", "999999"},
    };
    for (const Case& c : cases) {
        Exec("Delete From GdDir");
        for (const char* n : c.numbers) Header(2, n);
        // Each kind has its own numbers: in the case without numbers, 000001 is still free for
        // kind 2 although kind 1 uses it.
        Header(1, "000001");  // another kind
        EXPECT_EQ(GetFirstFreeRunningNumber(2, &db), c.firstFree) << c.numbers.size();
        EXPECT_EQ(GetNextRunningNumber(2, &db), c.next) << c.numbers.size();
    }
}

TEST_F(ChRecordsTest, NewHeaderOfAKind) {
    // Kind 3 takes the number of its free header items from group 43, so NT has two places.
    SetCount(43, "2");
    Header(3, "000001");
    CGdDirRecord header;
    // A leftover voucher number, which a new document must not inherit; InitNew clears it.
    header.CER = "0001";
    header.InitNew(3, &db);
    EXPECT_EQ(header.YW, "3");
    EXPECT_EQ(header.GNO, "000002");
    EXPECT_EQ(header.CER, "");
    EXPECT_EQ(header.OP0, "001");
    EXPECT_EQ(header.PT.Left(4), "2024");
    EXPECT_EQ(header.PT.GetLength(), 8);
    EXPECT_EQ(header.NT.GetSize(), 2);
    CGdDirRecord copy = header;
    EXPECT_TRUE(copy == header);
    copy.NT[1] = "x";
    EXPECT_TRUE(copy != header);
    // Clear empties the texts but keeps the two places of NT, so the record still fits its kind.
    copy.Clear();
    EXPECT_EQ(copy.NT.GetSize(), 2);
    EXPECT_EQ(copy.GNO, "");
}

}  // namespace
