// The goods catalogue on the coded-record base: codes in use, changed codes
// carried into the stock ledger and the links, the stock accounts' in-use
// mark, the order of children and the copy into another year file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/ListRowRefusal.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/catalogue/ZwChRecord.h"

using namespace inventorytest;
using namespace vx::inventory;

namespace {

// Fixture that seeds a small catalogue on which the tests count exactly: group 1 with group 1-1
// (goods 1-1-1) and goods 1-2 below it, and the groups 2 and 4 without children. That makes six
// codes, four of them starting with 1. The helpers go through the record classes where the test
// needs their behaviour and through plain SQL where only a stored row is needed.
class CatalogueTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
        // The accounts start with the in-use mark set, so a test that later reads "0" proves that
        // the code under test cleared it.
        for (const char* code : {"1211", "1212", "1213"}) {
            Exec(std::string("Insert Into Subt(KNO,NA,CLAS,OP) Values('") + code + "','库存',1,'1')");
        }
        Add("1", "原料", "0");
        Add("1-1", "钢材", "0");
        Add("1-1-1", "圆钢", "1");
        Add("1-2", "铝锭", "1");
        Add("2", "成品", "0");
        Add("4", "其他", "0");
    }
    // A failed assertion here ends only this helper, not the calling test, so the code is streamed
    // into the message to show which entry was missing.
    void Add(const char* code, const char* name, const char* goods) {
        CChSubt record;
        record.KNO() = code;
        record.NA() = name;
        record.ISGOODS() = goods;
        ASSERT_TRUE(record.Insert(&db, false)) << code;
    }
    // Loads the stored entry first and changes only the code of its copy, so the other fields
    // travel with the rename. EXPECT is used because ASSERT needs a function returning void.
    bool Rename(const char* from, const char* to) {
        CChSubt old;
        old.KNO() = from;
        EXPECT_EQ(old.Load(&db, kQxWhereRecord, false), 1);
        CChSubt renamed(old);
        renamed.KNO() = to;
        return renamed.Rename(&db, old, false);
    }
    // Writes one stock row for warehouse cno and code kno. With gno left empty it is an opening
    // row; with a number it belongs to a document.
    void Row(const char* cno, const char* kno, const char* gno = "") {
        Exec(std::string("Insert Into P3(YW,GNO,CNO,KNO,F,NU,MY) Values('','") + gno + "','" + cno + "','" + kno +
             "',1,1,1)");
    }
    // Fills only the first of the link's accounts; the others stay as a new record has them.
    void Link(const char* cno, const char* kno, const char* stock) {
        CZwChRecord link;
        link.CNO = cno;
        link.KNO = kno;
        link.ZNO[0] = stock;
        ASSERT_TRUE(link.Insert(&db));
    }
    CString InUse(const char* account) {
        return Text(std::string("Select RTrim(OP) From Subt Where KNO='") + account + "'");
    }
};

TEST_F(CatalogueTest, ACodeWithOnlyAnOpeningRowIsNotDeleted) {
    Row("01", "1-2");
    CChSubt goods;
    goods.KNO() = "1-2";
    ASSERT_EQ(goods.Load(&db, kQxWhereRecord, false), 1);
    EXPECT_FALSE(goods.Remove(&db, false));
    // Group 1 has no row of its own, only codes below it and the opening row under 1-2. Its
    // refused deletion must leave its four codes in place.
    CChSubt group;
    group.KNO() = "1";
    ASSERT_EQ(group.Load(&db, kQxWhereRecord, false), 1);
    EXPECT_FALSE(group.Remove(&db, false));
    EXPECT_EQ(Count("Select Count(*) From Ch Where KNO Like '1*'"), 4);
    // Code 4 has neither rows nor children, which shows that the refusals above come from use and
    // not from Remove failing in general.
    CChSubt free;
    free.KNO() = "4";
    ASSERT_EQ(free.Load(&db, kQxWhereRecord, false), 1);
    EXPECT_TRUE(free.Remove(&db, false));
}

TEST_F(CatalogueTest, FirstLevelGroupMovedBelowAnotherLosesItsLinks) {
    Row("01", "1-1-1");
    Row("02", "1-2", "000001");
    Link("01", "1", "1211");
    Link("02", "1", "1212");
    Link("03", "4", "1212");  // 1212 stays in use
    ASSERT_TRUE(Rename("1", "2-3"));
    // The prefix 1 becomes 2-3 in each code below it: 1-1-1 turns into 2-3-1-1 and 1-2 into 2-3-2,
    // for the opening row and the document row alike.
    EXPECT_EQ(Count("Select Count(*) From P3 Where KNO='2-3-1-1' Or KNO='2-3-2'"), 2);
    // Looks under the old and the new prefix, so a link carried along to 2-3 would be found too.
    // The link of code 4 is outside both patterns.
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where KNO Like '1*' Or KNO Like '2*'"), 0);
    // Account 1211 was held only by a link of code 1, so its mark goes with that link.
    EXPECT_EQ(InUse("1211"), "0");
    EXPECT_EQ(InUse("1212"), "1");
    EXPECT_EQ(Count("Select Count(*) From Ch Where KNO Like '2-3*'"), 4);
}

