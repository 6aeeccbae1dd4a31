// The reconciliation statement as a document on a real year file: the
// conditions dialog (its refusals, the disabled years, the account
// directory), the remembered conditions, the default template, the lines in
// the grid, the head fields and 刷新.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "app/YearFileFixture.h"
#include "cashbook/CashbookModule.h"
#include "cashbook/ui/QxxmDoc4.h"
#include "cashbook/ui/QxxmView4.h"
#include "cashbook/ui/QxxmDoc2.h"
#include "cashbook/ui/XmDataType.h"
#include "cashbook/ui/XmReconcileDlg.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/win/MDIChildWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Menu.h"
#include "res/CashbookResources.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace vxres;

namespace {

using Texts = std::vector<std::string>;

// Fixture for the statement document without a frame window: SetUp opens a 2024 year file through
// the application, creates the parameter database with its SYSCSTAB table, and gives the document
// the module, type and entry that a template would otherwise supply. Tests then either drive
// QueryOpen alone through queued dialog work, or call Open for the whole path up to a visible
// view.
class QxxmDoc4Test : public ::testing::Test {
protected:
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2024);
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        db = app.GetCurrentDatabase();
        CCashbookModule::UpgradeDatabase(db);
        CBusinessMonths::Reset(db, 2024);
        // The document is a member of the fixture, not a heap object, so it must not delete itself
        // once TearDown removes its last view.
        doc.m_bAutoDelete = FALSE;
        doc.nModule = 2;
        doc.nFlag = CQxxmDoc4::kDocType;
        doc.bOpened = 1;
        doc.docEntry = CDocEntry(0, "余额调节表", "浏览或打印余额调节表", 1, "0214", 623, 0);
        // Binding comes last because the module, type and entry set above identify the document to
        // be bound.
        doc.BindTemplate();
    }
    // Undoes Open from the inside out: the view's window goes before the document forgets the
    // view, and the host window goes last. The handle checks are needed because tests that only
    // drive the dialog never create either window.
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // Three accounts, each for a different outcome: 1001 has no entries, 1002 is a parent, and
    // 1002-1 is the detail account with data. Its opening 500 (F=1) less the payment of 70 on 8
    // March (F=-1) leaves 430. The payment's CER of '0' makes it appear as outstanding in the
    // statement; the refresh test changes that value to take it out again.
    void Accounts() {
        Exec("Insert Into XM(KNO,NA,CLAS) Values('1001','现金',1)");
        Exec("Insert Into XM(KNO,NA,CLAS) Values('1002','银行存款',1)");
        Exec("Insert Into XM(KNO,NA,CLAS) Values('1002-1','工行',2)");
        Exec("Insert Into PX(T,CER,RN,KNO,F,MY,MK,TT,MRY) Values('20240101','',0,'1002-1',1,500,'4','01','')");
        Exec("Insert Into PX(T,CER,RN,KNO,F,MY,MK,TT,MRY) Values('20240308','0',1,'1002-1',-1,70,'4','03','支票')");
    }
    // Fills the eight boxes of the shown dialog.
    static void Type(CWnd& d, std::initializer_list<const char*> texts) {
        // The order follows the document's eight settings: start year, month, day, end year,
        // month, day, account, balance. A list typed into the dialog can therefore be compared
        // with GetSettings position by position.
        const UINT ids[] = {IDC_XMR_START_YEAR, IDC_XMR_START_MONTH, IDC_XMR_START_DAY, IDC_XMR_END_YEAR,
                            IDC_XMR_END_MONTH,  IDC_XMR_END_DAY,     IDC_XMR_ACCOUNT,   IDC_XMR_BALANCE};
        int i = 0;
        // The list may hold at most eight texts, as the index into ids is not checked; a shorter
        // list leaves the later boxes as they were.
        for (const char* t : texts) d.SetDlgItemText(static_cast<int>(ids[i++]), t);
    }
    // The next dialog 882 gets the work, and is cancelled when still open.
    void Next(std::function<void(CXmReconcileDlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) {
            // The reference cast throws when some other dialog turns up, so a wrong dialog cannot
            // pass for this one.
            auto& dlg = dynamic_cast<CXmReconcileDlg&>(d);
            work(dlg);
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // Opens the statement with the typed conditions, as the framework's open does.
    void Open(std::initializer_list<const char*> texts) {
        doc.InitDocument();
        // Capturing an initializer_list copies only a handle to its texts. The array itself lives
        // until the caller's Open statement ends, which is long enough because the dialog runs
        // inside QueryOpen below.
        Next([texts](CXmReconcileDlg& d) {
            Type(d, texts);
            d.SendMessage(WM_COMMAND, IDC_XMR_CONFIRM);
        });
        ASSERT_EQ(doc.QueryOpen(1), 1);
        doc.BuildFromTemplate();
        doc.LoadData();
        // A statement without lines still gets one blank row before the view is shown.
        if (doc.GetRowCount() == 0) doc.AppendEmptyRow();
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 600));
    }
    // Joins the cells of a row with bars, so six columns always give five bars and empty cells
    // stay visible: a line starting with a bar has an empty first column.
    Texts Lines() {
        Texts lines;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            std::string line;
            for (int c = 0; c < doc.nColCount; ++c) line += std::string(c ? "|" : "") + doc.rows[r][c].GetString();
            lines.push_back(line);
        }
        return lines;
    }
    // Looks a head field up by its prompt and lets the view compute the value. The note is copied
    // first, so the computed words land in the copy and the template keeps its own. The text
    // "(none)" tells a missing prompt from a field whose value is empty.
    CString Field(const char* prompt) {
        for (INT_PTR i = 0; i < doc.formTemplate.headNotes.GetSize(); ++i) {
            CFormHeadNote note = doc.formTemplate.headNotes[i];
            if (note.sNote != prompt) continue;
            view.GetFieldValue(note);
            return note.sWords;
        }
        return "(none)";
    }

    // Members are destroyed in reverse order, so the temporary directory outlives the application
    // that has its year file open there.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    // Borrowed from the application, which owns the open year file; the fixture never closes or
    // deletes it.
    CDaoDatabase* db = nullptr;
    CQxxmDoc4 doc;
    CWnd host;
    CQxxmView4 view;
};

