// Opening table documents in the product's main frame after a log-in: the
// open protocol with its refusals and log rows, the document frame's bars and
// the rebuilt menu bar, the grid modules' lookups and the operation log's
// document type.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "admin/ui/login/LogInDlg.h"
#include "app/QxMainFrm.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "platform/dao/SqlText.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/ModuleView.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/log/LogQueryDlg.h"
#include "main/QxvdApp.h"
#include "platform/base/RuntimeClass.h"
#include "platform/win/Menu.h"
#include "res/ModuleIds.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// A table document with one default column whose QueryOpen answers what the test says.
class AskingDoc : public CQxDoc {
    DECLARE_DYNCREATE(AskingDoc)
public:
    int QueryOpen(int) override { return s_answer; }
    // With s_changes set the document is editable and holds unsaved changes;
    // a save records the operator it was made under.
    int IsReadOnly() override { return s_changes ? 0 : 1; }
    int HasChanges(CString&) override { return s_changes; }
    int SaveData(int) override {
        s_savedBy.push_back(GetTheApp()->GetYearFileSession().GetOperatorNo());
        return 1;
    }
    static inline int s_changes = 0;
    static inline std::vector<CString> s_savedBy;
    void DefaultColumns(CFormTemplate& form) override {
        CFormFormula column;
        column.Set(101, 1010, 0, 0, "摘要/STRING/LEFT");
        form.formulas.Add(column);
        CQxDoc::DefaultColumns(form);
    }
    static inline int s_answer = 1;
};
IMPLEMENT_DYNCREATE(AskingDoc, CQxDoc)

constexpr int kLedger = 1;
constexpr UINT kNoToolBarResource = 7960;

class ProductApp : public CQxvdApp {
public:
    ProductApp() {
        CRegistryKey().DeleteTree(HKEY_CURRENT_USER, "Software\\DaVediv\\Qxvd");
        SetProductNames();
        ComposeVersionTexts();
        RegisterModules();
    }
    void ExitProgram(int nCode) override { exitCodes.push_back(nCode); }
    std::vector<int> exitCodes;
};

struct TableDocumentTest : ::testing::Test {
    vxtest::TempDir dir;
    ProductApp app;
    vxtest::TestPrompts prompts;
    CQxMainFrm* frame = new CQxMainFrm;
    CQxDocTemplate* voucher = nullptr;
    CQxDocTemplate* book = nullptr;

