// The balance and turnover table on a real year file of 2024: its settings,
// templates by kind, rows, head fields and header blocks, the total row with
// its directions, going down into sub-accounts and back, the toggles and the
// context menu, and the conditions dialog with its refusals.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "ledger/books/ui/BalanceQueryDlg.h"
#include "ledger/books/ui/ZwFaShengEDoc.h"
#include "ledger/books/ui/ZwFaShengEView.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "platform/base/CodePage.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/PrintInfo.h"
#include "res/BalanceQueryResources.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using Texts = std::vector<std::string>;
using namespace vxres;

// Compares whole texts, so a word that is merely part of a longer heading does not count as found.
bool Has(const Texts& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

// Works on a year file made for each test in a temporary folder. Tests add accounts and lines
// first and then call Open, which loads the table once; later changes to the records show only
// after a refresh or another command that reloads.
class ZwFaShengETest : public ::testing::Test {
protected:
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2024);
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with a
        // database that did not open.
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        db = app.GetCurrentDatabase();
        // The ledger tables are brought up to date before any test inserts into Subt or P0.
        CLedgerTables::UpgradeDatabase(db);
        CBusinessMonths::Reset(db, 2024);
        doc.m_bAutoDelete = FALSE;
    }
    void TearDown() override {
        // The view goes first, then its entry in the document, then the host window, all while the
        // members are still alive.
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // An account of Subt, its level from its code.
    void Account(const std::string& code, const char* fz = "0") {
        // One level for the first part and one for each dash: "1002" is level 1 and "1002-01" is
        // level 2.
        const auto level = std::to_string(1 + std::count(code.begin(), code.end(), '-'));
        // The name is the code with a fixed character in front, so expected names can be read off
        // the code. The argument fz marks the kind of account: the tests use "1" for one kept with
        // quantities and "2" for one in foreign currency.
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('" + code + "','名" + code + "'," + level + ",'0','" + fz +
             "','')");
    }
    // A reviewed line of March (or an opening row with an empty number); a credit for a negative amount.
    void Line(const std::string& code, double amount, double quantity = 0, const std::string& cer = "0001") {
        // The table stores the side in F and the figures multiplied by it. An amount of -100 with
        // a quantity of -8 becomes F=-1 with 100 and 8. When the amount is 0, the sign of the
        // quantity decides the side.
        const int f = amount < 0 || (amount == 0 && quantity < 0) ? -1 : 1;
        // An opening row is dated 1 January and belongs to month 01, so for a table of March it
        // falls before the period.
        const std::string date = cer.empty() ? "20240101" : "20240315";
        const std::string month = cer.empty() ? "01" : "03";
        Exec("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('" + date + "','" + month + "','" +
             cer + "','4',1,'','x','" + code + "','001','0','0'," + std::to_string(f) + "," +
             std::to_string(amount * f) + "," + std::to_string(quantity * f) + ")");
    }
    // Binds and builds the document with the conditions, loads it as the opening does and shows the view.
    void Open(const char* account, const char* level, int turnover, const char* start = "20240301",
              const char* end = "20240331") {
        doc.nModule = 1;
        doc.nFlag = 106;
        doc.bOpened = 1;
        doc.docEntry = CDocEntry(0, "账簿余额及发生额表", "", 1, "0106", 630, 0);
        // Binding fills the conditions with remembered or default values, so the test's own
        // conditions are assigned after it; the other way round they would be overwritten.
        doc.BindTemplate();
        doc.m_strAccount = account;
        doc.m_strLevel = level;
        doc.m_bWithTurnover = turnover;
        // A balance table has no period, so its start is set to the end date and the start
        // argument is ignored.
        doc.m_strStart = turnover ? start : end;
        doc.m_strEnd = end;
        doc.m_bInclude = 0;
        doc.BuildFromTemplate();
        doc.LoadData();
        // The view is given at least one row, even when the query finds nothing.
        if (doc.GetRowCount() == 0) doc.AppendEmptyRow();
        doc.RecomputeAll();
        doc.FormatNumbers();
        vxtest::ShowDocumentView(host, view, doc, CSize(1200, 600));
    }
    // The cells of a column by field code ("-" when the column is not shown).
    Texts Column(int field) {
        Texts texts;
        // The position of a field depends on the template in use, so tests ask by field code. A
        // hidden column gives "-" in every row and cannot be mistaken for a shown column with
        // empty cells.
        const int c = doc.FindColumnOfField(field);
        for (int r = 0; r < doc.GetRowCount(); ++r) texts.push_back(c >= 0 ? doc.rows[r][c].GetString() : "-");
        return texts;
    }
    // Returns the header words in template order, so a test can compare the complete header as
    // well as look for single words.
    Texts TopWords() {
        Texts texts;
        for (INT_PTR i = 0; i < doc.formTemplate.topWords.GetSize(); ++i)
            texts.push_back(doc.formTemplate.topWords[i].sWords.GetString());
        return texts;
    }
    Texts ScreenTotals() {
        CDC* dc = view.GetDC();
        view.OnPrepareDC(dc);
        // Recording starts after the device context is prepared, so the result holds only what
        // ComputeTotals draws. The texts are copied out before the context is released.
        dc->StartRecording();
        view.ComputeTotals(dc);
        Texts texts = vxtest::DrawnTexts(dc->GetRecording());
        view.ReleaseDC(dc);
        return texts;
    }
    CString FieldValue(const char* prompt) {
        CFormHeadNote field;
        // The field starts with a filler text. A prompt the view does not know leaves it in place,
        // which lets a test tell "not filled" from "filled with nothing".
        field.Set(0, 0, 0, 1, 0, prompt, "系统生成");
        view.GetFieldValue(field);
        return field.sWords;
    }
    bool Checked(UINT id) {
        // Called for its effect on the menu: it brings the check marks up to date, and its result
        // is not needed. Reading the state without it could give the mark from before the last
        // command.
        view.IsContextCommandEnabled(id);
        CMenu* popup = view.m_pContextMenu.GetSubMenu(0);
        return popup && (popup->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED);
    }

    // Declared first and so destroyed last, after the application whose database files lie in this
    // folder.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    // Borrowed from the application, which owns it; null until SetUp has opened the year file.
    CDaoDatabase* db = nullptr;
    CZwFaShengEDoc doc;
    CWnd host;
    CZwFaShengEView view;
};

