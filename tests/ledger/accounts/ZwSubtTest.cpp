// The account record: its layout in both modes, the cascade of a changed
// code, batch changes, the code structure, item accounts and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/CodeReferencePort.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxDataArray.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/LedgerModule.h"
#include "ledger/accounts/ZwSubt.h"

using namespace ledgertest;

namespace {

// Stands in for the registry: the ledger's references, then a cashier-like
// module that keeps ledger codes in PX.KNO only on its posted rows and its own
// codes in XREF.
class TestModules : public ICodeReferenceSource {
public:
    // The three lists run in parallel: entry i of each describes one reference, so every branch
    // adds to all of them, with an empty string where no condition applies. The ledger's own
    // entries come first and the extra table is appended.
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        CLedgerModule::GetCodeReferences(kind, tables, columns, conditions);
        if (kind == "SUBT") {
            tables.Add("PX");
            columns.Add("KNO");
            conditions.Add("MK='4'");
        } else if (kind == "XM") {
            tables.Add("XREF");
            columns.Add("KNO");
            conditions.Add(CString());
        }
    }
};

class ZwSubtTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        // The source is installed by pointer and modules belongs to this fixture, so TearDown must
        // put the previous one back before the fixture is destroyed.
        previous = vx::db::SetCodeReferenceSource(&modules);
        Exec("CREATE TABLE PX(KNO CHAR(25),MK CHAR(1))");
        Exec("CREATE TABLE XREF(KNO CHAR(25))");
        CZwSubt().CreateTable("XM", &db);
    }
    void TearDown() override {
        vx::db::SetCodeReferenceSource(previous);
        LedgerFixture::TearDown();
    }
    // An account row written as the directory keeps it (codes with leading zeros in a segment too).
    void Account(const char* code, const char* name, const char* fz = "0", int mode = 1) {
        // Writes by plain SQL and so bypasses the checks Insert makes. The texts are pasted in
        // unescaped and must hold no apostrophe. CLAS is computed from the code, and mode picks
        // Subt (1) or XM (0).
        CString sql;
        sql.Format("Insert Into %s(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
                   "Values('%s','%s',%d,'0','%s','','0',0,0,'','','','','')",
                   mode ? "Subt" : "XM", code, name, CQxData::CodeLevel(code), fz);
        db.Execute(sql);
    }
    TestModules modules;
    ICodeReferenceSource* previous = nullptr;
};

TEST_F(ZwSubtTest, ModeChoosesTableAndKindAndCopiesKeepIt) {
    CZwSubt ledger(1), cashier;
    EXPECT_EQ(ledger.TableName(), CString("Subt"));
    EXPECT_EQ(ledger.CodeKind(), CString("SUBT"));
    EXPECT_EQ(cashier.TableName(), CString("XM"));
    EXPECT_EQ(cashier.CodeKind(), CString("XM"));
    CZwSubt copy(ledger);
    EXPECT_EQ(copy.GetMode(), 1);
    CQxDataArray list;
    ledger.KNO() = "1001";
    CStringArray codes;
    codes.Add("1002");
    codes.Add("1003");
    ledger.MakeRecords(codes, list);
    ASSERT_EQ(list.GetSize(), 2);
    CZwSubt element;
    // The element starts in mode 0, as a default record does, so the 1 checked next can only have
    // come from the list.
    element.Assign(list[1]);
    EXPECT_EQ(element.GetMode(), 1);
    EXPECT_EQ(element.KNO(), CString("1003"));
    // A cashier account is used by the cashier's references only.
    Account("1", "现金", "0", 0);
    // Only the descendant 1-01 is stored, yet account 1 counts as referenced.
    Exec("Insert Into XREF Values('1-01')");
    CZwSubt x(0);
    x.KNO() = "1";
    EXPECT_TRUE(x.IsReferencedAnywhere(&db));
    // P0 belongs to the ledger's references, so code 5 there does not make the cashier account 5
    // used.
    Exec("Insert Into P0(KNO,CER) Values('5','')");
    x.KNO() = "5";
    EXPECT_FALSE(x.IsReferencedAnywhere(&db));
}

