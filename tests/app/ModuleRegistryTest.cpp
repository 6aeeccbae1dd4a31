// The module registry and the operations that ask every module, with test
// descriptors standing for modules that offer rights, tables and functions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ModuleTabsPort.h"
#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "formula/ReportGridPort.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"
#include "ui/QxPrintFormat.h"
#include "ui/QxPrinterSettings.h"

namespace {

// A module whose answers the test sets.
class TestModule : public CQxDataType {
public:
    explicit TestModule(int number) : m_number(number) {}
    // The number reaches the base class only here, so it must be set before the base Register
    // runs.
    void Register() override {
        m_nModule = m_number;
        RegisterDocTemplate(nullptr);
        CQxDataType::Register();
    }
    // Own codes are given without the module number. The application puts it in front, so "05"
    // from module 1 is listed as "0105".
    void GetRightItems(CStringArray& codes, CStringArray& names) override {
        codes.Append(ownCodes);
        for (INT_PTR i = 0; i < ownCodes.GetSize(); ++i) names.Add("自有");
    }
    // Shared codes are complete codes and get no module number. All of them carry sharedName,
    // which lets a test see whose entry was kept.
    void GetSharedRightItems(CStringArray& codes, CStringArray& names) override {
        for (INT_PTR i = 0; i < sharedCodes.GetSize(); ++i) {
            codes.Add(sharedCodes[i]);
            names.Add(sharedName);
        }
    }
    // The three arrays run in parallel, one entry per table. A test must add to all three and give
    // "" where a table needs no condition. Kinds other than "OPR" get no tables.
    void GetCodeReferences(const CString& kind, CStringArray& t, CStringArray& c, CStringArray& w) override {
        if (kind != "OPR") return;
        t.Append(tables);
        c.Append(columns);
        w.Append(conditions);
    }
    void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) override {
        numbers.Append(groups);
        for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
            titles.Add(sharedName);
            tables.Add("T1 T2");
        }
    }
    void GetSystemLogOperations(CLongArray& numbers, CStringArray& names) override {
        numbers.Append(systemLog);
        for (INT_PTR i = 0; i < systemLog.GetSize(); ++i) names.Add(sharedName);
    }
    // Counts the question before answering, so a refusal is counted too. CallFunction adds to the
    // same counter.
    BOOL CheckPeriodChange(int, const CString&, const CString&) override {
        ++asked;
        return allowPeriod;
    }
    void ApplyPeriodChange(int, const CString&, const CString&) override { ++applied; }
    void Notify(int number, const CString& text) override { notes.Add(FormatString("%d:%s", number, text.GetString())); }
    CString GetExportFormat() override { return exportFormat; }
    // Changes the format only for the module's own template in mode "0". The row count tells which
    // module answered: 42 comes from module 2 and 46 from module 6.
    void GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) override {
        if (nTemplate == printTemplate && fieldMode == "0") format.PageRow = 40 + m_number;
    }
    void UpgradeDatabase(CDaoDatabase* db) override {
        calls->Add(FormatString("upgrade %d", m_number));
        // Only module 3 makes a table, and it does so without looking for an existing one. A
        // database that already holds bbInfo therefore makes this step fail.
        if (m_number == 3) db->Execute("CREATE TABLE bbInfo(nNo LONG)");
    }
    void InitNewDatabase(CDaoDatabase* db, int year) override {
        calls->Add(FormatString("init %d %d", m_number, year));
        if (m_number == 3) db->Execute("INSERT INTO bbInfo VALUES(1)");
    }
    void CopyExtraTables(CDaoDatabase*, CDaoDatabase*) override { calls->Add(FormatString("copy %d", m_number)); }
    // Returns 0 for a name it does not know, which lets the search go on to the next module.
    // Otherwise it returns the answer the test has set, with sharedName as the result.
    int CallFunction(CCaculate*, const CString& name, const CString&, CString& result, int& type) override {
        ++asked;
        if (name != knownFunction) return 0;
        result = sharedName;
        type = 5;
        return answer;
    }

    int m_number;
    CStringArray ownCodes, sharedCodes, tables, columns, conditions;
    CLongArray groups, systemLog;
    CString sharedName = "模块";
    CString knownFunction;
    // Returned for knownFunction: 1 stands for success, a negative value for a function that was
    // recognised but failed.
    int answer = 1;
    BOOL allowPeriod = TRUE;
    int asked = 0;
    int applied = 0;
    CStringArray notes;
    CString exportFormat;
    int printTemplate = -1;
    // Points to the fixture's one list, shared by all modules, so it shows the order of steps
    // across them. It must be set before any of the database steps is called.
    CStringArray* calls = nullptr;
};

