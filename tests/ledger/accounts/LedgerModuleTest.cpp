// What the ledger's descriptor answers without a window: rights, code
// references, table groups and their copy, print-form choice, and the
// checks and effects of new business months.
#include <gtest/gtest.h>

#include "core/db/DbFiles.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/LedgerModule.h"

using namespace ledgertest;

namespace {

// This fixture serves the tests that need a year file; the descriptor's fixed answers (rights,
// code references, print forms) are tested with plain TEST and open no database.
class LedgerModuleTest : public LedgerFixture {
protected:
    void SetUp() override {
        // The base comes first because it creates the file and its system tables, on which
        // MakeLedger then builds.
        LedgerFixture::SetUp();
        MakeLedger();
    }
};

TEST(LedgerModule, RightsLogOperationsAndGroups) {
    CStringArray codes, names;
    CLedgerModule::GetRightItems(codes, names);
    // An assertion that stops the test, because the lines below index up to 20, the last of the 21
    // entries. Code and name sit at the same index of two arrays, so each joined text checks the
    // pairing as well as the order.
    ASSERT_EQ(codes.GetSize(), 21);
    EXPECT_EQ(codes[0] + names[0], CString("09会计科目查询、打印"));
    EXPECT_EQ(codes[14] + names[14], CString("01会计账簿"));
    EXPECT_EQ(codes[20] + names[20], CString("31计提固定资产折旧"));
    CStringArray shared, sharedNames;
    CLedgerModule::GetSharedRightItems(shared, sharedNames);
    EXPECT_EQ(shared[0] + sharedNames[0], CString("0002外币账户设置"));
    CLongArray numbers;
    CStringArray titles, tables;
    CLedgerModule::GetTableGroups(numbers, titles, tables);
    ASSERT_EQ(numbers.GetSize(), 7);
    EXPECT_EQ(numbers[0], 100);
    EXPECT_EQ(tables[4], CString("AutDir AutCer"));
    CLongArray ops;
    CStringArray opNames;
    CLedgerModule::GetLogOperations(ops, opNames);
    EXPECT_EQ(ops.GetSize(), 8);
    EXPECT_EQ(opNames[7], CString("分录模板变量表"));
    CLedgerModule::GetSystemLogOperations(ops, opNames);
    // Index 9 lies past the eight entries checked above, so this value can only come from the
    // second call.
    EXPECT_EQ(ops[9], 21);
}

TEST(LedgerModule, CodeReferencesByKindCaseCounts) {
    CStringArray tables, columns, conditions;
    CLedgerModule::GetCodeReferences("SUBT", tables, columns, conditions);
    CString all;
    // The three arrays run in parallel. Joining them as table.column plus condition checks order
    // and pairing in one text; "P0.KNO " with nothing after the column also shows that the account
    // references carry no condition.
    for (INT_PTR i = 0; i < tables.GetSize(); ++i) all += tables[i] + "." + columns[i] + conditions[i] + " ";
    EXPECT_EQ(all, CString("P0.KNO PM.KNO AST.KNO AST.MO AST.ZO WBT.HO "));
    CLedgerModule::GetCodeReferences("OPR", tables, columns, conditions);
    EXPECT_EQ(tables.GetSize(), 9);
    EXPECT_EQ(columns[8], CString("opno"));
    // Kinds are compared with their case, so "subt" finds nothing although "SUBT" does; a kind
    // without references gives empty lists. The arrays are new for each kind, so entries of an
    // earlier call cannot distort the count.
    for (const char* kind : {"subt", "XM", "CERDIR_UPDATE_CER", "CERDIR_DELETE"}) {
        CStringArray t, c, x;
        CLedgerModule::GetCodeReferences(kind, t, c, x);
        EXPECT_EQ(t.GetSize(), 0) << kind;
    }
}

TEST(LedgerModule, BookTemplatesPrintNarrowOrWide) {
    const struct {
        // Neither number decides alone: type 102 is narrow with 101 and wide with 111, while n = 0
        // is narrow for type 105 and wide for 107.
        int type, n;
        bool narrow;
    } cases[] = {{102, 101, true}, {102, 111, false}, {102, 0, true},  {102, 5, false}, {260, 209, true},
                 {106, 3, true},   {106, 4, false},   {105, 0, true},  {107, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(CLedgerModule::IsNarrowBookForm(c.type, c.n), c.narrow) << c.type << c.n;
}

TEST_F(LedgerModuleTest, AccountsAreCopiedOnlyIntoAFileWithoutAccounts) {
    Exec("Insert Into Subt(KNO,NA,CLAS) Values('1001','现金',1)");
    Exec("Insert Into CerCls Values('记','记账')");
    vxtest::TempDir other;
    CDaoDatabase target;
    target.Create(other.file("2025.zpf").c_str());
    MakeSystemTables(target);
    CLedgerTables::UpgradeDatabase(&target);
    CLedgerModule::CopyTableGroup(0, 0, &db, &target, nullptr);
    EXPECT_EQ(Count(target, "Select Count(*) From Subt"), 1);
    // Run twice on purpose: the voucher class must arrive once and not be doubled by the repeated
    // copy.
    CLedgerModule::CopyTableGroup(0, 1, &db, &target, nullptr);
    CLedgerModule::CopyTableGroup(0, 1, &db, &target, nullptr);
    EXPECT_EQ(Count(target, "Select Count(*) From CerCls"), 1);
    // A second account in the source makes a wrong copy visible: the target would then hold more
    // than its one row.
    Exec("Insert Into Subt(KNO,NA,CLAS) Values('1002','银行',1)");
    CLedgerModule::CopyTableGroup(0, 0, &db, &target, nullptr);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), CString("目标账套已有会计科目，不能复制！"));
    EXPECT_EQ(Count(target, "Select Count(*) From Subt"), 1);
    target.Close();
}

TEST_F(LedgerModuleTest, NewBusinessMonthsAreCheckedAgainstVouchersAndRedateOpeningRows) {
    // The two vouchers lie on 3 May and 30 December, so each check below depends on whether its
    // range takes one of them in.
    Exec("Insert Into CerDir(T,CER,TT) Values('20240503','0001','05')");
    Exec("Insert Into CerDir(T,CER,TT) Values('20241230','0001','12')");
    // The second argument is the new date and the third the old one. Moving month 5 from 1 May to
    // 5 May would pass the voucher of 3 May, so the answer is 0; moving it back to 1 April passes
    // none.
    EXPECT_EQ(CLedgerModule::CheckPeriodChange(5, "20240505", "20240501", &db), 0);
    EXPECT_EQ(Messages().back(), CString("在修改的范围内已有会计记录，修改失败!"));
    EXPECT_EQ(CLedgerModule::CheckPeriodChange(5, "20240401", "20240501", &db), 1);
    // Month 13 is accepted too. From 31 December to 5 January no voucher is passed; back to 25
    // December the one of 30 December is.
    EXPECT_EQ(CLedgerModule::CheckPeriodChange(13, "20250105", "20241231", &db), 1);
    EXPECT_EQ(CLedgerModule::CheckPeriodChange(13, "20241225", "20241231", &db), 0);
    EXPECT_EQ(CLedgerModule::CheckPeriodChange(5, "2024'0505", "20240501", &db), 1);  // no vouchers match
    Exec("Insert Into P0(T,CER,KNO) Values('20240101','','1001')");
    Exec("Insert Into P0(T,CER,KNO) Values('20240110','0001','1001')");
    Exec("Insert Into PM(T,CER,KNO) Values('20240101','','1001')");
    // A change of month 2 must leave the opening rows alone; only the change of month 1 below
    // moves them from the old date to the new one.
    CLedgerModule::ApplyPeriodChange(2, "20240205", "20240201", &db);
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where T='20240101'"), 1);
    CLedgerModule::ApplyPeriodChange(1, "20231226", "20240101", &db);
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where T='20231226'"), 1);
    // The numbered voucher line keeps its own date; only the rows with a blank number, in P0 and
    // in PM, follow the start of the year.
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where T='20240110'"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From PM Where T='20231226'"), 1);
}

}  // namespace
