// The fixed-asset card window's two panes on a real year file: the list of a
// class group's cards, the form's checks and save, the question before an
// edited card is left, deleting, the pickers, Enter, the rights and printing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "core/db/QxData.h"
#include "core/db/SysCsTabRecord.h"
#include "ledger/accounts/AstRecord.h"
#include "ledger/accounts/Depreciation.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/accounts/ui/AppLedgerSession.h"
#include "ledger/accounts/ui/AstCardDoc.h"
#include "ledger/accounts/ui/AstCardFrmView.h"
#include "ledger/accounts/ui/AstCardListView.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/ListCtrl.h"
#include "res/AccountDialogResources.h"
#include "res/AstCardResources.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/ListOperations.h"

namespace {

using Texts = std::vector<CString>;

// The form with the texts of each printed page.
class PrintingForm : public CAstCardFrmView {
public:
    std::vector<std::string> printed;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        // Recording starts before the base class draws and is read after it. The lines are turned
        // back to GBK so that they compare with the literals of this source.
        pDC->StartRecording();
        CAstCardFrmView::OnPrint(pDC, pInfo);
        for (const CString& line : pDC->GetRecording()) printed.push_back(vx::Utf8ToGbk(static_cast<const char*>(line)));
    }
};

// Builds the list and the form by hand in a plain window, without the frame or the document
// template, and works them through their control ids. SetUp only prepares data; a test calls Open
// itself, so that it can first add cards or log in as another operator. Document, list and form
// act on one another, so most tests change one of them and check the other two and the stored
// rows.
class AstCardViewsTest : public ::testing::Test {
protected:
    // The year file is filled and upgraded before any window exists, and the cards are inserted
    // after the accounts they refer to.
    void SetUp() override {
        const CString folder(dir.path().c_str());
        path = vxtest::MakeYearFile(app, folder, 2024);
        {
            CDaoDatabase setup;
            ASSERT_TRUE(OpenDatabase(&setup, path));
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('002','李四','')");
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('003','王五','')");
            for (const char* right : {"0129", "0130"})
                setup.Execute(CString("Insert Into PWR(OPNO,PWR) Values('002','") + right + "')");
            setup.Execute("Insert Into PWR(OPNO,PWR) Values('003','0129')");
            setup.Close();
        }
        LogIn("002");
        previousSession = vx::ledger::SetLedgerSession(&session);
        CLedgerTables::UpgradeDatabase(db);
        CBusinessMonths::Reset(db, 2024);
        // 171, 171-02 and 1712 have accounts below them, the others are lowest-level. Names are
        // made from the code, so a full name can be foretold: 171-03 gives 名171/名171-03.
        for (const char* code : {"171", "171-01", "171-02", "171-02-1", "171-03", "1711", "1712", "1712-1", "6602"}) {
            CString sql;
            sql.Format("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
                       "Values('%s','名%s',%d,'0','0','','0',0,0,'','','','','')",
                       code, code, CQxData::CodeLevel(code));
            db->Execute(sql);
        }
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        // Four cards, of which the list for group 171 may show two: 171 is the group itself, and
        // 1711 merely begins with the same digits.
        for (const char* code : {"171", "171-01", "171-02-1", "1711"}) Card(code).Insert(db);
        // Gives 171-01 its cost of 12000 and also serves the deletion test, where this posting has
        // to outlive the card.
        Exec("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('20240310','0001','171-01',1,12000,0,'4','03')");
    }
    // Views and document go while the database is still open; the files are closed afterwards.
    // Close copes with a test that never called Open or that has already closed.
    void TearDown() override {
        vx::ledger::SetLedgerSession(previousSession);
        Close();
        app.GetYearFileSession().CloseDatabase();
        if (app.GetParamDatabase()->IsOpen()) app.GetParamDatabase()->Close();
    }
    // Used by SetUp and again by the test without the edit right, which calls it before Open so
    // that the window is built under the new rights.
    void LogIn(const char* op) {
        if (app.GetYearFileSession().IsOpen()) app.GetYearFileSession().CloseDatabase();
        ASSERT_EQ(app.GetYearFileSession().Open(path, op, FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
        db = app.GetCurrentDatabase();
    }
    // A card that passes the form's checks as it stands: quantity 1, a unit, a valid month and two
    // lowest-level accounts. A refused save is therefore due to the field a test changed. The
    // specification contains the code, so mixed-up cards are noticed.
    static CAstRecord Card(const char* code) {
        CAstRecord card;
        card.KNO = code;
        card.K = 0;
        card.uy = 10;
        card.nu = 1;
        card.mmy = 12000;
        card.zt = 1;
        card.dw = "台";
        card.MO = "1712-1";
        card.ZO = "6602";
        card.BT = "202401";
        card.ggtz = CString("规格") + code;
        return card;
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    long Count(const std::string& sql) { return QueryLong(db, sql.c_str()); }
    // Reads the table directly, so a check sees what was stored and not what the form or the
    // document holds in memory.
    CString Stored(const char* code, const char* column) {
        return QueryText(db, (std::string("Select RTrim(") + column + ") From AST Where KNO='" + code + "'").c_str());
    }

    // Opens the window on the group "171" with the remembered card: the
    // document as the framework opens it (the directory confirms the group),
    // the list and the form side by side.
    void Open(const char* remembered) {
        CStringArray remember;
        // Group first, then card, the order the document expects. An empty card code stands for
        // nothing remembered.
        remember.Add("171");
        remember.Add(remembered);
        CSysCsTabRecord().PutTextList(9000, CAstCardDoc::kDocType, 0, remember, app.GetParamDatabase());
        doc = std::make_unique<CAstCardDoc>();
        // The document is owned by the unique_ptr, so it must not delete itself when its last view
        // goes.
        doc->m_bAutoDelete = FALSE;
        doc->nModule = 1;
        doc->nFlag = CAstCardDoc::kDocType;
        doc->docEntry = CDocEntry(0, "固定资产卡片", "", 1, "0129", 0, 0);
        doc->bOpened = 1;
        doc->SetSettingsList(&settings);
        doc->BindTemplate();
        // Queued before QueryOpen, which shows the directory. IDOK accepts the entry it starts on,
        // the remembered group 171.
        prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK); });
        ASSERT_EQ(doc->QueryOpen(1), 1);
        // The cells and the card are ready before the views are created, since both views read
        // them from the document.
        doc->BuildFromTemplate();
        doc->LoadData();
        host = std::make_unique<CWnd>();
        host->CreateEx(0, nullptr, "cards", WS_OVERLAPPED, CRect(0, 0, 1000, 600), nullptr, 0);
        CCreateContext context;
        // The context is how a view learns its document while it is being created.
        context.m_pCurrentDoc = doc.get();
        list = std::make_unique<CAstCardListView>();
        list->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 600), host.get(), AFX_IDW_PANE_FIRST,
                     &context);
        form = std::make_unique<PrintingForm>();
        form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(300, 0, 1000, 600), host.get(),
                     AFX_IDW_PANE_FIRST + 1, &context);
        host->ShowWindow(SW_SHOW);
        // Called by hand because no frame is there to do it. The list goes first, then the form,
        // and the events are run before a test looks at either.
        list->OnInitialUpdate();
        form->OnInitialUpdate();
        vxtest::ProcessEvents();
        // Messages from the opening are dropped, so Asked reports just what the test itself
        // caused.
        prompts.messages.clear();
    }
    void Close() {
        // Each view's window is destroyed and the view taken off the document before the view is
        // freed, so that the document keeps no pointer to it. The host window and the document
        // follow last.
        for (CView* v : {static_cast<CView*>(list.get()), static_cast<CView*>(form.get())}) {
            if (!v) continue;
            if (v->GetSafeHwnd()) v->DestroyWindow();
            if (doc) doc->RemoveView(v);
        }
        list.reset();
        form.reset();
        if (host && host->GetSafeHwnd()) host->DestroyWindow();
        host.reset();
        doc.reset();
    }

    CListCtrl& Rows() { return list->GetListCtrl(); }
    Texts Codes() {
        Texts codes;
        for (int i = 0; i < Rows().GetItemCount(); ++i) codes.push_back(Rows().GetItemText(i, 0));
        return codes;
    }
    // Selects only the row, as a click does.
    void Select(int row) {
        // The other rows are cleared first, so the last notification the list gets is the one for
        // the wanted row.
        for (int i = 0; i < Rows().GetItemCount(); ++i)
            if (i != row) Rows().SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        Rows().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The reaction to the selection, including a question about an edited card, has to be over
        // before the caller checks the result.
        vxtest::ProcessEvents();
    }
    int SelectedRow() { return GetFirstSelectedItem(&Rows()); }
    void Set(int id, const char* text) { form->SetDlgItemText(id, text); }
    CString Get(int id) {
        CString text;
        form->GetDlgItemText(id, text);
        return text;
    }
    bool Enabled(int id) { return form->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    CComboBox& Combo(int id) { return *dynamic_cast<CComboBox*>(form->GetDlgItem(id)); }
    // Setting the selection in code would send no notification, and the form would not adjust the
    // workload unit; hence the choice through the open list.
    void CloseUpMethod(int method) {
        // A click on the item of the open list, as the mouse chooses.
        ASSERT_TRUE(vxtest::ChooseInList(&Combo(vxres::IDC_AST_METHOD), method));
    }
    // Hands over the texts seen since the last call and empties the store, so a second call in a
    // row returns nothing. A check of a message's type must therefore come before it.
    Texts Asked() {
        Texts texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        prompts.messages.clear();
        return texts;
    }
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    CString CellText(int cell) { return doc->m_layout.m_cells[cell].m_strText; }

    // Declared first and so destroyed last, after the databases and windows that use files in the
    // folder.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CString path;
    CDaoDatabase* db = nullptr;
    ledgertest::AppLedgerSession session{app};
    ILedgerSession* previousSession = nullptr;
    // The document keeps using this list after Open has set it, so it is declared before doc and
    // outlives it.
    CStringArray settings;
    std::unique_ptr<CAstCardDoc> doc;
    std::unique_ptr<CWnd> host;
    std::unique_ptr<CAstCardListView> list;
    std::unique_ptr<PrintingForm> form;
};

