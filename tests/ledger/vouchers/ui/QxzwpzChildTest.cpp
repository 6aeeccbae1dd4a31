// The voucher window opened by its document type in an MDI main window: the
// frame's fetch-flag list in the tool bar, the flag shown and changed through
// it, and the window's document and view classes.
#include "docframe/ui/document/QxDocTemplate.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "ledger/vouchers/ui/QxzwpzChild.h"
#include "ledger/vouchers/ui/TemplateVoucherDlg.h"
#include "ledger/vouchers/ui/VoucherEntryFixture.h"
#include "platform/win/MDIFrameWnd.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/qt/QtTestUtil.h"

using namespace vouchertest;

namespace {

class QxzwpzChildTest : public VoucherEntryFixture {
protected:
    void SetUp() override {
        VoucherEntryFixture::SetUp();
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        vxres::InstallLedgerResources();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(vxres::IDR_LEDGER, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = main;
        AfxGetApp()->m_pMainWnd = main;
        auto made = std::make_unique<CQxDocTemplate>(vxres::IDR_LEDGER, RUNTIME_CLASS(CQxzwpzDoc),
                                                     RUNTIME_CLASS(CQxzwpzChild), RUNTIME_CLASS(CQxzwpzView), 100, 0);
        made->m_nModule = 1;
        made->AddDocEntry(0, "记账凭证", "记账凭证", 0, "0114", 636, 0);
        type = made.get();
        app.AddDocTemplate(std::move(made));
    }
    void TearDown() override {
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
        main->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        AfxGetApp()->m_pMainWnd = nullptr;
        VoucherEntryFixture::TearDown();
    }
    CMDIFrameWnd* main = nullptr;
    CQxDocTemplate* type = nullptr;
};

}  // namespace

TEST_F(QxzwpzChildTest, TheFetchFlagListSitsInTheToolBarAndSetsTheFlag) {
    Stored("01", "0001");
    Exec("Update CerDir Set bz='4'");
    CStringArrayEx params;
    params.Add("01_0001");
    CQxDoc* doc = type->OpenTableDocumentWith(type->m_entries[0], params, TRUE);
    ASSERT_TRUE(doc);
    vxtest::ProcessEvents();
    auto* voucher = dynamic_cast<CQxzwpzDoc*>(doc);
    ASSERT_TRUE(voucher);
    EXPECT_TRUE(voucher->GetTitle().IsEmpty());
    auto* frame = dynamic_cast<CQxzwpzChild*>(main->MDIGetActive());
    ASSERT_TRUE(frame);
    // The window names its entry, and the main frame names the window when it is maximised.
    EXPECT_EQ(frame->GetWindowText(), "记账凭证");
    frame->MDIMaximize();
    vxtest::ProcessEvents();
    EXPECT_EQ(main->GetWindowText(), main->GetTitle() + " - [记账凭证]");
    CComboBox* combo = frame->GetFetchFlagCombo();
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->GetCount(), 10);
    CString item;
    combo->GetLBText(9, item);
    EXPECT_EQ(item, CString("9"));
    EXPECT_EQ(combo->GetCurSel(), 4);

    // The places after the help button: a 10-pixel gap and the list's 50 pixels.
    CToolBar& bar = frame->GetToolBar();
    const int help = bar.CommandToIndex(ID_CONTEXT_HELP);
    ASSERT_GE(help, 0);
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetButtonInfo(help + 1, id, style, width);
    EXPECT_EQ(width, 10);
    bar.GetButtonInfo(help + 2, id, style, width);
    EXPECT_EQ(id, 1100u);
    EXPECT_EQ(width, 50);

    // Picking a flag in the list changes the voucher's flag and marks the view edited.
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = dynamic_cast<CQxzwpzView*>(doc->GetNextView(pos));
    ASSERT_TRUE(view);
    ASSERT_TRUE(vxtest::ChooseInList(combo, 7));  // a click on the item of the open list
    EXPECT_EQ(voucher->header.bz, CString("7"));
    EXPECT_TRUE(view->IsEdited());
    view->ClearEdited();
    ASSERT_TRUE(vxtest::ChooseInList(combo, 7));
    EXPECT_FALSE(view->IsEdited()) << "the same flag again changes nothing";

    // Saved with the voucher.
    EXPECT_TRUE(voucher->DoFileSave());
    EXPECT_EQ(Text("Select Trim(bz) From CerDir Where CER='0001'"), CString("7"));
    EXPECT_EQ(Text("Select Max(bz) From P0 Where CER='0001'"), CString("7"));
}

TEST_F(QxzwpzChildTest, LinesMadeFromATemplateSetTheListToItsFetchFlag) {
    Stored("01", "0001");
    Exec("Insert Into PWR(OPNO,PWR) Values('002','0121')");
    app.GetYearFileSession().ReadRights();
    CEntryTemplate header;
    header.N = "1";
    header.NA = "提现";
    header.bz = 6;
    ASSERT_TRUE(InsertTemplate(header, db));
    CEntryTemplateLine line;
    line.RN = "1";
    line.MRY = "提现";
    line.KNO = "1001";
    line.FML = "8";
    ASSERT_TRUE(InsertTemplateLine("1", line, db));

    CStringArrayEx params;
    params.Add("01_0001");
    CQxDoc* doc = type->OpenTableDocumentWith(type->m_entries[0], params, TRUE);
    ASSERT_TRUE(doc);
    vxtest::ProcessEvents();
    auto* frame = dynamic_cast<CQxzwpzChild*>(main->MDIGetActive());
    ASSERT_TRUE(frame && frame->GetFetchFlagCombo());
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = dynamic_cast<CQxzwpzView*>(doc->GetNextView(pos));
    ASSERT_TRUE(view);
    view->MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& chooser = dynamic_cast<CEntryTemplateDlg&>(d);
        chooser.m_templateList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        chooser.SendMessage(WM_COMMAND, IDOK);
    });
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    view->SendMessage(WM_COMMAND, 43505, 0);
    EXPECT_EQ(dynamic_cast<CQxzwpzDoc*>(doc)->header.bz, CString("6"));
    EXPECT_EQ(frame->GetFetchFlagCombo()->GetCurSel(), 6);
    EXPECT_TRUE(view->IsEdited());
}
