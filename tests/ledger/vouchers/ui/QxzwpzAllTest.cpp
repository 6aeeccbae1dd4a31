// The voucher summary on a real year file: its default template, the rows of
// one level of accounts with merged debit and credit totals, going down into
// sub-accounts and back, the total line with its difference, the head fields,
// the commands' enabling, and no parameter row left behind by any query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/YearFileFixture.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/vouchers/ui/QxzwpzAllDoc.h"
#include "ledger/vouchers/ui/QxzwpzAllView.h"
#include "ledger/vouchers/ui/VoucherListDlg.h"
#include "platform/base/CodePage.h"
#include "core/db/DbQueries.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Menu.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/ListOperations.h"

namespace {

using Texts = std::vector<std::string>;

// Looks for a whole drawn text; "100.00" is not found inside "1100.00".
bool Has(const Texts& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

// rfind with position 0 can match only at the very start, which makes it a prefix test: "借-贷=1.50"
// starts with "借-贷=".
bool StartsWithAny(const Texts& texts, const std::string& start) {
    for (const std::string& t : texts)
        if (t.rfind(start, 0) == 0) return true;
    return false;
}

// The document, the view and its host window are plain members driven by hand, without a frame or
// document template. A test writes lines into P0, calls Open with the chosen voucher keys, and
// then reads the rows, the drawn texts or the view's state.
class QxzwpzAllTest : public ::testing::Test {
protected:
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2024);
        // A failed ASSERT here keeps the test body from running, but TearDown still runs, hence
        // its checks for windows that were not created.
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        db = app.GetCurrentDatabase();
        CLedgerTables::UpgradeDatabase(db);
        // 1001 is the one account with sub-accounts; 101 and 2001 have none. Each name is "名" plus
        // the code, so a name in a cell tells which account it came from.
        for (const char* code : {"101", "1001", "1001-01", "1001-02", "2001"}) {
            Exec(std::string("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('") + code + "','名" + code +
                 "',1,'0','0','')");
        }
        // The document is a member of the fixture, so it must not delete itself when its last view
        // is removed.
        doc.m_bAutoDelete = FALSE;
    }
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        // The view is detached while both objects still exist; afterwards the members are
        // destroyed in reverse order, the view before the document.
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // Writes one line of a voucher of 1 March 2024, type 03. F 1 puts the amount on the debit side
    // and -1 on the credit side; the amount goes into the SQL as a bare number. No head is written
    // to CerDir, and the summary does not need one.
    void Line(const char* number, int row, const char* account, int f, const char* amount) {
        Exec(std::string("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('20240301','03','") +
             number + "','0'," + std::to_string(row) + ",'','x','" + account + "','001','0','0'," + std::to_string(f) +
             "," + amount + ",0)");
    }
    // Binds, builds and loads the document with the chosen keys, then shows the view on it.
    void Open(const char* chosen) {
        // Does by hand what opening does, without the list of vouchers. The entry is set before
        // the template is bound, the chosen keys before the data is loaded, and the columns are
        // built before rows are put into them.
        doc.nModule = 1;
        doc.nFlag = 101;
        doc.bOpened = 1;
        doc.docEntry = CDocEntry(0, "记账凭证汇总表", "", 1, "0115", 637, 0);
        doc.BindTemplate();
        // Keys follow each other without a separator, seven characters each: "03_000103_0002" is
        // 03_0001 and 03_0002.
        doc.m_strChosen = chosen;
        doc.BuildFromTemplate();
        doc.LoadData();
        // A summary without accounts still gets one blank row, so GetRowCount is 1 and not 0 when
        // nothing was found.
        if (doc.GetRowCount() == 0) doc.AppendEmptyRow();
        doc.RecomputeAll();
        doc.FormatNumbers();
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 600));
    }
    // The cells of a column by field code.
    Texts Column(int field) {
        // A field without a column gives one empty text per row, so the length of the result is
        // still the row count.
        Texts texts;
        const int c = doc.FindColumnOfField(field);
        for (int r = 0; r < doc.GetRowCount(); ++r) texts.push_back(c >= 0 ? doc.rows[r][c].GetString() : "");
        return texts;
    }
    // The totals are computed first, since DrawTotalRows draws what ComputeTotals worked out.
    // Recording the drawing lets the test compare texts and not pixels.
    Texts ScreenTotals() {
        CDC* dc = view.GetDC();
        view.OnPrepareDC(dc);
        dc->StartRecording();
        view.ComputeTotals(dc);
        view.DrawTotalRows(dc);
        Texts texts = vxtest::DrawnTexts(dc->GetRecording());
        view.ReleaseDC(dc);
        return texts;
    }
    // The queries' parameter rows carry Cs=2000. The count has to be back at 0 after each query,
    // whether it succeeded or failed.
    long ParameterRows() { return QueryLong(db, "Select Count(*) From SysCsTab Where Cs=2000"); }

    // Declared first and so destroyed last, after the application whose database files lie in it.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CDaoDatabase* db = nullptr;
    CQxzwpzAllDoc doc;
    CWnd host;
    CQxzwpzAllView view;
};