TEST_F(AstCardViewsTest, TheListShowsTheGroupsCardsAndSelectsTheRememberedOne) {
    Open("171-02-1");
    // The parent 171 and the account 1711 have cards too, but neither lies below the group 171.
    EXPECT_EQ(Codes(), (Texts{"171-01", "171-02-1"}));
    EXPECT_EQ(Rows().GetItemText(1, 1), CString("名171-02-1"));
    EXPECT_EQ(SelectedRow(), 1);
    // With this style the selected row stays marked while the focus is in the form, so the user
    // still sees which card is being edited.
    EXPECT_NE(list->GetStyle() & LVS_SHOWSELALWAYS, 0u);
    // The form shows the card; the group above it.
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("171-02-1"));
    EXPECT_EQ(Get(vxres::IDC_AST_SPEC), CString("规格171-02-1"));
    // Amounts show two decimals, quantities no needless ones, and a zero such as the salvage value
    // shows as an empty field.
    EXPECT_EQ(Get(vxres::IDC_AST_PRICE), CString("12000.00"));
    EXPECT_EQ(Get(vxres::IDC_AST_QUANTITY), CString("1"));
    EXPECT_EQ(Get(vxres::IDC_AST_SALVAGE), CString(""));
    EXPECT_EQ(Get(vxres::IDC_AST_GROUP_CODE), CString("171"));
    EXPECT_EQ(Combo(vxres::IDC_AST_METHOD).GetCount(), 4);
    // This control exists to receive Enter as a command and is not meant to be seen.
    EXPECT_FALSE(form->GetDlgItem(vxres::IDC_AST_ENTER)->IsWindowVisible());
    CString prompt;
    EXPECT_EQ(doc->HasChanges(prompt), 0);

    // Selecting a row shows its card, with its cost.
    Select(0);
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("171-01"));
    EXPECT_EQ(doc->m_card.KNO, CString("171-01"));
    EXPECT_DOUBLE_EQ(doc->m_savedCard.cost, 12000);
    // The first card was left unedited, so changing rows must not raise the question.
    EXPECT_TRUE(Asked().empty());
}

