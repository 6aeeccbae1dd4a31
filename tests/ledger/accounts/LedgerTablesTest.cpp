// The ledger's tables: a new file, the upgrades of older layouts, their
// messages, the refused move of item group 9 and an upgrade killed at random.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/db/DbFiles.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"

using namespace ledgertest;

namespace {

// The names of the tables in the order the file created them.
std::vector<std::string> TableOrder(CDaoDatabase& db) {
    std::vector<std::string> names;
    for (short i = 0; i < db.GetTableDefCount(); ++i) {
        CDaoTableDefInfo info;
        db.GetTableDefInfo(i, info);
        // Upper case makes the search in Position independent of how a statement spelled the
        // table's name.
        names.emplace_back(info.m_strName.MakeUpper().GetString());
    }
    return names;
}

int Position(const std::vector<std::string>& names, const char* name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    // A missing table gives -1, which compares as earlier than every real position, so an order
    // check means something only together with a check that the tables exist.
    return -1;
}

// A file of the release before the item catalogue: P0 without its operator,
// no PRG, Flxz present, AUTCER without USINGSUB, SUBT without K0..K4.
void MakeOldestLedger(CDaoDatabase& db) {
    // The caller must have made the system tables already, because rows are added to QxFormList at
    // the end, and the file must not yet hold the ledger's tables.
    db.Execute("CREATE TABLE SUBT(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),FZN CHAR(10),DL CHAR(1),"
               "DLF LONG,DLW LONG)");
    db.Execute("CREATE TABLE P0(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,MY DOUBLE,NU DOUBLE,"
               "MK CHAR(1),TT CHAR(2))");
    db.Execute("CREATE TABLE CERDIR(T CHAR(8),CER CHAR(4),OPP CHAR(3),OPN CHAR(3),PN LONG,LY CHAR(1),MK CHAR(1),"
               "TT CHAR(2))");
    db.Execute("CREATE TABLE CERCLS(CNO CHAR(2),NA CHAR(20))");
    db.Execute("CREATE TABLE AUTDIR(N LONG,NA CHAR(40))");
    db.Execute("CREATE TABLE AUTCER(N LONG,RN LONG,MRY CHAR(40),KNO CHAR(200),F LONG,FML CHAR(250),"
               "FMLNU CHAR(250))");
    db.Execute("CREATE TABLE Flxz(N LONG)");
    db.Execute("CREATE TABLE PzMakerKno(KNO CHAR(25))");
    db.Execute("Insert Into SUBT Values('1001','现金',1,'0','0','','0',0,0)");
    db.Execute("Insert Into P0 Values('20240101','',0,'期 初 余 额','1001',1,100,0,'4','01')");
    db.Execute("Insert Into P0 Values('20240105','0001',1,'提现','1001',1,50,0,'0','01')");
    db.Execute("Insert Into CERDIR Values('20240105','0001','003','','0','0','0','01')");
    db.Execute("Insert Into AUTDIR Values(1,'提现')");
    // The three template lines cover the directions 2, -2 and -1, each of which the upgrade
    // converts in its own way.
    db.Execute("Insert Into AUTCER Values(1,1,'a','1001',2,'','')");
    db.Execute("Insert Into AUTCER Values(1,2,'b','1002',-2,'','')");
    db.Execute("Insert Into AUTCER Values(1,3,'c','1003',-1,'','')");
    // Of these two form entries the upgrade removes the one with flag 102 and keeps the one with
    // flag 100.
    db.Execute("Insert Into QxFormList Values(102,0,'账簿')");
    db.Execute("Insert Into QxFormList Values(100,0,'凭证')");
}

// A file with the item catalogue but units kept apart (CKDW) and accounts
// marked by DW; PM keeps the unit in DW.
void MakeUnitLedger(CDaoDatabase& db) {
    // The current upgrade runs first so that all other tables are up to date; only SUBT, PM and
    // PRG are then replaced by their older layouts and CKDW added.
    CLedgerTables::UpgradeDatabase(&db);
    db.Execute("DROP TABLE SUBT");
    db.Execute("CREATE TABLE SUBT(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),FZN CHAR(10),DL CHAR(1),"
               "DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))");
    db.Execute("CREATE INDEX SUBT ON SUBT(KNO)");
    db.Execute("DROP TABLE PM");
    db.Execute("DROP TABLE PRG");
    db.Execute("CREATE TABLE PRG(KNO CHAR(16),Na CHAR(60),UN CHAR(10))");
    db.Execute("CREATE TABLE PM(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),KNO0 CHAR(16),"
               "KNO1 CHAR(16),DW CHAR(16),F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),"
               "bz CHAR(1),JC CHAR(1))");
    db.Execute("CREATE INDEX PM ON PM(TT,CER)");
    db.Execute("CREATE INDEX PM0 ON PM(KNO)");
    db.Execute("CREATE INDEX PM1 ON PM(KNO0)");
    db.Execute("CREATE INDEX PM2 ON PM(KNO1)");
    // PM3 is built on DW here. The upgraded file must have an index PM3 again although the column
    // DW is gone.
    db.Execute("CREATE INDEX PM3 ON PM(DW)");
    db.Execute("CREATE TABLE CKDW(KNO CHAR(15),NA CHAR(60),Path CHAR(255))");
    db.Execute("Insert Into CKDW Values('x','分厂','/data/x')");
    // This account has both an item group 9 in K0 and the unit mark in DW. The units need group 9
    // for themselves, so the existing group has to move before they can take it.
    db.Execute("Insert Into SUBT Values('1001','现金',1,'a','0','','0',0,0,'9','','1')");
    db.Execute("Insert Into SUBT Values('1002','银行',1,'0','0','','0',0,0,'','','0')");
    // Item 801 is in the catalogue, but no account or line uses it. Group 8 therefore counts as
    // free and its old item gives way to the moved 901.
    db.Execute("Insert Into PRG Values('801','旧八组','')");
    db.Execute("Insert Into PRG Values('901','九组项目','')");
    // One line with both an item and a unit: 901 has to become 801 and unit x has to become 9x.
    db.Execute("Insert Into PM(T,CER,RN,KNO,KNO0,KNO1,DW,F,MY,NU,MK,TT) "
               "Values('20240105','0001',1,'1001','901','','x',1,50,0,'0','01')");
    // The names and settings of the groups must move along with the items: under 9011 entry 9
    // replaces entry 8, under 9150 entry 54 goes to 48 and then 101 to 54. In the other order the
    // unit's value would overwrite the group's.
    db.Execute("Insert Into SysCsTab Values(9011,8,'旧八','')");
    db.Execute("Insert Into SysCsTab Values(9011,9,'九','')");
    db.Execute("Insert Into SysCsTab Values(9150,54,'九0','a')");
    db.Execute("Insert Into SysCsTab Values(9150,101,'单位','u')");
}

// Unlike the module's fixture this one makes no ledger tables, so each test starts from the system
// tables alone and chooses its own layout.
class LedgerTables : public LedgerFixture {};

TEST_F(LedgerTables, NewFileGetsEveryTableInOrderAndASecondRunRunsNothing) {
    MakeLedger();
    for (const char* t : {"AST", "SUBT", "P0", "PRG", "PM", "CERCLS", "AUTDIR", "AUTCER", "CERDIR", "WBT", "WBR"})
        EXPECT_TRUE(TableExists(&db, t)) << t;
    const auto order = TableOrder(db);
    EXPECT_LT(Position(order, "SUBT"), Position(order, "P0"));
    EXPECT_LT(Position(order, "PRG"), Position(order, "PM"));
    EXPECT_LT(Position(order, "CERDIR"), Position(order, "WBT"));
    const std::pair<const char*, const char*> indexes[] = {
        {"SUBT", "SUBT"}, {"SUBT", "SUBT1"}, {"P0", "P0"},   {"P0", "P01"},      {"P0", "P02"}, {"P0", "P03"}, {"P0", "P04"},
        {"PM", "PM"},     {"PM", "PM0"},     {"PM", "PM5"},  {"CERDIR", "CERDIR"}, {"CERDIR", "CERDIR1"},
        {"WBR", "WBR"},   {"AST", "AST"},    {"PRG", "PRG"}};
    for (const auto& [table, index] : indexes) EXPECT_TRUE(IndexExists(&db, table, index)) << index;
    // Index names are looked up per table: PM0 exists, but on PM and not on P0.
    EXPECT_FALSE(IndexExists(&db, "P0", "PM0"));
    EXPECT_TRUE(FieldExists(&db, "PM", "KNO4"));
    EXPECT_FALSE(FieldExists(&db, "PM", "DZ"));
    // The counter is compared before and after the call, not with zero, since the first run has
    // already counted its statements. An up-to-date file must be recognised without running one.
    const long before = vx::ledger::StatementCount();
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_EQ(vx::ledger::StatementCount(), before);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LedgerTables, AFileWithoutTheCoveringIndexesGainsThemSilently) {
    MakeLedger();
    db.Execute("Drop Index P03 On P0");
    db.Execute("Drop Index P04 On P0");
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_TRUE(IndexExists(&db, "P0", "P03"));
    EXPECT_TRUE(IndexExists(&db, "P0", "P04"));
    // Adding these indexes is no upgrade the user is told about, unlike the steps that change an
    // older layout.
    EXPECT_TRUE(Messages().empty());
    const long before = vx::ledger::StatementCount();
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_EQ(vx::ledger::StatementCount(), before);
}

TEST_F(LedgerTables, ANewFileMadeInsideACallersTransactionKeepsTheCallersWork) {
    {
        CDaoTransaction transaction(&db);
        Exec("CREATE TABLE CALLERWORK(NA CHAR(40))");
        MakeLedger();
        // The commit is needed: a CDaoTransaction that leaves its scope without one rolls back.
        // Both the caller's table and the ledger's must be there afterwards, so the upgrade may
        // neither end nor undo the transaction it was called in.
        transaction.Commit();
    }
    EXPECT_TRUE(TableExists(&db, "CALLERWORK"));
    EXPECT_TRUE(TableExists(&db, "CERDIR"));
}

TEST_F(LedgerTables, OldestLayoutIsBroughtUpWithItsMessagesInOrder) {
    MakeOldestLedger(db);
    CLedgerTables::UpgradeDatabase(&db);
    // Stops the test when the count is wrong, because the next lines index the messages. Their
    // order is the order of the upgrade's steps.
    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[0], CString("该年度数据需要升级！"));
    EXPECT_EQ(Messages()[1], CString("该年度数据需要升级：支持分项目、单位核算！"));
    EXPECT_EQ(Messages()[2], CString("该年度数据需要升级：完善现金流量表！"));
    EXPECT_FALSE(TableExists(&db, "PzMakerKno"));
    // Flxz is dropped in the step that also clears the forms with flag 102, so its absence is the
    // sign that this step is done.
    EXPECT_FALSE(TableExists(&db, "Flxz"));
    EXPECT_TRUE(TableExists(&db, "AST"));
    EXPECT_TRUE(TableExists(&db, "PM"));
    EXPECT_FALSE(TableExists(&db, "WBT"));  // an upgraded file gets its currencies from elsewhere
    EXPECT_TRUE(IndexExists(&db, "P0", "P03"));  // the period sums' and books' indexes, silently
    EXPECT_TRUE(IndexExists(&db, "P0", "P04"));
    // Operators: the opening row the lowest one other than the administrator, lines their maker.
    EXPECT_EQ(Text(db, "Select Trim(OPNO) From P0 Where CER=''"), CString("002"));
    // The maker comes from OPP of the voucher's CERDIR row. It differs from the opening row's
    // operator 002, so a mix-up of the two sources would show.
    EXPECT_EQ(Text(db, "Select Trim(OPNO) From P0 Where CER='0001'"), CString("003"));
    // Both lines of P0, the opening row and the voucher line, must have the new columns filled
    // with their defaults instead of Null.
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where DZ='' And LY='0' And bz='0'"), 2);
    EXPECT_EQ(Count(db, "Select Count(*) From CERDIR Where bz='0'"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From AUTDIR Where bz='0'"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From SUBT Where K0='' And K4=''"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From QxFormList"), 1);
    // Template lines of direction 2 or -2 become 1 or -1 with every flag set.
    EXPECT_EQ(Text(db, "Select Trim(Str(F))+USINGSUB From AUTCER Where RN=1"), CString("111111"));
    // The direction and the flags are read as one text: -2 gives "-1" followed by the five flags
    // "11111". Trim removes the blank that Str puts before a positive number.
    EXPECT_EQ(Text(db, "Select Trim(Str(F))+USINGSUB From AUTCER Where RN=2"), CString("-111111"));
    // Direction -1 is already a plain one, so it stays as it is and gets all five flags as 0.
    EXPECT_EQ(Text(db, "Select Trim(Str(F))+USINGSUB From AUTCER Where RN=3"), CString("-100000"));
    const long before = vx::ledger::StatementCount();
    // Cleared so that the last check sees only messages of the second run, not the three of the
    // first.
    Messages().clear();
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_EQ(vx::ledger::StatementCount(), before);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LedgerTables, UnitsBecomeItemGroupNineAfterGroupNineMovesToEight) {
    MakeUnitLedger(db);
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(FieldExists(&db, "SUBT", "DW"));
    EXPECT_FALSE(FieldExists(&db, "PM", "DW"));
    EXPECT_FALSE(TableExists(&db, "CKDW"));
    // The account kept by unit ends with K4 '9'; its group-9 items moved to group 8.
    EXPECT_EQ(Text(db, "Select Trim(K0)+'/'+Trim(K4) From SUBT Where KNO='1001'"), CString("8/9"));
    // The account without a unit mark and without items keeps both fields blank; the move must not
    // give it a group.
    EXPECT_EQ(Text(db, "Select Trim(K0)+'/'+Trim(K4) From SUBT Where KNO='1002'"), CString("/"));
    // The first character of an item code is its group. 901 moved to group 8 is 801, and unit x
    // with group 9 put before it is 9x.
    EXPECT_EQ(Text(db, "Select Trim(KNO0)+'/'+Trim(KNO4) From PM"), CString("801/9x"));
    EXPECT_EQ(Text(db, "Select Trim(Na) From PRG Where KNO='801'"), CString("九组项目"));
    EXPECT_EQ(Text(db, "Select Trim(Na)+Trim(Path) From PRG Where KNO='9x'"), CString("分厂/data/x"));
    EXPECT_EQ(Count(db, "Select Count(*) From PRG"), 2);  // the old group 8 item, unused, is gone
    EXPECT_EQ(Text(db, "Select Trim(CsNa) From SysCsTab Where Cs=9011 And CsN=8"), CString("九"));
    EXPECT_EQ(Text(db, "Select Trim(CsVal) From SysCsTab Where Cs=9150 And CsN=48"), CString("a"));
    // The unit's setting, stored under 101 before, now sits at 54, the place that group 9's own
    // setting left for 48.
    EXPECT_EQ(Text(db, "Select Trim(CsVal) From SysCsTab Where Cs=9150 And CsN=54"), CString("u"));
    EXPECT_TRUE(IndexExists(&db, "PM", "PM3"));
    EXPECT_TRUE(IndexExists(&db, "PM", "PM5"));
    const long before = vx::ledger::StatementCount();
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_EQ(vx::ledger::StatementCount(), before);
}

TEST_F(LedgerTables, NoFreeItemGroupLeavesTheAccountsInTheirOlderLayout) {
    // The items 101, 201 up to 801 put one used code into each of the groups 1 to 8. Group 9 is in
    // use through 901, so there is nowhere to move it.
    MakeUnitLedger(db);
    for (int d = 1; d <= 8; ++d)
        Exec("Insert Into PM(KNO,KNO0,KNO1,DW) Values('1001','','" + std::to_string(d) + "01','')");
    CLedgerTables::UpgradeDatabase(&db);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString("科目组已用完，无法升级数据！"));
    // The refusal must come before anything is changed: the account mark, the unit column and the
    // unit table are all still there.
    EXPECT_TRUE(FieldExists(&db, "SUBT", "DW"));
    EXPECT_TRUE(FieldExists(&db, "PM", "DW"));
    EXPECT_TRUE(TableExists(&db, "CKDW"));
    // The eight added lines have a blank KNO0, so this condition picks out the one original line,
    // whose item still has its old code.
    EXPECT_EQ(Text(db, "Select Trim(KNO0) From PM Where KNO0<>''"), CString("901"));
}

TEST_F(LedgerTables, CashierAccountsLoseDwWithoutTouchingTheItems) {
    MakeUnitLedger(db);
    Exec("CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),FZN CHAR(10),DL CHAR(1),"
         "DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))");
    Exec("Insert Into XM Values('1','现金',1,'0','0','','0',0,0,'','','1')");
    // CreateTable works on the table it is given. XM turns its mark DW into K4 = '9' like SUBT,
    // but the items and units belong to the ledger's accounts and must stay untouched, as the
    // checks on PM and CKDW show.
    CZwSubt().CreateTable("XM", &db);
    EXPECT_FALSE(FieldExists(&db, "XM", "DW"));
    EXPECT_EQ(Text(db, "Select Trim(K4) From XM"), CString("9"));
    EXPECT_TRUE(FieldExists(&db, "PM", "DW"));
    EXPECT_TRUE(TableExists(&db, "CKDW"));
    EXPECT_EQ(Text(db, "Select Trim(KNO0) From PM"), CString("901"));
}

TEST_F(LedgerTables, AFailingStepLeavesItsMarkAndNothingHalfDone) {
    MakeOldestLedger(db);
    Exec("CREATE TABLE PRG(KNO CHAR(16))");  // marks the step done,
    Exec("DROP TABLE PRG");
    Exec("CREATE TABLE PM(X LONG)");  // but PM is in the way of the step's tables
    EXPECT_THROW(CLedgerTables::UpgradeDatabase(&db), CDaoException);
    // Each step lands by itself: the operators added by the earlier step stay although the next
    // step throws.
    EXPECT_TRUE(FieldExists(&db, "P0", "OPNO"));  // the step before landed
    // PRG, the mark in CERDIR and the DZ column belong to the step that failed. None of them may
    // remain, or the next run would take the step for done or find it half made.
    EXPECT_FALSE(TableExists(&db, "PRG"));
    EXPECT_FALSE(FieldExists(&db, "CERDIR", "bz"));
    EXPECT_FALSE(FieldExists(&db, "P0", "DZ"));
    Exec("DROP TABLE PM");
    // With the obstacle gone, a further run takes up the failed step and goes on to the end; no
    // repair by hand is needed.
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_TRUE(FieldExists(&db, "SUBT", "K4"));
    EXPECT_TRUE(FieldExists(&db, "AUTDIR", "bz"));
}

TEST_F(LedgerTables, ADamagedYearFileGivesTheEnginesErrorAndNoCrash) {
    MakeLedger();
    // The file is closed before it is damaged, so the damage does not go on behind an open
    // connection.
    db.Close();
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size / 2);
    {
        // The mode "r+b" overwrites in place; "wb" would empty the file and leave nothing damaged
        // to open.
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 100, SEEK_SET);
        // Only the first byte is 'x', the remaining 4095 are zero. Written at offset 100, they
        // cover bytes 100 to 4195 of the halved file.
        const char junk[4096] = {'x'};
        std::fwrite(junk, 1, sizeof junk, f);
        std::fclose(f);
    }
    // Which statement notices the damage is left open: opening, upgrading or inserting may each
    // raise the error. It only has to arrive as a CDaoException.
    bool refused = false;
    try {
        db.Open(path.c_str());
        CLedgerTables::UpgradeDatabase(&db);
        db.Execute("Insert Into Subt(KNO) Values('1')");
    } catch (CDaoException&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

// Whether a file has a layout that some step boundary of the upgrade leaves.
void ExpectStepBoundary(CDaoDatabase& db) {
    // PRG stands for the whole item step. The other marks are compared with it in both directions,
    // so a file with only some of them fails, whether the step was finished or not.
    const bool items = TableExists(&db, "PRG");
    EXPECT_EQ(items, TableExists(&db, "PM"));
    EXPECT_EQ(items, FieldExists(&db, "SUBT", "K4"));
    EXPECT_EQ(items, FieldExists(&db, "AUTDIR", "bz"));
    EXPECT_EQ(items, FieldExists(&db, "P0", "DZ"));
    // The remaining checks run only where a step's mark is present: once the column exists its
    // values must be complete, while a file killed before that step is equally valid.
    if (FieldExists(&db, "P0", "OPNO")) {
        EXPECT_EQ(Count(db, "Select Count(*) From P0 Where OPNO Is Null"), 0);
    }
    if (FieldExists(&db, "AUTCER", "USINGSUB")) {
        EXPECT_EQ(Count(db, "Select Count(*) From AUTCER Where abs(F)=2"), 0);
    }
    // This mark works the other way round: the step is done when Flxz is missing, and then no form
    // with flag 102 may be left.
    if (!TableExists(&db, "Flxz")) {
        EXPECT_EQ(Count(db, "Select Count(*) From QxFormList Where nFlag=102"), 0);
    }
}

TEST(LedgerTablesCrash, AKilledUpgradeStopsAtAStepBoundaryTheNextRunCompletes) {
    vxtest::TempDir dir;
    vxtest::CrashLoopOptions options;
    // Up to 60000 microseconds, or 60 ms, pass before the kill, so that the rounds are cut at
    // different points of the upgrade.
    options.maxDelayUs = 60000;
    auto tally = vxtest::RunCrashLoop(
        dir.path(), options,
        [](const std::string& path, int) {
            // Each of the three callbacks (prepare, upgrade, check) opens the file in a workspace
            // of its own and closes it, so nothing but the file carries over from one to the next.
            CDaoWorkspace session;
            CDaoDatabase db(&session);
            db.Create(path.c_str());
            // The business months are left out; the operators and the form list are still made,
            // because the oldest layout and its upgrade use them.
            MakeSystemTables(db, false);
            MakeOldestLedger(db);
            db.Close();
        },
        [](const std::string& path) {
            CDaoWorkspace session;
            CDaoDatabase db(&session);
            db.Open(path.c_str());
            CLedgerTables::UpgradeDatabase(&db);
            db.Close();
        },
        [](const std::string& path, int, bool finished) {
            CDaoWorkspace session;
            CDaoDatabase db(&session);
            db.Open(path.c_str());
            // Checked before the second upgrade, which would complete the file and hide a state
            // between two steps.
            ExpectStepBoundary(db);
            if (finished) {
                EXPECT_FALSE(TableExists(&db, "Flxz"));
            }
            // The handler is replaced only for this upgrade and put back afterwards. There is no
            // fixture here that would restore it.
            auto* previous = vx::SetMessageBoxHandler(nullptr);
            CLedgerTables::UpgradeDatabase(&db);
            vx::SetMessageBoxHandler(previous);
            EXPECT_TRUE(FieldExists(&db, "AUTCER", "USINGSUB"));
            EXPECT_TRUE(FieldExists(&db, "SUBT", "K4"));
            EXPECT_EQ(Text(db, "Select Trim(OPNO) From P0 Where CER='0001'"), CString("003"));
            // The two lines that began with 2 and -2 have all flags set, however often the upgrade
            // was started; the third line has none set.
            EXPECT_EQ(Count(db, "Select Count(*) From AUTCER Where USINGSUB='11111'"), 2);
            db.Close();
        });
    // Whether a round finishes or is killed depends on timing, so neither number is required by
    // itself, only that some round ran.
    EXPECT_GT(tally.finished + tally.interrupted, 0);
}

}  // namespace