TEST_F(QxzwpzAllTest, OpeningTakesTheVouchersChosenInTheList) {
    // This test needs the heads in CerDir as well, because the list offers vouchers and not their
    // lines.
    for (const char* number : {"0001", "0002"}) {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240301','03','") + number +
             "','101','',0,'0','0','0')");
        Line(number, 1, "2001", -1, "1");
    }
    doc.nModule = 1;
    doc.nFlag = 101;
    doc.docEntry = CDocEntry(0, "记账凭证汇总表", "", 1, "0115", 637, 0);
    doc.BindTemplate();
    doc.GetSettings()[0] = "";  // all months
    // Closed without choosing: no document.
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& list = dynamic_cast<CVoucherListDlg&>(d);
        EXPECT_EQ(list.GetMode(), CVoucherListDlg::kModeSummary);
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    // Each driver serves one dialog, so it is queued just before the QueryOpen that shows the
    // list. Cancelling gives 0, and the caller opens no document.
    EXPECT_EQ(doc.QueryOpen(1), 0);
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& list = dynamic_cast<CVoucherListDlg&>(d);
        EXPECT_EQ(list.GetList().GetItemCount(), 2);
        SelectAllListRows(&list.GetList());
        d.SendMessage(WM_COMMAND, IDOK);
        // If OK did not end the list, the cancel does, so that QueryOpen returns and the
        // expectation below fails instead of the test hanging.
        if (!list.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(doc.QueryOpen(1), 1);
    EXPECT_EQ(doc.m_strChosen, CString("03_000103_0002"));
    // The choice is kept twice, in the document and in its settings, and the two must agree.
    EXPECT_EQ(doc.GetSettings()[CQxzwpzAllDoc::kChosenText], doc.m_strChosen);
}

TEST_F(QxzwpzAllTest, DefaultsOfTheTypeAndItsTemplate) {
    Open("");
    ASSERT_EQ(doc.GetSettings().GetSize(), 11);
    EXPECT_EQ(doc.GetSettings()[1], CString("0001"));
    EXPECT_EQ(doc.GetSettings()[2].Left(4), CString("2024"));
    EXPECT_EQ(doc.GetSettings()[9], CString("0"));
    // Each row has one cell more than the template has columns, at index nColCount; it holds the
    // account name when the name column is hidden.
    EXPECT_EQ(doc.nExtraCells, 1);
    EXPECT_EQ(doc.formTemplate.sFna, CString("记账凭证汇总表"));
    EXPECT_EQ(doc.nColCount, 4);
    EXPECT_EQ(doc.FindColumnOfField(CQxzwpzAllDoc::kAccountField), 0);
    EXPECT_EQ(doc.FindColumnOfField(CQxzwpzAllDoc::kCreditField), 3);
    EXPECT_EQ(doc.formTemplate.headNotes.GetSize(), 13);
    EXPECT_EQ(doc.formTemplate.headNotes[5].sNote, CString("汇总凭证数"));
    EXPECT_EQ(doc.formTemplate.headNotes[5].nColPecent, 91);
    EXPECT_EQ(doc.formTemplate.headNotes[0].bIsUse, 0);
    EXPECT_EQ(doc.IsReadOnly(), 1);
    EXPECT_EQ(view.m_nTotalRows, 1);
    // Nothing was chosen, so this is the blank row that Open appends.
    EXPECT_EQ(doc.GetRowCount(), 1);
}