TEST_F(AstCardViewsTest, ControlsLieOnTheirCellsAndPickersAtTheEndOfTheCodeCells) {
    Open("171-01");
    // Window rectangles are in screen coordinates; they are brought into the form's client area to
    // compare with the cells.
    auto rectOf = [&](int id) {
        CRect r;
        form->GetDlgItem(id)->GetWindowRect(&r);
        form->ScreenToClient(&r);
        return r;
    };
    // Cells are laid out in logical units, so the corner is converted to client coordinates, which
    // also allows for the form's scrolling and origin.
    auto cellOf = [&](int cell) {
        const CRect c = doc->m_layout.GetCellRect(cell, FALSE);
        const CPoint at = form->LogicalToClient(CPoint(c.left, c.top));
        return CRect(at.x, at.y, at.x + c.Width(), at.y + c.Height());
    };
    const struct {
        int id;
        int cell;
    } placed[] = {{vxres::IDC_AST_CODE, CAstCardDoc::kCellCode},     {vxres::IDC_AST_QUANTITY, CAstCardDoc::kCellQuantity},
                  {vxres::IDC_AST_BOUGHT, CAstCardDoc::kCellBought}, {vxres::IDC_AST_METHOD, CAstCardDoc::kCellMethod},
                  {vxres::IDC_AST_RUN, CAstCardDoc::kCellRun},       {vxres::IDC_AST_REMARKS, CAstCardDoc::kCellRemarks}};
    for (const auto& p : placed) {
        const CRect r = rectOf(p.id), c = cellOf(p.cell);
        // Controls begin 10 to the right of the cell's left line and otherwise stay within the
        // cell, so that they do not cover its borders.
        EXPECT_EQ(r.left, c.left + 10) << p.id;
        EXPECT_GE(r.top, c.top) << p.id;
        EXPECT_LE(r.bottom, c.bottom) << p.id;
        EXPECT_LE(r.right, c.right) << p.id;
    }
    // The number in each row is the cell after the code cell: 2, 24 and 27 follow 1, 23 and 26. A
    // picker starting 30 left of that cell thus sits at the end of the code cell.
    for (const auto& [pick, edit, cell] : {std::tuple{vxres::IDC_AST_CODE_PICK, vxres::IDC_AST_CODE, 2},
                                           std::tuple{vxres::IDC_AST_ACCUMULATED_PICK, vxres::IDC_AST_ACCUMULATED, 24},
                                           std::tuple{vxres::IDC_AST_EXPENSE_PICK, vxres::IDC_AST_EXPENSE, 27}}) {
        EXPECT_EQ(rectOf(pick).left, cellOf(cell).left - 30) << pick;
        // The edit field must end before its picker begins, or the two would overlap within the
        // same cell.
        EXPECT_LT(rectOf(edit).right, rectOf(pick).left) << pick;
    }
}