    void SetUp() override {
        AskingDoc::s_answer = 1;
        AskingDoc::s_changes = 0;
        AskingDoc::s_savedBy.clear();
        ASSERT_TRUE(CreateDatabase(&app.m_paramDatabase, CString(dir.path().c_str()) + "/vexlor.PST"));
        app.m_paramDatabase.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app.m_pMainWnd = frame;
        frame->GetWidget()->resize(1200, 900);
        frame->ShowWindow(SW_SHOW);
        vxtest::ProcessEvents();
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()) + "/甲公司", 2006);
        prompts.modalDrivers.push_back([&](CDialog& d) {
            auto& dlg = dynamic_cast<CLogInDlg&>(d);
            dlg.GetYearFile().SetFile(path, "101");
            dlg.EndDialog(IDOK);
        });
        ASSERT_TRUE(app.LogIn(""));
        frame->GetTemplateBox().SelectModule(1);  // the general ledger
        vxtest::ProcessEvents();
        ASSERT_EQ(app.GetCurrentDataType()->m_nModule, kLedger);
        // Two document types of the ledger, as a grid module registers them; the ledger's
        // own types step aside for them.
        for (int i = 0; i < app.GetDocTemplateCount(); ++i)
            if (auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i)); t && t->m_nModule == kLedger)
                t->m_nModule = -1;
        voucher = AddTemplate(308, 101);
        voucher->AddDocEntry(0, "记账凭证", "", 0, "0101", 0, 0);
        voucher->AddDocEntry(1, "凭证汇总", "汇总", 1, "0102", 0, 0);
        book = AddTemplate(308, 102);
        book->AddDocEntry(0, "三栏账", "", 0, "0103", 0, 0);
    }
    void TearDown() override {
        for (int i = 0; i < app.GetDocTemplateCount(); ++i) app.GetDocTemplateAt(i)->CloseAllDocuments();
        vxtest::ProcessEvents();
        if (frame) frame->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        app.GetYearFileSession().CloseDatabase();
        if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
        if (app.m_paramDatabase.IsOpen()) app.m_paramDatabase.Close();
    }
    CQxDocTemplate* AddTemplate(UINT resource, int type) {
        auto made = std::make_unique<CQxDocTemplate>(resource, RUNTIME_CLASS(AskingDoc), RUNTIME_CLASS(CFormChildFrm),
                                                     RUNTIME_CLASS(CModuleView), type, 0);
        made->m_nModule = kLedger;
        CQxDocTemplate* t = made.get();
        app.AddDocTemplate(std::move(made));
        return t;
    }
    CFormDataType* Ledger() { return dynamic_cast<CFormDataType*>(app.FindDataType(kLedger)); }
    int LogRows(int code, const CString& note) {
        return QueryLong(&app.m_logDatabase, FormatString("SELECT COUNT(*) FROM QxLog WHERE nTaskID=%d AND "
                                                          "RTrim(sNote)=",
                                                          code) +
                                                 SqlQuote(note));
    }
    int AllLogRows() { return QueryLong(&app.m_logDatabase, "SELECT COUNT(*) FROM QxLog"); }
    bool MainBarsVisible() {
        return frame->GetToolBar().IsVisible() && frame->GetStatusBar().IsVisible();
    }
    std::vector<CString> MenuTitles() {
        std::vector<CString> titles;
        CMenu* bar = frame->GetMenu();
        for (UINT i = 0; bar && i < bar->GetMenuItemCount(); ++i) {
            CString s;
            bar->GetMenuString(i, s, MF_BYPOSITION);
            titles.push_back(s);
        }
        return titles;
    }
    CFormChildFrm* ActiveFrame() { return dynamic_cast<CFormChildFrm*>(frame->MDIGetActive()); }
    // Operator 002 李四, who holds the right of the voucher entry only.
    void AddOperatorWithVoucherRight() {
        CDaoDatabase* db = app.GetCurrentDatabase();
        db->Execute("Insert Into OPR(OPNO,NA,PSD) Values('002','李四','')");
        db->Execute("Insert Into PWR(OPNO,PWR) Values('002','0101')");
    }
    // The next log-in dialog chooses the file and the operator.
    void ChooseAtLogIn(const CString& path, const char* operatorNo) {
        prompts.modalDrivers.push_back([path, operatorNo](CDialog& d) {
            auto& dlg = dynamic_cast<CLogInDlg&>(d);
            dlg.GetYearFile().SetFile(path, operatorNo);
            dlg.EndDialog(IDOK);
        });
    }
};