TEST_F(ZwFaShengETest, SettingsKeepMonthAndDayAndTakeTheYearOfTheFile) {
    doc.nModule = 1;
    doc.nFlag = 106;
    doc.docEntry = CDocEntry(0, "账簿余额及发生额表", "", 1, "0106", 630, 0);
    doc.BindTemplate();
    // A new table: nine default texts, a balance table of the next level below the top.
    ASSERT_EQ(doc.GetSettings().GetSize(), CZwFaShengEDoc::kSettingsCount);
    // The loop starts at 2 because the first two texts are dates, and of those only the year of
    // the start date is checked. Text 2 is the account, 3 the level and 8 the choice of turnover.
    for (int i = 2; i < 9; ++i)
        EXPECT_EQ(doc.GetSettings()[i], CString(std::vector<const char*>{"", "1", "0", "1", "0", "0", "0"}[i - 2]));
    EXPECT_EQ(doc.GetSettings()[0].Left(4), CString("2024"));
    EXPECT_EQ(doc.m_bWithTurnover, 0);
    EXPECT_EQ(doc.m_strLevel, CString("1"));
    EXPECT_EQ(doc.nExtraCells, 6);

    // A table stored in 2023 opens in the 2024 file in 2024.
    CStringArray& settings = doc.GetSettings();
    settings.RemoveAll();
    // The order is start, end, account, level, include, own book, drop zero balance, drop zero
    // turnover and with turnover. Most values differ from the defaults, so a text that was not
    // read would show.
    for (const char* text : {"20230301", "20230331", "1002", "0", "1", "0", "1", "1", "1"}) settings.Add(text);
    doc.InitDocument();
    // Only the year is replaced: 20230301 becomes 20240301, with month and day kept.
    EXPECT_EQ(doc.m_strStart, CString("20240301"));
    EXPECT_EQ(doc.m_strEnd, CString("20240331"));
    EXPECT_EQ(doc.m_strAccount, CString("1002"));
    EXPECT_EQ(doc.m_strLevel, CString("0"));
    EXPECT_EQ(doc.m_bInclude, 1);
    EXPECT_EQ(doc.m_bOwnBook, 0);
    EXPECT_EQ(doc.m_bDropZeroBalance, 1);
    EXPECT_EQ(doc.m_bDropZeroTurnover, 1);
    EXPECT_EQ(doc.m_bWithTurnover, 1);
}

