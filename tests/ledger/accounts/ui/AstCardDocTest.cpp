// The fixed-asset cards opened by their document type in an MDI main window
// on a real year file: the class group chosen and remembered, the card shown
// last brought back, the 42 cells on the screen and on paper, the frame's two
// panes, the rights, and what the document saves and deletes.
#include <gtest/gtest.h>

#include <QProcess>

#include <memory>
#include <string>
#include <vector>

#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/ui/AppLedgerSession.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/accounts/ui/AstCardChildFrm.h"
#include "ledger/accounts/ui/AstCardDoc.h"
#include "platform/base/CodePage.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/MDIFrameWnd.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using Texts = std::vector<CString>;

// The enabling a command's handlers give.
class EnableProbe : public CCmdUI {
public:
    // The id goes into the m_nID inherited from CCmdUI, since handlers tell from that member which
    // command is being asked about.
    explicit EnableProbe(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on; }
    // The start value -1 means that no handler called Enable. As it is nonzero it fails an
    // EXPECT_FALSE, so a command counts as disabled only when a handler really said so.
    BOOL enabled = -1;
};

// Gives each test its own temporary folder with a year file, two operators, two cards, a main
// window and the document type of the cards. A test scripts the answers to dialogs first, then
// calls Open, which drives the class-group directory and returns the document, or null after a
// cancel. What is remembered between openings lives in the SysCsTab table of the parameter
// database, so a test can plant it with Remember or let a closing document write it.
class AstCardDocTest : public ::testing::Test {
protected:
    // The order matters: operators and rights go in before LogIn reads them, and LogIn sets db,
    // which the upgrade and the Exec calls below it use. The window and the document type come
    // last, when the data is complete.
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        vxres::InstallLedgerResources();
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2024);
        {
            // A connection of its own writes the operators and is closed at the end of the block,
            // before LogIn opens the same file through the session.
            CDaoDatabase setup;
            ASSERT_TRUE(OpenDatabase(&setup, path));
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('002','李四','')");
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('003','王五','')");
            for (const char* right : {"0129", "0130"})
                setup.Execute(CString("Insert Into PWR(OPNO,PWR) Values('002','") + right + "')");
            // Operator 002 holds 0129 and 0130, operator 003 only 0129. The save test logs in as
            // 003 to see the cards read-only.
            setup.Execute("Insert Into PWR(OPNO,PWR) Values('003','0129')");
            setup.Close();
        }
        LogIn("002");
        CLedgerTables::UpgradeDatabase(db);
        // 1711 begins with the text 171 but is no account below 171, so a plain prefix match would
        // be caught. Five of the codes match '171*': 171, 171-01, 171-02, 171-02-1 and 1711.
        const char* accounts[][2] = {{"171", "固定资产"}, {"171-01", "房屋"},   {"171-02", "设备"},
                                     {"171-02-1", "车床"}, {"1711", "其他"},    {"165", "累计折旧"},
                                     {"5502", "管理费用"}, {"5502-01", "折旧费"}};
        for (const auto& a : accounts)
            Exec(std::string("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('") + a[0] + "','" + a[1] + "'," +
                 std::to_string(CQxData::CodeLevel(a[0])) + ",'0','0')");
        // This card fills nearly every field with a distinct value, so a value landing in the
        // wrong cell shows in kPrinted. Its remarks hold a line break, which the cell text carries
        // as a backslash.
        Exec("Insert Into AST(uy,nu,mmy,Amy,zy,zt,my,K,KNO,ggtz,cfdd,sybm,dw,MO,ZO,BT,gb,bz) Values(20,1,100000,"
             "2500.5,5000,1,0,'2','171-01','砖混结构','厂区','行政部','栋','165','5502-01','202312','','第一行\r\n第二行')");
        // The second card uses method 1 with the unit 小时, so the reopening test can check K, zt
        // and gb on values that differ from those of card 171-01.
        Exec("Insert Into AST(uy,nu,mmy,Amy,zy,zt,my,K,KNO,ggtz,cfdd,sybm,dw,MO,ZO,BT,gb,bz) Values(9000,2,8000,0,0,"
             "90,0,'1','171-02-1','','车间','生产部','台','165','5502-01','202401','小时','')");
        // Only this posting may reach the original value of 102,500.50; with the 999 of the next
        // one it would read 103,499.50.
        Posted("171-01", 1, "102500.5", "4");
        Posted("171-01", 1, "999", "0");  // not reviewed: not counted
        // Posted with the opposite sign to the asset, yet the card is expected to show the
        // accumulated depreciation as a positive 1,200.00.
        Posted("165", -1, "1200", "4");
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        // The settings table has to exist before the first opening, because Remember and the
        // closing of a document write to it and an opening reads from it.
        app.GetParamDatabase()->Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        // The former session is kept so that TearDown can put it back; the session installed here
        // is a member and dies with the fixture.
        previousSession = vx::ledger::SetLedgerSession(&session);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(vxres::IDR_LEDGER, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = main;
        AfxGetApp()->m_pMainWnd = main;
        main->MoveWindow(0, 0, 1000, 700);
        main->ShowWindow(SW_SHOW);
        // The type number 111 is the key under which the group and card are remembered. Remember
        // and the count over SysCsTab use the same number.
        auto made = std::make_unique<CQxDocTemplate>(vxres::IDR_LEDGER, RUNTIME_CLASS(CAstCardDoc),
                                                     RUNTIME_CLASS(CAstCardChildFrm),
                                                     CAstCardChildFrm::FormViewClass(), 111, 1);
        made->m_nModule = 1;
        made->AddDocEntry(0, "固定资产卡片", "", 1, "0129", 674, 0);
        // The raw pointer is taken before the move, since afterwards the application owns the
        // template and made is empty.
        type = made.get();
        app.AddDocTemplate(std::move(made));
    }
    // Documents are closed while the main window, the parameter database and the year file are
    // still there, because closing a card document writes its settings. Events are run after each
    // step so that pending window work does not meet objects already gone. The year file is closed
    // last.
    void TearDown() override {
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
        main->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        AfxGetApp()->m_pMainWnd = nullptr;
        vx::ledger::SetLedgerSession(previousSession);
        app.GetYearFileSession().CloseDatabase();
    }
    // Also switches the operator in the middle of a test, so documents on the old connection must
    // be closed first. The rights are read again and db is fetched anew, as both belong to the
    // session just opened.
    void LogIn(const char* op) {
        app.GetYearFileSession().CloseDatabase();
        ASSERT_EQ(app.GetYearFileSession().Open(CString(dir.path().c_str()) + "/2024.zpf", op, FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
        db = app.GetCurrentDatabase();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // Writes one posting dated 2024-03-01. The sign f is 1 for the asset and -1 for the
    // depreciation account, and mk is the state: rows with 4 are counted, the row with 0 is not.
    void Posted(const char* account, int f, const char* amount, const char* mk) {
        Exec(std::string("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('20240301','03','0001','") +
             mk + "',1,'','x','" + account + "','002','0','0'," + std::to_string(f) + "," + amount + ",0)");
    }
    // Opens the cards; the directory's starting code is recorded and `chosen` picked (cancel when null).
    CAstCardDoc* Open(const char* chosen) {
        // The driver is queued before the opening because the directory runs modally inside
        // OpenTableDocument, which returns only after the dialog has ended.
        prompts.modalDrivers.push_back([this, chosen](CDialog& d) {
            // A cast to a reference throws when some other dialog appears, so a wrong dialog
            // cannot pass for the directory.
            auto& dlg = dynamic_cast<CAccountDirDlg&>(d);
            // Recorded before anything is chosen, so starts holds what the document proposed, also
            // for an opening that is cancelled.
            starts.push_back(dlg.m_list.GetSelectedCode());
            modes.push_back(dlg.m_nMode);
            if (!chosen) return dlg.EndDialog(IDCANCEL);
            dlg.m_strCode = chosen;
            dlg.EndDialog(IDOK);
        });
        // A cancelled opening yields a null document, and dynamic_cast passes null through, so
        // callers can test the result directly.
        CQxDoc* doc = type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0);
        vxtest::ProcessEvents();
        return dynamic_cast<CAstCardDoc*>(doc);
    }
    // The group and card remembered from the last closing.
    void Remember(std::initializer_list<const char*> texts) {
        CStringArray list;
        for (const char* t : texts) list.Add(t);
        // Uses the keys 9000, 111 and 0 of the document itself. The list is the group code
        // followed by the card code; a list of any other length is a case of its own in the tests.
        CSysCsTabRecord().PutTextList(9000, 111, 0, list, app.GetParamDatabase());
    }
    static Texts CellTexts(const CAstCardDoc& doc) {
        Texts texts;
        for (INT_PTR i = 0; i < doc.m_layout.m_cells.GetSize(); ++i) texts.push_back(doc.m_layout.m_cells[i].m_strText);
        return texts;
    }
    // Sends the same update request the framework sends for menus and toolbars, so the answer
    // comes from the document's command handlers and not from a helper.
    static BOOL Enabled(CAstCardDoc& doc, UINT id) {
        EnableProbe probe(id);
        doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe);
        return probe.enabled;
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    // Built from prompts and app, so it has to stay declared after both: members are initialised
    // in the order of their declaration. The same holds for session and app below.
    vxtest::PdfPrinter pdfPrinter{prompts, app.GetPrinterSettings()};
    CDaoDatabase* db = nullptr;
    ledgertest::AppLedgerSession session{app};
    ILedgerSession* previousSession = nullptr;
    CMDIFrameWnd* main = nullptr;
    CQxDocTemplate* type = nullptr;
    Texts starts;
    std::vector<int> modes;
};

// The captions of the card (design note 4 of the document), by cell.
const std::pair<int, const char*> kCaptions[] = {
    {0, "代码"},     {2, "名称"},          {4, "规格特征"},      {6, "存放地点"},     {8, "使用部门"},
    {10, "原值"},    {12, "数量"},         {14, "单位"},         {16, "买价"},        {18, "安装费"},
    {20, "残值"},    {22, "累计折\\旧科目"}, {25, "折旧费\\用科目"}, {28, "购建年月"},   {30, "折旧方法"},
    {32, "工作量\\单位"}, {34, "使用年限或\\总工作量"}, {36, "已提折旧"}, {38, "折旧计提期或当期工作量"},
    {40, "备\\注"}};

// The printed values of card 171-01, by cell.
const std::pair<int, const char*> kPrinted[] = {
    {1, "171-01"},          {3, "固定资产/房屋"},   {5, "砖混结构"},          {7, "厂区"},
    {9, "行政部"},          {11, "102,500.50"},     {13, "1"},                {15, "栋"},
    {17, "100,000.00"},     {19, "2,500.50"},       {21, "5,000.00"},         {23, "165"},
    {24, "累计折旧"},       {26, "5502-01"},        {27, "管理费用/折旧费"},  {29, "202312"},
    {31, "年数和法"},       {33, ""},               {35, "20"},               {37, "1,200.00"},
    {39, "1"},              {41, "第一行\\第二行"}};

// These five cells hold derived values: the full name of the asset account, the original value,
// the names of the two other accounts and the depreciation so far. They have no input control over
// them, so the screen has to draw them itself.
bool OnScreen(int cell) { return cell == 3 || cell == 11 || cell == 24 || cell == 27 || cell == 37; }

}  // namespace