// Accounts() is deliberately not called and no dialog work is queued: QueryOpen has to give its
// warning and return 0 by itself.
TEST_F(QxxmDoc4Test, AFileWithoutAccountsCancelsTheDialog) {
    doc.InitDocument();
    EXPECT_EQ(doc.QueryOpen(1), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("本年度尚未设置账户"));
    EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
    EXPECT_TRUE(prompts.messages[0].type & MB_ICONWARNING);
}

TEST_F(QxxmDoc4Test, TheDialogKeepsTheUserUntilTheConditionsPass) {
    Accounts();
    doc.InitDocument();
    std::vector<CString> defaults;
    for (INT_PTR i = 0; i < doc.GetSettings().GetSize(); ++i) defaults.push_back(doc.GetSettings()[i]);
    // The defaults span the whole fiscal year, with no account chosen and a balance of 0.
    EXPECT_EQ(defaults, (std::vector<CString>{"2024", "01", "01", "2024", "12", "31", "", "0"}));
    // Each row has a single wrong condition: April has no 31st, there is no month 13, 1002 has the
    // sub-account 1002-1, and 1001 is a detail account without entries. The last number is the
    // control that must have the focus after the refusal.
    const struct {
        std::initializer_list<const char*> typed;
        const char* message;
        int box;
    } refusals[] = {
        {{"2024", "04", "31", "2024", "12", "31", "1002-1", "0"}, "起始时间的日不合理，请重输!", 1223},
        {{"2024", "01", "01", "2024", "13", "01", "1002-1", "0"}, "终止时间的月份不合理，请重输!", 1222},
        {{"2024", "01", "01", "2024", "12", "31", "1002", "0"}, "指定账户不存在或非明细账户，请重输!", 1225},
        {{"2024", "01", "01", "2024", "12", "31", "1001", "0"}, "指定账户本年度无任何数据，请重新指定其他账户！", 1225},
    };
    for (const auto& r : refusals) {
        prompts.messages.clear();
        // Both start with values that fail the checks below, so a dialog that never appeared
        // cannot look like a success.
        int focused = 0;
        bool yearsEnabled = true;
        Next([&](CXmReconcileDlg& d) {
            yearsEnabled = d.GetDlgItem(IDC_XMR_START_YEAR)->IsWindowEnabled() ||
                           d.GetDlgItem(IDC_XMR_END_YEAR)->IsWindowEnabled();
            Type(d, r.typed);
            d.SendMessage(WM_COMMAND, IDC_XMR_CONFIRM);
            // The focus counts only while the dialog is still open; had the conditions been
            // accepted, focused would stay 0 and miss the expected box.
            if (!d.IsEnded()) focused = FocusId();
        });
        EXPECT_EQ(doc.QueryOpen(1), 0) << r.message;
        ASSERT_EQ(prompts.messages.size(), 1u) << r.message;
        EXPECT_EQ(prompts.messages[0].text, CString(r.message));
        EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
        EXPECT_TRUE(prompts.messages[0].type & MB_ICONERROR);
        EXPECT_EQ(focused, r.box) << r.message;
        EXPECT_FALSE(yearsEnabled);  // the fiscal year lies in 2024
    }
    // Unchanged by the refusals, the remembered conditions fill the boxes.
    CString shown;
    // Nothing is typed this time, so the box shows what the settings put there; Next then cancels,
    // hence the 0 from QueryOpen.
    Next([&](CXmReconcileDlg& d) { shown = d.GetDlgItem(IDC_XMR_END_DAY)->GetWindowText(); });
    EXPECT_EQ(doc.QueryOpen(1), 0);
    EXPECT_EQ(shown, CString("31"));
}

