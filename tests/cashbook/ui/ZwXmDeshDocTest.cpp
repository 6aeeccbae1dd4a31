// The comparison with the ledger as a document on a real year file: the
// refusal without the general ledger, the conditions dialog (its refusals,
// the names following the codes), the remembered conditions, the rows in the
// grid with their hidden dates, the head fields and 查凭证.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "app/YearFileFixture.h"
#include "cashbook/CashbookModule.h"
#include "cashbook/ui/ZwXmDeshDlg.h"
#include "cashbook/ui/ZwXmDeshDoc.h"
#include "cashbook/ui/ZwXmDeshView.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/module/ui/ZwDataType.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "platform/win/ComboBox.h"
#include "platform/win/MDIFrameWnd.h"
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

// One temporary year file, one document and one view are shared through these members. They are
// destroyed in reverse order of declaration: view, host and document go before the app whose
// database they use, and the directory holding the files goes last.
class ZwXmDeshDocTest : public ::testing::Test {
protected:
    // When the year file does not open, the ASSERT ends SetUp here; gtest then skips the test body
    // but still runs TearDown. That is why TearDown asks whether the parameter database is open
    // before closing it.
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2024);
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        // Taken only after the year file is open, because the three upgrade and reset steps below
        // work on this database.
        db = app.GetCurrentDatabase();
        CLedgerTables::UpgradeDatabase(db);
        CCashbookModule::UpgradeDatabase(db);
        CBusinessMonths::Reset(db, 2024);
        // An MFC document deletes itself when its last view is removed. This one is a member of
        // the fixture, not a heap object, so the RemoveView in TearDown must not trigger that.
        doc.m_bAutoDelete = FALSE;
        doc.nModule = 2;
        doc.nFlag = CZwXmDeshDoc::kDocType;
        doc.bOpened = 1;
        doc.docEntry = CDocEntry(0, "会计与出纳对账单", "按凭证号核对会计账与出纳账", 1, "0215", 659, 0);
        doc.BindTemplate();
    }
    // The windows exist only in tests that called Show, and the voucher test destroys the view
    // itself, hence the handle checks. The child view goes before its host, and both go before the
    // databases close.
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
        app.GetYearFileSession().CloseDatabase();
        if (app.GetParamDatabase()->IsOpen()) app.GetParamDatabase()->Close();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // Gives the ledger (Subt, P0) and the cashier (XM, PX) the same cash movement of 100 in
    // December, plus 40 that only the cashier has. Code 1001 exists on both sides under different
    // names, so a test can tell which table a name came from.
    void Data() {
        // Registers the general ledger with the app. A test that skips Data gets the refusal about
        // the missing module instead of the conditions dialog.
        app.InitializeDataType(std::make_unique<CZwDataType>());
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1001','库存现金',1,'0','0')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ) Values('1001','现金',1,'0')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ) Values('1001-1','零用',2,'0')");
        Exec("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('20241205','12','0005','4',1,'',"
             "'提现','1001','101','0','0',1,100,0)");
        // DZ carries 0005, the CER of the ledger row above. The two rows therefore share one line
        // of the comparison although their dates are a day apart and the cashier's own CER is 0.
        Exec("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('20241206','0',1,'0005','提现',"
             "'1001-1',1,100,0,'4','12','101','0','0')");
        // Dated 1 January with RN 0 and no CER: this is the 40 that shows up as the cashier's
        // opening balance in December.
        Exec("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('20240101','',0,'','','1001-1',1,"
             "40,0,'4','01','','0','0')");
    }
    // The next dialog 966 gets the work, and is cancelled when still open.
    void Next(std::function<void(CZwXmDeshDlg&)> work) {
        // The driver is queued before QueryOpen, because the modal dialog runs inside that call.
        // The work is copied into the queue, but what the tests' lambdas capture by reference must
        // live until QueryOpen returns.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& dlg = dynamic_cast<CZwXmDeshDlg&>(d);
            work(dlg);
            // Without the cancel, a dialog that refused its input would stay open and QueryOpen
            // would never return.
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // The index counts from 0, so 11 selects December, which the settings then keep as "12".
    static void Month(CZwXmDeshDlg& d, int index) {
        dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_XMC_MONTH))->SetCurSel(index);
    }
    // The rows must be loaded before the view is shown. An empty result gets one blank row, so the
    // grid is never shown without any.
    void Show() {
        doc.BuildFromTemplate();
        doc.LoadData();
        if (doc.GetRowCount() == 0) doc.AppendEmptyRow();
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 600));
    }
    // Writes each row as its cells joined by "|", then "#" and the row's hidden date. A balance
    // row has no date and so ends in "#".
    Texts Lines() {
        Texts lines;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            std::string line;
            for (int c = 0; c < doc.nColCount; ++c) line += std::string(c ? "|" : "") + doc.rows[r][c].GetString();
            lines.push_back(line + "#" + doc.RowDate(r).GetString());
        }
        return lines;
    }
    // Works on a copy of the head note, so the value the view fills in does not stay in the
    // template. "(none)" tells a missing prompt from a field that is merely empty.
    CString Field(const char* prompt) {
        for (INT_PTR i = 0; i < doc.formTemplate.headNotes.GetSize(); ++i) {
            CFormHeadNote note = doc.formTemplate.headNotes[i];
            if (note.sNote != prompt) continue;
            view.GetFieldValue(note);
            return note.sWords;
        }
        return "(none)";
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    // Borrowed from the app, which opens and closes it; not to be deleted here.
    CDaoDatabase* db = nullptr;
    CZwXmDeshDoc doc;
    CWnd host;
    CZwXmDeshView view;
};

