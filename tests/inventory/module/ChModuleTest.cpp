// The inventory descriptor's answers without a window: rights with and
// without the ledger, code references, table groups and their copy, and the
// check and effect of a change of the business months.
#include <gtest/gtest.h>

#include "core/db/DbFiles.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/module/ChModule.h"

using namespace inventorytest;

namespace {

// CChModule is reached only through static calls here, so what varies between tests is the state
// the base fixture holds: the open db, the inventory session flags and the collected messages.
class ChModuleTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
    }
    // The month column PTT is cut from the date itself, so "20240315" stores "03". The date must
    // be written as yyyymmdd, and a text shorter than four characters makes substr throw.
    void Document(const char* yw, const char* gno, const char* pt) {
        Exec(std::string("Insert Into GdDir(YW,GNO,PTT,PT,CER) Values('") + yw + "','" + gno + "','" +
             std::string(pt).substr(4, 2) + "','" + pt + "','')");
    }
};

TEST_F(ChModuleTest, RightsAndTableGroupsFollowTheLedger) {
    // The ledger flag is set on the shared session before each pass. The arrays are declared
    // inside the loop, so the second pass cannot see leftovers of the first.
    for (bool ledger : {false, true}) {
        inventory.ledger = ledger;
        CStringArray codes, names;
        CChModule::GetRightItems(codes, names);
        // The size is asserted because the checks below index the first and last elements. The
        // codes are not a plain run: the 24th right, present only with the ledger, is "31" and not
        // "24".
        ASSERT_EQ(codes.GetSize(), ledger ? 24 : 23);
        EXPECT_EQ(codes[0], "01");
        EXPECT_EQ(names[0], "仓库设置");
        EXPECT_EQ(codes[codes.GetSize() - 1], ledger ? "31" : "23");
        EXPECT_EQ(names[names.GetSize() - 1], ledger ? "余额对照表" : "余额及发生额表(2)");

        CLongArray numbers;
        CStringArray titles, tables;
        CChModule::GetTableGroups(numbers, titles, tables);
        ASSERT_EQ(numbers.GetSize(), ledger ? 3 : 4);
        EXPECT_EQ(tables[2], "P3");
        // Without the ledger there is a fourth group at index 3. With it the arrays end at index
        // 2, so reading titles[3] would run past the end.
        if (!ledger) {
            EXPECT_EQ(titles[3], "会计科目");
        }
    }
}