class Tabs : public IModuleTabs {
public:
    int GetSelectedModuleTab() const override { return selected; }
    int GetModuleTabCount() const override { return 5; }
    void SelectModuleTab(int index) override { selected = index; }
    // -1 means that no tab is selected.
    int selected = -1;
};

class ModuleRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order is deliberately not ascending, so lists that follow registration differ from
        // lists sorted by number.
        for (int number : {7, 1, 2, 3, 6}) {
            auto m = std::make_unique<TestModule>(number);
            m->calls = &calls;
            // The plain pointer is taken before the module is moved into the application, which
            // owns it from then on.
            modules.push_back(m.get());
            app.InitializeDataType(std::move(m));
        }
    }
    // Throws for a number that was not registered, so a mistyped number fails the test and does
    // not go unnoticed.
    TestModule& Module(int number) {
        for (TestModule* m : modules) {
            if (m->m_number == number) return *m;
        }
        throw std::logic_error("no module");
    }

    CQxWinApp app;
    std::vector<TestModule*> modules;
    CStringArray calls;
};

// Copies the array into a vector, which can be compared as a whole with an expected list.
std::vector<CString> ToVector(const CStringArray& a) {
    std::vector<CString> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
}

TEST_F(ModuleRegistryTest, ModulesAreFoundByNumberAndBySelectedTab) {
    ASSERT_EQ(GetTheApp(), &app);
    EXPECT_EQ(app.GetDataTypeCount(), 5);
    EXPECT_EQ(app.FindDataType(2), &Module(2));
    EXPECT_EQ(app.FindDataType(0), nullptr);
    EXPECT_EQ(app.FindDataType(4), nullptr);

    EXPECT_EQ(app.GetCurrentDataType(), nullptr);  // no tab bar yet
    Tabs tabs;
    app.SetModuleTabs(&tabs);
    // In the order 7, 1, 2, 3, 6 module 2 stands at index 2. Index 5 below is one past the last
    // tab.
    tabs.selected = 2;
    EXPECT_EQ(app.GetCurrentDataType(), &Module(2));
    tabs.selected = 5;
    EXPECT_EQ(app.GetCurrentDataType(), nullptr);
    tabs.selected = -1;
    EXPECT_EQ(app.GetCurrentDataType(), nullptr);
    // The tab bar is local to this test and is destroyed before the application, so it must be
    // detached first.
    app.SetModuleTabs(nullptr);
}

TEST_F(ModuleRegistryTest, RightItemsCombineSystemSharedAndCompletedModuleCodes) {
    CStringArray codes, names;
    // With no module offering anything, only the system's own seven codes are listed.
    app.GetRightItems(codes, names);
    EXPECT_EQ(ToVector(codes), (std::vector<CString>{"0001", "0006", "0003", "0004", "0005", "0007", "0012"}));
    EXPECT_EQ(ToVector(names), (std::vector<CString>{"系统管理", "数据备份", "数据关系检测", "数据关系主题操纵",
                                                     "特殊打印设置", "SQL语言数据维护", "导出文档"}));

    // Modules 1 and 2 both offer "0002". Module 1 is registered earlier, so its name 外币 is the one
    // kept.
    Module(1).sharedCodes.Add("0002");
    Module(1).sharedName = "外币";
    Module(2).sharedCodes.Add("0002");
    Module(2).sharedName = "外币账户";
    Module(2).sharedCodes.Add("0006");  // a shared code equal to a system code is dropped as well
    Module(1).ownCodes.Add("05");
    Module(7).ownCodes.Add("31");
    Module(7).ownCodes.Add("31");  // the modules' own items are not made unique
    // The arrays still hold the first result. The list below has no doubled system codes, so the
    // call starts by emptying them.
    app.GetRightItems(codes, names);
    // The order is system codes, shared codes, then own codes by registration: module 7's two
    // entries come before module 1's.
    EXPECT_EQ(ToVector(codes), (std::vector<CString>{"0001", "0006", "0003", "0004", "0005", "0007", "0012", "0002",
                                                     "0731", "0731", "0105"}));
    EXPECT_EQ(names[7], CString("外币"));
    EXPECT_EQ(names.GetSize(), codes.GetSize());
}

