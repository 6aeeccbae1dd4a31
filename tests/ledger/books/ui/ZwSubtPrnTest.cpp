// The printable account list on a real year file: the refusal of an empty
// account table, the default template, the columns of each account (level,
// multi-column mark and direction, quantity or currency), going forward into
// sub-accounts and back, and the root kept for the next opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/YearFileFixture.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/books/ui/ZwSubtPrnDoc.h"
#include "ledger/books/ui/ZwSubtPrnView.h"
#include "platform/base/CodePage.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Menu.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using Texts = std::vector<std::string>;

// Tests drive the document by hand: Chart fills the account table, Open binds, loads and shows the
// document, then Select and Command act on the view. Members are destroyed in reverse order, so
// dir, declared first, outlives the application that has files open inside it.
class ZwSubtPrnTest : public ::testing::Test {
protected:
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2024);
        // A failed ASSERT leaves SetUp at once and gtest skips the test body but still runs
        // TearDown, which is why TearDown checks for windows that were never created.
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        db = app.GetCurrentDatabase();
        CLedgerTables::UpgradeDatabase(db);
        // The document is a fixture member, not a heap object. With auto-delete on, closing it or
        // removing its last view would run delete on it.
        doc.m_bAutoDelete = FALSE;
    }
    void TearDown() override {
        // The empty-table test never calls Open, so neither window exists there. The view goes
        // before the host window it is shown in.
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }
    // Inserts one account row. The list turns dl "1" into the multi-column mark, dlf 1 or -1 into
    // debit or credit, and fz "1" or "2" into quantity or currency. Text is spliced into the SQL
    // as it stands, so it must hold no single quote.
    void Account(const char* code, int level, const char* name, const char* dl, int dlf, const char* fz) {
        db->Execute((std::string("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) Values('") + code + "','" +
                     name + "'," + std::to_string(level) + ",'0','" + fz + "','','" + dl + "'," +
                     std::to_string(dlf) + ",0)")
                        .c_str());
    }
    // Seven accounts in three levels. 1002 is the only multi-column one. 1403-01 has direction -1
    // under the unmarked 1403, so it proves that a direction stays blank when the parent has no
    // mark. 1001 has no sub-accounts, which the forward test needs.
    void Chart() {
        Account("1001", 1, "现金", "0", 0, "0");
        Account("1002", 1, "银行存款", "1", 0, "0");
        Account("1002-01", 2, "工行", "0", 1, "0");
        Account("1002-02", 2, "美元户", "0", -1, "2");
        Account("1002-02-01", 3, "纽约", "0", 0, "2");
        Account("1403", 1, "原材料", "0", 0, "0");
        Account("1403-01", 2, "钢材", "0", -1, "1");
    }
    // Static, so that the reopening test can bind a second document to the same entry. Module,
    // type and entry are set before BindTemplate. That test reads RootAccount straight afterwards,
    // so the saved root must be in place when this returns.
    static void Bind(CZwSubtPrnDoc& d) {
        d.nModule = 1;
        d.nFlag = 109;
        d.bOpened = 1;
        d.docEntry = CDocEntry(0, "账户表", "浏览或打印账户表", 1, "0109", 608, 0);
        d.BindTemplate();
    }
    // Needs at least one account, since QueryOpen refuses an empty table. A failed ASSERT here
    // returns only from this helper, and the calling test goes on.
    void Open() {
        Bind(doc);
        ASSERT_EQ(doc.QueryOpen(1), 1);
        doc.BuildFromTemplate();
        doc.LoadData();
        // Gives the view a row to stand on when the root lists nothing. With Chart and no saved
        // root, seven rows are loaded and this is skipped.
        if (doc.GetRowCount() == 0) doc.AppendEmptyRow();
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 600));
    }
    // Reads the document's cells, not the painted window. The field number is translated to its
    // column first; a field without a column yields "?" for each row, so it can't be mistaken for
    // blank cells.
    Texts Column(int field) {
        Texts texts;
        const int c = doc.FindColumnOfField(field);
        for (int r = 0; r < doc.GetRowCount(); ++r) texts.push_back(c >= 0 ? doc.rows[r][c].GetString() : "?");
        return texts;
    }
    void Select(int row) { view.MoveCurrentCell(row, 0, 0, "TEXT", 0, 0, 0); }
    bool Enabled(UINT id) { return view.IsContextCommandEnabled(id) != FALSE; }
    // SendMessage returns after the handler has run, so results can be checked on the next line.
    // It doesn't consult the enabled state, which lets a test send a disabled command.
    void Command(UINT id) { view.SendMessage(WM_COMMAND, id, 0); }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    // Borrowed from app after the year file is open; the fixture must not delete it.
    CDaoDatabase* db = nullptr;
    CZwSubtPrnDoc doc;
    CWnd host;
    CZwSubtPrnView view;
};