TEST_F(TableDocumentTest, OpeningShowsTheDocumentInItsFrameRebuildsTheMenuAndLogs) {
    ASSERT_TRUE(app.m_logDatabase.IsOpen());
    ASSERT_TRUE(MainBarsVisible());
    const std::vector<CString> mainMenu = MenuTitles();

    CQxDoc* doc = voucher->OpenTableDocument(voucher->m_entries[0], 1, TRUE, 0);
    vxtest::ProcessEvents();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->nModule, kLedger);
    EXPECT_EQ(doc->nFlag, 101);
    EXPECT_EQ(doc->GetTitle(), CString("记账凭证"));
    EXPECT_EQ(doc->GetRowCount(), 1);  // nothing stored: one empty row
    EXPECT_EQ(LogRows(14, "打开文档：记账凭证"), 1);
    EXPECT_FALSE(MainBarsVisible());

    CFormChildFrm* child = ActiveFrame();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->m_nResourceID, 308u);
    EXPECT_EQ(child->GetControlBar(59392), &child->GetToolBar());
    EXPECT_EQ(child->GetControlBar(59393), &child->GetStatusBar());
    EXPECT_EQ(child->GetToolBar().GetItemID(0), static_cast<UINT>(ID_FILE_PRINT));
    EXPECT_EQ(child->GetStatusBar().GetPaneText(1),
              "操作：101," + app.GetYearFileSession().GetOperatorName());
    const std::vector<CString> rebuilt = {"文件(&F)", "编辑(&E)", "设置(&S)", "查看(&V)", "窗口(&W)", "帮助(&H)"};
    EXPECT_EQ(MenuTitles(), rebuilt);
    CMenu* bar = frame->GetMenu();
    EXPECT_EQ(bar->GetSubMenu(0)->GetMenuItemID(0), 43100u);
    EXPECT_EQ(bar->GetSubMenu(1)->GetMenuItemID(0), 57643u);
    EXPECT_EQ(bar->GetSubMenu(2)->GetMenuItemID(0), Ledger()->GetSettingsMenu()->GetMenuItemID(0));
    CMenu* view = bar->GetSubMenu(3);
    CString text;
    view->GetMenuString(59392, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString("工具栏(&G)"));
    view->GetMenuString(59393, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString("状态栏(&S)"));
    EXPECT_EQ(view->GetMenuState(43120, MF_BYCOMMAND), static_cast<UINT>(-1));
    // Ctrl+S, which the document menu shows for saving, comes from the main
    // frame's table when the document frame's own has no such key.
    EXPECT_EQ(child->FindAccelerator('S', false, true, false), 0u);
    EXPECT_EQ(frame->FindAccelerator('S', false, true, false), static_cast<UINT>(vxres::ID_FILE_SAVE));

    // A second document, new this time: the same bar, the main bars stay hidden.
    CQxDoc* second = voucher->OpenTableDocument(voucher->m_entries[0], 0, TRUE, 0);
    vxtest::ProcessEvents();
    ASSERT_TRUE(second);
    EXPECT_EQ(LogRows(13, "新建文档：记账凭证"), 1);
    EXPECT_EQ(MenuTitles(), rebuilt);
    EXPECT_FALSE(MainBarsVisible());

    // The view menu's tool-bar item toggles the document frame's bar, not the main frame's.
    CFormChildFrm* active = ActiveFrame();
    ASSERT_TRUE(active);
    ASSERT_TRUE(active->GetToolBar().IsVisible());
    frame->SendMessage(WM_COMMAND, 59392, 0);
    EXPECT_FALSE(active->GetToolBar().IsVisible());
    EXPECT_FALSE(frame->GetToolBar().IsVisible());
    frame->SendMessage(WM_COMMAND, 59392, 0);
    EXPECT_TRUE(active->GetToolBar().IsVisible());
    EXPECT_FALSE(frame->GetToolBar().IsVisible());

    // Closing the last document gives the main frame its bars and menu back.
    second->OnCloseDocument();
    vxtest::ProcessEvents();
    EXPECT_FALSE(MainBarsVisible());
    EXPECT_EQ(MenuTitles(), rebuilt);
    doc->OnCloseDocument();
    vxtest::ProcessEvents();
    EXPECT_TRUE(MainBarsVisible());
    EXPECT_EQ(MenuTitles(), mainMenu);
    EXPECT_TRUE(voucher->GetDocuments().empty());
}