TEST_F(ZwFaShengETest, AForeignCurrencySubAccountChangesTheTemplateAndItsHeaders) {
    Account("1002");
    Account("1002-01");
    Account("1002-02", "2");
    Line("1002-01", 100);
    Line("1002-02", 700, 100);
    Open("1002", "1", 1);
    EXPECT_EQ(doc.m_nKinds, 2);
    // The template number is four times the kind of account plus one for a table with turnover:
    // kind 2 with turnover gives 9.
    EXPECT_EQ(doc.docEntry.nNumber, 4 * 2 + 1);
    EXPECT_EQ(doc.formTemplate.formulas.GetSize(), 16);
    EXPECT_EQ(doc.FindColumnOfField(CZwFaShengEDoc::kNameField), -1);
    const Texts words = TopWords();
    for (const char* word : {"账    户", "期初余额", "借方发生额", "贷方发生额", "期末余额", "外币", "汇率", "金额", "向"})
        EXPECT_TRUE(Has(words, word)) << word;
    EXPECT_FALSE(Has(words, "数量"));
    EXPECT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{"1002-01", "1002-02"}));
    // 1002-01 is kept in local currency only, so its foreign currency cells are empty instead of
    // showing zero.
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingQuantityField), (Texts{"", "100"}));
    // The rate is derived from the row, 700 / 100 = 7, not read from a record.
    EXPECT_EQ(Column(46), (Texts{"", "7"}));
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingAmountField), (Texts{"100", "700"}));
    EXPECT_EQ(Column(CZwFaShengEDoc::kDebitAmountField), (Texts{"100", "700"}));
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingDirectionField), (Texts{"借", "借"}));
    // The name stands in the extra cell, and the hidden name column's cell is drawn from it.
    EXPECT_EQ(doc.rows[1][doc.ExtraCellIndex(CZwFaShengEDoc::kNameCell)], CString("名1002-02"));
    CDC* dc = view.GetDC();
    view.OnPrepareDC(dc);
    dc->StartRecording();
    // A result of 1 means the view has drawn the cell itself. Column 0 then carries the account
    // name, which has no column of its own in this template.
    EXPECT_EQ(view.DrawCellCustom(dc, 1, 0, "TEXT"), 1);
    EXPECT_TRUE(Has(vxtest::DrawnTexts(dc->GetRecording()), "名1002-02"));
    view.ReleaseDC(dc);
    // Head fields.
    EXPECT_EQ(FieldValue("账户代码"), CString("1002"));
    EXPECT_EQ(FieldValue("账户名称"), CString("名1002"));
    // A period that covers exactly one calendar month is shown as that month instead of two dates.
    EXPECT_EQ(FieldValue("日期"), CString("2024年03月"));
    // This prompt only begins like a known one. The filler text coming back shows that prompts are
    // matched in full.
    EXPECT_EQ(FieldValue("账户代码前导"), CString("系统生成"));
}

TEST_F(ZwFaShengETest, ABalanceTableShowsSidesAndTotalsTheNetSign) {
    Account("1001");
    Account("2001");
    Account("2202");
    Line("1001", 300);
    Line("2001", -500);
    Line("2202", -300);
    Open("", "1", 0);
    EXPECT_EQ(doc.docEntry.nNumber, 0);
    EXPECT_EQ(doc.nColCount, 4);
    // Three header words stand over four columns, because the closing balance covers both the
    // direction and the amount.
    EXPECT_EQ(TopWords(), (Texts{"账户代码", "账户名称", "期末余额"}));
    EXPECT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{"1001", "2001", "2202"}));
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingDirectionField), (Texts{"借", "贷", "贷"}));
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingAmountField), (Texts{"300", "500", "300"}));
    // The visible amount has no sign, since the direction column gives the side. The extra cell
    // keeps the signed figure, which sums and comparisons need.
    EXPECT_EQ(doc.rows[1][doc.ExtraCellIndex(CZwFaShengEDoc::kClosingAmountCell)], CString("-500.00"));
    const Texts totals = ScreenTotals();
    // The total nets the sides: 300 - 500 - 300 = -500, shown as a credit of 500.00.
    EXPECT_TRUE(Has(totals, "贷"));
    EXPECT_TRUE(Has(totals, "500.00"));
    EXPECT_FALSE(Has(totals, "1100.00"));
}