TEST_F(QxxmDoc4Test, TheAccountDirectoryChoosesTheAccount) {
    Accounts();
    CStringArray params;
    for (const char* t : {"2024", "01", "01", "2024", "12", "31", "1001", "0"}) params.Add(t);
    // The dialog is built directly on a parameter list, without the document, and starts on 1001
    // so that the choice from the directory visibly replaces something.
    CXmReconcileDlg dlg(db, params);
    int directoryMode = -1;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        // The inner work is queued before the browse command because the directory opens modally
        // inside that SendMessage. The call returns only when the directory has closed, so the
        // account box can be read straight afterwards.
        prompts.modalDrivers.push_back([&](CDialog& a) {
            auto& directory = dynamic_cast<CAccountDirDlg&>(a);
            directoryMode = directory.m_nMode;
            directory.m_strCode = "1002-1";
            directory.EndDialog(IDOK);
        });
        d.SendMessage(WM_COMMAND, IDC_XMR_BROWSE);
        EXPECT_EQ(d.GetDlgItem(IDC_XMR_ACCOUNT)->GetWindowText(), CString("1002-1"));
        EXPECT_EQ(FocusId(), static_cast<int>(IDC_XMR_ACCOUNT));
        d.SetDlgItemText(IDC_XMR_BALANCE, "12.5");
        d.SendMessage(WM_COMMAND, IDC_XMR_CONFIRM);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(directoryMode, 1);
    // Start and end are eight-digit dates, 20240101 and 20241231, joined here to check both at
    // once.
    EXPECT_EQ(dlg.m_strStart + dlg.m_strEnd, CString("2024010120241231"));
    EXPECT_EQ(dlg.m_conditions.code, CString("1002-1"));
    EXPECT_DOUBLE_EQ(dlg.m_dBalance, 12.5);
}

TEST_F(QxxmDoc4Test, TheStatementFillsTheGridAndIsRemembered) {
    Accounts();
    // Month and day are typed as single digits on purpose; the settings at the end hold them
    // padded, "3" as "03" and "1" as "01".
    Open({"2024", "3", "1", "2024", "03", "31", "1002-1", "800.125"});
    EXPECT_EQ(doc.formTemplate.sFna, CString("余额调节表"));
    EXPECT_EQ(doc.nColCount, 6);
    std::vector<std::string> blocks;
    for (INT_PTR i = 0; i < doc.formTemplate.topWords.GetSize(); ++i) {
        const CFormTopWord& b = doc.formTemplate.topWords[i];
        // Each block is written as first column, first row, last column, last row and its words:
        // "1,1,3,1" spans columns 1 to 3 of the upper head row.
        blocks.push_back(std::to_string(b.nCol1) + "," + std::to_string(b.nRow1) + "," + std::to_string(b.nCol2) +
                         "," + std::to_string(b.nRow2) + " " + b.sWords.GetString());
    }
    EXPECT_EQ(blocks, (Texts{"1,1,3,1 本 账 账 户", "1,2,1,2 日期", "2,2,2,2 摘     要", "3,2,3,2 金  额",
                             "4,1,6,1 对 账 账 户", "4,2,4,2 日期", "5,2,5,2 摘     要", "6,2,6,2 金  额"}));
    // Own side: 500 - 70 = 430, the opening entry counting although it lies before March. Other
    // side: 800.125 is shown as 800.13, and less the outstanding 70 it is 730.125, shown as
    // 730.13. The payment is deducted only on the other side, since the own balance already
    // contains it.
    EXPECT_EQ(Lines(), (Texts{"|调节前本账户余额|430||调节前对方账户余额|800.13",
                              "|加：未达收入|||加：未达收入|",
                              "|减：未达支出|||减：未达支出|70",
                              "|||2024.03.08|支票|70",
                              "|调节后本账户余额|430||调节后对方账户余额|730.13"}));
    EXPECT_EQ(Field("账户代码"), CString("1002-1"));
    EXPECT_EQ(Field("账户名称"), CString("工行"));
    EXPECT_EQ(Field("时间"), CString("2024年03月01日至2024年03月31日"));
    std::vector<CString> remembered;
    for (INT_PTR i = 0; i < doc.GetSettings().GetSize(); ++i) remembered.push_back(doc.GetSettings()[i]);
    // The balance is remembered as typed, 800.125, not in the rounded form the grid shows.
    EXPECT_EQ(remembered, (std::vector<CString>{"2024", "03", "01", "2024", "03", "31", "1002-1", "800.125"}));
}