// The file popup of a document window names its commands with their keys,
// and every key it names reaches that command: through the document frame's
// table, the main frame's, or (Ctrl+F4) the frame closing the window.
TEST_F(TableDocumentTest, TheFilePopupNamesItsKeysAndEachKeyReachesItsCommand) {
    CQxDoc* doc = voucher->OpenTableDocument(voucher->m_entries[0], 1, TRUE, 0);
    vxtest::ProcessEvents();
    ASSERT_TRUE(doc);
    CFormChildFrm* child = ActiveFrame();
    ASSERT_TRUE(child);
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    ASSERT_TRUE(file);
    const struct {
        UINT id;
        const char* text;
        UINT key;
        bool ctrl, alt;
    } items[] = {
        {ID_FILE_NEW, "新建(&N)\tCtrl+N", 'N', true, false},
        {ID_FILE_OPEN, "打开(&O)...\tCtrl+O", 'O', true, false},
        {vxres::ID_FILE_SAVE, "保存(&S)\tCtrl+S", 'S', true, false},
        {vxres::ID_FILE_SAVE_AS, "另存为(&L)", 0, false, false},
        {vxres::ID_TEXT_IMPORT, "从文本文档中载入 ...", 0, false, false},
        {vxres::ID_FILE_CLOSE, "关闭(&C)\tCtrl+F4", 0, false, false},
        {vxres::ID_OVERPRINT, "套打(&T)\tCtrl+T", 'T', true, false},
        {ID_FILE_PRINT, "打印(&P)...\tCtrl+P", 'P', true, false},
        {vxres::ID_CALCULATOR, "计算器(D)...\tF12", VK_F12, false, false},
        {vxres::ID_LOG_IN, "操作环境注册 ...\tAlt+1", '1', false, true},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.text);
        CString text;
        file->GetMenuString(item.id, text, MF_BYCOMMAND);
        EXPECT_EQ(text, CString(item.text));
        if (!item.key) continue;
        UINT command = child->FindAccelerator(item.key, false, item.ctrl, item.alt);
        if (!command) command = frame->FindAccelerator(item.key, false, item.ctrl, item.alt);
        EXPECT_EQ(command, item.id);
    }
    // Ctrl+F4 pressed in the document closes its window and the document.
    CView* view = child->GetActiveView();
    ASSERT_TRUE(view);
    view->SetFocus();
    vxtest::PressKey(view, Qt::Key_F4, Qt::ControlModifier);
    vxtest::ProcessEvents();
    EXPECT_TRUE(voucher->GetDocuments().empty());
    EXPECT_FALSE(frame->MDIGetActive());
}

TEST_F(TableDocumentTest, RefusalsLeaveNoDocumentFrameOrLogRow) {
    const int rows = AllLogRows();
    AskingDoc::s_answer = 0;
    EXPECT_FALSE(voucher->OpenTableDocument(voucher->m_entries[0], 1, TRUE, 0));
    EXPECT_FALSE(Ledger()->OpenDocument(101, 0, CStringArrayEx()));
    // A template request builds the document, stores the new type's template and shows nothing.
    CDaoDatabase* year = app.GetCurrentDatabase();
    EXPECT_EQ(QueryLong(year, "SELECT COUNT(*) FROM QxFormList WHERE nFlag=101"), 0);
    EXPECT_FALSE(voucher->OpenTableDocument(voucher->m_entries[0], 1, TRUE, 1));
    EXPECT_EQ(QueryLong(year, "SELECT COUNT(*) FROM QxFormList WHERE nFlag=101"), 1);
    AskingDoc::s_answer = 1;
    // A document type without a tool bar gets no frame.
    CQxDocTemplate* bare = AddTemplate(kNoToolBarResource, 103);
    bare->AddDocEntry(0, "无工具栏", "", 0, "0104", 0, 0);
    EXPECT_FALSE(bare->OpenTableDocument(bare->m_entries[0], 1, TRUE, 0));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("建立空文档失败。"));
    vxtest::ProcessEvents();
    EXPECT_TRUE(voucher->GetDocuments().empty());
    EXPECT_TRUE(bare->GetDocuments().empty());
    EXPECT_FALSE(frame->MDIGetActive());
    EXPECT_EQ(AllLogRows(), rows);
    EXPECT_TRUE(MainBarsVisible());
}

