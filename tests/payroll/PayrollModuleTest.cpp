// The payroll group of the year-end carry-forward: definitions the target
// lacks, the latest month's staff into month 01 with the values that carry
// over, all in the target's transaction.
#include "payroll/PayrollFixture.h"
#include "payroll/PayrollModule.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"

namespace {

using payrolltest::MakeSystemTables;
using payrolltest::PayrollFixture;

long CountIn(CDaoDatabase& db, const std::string& sql) { return QueryLong(&db, sql.c_str()); }

// A source year: formats 1 and 2, items 01 (carried) and 02 (not), two
// departments, staff in months 03 and 05 with values.
void FillSource(CDaoDatabase& db, int staff) {
    CDaoTransaction t(&db);
    db.Execute("Insert Into GzFmt(KNO,Na) Values('1','管理')");
    db.Execute("Insert Into GzFmt(KNO,Na) Values('2','生产')");
    // Both formats get the same two items, so gzCol holds 2 x 2 = 4 rows. Only item 01 has COPY
    // '1'.
    for (const char* f : {"1", "2"}) {
        db.Execute(CString("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('") + f + "','01','基本','1','0','')");
        db.Execute(CString("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('") + f + "','02','奖金','0','0','')");
    }
    db.Execute("Insert Into gzDw(KNO,NA) Values('01','办公室')");
    db.Execute("Insert Into gzDw(KNO,NA) Values('02','车间')");
    for (const char* month : {"03", "05"})
        for (int i = 0; i < staff; ++i) {
            // The index spreads the staff: 0001 (i = 0) gets department 01 and format 2, 0002 gets
            // department 02 and format 1, 0004 gets department 02 and format 2.
            CString code, dept = i % 2 ? "02" : "01", fmt = i % 3 ? "1" : "2";
            code.Format("%04d", i + 1);
            db.Execute("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('" + CString(month) + "','" + code + "','" +
                       dept + "','" + fmt + "','员工" + code + "','')");
            // Two values per person and month: six staff make 6 x 2 x 2 = 24 rows, of which the
            // carry should take only the six of month 05 and item 01.
            for (const char* col : {"01", "02"})
                db.Execute("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('" + CString(month) + "','" + code +
                           "','" + dept + "','" + fmt + "','" + col + "',100,'')");
        }
    t.Commit();
}

class PayrollModuleTest : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        MakePayroll();
        source.Create(dir.file("2023.zpf").c_str());
        MakeSystemTables(source);
        CPayrollTables::UpgradeDatabase(&source);
    }
    void TearDown() override {
        // The crash test closes the source itself, so it may already be closed here.
        if (source.IsOpen()) source.Close();
        PayrollFixture::TearDown();
    }
    CDaoDatabase source;
};

TEST_F(PayrollModuleTest, TheGroupAddsWhatTheTargetLacksAndTheLatestStaff) {
    FillSource(source, 6);
    Exec("Insert Into GzFmt(KNO,Na) Values('1','目标格式')");
    // With 1 as the first argument the call leaves the formats at one. With 0 it adds the missing
    // format 2 and keeps the name the target already had for format 1.
    CPayrollModule::CopyTableGroup(1, 0, &source, &db, nullptr);
    EXPECT_EQ(Count("Select Count(*) From GzFmt"), 1);
    CPayrollModule::CopyTableGroup(0, 0, &source, &db, nullptr);
    EXPECT_EQ(Count("Select Count(*) From GzFmt"), 2);
    EXPECT_EQ(Text("Select Trim(Na) From GzFmt Where KNO='1'"), CString("目标格式"));
    EXPECT_EQ(Count("Select Count(*) From gzCol"), 4);
    EXPECT_EQ(Count("Select Count(*) From gzDw"), 2);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='01'"), 6);
    // The total equals the count for month 01, so no row arrived under its source month 03 or 05.
    EXPECT_EQ(Count("Select Count(*) From GzMen"), 6);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='01' And COL='01'"), 6);
    EXPECT_EQ(Count("Select Count(*) From GzVal"), 6);
}

TEST_F(PayrollModuleTest, ASourceWithoutStaffGivesOnlyTheDefinitions) {
    FillSource(source, 1);
    // The values stay in the source, 1 x 2 x 2 = 4 rows, so the zero count in the target shows
    // that values do not travel without their staff.
    source.Execute("Delete From GzMen");
    CPayrollModule::CopyTableGroup(0, 0, &source, &db, nullptr);
    EXPECT_EQ(Count("Select Count(*) From GzFmt"), 2);
    EXPECT_EQ(Count("Select Count(*) From gzCol"), 4);
    EXPECT_EQ(Count("Select Count(*) From GzMen"), 0);
    EXPECT_EQ(Count("Select Count(*) From GzVal"), 0);
}

// Killed at any instant, the target holds the whole group or nothing of it:
// the group never commits part of itself.
TEST_F(PayrollModuleTest, AKilledCarryLeavesAllOfTheGroupOrNone) {
    FillSource(source, 300);
    // The carry opens the file by its path in a session of its own, so the fixture's connection is
    // given up first.
    source.Close();
    const std::string from = dir.file("2023.zpf");
    vxtest::CrashLoopOptions options;
    options.loops = 30;
    options.maxDelayUs = 400000;
    auto tally = vxtest::RunCrashLoop(
        dir.path(), options,
        [&](const std::string& target, int) {
            CDaoWorkspace session;
            CDaoDatabase t(&session);
            t.Create(target.c_str());
            MakeSystemTables(t);
            CPayrollTables::UpgradeDatabase(&t);
            t.Close();
        },
        [&](const std::string& target) {
            CDaoWorkspace session;
            CDaoDatabase s(&session), t(&session);
            s.Open(from.c_str());
            t.Open(target.c_str());
            // No transaction is opened around the call, so the all-or-nothing result checked below
            // has to come from CopyTableGroup itself.
            CPayrollModule::CopyTableGroup(0, 0, &s, &t, nullptr);
            t.Close();
            s.Close();
        },
        [&](const std::string& target, int, bool finished) {
            CDaoWorkspace session;
            CDaoDatabase t(&session);
            t.Open(target.c_str());
            const long formats = CountIn(t, "Select Count(*) From GzFmt");
            const long staff = CountIn(t, "Select Count(*) From GzMen");
            const long values = CountIn(t, "Select Count(*) From GzVal");
            // The prepared target has tables but no rows, so zero formats means that nothing
            // arrived. That is allowed only for an interrupted run, and the other four tables must
            // then be empty too.
            if (formats == 0) {
                EXPECT_FALSE(finished);
                EXPECT_EQ(CountIn(t, "Select Count(*) From gzCol") + CountIn(t, "Select Count(*) From gzDw") + staff +
                              values,
                          0);
            } else {
                // The source has 600 staff rows and 1200 values; the latest month and the COPY
                // flag bring both down to 300.
                EXPECT_EQ(formats, 2);
                EXPECT_EQ(staff, 300);
                EXPECT_EQ(values, 300);
            }
            t.Close();
        });
    EXPECT_EQ(tally.finished + tally.interrupted, 30);
    // Without at least one interrupted run the loop would have shown nothing about partial writes.
    EXPECT_GT(tally.interrupted, 0);
}

}  // namespace