TEST_F(ZwFaShengETest, AllLevelsTotalEachLineOnceOnScreenInPrintAndExport) {
    // Balanced books: 1,370.00 debit and credit, 1002 over two sub-accounts.
    for (const char* code : {"1001", "1002", "1002-1", "1002-2", "4001"}) Account(code);
    Line("1001", 520);
    Line("1002-1", 700);
    Line("1002-2", 150);
    Line("4001", -1370);
    Open("", "0", 1);
    ASSERT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{"1001", "1002", "1002-1", "1002-2", "4001"}));
    // The parent row already contains its children: 700 + 150 = 850 for 1002.
    EXPECT_EQ(Column(CZwFaShengEDoc::kDebitAmountField), (Texts{"520", "850", "700", "150", ""}));
    const Texts screen = ScreenTotals();
    // The figure appears twice, once for debit and once for credit. Debit is 520 + 850 = 1370;
    // adding the children a second time would give 2220, which is ruled out below.
    EXPECT_EQ(std::count(screen.begin(), screen.end(), "1,370.00"), 2);
    EXPECT_TRUE(Has(screen, "平"));
    EXPECT_FALSE(Has(screen, "2,220.00"));

    // The workbook takes the same line, with the direction in its column.
    CStringArray line;
    view.GetTotalLineTexts(line);
    // Reads line by reference, so after each new GetTotalLineTexts it gives the fresh values
    // without being defined again. It must be asked only for fields that have a column.
    const auto at = [&](int field) { return CString(line[doc.FindColumnOfField(field)]); };
    // Exported figures are plain numbers, "1370" where the screen shows "1,370.00".
    EXPECT_EQ(at(CZwFaShengEDoc::kDebitAmountField), CString("1370"));
    EXPECT_EQ(at(CZwFaShengEDoc::kCreditAmountField), CString("1370"));
    EXPECT_EQ(at(CZwFaShengEDoc::kClosingDirectionField), CString("平"));
    EXPECT_EQ(at(CZwFaShengEDoc::kOpeningDirectionField), CString("平"));
    EXPECT_EQ(at(CZwFaShengEDoc::kClosingAmountField), CString(""));

    // The account column of the workbook: the code and the name, the screen's name column being hidden.
    const int codeColumn = doc.FindColumnOfField(CZwFaShengEDoc::kCodeField);
    // The text goes in as the cell holds it and comes back as the workbook should have it, here
    // with the name added to the code.
    CString exported = doc.rows[2][codeColumn];
    view.GetExportCellText(2, codeColumn, exported);
    EXPECT_EQ(exported, CString("1002-1 名1002-1"));

    // A printed page totals the same rows.
    QImage image(2400, 3400, QImage::Format_ARGB32_Premultiplied);
    // Declared after the image it paints on, so it is destroyed first.
    CDC dc;
    dc.BeginImage(&image);
    dc.SetPrinting(TRUE);
    CPrintInfo info;
    info.m_nCurPage = 1;
    view.OnPrepareDC(&dc, &info);
    // As on screen, recording begins after the page is prepared, which leaves only the total line
    // in the result.
    dc.StartRecording();
    view.ComputeTotals(&dc);
    const Texts printed = vxtest::DrawnTexts(dc.GetRecording());
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "1,370.00"), 2);
    EXPECT_TRUE(Has(printed, "平"));

    // A debit balance keeps its direction in the exported line; a parent
    // dropped as level leaves its listed children counted.
    Line("1002-1", 30, 0, "0002");
    Line("1002-2", -30, 0, "0003");
    Line("1001", 40, 0, "0004");
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kRefreshCommand);
    view.GetTotalLineTexts(line);
    // The new lines add 30 and 40 to the debit side, 1370 + 70 = 1440, and 30 to the credit side,
    // 1400. The difference of 40 is a debit.
    EXPECT_EQ(at(CZwFaShengEDoc::kDebitAmountField), CString("1440"));
    EXPECT_EQ(at(CZwFaShengEDoc::kClosingDirectionField), CString("借"));
    EXPECT_EQ(at(CZwFaShengEDoc::kClosingAmountField), CString("40"));
    // 1002-1 ends at -120 and 1002-2 at 120: 1002 is level and dropped.
    Exec("Update P0 Set F=-1, MY=150 Where KNO='1002-1' And CER='0001'");
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kDropLevelCommand);
    ASSERT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{"1001", "1002-1", "1002-2", "4001"}));
    view.GetTotalLineTexts(line);
    // With 1002 gone its children count for themselves: debit 560 + 30 + 150 = 740 and credit 150
    // + 30 + 1370 = 1550. If children were skipped merely for having a parent account, only 560
    // and 1370 would remain.
    EXPECT_EQ(at(CZwFaShengEDoc::kDebitAmountField), CString("740"));
    EXPECT_EQ(at(CZwFaShengEDoc::kCreditAmountField), CString("1550"));
}

TEST_F(ZwFaShengETest, QuantitiesGiveDirectionsAndPrices) {
    Account("1403");
    Account("1403-01", "1");
    Account("1403-02", "1");
    Line("1403-01", 100, 5);
    Line("1403-01", -100, -8);
    Line("1403-02", 250, 20, "");  // opening row
    Open("1403", "1", 1);
    EXPECT_EQ(doc.docEntry.nNumber, 5);
    EXPECT_TRUE(Has(TopWords(), "数量"));
    EXPECT_TRUE(Has(TopWords(), "单价"));
    // The amounts of 1403-01 cancel out, 100 - 100, but its quantity is 5 - 8 = -3. The direction
    // then follows the quantity, so the row is a credit of 3 with an empty amount.
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingDirectionField), (Texts{"贷", "借"}));
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingQuantityField), (Texts{"3", "20"}));
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingAmountField), (Texts{"", "250"}));
    // The price is 250 / 20 = 12.5. The other row has no amount to divide and stays empty.
    EXPECT_EQ(Column(40), (Texts{"", "12.5"}));
    // Only 1403-02 has a row from before March, so only it has an opening side.
    EXPECT_EQ(Column(CZwFaShengEDoc::kOpeningDirectionField), (Texts{"", "借"}));
}

