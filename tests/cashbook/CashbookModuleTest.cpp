// What the cashier book's descriptor answers without a window: its tables in
// new and older year files, rights, code references, print forms, table
// groups and their copy, and the checks and effects of new business months.
#include <gtest/gtest.h>

#include "cashbook/CashbookFixture.h"
#include "core/db/DbFiles.h"
#include "ledger/accounts/LedgerStatements.h"

using namespace cashtest;

namespace {

// A year file of an older release: PX without Opno, DZ, LY and bz, XM
// without the K columns, stored templates of the entry documents.
void MakeOldCashbook(CDaoDatabase& db) {
    db.Execute("CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),FZN CHAR(10),DL CHAR(1),"
               "DLF LONG,DLW LONG)");
    db.Execute("CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,MY DOUBLE,NU DOUBLE,"
               "MK CHAR(1),TT CHAR(2))");
    db.Execute("Insert Into XM(KNO,NA,CLAS) Values('1001','现金',1)");
    db.Execute("Insert Into PX(T,CER,RN,KNO,F,MY,MK,TT) Values('20240105','0',1,'1001',1,5,'4','01')");
    // The numbers run one past each end of 120 to 122, the range the upgrade clears, so the tests
    // below can tell a deletion of exactly that range from a wider one: five rows go in, 119 and
    // 123 remain.
    for (int flag : {119, 120, 121, 122, 123}) {
        CString sql;
        sql.Format("Insert Into QxFormList(nFlag,nForm,sTitle) Values(%d,1,'t')", flag);
        db.Execute(sql);
    }
}

TEST(CashbookModule, RightsReferencesGroupsAndLogNames) {
    CStringArray codes, names;
    CCashbookModule::GetRightItems(codes, names);
    CString all;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) all += codes[i] + " ";
    EXPECT_EQ(all, CString("09 11 12 13 01 06 07 08 14 15 "));
    // Names are matched to codes by position: index 0 belongs to "09", index 3 to "13" and index 9
    // to "15". Reordering one list without the other breaks the pairing that these three samples
    // check.
    EXPECT_EQ(names[0] + names[3] + names[9], CString("账户查询、打印数据录入会计与出纳对账"));
    CStringArray shared, sharedNames;
    CCashbookModule::GetSharedRightItems(shared, sharedNames);
    ASSERT_EQ(shared.GetSize(), 1);
    EXPECT_EQ(shared[0] + sharedNames[0], CString("0002外币账户设置"));

    // Kinds are compared with their case: "XM" names the account column of PX, "xm" gets no
    // answer. For the two kinds that do answer, the third array adds an empty text, or it would
    // show up behind the column name in got.
    for (const auto& [kind, expected] : {std::pair<const char*, const char*>{"OPR", "PX.opno "}, {"XM", "PX.KNO "},
                                         {"SUBT", ""}, {"xm", ""}, {"CERDIR_UPDATE_CER", ""}}) {
        CStringArray t, c, x;
        CCashbookModule::GetCodeReferences(kind, t, c, x);
        CString got;
        for (INT_PTR i = 0; i < t.GetSize(); ++i) got += t[i] + "." + c[i] + x[i] + " ";
        EXPECT_EQ(got, CString(expected)) << kind;
    }

    CLongArray numbers;
    CStringArray titles, tables;
    CCashbookModule::GetTableGroups(numbers, titles, tables);
    ASSERT_EQ(numbers.GetSize(), 4);
    // Four group numbers folded into one sum: 100 * 1000 + 101 * 10 + 0 + 1 = 101011. The last two
    // are the account group 0 and the balance group 1, the values CopyTableGroup receives as its
    // second argument in the copy test below.
    EXPECT_EQ(numbers[0] * 1000 + numbers[1] * 10 + numbers[2] + numbers[3], 100000 + 1010 + 0 + 1);
    EXPECT_EQ(titles[2] + tables[2] + titles[3] + tables[3], CString("单式账科目XM单式账账簿余额PX"));
    CLongArray ops;
    CStringArray opNames;
    CCashbookModule::GetLogOperations(ops, opNames);
    ASSERT_EQ(ops.GetSize(), 3);
    EXPECT_EQ(opNames[2], CString("数据操纵"));
    CCashbookModule::GetSystemLogOperations(ops, opNames);
    EXPECT_EQ(ops[3], 20);
    EXPECT_EQ(opNames[3], CString("外币账户设置"));
}