// Data is not called, so no general ledger is registered. InitDocument still fills the six
// defaults: the month, the ledger code, the cashier code and three more. The refusal must come
// before any dialog is made, which the empty modalTemplates shows.
TEST_F(ZwXmDeshDocTest, WithoutTheGeneralLedgerNothingOpens) {
    doc.InitDocument();
    std::vector<CString> defaults;
    for (INT_PTR i = 0; i < doc.GetSettings().GetSize(); ++i) defaults.push_back(doc.GetSettings()[i]);
    EXPECT_EQ(defaults, (std::vector<CString>{"01", "101", "101", "1", "0", "0"}));
    EXPECT_EQ(doc.QueryOpen(1), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("没有复式账模块！"));
    EXPECT_TRUE(prompts.messages[0].type & MB_ICONERROR);
    EXPECT_TRUE(prompts.modalTemplates.empty());
}

TEST_F(ZwXmDeshDocTest, TheLedgerAccountProposedIsTheCashierAccountsPartner) {
    Data();
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1002','银行存款',1,'0','0')");
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1002-01','工行',2,'0','0')");
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1002-02','建行',2,'0','0')");
    Exec("Insert Into XM(KNO,NA,CLAS,FZ) Values('102','建行',1,'0')");
    Exec("Insert Into XM(KNO,NA,CLAS,FZ) Values('103','农行',1,'0')");
    // Cashier account (remembered or first use) -> the ledger account proposed beside it: the one
    // of the same name, one whose name holds it, else the first lowest-level account of cash,
    // never the parent 1002; a remembered ledger account stays.
    const struct {
        const char *ledger, *cash, *proposed;
    } cases[] = {{"101", "101", "1001"},
                 {"101", "102", "1002-02"},
                 {"", "103", "1001"},
                 {"1002", "102", "1002"}};
    // For cashier account 102, named 建行, the remembered ledger code 101 exists nowhere in Subt, so
    // 1002-02 of the same name is proposed. 103, named 农行, matches no ledger name and falls back
    // to 1001.
    for (const auto& c : cases) {
        // Emptying the settings lets the first InitDocument write fresh defaults, so no case
        // inherits codes from the one before. The second InitDocument runs with the case's two
        // codes in place, as it would with remembered ones.
        doc.GetSettings().RemoveAll();
        doc.InitDocument();
        doc.GetSettings()[1] = c.ledger;
        doc.GetSettings()[2] = c.cash;
        doc.InitDocument();
        CString proposed;
        // The work only reads the proposal; Next then cancels the dialog, so QueryOpen answers 0.
        Next([&](CZwXmDeshDlg& d) { proposed = d.GetDlgItem(IDC_XMC_LEDGER_CODE)->GetWindowText(); });
        EXPECT_EQ(doc.QueryOpen(1), 0);
        EXPECT_EQ(proposed, CString(c.proposed)) << c.ledger << " " << c.cash;
    }
}