TEST_F(AstCardViewsTest, SavingChecksTheCardWithTheMessageAndFocusOfEachRule) {
    Open("171-01");
    // The cases run in order on one card: a saved value stays in the form, a refused one is put
    // back. The pairs mark the limits: 0.9998 is refused and 0.9999 accepted as 1, month 13 and
    // year 0999 are refused and 100001 is accepted. 1712 and 171 fail because they have accounts
    // below them.
    const struct {
        int id;
        const char* text;
        const char* message;  // null: saved
    } cases[] = {
        {vxres::IDC_AST_QUANTITY, "0.9998", "数量应不小于1！"},
        {vxres::IDC_AST_QUANTITY, "0.9999", nullptr},
        {vxres::IDC_AST_BOUGHT, "202413", "未录入有效的固定资产购建年月！"},
        {vxres::IDC_AST_BOUGHT, "099901", "未录入有效的固定资产购建年月！"},
        {vxres::IDC_AST_BOUGHT, "100001", nullptr},
        {vxres::IDC_AST_BOUGHT, "202412", nullptr},
        {vxres::IDC_AST_SALVAGE, "-1", "残值应不小于零！"},
        {vxres::IDC_AST_UNIT, "", "未给出固定资产计量单位！"},
        {vxres::IDC_AST_ACCUMULATED, "1712", "累计折旧科目应为最低级会计科目！"},
        {vxres::IDC_AST_CODE, "171", "固定资产应为最低级会计科目！"},
    };
    for (const auto& c : cases) {
        // Read from the form and not from the card in SetUp, because earlier cases may have saved
        // another value in this field.
        const CString before = Get(c.id);
        Set(c.id, c.text);
        const BOOL saved = form->SaveCard();
        // Copied before the clearing, since the text and the icon are both checked further down.
        const auto asked = prompts.messages;
        prompts.messages.clear();
        if (c.message) {
            EXPECT_FALSE(saved) << c.text;
            ASSERT_EQ(asked.size(), 1u) << c.text;
            EXPECT_EQ(asked[0].text, CString(c.message));
            EXPECT_EQ(asked[0].type & MB_ICONMASK, MB_ICONERROR);
            // The focus goes to the field that broke the rule, so the user can correct it at once.
            EXPECT_EQ(FocusId(), c.id) << c.text;
            // Without this the next case would fail on this field's rule instead of its own.
            Set(c.id, before);
        } else {
            EXPECT_TRUE(saved) << c.text;
            EXPECT_TRUE(asked.empty()) << c.text;
            EXPECT_EQ(FocusId(), vxres::IDC_AST_CODE);
        }
    }
    EXPECT_EQ(Stored("171-01", "BT"), CString("202412"));
    // The second case's quantity is stored as typed; passing the limit does not round it up to 1.
    EXPECT_EQ(QueryDouble(db, "Select Sum(nu) From AST Where KNO='171-01'"), 0.9999);
}

TEST_F(AstCardViewsTest, AMethodOtherThanWorkloadKeepsNoWorkloadUnit) {
    Open("171-01");
    // The card starts with method 0, for which the unit means nothing and is locked.
    EXPECT_FALSE(Enabled(vxres::IDC_AST_WORKLOAD_UNIT));
    CloseUpMethod(1);
    EXPECT_TRUE(Enabled(vxres::IDC_AST_WORKLOAD_UNIT));
    // Method 1 needs the unit.
    EXPECT_FALSE(form->SaveCard());
    EXPECT_EQ(Asked(), Texts{"未给出固定资产工作量的计量单位！"});
    Set(vxres::IDC_AST_WORKLOAD_UNIT, "小时");
    // Switching away from method 1 clears the unit just typed as well as locking the field.
    CloseUpMethod(2);
    EXPECT_EQ(Get(vxres::IDC_AST_WORKLOAD_UNIT), CString(""));
    EXPECT_FALSE(Enabled(vxres::IDC_AST_WORKLOAD_UNIT));

    // Typed in anyway, the unit is emptied by the save, in the field too.
    Set(vxres::IDC_AST_WORKLOAD_UNIT, "小时");
    EXPECT_TRUE(form->SaveCard());
    EXPECT_EQ(Stored("171-01", "K"), CString("2"));
    EXPECT_EQ(Stored("171-01", "gb"), CString(""));
    EXPECT_EQ(Get(vxres::IDC_AST_WORKLOAD_UNIT), CString(""));
    CString prompt;
    // The unit was emptied in the card, the field and the table alike; had one of them kept it,
    // the document would still count as changed.
    EXPECT_EQ(doc->HasChanges(prompt), 0);
}

TEST_F(AstCardViewsTest, ANewCodeSavesASecondCardAndAnUnchangedCardWritesNothing) {
    Open("171-01");
    // Changed behind the form's back: an unchanged card does not write over it.
    Exec("Update AST Set bz='外面改的' Where KNO='171-01'");
    // The save succeeds without touching the table, so the remark from outside survives. The form
    // still holds the old, empty remark and would otherwise have overwritten it.
    EXPECT_TRUE(form->SaveCard());
    EXPECT_EQ(Stored("171-01", "bz"), CString("外面改的"));

    // Typing the code is enough to show the new account's full name in the cell beside it; no save
    // is needed for that.
    Set(vxres::IDC_AST_CODE, "171-03");
    EXPECT_EQ(CellText(CAstCardDoc::kCellName), CString("名171/名171-03"));
    Set(vxres::IDC_AST_REMARKS, "第一行\r\n第二行");
    EXPECT_TRUE(form->SaveCard());
    // Saving under another code adds a card and leaves the first one in place; it does not rename
    // it.
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO='171-01'"), 1);
    EXPECT_EQ(Stored("171-03", "bz"), CString("第一行\r\n第二行"));
    // The specification was not edited, so the new card takes it over from the one shown before.
    EXPECT_EQ(Stored("171-03", "ggtz"), CString("规格171-01"));
    EXPECT_EQ(Codes(), (Texts{"171-01", "171-02-1", "171-03"}));
    // The list is filled again in code order and the new card's row, index 2, is selected to match
    // the form.
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(doc->m_savedCard.KNO, CString("171-03"));
    EXPECT_TRUE(Asked().empty());

    // A card may go to a lowest-level account outside the group: not listed.
    Set(vxres::IDC_AST_CODE, "1711");
    // Typed after 1711 without a save in between, so what is stored is decided by the code at the
    // time of saving.
    Set(vxres::IDC_AST_CODE, "1712-1");
    EXPECT_TRUE(form->SaveCard());
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO='1712-1'"), 1);
    // 1712-1 was saved but is no account below 171, so the list stays as it was.
    EXPECT_EQ(Codes(), (Texts{"171-01", "171-02-1", "171-03"}));
}