// Runs three openings in a row on one settings table: nothing remembered, then the group and card
// left by the first closing, then a cancelled choice.
TEST_F(AstCardDocTest, FirstOpeningStartsAt171AndReopeningAtTheGroupAndCardUsedLast) {
    CAstCardDoc* doc = Open("171-02");
    ASSERT_TRUE(doc);
    EXPECT_EQ(starts, Texts{"171"});
    EXPECT_EQ(modes, std::vector<int>{2});
    EXPECT_EQ(doc->GetGroupCode() + doc->GetGroupName(), CString("171-02设备"));
    // Nothing is remembered yet, so no card is chosen although the group has one.
    EXPECT_TRUE(doc->m_card.KNO.IsEmpty());
    EXPECT_EQ(doc->ListCards(), 1);
    EXPECT_EQ(doc->m_cardCodes[0] + doc->m_cardNames[0], CString("171-02-1车床"));

    doc->SelectCard("171-02-1");
    EXPECT_EQ(doc->m_card.fullNameKNO, CString("固定资产/设备/车床"));
    // m_savedCard is the state last read or written, against which changes are judged; right after
    // a selection both must be equal.
    EXPECT_EQ(doc->m_card, doc->m_savedCard);
    doc->OnCloseDocument();
    vxtest::ProcessEvents();
    // The closing leaves two rows, as many as the texts it remembers: the group 171-02 and the
    // card 171-02-1.
    EXPECT_EQ(QueryLong(app.GetParamDatabase(), "Select Count(*) From SysCsTab Where Cs=9000 And CsN=111"), 2);

    // The directory starts at the group used last; the card used last is shown again.
    doc = Open("171-02");
    ASSERT_TRUE(doc);
    EXPECT_EQ(starts, (Texts{"171", "171-02"}));
    // Three fields are joined to check them at once: code 171-02-1, unit 台 and workload unit 小时.
    EXPECT_EQ(doc->m_card.KNO + doc->m_card.dw + doc->m_card.gb, CString("171-02-1台小时"));
    EXPECT_EQ(doc->m_card.K, 1);
    EXPECT_EQ(doc->m_card.zt, 90);
    EXPECT_EQ(doc->m_card, doc->m_savedCard);

    // Cancelling the choice of the group cancels the opening.
    EXPECT_EQ(Open(nullptr), nullptr);
    // The driver ran and recorded its start before cancelling, so the null above comes from the
    // cancel and not from an opening that failed earlier.
    EXPECT_EQ(starts.back(), CString("171-02"));
}