// On the top level 1001 collects its sub-accounts over both vouchers: debit 100 + 50 = 150, credit
// 8. Both sides stay apart and are not netted to 142, and a side without an amount is an empty
// text, not "0".
TEST_F(QxzwpzAllTest, SubAccountsAreSummedUpAndOpenedAndLeftAgain) {
    Line("0001", 1, "1001-01", 1, "100");
    Line("0001", 2, "1001-02", 1, "50");
    Line("0001", 3, "2001", -1, "150");
    Line("0002", 1, "101", 1, "8");
    Line("0002", 2, "1001-02", -1, "8");
    Open("03_000103_0002");
    // 101 stands before 1001, which a plain character by character order would reverse.
    EXPECT_EQ(Column(CQxzwpzAllDoc::kAccountField), (Texts{"101", "1001", "2001"}));
    EXPECT_EQ(Column(CQxzwpzAllDoc::kNameField), (Texts{"名101", "名1001", "名2001"}));
    EXPECT_EQ(Column(CQxzwpzAllDoc::kDebitField), (Texts{"8", "150", ""}));
    EXPECT_EQ(Column(CQxzwpzAllDoc::kCreditField), (Texts{"", "8", "150"}));
    EXPECT_EQ(ParameterRows(), 0);

    // The prefix is empty on the top level, so there is nowhere to go back to.
    EXPECT_FALSE(view.IsContextCommandEnabled(CQxzwpzAllView::kBackCommand));
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_FALSE(view.IsContextCommandEnabled(CQxzwpzAllView::kSubAccountsCommand));  // 101 has none
    view.MoveCurrentCell(1, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_TRUE(view.IsContextCommandEnabled(CQxzwpzAllView::kSubAccountsCommand));
    EXPECT_TRUE(view.IsContextCommandEnabled(CQxzwpzAllView::kOpenLedgerCommand));
    view.SendMessage(WM_COMMAND, CQxzwpzAllView::kSubAccountsCommand);
    // The prefix is the code of the current row, and the rows are now the accounts below it:
    // 1001-02 shows its 50 and its 8 in one row.
    EXPECT_EQ(doc.m_strPrefix, CString("1001"));
    EXPECT_EQ(Column(CQxzwpzAllDoc::kAccountField), (Texts{"1001-01", "1001-02"}));
    EXPECT_EQ(Column(CQxzwpzAllDoc::kDebitField), (Texts{"100", "50"}));
    EXPECT_EQ(Column(CQxzwpzAllDoc::kCreditField), (Texts{"", "8"}));
    // The view has its own row count, which must follow the document's from three rows to two; the
    // current row starts at the top again.
    EXPECT_EQ(view.m_nRows, 2);
    EXPECT_EQ(view.m_nCurRow, 0);
    EXPECT_TRUE(view.IsContextCommandEnabled(CQxzwpzAllView::kBackCommand));

    view.SendMessage(WM_COMMAND, CQxzwpzAllView::kBackCommand);
    EXPECT_TRUE(doc.m_strPrefix.IsEmpty());
    EXPECT_EQ(Column(CQxzwpzAllDoc::kAccountField), (Texts{"101", "1001", "2001"}));
    // Going back returns to row 1, the 1001 from which the sub-accounts were opened, and not to
    // the top.
    EXPECT_EQ(view.m_nCurRow, 1);
    EXPECT_EQ(CString(view.m_szCurRegion), CString("TEXT"));
    EXPECT_EQ(ParameterRows(), 0);

    // Refresh reads the vouchers again and keeps the current row inside the body.
    Exec("Delete From P0 Where KNO<>'2001'");
    // 2001 is row 2 now and the single row 0 after the refresh, so a current row left at 2 would
    // point past the end.
    view.MoveCurrentCell(2, 0, 0, "TEXT", 0, 0, 0);
    view.SendMessage(WM_COMMAND, CQxzwpzAllView::kRefreshCommand);
    EXPECT_EQ(Column(CQxzwpzAllDoc::kAccountField), (Texts{"2001"}));
    EXPECT_EQ(view.m_nCurRow, 0);
}

TEST_F(QxzwpzAllTest, TheTotalLineShowsADifferenceOnlyWhenTheVouchersDoNotBalance) {
    Line("0001", 1, "1001-01", 1, "100");
    Line("0001", 2, "2001", -1, "100");
    Open("03_0001");
    Texts texts = ScreenTotals();
    EXPECT_TRUE(Has(texts, "合      计"));
    EXPECT_TRUE(Has(texts, "100.00"));
    // 100 against 100 leaves no difference, so even the label is left out.
    EXPECT_FALSE(StartsWithAny(texts, "借-贷="));

    // Cells that differ by 0.002 (the rows hold at most two decimals, so only
    // cells written otherwise can): the text without a number.
    const int debit = doc.FindColumnOfField(CQxzwpzAllDoc::kDebitField);
    // The debit total is now 100.002 against 100. Two decimals would show the difference as 0.00,
    // so the label stands alone.
    doc.rows[0][debit] = "100.002";
    // The cell was written straight into rows, so the document is told of the change from row 0 on
    // before the totals are computed again.
    doc.NoteRowsChanged(0);
    texts = ScreenTotals();
    EXPECT_TRUE(Has(texts, "借-贷="));

    // The refresh reads the rows anew and drops the cell written by hand: 101.5 - 100 = 1.50.
    Exec("Update P0 Set MY=101.5 Where KNO='1001-01'");
    view.SendMessage(WM_COMMAND, CQxzwpzAllView::kRefreshCommand);
    texts = ScreenTotals();
    EXPECT_TRUE(Has(texts, "借-贷=1.50"));
    EXPECT_TRUE(Has(texts, "101.50"));
}

TEST_F(QxzwpzAllTest, HeadFieldsNameTheChosenVouchers) {
    Line("0001", 1, "2001", -1, "1");
    // Three keys of seven characters give the count 3, not the 9 that the last number might
    // suggest. Just 0001 has a line in P0, so the head fields are taken from the keys and not from
    // the rows found.
    Open("03_000103_000203_0009");
    const struct {
        const char* prompt;
        const char* value;
    } cases[] = {{"汇总凭证数", "3"}, {"起始凭证号", "03_0001"}, {"终止凭证号", "03_0009"}, {"至", "至"}};
    for (const auto& c : cases) {
        CFormHeadNote field;
        field.Set(0, 0, 0, 1, 0, c.prompt, "系统生成");
        // This prompt is not one that GetFieldValue fills in, so the words it came with must
        // survive the call.
        if (std::string(c.prompt) == "至") field.sWords = "至";
        view.GetFieldValue(field);
        EXPECT_EQ(field.sWords, CString(c.value)) << c.prompt;
    }
}

TEST_F(QxzwpzAllTest, AHiddenNameColumnPutsTheNamesIntoTheAccountColumn) {
    Line("0001", 1, "1001-01", 1, "100");
    // A stored template whose name column is hidden.
    doc.nFlag = 101;
    // The template is built, changed and stored before Open, which builds the document again and
    // so picks up the stored one.
    doc.docEntry = CDocEntry(0, "记账凭证汇总表", "", 1, "0115", 637, 0);
    doc.BindTemplate();
    doc.BuildFromTemplate();
    doc.formTemplate.formulas[1].nType = CQxzwpzAllDoc::kNameField;
    doc.formTemplate.Store();
    Open("03_0001");
    // The hidden column has no index any more; code that looks it up has to cope with -1.
    ASSERT_EQ(doc.FindColumnOfField(CQxzwpzAllDoc::kNameField), -1);
    ASSERT_EQ(doc.GetRowCount(), 1);
    EXPECT_EQ(doc.rows[0][0], CString("1001"));
    // The account cell keeps the bare code, and the name waits in the extra cell behind the last
    // column.
    EXPECT_EQ(doc.rows[0][doc.nColCount], CString("名1001"));
    CDC* dc = view.GetDC();
    view.OnPrepareDC(dc);
    dc->StartRecording();
    // The result 1 says that the view drew the cell itself; the recording shows that the name went
    // into it.
    EXPECT_EQ(view.DrawCellCustom(dc, 0, 0, "TEXT"), 1);
    EXPECT_TRUE(Has(vxtest::DrawnTexts(dc->GetRecording()), "名1001"));
    view.ReleaseDC(dc);
}

TEST_F(QxzwpzAllTest, AFailedQueryLeavesNoRowsAndNoParameterRows) {
    Line("0001", 1, "2001", -1, "1");
    Open("03_0001");
    // The document is already open with good rows, so the refresh has to fail on the missing table
    // and also clear what was shown before.
    Exec("Drop Table P0");
    view.SendMessage(WM_COMMAND, CQxzwpzAllView::kRefreshCommand);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The expected beginning has 11 characters of two bytes each, and Left counts bytes, hence 22.
    // What follows it in the message is not compared.
    EXPECT_EQ(prompts.messages[0].text.Left(22), CString("记账凭证汇总表未能读出"));
    EXPECT_EQ(doc.GetRowCount(), 1);
    EXPECT_TRUE(Column(CQxzwpzAllDoc::kAccountField)[0].empty());
    // The parameter rows are removed on the failing path too; left behind, they would still be
    // there for the next query.
    EXPECT_EQ(ParameterRows(), 0);
}

TEST_F(QxzwpzAllTest, TheContextMenuOffersTheSummaryCommands) {
    Open("");
    CMenu* popup = view.m_pContextMenu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    std::vector<UINT> ids;
    // A separator has the id 0, which is how the expectations below recognise one.
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) ids.push_back(popup->GetMenuItemID(static_cast<int>(i)));
    // Gives the position of a command in the menu, or -1 when it is not there.
    const auto at = [&](UINT id) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int>(i);
        return -1;
    };
    // From here the menu must read: ledger, separator, sub-accounts, back, separator, Cut. The
    // assertion comes first because the position is used as an index.
    const int ledgerAt = at(CQxzwpzAllView::kOpenLedgerCommand);
    ASSERT_GE(ledgerAt, 0);
    EXPECT_EQ(ids[ledgerAt + 1], 0u);
    EXPECT_EQ(ids[ledgerAt + 2], CQxzwpzAllView::kSubAccountsCommand);
    EXPECT_EQ(ids[ledgerAt + 3], CQxzwpzAllView::kBackCommand);
    EXPECT_EQ(ids[ledgerAt + 4], 0u);
    EXPECT_EQ(ids[ledgerAt + 5], static_cast<UINT>(ID_EDIT_CUT));
    // Refresh stands directly before Select All. Were both missing, the comparison would be 0 with
    // -1 and still fail.
    EXPECT_EQ(at(CQxzwpzAllView::kRefreshCommand) + 1, at(ID_EDIT_SELECT_ALL));
}

}  // namespace