// Covers two ways for a form to start without a stored card: a remembered code that has none, and
// a group with no cards at all.
TEST_F(AstCardViewsTest, ASavedNewCardJoinsTheListWhateverCodeTheFormStartedWith) {
    // The remembered card was never saved: the form shows an empty card with its code.
    Open("171-03");
    EXPECT_EQ(Codes(), (Texts{"171-01", "171-02-1"}));
    ASSERT_EQ(Get(vxres::IDC_AST_CODE), CString("171-03"));
    // The fields a save needs for a card that starts out empty; the code is already in the form in
    // the first part and typed in the second.
    const struct {
        int id;
        const char* text;
    } fields[] = {{vxres::IDC_AST_QUANTITY, "1"},        {vxres::IDC_AST_UNIT, "台"},
                  {vxres::IDC_AST_BOUGHT, "202401"},     {vxres::IDC_AST_ACCUMULATED, "1712-1"},
                  {vxres::IDC_AST_EXPENSE, "6602"},      {vxres::IDC_AST_LIFE, "10"}};
    for (const auto& f : fields) Set(f.id, f.text);
    ASSERT_TRUE(form->SaveCard()) << (Asked().empty() ? "" : "asked");
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO='171-03'"), 1);
    EXPECT_EQ(Codes(), (Texts{"171-01", "171-02-1", "171-03"}));
    // The form already showed 171-03 before the save, so the list cannot rely on a change of code
    // to notice the new card.
    EXPECT_EQ(SelectedRow(), 2);

    // An empty group gets its first card listed too.
    Exec("Delete From AST");
    // The window is closed and opened again so that the list is read from the table just emptied.
    Close();
    Open("");
    EXPECT_TRUE(Codes().empty());
    Set(vxres::IDC_AST_CODE, "171-01");
    for (const auto& f : fields) Set(f.id, f.text);
    ASSERT_TRUE(form->SaveCard());
    EXPECT_EQ(Codes(), (Texts{"171-01"}));
}

TEST_F(AstCardViewsTest, ATypedCodeShowsItsAccountsFullNameOnlyWhenTheAccountExists) {
    Open("171-01");
    // 1712 has an account below it and would be refused by a save, but its name is shown while
    // typing.
    Set(vxres::IDC_AST_ACCUMULATED, "1712");
    EXPECT_EQ(doc->m_card.fullNameMO, CString("名1712"));
    Set(vxres::IDC_AST_ACCUMULATED, "17129");
    // No account 17129 exists, so the last name found stays while the user is still typing.
    EXPECT_EQ(doc->m_card.fullNameMO, CString("名1712"));
    EXPECT_EQ(CellText(CAstCardDoc::kCellMOName), CString("名1712"));
    Set(vxres::IDC_AST_ACCUMULATED, "1712-1");
    EXPECT_EQ(CellText(CAstCardDoc::kCellMOName), CString("名1712/名1712-1"));
    // On screen the fields under controls stay empty.
    EXPECT_EQ(CellText(CAstCardDoc::kCellMO), CString(""));
}

TEST_F(AstCardViewsTest, LeavingAnEditedCardAsksAsClosingDoes) {
    Open("171-01");
    // Cancel: the edited card stays, its row selected again.
    Set(vxres::IDC_AST_SPEC, "改了");
    // The answer is queued before the selection changes, as the question is asked while the list
    // handles that change.
    prompts.messageAnswers.push_back(IDCANCEL);
    Select(1);
    EXPECT_EQ(Asked(), Texts{"当前文档已发生了变化，存盘吗？"});
    EXPECT_EQ(Get(vxres::IDC_AST_SPEC), CString("改了"));
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("171-01"));
    EXPECT_EQ(SelectedRow(), 0);
    // The cancel moves the selection back to row 0; counting the selected rows shows that row 1
    // did not stay marked as well.
    EXPECT_EQ(Rows().GetSelectedCount(), 1u);

    // Yes with a card the checks refuse: its message, and the card stays.
    Set(vxres::IDC_AST_QUANTITY, "0");
    prompts.messageAnswers.push_back(IDYES);
    Select(1);
    // The order matters: first the question, then the check's own message. A refused save has to
    // stop the change of card, or the typed values would be lost.
    EXPECT_EQ(Asked(), (Texts{"当前文档已发生了变化，存盘吗？", "数量应不小于1！"}));
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("171-01"));
    EXPECT_EQ(SelectedRow(), 0);

    // Yes: saved, then the other card shown.
    Set(vxres::IDC_AST_QUANTITY, "2");
    prompts.messageAnswers.push_back(IDYES);
    Select(1);
    EXPECT_EQ(Asked(), Texts{"当前文档已发生了变化，存盘吗？"});
    // Both the specification from the first step and the corrected quantity were still in the
    // form, so this save stores the edit that survived two refused departures.
    EXPECT_EQ(Stored("171-01", "ggtz"), CString("改了"));
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("171-02-1"));
    EXPECT_EQ(SelectedRow(), 1);

    // No: the edits are dropped.
    Set(vxres::IDC_AST_SPEC, "不要了");
    prompts.messageAnswers.push_back(IDNO);
    Select(0);
    EXPECT_EQ(Asked(), Texts{"当前文档已发生了变化，存盘吗？"});
    EXPECT_EQ(Stored("171-02-1", "ggtz"), CString("规格171-02-1"));
    // Back on 171-01 the form shows the value saved above, while the edit dropped with IDNO never
    // reached 171-02-1.
    EXPECT_EQ(Get(vxres::IDC_AST_SPEC), CString("改了"));

    // Yes on a card under a new code, clicked: both cards stored, the chosen one shown.
    Set(vxres::IDC_AST_CODE, "171-03");
    prompts.messageAnswers.push_back(IDYES);
    CRect row;
    Rows().GetItemRect(1, &row, LVIR_BOUNDS);
    // A real click and not Select, because the save adds a row and refills the list while the
    // click is still being handled.
    vxtest::LeftClick(list.get(), CPoint(row.left + 5, (row.top + row.bottom) / 2));
    vxtest::ProcessEvents();
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO In ('171-01','171-03')"), 2);
    EXPECT_EQ(Codes(), (Texts{"171-01", "171-02-1", "171-03"}));
    // The save selects the new card's row for a moment's work of the list, but the row the user
    // clicked has to win in the end.
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("171-02-1"));
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Rows().GetSelectedCount(), 1u);
}