TEST_F(AstCardDocTest, RememberedCodeWithoutCardShowsAnEmptyCardWithThatCode) {
    // The code 171-09 has neither a card nor an account here.
    Remember({"171", "171-09"});
    CAstCardDoc* doc = Open("171");
    ASSERT_TRUE(doc);
    // Comparing with a default record that has just the code set proves that no field of another
    // card leaked in.
    CAstRecord expected;
    expected.KNO = "171-09";
    EXPECT_EQ(doc->m_card, expected);
    doc->BuildCard(TRUE);
    const Texts cells = CellTexts(*doc);
    // kPrinted serves here only for its cell numbers. Apart from the code, the default method 0
    // prints as 平均年限法, and zero amounts and counts print as empty text, not as 0.00.
    for (const auto& [cell, text] : kPrinted)
        EXPECT_EQ(cells[cell], cell == 1 ? CString("171-09") : cell == 31 ? CString("平均年限法") : CString()) << cell;
    // A settings list of another length is set back to the defaults.
    doc->OnCloseDocument();
    // The list is planted after the closing, since the closing writes its own two texts and would
    // replace it.
    Remember({"171-01", "171-01", "x"});
    doc = Open("171");
    ASSERT_TRUE(doc);
    EXPECT_EQ(starts.back(), CString("171"));
    EXPECT_TRUE(doc->m_card.KNO.IsEmpty());
}