TEST_F(ChModuleTest, CodeReferencesByKeyKind) {
    struct Case {
        const char* kind;
        int count;
        const char* lastTable;
        const char* lastColumns;
        const char* lastCondition;
    };
    // Each row gives the expected number of references and the content of the last one. The kind
    // is matched by case, so "subt" finds nothing where "SUBT" finds six, and a kind with no
    // references yields empty arrays.
    const Case cases[] = {
        {"OPR", 6, "P3", "op2", ""},
        {"SUBT", 6, "SysCsTab", "CsVal", "Cs=100"},
        {"CERDIR_UPDATE_CER", 3, "P3", "TT,Cer,T,OP1", ""},
        {"CERDIR_DELETE", 0, "", "", ""},
        {"CERDIR_UPDATE_MK", 0, "", "", ""},
        {"subt", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        CStringArray tables, columns, conditions;
        CChModule::GetCodeReferences(c.kind, tables, columns, conditions);
        ASSERT_EQ(tables.GetSize(), c.count) << c.kind;
        // With a count of zero, c.count - 1 would index -1.
        if (c.count == 0) continue;
        EXPECT_EQ(tables[c.count - 1], c.lastTable) << c.kind;
        EXPECT_EQ(columns[c.count - 1], c.lastColumns) << c.kind;
        EXPECT_EQ(conditions[c.count - 1], c.lastCondition) << c.kind;
    }
    CStringArray tables, columns, conditions;
    CChModule::GetCodeReferences("CERDIR_UPDATE_CER", tables, columns, conditions);
    EXPECT_EQ(columns[1], "STT,SCer,ST,OP2");
}

TEST_F(ChModuleTest, PeriodChangeRefusedOnlyOverDocumentDates) {
    // One document dated 20240315 serves every case. A change is refused when that date falls
    // between the old and new dates, whichever is the larger: 20240301 to 20240320 encloses it,
    // 20240401 to 20240410 does not. Month 13 stands for the year end, where 20240310 to 20241231
    // encloses it but 20240320 to 20241231 does not.
    Document("0", "000001", "20240315");
    struct Case {
        int month;
        const char* newDate;
        const char* oldDate;
        bool allowed;
    };
    const Case cases[] = {
        {4, "20240401", "20240410", true},    // nothing dated between
        {3, "20240320", "20240301", false},   // the document lies between
        {3, "20240301", "20240320", false},   // either order
        {13, "20250131", "20241231", true},   // the year end moves later
        {13, "20240310", "20241231", false},  // earlier, over the document
        {13, "20240320", "20241231", true},   // earlier, nothing between
    };
    for (const Case& c : cases) {
        // Messages pile up across calls, so they are emptied to let a refused case be compared
        // with exactly one message.
        Messages().clear();
        EXPECT_EQ(CChModule::CheckPeriodChange(c.month, c.newDate, c.oldDate, &db), c.allowed) << c.newDate;
        if (c.allowed)
            EXPECT_TRUE(Messages().empty());
        else
            EXPECT_EQ(Messages(), std::vector<CString>{"在修改的范围内已有会计记录，修改失败!"});
    }
}

TEST_F(ChModuleTest, NewStartOfTheYearRedatesEveryOpeningRow) {
    // The two rows with an empty GNO are opening rows, deliberately on different dates; the third
    // belongs to a document and must keep its date.
    Exec("Insert Into P3(YW,GNO,PT,CNO,KNO,F,NU,MY) Values('','','20240101','01','A',1,1,1)");
    Exec("Insert Into P3(YW,GNO,PT,CNO,KNO,F,NU,MY) Values('','','20231201','01','B',1,1,1)");
    Exec("Insert Into P3(YW,GNO,PT,CNO,KNO,F,NU,MY) Values('0','000001','20240105','01','A',1,1,1)");
    // Moving the start of month 2 touches no row. It runs first, while the dates are still as
    // inserted.
    CChModule::ApplyPeriodChange(2, "20240210", "20240201", &db);
    EXPECT_EQ(Count("Select Count(*) From P3 Where PT='20240210'"), 0);
    CChModule::ApplyPeriodChange(1, "20240102", "20240101", &db);
    // Both opening rows end on 20240102, although one stood on 20231201 and not on the old start
    // 20240101. The old date therefore does not select the rows.
    EXPECT_EQ(Count("Select Count(*) From P3 Where PT='20240102' And GNO=''"), 2);
    EXPECT_EQ(Text("Select RTrim(PT) From P3 Where GNO='000001'"), "20240105");
}

TEST_F(ChModuleTest, WarehouseAndAccountGroupsSkipCodesTheTargetHas) {
    CDaoDatabase target;
    target.Create(dir.file("2025.zpf").c_str());
    ledgertest::MakeSystemTables(target);
    CChTables::UpgradeDatabase(&target);
    CChTables::InitNewDatabase(&target, 2025);
    Exec("Insert Into GdLib(KNO,NA) Values('02','二库')");
    // The source now disagrees with the target about warehouse 01. The target must keep its own
    // name, while 02, which it lacks, is added, giving two rows.
    Exec("Update GdLib Set NA='旧名' Where KNO='01'");
    Exec("Insert Into Subt(KNO,NA,CLAS) Values('1001','现金',1)");
    CChModule::CopyTableGroup(0, &db, &target, nullptr);
    CChModule::CopyTableGroup(3, &db, &target, nullptr);
    // The repeat is intended: the first copy brings in account 1001, and the second must find it
    // there and leave a single row.
    CChModule::CopyTableGroup(3, &db, &target, nullptr);
    EXPECT_EQ(ledgertest::Text(target, "Select RTrim(NA) From GdLib Where KNO='01'"), "仓库一");
    EXPECT_EQ(ledgertest::Count(target, "Select Count(*) From GdLib"), 2);
    EXPECT_EQ(ledgertest::Count(target, "Select Count(*) From Subt Where KNO='1001'"), 1);
    target.Close();
}

}  // namespace