// While the page shows 171-01 another workstation changes that card, or deletes it, or the page's
// code is typed onto another card. Leaving the edited card with a click on another row and 是 saves
// nothing: the refusal names the card, and the page keeps what was typed on the card it showed.
// Left with 否 and opened again, the card shows as it is stored now.
TEST_F(AstCardViewsTest, ASaveOverACardChangedSinceThePageReadItIsRefusedAndKeepsWhatWasTyped) {
    Open("171-01");
    // The deletion comes last because 171-01 cannot be shown again after it. In the second case
    // nothing changes outside: the typed code belongs to a card that already exists, which a save
    // must not overwrite.
    const struct {
        const char* meanwhile;
        const char* code;  // typed on the page
        const char* refusal;
    } cases[] = {
        {"Update AST Set cfdd='二车间' Where KNO='171-01'", "171-01",
         "固定资产卡片171-01在本页读出之后已被修改，本页没有存盘，请重新打开该卡片！"},
        {"", "171-02-1", "目标代码“171-02-1”产生重码，不能修改！"},
        {"Delete From AST Where KNO='171-01'", "171-01",
         "固定资产卡片171-01在本页读出之后已被删除，本页没有存盘，请重新打开该卡片！"},
    };
    const auto clickRow = [this](int index) {
        CRect row;
        Rows().GetItemRect(index, &row, LVIR_BOUNDS);
        vxtest::LeftClick(list.get(), CPoint(row.left + 5, (row.top + row.bottom) / 2));
        vxtest::ProcessEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + std::string(" ") + c.meanwhile);
        ASSERT_EQ(Get(vxres::IDC_AST_CODE), CString("171-01"));
        // An empty statement means that no other workstation takes part in this case.
        if (*c.meanwhile) {
            CDaoDatabase other;  // another workstation on the same year file
            ASSERT_TRUE(OpenDatabase(&other, path));
            other.Execute(c.meanwhile);
            // Closed before the page tries to save, so the refusal comes from comparing the card
            // and not from a lock on the file.
            other.Close();
        }
        Set(vxres::IDC_AST_CODE, c.code);
        Set(vxres::IDC_AST_SPEC, "改了");
        prompts.messageAnswers.push_back(IDYES);
        clickRow(1);
        EXPECT_EQ(Asked(), (Texts{"当前文档已发生了变化，存盘吗？", c.refusal}));
        EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString(c.code));
        EXPECT_EQ(Get(vxres::IDC_AST_SPEC), CString("改了"));
        // The click went to row 1, but the list returns to the row of the card the page was
        // reading.
        EXPECT_EQ(SelectedRow(), 0);
        // Looks at the whole table, so the typed text must not have reached either the old code or
        // the newly typed one.
        EXPECT_EQ(Count("Select Count(*) From AST Where ggtz='改了'"), 0);
        // Reopened: 否 drops the edits, and the card comes back as stored.
        prompts.messageAnswers.push_back(IDNO);
        clickRow(1);
        // Going to the other row and back makes the page read 171-01 afresh, so the next case
        // starts from the stored state and is not refused for the change made in this one.
        clickRow(0);
        // Empties the message store of the question answered with IDNO, so the next round sees its
        // own messages alone.
        Asked();
    }
    EXPECT_EQ(Stored("171-02-1", "ggtz"), CString("规格171-02-1"));
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO='171-01'"), 0);
}

