// The product application: its modules, names and versions, the system tables
// of a new year file and the modules' formula variables, on real year files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/QxDataType.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/RegKey.h"
#include "formula/FormulaVarTable.h"
#include "main/QxvdApp.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/Menu.h"
#include "support/TempDir.h"

namespace {

// Starts the product without its window and checks what its modules declare and what they write
// into a year file. The first tests need only the started application: module numbers, templates,
// tab labels, rights and formula variables. The fixture tests add an empty database and pass it to
// the application, which first makes the tables and then the default rows. The results are read
// back with plain SQL, so they show what is in the file and not what the application holds in
// memory. Expected module numbers are those of the descriptors (7, 1, 2, 3, 6), not tab positions.
const char kLabelKey[] = "Software\\DaVediv\\Qxvd\\A4.6企业";

// Does the part of the program's start that needs neither window nor log-in. The caller owns the
// application; while it lives, GetTheApp() returns it.
std::unique_ptr<CQxvdApp> StartProduct() {
    auto app = std::make_unique<CQxvdApp>();
    app->SetProductNames();
    app->ComposeVersionTexts();
    app->RegisterModules();
    return app;
}

// Returns the single column of a query as text. The record set binds one text field to "Expr1000",
// the name the Jet engine gives the first unnamed expression, so the query must select a computed
// value without an alias; RTRIM(PWR) is one.
std::vector<CString> Column(CDaoDatabase* db, const char* sql) {
    QX_Dbset rs(0, 0, 1, db);
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    std::vector<CString> values;
    for (; !rs.IsEOF(); rs.MoveNext()) values.push_back(rs.m_Text[0]);
    return values;
}

TEST(ProductApp, RegistersFiveModulesInTabOrderWithTheirVersions) {
    auto app = StartProduct();
    ASSERT_EQ(GetTheApp(), app.get());
    struct Expected {
        const char* label;
        int number;
        UINT menu;
    };
    const Expected expected[] = {{"存货", 7, 314}, {"复式账", 1, 309}, {"单式账", 2, 310}, {"报表", 3, 304}, {"工资", 6, 313}};
    ASSERT_EQ(app->GetDataTypeCount(), 5);
    // Each module's main template, the inventory's seven, the ledger's eight, the cashier
    // book's nine and the payroll's eleven document types; the operation log's type comes
    // with the first grid module.
    ASSERT_EQ(app->GetDocTemplateCount(), 37);
    // Index of each module's main template, which opens that module's group. The gaps give groups
    // of 8, 8, 9 and 1, and the last group runs from 26 to 36, which makes 37.
    const int firstTemplate[] = {0, 8, 16, 25, 26};
    // Index 7 is the last template of the first group, just before the ledger's group begins at 8.
    EXPECT_EQ(app->GetDocTemplateAt(7)->m_nIDResource, 308u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CQxDataType* p = app->GetDataTypeAt(i);
        EXPECT_EQ(p->m_strTabLabel, CString(expected[i].label));
        EXPECT_EQ(p->m_nModule, expected[i].number);
        EXPECT_EQ(p->m_nMenuId, expected[i].menu);
        EXPECT_EQ(app->GetDocTemplateAt(firstTemplate[i])->m_nIDResource, expected[i].menu);
        EXPECT_EQ(app->FindDataType(expected[i].number), p);
    }
    // The search goes by module number. 0 and 4 are valid tab positions, but no module bears these
    // numbers, so the answer is null.
    EXPECT_EQ(app->FindDataType(0), nullptr);
    EXPECT_EQ(app->FindDataType(4), nullptr);
    // The full version carries the build number 42 between version and edition; the edition label,
    // which is also the last part of the registry key above, leaves it out.
    EXPECT_EQ(app->m_strFullVersion, CString("A4.6.42企业"));
    EXPECT_EQ(app->m_strEditionLabel, CString("A4.6企业"));
    EXPECT_EQ(app->m_nProductCode, 25);
    EXPECT_EQ(app->m_strDataExtension, CString("zpf"));
    EXPECT_EQ(app->m_strInternalName, CString("Qxvd"));
    EXPECT_EQ(app->GetBuildNumber(), 42);
    EXPECT_EQ(app->GetDataVersion(), 7);
}

TEST(ProductApp, AStoredTabLabelReplacesTheDefaultAndIsSavedUnderTheSameKey) {
    CRegistryKey key;
    // Must be written before StartProduct, since the label is expected to be in place as soon as
    // the modules are registered.
    ASSERT_TRUE(key.WriteValue(HKEY_CURRENT_USER, kLabelKey, "tablabel_3", "月报"));
    {
        auto app = StartProduct();
        EXPECT_EQ(app->FindDataType(3)->m_strTabLabel, CString("月报"));
        EXPECT_EQ(app->FindDataType(1)->m_strTabLabel, CString("复式账"));
        CQxDataType* ledger = app->FindDataType(1);
        ledger->m_strTabLabel = "总账";
        ledger->SaveTabLabel();
        CString stored;
        // The value name ends in the module number, not the tab position: the ledger is the second
        // tab but is stored as tablabel_1.
        ASSERT_TRUE(key.ReadValue(HKEY_CURRENT_USER, kLabelKey, "tablabel_1", stored));
        EXPECT_EQ(stored, CString("总账"));
    }
    // Both values must go before the next start, or they would replace the default labels again.
    key.DeleteValue(HKEY_CURRENT_USER, kLabelKey, "tablabel_1");
    key.DeleteValue(HKEY_CURRENT_USER, kLabelKey, "tablabel_3");
    auto app = StartProduct();
    EXPECT_EQ(app->FindDataType(3)->m_strTabLabel, CString("报表"));
    EXPECT_EQ(app->FindDataType(1)->m_strTabLabel, CString("复式账"));
}

TEST(ProductApp, ModulesAnswerTheirQuestions) {
    auto app = StartProduct();
    CStringArray codes, names;
    app->GetRightItems(codes, names);
    // The system's items, the ledger's 21 and its shared one, the cashier book's 10, the
    // reports' 2, the payroll's 9 and the inventory's 24 (the ledger is there).
    EXPECT_EQ(codes.GetSize(), 74);

    CString result;
    int type = 0;
    EXPECT_EQ(app->CallFunction(nullptr, "nosuch", "", result, type), 0);

    CLongArray numbers;
    CStringArray opNames;
    app->FindDataType(6)->GetLogOperations(numbers, opNames);
    // The two lists run in parallel: numbers[i] belongs to opNames[i].
    ASSERT_EQ(numbers.GetSize(), 4);
    EXPECT_EQ(numbers[0], 3);
    EXPECT_EQ(opNames[0], CString("工资表格式"));
    // Emptied so that the next counts are of one module alone, whatever the call does with entries
    // already there.
    numbers.RemoveAll();
    opNames.RemoveAll();
    app->FindDataType(7)->GetLogOperations(numbers, opNames);
    ASSERT_EQ(numbers.GetSize(), 12);
    // The operation number is not the position: the twelfth entry has number 15.
    EXPECT_EQ(numbers[11], 15);
    EXPECT_EQ(opNames[11], CString("内部调拨单据"));
    numbers.RemoveAll();
    app->FindDataType(3)->GetLogOperations(numbers, opNames);
    EXPECT_EQ(numbers.GetSize(), 0);

    // The grid modules' settings menus; the reports have none.
    std::unique_ptr<CMenu> menu = app->FindDataType(1)->GetSettingsMenu();
    ASSERT_TRUE(menu);
    // GetMenuState returns -1 for an item that does not exist, so any other value proves that the
    // command is in the menu.
    EXPECT_NE(menu->GetMenuState(43502, MF_BYCOMMAND), static_cast<UINT>(-1));
    CString text;
    menu->GetMenuString(43119, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString("分录模板变量表..."));
    // Each call hands out a menu of its own, which the caller owns. Both are alive during the
    // comparison, so equal addresses could only mean a shared menu.
    std::unique_ptr<CMenu> other = app->FindDataType(1)->GetSettingsMenu();
    EXPECT_NE(menu.get(), other.get());
    EXPECT_TRUE(app->FindDataType(7)->GetSettingsMenu());
    EXPECT_FALSE(app->FindDataType(3)->GetSettingsMenu());
}

TEST(ProductApp, ModuleDefaultVariablesComeFromTheirDescriptors) {
    auto app = StartProduct();
    auto names = [](const CFormulaVarTable& t) {
        std::vector<CString> v;
        for (int i = 0; i < t.GetSize(); ++i) v.push_back(t.GetAt(i).m_strName);
        return v;
    };
    // The entry added beforehand stays first and the defaults follow it, so LoadDefaults adds to
    // the table and does not replace it. nSoft is left as constructed here.
    CFormulaVarTable system;
    system.Add("#a", "1", 4, "");
    system.LoadDefaults();
    EXPECT_EQ(names(system), (std::vector<CString>{"#a", "#z", "#y", "#y1"}));
    CFormulaVarTable ledger;
    // nSoft selects the module whose defaults are loaded, so it must be set before LoadDefaults.
    ledger.nSoft = 1;
    ledger.LoadDefaults();
    EXPECT_EQ(names(ledger), (std::vector<CString>{"#z", "#n", "#y"}));
    CFormulaVarTable reports;
    reports.nSoft = 3;
    reports.LoadDefaults();
    EXPECT_EQ(reports.GetSize(), 25);
    CFormulaVarTable payroll;
    payroll.nSoft = 6;
    payroll.LoadDefaults();
    EXPECT_EQ(payroll.GetSize(), 0);
}

// Gives each test a started application and a database file without the application's tables; a
// test calls CreateYearTables itself where it needs them. The folder is declared first and is
// therefore destroyed last, after the database inside it.
class NewYearFile : public ::testing::Test {
protected:
    void SetUp() override {
        app = StartProduct();
        db.Create(dir.file("2007.zpf").c_str());
    }
    vxtest::TempDir dir;
    std::unique_ptr<CQxvdApp> app;
    CDaoDatabase db;
};

TEST_F(NewYearFile, HoldsTheSystemTablesAndDefaultRows) {
    app->CreateYearTables(&db);
    app->InsertDefaultRows(&db, 2007);

    // The total and the filtered count are both 1, so the row with these values is the only one.
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SYSTAB"), 1);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SYSTAB WHERE PY=2007 AND MM=0 AND JT='031' AND NA='××单位'"), 1);
    // The text joins the data version 7 and the build number 42, the same values that the
    // application's getters return.
    EXPECT_EQ(CSysCsTabRecord(&db).GetValue(9133, 1), CString("7   42"));
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SysCsTab WHERE CS=9133"), 1);

    CSysCsTabRecordArray months;
    // Thirteen rows describe twelve months: a first day for each, then the last day of December.
    // CsN counts from 1, so index 12 holds CsN 13.
    ASSERT_EQ(CSysCsTabRecord(&db).SelectList(4, months), 13);
    EXPECT_EQ(months[0].CsNa, CString("一月起始日"));
    EXPECT_EQ(months[0].CsVal, CString("20070101"));
    EXPECT_EQ(months[12].CsN, 13);
    EXPECT_EQ(months[12].CsNa, CString("十二月结束日"));
    EXPECT_EQ(months[12].CsVal, CString("20071231"));

    EXPECT_EQ(Column(&db, "SELECT RTRIM(PWR) FROM PWR WHERE OPNO='101'"), (std::vector<CString>{"0001"}));
    CStringArray codes, names;
    app->GetRightItems(codes, names);
    std::vector<CString> expected;
    // Starts at 1 because operator 102 gets every right item except the first one in the list.
    for (INT_PTR i = 1; i < codes.GetSize(); ++i) expected.push_back(codes[i]);
    std::vector<CString> granted = Column(&db, "SELECT RTRIM(PWR) FROM PWR WHERE OPNO='102'");
    // The query has no ORDER BY, so both lists are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(granted.begin(), granted.end());
    EXPECT_EQ(granted, expected);
    // The expected list comes from the application itself; these two fixed codes would still show
    // an item missing from both lists.
    EXPECT_NE(std::find(granted.begin(), granted.end(), CString("0006")), granted.end());
    EXPECT_NE(std::find(granted.begin(), granted.end(), CString("0012")), granted.end());
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM OPR WHERE PSD=''"), 2);

    // Every table the application copies and stores into exists, empty where nothing was written;
    // the ledger writes its variables and the default print formats of its ten document types,
    // the cashier book those of its eleven, the payroll those of its four.
    for (const char* table : {"QxFormList", "QxFormFormula", "QxFormTopWord", "QxFormHeadNote"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(QueryLong(&db, CString("SELECT COUNT(*) FROM ") + table), 0);
    }
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM QXVAR WHERE nSoft=1"), 3);
    // 10 + 11 + 4 document types make 25 page formats; the 100 fonts come to four for each format.
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM QXPAGESET"), 25);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM QXFONT"), 100);
    // The default rows are cleared so that they cannot be in the way of the rows below. Those
    // inserts check the column names: an unknown table or column throws and fails the test.
    db.Execute("DELETE FROM QXFONT");
    db.Execute("DELETE FROM QXPAGESET");
    db.Execute("DELETE FROM FIELDWIDTH");
    db.Execute("INSERT INTO QXFONT(nFlag,sFieldMode,nOrd,lfHeight,lfFaceName) VALUES(100,'0',0,-29,'黑体')");
    db.Execute("INSERT INTO QXPAGESET(nFlag,sFieldMode,PageWidth,FormLine) VALUES(100,'0',2100,0)");
    db.Execute("INSERT INTO FIELDWIDTH(NFLAG,SFIELDMODE,NFIELD,NWIDTH) VALUES(100,'0',0,300)");
}