// Chart isn't called, so the account table exists after the upgrade but has no rows.
TEST_F(ZwSubtPrnTest, AnEmptyAccountTableRefusesTheOpen) {
    Bind(doc);
    EXPECT_EQ(doc.QueryOpen(1), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("本年度尚未建立账户目录"));
    // The low four bits of a message box type hold the button set; the mask drops the icon and
    // other flags.
    EXPECT_EQ(prompts.messages[0].type & 0xF, static_cast<UINT>(MB_OK));
}

TEST_F(ZwSubtPrnTest, DefaultTemplateHeaderBlocksAndFields) {
    Chart();
    Open();
    EXPECT_EQ(doc.formTemplate.sFna, CString("账户目录表"));
    EXPECT_EQ(doc.formTemplate.nTopNum, 2);
    EXPECT_EQ(doc.nColCount, 6);
    EXPECT_EQ(doc.nExtraCells, 0);
    ASSERT_EQ(doc.GetSettings().GetSize(), 1);
    // Code, name, level over both rows; the three auxiliary columns under one block.
    std::vector<std::string> blocks;
    for (INT_PTR i = 0; i < doc.formTemplate.topWords.GetSize(); ++i) {
        const CFormTopWord& b = doc.formTemplate.topWords[i];
        // Each block is written as first column, first row, last column, last row, counted from 1
        // with both ends included. "4,1,6,1" therefore covers columns 4 to 6 in the upper header
        // row only.
        blocks.push_back(std::to_string(b.nCol1) + "," + std::to_string(b.nRow1) + "," + std::to_string(b.nCol2) +
                         "," + std::to_string(b.nRow2) + " " + b.sWords.GetString());
    }
    EXPECT_EQ(blocks, (Texts{"1,1,1,2 账户代码", "2,1,2,2 账 户 名 称", "3,1,3,2 级别", "4,1,6,1 辅  助  核  算",
                             "4,2,4,2 多栏", "5,2,5,2 多栏方向", "6,2,6,2 数量或外币"}));
    ASSERT_EQ(doc.formTemplate.headNotes.GetSize(), 8);
    EXPECT_EQ(doc.formTemplate.headNotes[2].sWords, CString("第 #pp 页"));
    EXPECT_EQ(doc.formTemplate.headNotes[7].bIsTail, 1);

    vxtest::FixedClock clock(CTime(2024, 5, 6, 10, 0, 0));
    // GetFieldValue writes the finished text into the note it is given, so a copy is passed and
    // the template keeps its own. The fixed clock makes the date predictable.
    CFormHeadNote date = doc.formTemplate.headNotes[1];
    view.GetFieldValue(date);
    EXPECT_EQ(date.sWords, CString("2024 年 05 月 06 日"));
}

TEST_F(ZwSubtPrnTest, EveryAccountWithItsLevelMarksAndKind) {
    Chart();
    Open();
    EXPECT_EQ(Column(CZwSubtPrnDoc::kCodeField),
              (Texts{"1001", "1002", "1002-01", "1002-02", "1002-02-01", "1403", "1403-01"}));
    // Names are indented by two spaces for each level below the first: level 3 gets (3 - 1) * 2 =
    // 4.
    EXPECT_EQ(Column(CZwSubtPrnDoc::kNameField),
              (Texts{"现金", "银行存款", "  工行", "  美元户", "    纽约", "原材料", "  钢材"}));
    EXPECT_EQ(Column(CZwSubtPrnDoc::kLevelField), (Texts{"1", "1", "2", "2", "3", "1", "2"}));
    EXPECT_EQ(Column(CZwSubtPrnDoc::kMultiColumnField), (Texts{"", "多栏", "", "", "", "", ""}));
    // Only the sub-accounts of the multi-column 1002 have a direction; DLF -1 is the credit side.
    EXPECT_EQ(Column(CZwSubtPrnDoc::kDirectionField), (Texts{"", "", "借", "贷", "", "", ""}));
    // The kind comes from each account's own FZ, not its parent's: 1002 has "0" and is blank while
    // 1002-02 has "2" and shows currency.
    EXPECT_EQ(Column(CZwSubtPrnDoc::kKindField),
              (Texts{"", "", "", "外币核算", "外币核算", "", "数量核算"}));
}