TEST_F(ZwSubtTest, RenameRewritesTheCodeAndItsDescendantsEverywhereButNotLookAlikes) {
    Account("1001", "现金");
    Account("1001-01", "人民币");
    // Shares its first four characters with 1001 but is not below it, as no hyphen follows them;
    // the rename must leave it alone.
    Account("10010", "相似");
    for (const char* code : {"1001", "1001-01", "10010"}) {
        const std::string c = code;
        Exec("Insert Into P0(KNO,CER,MK) Values('" + c + "','0001','0')");
        Exec("Insert Into PM(KNO,CER) Values('" + c + "','0001')");
        Exec("Insert Into AST(KNO,MO,ZO) Values('" + c + "','" + c + "','" + c + "')");
        Exec("Insert Into WBT(WNO,NA,HO) Values('" + c.substr(0, 4) + "','x','" + c + "')");
        Exec("Insert Into PX(KNO,MK) Values('" + c + "','4')");
    }
    Exec("Insert Into PX(KNO,MK) Values('1001','0')");
    CZwSubt old(1);
    old.KNO() = "1001";
    ASSERT_EQ(old.Load(&db, kQxWhereRecord, false), 1);
    // Copied after the load, so the new record differs from the old one in its code only. Rename
    // is called on the new record and takes the old one as its argument.
    CZwSubt renamed(old);
    renamed.KNO() = "1002";
    ASSERT_TRUE(renamed.Rename(&db, old, false));
    // Each count of 3 stands for 1002, 1002-01 and the untouched 10010. The AST query also
    // requires KNO, MO and ZO to agree, so a rename that missed one of these columns would lower
    // the count.
    for (const char* sql : {"Select Count(*) From Subt Where KNO In ('1002','1002-01','10010')",
                            "Select Count(*) From P0 Where KNO In ('1002','1002-01','10010')",
                            "Select Count(*) From PM Where KNO In ('1002','1002-01','10010')",
                            "Select Count(*) From AST Where KNO=MO And MO=ZO And KNO In ('1002','1002-01','10010')",
                            "Select Count(*) From WBT Where HO In ('1002','1002-01','10010')",
                            "Select Count(*) From PX Where MK='4' And KNO In ('1002','1002-01','10010')"})
        EXPECT_EQ(Count(db, sql), 3) << sql;
    EXPECT_EQ(Count(db, "Select Count(*) From PX Where MK='0' And KNO='1001'"), 1);  // outside the condition
    // Used accounts are not deleted.
    EXPECT_TRUE(renamed.IsReferencedAnywhere(&db));
}

TEST_F(ZwSubtTest, BatchSetsQuantityAccountingOnLeavesOnlyAndClearsEverywhere) {
    Account("1001", "现金");
    Account("1001-1", "人民币");
    // Loads the accounts with an empty code, which selects them all, and changes them in one call.
    // The mask marks FZ as the field to change, and values holds what to put there.
    auto batch = [&](const char* fz) {
        CQxDataArray list;
        CZwSubt all(1);
        all.LoadList(&db, list, kQxWhereSubtree);
        CZwSubt mask(1), values(1);
        mask.FZ() = "1";
        values.FZ() = fz;
        values.FZN() = "";
        all.ModifyRecords(&db, mask, values, list);
    };
    batch("1");
    // 1001 has a child and keeps 0, while the leaf 1001-1 takes the 1.
    EXPECT_EQ(Text(db, "Select Trim(FZ) From Subt Where KNO='1001'"), CString("0"));
    EXPECT_EQ(Text(db, "Select Trim(FZ) From Subt Where KNO='1001-1'"), CString("1"));
    // Puts a value on the parent too, which the batch would not do, so that the next call shows
    // clearing is not limited to leaves.
    Exec("Update Subt Set FZ='2'");
    batch("0");
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where FZ='0'"), 2);
}

