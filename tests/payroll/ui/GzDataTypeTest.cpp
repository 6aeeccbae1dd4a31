// The payroll's descriptor in an application: its eleven document types, the
// print formats of a new year file, its tables, group and formula functions.
#include <gtest/gtest.h>

#include <vector>

#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "formula/CaculateChild.h"
#include "payroll/ui/GzDataType.h"
#include "payroll/ui/GzEditDoc.h"
#include "payroll/ui/GzSheetDoc.h"
#include "payroll/ui/GzSignalSheetDoc.h"
#include "payroll/ui/SumGzDoc.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"
#include "ui/QxPrintFormat.h"

namespace {

// Registers the payroll descriptor in an application object and checks what it contributes there.
// SetUp gives the application a new CGzDataType and creates a nearly empty year file. The tests
// then read back the document templates the registration left in the application, the print
// formats and tables written to the file, and the answers to function calls. gtest builds the
// fixture anew for each test, so no test sees rows or registrations of another.
class GzDataTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application takes over the unique_ptr, so payroll is only a borrowed pointer and
        // must not be deleted here.
        payroll = static_cast<CGzDataType*>(app.InitializeDataType(std::make_unique<CGzDataType>()));
        db.Create(dir.file("2024.zpf").c_str());
        // The one table made by hand. Others, such as QXPAGESET or GzVal, must come from the calls
        // a test makes.
        db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
    }
    void TearDown() override {
        if (db.IsOpen()) db.Close();
    }
    // Declared first and therefore destroyed last: the folder outlives db, whose file lies in it.
    vxtest::TempDir dir;
    CQxWinApp app;
    CGzDataType* payroll = nullptr;
    CDaoDatabase db;
};

TEST_F(GzDataTypeTest, ElevenDocumentTypesInOrderWithTheirEntriesAndRights) {
    const struct {
        int type;
        int flag;
        const char* title;
        const char* menu;
        const char* right;
        int icon;
        CRuntimeClass* doc;
    } expected[] = {
        {145, 0, "工资表编辑(一)", "按部门编辑工资表", "0604", 605, RUNTIME_CLASS(CGzEditDoc)},
        {177, 0, "工资表编辑(二)", "按部门编辑工资表", "0604", 605, RUNTIME_CLASS(CGzEditDoc)},
        {178, 0, "工资表编辑(三)", "按部门编辑工资表", "0604", 605, RUNTIME_CLASS(CGzEditDoc)},
        {179, 0, "工资表编辑(四)", "按部门编辑工资表", "0604", 605, RUNTIME_CLASS(CGzEditDoc)},
        {146, 0, "工资表查询(一)", "按部门查询工资表", "0605", 616, RUNTIME_CLASS(CGzEditDoc)},
        {170, 0, "工资表查询(二)", "按部门查询工资表", "0605", 616, RUNTIME_CLASS(CGzEditDoc)},
        {171, 0, "工资表查询(三)", "按部门查询工资表", "0605", 616, RUNTIME_CLASS(CGzEditDoc)},
        {172, 0, "工资表查询(四)", "按部门查询工资表", "0605", 616, RUNTIME_CLASS(CGzEditDoc)},
        {173, 1, "个人年度工资表", "查询个人年度工资表", "0609", 632, RUNTIME_CLASS(CGzSignalSheetDoc)},
        {148, 0, "工资发放单", "工资发放单", "0608", 626, RUNTIME_CLASS(CGzSheetDoc)},
        {147, 0, "工资汇总表", "按部门汇总工资表", "0606", 642, RUNTIME_CLASS(CSumGzDoc)},
    };
    std::vector<CQxDocTemplate*> types;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i) {
        auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i));
        // Templates are collected in the application's own order, so comparing by index below also
        // checks the order of registration.
        if (t && t->m_nModule == 6) types.push_back(t);
    }
    // An ASSERT, because the loop indexes expected with positions of types and would run past its
    // end if there were more.
    ASSERT_EQ(types.size(), std::size(expected));
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(expected[i].type);
        CQxDocTemplate* t = types[i];
        EXPECT_EQ(t->m_nDocType, expected[i].type);
        EXPECT_EQ(t->m_nIDResource, 313u);
        EXPECT_EQ(t->m_pDocClass, expected[i].doc);
        // Stops here on an empty list, since entry 0 is read next.
        ASSERT_EQ(t->m_entries.GetSize(), 1);
        const CDocEntry& e = t->m_entries[0];
        EXPECT_EQ(e.nNumber, 0);
        EXPECT_EQ(e.bNoNew, 1);
        EXPECT_EQ(e.sTitle, CString(expected[i].title));
        EXPECT_EQ(e.sMenuText, CString(expected[i].menu));
        EXPECT_EQ(e.sRight, CString(expected[i].right));
        EXPECT_EQ(e.nIconId, expected[i].icon);
    }
    EXPECT_EQ(app.FindDataType(6), payroll);
    EXPECT_EQ(payroll->m_strTabLabel, CString("工资"));

    CLongArray numbers;
    CStringArray names;
    payroll->GetLogOperations(numbers, names);
    ASSERT_EQ(numbers.GetSize(), 4);
    // The numbers are not ascending: 3 comes first, so the name at index 0 is the one listed
    // beside 3.
    EXPECT_EQ((std::vector<LONG>{numbers[0], numbers[1], numbers[2], numbers[3]}), (std::vector<LONG>{3, 0, 1, 2}));
    EXPECT_EQ(names[0], CString("工资表格式"));
    CStringArray codes, items;
    payroll->GetRightItems(codes, items);
    ASSERT_EQ(codes.GetSize(), 9);
    EXPECT_EQ(codes[3], CString("04"));
    EXPECT_EQ(items[8], CString("个人年度工资表"));
}