TEST_F(NewYearFile, ASecondCreationFailsAtItsFirstStatementAndChangesNothing) {
    app->CreateYearTables(&db);
    try {
        app->CreateYearTables(&db);
        FAIL() << "the tables were created twice";
    } catch (CDaoException& e) {
        // Find returns -1 when the text is absent. The error has to name SYSTAB, the table that
        // the first statement makes.
        EXPECT_GE(e.GetDescription().Find("SYSTAB"), 0) << e.what();
    }
    // One creation leaves one row here; another number would mean that the failed run had added or
    // removed something.
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SysCsTab"), 1);
}

TEST_F(NewYearFile, AFailedCreationLeavesNoTable) {
    // A table of this name already in the file makes the creation fail at QXVAR, after SYSTAB has
    // been made.
    db.Execute("CREATE TABLE QXVAR(X LONG)");
    EXPECT_THROW(app->CreateYearTables(&db), CDaoException);
    // The query throws because SYSTAB is gone again: the creation takes effect as a whole or not
    // at all.
    EXPECT_THROW(QueryLong(&db, "SELECT COUNT(*) FROM SYSTAB"), CDaoException);
}

TEST_F(NewYearFile, VariablesRoundTripThroughTheYearFile) {
    app->CreateYearTables(&db);
    CFormulaVarTable t;
    t.nSoft = 1;
    t.LoadDefaults();
    // The apostrophe in the note and the quoted texts in the expression would break an SQL
    // statement that did not escape them.
    t.Add("#q", "iif(1,'a','b')", 5, "会计's 备注");
    t.Save(&db);
    // A fresh table with the same nSoft, so its contents can come only from the file: the three
    // ledger defaults and #q.
    CFormulaVarTable back;
    back.nSoft = 1;
    back.Load(&db);
    ASSERT_EQ(back.GetSize(), 4);
    CFormulaVar q;
    ASSERT_TRUE(back.Lookup("#q", q));
    EXPECT_EQ(q.m_strNote, CString("会计's 备注"));
    EXPECT_EQ(q.m_strExpression, CString("iif(1,'a','b')"));
}

}  // namespace