TEST_F(AstCardDocTest, ScreenCardLeavesTheCellsUnderControlsEmptyAndThePrintedCardShowsEveryValue) {
    Remember({"171", "171-01"});
    CAstCardDoc* doc = Open("171");
    ASSERT_TRUE(doc);
    // An assertion that stops the test, because the loops below index cells up to 41.
    ASSERT_EQ(doc->m_layout.m_cells.GetSize(), CAstCardDoc::kCellCount);
    EXPECT_EQ(doc->m_card.cost, 102500.5);
    // Kept until the end of the test, where it is compared with the card rebuilt after printing.
    const Texts screen = CellTexts(*doc);
    for (const auto& [cell, caption] : kCaptions) EXPECT_EQ(screen[cell], CString(caption)) << cell;
    for (const auto& [cell, text] : kPrinted)
        EXPECT_EQ(screen[cell], OnScreen(cell) ? CString(text) : CString()) << cell;

    // Geometry: ten rows on 900 x 120, double lines around the card and left of the run's caption.
    const CCardCell& code = doc->m_layout.m_cells[1];
    EXPECT_EQ(CRect(code.m_nLeft, code.m_nTop, code.m_nRight, code.m_nBottom), CRect(100, 0, 300, 10));
    const CCardCell& remarks = doc->m_layout.m_cells[41];
    EXPECT_EQ(CRect(remarks.m_nLeft, remarks.m_nTop, remarks.m_nRight, remarks.m_nBottom), CRect(50, 90, 900, 120));
    // In the expected sets 2 is a double line, 1 a single one and 0 none. A line between two cells
    // is given by the right or lower one as its left or top; right and bottom are set only at the
    // card's edge, as for cell 41.
    struct Borders {
        int cell, left, top, right, bottom;
    };
    for (const Borders& b : {Borders{0, 2, 2, 0, 0}, Borders{3, 1, 2, 2, 0}, Borders{13, 1, 1, 0, 0},
                             Borders{38, 2, 1, 0, 0}, Borders{39, 1, 1, 2, 0}, Borders{40, 2, 1, 0, 2},
                             Borders{41, 1, 1, 2, 2}}) {
        const CCardCell& c = doc->m_layout.m_cells[b.cell];
        EXPECT_EQ(std::vector<int>({c.m_nBorderLeft, c.m_nBorderTop, c.m_nBorderRight, c.m_nBorderBottom}),
                  std::vector<int>({b.left, b.top, b.right, b.bottom}))
            << b.cell;
    }
    EXPECT_EQ(doc->m_layout.m_cells[0].m_nAlign, 6);
    EXPECT_EQ(doc->m_layout.m_cells[1].m_nAlign, 0);
    EXPECT_EQ(doc->m_layout.m_nMaxRight, 900);
    EXPECT_EQ(doc->m_layout.m_nMaxBottom, 120);
    EXPECT_EQ(doc->m_layout.m_nScreenTop, 30);
    EXPECT_EQ(doc->m_layout.GetTitleHeight(), 10);
    EXPECT_EQ(doc->m_layout.m_titleCell.m_strText, CString("固定资产卡片"));

    // On the screen only the five values without a control are drawn.
    CView* form = doc->FindView(CAstCardDoc::kFormView);
    ASSERT_TRUE(form);
    CDC* dc = form->GetDC();
    // While recording, the device context notes its drawing as text, which can be searched without
    // comparing pixels. The record is UTF-8, hence the conversion of the expected texts.
    dc->StartRecording();
    form->OnDraw(dc);
    std::string drawn;
    for (const CString& line : dc->GetRecording()) drawn += line.GetString() + std::string("\n");
    form->ReleaseDC(dc);
    EXPECT_NE(drawn.find(vx::GbkToUtf8("102,500.50")), std::string::npos);
    EXPECT_NE(drawn.find(vx::GbkToUtf8("管理费用/折旧费")), std::string::npos);
    EXPECT_EQ(drawn.find(vx::GbkToUtf8("砖混结构")), std::string::npos);
    EXPECT_EQ(drawn.find(vx::GbkToUtf8("100,000.00")), std::string::npos);

    // Printed: every value.
    doc->BuildCard(TRUE);
    const Texts printed = CellTexts(*doc);
    for (const auto& [cell, text] : kPrinted) EXPECT_EQ(printed[cell], CString(text)) << cell;
    const std::string pdf = dir.file("card.pdf");
    // The target file is queued before the print command, as the print dialog runs modally inside
    // it.
    pdfPrinter.ChooseInPrintDialog(pdf);
    form->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // Printing needs the cells with every value; this call goes back to the screen card, and the
    // last check demands the very same texts as before.
    doc->BuildCard(FALSE);
    QProcess p;
    // Reads the text back from the PDF with the external program pdftotext, which must be
    // installed: if it cannot start, the wait returns false and the test stops here.
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const std::string text = p.readAllStandardOutput().toStdString();
    for (const char* part : {"砖混结构", "100,000.00", "2,500.50", "5,000.00", "5502-01", "202312", "年数和法",
                             "1,200.00", "第一行", "第二行", "固定资产/房屋", "行政部"})
        EXPECT_NE(text.find(vx::GbkToUtf8(part)), std::string::npos) << part;
    EXPECT_EQ(CellTexts(*doc), screen);
}