TEST_F(ModuleRegistryTest, SharedTableGroupsAreListedOnceUnderTheFirstModule) {
    // Numbers from 100 up are shared between modules and the smaller ones belong to their module.
    // So 101 is listed once, while group 2 appears for both module 7 and module 1.
    Module(7).groups.Add(101);
    Module(7).groups.Add(2);
    Module(1).groups.Add(101);
    Module(1).groups.Add(201);  // same shared number modulo 100
    Module(1).groups.Add(2);
    Module(3).groups.Add(0);
    CLongArray numbers;
    CStringArray titles, tables;
    // A leftover entry, to show that the call empties the arrays first.
    numbers.Add(99);
    app.GetTableGroups(numbers, titles, tables);
    std::vector<LONG> got(numbers.GetData(), numbers.GetData() + numbers.GetSize());
    // Each entry is the module number times 1000 plus the group: 7 and 101 give 7101, 3 and 0 give
    // 3000. Module 1's 101 and 201 are dropped, as both leave 1 modulo 100, which module 7 has
    // already listed.
    EXPECT_EQ(got, (std::vector<LONG>{7101, 7002, 1002, 3000}));
    EXPECT_EQ(titles.GetSize(), 4);
    EXPECT_EQ(tables[0], CString("T1 T2"));
}

TEST_F(ModuleRegistryTest, LogOperationsHoldEachNumberOnce) {
    Module(7).systemLog.Add(40);
    Module(1).systemLog.Add(40);
    Module(1).systemLog.Add(3);
    CLongArray numbers;
    CStringArray names;
    app.GetLogOperations(numbers, names);
    // The application brings 22 operations of its own. Number 40 is added once although two
    // modules offer it, and 3 adds nothing because the application already has it.
    ASSERT_EQ(numbers.GetSize(), 23);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(names[0], CString("操作员注册"));
    EXPECT_EQ(numbers[7], 19);
    EXPECT_EQ(names[21], CString("导出文档"));
    EXPECT_EQ(numbers[22], 40);
    // Called again with filled arrays, the count stays at 23, so nothing piles up.
    app.GetLogOperations(numbers, names);
    EXPECT_EQ(numbers.GetSize(), 23);
    EXPECT_EQ(names.GetSize(), 23);
}

TEST_F(ModuleRegistryTest, FunctionsGoToTheFirstModuleThatAnswers) {
    CString result;
    int type = 0;
    EXPECT_EQ(app.CallFunction(nullptr, "nosuch", "", result, type), 0);
    // A name nobody knows is put to every module exactly once.
    for (TestModule* m : modules) EXPECT_EQ(m->asked, 1);

    Module(1).knownFunction = "pzt";
    Module(1).sharedName = "账务";
    Module(3).knownFunction = "pzt";
    EXPECT_EQ(app.CallFunction(nullptr, "pzt", "1", result, type), 1);
    EXPECT_EQ(result, CString("账务"));
    // The 1 is still from the unknown name above.
    EXPECT_EQ(Module(3).asked, 1);  // not asked after the ledger answered

    Module(1).answer = -200;  // recognised and failed also ends the search
    EXPECT_EQ(app.CallFunction(nullptr, "pzt", "1", result, type), -200);
    EXPECT_EQ(Module(3).asked, 1);
}