// The counterpart of the test above: a first-level code that stays on the first level keeps its
// links, which follow it to the new code.
TEST_F(CatalogueTest, RenamesMoveRowsAndFirstLevelLinks) {
    Row("01", "1-1-1");
    Link("01", "1", "1211");
    Link("01", "1-1", "1213");
    ASSERT_TRUE(Rename("1", "5"));
    EXPECT_EQ(Count("Select Count(*) From P3 Where KNO='5-1-1'"), 1);
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where KNO='5'"), 1);
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where KNO='5-1'"), 1);  // with the codes below it
    ASSERT_TRUE(Rename("5-1", "5-3"));
    EXPECT_EQ(Count("Select Count(*) From P3 Where KNO='5-3-1'"), 1);
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where KNO='5' Or KNO='5-1'"), 2);  // a deeper rename leaves them
    EXPECT_EQ(InUse("1211"), "1");
}

TEST_F(CatalogueTest, InUseMarkFollowsTheStockAccounts) {
    Link("01", "1", "1211");
    Link("02", "1", "1211");
    // Old and new account are the same here, so the account being released is also the one being
    // taken and must end up marked.
    UpdateAccountInUse("1211", "01", "1", "1211", &db);
    EXPECT_EQ(InUse("1211"), "1");
    // Cleared by hand so that the "1" read below can only come from the next call.
    Exec("Update Subt Set OP='0' Where KNO='1213'");
    UpdateAccountInUse("1213", "01", "1", "1211", &db);  // warehouse 02 still uses 1211
    EXPECT_EQ(InUse("1211"), "1");
    EXPECT_EQ(InUse("1213"), "1");
    // Both links are still stored in ZwCh, so the call has to leave the links it is told about out
    // of its search. An empty warehouse stands for each warehouse of the code.
    UpdateAccountInUse("", "", "1", "1211", &db);  // every link of A goes
    EXPECT_EQ(InUse("1211"), "0");
    // Here the code is empty and the warehouse given. No stored link names 1213, so its mark is
    // cleared.
    UpdateAccountInUse("", "01", "", "1213", &db);
    EXPECT_EQ(InUse("1213"), "0");
}

TEST_F(CatalogueTest, ChecksOfCodesAndAccounts) {
    MakeLedger();
    Row("02", "1-1-1");
    Row("01", "1");
    EXPECT_TRUE(IsGoodsUsed("", "1-1", &db));
    EXPECT_TRUE(IsGoodsUsed("02", "1-1", &db));
    // The only row in warehouse 01 belongs to code 1, which lies above 1-1 and not below it.
    EXPECT_FALSE(IsGoodsUsed("01", "1-1", &db));
    EXPECT_TRUE(IsGoodsUsed("02", "1", &db));  // rows of the code itself count everywhere
    // A quote would end the SQL text literal early; the expected answer is a plain no instead of a
    // database error.
    EXPECT_FALSE(IsGoodsUsed("", "1'", &db));
    Exec("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT) Values('20240101','0001',1,'1211',1,5,0,'4','01')");
    // Like the row before but with an empty CER, which keeps it from counting as a voucher entry.
    Exec("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT) Values('20240101','',1,'1212',1,5,0,'4','01')");
    EXPECT_TRUE(IsAccountUsedByVouchers("1211", &db));
    EXPECT_FALSE(IsAccountUsedByVouchers("1212", &db));
    EXPECT_FALSE(IsAccountUsedByVouchers("", &db));
    EXPECT_FALSE(IsAccountUsedByAssets("", &db));
    EXPECT_FALSE(IsAccountUsedByAssets("1211", &db));
}