TEST(CashbookModule, PrintFormsByTypeAndKey) {
    // For type 122 the cases fit the last two digits of the key: 05 and 00 give 8 columns, 12 and
    // 10 give 14, and a key that is no number gives the same 8 as "0". For type 126 the step from
    // 8 to 14 lies between keys 3 and 4. Type 129 has no columns at all.
    const struct {
        int type;
        const char* key;
        size_t columns;
    } cases[] = {{122, "205", 8},  {122, "12", 14}, {122, "0", 8},  {122, "x", 8},   {122, "100", 8},
                 {122, "110", 14}, {126, "0", 8},   {126, "3", 8},  {126, "4", 14},  {126, "9", 14},
                 {120, "0", 5},    {121, "0", 5},   {127, "0", 7},  {130, "0", 6},   {129, "0", 0}};
    for (const auto& c : cases) {
        const CCashPrintForm f = CCashbookModule::GetPrintForm(c.type, c.key);
        EXPECT_EQ(f.widths.size(), c.columns) << c.type << " " << c.key;
        EXPECT_EQ(f.landscape, c.type == 122 || c.type == 126) << c.type;
    }
    const CCashPrintForm wide = CCashbookModule::GetPrintForm(122, "12");
    // Row 22 and bottom 150 checked as one number: 22 * 1000 + 150.
    EXPECT_EQ(wide.pageRow * 1000 + wide.pageBottom, 22150);
    // Heights -12, -10 and -12 at indexes 1 to 3, weighted 100, 10 and 1, sum to -1312.
    EXPECT_EQ(wide.fontHeight[1] * 100 + wide.fontHeight[2] * 10 + wide.fontHeight[3], -1200 - 100 - 12);
    EXPECT_EQ(wide.widths[3], 36);
    const CCashPrintForm narrow = CCashbookModule::GetPrintForm(126, "1");
    EXPECT_EQ(narrow.fontHeight[2], -14);
    EXPECT_EQ(narrow.fontHeight[1], 0);
    EXPECT_EQ(narrow.widths[3], 40);
    EXPECT_EQ(CCashbookModule::GetPrintForm(120, "0").widths[1], 50);
}

// Built on LedgerFixture, not CashbookFixture, whose SetUp already runs UpgradeDatabase: these
// tests must start from a file the cashier book has not touched, so that they can create the old
// layout themselves.
class CashbookTablesTest : public LedgerFixture {};

TEST_F(CashbookTablesTest, ANewFileGetsTheTablesAndTheCurrenciesOnlyOnce) {
    CCashbookModule::UpgradeDatabase(&db);
    for (const char* index : {"PX", "PX1", "PX2"}) EXPECT_TRUE(IndexExists(&db, "PX", index)) << index;
    EXPECT_TRUE(FieldExists(&db, "XM", "K4"));
    EXPECT_TRUE(FieldExists(&db, "PX", "bz"));
    EXPECT_TRUE(IndexExists(&db, "WBR", "WBR"));
    // A second run finds nothing to do.
    const long before = vx::ledger::StatementCount();
    CCashbookModule::UpgradeDatabase(&db);
    EXPECT_EQ(vx::ledger::StatementCount(), before);

    // With the ledger set up first, its currency tables stay as they are.
    vxtest::TempDir other;
    CDaoDatabase second;
    second.Create(other.file("2024.zpf").c_str());
    MakeSystemTables(second);
    CLedgerTables::UpgradeDatabase(&second);
    // The one row serves as a marker: if the cashier upgrade recreated WBT or put its own
    // currencies into it, the count below would not stay 1.
    second.Execute("Insert Into WBT(WNO,NA,HO) Values('USD','美元','5501')");
    CCashbookModule::UpgradeDatabase(&second);
    EXPECT_TRUE(TableExists(&second, "PX"));
    EXPECT_EQ(Count(second, "Select Count(*) From WBT"), 1);
    second.Close();
}