TEST_F(ZwSubtTest, CodeStructureItemAccountsAndCurrencyNames) {
    Account("1001", "现金");
    Account("1001-01", "人民币");
    Account("5501", "费用");
    Account("5501-001", "管理");
    Account("5501-001-1", "工资");
    CArray<int, int> widths;
    // The result is the number of segments in the deepest code, 5501-001-1, with widths 4, 3 and
    // 1. The second width is 3 from 001, not 2 from the shorter 1001-01.
    EXPECT_EQ(CZwSubt().GetCodeStructure(widths, &db), 3);
    ASSERT_EQ(widths.GetSize(), 3);
    EXPECT_EQ(widths[0], 4);
    EXPECT_EQ(widths[1], 3);
    EXPECT_EQ(widths[2], 1);
    Exec("Update Subt Set OP='a',K0='3',K2='x' Where KNO='5501-001-1'");
    CZwSubt item;
    EXPECT_EQ(item.LoadItemAccount("5501-001-1", &db), 1);
    // The name is joined from the top account down to the item account itself, with slashes
    // between.
    EXPECT_EQ(item.NA(), CString("费用/管理/工资"));
    // 1001 exists but was left with OP 0 and empty K0 to K4, and 9999 has no row; both give 0.
    EXPECT_EQ(item.LoadItemAccount("1001", &db), 0);
    EXPECT_EQ(item.LoadItemAccount("9999", &db), 0);
    // Left uninitialised on purpose of the check: the zeros expected below must be written by
    // GetUsedItemGroups itself.
    int groups[10];
    CZwSubt().GetUsedItemGroups(&db, groups);
    EXPECT_EQ(groups[3], 1);
    EXPECT_EQ(groups[0], 1);  // a text that is no digit counts as group 0
    EXPECT_EQ(groups[1] + groups[2] + groups[4] + groups[9], 0);
    Exec("Insert Into WBT(WNO,NA,HO) Values('0001','美元','')");
    EXPECT_EQ(GetCurrencyName("0001", &db), CString("美元"));
    EXPECT_EQ(GetCurrencyName("0'1", &db), CString());
}

TEST_F(ZwSubtTest, BadCodesAndApostrophesAreRefusedOrStoredWhole) {
    CZwSubt a(1);
    // The hyphens count towards the length: 4 + 1 + 10 + 1 + 9 = 25. One more digit in the last
    // segment is refused.
    a.KNO() = "1001-1111111111-111111111";  // 25 characters: the longest code
    a.NA() = "长";
    EXPECT_TRUE(a.Insert(&db, false));
    a.KNO() = "1001-1111111111-1111111112";  // 26
    EXPECT_FALSE(a.Insert(&db, false));
    a.KNO() = "1002";
    a.NA() = "O'Brien 账户";  // a name may not hold an apostrophe
    EXPECT_FALSE(a.Insert(&db, false));
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where KNO='1002'"), 0);
    a.NA() = "银行";
    EXPECT_TRUE(a.Insert(&db, false));
    CZwSubt probe(1);
    // The apostrophes stay part of the code, so it matches neither of the two stored accounts and
    // Load returns 0.
    probe.KNO() = "1002' Or '1'='1";
    EXPECT_EQ(probe.Load(&db, kQxWhereSubtree, true), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From Subt"), 2);
}

// The directory deletes an account only as it showed it (code and name), of
// the ledger and of the cashier book alike: one another workstation renamed,
// deleted, or deleted and added again under its code since is refused.
TEST_F(ZwSubtTest, AnAccountIsComparedWithItsShownName) {
    // Each statement in other is a format with one %s for the table name, so that the same case
    // runs on Subt and on XM. A literal percent sign in it would have to be doubled.
    struct Case {
        const char* name;
        std::vector<std::string> other;  // what another workstation did, on the table %s
        EListRowChange change;
    };
    // The account added again has a row under its code, so it is reported as changed because its
    // name differs; kDeleted is for a code with no row left.
    const Case cases[] = {
        {"renamed", {"Update %s Set NA='农业银行' Where KNO='1002'"}, EListRowChange::kChanged},
        {"deleted", {"Delete From %s Where KNO='1002'"}, EListRowChange::kDeleted},
        {"added again",
         {"Delete From %s Where KNO='1002'", "Insert Into %s(KNO,NA,CLAS) Values('1002','农业银行',1)"},
         EListRowChange::kChanged},
    };
    for (int mode : {1, 0}) {
        const char* table = mode ? "Subt" : "XM";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(table) + " " + c.name);
            // The case before may have left its row renamed or added again, so each one starts by
            // clearing the code.
            Exec(std::string("Delete From ") + table + " Where KNO='1002'");
            Account("1002", "银行存款", "0", mode);
            CZwSubt account(mode);
            account.KNO() = "1002";
            // An empty text means no refusal: the stored name still equals the one shown.
            EXPECT_EQ(account.ShownRowRefusal(&db, "科目1002", "银行存款"), CString());
            for (const std::string& sql : c.other) {
                CString statement;
                statement.Format(sql.c_str(), table);
                db.Execute(statement);
            }
            EXPECT_EQ(account.ShownRowRefusal(&db, "科目1002", "银行存款"), ListRowRefusal("科目1002", c.change));
        }
    }
}

}  // namespace