TEST_F(ZwFaShengETest, GoingDownAndBackKeepsTheAccountLeftCurrent) {
    for (const char* code : {"1001", "1002", "1002-01", "1002-02"}) Account(code);
    Line("1001", 10);
    Line("1002-01", 20);
    Line("1002-02", -20);
    Open("", "1", 0);
    // 1002 nets to zero, 20 - 20, and is still listed, because dropping level accounts has not
    // been chosen yet.
    EXPECT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{"1001", "1002"}));
    EXPECT_FALSE(view.IsContextCommandEnabled(CZwFaShengEView::kBackCommand));
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_FALSE(view.IsContextCommandEnabled(CZwFaShengEView::kSubAccountsCommand));
    // The command is sent although the menu disables it. The handler has to refuse by itself,
    // since a message can arrive without the menu.
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kSubAccountsCommand);
    EXPECT_TRUE(doc.m_strAccount.IsEmpty());
    view.MoveCurrentCell(1, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_TRUE(view.IsContextCommandEnabled(CZwFaShengEView::kSubAccountsCommand));
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kSubAccountsCommand);
    EXPECT_EQ(doc.m_strAccount, CString("1002"));
    EXPECT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{"1002-01", "1002-02"}));
    EXPECT_EQ(view.m_nCurRow, 0);
    EXPECT_TRUE(view.IsContextCommandEnabled(CZwFaShengEView::kBackCommand));
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kBackCommand);
    EXPECT_TRUE(doc.m_strAccount.IsEmpty());
    // Back at the top the current row is 1002, the account the user came from, and not row 0 where
    // the lower table stood.
    EXPECT_EQ(view.m_nCurRow, 1);
    EXPECT_EQ(view.m_nCurCol, 0);

    // Dropping the level accounts leaves 1001 only: the current row moves up into the body.
    EXPECT_FALSE(Checked(CZwFaShengEView::kDropLevelCommand));
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kDropLevelCommand);
    EXPECT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{"1001"}));
    // Row 1 no longer exists after 1002 is dropped, so the current row has to be pulled back to
    // the last one left.
    EXPECT_EQ(view.m_nCurRow, 0);
    EXPECT_TRUE(Checked(CZwFaShengEView::kDropLevelCommand));
    // All levels, with the names indented below their parents.
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kDropLevelCommand);
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kAllLevelsCommand);
    EXPECT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{"1001", "1002", "1002-01", "1002-02"}));
    // Two spaces are put before the name for a second-level account.
    EXPECT_EQ(Column(CZwFaShengEDoc::kNameField)[2], "  名1002-01");
    EXPECT_TRUE(Checked(CZwFaShengEView::kAllLevelsCommand));
    // Next level and all levels exclude each other, so choosing one clears the mark of the other.
    EXPECT_FALSE(Checked(CZwFaShengEView::kNextLevelCommand));
    // The toggles leave the remembered conditions alone.
    EXPECT_EQ(doc.GetSettings()[3], CString("1"));
    // Unreviewed lines count once included.
    Exec("Update P0 Set MK='0' Where KNO='1001'");
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kRefreshCommand);
    // The account stays in the list with an empty amount: its only line is no longer reviewed, and
    // the line counts again once unreviewed ones are included.
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingAmountField)[0], "");
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kIncludeCommand);
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingAmountField)[0], "10");
    EXPECT_TRUE(Checked(CZwFaShengEView::kIncludeCommand));
}

TEST_F(ZwFaShengETest, TheViewTakesTheTemplateOfTheKindsFound) {
    Account("1001");
    Account("1403");
    Account("1403-01", "1");
    Line("1403-01", 60, 4);
    Open("", "1", 0);
    // The kind comes from the accounts listed, not from those below them. 1403 itself carries no
    // quantities, so the plain template is used although its child does.
    EXPECT_EQ(doc.docEntry.nNumber, 0);
    EXPECT_EQ(view.m_nCols, 4);
    view.MoveCurrentCell(1, 0, 0, "TEXT", 0, 0, 0);
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kSubAccountsCommand);
    EXPECT_EQ(doc.docEntry.nNumber, 4);
    EXPECT_EQ(view.m_nCols, 6);
    // The view holds a template of its own, which has to change together with the document's
    // number; otherwise it would draw the new rows with the old columns.
    EXPECT_EQ(view.m_template.nForm, 4);
    EXPECT_EQ(Column(CZwFaShengEDoc::kClosingQuantityField), (Texts{"4"}));
    // 60 / 4 = 15.
    EXPECT_EQ(Column(46), (Texts{"15"}));
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kBackCommand);
    EXPECT_EQ(doc.docEntry.nNumber, 0);
    EXPECT_EQ(view.m_nCols, 4);
    // Changing the template back does not lose the place: row 1 is 1403 again.
    EXPECT_EQ(view.m_nCurRow, 1);
}