TEST_F(ModuleRegistryTest, AccountingFormulasReachTheModulesAndTheYearFileThroughTheApplication) {
    // The fixture's application has connected itself to the formula code. The test installs
    // neither of the two.
    ASSERT_NE(vx::formula::GetFormulaHost(), nullptr);
    ASSERT_NE(vx::formula::GetReportGridReader(), nullptr);
    Module(2).knownFunction = "xm";
    Module(2).sharedName = "出纳";
    vxtest::TempDir dir;
    const CString path(dir.file("2024.cwd"));
    app.GetCurrentDatabase()->Create(path);
    CCaculateChild calc;
    CString result;
    int type = 0;
    // Module 2 answers xm with 出纳, zw gives the path of the open year file, and the plus sign
    // joins the two texts.
    ASSERT_TRUE(calc.Evaluate("xm(1)+zw()", result, type));
    EXPECT_EQ(result, "出纳" + path);
    EXPECT_FALSE(calc.Evaluate("nosuch()", result, type));
    EXPECT_EQ(calc.GetErrorCode(), -7);
    app.GetCurrentDatabase()->Close();
    // With no year file open, zw still evaluates, but to an empty text.
    EXPECT_TRUE(calc.Evaluate("zw()", result, type));
    EXPECT_EQ(result, CString(""));
}

TEST_F(ModuleRegistryTest, PrintFormatsTakeTheOwningModulesDefaultsAndThePrinterIsTheApplications) {
    EXPECT_EQ(&CQxPrinterSettings::Current(), &app.GetPrinterSettings());
    Module(2).printTemplate = 120;
    Module(6).printTemplate = 160;
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("2024.cwd").c_str());
    // The page and font tables must exist before any formats are written or loaded.
    CQxPrintFormat::CreatePageTables(&db);
    CQxPrintFormat::CreateFontTable(&db);
    // The count of 2 covers 120 and 160, so 999 is not written and the table ends up with 2 rows.
    app.WriteDefaultPrintFormats(&db, 2, 120, 160, 999);  // the count limits the types written
    CQxPrintFormat format;
    format.Load(&db, 120, "0");
    EXPECT_EQ(format.PageRow, 42);
    format.Load(&db, 160, "0");
    EXPECT_EQ(format.PageRow, 46);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From QXPAGESET"), 2);
    format.LoadDefaults(130, "0");  // a type no module owns keeps the built-in value
    EXPECT_EQ(format.PageRow, 25);
}

TEST_F(ModuleRegistryTest, PeriodChangeEndsAtTheFirstRefusal) {
    EXPECT_TRUE(app.CheckPeriodChange(0, "20070101", "20070201"));
    Module(2).allowPeriod = FALSE;
    // Modules 7 and 1 agree and module 2 refuses, so 3 and 6 are not asked this time.
    EXPECT_FALSE(app.CheckPeriodChange(0, "20070101", "20070201"));
    EXPECT_EQ(Module(2).asked, 2);
    EXPECT_EQ(Module(3).asked, 1);  // asked only the first time
    // Applying a change asks nobody again: it reaches every module, even the one that would
    // refuse.
    app.ApplyPeriodChange(0, "20070101", "20070201");
    for (TestModule* m : modules) EXPECT_EQ(m->applied, 1);
}

TEST_F(ModuleRegistryTest, NotificationsReachEveryModule) {
    app.NotifyModules(5, "凭证");
    for (TestModule* m : modules) {
        ASSERT_EQ(m->notes.GetSize(), 1);
        EXPECT_EQ(m->notes[0], CString("5:凭证"));
    }
}

TEST_F(ModuleRegistryTest, ExportTextsAndSpecialPrintItems) {
    EXPECT_EQ(app.GetExportDescFileName(), CString("GSSM.TXT"));
    EXPECT_EQ(app.GetExportFormat(), CString());
    Module(7).exportFormat = "CH;";
    Module(6).exportFormat = "GZ;";
    // The texts are joined in registration order, so module 7 comes before module 6.
    EXPECT_EQ(app.GetExportFormat(), CString("CH;GZ;"));
    EXPECT_TRUE(app.CheckText("a", "b"));
    CLongArray numbers;
    CStringArray names;
    // Old entries, to show that the arrays come back empty when no module has special print items.
    numbers.Add(1);
    names.Add("旧");
    app.GetSpecialPrintItems(0, 0, numbers, names, nullptr);
    EXPECT_EQ(numbers.GetSize(), 0);
    EXPECT_EQ(names.GetSize(), 0);
}