TEST_F(QxxmDoc4Test, RefreshComputesAgainWithTheSameConditions) {
    Accounts();
    Open({"2024", "03", "01", "2024", "03", "31", "1002-1", "0"});
    // Puts the current cell on the last of the five rows, the one that will no longer exist after
    // the refresh.
    view.MoveCurrentCell(4, 0, 0, "TEXT", 0, 0, 0);
    Exec("Update PX Set CER='2' Where RN=1");
    // No dialog work is queued here, because refreshing takes the remembered conditions. With the
    // payment settled its detail row disappears, leaving four rows, and the current row has to
    // move from 4 to 3.
    view.SendMessage(WM_COMMAND, CQxxmView4::kRefreshCommand, 0);
    ASSERT_EQ(doc.GetRowCount(), 4);
    EXPECT_EQ(Lines()[2], "|减：未达支出|||减：未达支出|");
    EXPECT_EQ(view.m_nCurRow, 3);

    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "剪切");
    menu.AppendMenu(MF_STRING, ID_EDIT_SELECT_ALL, "全选");
    // The refresh command is expected between the two existing items, not at the end of the menu.
    view.AddContextMenuItems(&menu);
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    EXPECT_EQ(ids, (std::vector<UINT>{ID_EDIT_CUT, CQxxmView4::kRefreshCommand, ID_EDIT_SELECT_ALL}));
    EXPECT_TRUE(view.IsContextCommandEnabled(ID_EDIT_CUT));
    EXPECT_FALSE(view.IsContextCommandEnabled(43013));
}

// Opened through the module's registered types, the statement's window names
// itself as the other cashier windows do: the frame's title ends with the
// window's name, and the window's own caption is that name.
TEST_F(QxxmDoc4Test, TheStatementsWindowIsNamedInTheFrameTitleAsTheOtherCashierWindows) {
    Accounts();
    // The application takes ownership of the descriptor; the pointer kept here is only for finding
    // the document types.
    auto* cashier = dynamic_cast<CXmDataType*>(app.InitializeDataType(std::make_unique<CXmDataType>()));
    ASSERT_TRUE(cashier);
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(IDR_CASHBOOK, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = main;
    const CString file = "Vexlor：单位(" + app.GetYearFileSession().GetFilePath() + ")";
    main->SetTitle(file);
    main->ShowWindow(SW_SHOW);
    // The conditions take a plain CDialog because the two windows ask through different dialogs.
    // They are queued without Next, so each must confirm its dialog itself.
    const struct {
        int type;
        const char* name;
        std::function<void(CDialog&)> conditions;
    } windows[] = {
        {CQxxmDoc2::kDocType, "按日期录入数据",
         [](CDialog& d) {
             d.SetDlgItemText(IDC_XMD_MONTH, "3");
             d.SetDlgItemText(IDC_XMD_DAY, "8");
             d.SendMessage(WM_COMMAND, IDC_XMD_OPEN);
         }},
        {CQxxmDoc4::kDocType, "余额调节表",
         [](CDialog& d) {
             Type(d, {"2024", "03", "01", "2024", "03", "31", "1002-1", "0"});
             d.SendMessage(WM_COMMAND, IDC_XMR_CONFIRM);
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        CQxDocTemplate* type = cashier->FindDocTemplate(w.type);
        ASSERT_TRUE(type);
        prompts.modalDrivers.push_back(w.conditions);
        CQxDoc* opened = type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0);
        vxtest::ProcessEvents();
        ASSERT_TRUE(opened);
        CMDIChildWnd* child = main->MDIGetActive();
        ASSERT_TRUE(child);
        main->OnUpdateFrameTitle(TRUE);
        // The window fills the frame: its name stands in brackets after the file's.
        EXPECT_EQ(main->GetWindowText(), file + " - [" + w.name + "]");
        EXPECT_EQ(child->GetWindowText(), CString(w.name));
        // Closed before the next round, so that MDIGetActive can only find the window opened in
        // that round.
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
    }
    main->DestroyWindow();
    vxtest::ProcessEvents();
    // The frame is gone by now, so the application must not keep pointing at it while the fixture
    // is torn down.
    app.m_pMainWnd = nullptr;
}

}  // namespace