TEST_F(ZwFaShengETest, EveryFigureColumnShowsTheWidestFigureOfItsFormatWhole) {
    // Twelve digits and zero digits, each with two decimals, both give nine digits before the
    // point. The smaller formats use their own count, so 7 and 4 give 9,999,999.9999.
    const struct {
        int digits, decimals;
        const char* widest;
    } formats[] = {{12, 2, "999,999,999.99"}, {0, 2, "999,999,999.99"}, {7, 4, "9,999,999.9999"},
                   {4, 0, "9,999"},           {3, 0, "999"}};
    for (const auto& f : formats) EXPECT_EQ(WidestFigure(f.digits, f.decimals), CString(f.widest));

    // On screen: the table with turnover, quantities and prices, at its default widths.
    Account("1403");
    Account("1403-01", "1");
    Line("1403-01", 60, 4);
    Open("", "1", 1);
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 0);
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kSubAccountsCommand);
    ASSERT_EQ(doc.docEntry.nNumber, 5);
    const int unit = view.GetUnitWidth("TEXT", 0), character = view.GetCharWidth("TEXT", 0);
    int figures = 0;
    for (int c = 0; c < view.m_nCols; ++c) {
        // The shown column c is led through colIndex to its formula in the template, because
        // hidden columns make the two positions differ. Columns without figures give an empty text
        // and are skipped.
        const CString widest = WidestFigureOfColumn(doc.formTemplate.formulas[doc.colIndex[c]]);
        if (widest.IsEmpty()) continue;
        ++figures;
        // The width in characters is turned into drawing units and the margin is taken off, which
        // leaves the space a figure can really use.
        const int inner = (view.m_colWidths[c] + 1) * character - unit;
        EXPECT_LE(view.GetTextWidth(widest, "TEXT", 0), inner) << widest.GetString() << " in column " << c;
    }
    // A fixed count keeps the loop from passing merely because no column was recognised as a
    // figure column.
    EXPECT_EQ(figures, 12);

    // The books and the voucher: every figure column at least as wide as its widest figure.
    auto check = [](CQxDoc& d, int number) {
        CFormTemplate form;
        form.nForm = number;
        d.docEntry.nNumber = number;
        d.DefaultColumns(form);
        int checked = 0;
        for (const CFormFormula& column : form.formulas) {
            const CString widest = WidestFigureOfColumn(column);
            if (widest.IsEmpty()) continue;
            ++checked;
            // The division by 100 turns the stored width into whole characters and drops the rest:
            // 1399 counts as 13 and would be too narrow for the 14 characters of 999,999,999.99.
            EXPECT_GE(column.nFact / 100, widest.GetLength()) << column.sFormula.GetString();
        }
        // A form without any figure column would otherwise pass with nothing compared.
        EXPECT_GT(checked, 0);
    };
    for (int kind : {CZwSanLDoc::kThreeColumn, CZwSanLDoc::kQuantity, CZwSanLDoc::kForeignCurrency}) {
        // A new document for each kind, so the columns of one kind cannot carry over into the
        // next. It lives on the stack, hence no automatic deletion.
        CZwSanLDoc book;
        book.m_bAutoDelete = FALSE;
        check(book, kind);
    }
    CQxzwpzDoc voucher;
    voucher.m_bAutoDelete = FALSE;
    for (int number : {0, 1}) check(voucher, number);
}

TEST_F(ZwFaShengETest, TheContextMenuFollowsTheKindOfTable) {
    Account("1001");
    Open("", "1", 0);
    CMenu* popup = view.m_pContextMenu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    std::vector<UINT> ids;
    // Separators give the id 0, which is why zeros stand between the groups in the expected list.
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) ids.push_back(popup->GetMenuItemID(static_cast<int>(i)));
    // The search skips whatever entries come before the table's own commands, so only their order
    // and what directly follows them is fixed.
    std::size_t at = 0;
    while (at < ids.size() && ids[at] != CZwFaShengEView::kSubAccountsCommand) ++at;
    const std::vector<UINT> expected = {CZwFaShengEView::kSubAccountsCommand,
                                        CZwFaShengEView::kBackCommand,
                                        0,
                                        CZwFaShengEView::kNextLevelCommand,
                                        CZwFaShengEView::kAllLevelsCommand,
                                        0,
                                        CZwFaShengEView::kIncludeCommand,
                                        CZwFaShengEView::kDropLevelCommand,
                                        0,
                                        static_cast<UINT>(ID_EDIT_CUT)};
    // Checked before the iterators are formed, as they would otherwise run past the end of the
    // list when the first command is not found.
    ASSERT_LE(at + expected.size(), ids.size());
    EXPECT_EQ(std::vector<UINT>(ids.begin() + static_cast<long>(at), ids.begin() + static_cast<long>(at + expected.size())),
              expected);
    // Dropping rows without turnover makes no sense in a balance table, so the entry is left out
    // of the menu and the command is disabled as well.
    for (UINT id : ids) EXPECT_NE(id, CZwFaShengEView::kDropQuietCommand);
    EXPECT_FALSE(view.IsContextCommandEnabled(CZwFaShengEView::kDropQuietCommand));
}

TEST_F(ZwFaShengETest, AFailedQueryLeavesOneEmptyRowAndSaysWhy) {
    Account("1001");
    Open("", "1", 0);
    // Removing the table of lines makes the next load fail while the view is already open.
    Exec("Drop Table P0");
    view.SendMessage(WM_COMMAND, CZwFaShengEView::kRefreshCommand);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Nine characters of two bytes each make the 18 bytes compared. What follows depends on the
    // database's own error text and is left open.
    EXPECT_EQ(prompts.messages[0].text.Left(18), CString("账户余额及发生额表"));
    // The old rows are gone and one empty row takes their place, so the view is not left without a
    // body.
    EXPECT_EQ(doc.GetRowCount(), 1);
    EXPECT_EQ(Column(CZwFaShengEDoc::kCodeField), (Texts{""}));
}

// ---------------- the conditions dialog ----------------

struct Typed {
    // The parts are kept as the text the user would type, so "2" and "02" can both be tried and
    // impossible dates can be entered.
    const char* start[3];
    const char* end[3];
    const char* account;
};