class CodeReferencesTest : public ModuleRegistryTest {
protected:
    void SetUp() override {
        // The modules must be registered before a test can set their tables.
        ModuleRegistryTest::SetUp();
        db.Create(dir.file("2007.zpf").c_str());
        db.Execute("CREATE TABLE VOUCHER(OPNO CHAR(3),MK LONG)");
        db.Execute("CREATE TABLE CARD(OPNO CHAR(3))");
        db.Execute("CREATE TABLE NUMS(NOP LONG)");
        // Two rows with the same code but different MK values, so that a test can see whether a
        // module's condition is respected.
        db.Execute("INSERT INTO VOUCHER VALUES('102',0)");
        db.Execute("INSERT INTO VOUCHER VALUES('102',1)");
        db.Execute("INSERT INTO CARD VALUES('102')");
        db.Execute("INSERT INTO CARD VALUES('o''k')");
        db.Execute("INSERT INTO NUMS VALUES(102)");
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(CodeReferencesTest, CountingStopsAtTheFirstTableThatHoldsTheCode) {
    Module(1).tables.Add("VOUCHER");
    Module(1).columns.Add("OPNO");
    Module(1).conditions.Add(" And MK=1");
    // A table that does not exist: asking it would raise.
    Module(6).tables.Add("MISSING");
    Module(6).columns.Add("OPNO");
    Module(6).conditions.Add("");
    // FALSE means that the code is in use. Module 1 comes before module 6, so the hit in VOUCHER
    // ends the search before the missing table is queried.
    EXPECT_FALSE(app.CountCodeReferences(&db, "OPR", "102", nullptr));
    // 103 is not in VOUCHER, so the search goes on to the missing table and raises.
    EXPECT_THROW(app.CountCodeReferences(&db, "OPR", "103", nullptr), CDaoException);

    Module(6).tables[0] = "CARD";
    EXPECT_TRUE(app.CountCodeReferences(&db, "OPR", "103", nullptr));
    // A quote inside the code must be doubled in the SQL for this row to be found.
    EXPECT_FALSE(app.CountCodeReferences(&db, "OPR", "o'k", nullptr));
    // The whole text is compared as one code. It matches no row, so the code counts as unused.
    EXPECT_TRUE(app.CountCodeReferences(&db, "OPR", "o' Or '1'='1", nullptr));
    EXPECT_TRUE(app.CountCodeReferences(&db, "OTHER", "102", nullptr));

    Module(7).tables.Add("NUMS");
    Module(7).columns.Add("NOP");
    Module(7).conditions.Add("");
    LONG number = 102;
    // The text columns are taken out so that the number is compared only with the numeric column
    // NOP.
    Module(1).tables.RemoveAll();
    Module(1).columns.RemoveAll();
    Module(1).conditions.RemoveAll();
    Module(6).tables.RemoveAll();
    Module(6).columns.RemoveAll();
    Module(6).conditions.RemoveAll();
    // When a number is passed, it is what gets looked up, and the empty code text plays no part.
    EXPECT_FALSE(app.CountCodeReferences(&db, "OPR", "", &number));
    number = 5;
    EXPECT_TRUE(app.CountCodeReferences(&db, "OPR", "", &number));
}

TEST_F(CodeReferencesTest, ReplacingMovesEveryReferenceOrNone) {
    Module(1).tables.Add("VOUCHER");
    Module(1).columns.Add("OPNO");
    Module(1).conditions.Add(" And MK=1");
    Module(6).tables.Add("CARD");
    Module(6).columns.Add("OPNO");
    Module(6).conditions.Add("");
    // The new code holds a quote, so the update must escape it. Only the voucher row with MK=1
    // moves, and the row with MK=0 keeps 102.
    app.ReplaceCodeReferences(&db, "OPR", "102", "1'2", nullptr, 0);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM VOUCHER WHERE OPNO='1''2' AND MK=1"), 1);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM VOUCHER WHERE OPNO='102' AND MK=0"), 1);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM CARD WHERE OPNO='1''2'"), 1);