TEST_F(AstCardDocTest, FrameSplitsIntoTheListAndTheCardForm) {
    CAstCardDoc* doc = Open("171");
    ASSERT_TRUE(doc);
    auto* frame = dynamic_cast<CAstCardChildFrm*>(main->MDIGetActive());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->m_nResourceID, 309u);
    EXPECT_EQ(frame->GetWindowText(), CString("固定资产卡片"));
    CSplitterWnd& splitter = frame->GetSplitter();
    // Rows and columns in one number: 1 row times 10 plus 2 columns gives 12.
    EXPECT_EQ(splitter.GetRowCount() * 10 + splitter.GetColumnCount(), 12);
    CView* list = doc->FindView(CAstCardDoc::kListView);
    CView* form = doc->FindView(CAstCardDoc::kFormView);
    ASSERT_TRUE(list && form);
    EXPECT_EQ(splitter.GetPane(0, 0), list);
    EXPECT_EQ(splitter.GetPane(0, 1), form);
    EXPECT_TRUE(list->IsKindOf(CAstCardChildFrm::ListViewClass()));
    EXPECT_TRUE(form->IsKindOf(CAstCardChildFrm::FormViewClass()));
    EXPECT_EQ(frame->GetActiveView(), list);
    int width = 0, minimum = 0;
    splitter.GetColumnInfo(0, width, minimum);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(doc->FindView(2), nullptr);

    // The form's right click shows the list's context menu.
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>&) { return 0u; });
    doc->OnCardContextMenu(form, CPoint(50, 60));
    EXPECT_EQ(prompts.menus.size(), 1u);

    // Closing removes both panes from the document.
    type->CloseAllDocuments();
    vxtest::ProcessEvents();
    EXPECT_EQ(main->MDIGetActive(), nullptr);
}

