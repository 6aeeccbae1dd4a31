// The cashier book's descriptor in an application: its nine document types,
// the settings menu, a new year file's tables and default rows, print
// formats, and the formula functions and period checks reached through the
// application.
#include <gtest/gtest.h>

#include <QImage>

#include "app/QxWinApp.h"
#include "cashbook/ui/QxxmDoc4.h"
#include "cashbook/ui/QxxmView4.h"
#include "cashbook/ui/XmDataType.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "formula/CaculateChild.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "support/TempDir.h"
#include "ui/QxPrintFormat.h"

namespace {

// Fixture with the cashier's descriptor registered in an application and a bare database beside
// it. Only SysCsTab and OPR are created by hand; the cashier's own tables come from
// UpgradeDatabase, so what the tests find there is its work.
class XmDataTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        cashier = static_cast<CXmDataType*>(app.InitializeDataType(std::make_unique<CXmDataType>()));
        db.Create(dir.file("2024.zpf").c_str());
        db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(20),PSD CHAR(128))");
        cashier->UpgradeDatabase(&db);
    }
    // The database is closed before the members are destroyed, so its file is no longer in use
    // when the temporary directory goes.
    void TearDown() override {
        if (db.IsOpen()) db.Close();
    }
    vxtest::TempDir dir;
    CQxWinApp app;
    // Owned by the application, which received it in SetUp.
    CXmDataType* cashier = nullptr;
    CDaoDatabase db;
};

TEST_F(XmDataTypeTest, NineDocumentTypesInOrderWithTheirEntriesAndRights) {
    // The rows stand in registration order, which is not numeric: 127 comes before 126, and 131
    // before 129. The copies column is compared with m_bMultiTemplate, and the last two columns
    // with the class names of the document and view the template creates.
    const struct {
        int type;
        int copies;
        const char* title;
        const char* menu;
        const char* right;
        int icon;
        const char* doc;
        const char* view;
    } expected[] = {
        {120, 0, "按户录入数据", "按户录入数据", "0213", 635, "CQxxmDoc1", "CQxxmView1"},
        {121, 0, "按日期录入数据", "按日期录入数据", "0213", 609, "CQxxmDoc2", "CQxxmView2"},
        {122, 0, "会计账簿", "会计账簿", "0201", 633, "CZwSanLDoc", "CZwSanLView"},
        {127, 1, "账簿记录搜索", "账簿记录搜索", "0207", 634, "CMarkyDoc", "CMarkyView"},
        {126, 0, "账簿余额及发生额表", "账簿余额及发生额表", "0206", 630, "CZwFaShengEDoc", "CZwFaShengEView"},
        {128, 1, "利息计算表", "浏览或打印利息计算表", "0208", 632, "CQxxmDoc3", "CQxxmView3"},
        {131, 1, "会计与出纳对账单", "按凭证号核对会计账与出纳账", "0215", 659, "CZwXmDeshDoc", "CZwXmDeshView"},
        {129, 1, "余额调节表", "浏览或打印余额调节表", "0214", 623, "CQxxmDoc4", "CQxxmView4"},
        {130, 1, "账户表", "浏览或打印账户表", "0209", 608, "CZwSubtPrnDoc", "CZwSubtPrnView"},
    };
    std::vector<CQxDocTemplate*> types;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i) {
        auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i));
        // Templates of other modules, or of another class, are passed over, so only the cashier's
        // are counted and their relative order is kept.
        if (t && t->m_nModule == 2) types.push_back(t);
    }
    // Fatal on purpose: the loop below indexes nine templates and would run past the end of a
    // shorter list.
    ASSERT_EQ(types.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(expected[i].type);
        CQxDocTemplate* t = types[i];
        EXPECT_EQ(t->m_nDocType, expected[i].type);
        EXPECT_EQ(t->m_bMultiTemplate, expected[i].copies);
        // The interest table's window has its own menu and bar, which carry its 记账.
        EXPECT_EQ(t->m_nIDResource, expected[i].type == 128 ? 311u : 310u);
        EXPECT_STREQ(t->m_pFrameClass->m_lpszClassName, "CFormChildFrm");
        EXPECT_STREQ(t->m_pDocClass->m_lpszClassName, expected[i].doc);
        EXPECT_STREQ(t->m_pViewClass->m_lpszClassName, expected[i].view);
        ASSERT_EQ(t->m_entries.GetSize(), 1);
        EXPECT_EQ(t->m_entries[0].sTitle, CString(expected[i].title));
        EXPECT_EQ(t->m_entries[0].sMenuText, CString(expected[i].menu));
        EXPECT_EQ(t->m_entries[0].sRight, CString(expected[i].right));
        EXPECT_EQ(t->m_entries[0].nIconId, expected[i].icon);
        EXPECT_EQ(t->m_entries[0].bNoNew, 1);
    }
    EXPECT_EQ(app.FindDataType(2), cashier);
    EXPECT_EQ(cashier->FindDocTemplate(120), types[0]);
    EXPECT_EQ(cashier->m_strTabLabel, CString("单式账"));

    // The settings menu: accounts, opening balances, a separator, currencies.
    std::unique_ptr<CMenu> settings = cashier->GetSettingsMenu();
    ASSERT_TRUE(settings);
    std::vector<UINT> ids;
    for (UINT i = 0; i < settings->GetMenuItemCount(); ++i)
        ids.push_back(settings->GetMenuItemID(static_cast<int>(i)));
    // The separator has no command and reports 0 as its id, which is why a 0 stands among the
    // expected commands.
    EXPECT_EQ(ids, (std::vector<UINT>{vxres::ID_CASHBOOK_ACCOUNTS, vxres::ID_CASHBOOK_OPENING, 0, vxres::ID_CURRENCY}));
}