// Takes over the year file and the document of the table's tests and adds helpers that run the
// conditions dialog without a user.
class BalanceQueryDlgTest : public ZwFaShengETest {
protected:
    // Runs the dialog; `work` gets the shown dialog, which is cancelled when still open.
    INT_PTR Run(CBalanceQueryDlg& dlg, const std::function<void(CBalanceQueryDlg&)>& work) {
        // The driver is queued before DoModal, which does not return until the dialog ends. A
        // dialog that work leaves open is cancelled, so the caller gets IDCANCEL after a refusal.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& shown = dynamic_cast<CBalanceQueryDlg&>(d);
            work(shown);
            if (!shown.IsEnded()) shown.SendMessage(WM_COMMAND, IDCANCEL);
        });
        return dlg.DoModal();
    }
    // Accepts any window, so it also serves where the dialog is opened by the document and arrives
    // as a plain CDialog.
    static void Type(CWnd& d, const Typed& t) {
        const UINT ids[6] = {IDC_BALQ_START_YEAR, IDC_BALQ_START_MONTH, IDC_BALQ_START_DAY,
                             IDC_BALQ_END_YEAR,   IDC_BALQ_END_MONTH,   IDC_BALQ_END_DAY};
        for (int i = 0; i < 3; ++i) d.SetDlgItemText(static_cast<int>(ids[i]), t.start[i]);
        for (int i = 0; i < 3; ++i) d.SetDlgItemText(static_cast<int>(ids[3 + i]), t.end[i]);
        d.SetDlgItemText(IDC_BALQ_ACCOUNT, t.account);
    }
    // Types, confirms; the result, and the field focused after a refusal.
    INT_PTR Confirm(CBalanceQueryDlg& dlg, const Typed& t, UINT* focused) {
        return Run(dlg, [&](CBalanceQueryDlg& d) {
            Type(d, t);
            d.SendMessage(WM_COMMAND, IDOK);
            // The focus is stored only when the dialog is still open, that is after a refusal.
            // After a success the caller's initial value stays.
            if (!d.IsEnded()) {
                CWnd* f = CWnd::GetFocus();
                *focused = f ? static_cast<UINT>(f->GetDlgCtrlID()) : 0;
            }
        });
    }
    std::unique_ptr<CBalanceQueryDlg> Ledger(int balanceTable) {
        // Passes a set zero-turnover option whatever the kind of table, so a balance table has
        // something to clear.
        return std::make_unique<CBalanceQueryDlg>(1, db, "20240301", "20240331", "", "1", 0, 1, 0, 1, balanceTable,
                                                  IDD_BALANCE_QUERY);
    }
};