TEST_F(AstCardDocTest, SavesTheChangedCardOnlyAndNeedsTheEditRight) {
    Remember({"171", "171-01"});
    CAstCardDoc* doc = Open("171");
    ASSERT_TRUE(doc);
    // Preset to a text so that the check below shows HasChanges clearing it when there is nothing
    // to ask.
    CString prompt = "x";
    EXPECT_EQ(doc->HasChanges(prompt), 0);
    EXPECT_TRUE(prompt.IsEmpty());
    EXPECT_TRUE(Enabled(*doc, vxres::ID_FILE_SAVE));
    EXPECT_FALSE(Enabled(*doc, vxres::ID_FILE_SAVE_AS));

    // A card without its form compares itself: remarks with an apostrophe are
    // written whole, in one piece with the row, after the closing question.
    CAstCardDoc bare;
    // This document has no template and no window, so the database the framework would supply is
    // set by hand.
    bare.pDatabase = db;
    bare.SelectCard("171-01");
    EXPECT_EQ(bare.m_card.cost, 102500.5);
    bare.m_card.bz = "张三's\r\n备注";
    EXPECT_EQ(bare.HasChanges(prompt), 1);
    prompts.messageAnswers.push_back(IDYES);
    EXPECT_TRUE(bare.SaveModified());
    EXPECT_EQ(prompts.messages.back().text, CString("当前文档已发生了变化，存盘吗？"));
    EXPECT_EQ(QueryText(db, "Select RTrim(bz) From AST Where KNO='171-01'"), CString("张三's\r\n备注"));
    EXPECT_EQ(bare.HasChanges(prompt), 0);
    BOOL written = TRUE;
    // For an unchanged card WriteCard succeeds without writing; the flag, preset to TRUE, tells
    // the two outcomes apart.
    EXPECT_TRUE(bare.WriteCard(&written));
    EXPECT_FALSE(written);

    // Deleting removes the card rows only. The document's list is read again
    // first: it was read before the other document saved 171-01.
    ASSERT_EQ(doc->ListCards(), 2);
    CStringArray codes;
    codes.Add("171-01");
    codes.Add("171-02-1");
    EXPECT_TRUE(doc->DeleteCards(codes));
    EXPECT_EQ(QueryLong(db, "Select Count(*) From AST"), 0);
    // The accounts themselves must survive the deletion of their cards: the same five codes as in
    // SetUp.
    EXPECT_EQ(QueryLong(db, "Select Count(*) From Subt Where KNO Like '171*'"), 5);
    doc->OnCloseDocument();
    vxtest::ProcessEvents();

    // Without the right 0130 the cards are read-only: no change, no save.
    LogIn("003");
    doc = Open("171");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->bReadOnly);
    doc->m_card.ggtz = "改";
    // The field was changed in memory, yet a read-only document reports no change, so closing it
    // would not offer to save.
    EXPECT_EQ(doc->HasChanges(prompt), 0);
    EXPECT_FALSE(Enabled(*doc, vxres::ID_FILE_SAVE));
    EXPECT_FALSE(CAstCardDoc::CanEdit());
}