TEST_F(TableDocumentTest, LookupsCountTheModulesEntriesInOrder) {
    CFormDataType* ledger = Ledger();
    EXPECT_EQ(ledger->FindDocTemplate(102), book);
    EXPECT_FALSE(ledger->FindDocTemplate(990));  // the log belongs to no module
    CDocEntry entry;
    EXPECT_EQ(ledger->FindDocEntry(entry, 101, 1), voucher);
    EXPECT_EQ(entry.sMenuText, CString("汇总"));
    EXPECT_FALSE(ledger->FindDocEntry(entry, 102, 1));
    int type = 0;
    EXPECT_EQ(ledger->GetDocEntryAt(2, type, entry), book);
    EXPECT_EQ(type, 102);
    EXPECT_EQ(entry.sTitle, CString("三栏账"));
    EXPECT_FALSE(ledger->GetDocEntryAt(3, type, entry));
    EXPECT_EQ(ledger->IndexOfDocEntry(101, 1), 1);
    EXPECT_EQ(ledger->IndexOfDocEntry(102, 0), 2);
    EXPECT_EQ(ledger->IndexOfDocEntry(102, 5), -1);

    // OpenDocument opens enabled entries only.
    book->m_entries[0].bEnabled = 0;
    EXPECT_FALSE(ledger->OpenDocument(102, 0, CStringArrayEx()));
    CQxDoc* doc = ledger->OpenDocument(101, 1, CStringArrayEx());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->docEntry.nNumber, 1);
    EXPECT_EQ(LogRows(14, "打开文档：凭证汇总"), 1);
}

TEST_F(TableDocumentTest, TheLogTypeIsRegisteredOnceAndOpensFromAnyModule) {
    std::vector<CQxDocTemplate*> logs;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i)
        if (auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i)); t && t->m_nModule == 0) logs.push_back(t);
    ASSERT_EQ(logs.size(), 1u);  // four grid modules initialised
    CQxDocTemplate* log = logs[0];
    EXPECT_EQ(log->m_nDocType, 990);
    EXPECT_EQ(log->m_nIDResource, 308u);
    EXPECT_EQ(log->m_bMultiTemplate, 1);
    ASSERT_EQ(log->m_entries.GetSize(), 1);
    const CDocEntry& entry = log->m_entries[0];
    EXPECT_EQ(entry.sTitle, CString("操作日志"));
    EXPECT_EQ(entry.sMenuText, CString("操作日志查询"));
    EXPECT_EQ(entry.bNoNew, 1);
    EXPECT_EQ(entry.sRight, CString("0001"));
    EXPECT_EQ(entry.nIconId, 130);

    Ledger()->RegisterLogTemplate();  // a second module's registration adds no second log type
    int count = 0;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i)
        if (auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i)); t && t->m_nModule == 0) ++count;
    EXPECT_EQ(count, 1);

    ASSERT_TRUE(frame->GetTemplateBox().IsVisible());
    // The log asks for its task first: the log-in's own.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& query = dynamic_cast<CLogQueryDlg&>(d);
        ASSERT_GE(query.m_list.FindRow(FormatString("%d", static_cast<int>(app.m_logTask.nTask)), FALSE), 0);
        query.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Ledger()->OpenLogView(), 1);
    vxtest::ProcessEvents();
    ASSERT_EQ(log->GetDocuments().size(), 1u);
    EXPECT_EQ(LogRows(14, "打开文档：操作日志"), 1);
    EXPECT_FALSE(frame->GetTemplateBox().IsVisible());
}