TEST_F(GzDataTypeTest, ANewFileGetsFourPrintFormatsSheetsLandscapeSlipsPortrait) {
    CQxPrintFormat::CreatePageTables(&db);
    CQxPrintFormat::CreateFontTable(&db);
    // The page and font tables have to exist before this call, which writes its formats into them.
    payroll->InitNewDatabase(&db, 2024);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From QXPAGESET"), 4);
    CQxPrintFormat sheet, slip, annual;
    sheet.Load(&db, 145, "0");
    EXPECT_EQ(sheet.PageCopies, 0);
    EXPECT_EQ(sheet.PageRow, 22);
    EXPECT_EQ(sheet.PageBottom, 150);
    EXPECT_EQ(sheet.m_Font[2].lfHeight, -12);
    // Packs two columns into one number: 2100 * 10000 + 2970 = 21002970. The table thus holds the
    // same paper size for the sheet as the slip shows below, while PageCopies is 0 for one and 1
    // for the other.
    EXPECT_EQ(QueryLong(&db, "Select PageWidth*10000+PageLength From QXPAGESET Where nFlag=145"), 21002970);
    slip.Load(&db, 148, "0");
    EXPECT_EQ(slip.PageCopies, 1);
    EXPECT_EQ(slip.PageWidth, 2100);
    EXPECT_EQ(slip.PageLength, 2970);
    EXPECT_EQ(slip.m_Font[2].lfHeight, -10);
    // Gets no database: the format comes from the descriptor itself, not from the rows written
    // above.
    payroll->GetDefaultPrintFormat(173, "0", annual);
    EXPECT_EQ(annual.PageRow, 25);
}

TEST_F(GzDataTypeTest, TheDescriptorMakesItsTablesAndAnswersItsFunctionsOnly) {
    payroll->UpgradeDatabase(&db);
    EXPECT_TRUE(TableExists(&db, "GzVal"));
    CLongArray numbers;
    CStringArray titles, tables;
    payroll->GetTableGroups(numbers, titles, tables);
    ASSERT_EQ(numbers.GetSize(), 1);
    EXPECT_EQ(titles[0], CString("工资信息"));
    EXPECT_EQ(tables[0], CString("GzFmt"));

    CCaculateChild calc;
    CCaculate plain;
    CString result;
    int type = 0;
    // The return value separates two cases: 0 means the call was not taken, -1 that it was taken
    // and failed. Here the name is right, but the calculator is a plain CCaculate.
    EXPECT_EQ(payroll->CallFunction(&plain, "gzb", "1,2", result, type), 0);
    // The right calculator with a name the payroll does not answer.
    EXPECT_EQ(payroll->CallFunction(&calc, "gzc", "1,2", result, type), 0);
    // Name and calculator both fit, so the single argument is now an error, and its code is left
    // in the calculator.
    EXPECT_EQ(payroll->CallFunction(&calc, "gzb", "1", result, type), -1);
    EXPECT_EQ(calc.GetErrorCode(), kCalcErrTooFewArguments);
    EXPECT_TRUE(payroll->CheckPeriodChange(3, "20240301", "20240305"));
    // The payroll's records ask the descriptor for the logged-in operator (none yet).
    IPayrollSession* session = vx::payroll::SetPayrollSession(nullptr);
    // Setting a session returns the one before it, so passing nullptr reveals who was registered:
    // the descriptor itself.
    EXPECT_EQ(session, static_cast<IPayrollSession*>(payroll));
    // Put back before the operator is asked for, so that the empty answer below comes from the
    // descriptor and not from a missing session.
    vx::payroll::SetPayrollSession(session);
    EXPECT_EQ(vx::payroll::SessionOperatorNo(), CString());
}

}  // namespace