    // A failure in a later table leaves the earlier ones as they were.
    Module(3).tables.Add("MISSING");
    Module(3).columns.Add("OPNO");
    Module(3).conditions.Add("");
    // By registration order VOUCHER of module 1 is updated first, then MISSING of module 3 raises,
    // before CARD of module 6 is reached. VOUCHER must then be back at its old code, which needs
    // one transaction around all tables.
    EXPECT_THROW(app.ReplaceCodeReferences(&db, "OPR", "1'2", "103", nullptr, 0), CDaoException);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM VOUCHER WHERE OPNO='1''2'"), 1);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM CARD WHERE OPNO='1''2'"), 1);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM VOUCHER WHERE OPNO='103'"), 0);

    Module(3).tables.RemoveAll();
    Module(3).columns.RemoveAll();
    Module(3).conditions.RemoveAll();
    Module(1).tables.RemoveAll();
    Module(1).columns.RemoveAll();
    Module(1).conditions.RemoveAll();
    Module(6).tables[0] = "NUMS";
    Module(6).columns[0] = "NOP";
    LONG oldNumber = 102;
    // With a pointer to the old number, the numeric column changes from 102 to 107 and the two
    // code texts are not used.
    app.ReplaceCodeReferences(&db, "OPR", "", "", &oldNumber, 107);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM NUMS WHERE NOP=107"), 1);
}

TEST_F(CodeReferencesTest, YearTablesAskEveryModuleInListOrder) {
    vxtest::TempDir other;
    CDaoDatabase file;
    file.Create(other.file("2008.zpf").c_str());
    // The tables must come before the default rows: module 3 creates bbInfo in the first step and
    // inserts into it in the second.
    app.CreateYearTables(&file);
    app.InsertDefaultRows(&file, 2008);
    EXPECT_EQ(ToVector(calls), (std::vector<CString>{"upgrade 7", "upgrade 1", "upgrade 2", "upgrade 3", "upgrade 6",
                                                     "init 7 2008", "init 1 2008", "init 2 2008", "init 3 2008",
                                                     "init 6 2008"}));
    EXPECT_EQ(QueryLong(&file, "SELECT COUNT(*) FROM bbInfo"), 1);
    // Without system administration's services no business months are written.
    EXPECT_EQ(QueryLong(&file, "SELECT COUNT(*) FROM SysCsTab WHERE CS=4"), 0);
    // The base application's version row.
    EXPECT_EQ(QueryText(&file, "SELECT RTRIM(CsVal) FROM SysCsTab WHERE CS=9133 AND CSN=1"), CString("7   18"));

    // A module's failing step takes the whole year file's tables with it.
    calls.RemoveAll();
    vxtest::TempDir third;
    CDaoDatabase broken;
    broken.Create(third.file("2009.zpf").c_str());
    // Module 3 creates this table itself, so finding it here makes its step fail after the
    // application and modules 7, 1 and 2 have done theirs.
    broken.Execute("CREATE TABLE bbInfo(x LONG)");
    EXPECT_THROW(app.CreateYearTables(&broken), CDaoException);
    // The query raises because QXVAR is gone as well: the application's own tables are rolled back
    // with those of the modules.
    EXPECT_THROW(QueryLong(&broken, "SELECT COUNT(*) FROM QXVAR"), CDaoException);
}

TEST_F(CodeReferencesTest, SystemTablesAreCopiedThenTheModulesExtraTables) {
    vxtest::TempDir other;
    CDaoDatabase source, target;
    source.Create(other.file("2007.zpf").c_str());
    target.Create(other.file("2008.zpf").c_str());
    app.CreateYearTables(&source);
    app.InsertDefaultRows(&source, 2007);
    // The quote in the note checks that copying keeps such texts intact.
    source.Execute("INSERT INTO QXVAR VALUES(0,0,'#q','1','备注''s',4)");
    // The target gets its tables but no default rows, so the rows counted below can only come from
    // the copy.
    app.CreateYearTables(&target);
    // Drops the steps recorded while the two files were set up, leaving only those of the copy.
    calls.RemoveAll();
    app.CopySystemTables(&source, &target);
    EXPECT_EQ(ToVector(calls), (std::vector<CString>{"copy 7", "copy 1", "copy 2", "copy 3", "copy 6"}));
    EXPECT_EQ(QueryLong(&target, "SELECT COUNT(*) FROM OPR"), 2);
    EXPECT_EQ(QueryLong(&target, "SELECT COUNT(*) FROM PWR"), QueryLong(&source, "SELECT COUNT(*) FROM PWR"));
    EXPECT_EQ(QueryText(&target, "SELECT RTRIM(SNOTE) FROM QXVAR WHERE SVAR='#q'"), CString("备注's"));
    EXPECT_EQ(QueryLong(&target, "SELECT COUNT(*) FROM SYSTAB"), 0);  // not a copied table
}

}  // namespace