TEST_F(TableDocumentTest, AChangeOfOperatorKeepsOnlyWhatHeMayOpenAndShowsHimAtOnce) {
    AddOperatorWithVoucherRight();
    CQxDoc* kept = voucher->OpenTableDocument(voucher->m_entries[0], 1, TRUE, 0);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(book->OpenTableDocument(book->m_entries[0], 1, TRUE, 0));
    vxtest::ProcessEvents();
    const CString path = app.GetYearFileSession().GetFilePath();

    ChooseAtLogIn(path, "002");
    ASSERT_TRUE(app.LogIn(""));
    vxtest::ProcessEvents();
    EXPECT_TRUE(book->GetDocuments().empty());  // 李四 may not open the book
    ASSERT_EQ(voucher->GetDocuments().size(), 1u);
    EXPECT_EQ(voucher->GetDocuments()[0], kept);
    ASSERT_TRUE(ActiveFrame());
    EXPECT_EQ(ActiveFrame()->GetStatusBar().GetPaneText(1), CString("操作：002,李四"));
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), CString("操作：002,李四"));
    EXPECT_TRUE(prompts.messages.empty());  // nothing was changed, nothing asked

    // Another year file: no document of the old one stays.
    const CString other = vxtest::MakeYearFile(app, CString(dir.path().c_str()) + "/乙公司", 2007);
    ChooseAtLogIn(other, "101");
    ASSERT_TRUE(app.LogIn(""));
    vxtest::ProcessEvents();
    EXPECT_TRUE(voucher->GetDocuments().empty());
    EXPECT_EQ(app.GetYearFileSession().GetFilePath(), other);
}

TEST_F(TableDocumentTest, UnsavedChangesAreOfferedUnderTheirOperatorBeforeTheLogIn) {
    AddOperatorWithVoucherRight();
    AskingDoc::s_changes = 1;
    CQxDoc* doc = voucher->OpenTableDocument(voucher->m_entries[0], 1, TRUE, 0);
    ASSERT_TRUE(doc);
    vxtest::ProcessEvents();
    const CString path = app.GetYearFileSession().GetFilePath();

    // Cancel at the question: no dialog, the same operator, the document as it was.
    prompts.messageAnswers.push_back(IDCANCEL);
    EXPECT_FALSE(app.LogIn(""));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("当前文档已发生了变化，存盘吗？"));
    EXPECT_EQ(app.GetYearFileSession().GetOperatorNo(), CString("101"));
    EXPECT_TRUE(app.GetCurrentDatabase()->IsOpen());
    EXPECT_EQ(voucher->GetDocuments().size(), 1u);
    EXPECT_TRUE(AskingDoc::s_savedBy.empty());

    // Yes: saved by the operator who made the changes, then the dialog.
    prompts.messageAnswers.push_back(IDYES);
    ChooseAtLogIn(path, "002");
    ASSERT_TRUE(app.LogIn(""));
    EXPECT_EQ(AskingDoc::s_savedBy, (std::vector<CString>{"101"}));
    EXPECT_EQ(app.GetYearFileSession().GetOperatorNo(), CString("002"));
    EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(TableDocumentTest, TheTitleNamesTheProductWithItsEditionAndNothingOfAClosedDocument) {
    CYearFileSession& file = app.GetYearFileSession();
    const CString title = "Vexlor财务软件(A4.6企业版)：" + file.GetEntityName() + "(" + file.GetFilePath() + ")";
    EXPECT_EQ(frame->GetWindowText(), title);
    CQxDoc* doc = voucher->OpenTableDocument(voucher->m_entries[0], 1, TRUE, 0);
    ASSERT_TRUE(doc);
    vxtest::ProcessEvents();
    // The maximised document window names its document after the frame's title.
    EXPECT_EQ(frame->GetWindowText().Find(title + " - "), 0) << frame->GetWindowText();
    EXPECT_GT(frame->GetWindowText().Find("记账凭证"), title.GetLength()) << frame->GetWindowText();
    doc->OnCloseDocument();
    vxtest::ProcessEvents();
    EXPECT_EQ(frame->GetWindowText(), title);

    // Closed by its window's close command, as the user closes it.
    ASSERT_TRUE(voucher->OpenTableDocument(voucher->m_entries[0], 1, TRUE, 0));
    vxtest::ProcessEvents();
    ASSERT_TRUE(ActiveFrame());
    ActiveFrame()->SendMessage(WM_COMMAND, vxres::ID_FILE_CLOSE, 0);
    vxtest::ProcessEvents();
    EXPECT_TRUE(voucher->GetDocuments().empty());
    EXPECT_EQ(frame->GetWindowText(), title);
}

}  // namespace