// 记账 of the interest table stands on its window's menu (利息) and tool bar as well as on its
// context menu; the window keeps the cashier's keys.
TEST_F(XmDataTypeTest, TheInterestTablesWindowOffersItsPostingOnMenuAndToolBar) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(vxres::IDR_CASHBOOK_INTEREST));
    // The window's menu has two entries at the top level; the posting is looked for in the second,
    // at position 1.
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    CString label;
    menu.GetMenuString(1, label, MF_BYPOSITION);
    EXPECT_EQ(label, CString("利息(&I)"));
    CMenu* interest = menu.GetSubMenu(1);
    ASSERT_TRUE(interest);
    EXPECT_EQ(interest->GetMenuItemID(0), vxres::ID_INTEREST_POST);
    const vx::win::ToolBarTemplate* bar = vx::win::FindToolBarTemplate(vxres::IDR_CASHBOOK_INTEREST);
    ASSERT_TRUE(bar);
    int buttons = 0;
    // A 0 in the template is a separator and takes no picture, so only the other entries are
    // counted.
    for (size_t i = 0; i < bar->count; ++i) buttons += bar->buttons[i] != 0;
    EXPECT_EQ(bar->buttons[bar->count - 1], vxres::ID_INTEREST_POST);
    QImage faces;
    ASSERT_TRUE(vx::win::LoadBitmapImage(vxres::IDR_CASHBOOK_INTEREST, faces));
    // Faces lie side by side, 16 pixels each: five buttons would need a bitmap 80 pixels wide. A
    // button added to the bar without its picture, or the reverse, fails here.
    EXPECT_EQ(faces.width(), 16 * buttons) << "a face for every button";
    EXPECT_TRUE(vx::win::FindAccelerators(vxres::IDR_CASHBOOK_INTEREST));
}

TEST_F(XmDataTypeTest, ANewFileGetsTheTablesAndTheElevenPrintFormats) {
    // These two tables already exist from UpgradeDatabase in SetUp, before InitNewDatabase has
    // run.
    EXPECT_TRUE(TableExists(&db, "PX"));
    EXPECT_TRUE(TableExists(&db, "WBR"));
    // QXVAR and the page and font tables belong to no step of SetUp, so they are created here
    // before InitNewDatabase, which writes the print formats into them.
    db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CQxPrintFormat::CreatePageTables(&db);
    CQxPrintFormat::CreateFontTable(&db);
    cashier->InitNewDatabase(&db, 2024);
    // The cashier adds no variables of its own: QXVAR was created empty and has to stay so.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From QXVAR"), 0);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From QXPAGESET"), 11);
    CQxPrintFormat entry;
    // Reads one stored format back by type and key, which shows that the rows carry usable column
    // widths and are not merely eleven in number.
    entry.Load(&db, 121, "0");
    EXPECT_EQ(entry.m_Widths.GetSize(), 5);
    EXPECT_EQ(entry.m_Widths[0], 30);
}

TEST_F(XmDataTypeTest, BooksPrintLandscapeInTheirNarrowOrWideForm) {
    // The key selects the form within one type: for 122, "205" gives the narrow form with 8
    // columns and "12" the wide one with 14; for 126, "3" and "4" do the same.
    const struct {
        int type;
        const char* key;
        int widths;
    } cases[] = {{122, "205", 8}, {122, "12", 14}, {126, "3", 8}, {126, "4", 14}};
    for (const auto& c : cases) {
        CQxPrintFormat format;
        cashier->GetDefaultPrintFormat(c.type, c.key, format);
        EXPECT_EQ(format.m_Widths.GetSize(), c.widths) << c.type << c.key;
        // The books have 0 here and the statement below has 1, the same values their document
        // types have in the copies column of the first test.
        EXPECT_EQ(format.PageCopies, 0);
        EXPECT_EQ(format.PageWidth, 2970);
        EXPECT_EQ(format.PageRow, 22);
        EXPECT_EQ(format.PageBottom, 150);
    }
    CQxPrintFormat wide;
    cashier->GetDefaultPrintFormat(122, "12", wide);
    // As usual for a Windows font, the negative height measures the characters themselves and not
    // the whole line cell.
    EXPECT_EQ(wide.m_Font[2].lfHeight, -10);
    CQxPrintFormat statement;
    cashier->GetDefaultPrintFormat(129, "0", statement);
    // The statement's default format carries no column widths at all, unlike the books above.
    EXPECT_EQ(statement.m_Widths.GetSize(), 0);
    EXPECT_EQ(statement.PageCopies, 1);
}

TEST_F(XmDataTypeTest, TheApplicationOffersTheXmFunctionsToTheCashier) {
    // The child calculator reaches the cashier through the application, so SetUp must have
    // registered the descriptor before anything is evaluated.
    CCaculateChild calc;
    CString result;
    int type = 0;
    // Answered (the file cannot be opened without a year file), not passed on as an unknown name.
    EXPECT_FALSE(calc.Evaluate("xmfj(1001,1,\"/nowhere/2024.zpf\")", result, type));
    EXPECT_EQ(calc.GetErrorCode(), -206);
    // The counterpart to the case above: a name the cashier does not know ends with -7, which
    // makes -206 proof that xmfj did reach it.
    EXPECT_FALSE(calc.Evaluate("xmzz(1001,1)", result, type));
    EXPECT_EQ(calc.GetErrorCode(), -7);
    // Here the descriptor is asked directly, with a plain CCaculate in place of the child
    // calculator, and returns 0 even for the known name xmfj.
    CCaculate plain;
    EXPECT_EQ(cashier->CallFunction(&plain, "xmfj", "1001", result, type), 0);
}

}  // namespace