TEST_F(CashbookTablesTest, AnOlderFileIsUpgradedWithTheLowestOperator) {
    MakeOldCashbook(db);
    CCashbookModule::UpgradeDatabase(&db);
    // The old row had no operator; of the fixture's 101, 002 and 003 it gets 002. DZ becomes
    // blank, LY and bz become "0".
    EXPECT_EQ(Text(db, "Select OPNO+'|'+Trim(DZ)+'|'+LY+bz From PX"), CString("002||00"));
    // Joined with +, a single Null column would make the whole text Null, so the lone bar shows
    // that K0 to K4 were filled with blanks and not just added.
    EXPECT_EQ(Text(db, "Select Trim(K0+K1+K2+K3+K4)+'|' From XM"), CString("|"));
    EXPECT_EQ(Count(db, "Select Count(*) From QxFormList"), 2);  // 119 and 123 stay
    EXPECT_EQ(Count(db, "Select Count(*) From QxFormList Where nFlag>=120 And nFlag<=122"), 0);
}

TEST_F(CashbookTablesTest, WithTheAdministratorAloneTheRowsKeepNoOperator) {
    // Must come before the upgrade, which takes the operator for the old rows from OPR. With 101
    // alone left there is no number to give, yet the new columns are still added.
    Exec("Delete From OPR Where OPNO<>'101'");
    MakeOldCashbook(db);
    CCashbookModule::UpgradeDatabase(&db);
    EXPECT_EQ(Count(db, "Select Count(*) From PX Where OPNO Is Null Or OPNO=''"), 1);
    EXPECT_TRUE(FieldExists(&db, "PX", "LY"));
}

TEST_F(CashbookTablesTest, AFileWithLyButWithoutDzGetsDzAlone) {
    MakeOldCashbook(db);
    // Three of the four later PX columns are added by hand, which leaves DZ as the only one for
    // the upgrade to find missing. The stored forms 120 to 122 are deleted in this case too.
    Exec("Alter Table PX Add OPNO CHAR(3)");
    Exec("Alter Table PX Add LY CHAR(1)");
    Exec("Alter Table PX Add bz CHAR(1)");
    CCashbookModule::UpgradeDatabase(&db);
    EXPECT_TRUE(FieldExists(&db, "PX", "DZ"));
    EXPECT_EQ(Count(db, "Select Count(*) From QxFormList"), 2);
    EXPECT_FALSE(FieldExists(&db, "XM", "K0"));  // the account table's own upgrade decides its columns
}

// A failing statement leaves the older layout whole, so the next opening
// runs the same upgrade again.
TEST_F(CashbookTablesTest, AFailedUpgradeLeavesTheFileAsItWas) {
    MakeOldCashbook(db);
    // Without this table the upgrade's deletion of stored forms fails. The exception reaches the
    // caller, and none of the columns checked below may remain, whichever statements ran before
    // the failure.
    Exec("Drop Table QxFormList");
    EXPECT_THROW(CCashbookModule::UpgradeDatabase(&db), CDaoException);
    EXPECT_FALSE(FieldExists(&db, "PX", "Opno"));
    EXPECT_FALSE(FieldExists(&db, "PX", "LY"));
    EXPECT_FALSE(FieldExists(&db, "XM", "K0"));
    Exec("CREATE TABLE QxFormList(nFlag LONG,nForm LONG,sTitle CHAR(60))");
    CCashbookModule::UpgradeDatabase(&db);
    // Operator "002" followed by LY "0": the repeated run fills the rows just as an undisturbed
    // one does.
    EXPECT_EQ(Text(db, "Select OPNO+LY From PX"), CString("0020"));
}

