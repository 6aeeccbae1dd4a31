// The payroll tables of a new year file and the upgrade of files of the two
// older releases, each step whole or not at all.
#include "core/db/DbFiles.h"
#include "payroll/PayrollFixture.h"
#include "platform/dao/DaoException.h"

namespace {

using payrolltest::Messages;
using payrolltest::PayrollFixture;

// Each test prepares a year file through the fixture, empty or in an older layout from
// MakeOldFile, then calls MakePayroll and judges it by the tables, the collected messages and the
// stored code length.
class PayrollTablesTest : public PayrollFixture {
protected:
    // A file of the release whose codes began with the department code and
    // whose departments carried the format; with text items or without.
    void MakeOldFile(bool textItems) {
        Exec("CREATE TABLE GzFmt(KNO Char(1),Na Char(40))");
        Exec(std::string("CREATE TABLE gzCol(FMT Char(1),KNO Char(2),NA Char(20),COPY Char(1),") +
             (textItems ? "bSTR Char(1)," : "") + "FLA Char(240))");
        Exec("CREATE TABLE gzDw(KNO Char(2),NA Char(40),FMT Char(1))");
        Exec("CREATE TABLE GzMen(TT Char(2),KNO Char(6),NA Char(20),BANK Char(30))");
        Exec("CREATE INDEX GzMen ON GzMen(TT,KNO)");
        Exec(std::string("CREATE TABLE GzVal(TT Char(2),KNO Char(6),FMT Char(1),COL Char(2),My Double") +
             (textItems ? ",SY Char(40)" : "") + ")");
        Exec("CREATE INDEX GzVal ON GzVal(TT,KNO)");
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,FLA) Values('1','01','基本','1','')");
        Exec("Insert Into gzDw(KNO,NA,FMT) Values('01','办公室','1')");
        // A department without a format: employee 0208 belongs to it and must come out with an
        // empty Fmt, while 0107 takes format 1 from department 01.
        Exec("Insert Into gzDw(KNO,NA,FMT) Values('02','车间',NULL)");
        // The first two characters are the department: 0107 is in 01 and 0208 in 02. The tests
        // look the rows up by the same codes after the upgrade, so KNO stays whole and DW is
        // filled beside it.
        Exec("Insert Into GzMen(TT,KNO,NA,BANK) Values('03','0107','张三','')");
        Exec("Insert Into GzMen(TT,KNO,NA,BANK) Values('03','0208','李四','')");
        Exec("Insert Into GzVal(TT,KNO,FMT,COL,My) Values('03','0107','1','01',100)");
        // This row makes the length 4 before the department step. The step raises it to 6, so the
        // value read back tells whether it took effect.
        Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'员工代码长度','4')");
    }
};

TEST_F(PayrollTablesTest, ANewFileGetsFiveTablesFourIndexesAndNoLengthRow) {
    MakePayroll();
    for (const char* table : {"GzFmt", "gzCol", "gzDw", "GzMen", "GzVal"}) EXPECT_TRUE(TableExists(&db, table));
    EXPECT_TRUE(IndexExists(&db, "GzMen", "GzMen"));
    EXPECT_TRUE(IndexExists(&db, "GzMen", "GzMen1"));
    EXPECT_TRUE(IndexExists(&db, "GzVal", "GzVal"));
    EXPECT_TRUE(IndexExists(&db, "GzVal", "GzVal1"));
    EXPECT_EQ(Count("Select Count(*) From SysCsTab"), 0);
    // With no row at all the length is 2, unlike an unusable row, which reads as 4.
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 2);

    // A second call on a current file must run no further counted statement and report nothing.
    const long before = CPayrollTables::StatementCount();
    MakePayroll();
    EXPECT_EQ(CPayrollTables::StatementCount(), before);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PayrollTablesTest, AStoredLengthThatIsNoPositiveNumberReadsFour) {
    MakePayroll();
    for (auto [stored, length] : {std::pair{"0", 4}, {"x", 4}, {"-3", 4}, {"6", 6}}) {
        // Clearing the table first leaves one length row in each pass, so the value read can only
        // be the one just stored.
        Exec("Delete From SysCsTab");
        Exec(std::string("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'员工代码长度','") + stored + "')");
        EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), length) << stored;
    }
}

TEST_F(PayrollTablesTest, TheDepartmentStepSplitsTheCodeAndCarriesTheFormat) {
    // Text items are already present, so only the department step is due and a single message is
    // expected.
    MakeOldFile(true);
    MakePayroll();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString("该年度工资数据需要升级(员工代码的一致性)！"));
    EXPECT_EQ(Text("Select RTrim(DW) From GzMen Where KNO='0107'"), CString("01"));
    EXPECT_EQ(Text("Select RTrim(Fmt) From GzMen Where KNO='0107'"), CString("1"));
    EXPECT_EQ(Text("Select RTrim(DW) From GzMen Where KNO='0208'"), CString("02"));
    EXPECT_EQ(Text("Select RTrim(Fmt) From GzMen Where KNO='0208'"), CString(""));
    // The old value row holds no department either; 01 is taken from its employee code 0107.
    EXPECT_EQ(Text("Select RTrim(DW) From GzVal Where KNO='0107'"), CString("01"));
    EXPECT_FALSE(FieldExists(&db, "gzDw", "FMT"));
    EXPECT_TRUE(IndexExists(&db, "GzMen", "GzMen1"));
    EXPECT_TRUE(IndexExists(&db, "GzVal", "GzVal1"));
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 6);

    // Messages pile up over calls, so the list is emptied to show that the second call adds none.
    // The length must also stay at 6.
    Messages().clear();
    MakePayroll();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 6);
}

TEST_F(PayrollTablesTest, TheOldestFileGoesThroughBothStepsInOrder) {
    MakeOldFile(false);
    MakePayroll();
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], CString("该年度工资数据需要升级！"));
    EXPECT_EQ(Messages()[1], CString("该年度工资数据需要升级(员工代码的一致性)！"));
    EXPECT_EQ(Text("Select RTrim(bSTR) From gzCol"), CString("0"));
    // The old file has one value row and no Sy column. A Null would not match this comparison, so
    // a count of 1 shows that the new column was filled with empty text.
    EXPECT_EQ(Count("Select Count(*) From GzVal Where Sy=''"), 1);
    EXPECT_EQ(Text("Select RTrim(DW) From GzMen Where KNO='0107'"), CString("01"));
}

// A step that fails half-way leaves its mark, so the next log-in runs it whole.
TEST_F(PayrollTablesTest, AFailedStepIsRunAgainWholeAtTheNextUpgrade) {
    MakeOldFile(true);
    // The clash comes from the index name on the same table; the columns it covers do not matter.
    Exec("CREATE INDEX GzVal1 ON GzVal(TT)");  // the step's own index creation then fails
    EXPECT_THROW(MakePayroll(), CDaoException);
    // The new column is gone, the old one is still there and the length is still 4: work done
    // before the failure must be undone together with the rest.
    EXPECT_FALSE(FieldExists(&db, "GzMen", "DW"));
    EXPECT_TRUE(FieldExists(&db, "gzDw", "FMT"));
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 4);

    // With the clashing name free again, the same step can run to its end.
    Exec("DROP INDEX GzVal1 ON GzVal");
    MakePayroll();
    // The format can reach the employee only from gzDw, so this also depends on FMT having
    // survived the failed attempt.
    EXPECT_EQ(Text("Select RTrim(Fmt) From GzMen Where KNO='0107'"), CString("1"));
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 6);
}

}  // namespace