TEST_F(ZwXmDeshDocTest, TheDialogRefusesUnknownAccountsThenOpensTheMonth) {
    Data();
    doc.InitDocument();
    // The ledger's default code 101 names no account: the dialog proposes one that exists on each
    // side; a code typed that names no account is refused.
    int focused = 0;
    CString proposed[2];
    Next([&](CZwXmDeshDlg& d) {
        proposed[0] = d.GetDlgItem(IDC_XMC_LEDGER_CODE)->GetWindowText();
        proposed[1] = d.GetDlgItem(IDC_XMC_CASH_CODE)->GetWindowText();
        d.SetDlgItemText(IDC_XMC_LEDGER_CODE, "101");
        Month(d, 11);
        d.SendMessage(WM_COMMAND, IDOK);
        // The focus is read only while the dialog is still open. A refusal leaves it in the field
        // with the wrong code, which the IDs compared below check for each side.
        if (!d.IsEnded()) focused = FocusId();
    });
    EXPECT_EQ(doc.QueryOpen(1), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("科目不正确！"));
    EXPECT_EQ(focused, static_cast<int>(IDC_XMC_LEDGER_CODE));
    EXPECT_EQ(proposed[0], CString("1001"));
    EXPECT_EQ(proposed[1], CString("1001"));

    prompts.messages.clear();
    CString ledgerName, cashName;
    Next([&](CZwXmDeshDlg& d) {
        d.SetDlgItemText(IDC_XMC_LEDGER_CODE, "1001");
        // The name is read straight after the code is set, with no events processed between, so it
        // must follow the text change at once.
        ledgerName = d.GetDlgItem(IDC_XMC_LEDGER_NAME)->GetWindowText();
        // The wrong cashier code is refused and then corrected in the same dialog. One message and
        // a QueryOpen of 1 show that a refusal does not end the dialog.
        d.SetDlgItemText(IDC_XMC_CASH_CODE, "1001-9");
        d.SendMessage(WM_COMMAND, IDOK);
        if (!d.IsEnded()) focused = FocusId();
        d.SetDlgItemText(IDC_XMC_CASH_CODE, "1001");
        cashName = d.GetDlgItem(IDC_XMC_CASH_NAME)->GetWindowText();
        Month(d, 11);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(doc.QueryOpen(1), 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("科目不正确！"));
    EXPECT_EQ(focused, static_cast<int>(IDC_XMC_CASH_CODE));
    EXPECT_EQ(ledgerName, CString("库存现金"));
    EXPECT_EQ(cashName, CString("现金"));
    std::vector<CString> settings;
    for (INT_PTR i = 0; i < doc.GetSettings().GetSize(); ++i) settings.push_back(doc.GetSettings()[i]);
    EXPECT_EQ(settings, (std::vector<CString>{"12", "1001", "1001", "1", "0", "0"}));

    Show();
    // The ledger side opens at nothing and closes at 100. The cashier side opens at 40 and closes
    // at 40 + 100 = 140, although its entries are on the sub-account 1001-1 and the chosen account
    // is 1001. The middle line takes its day 06 and its hidden date from the cashier's entry.
    EXPECT_EQ(Lines(), (Texts{"|  期初余额|平|||  期初余额|借|40#", "0005|提现|借|100|06|提现|借|100#20241206",
                              "|  期末余额|借|100||  期末余额|借|140#"}));
    EXPECT_EQ(Field("日期"), CString("2024年12月"));
    EXPECT_EQ(Field("科目"), CString("科目：现金"));
}

TEST_F(ZwXmDeshDocTest, ViewVoucherOpensTheLedgerVoucherOfTheGroupRow) {
    Data();
    Exec("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20241205','12','0005','101','',0,'0','4','0')");
    vxres::InstallLedgerResources();
    // Allocated with new because an MFC frame window deletes itself once destroyed; the
    // DestroyWindow at the end is its only release.
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(vxres::IDR_LEDGER, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = main;
    AfxGetApp()->m_pMainWnd = main;
    doc.InitDocument();
    Next([&](CZwXmDeshDlg& d) {
        d.SetDlgItemText(IDC_XMC_LEDGER_CODE, "1001");
        d.SetDlgItemText(IDC_XMC_CASH_CODE, "1001");
        Month(d, 11);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(doc.QueryOpen(1), 1);
    Show();
    // Row 0 is the opening balance and row 1 the line of voucher 0005, so only the missing rights
    // can disable the commands here.
    view.MoveCurrentCell(1, 0, 0, "TEXT", 0, 0, 0);
    // Without the rights neither command is offered.
    EXPECT_FALSE(view.IsContextCommandEnabled(CZwXmDeshView::kViewVoucherCommand));
    EXPECT_FALSE(view.IsContextCommandEnabled(CZwXmDeshView::kViewEntriesCommand));
    Exec("Delete From PWR Where OPNO='101'");
    Exec("Insert Into PWR(OPNO,PWR) Values('101','0114')");
    Exec("Insert Into PWR(OPNO,PWR) Values('101','0213')");
    // The session has to read the rights again after the table has changed under it.
    app.GetYearFileSession().ReadRights();
    // A balance row names no voucher and no cashier record.
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_FALSE(view.IsContextCommandEnabled(CZwXmDeshView::kViewVoucherCommand));
    EXPECT_FALSE(view.IsContextCommandEnabled(CZwXmDeshView::kViewEntriesCommand));
    view.MoveCurrentCell(1, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_TRUE(view.IsContextCommandEnabled(CZwXmDeshView::kViewVoucherCommand));
    EXPECT_TRUE(view.IsContextCommandEnabled(CZwXmDeshView::kViewEntriesCommand));
    view.SendMessage(WM_COMMAND, CZwXmDeshView::kViewVoucherCommand, 0);
    // Lets events still pending from the command run before the opened documents are counted.
    vxtest::ProcessEvents();
    auto* ledger = dynamic_cast<CFormDataType*>(app.FindDataType(1));
    ASSERT_TRUE(ledger);
    CQxDocTemplate* vouchers = ledger->FindDocTemplate(CZwXmDeshView::kVoucherDocType);
    ASSERT_TRUE(vouchers);
    ASSERT_EQ(vouchers->GetDocuments().size(), 1u);
    auto* voucher = dynamic_cast<CQxzwpzDoc*>(vouchers->GetDocuments()[0]);
    ASSERT_TRUE(voucher);
    // The selection joins the voucher's month and number, TT 12 and CER 0005, which is how the
    // CerDir row above is found.
    EXPECT_EQ(voucher->selection, CString("12_0005"));
    vouchers->CloseAllDocuments();
    vxtest::ProcessEvents();
    // View and document are parted before the main frame goes. TearDown then finds no view window
    // and does not destroy it a second time.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    doc.RemoveView(&view);
    main->DestroyWindow();
    vxtest::ProcessEvents();
}

}  // namespace