TEST_F(ZwSubtPrnTest, ForwardListsTheSubAccountsAndBackSelectsTheAccountLeft) {
    Chart();
    Open();
    EXPECT_FALSE(Enabled(CZwSubtPrnView::kBackCommand));
    EXPECT_TRUE(Enabled(CZwSubtPrnView::kRefreshCommand));
    Select(0);
    EXPECT_FALSE(Enabled(CZwSubtPrnView::kForwardCommand));  // 1001 has none
    // Sent although disabled: the list keeping its seven rows shows that the handler itself
    // ignores an account without sub-accounts.
    Command(CZwSubtPrnView::kForwardCommand);
    EXPECT_EQ(doc.GetRowCount(), 7);

    Select(1);
    ASSERT_TRUE(Enabled(CZwSubtPrnView::kForwardCommand));
    Command(CZwSubtPrnView::kForwardCommand);
    EXPECT_EQ(doc.RootAccount, CString("1002"));
    // The first setting mirrors RootAccount, which is how the root can outlast the document.
    EXPECT_EQ(doc.GetSettings()[0], CString("1002"));
    // Descendants of every depth are listed, but not the root itself.
    EXPECT_EQ(Column(CZwSubtPrnDoc::kCodeField), (Texts{"1002-01", "1002-02", "1002-02-01"}));
    // The root's own mark gives its sub-accounts their directions.
    EXPECT_EQ(Column(CZwSubtPrnDoc::kDirectionField), (Texts{"借", "贷", ""}));
    EXPECT_EQ(view.m_nRows, 3);
    EXPECT_EQ(view.m_nCurRow, 0);

    // Row 1 is now 1002-02. It has no multi-column mark, so its one sub-account shows no
    // direction.
    Select(1);
    Command(CZwSubtPrnView::kForwardCommand);
    EXPECT_EQ(Column(CZwSubtPrnDoc::kCodeField), (Texts{"1002-02-01"}));
    EXPECT_EQ(Column(CZwSubtPrnDoc::kDirectionField), (Texts{""}));

    Command(CZwSubtPrnView::kBackCommand);
    EXPECT_EQ(doc.RootAccount, CString("1002"));
    // Back restores the earlier root and puts the cursor on 1002-02, the account just left, rather
    // than on the top row.
    EXPECT_EQ(view.m_nCurRow, 1);
    Command(CZwSubtPrnView::kBackCommand);
    EXPECT_EQ(doc.RootAccount, CString(""));
    EXPECT_EQ(doc.GetSettings()[0], CString(""));
    EXPECT_EQ(view.m_nCurRow, 1);  // 1002 again
    EXPECT_EQ(view.m_nRows, 7);
    EXPECT_FALSE(Enabled(CZwSubtPrnView::kBackCommand));

    // 前进 and 后退 sit before 剪切, 刷新 before 全选.
    CMenu* popup = view.m_pContextMenu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    int cut = -1, all = -1;
    for (int i = 0; i < static_cast<int>(popup->GetMenuItemCount()); ++i) {
        if (popup->GetMenuItemID(i) == ID_EDIT_CUT) cut = i;
        if (popup->GetMenuItemID(i) == ID_EDIT_SELECT_ALL) all = i;
    }
    // Guarantees that the three positions before the cut item are valid indexes.
    ASSERT_GE(cut, 3);
    EXPECT_EQ(popup->GetMenuItemID(cut - 3), CZwSubtPrnView::kForwardCommand);
    EXPECT_EQ(popup->GetMenuItemID(cut - 2), CZwSubtPrnView::kBackCommand);
    // Item ID 0 is a separator, dividing the two navigation commands from the edit commands.
    EXPECT_EQ(popup->GetMenuItemID(cut - 1), 0u);
    EXPECT_EQ(popup->GetMenuItemID(all - 1), static_cast<UINT>(CZwSubtPrnView::kRefreshCommand));
}

TEST_F(ZwSubtPrnTest, TheRootSurvivesReopening) {
    Chart();
    Open();
    // Row 5 of the full list is 1403, whose only sub-account is 1403-01.
    Select(5);
    Command(CZwSubtPrnView::kForwardCommand);
    ASSERT_EQ(doc.RootAccount, CString("1403"));
    doc.OnCloseDocument();

    // A fresh object shares no memory with the closed one, so the root it shows must have been
    // stored on the way.
    CZwSubtPrnDoc again;
    again.m_bAutoDelete = FALSE;
    Bind(again);
    EXPECT_EQ(again.RootAccount, CString("1403"));
    again.BuildFromTemplate();
    again.LoadData();
    ASSERT_EQ(again.GetRowCount(), 1);
    EXPECT_EQ(again.GetRowCode(0), CString("1403-01"));

    // Settings of another count start at the top.
    again.GetSettings().Add("x");
    // The settings now hold two entries instead of one. InitDocument drops both, including the
    // 1403 still in the first, and leaves a single entry.
    again.InitDocument();
    EXPECT_EQ(again.RootAccount, CString(""));
    ASSERT_EQ(again.GetSettings().GetSize(), 1);
}

}  // namespace