TEST_F(AstCardViewsTest, DeletingAsksAndRemovesOnlyTheCardRow) {
    // Inserted before Open, so the list holds three rows and a row remains on each side of the one
    // deleted first.
    Card("171-03").Insert(db);
    Open("171-01");
    ASSERT_EQ(Codes(), (Texts{"171-01", "171-02-1", "171-03"}));
    Select(1);
    prompts.messageAnswers.push_back(IDNO);
    list->SendMessage(WM_KEYDOWN, VK_DELETE);
    vxtest::ProcessEvents();
    EXPECT_EQ(Asked(), Texts{"真的要删除被选择固定资产卡片吗？"});
    // The four cards of SetUp and 171-03 are all still there after the answer no.
    EXPECT_EQ(Count("Select Count(*) From AST"), 5);

    prompts.messageAnswers.push_back(IDYES);
    list->SendMessage(WM_KEYDOWN, VK_DELETE);
    vxtest::ProcessEvents();
    // Read before Asked, which empties the messages.
    EXPECT_EQ(prompts.messages.at(0).type & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(Asked(), Texts{"真的要删除被选择固定资产卡片吗？"});
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO='171-02-1'"), 0);
    EXPECT_EQ(Count("Select Count(*) From Subt Where KNO='171-02-1'"), 1);
    EXPECT_EQ(Codes(), (Texts{"171-01", "171-03"}));
    // The row at the deleted card's place is shown.
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("171-03"));

    // The last row: the row before it takes its place; its postings stay.
    prompts.messageAnswers.push_back(IDYES);
    // The command takes the same way as the Delete key: it asks first and then deletes.
    list->SendMessage(WM_COMMAND, vxres::ID_DELETE);
    vxtest::ProcessEvents();
    EXPECT_EQ(Codes(), Texts{"171-01"});
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("171-01"));
    prompts.messageAnswers.push_back(IDYES);
    list->SendMessage(WM_COMMAND, vxres::ID_DELETE);
    vxtest::ProcessEvents();
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Count("Select Count(*) From P0 Where KNO='171-01'"), 1);
    // The deleted card's edits are not asked about.
    Asked();
    CString prompt;
    // The list is empty now while the form still shows 171-01. The deletion must also have reset
    // the saved state, or leaving would ask about a card the user has just removed.
    EXPECT_EQ(doc->HasChanges(prompt), 0);
    // The page knows its card went with this list's deletion: a save stores it anew.
    ASSERT_EQ(Get(vxres::IDC_AST_CODE), CString("171-01"));
    Set(vxres::IDC_AST_SPEC, "再存");
    // A card deleted by another workstation makes a save fail; one deleted through this list does
    // not, and the save inserts it again.
    EXPECT_TRUE(form->SaveCard());
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Stored("171-01", "ggtz"), CString("再存"));
}

TEST_F(AstCardViewsTest, DeletingLeavesACardChangedSinceTheListReadItAndSaysSo) {
    Card("171-03").Insert(db);
    Open("171-01");
    ASSERT_EQ(Codes(), (Texts{"171-01", "171-02-1", "171-03"}));
    // Another workstation moves card 171-03 to another place after the list was filled.
    Exec("Update AST Set cfdd='二车间' Where KNO='171-03'");
    // All three rows are selected, so the one changed outside is mixed with two that may go.
    SelectAllListRows(&Rows());
    prompts.messageAnswers.push_back(IDYES);
    list->SendMessage(WM_COMMAND, vxres::ID_DELETE);
    vxtest::ProcessEvents();
    // One question covers the whole selection, and the card left in place is then named in a
    // message of its own.
    EXPECT_EQ(Asked(), (Texts{"真的要删除被选择固定资产卡片吗？",
                              "固定资产卡片171-03在目录读出之后已被修改，没有删除，请刷新目录！"}));
    // The refused card does not stop the others: 171-01 and 171-02-1 are deleted, and the
    // remaining row can be tried again after a refresh.
    EXPECT_EQ(Codes(), Texts{"171-03"});
    EXPECT_EQ(Stored("171-03", "cfdd"), CString("二车间"));
}

TEST_F(AstCardViewsTest, WithoutTheEditRightNothingCanBeChanged) {
    // The login comes before Open because the document and the form take the rights into account
    // as they are opened.
    LogIn("003");
    Open("171-01");
    for (int id : {vxres::IDC_AST_CODE, vxres::IDC_AST_CODE_PICK, vxres::IDC_AST_SPEC, vxres::IDC_AST_QUANTITY,
                   vxres::IDC_AST_METHOD, vxres::IDC_AST_REMARKS, vxres::IDC_AST_EXPENSE_PICK})
        EXPECT_FALSE(Enabled(id)) << id;
    // Choosing another group only changes what is shown, so this picker stays usable without the
    // edit right.
    EXPECT_TRUE(Enabled(vxres::IDC_AST_GROUP_PICK));
    Select(0);
    list->SendMessage(WM_KEYDOWN, VK_DELETE);
    vxtest::ProcessEvents();
    // The key is ignored before the question, so nothing needs to be answered.
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO='171-01'"), 1);
    EXPECT_FALSE(list->IsCommandAllowed(vxres::ID_DELETE));
    // Set in code past the disabled control, to show that the document and the save refuse by
    // themselves and do not rely on the locked field.
    Set(vxres::IDC_AST_SPEC, "改了");
    CString prompt;
    EXPECT_EQ(doc->HasChanges(prompt), 0);
    EXPECT_FALSE(form->SaveCard());
    EXPECT_EQ(Stored("171-01", "ggtz"), CString("规格171-01"));
}