TEST_F(CatalogueTest, ChildrenListGroupsBeforeGoods) {
    Add("1-3", "零件", "1");
    Add("1-9", "半成品", "0");
    CChSubt parent;
    parent.KNO() = "1";
    CQxDataArray children;
    ASSERT_EQ(parent.LoadList(&db, children, kQxWhereChildren), 4);
    // Groups 1-1 and 1-9 come first, then goods 1-2 and 1-3, each part in code order. The
    // grandchild 1-1-1 is not listed.
    const char* expected[] = {"1-1", "1-9", "1-2", "1-3"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(children[i].m_Text[0], expected[i]) << i;
}

TEST_F(CatalogueTest, CopyIntoAFileThatHasSomeCodes) {
    CDaoDatabase target;
    target.Create(dir.file("2025.zpf").c_str());
    ledgertest::MakeSystemTables(target);
    CChTables::UpgradeDatabase(&target);
    // The target already has code 2 under another name. Five of the six source codes are added,
    // and the target's own entry keeps its name.
    target.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2','新成品','0',1)");
    CopyCatalogue(&db, &target, nullptr);
    EXPECT_EQ(ledgertest::Count(target, "Select Count(*) From Ch"), 6);
    EXPECT_EQ(ledgertest::Text(target, "Select RTrim(NA) From Ch Where KNO='2'"), "新成品");
    EXPECT_EQ(ledgertest::Text(target, "Select RTrim(NA) From Ch Where KNO='1-1-1'"), "圆钢");
    target.Close();
}

// What another workstation did to a row since a list showed it.
struct StaleCase {
    const char* name;
    std::vector<std::string> other;  // its statements
    // What the refusal must report. A row deleted and added again counts as changed, because a row
    // with that code exists but its values differ.
    EListRowChange change;
};

// A catalogue entry is deleted only as the catalogue showed it (code and
// name): one changed, deleted, or deleted and added again under its code
// since is named and left alone.
TEST_F(CatalogueTest, AnEntryIsComparedWithItsShownName) {
    const StaleCase cases[] = {
        {"renamed", {"Update Ch Set NA='铝板' Where KNO='1-2'"}, EListRowChange::kChanged},
        {"deleted", {"Delete From Ch Where KNO='1-2'"}, EListRowChange::kDeleted},
        {"added again",
         {"Delete From Ch Where KNO='1-2'", "Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1-2','铝板','1',2)"},
         EListRowChange::kChanged},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have changed or removed the row, so it is rebuilt from scratch
        // before each one.
        Exec("Delete From Ch Where KNO='1-2'");
        Add("1-2", "铝锭", "1");
        for (const std::string& sql : c.other) Exec(sql);
        CChSubt entry;
        entry.KNO() = "1-2";
        EXPECT_EQ(entry.ShownRowRefusal(&db, "存货1-2", "铝锭"), ListRowRefusal("存货1-2", c.change));
    }
    // An entry nobody touched gives an empty refusal, which means that the deletion may go ahead.
    CChSubt entry;
    entry.KNO() = "1-1";
    EXPECT_EQ(entry.ShownRowRefusal(&db, "存货1-1", "钢材"), CString());
}

// A warehouse is deleted or written over only as the list showed it (name
// and the attributes shown): one another workstation changed, deleted, or
// deleted and added again under its code since is left as it left it.
TEST_F(CatalogueTest, AStaleWarehouseIsNeitherDeletedNorWrittenOver) {
    Exec("Delete From SysCsTab Where Cs=5 And CsN=10");
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(5,10,'仓库','1')");
    const StaleCase cases[] = {
        {"renamed", {"Update GdLib Set NA='贰库' Where KNO='02'"}, EListRowChange::kChanged},
        {"attribute changed", {"Update GdLib Set Nt0='西区' Where KNO='02'"}, EListRowChange::kChanged},
        {"deleted", {"Delete From GdLib Where KNO='02'"}, EListRowChange::kDeleted},
        {"added again",
         {"Delete From GdLib Where KNO='02'", "Insert Into GdLib(KNO,NA,Nt0) Values('02','贰库','东区')"},
         EListRowChange::kChanged},
    };
    // Gives name and attribute as one text, or "-" when the row is gone, so one comparison covers
    // both a changed and a missing row.
    const auto state = [&] { return Text("Select iif(Count(*)>0,Max(NA+'/'+Nt0),'-') From GdLib Where KNO='02'"); };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("Delete From GdLib Where KNO='02'");
        Exec("Insert Into GdLib(KNO,NA,Nt0) Values('02','二库','东区')");
        CGdLibArray shown;
        ReadWarehouses(shown, &db);
        ASSERT_EQ(shown[shown.GetSize() - 1].KNO, CString("02"));
        // Copied before the other workstation's statements run, so it holds what the list showed.
        const CGdLibRecord two = shown[shown.GetSize() - 1];
        for (const std::string& sql : c.other) Exec(sql);
        // Taken after the other workstation's change; the refused deletion and the refused update
        // must both leave exactly this.
        const CString left = state();
        CString refusal;
        EXPECT_EQ(DeleteWarehouse(two, &db, &refusal), EWarehouseDeletion::kStale);
        EXPECT_EQ(refusal, ListRowRefusal("仓库02", c.change));
        CGdLibRecord renamed = two;
        renamed.NA = "三库";
        EXPECT_FALSE(UpdateWarehouse(two, renamed, &db, &refusal));
        EXPECT_EQ(refusal, ListRowRefusal("仓库02", c.change, "保存"));
        EXPECT_EQ(state(), left);
    }
    // As shown: written over, then deleted.
    Exec("Delete From GdLib Where KNO='02'");
    Exec("Insert Into GdLib(KNO,NA,Nt0) Values('02','二库','东区')");
    CGdLibRecord two;
    ASSERT_TRUE(ReadWarehouse("02", two, &db));
    // Sets the code by hand, so the test does not depend on ReadWarehouse filling it in.
    two.KNO = "02";
    CGdLibRecord renamed = two;
    renamed.NA = "三库";
    EXPECT_TRUE(UpdateWarehouse(two, renamed, &db));
    // The deletion gets the renamed record, since the row now reads 三库 and the earlier copy would
    // be stale.
    EXPECT_EQ(DeleteWarehouse(renamed, &db), EWarehouseDeletion::kDeleted);
    EXPECT_EQ(state(), CString("-"));
}

}  // namespace