TEST_F(BalanceQueryDlgTest, TheKindOfTableAndTheBookDecideTheControls) {
    Account("1001");
    auto balance = Ledger(1);
    Run(*balance, [](CBalanceQueryDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("账簿余额发生额查询"));
        EXPECT_EQ(d.GetDlgItem(IDC_BALQ_YEAR)->GetWindowText(), CString("2024"));
        EXPECT_FALSE(d.GetDlgItem(IDC_BALQ_START_YEAR)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_BALQ_DROP_QUIET)->IsWindowEnabled());
        // The option was passed as set but shows unchecked, because a balance table has no
        // turnover to test.
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_BALQ_DROP_QUIET), 0u);
        EXPECT_TRUE(d.GetDlgItem(IDC_BALQ_UNREVIEWED)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_BALQ_OWN_BOOK)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_BALQ_COUNTER)->IsWindowVisible());
        // 余额及发生额表 opens the start date and the zero-turnover option.
        d.CheckRadioButton(IDC_BALQ_BALANCE_TABLE, IDC_BALQ_TURNOVER_TABLE, IDC_BALQ_TURNOVER_TABLE);
        // CheckRadioButton only moves the mark and notifies nobody, so the command a click would
        // send is sent by hand to make the dialog update its controls.
        d.SendMessage(WM_COMMAND, IDC_BALQ_TURNOVER_TABLE);
        EXPECT_TRUE(d.GetDlgItem(IDC_BALQ_START_YEAR)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(IDC_BALQ_DROP_QUIET)->IsWindowEnabled());
    });
    // The driver never confirms, so the cleared option does not depend on the user pressing OK.
    EXPECT_EQ(balance->m_bDropZeroTurnover, 0);

    CBalanceQueryDlg cashier(0, db, "20240301", "20240331", "", "1", 0, 1, 0, 0, 0, IDD_BALANCE_QUERY);
    // The cashier book has its own account table. It must exist and hold an account before the
    // dialog is run on it.
    CZwSubt::CreateOrUpgradeTable("XM", db);
    Exec("Insert Into XM(KNO,NA,CLAS,OP,FZ,FZN) Values('1','现金',1,'0','0','')");
    EXPECT_EQ(Run(cashier,
                  [](CBalanceQueryDlg& d) {
                      EXPECT_FALSE(d.GetDlgItem(IDC_BALQ_UNREVIEWED)->IsWindowVisible());
                      EXPECT_TRUE(d.GetDlgItem(IDC_BALQ_OWN_BOOK)->IsWindowVisible());
                      EXPECT_TRUE(d.GetDlgItem(IDC_BALQ_COUNTER)->IsWindowVisible());
                      EXPECT_EQ(d.IsDlgButtonChecked(IDC_BALQ_OWN_BOOK), 1u);
                      d.CheckDlgButton(IDC_BALQ_COUNTER, 1);
                      d.CheckRadioButton(IDC_BALQ_NEXT_LEVEL, IDC_BALQ_ALL_LEVELS, IDC_BALQ_ALL_LEVELS);
                      d.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    // The cashier book's include flag is 对方账户.
    EXPECT_EQ(cashier.m_bInclude, 1);
    // All levels is kept as "0" and next level as "1", the same values the document stores.
    EXPECT_EQ(cashier.m_strLevel, CString("0"));
    EXPECT_EQ(cashier.m_strStart, CString("20240301"));
}

TEST_F(BalanceQueryDlgTest, RefusalsNameTheFieldAndKeepTheDialogOpen) {
    Account("1001");
    Account("1002");
    Account("1002-01");
    const struct {
        Typed typed;
        const char* message;
        // The control that must have the focus afterwards. For a period reaching outside the year
        // this is the start year, even when the end date is the one typed wrongly.
        UINT field;
    } cases[] = {
        {{{"2024", "02", "31"}, {"2024", "03", "31"}, ""}, "起始日不合理，请重输！", IDC_BALQ_START_DAY},
        {{{"1989", "03", "01"}, {"2024", "03", "31"}, ""}, "起始年度不合理，请重输！", IDC_BALQ_START_YEAR},
        {{{"2024", "03", "01"}, {"2025", "03", "31"}, ""}, "输入时间已不在当前会计年度内，请重输！",
         IDC_BALQ_START_YEAR},
        {{{"2024", "03", "01"}, {"2024", "03", "31"}, "1001"}, "科目“1001”不存在或没有子科目，请重输！",
         IDC_BALQ_ACCOUNT},
    };
    for (const auto& c : cases) {
        prompts.messages.clear();
        // A fresh dialog for each case, so what was typed in one cannot influence the next.
        auto dlg = Ledger(0);
        UINT focused = 0;
        EXPECT_EQ(Confirm(*dlg, c.typed, &focused), IDCANCEL) << c.message;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.message;
        EXPECT_EQ(prompts.messages[0].text, CString(c.message));
        // The type combines buttons and icon in one value, so only the bits of the error icon are
        // tested.
        EXPECT_TRUE(prompts.messages[0].type & MB_ICONERROR);
        EXPECT_EQ(focused, c.field) << c.message;
    }
    prompts.messages.clear();
    auto dlg = Ledger(0);
    UINT focused = 0;
    // The month is typed without its zero and still becomes 02 in the stored date. 29 February is
    // accepted because 2024 is a leap year, and 1002 because it has a sub-account, unlike 1001
    // above.
    EXPECT_EQ(Confirm(*dlg, {{"2024", "2", "29"}, {"2024", "03", "31"}, "1002"}, &focused), IDOK);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(dlg->m_strStart, CString("20240229"));
    EXPECT_EQ(dlg->m_strAccount, CString("1002"));
    EXPECT_EQ(dlg->m_strLevel, CString("1"));
}

TEST_F(BalanceQueryDlgTest, OpeningTakesTheConditionsAndAFileWithoutAccountsRefuses) {
    doc.nModule = 1;
    doc.nFlag = 106;
    doc.docEntry = CDocEntry(0, "账簿余额及发生额表", "", 1, "0106", 630, 0);
    doc.BindTemplate();
    // No driver is queued here: without accounts the opening ends with the message and a 0.
    EXPECT_EQ(doc.QueryOpen(1), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("本年度尚未建立会计科目"));

    Account("1001");
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.CheckRadioButton(IDC_BALQ_BALANCE_TABLE, IDC_BALQ_TURNOVER_TABLE, IDC_BALQ_TURNOVER_TABLE);
        // Switching to the table with turnover must come before the typing, since the start date
        // and the zero-turnover option are disabled until then.
        d.SendMessage(WM_COMMAND, IDC_BALQ_TURNOVER_TABLE);
        Type(d, {{"2024", "04", "01"}, {"2024", "06", "30"}, ""});
        d.CheckDlgButton(IDC_BALQ_DROP_QUIET, 1);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(doc.QueryOpen(1), 1);
    EXPECT_EQ(doc.m_bWithTurnover, 1);
    EXPECT_EQ(doc.m_strStart, CString("20240401"));
    // The confirmed conditions in the order the document reads them back. The sixth text, the own
    // book, keeps its default "1", because the ledger's dialog does not show that option.
    const char* stored[] = {"20240401", "20240630", "", "1", "0", "1", "0", "1", "1"};
    ASSERT_EQ(doc.GetSettings().GetSize(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(doc.GetSettings()[i], CString(stored[i])) << i;
}

}  // namespace