TEST_F(AstCardViewsTest, PickersFillTheFieldAndEnterMovesOnOnlyFromALowestLevelAccount) {
    Open("171-01");
    // 1034: the directory in pick mode 1 at the field's code; the chosen account goes in.
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& dir = dynamic_cast<CAccountDirDlg&>(d);
        // The field holds 1712-1 and the directory is given 1712, the account above it, so that it
        // opens on the level where 1712-1 is listed.
        EXPECT_EQ(dir.m_strCode, CString("1712"));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    Set(vxres::IDC_AST_ACCUMULATED, "1712-1");
    form->SendMessage(WM_COMMAND, vxres::IDC_AST_ACCUMULATED_PICK);
    // Cancelling the directory leaves the typed code as it was.
    EXPECT_EQ(Get(vxres::IDC_AST_ACCUMULATED), CString("1712-1"));

    // Enter in the code field with a lowest-level account: on to the model-and-size field.
    const std::size_t dialogs = prompts.modalTemplates.size();
    form->GetDlgItem(vxres::IDC_AST_CODE)->SetFocus();
    // A real key press, so the way from the key to the form's hidden Enter command is tested too.
    // The later steps send that command directly.
    vxtest::PressKey(form->GetDlgItem(vxres::IDC_AST_CODE), Qt::Key_Return);
    EXPECT_EQ(FocusId(), vxres::IDC_AST_SPEC);
    EXPECT_EQ(prompts.modalTemplates.size(), dialogs);
    // Enter in another control: the next one.
    form->SendMessage(WM_COMMAND, vxres::IDC_AST_ENTER);
    EXPECT_EQ(FocusId(), vxres::IDC_AST_PLACE);

    // Enter with a parent account opens the picker, whose choice goes in.
    Set(vxres::IDC_AST_EXPENSE, "171");
    // The command acts on the control that has the focus, so the focus has to be in the expense
    // field before it is sent.
    form->GetDlgItem(vxres::IDC_AST_EXPENSE)->SetFocus();
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& dir = dynamic_cast<CAccountDirDlg&>(d);
        // Each row's state is set, selected for 171-03 and cleared for the others, so exactly one
        // account is chosen whatever was selected at the start.
        for (int i = 0; i < dir.m_list.GetItemCount(); ++i) {
            dir.m_list.SetItemState(i, dir.m_list.GetItemText(i, 0) == "171-03" ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                                    LVIS_SELECTED | LVIS_FOCUSED);
        }
        d.SendMessage(WM_COMMAND, vxres::IDC_DIR_OPEN);
    });
    form->SendMessage(WM_COMMAND, vxres::IDC_AST_ENTER);
    EXPECT_EQ(Get(vxres::IDC_AST_EXPENSE), CString("171-03"));
    EXPECT_EQ(doc->m_card.fullNameZO, CString("名171/名171-03"));
    // After a choice through the picker the focus stays in the field, so the user sees the code
    // and moves on with another Enter.
    EXPECT_EQ(FocusId(), vxres::IDC_AST_EXPENSE);
}

TEST_F(AstCardViewsTest, AnotherClassGroupRefillsTheListAndShowsItsFirstCard) {
    // Without this card the group 1712 would be empty, and no first card could be shown after the
    // switch.
    Card("1712-1").Insert(db);
    Open("171-01");
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& dir = dynamic_cast<CAccountDirDlg&>(d);
        // The directory starts at the group in use, the same as when the document is opened.
        EXPECT_EQ(dir.m_list.GetSelectedCode(), CString("171"));
        for (int i = 0; i < dir.m_list.GetItemCount(); ++i)
            dir.m_list.SetItemState(i, dir.m_list.GetItemText(i, 0) == "1712" ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                                    LVIS_SELECTED | LVIS_FOCUSED);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    form->SendMessage(WM_COMMAND, vxres::IDC_AST_GROUP_PICK);
    vxtest::ProcessEvents();
    EXPECT_EQ(doc->GetGroupCode(), CString("1712"));
    EXPECT_EQ(Get(vxres::IDC_AST_GROUP_CODE), CString("1712"));
    EXPECT_EQ(Get(vxres::IDC_AST_GROUP_NAME), CString("名1712"));
    // The list is filled anew for 1712, and its only card is shown in the form, although 171-01
    // was shown before.
    EXPECT_EQ(Codes(), Texts{"1712-1"});
    EXPECT_EQ(Get(vxres::IDC_AST_CODE), CString("1712-1"));
    EXPECT_EQ(FocusId(), vxres::IDC_AST_CODE);
}

TEST_F(AstCardViewsTest, ThePrintedCardShowsTheValuesTheFormHolds) {
    Open("171-01");
    // Typed but not saved: the print has to take its values from the form and not from the table.
    Set(vxres::IDC_AST_PLACE, "三号库房");
    // Made here and not in the fixture, as this is the one test of the class that prints.
    vxtest::PdfPrinter pdf(prompts, app.GetPrinterSettings());
    pdf.ChooseInPrintDialog(dir.file("card.pdf"));
    form->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // Searches the recorded lines one by one, so an expected text has to lie within a single line.
    auto has = [&](const char* text) {
        for (const std::string& s : form->printed)
            if (s.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("三号库房"));
    EXPECT_TRUE(has("规格171-01"));
    EXPECT_TRUE(has("12,000.00"));
    // The screen card is back.
    EXPECT_EQ(CellText(CAstCardDoc::kCellLocation), CString(""));
}

TEST_F(AstCardViewsTest, ALifeThatGivesNoAmountIsSavedAndDepreciatesToNothing) {
    Open("171-01");
    // A life of 0 passes the form's checks, so the depreciation run has to cope with it as a
    // divisor.
    Set(vxres::IDC_AST_LIFE, "0");
    EXPECT_TRUE(form->SaveCard());
    CloseUpMethod(3);
    Set(vxres::IDC_AST_LIFE, "1.5");
    // Leaving the edited card is what saves it here, and the next check reads method 3 from the
    // table.
    Select(1);  // saved on yes
    EXPECT_EQ(Stored("171-01", "K"), CString("3"));
    int lines = 0;
    // The callback is called once for each depreciation line. The check for a finite amount would
    // catch a division by a life that is zero or too short.
    CDepreciation::BuildLines(db, "04", 2024, [&](const CString&, const CString&, int, double amount) {
        EXPECT_TRUE(std::isfinite(amount));
        ++lines;
    });
    // Lives that give no amount produce no line at all, not a line with a zero amount.
    EXPECT_EQ(lines, 0);
}

}  // namespace