class CashbookModuleTest : public CashbookFixture {};

TEST_F(CashbookModuleTest, AccountsAreCopiedOnlyIntoAFileWithoutCashierAccounts) {
    Account("1001", "现金");
    vxtest::TempDir other;
    CDaoDatabase target;
    target.Create(other.file("2025.zpf").c_str());
    MakeSystemTables(target);
    CCashbookModule::UpgradeDatabase(&target);
    CCashbookModule::CopyTableGroup(0, 0, &db, &target, nullptr);
    EXPECT_EQ(Count(target, "Select Count(*) From XM"), 1);
    EXPECT_TRUE(Messages().empty());
    // The source now holds two accounts and the target one. The count still being 1 after the
    // second call shows that the copy is refused as a whole, and 1002 is not merged in.
    Account("1002", "银行存款");
    CCashbookModule::CopyTableGroup(0, 0, &db, &target, nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString("目标账套已有单式账项目，不能复制！"));
    EXPECT_EQ(Count(target, "Select Count(*) From XM"), 1);
    // The balances become the target's opening rows.
    Row("20240310", "1001", 1, 80, "0");
    // For mark "1" the helper Row writes MK "0" instead of "4", and such a row counts in no
    // balance: the opening sum carried over is 80, not 980.
    Row("20240311", "1001", 1, 900, "1");
    CCashbookModule::CopyTableGroup(0, 1, &db, &target, nullptr);
    EXPECT_DOUBLE_EQ(QueryDouble(&target, "Select Sum(F*MY) From PX Where RN=0 And KNO='1001'"), 80);
    target.Close();
}

TEST_F(CashbookModuleTest, NewStartsOfTheYearAreCheckedAgainstJournalRowsAndMoveOpeningRows) {
    Account("1001", "现金");
    Opening("1001", 100);
    // Only the opening row lies on the first day: moving it is allowed.
    EXPECT_EQ(CCashbookModule::CheckPeriodChange(1, "20240102", "20240101", &db), 1);
    Row("20240102", "1001", 1, 5, "0");
    // Both ends of the moved range count, in either direction. With the journal row on 2 January,
    // moving the start from the 1st to the 2nd hits it at the new date, and moving it from the 2nd
    // back to 31 December hits it at the old one.
    for (const char* newDate : {"20240102", "20231231"}) {
        Messages().clear();
        EXPECT_EQ(CCashbookModule::CheckPeriodChange(1, newDate, newDate == CString("20240102") ? "20240101" : "20240102",
                                                     &db),
                  0)
            << newDate;
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], CString("在修改的范围内已有单式账账簿记录，修改失败!"));
    }
    // The range from the 3rd to the 4th leaves out the row of the 2nd, so the change is allowed
    // although the year has journal rows.
    EXPECT_EQ(CCashbookModule::CheckPeriodChange(1, "20240103", "20240104", &db), 1);
    // Only month 1 carries the opening rows: a new start of month 2 leaves them on 1 January.
    CCashbookModule::ApplyPeriodChange(2, "20240205", "20240201", &db);
    EXPECT_EQ(Count(db, "Select Count(*) From PX Where T='20240101'"), 1);
    // Opening stores an empty mark; here it becomes four blanks, and the row must still be moved
    // as an opening row.
    Exec("Update PX Set CER='    ' Where RN=0");
    CCashbookModule::ApplyPeriodChange(1, "20240103", "20240101", &db);
    EXPECT_EQ(Text(db, "Select RTrim(T) From PX Where RN=0"), CString("20240103"));
    // The journal row keeps its own day, even though the year now starts after it: only the row
    // with RN 0 follows the new start.
    EXPECT_EQ(Text(db, "Select RTrim(T) From PX Where RN=1"), CString("20240102"));
}

}  // namespace
