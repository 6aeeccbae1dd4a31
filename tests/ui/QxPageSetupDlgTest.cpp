// The list page setup dialog: paper text, checks before saving, cancel.
#include <gtest/gtest.h>

#include <functional>

#include "PrintFixture.h"
#include "core/db/DbQueries.h"
#include "platform/win/ComboBox.h"
#include "res/ListPrintResources.h"
#include "ui/QxPageSetupDlg.h"

using uitest::PrintFixture;

namespace {

// DoModal returns only when the dialog has ended, so the test code runs inside it as a queued
// driver. Each driver works on the controls and then ends the dialog by a successful apply or a
// cancel. Rows counts what is stored for key 7, which tells an apply that wrote from one that was
// refused.
class QxPageSetupDlgTest : public PrintFixture {
protected:
    // Runs the dialog of list 7 with the driver; the result of DoModal.
    INT_PTR Run(std::function<void(CQxPageSetupDlg&)> work) {
        CQxPageSetupDlg dlg;
        dlg.m_Set.m_nPrintKey = 7;
        dlg.m_Set.m_strTitle = "科目";
        dlg.m_Database.Open(dir.file("list.zpf").c_str());
        // Queued before DoModal, which runs it on the open dialog. The cast holds because the
        // first dialog to open is the one created above.
        prompts.modalDrivers.push_back([work](CDialog& d) { work(static_cast<CQxPageSetupDlg&>(d)); });
        return dlg.DoModal();
    }
    static void Apply(CQxPageSetupDlg& d, const char* paper) {
        d.SetDlgItemText(vxres::IDC_PS_PAPER, paper);
        d.SendMessage(WM_COMMAND, vxres::IDC_PS_APPLY);
    }
    static void Cancel(CQxPageSetupDlg& d) { d.SendMessage(WM_COMMAND, IDCANCEL); }
    int Rows() { return QueryLong(&db, "Select Count(*) From SysCsTab Where Cs=9002 And CsN=7"); }
    int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // Runs an apply that must be refused with the message and the focus; nothing is stored.
    void ExpectRefused(const char* paper, const char* message, int focus, std::function<void(CQxPageSetupDlg&)> before = {}) {
        // Cleared so that the count of one message below covers this run alone, as one test calls
        // this several times.
        prompts.messages.clear();
        EXPECT_EQ(Run([&](CQxPageSetupDlg& d) {
                      if (before) before(d);
                      Apply(d, paper);
                      // A refused apply leaves the dialog open. The Cancel below is what lets
                      // DoModal return, with IDCANCEL.
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_EQ(FocusId(), focus) << message;
                      Cancel(d);
                  }),
                  IDCANCEL);
        ASSERT_EQ(prompts.messages.size(), 1u) << paper;
        EXPECT_EQ(prompts.messages[0].text, CString(message));
        EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
        // This holds only if the test has stored nothing for key 7 before the call.
        EXPECT_EQ(Rows(), 0) << paper;
    }
};

TEST_F(QxPageSetupDlgTest, LandscapeA4OpensInPortraitFormWithLandscapeChecked) {
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9002,7,'50','1')");
    EXPECT_EQ(Run([](CQxPageSetupDlg& d) {
                  CString paper;
                  d.GetDlgItemText(vxres::IDC_PS_PAPER, paper);
                  // Only the landscape flag was stored. Loading turns the default paper to 2970 x
                  // 2100, and the dialog shows it turned back, so that it matches the A4 entry at
                  // index 1.
                  EXPECT_EQ(paper, CString("2100 x 2970 A4纸"));
                  EXPECT_TRUE(d.IsDlgButtonChecked(vxres::IDC_PS_LANDSCAPE));
                  EXPECT_FALSE(d.IsDlgButtonChecked(vxres::IDC_PS_PORTRAIT));
                  auto* box = static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_PS_PAPER));
                  EXPECT_EQ(box->GetCount(), 8);
                  EXPECT_EQ(box->GetCurSel(), 1);
                  CString title;
                  d.GetDlgItemText(vxres::IDC_PS_TITLE, title);
                  EXPECT_EQ(title, CString("科目"));
                  Cancel(d);
              }),
              IDCANCEL);
    EXPECT_EQ(Rows(), 1);  // cancel wrote nothing
}

TEST_F(QxPageSetupDlgTest, ATypedPaperComesBackAsCustom) {
    EXPECT_EQ(Run([](CQxPageSetupDlg& d) {
                  d.SetDlgItemText(vxres::IDC_PS_HEAD, "第一行\r\n第二行");
                  // The call clears the buttons from the first id to the second and then checks
                  // the third, so portrait goes off as landscape goes on.
                  d.CheckRadioButton(vxres::IDC_PS_PORTRAIT, vxres::IDC_PS_LANDSCAPE, vxres::IDC_PS_LANDSCAPE);
                  Apply(d, "2000 x 2800");
              }),
              IDOK);
    // The width is stored as typed, 2000, although landscape is checked; the turn is recorded only
    // by item 50.
    EXPECT_EQ(QueryLong(&db, "Select Val(CsVal) From SysCsTab Where Cs=9002 And CsN=7 And CsNa='30'"), 2000);
    EXPECT_EQ(QueryLong(&db, "Select Val(CsVal) From SysCsTab Where Cs=9002 And CsN=7 And CsNa='50'"), 1);
    EXPECT_EQ(QueryText(&db, "Select RTrim(CsVal) From SysCsTab Where Cs=9002 And CsN=7 And CsNa='11'"),
              CString("第一行\r\n第二行"));
    Run([](CQxPageSetupDlg& d) {
        CString paper;
        d.GetDlgItemText(vxres::IDC_PS_PAPER, paper);
        // 2000 x 2800 is none of the listed papers, so the reopened dialog labels it as custom.
        EXPECT_EQ(paper, CString("2000 x 2800 自定义"));
        EXPECT_TRUE(d.IsDlgButtonChecked(vxres::IDC_PS_LANDSCAPE));
        Cancel(d);
    });
}

TEST_F(QxPageSetupDlgTest, UnusablePapersAndEmptyFieldsAreRefusedWithNothingWritten) {
    // The width must stand at the start of the text. The leading "A4" makes the entry invalid
    // although usable numbers follow.
    ExpectRefused("A4 2100 x 2970", "未录入有效的纸张宽度！", vxres::IDC_PS_PAPER);
    ExpectRefused("400 x 3000", "纸张术小！", vxres::IDC_PS_PAPER);
    // A width of 600 passes the smallest-size check that stops 400, but the margins need 400 + 300
    // = 700. The focus goes to the left margin, not to the paper.
    ExpectRefused("600 x 3000", "纸张宽度无法与纸边距匹配！", vxres::IDC_PS_LEFT, [](CQxPageSetupDlg& d) {
        d.SetDlgItemText(vxres::IDC_PS_LEFT, "400");
        d.SetDlgItemText(vxres::IDC_PS_RIGHT, "300");
    });
    // The top margin of 500 and the default bottom margin of 200 need 700 of a 600 long paper.
    ExpectRefused("2100 x 600", "纸张长度无法与纸边距匹配！", vxres::IDC_PS_TOP, [](CQxPageSetupDlg& d) {
        d.SetDlgItemText(vxres::IDC_PS_TOP, "500");
    });

    // An empty margin stops the apply at that field.
    prompts.messages.clear();
    Run([](CQxPageSetupDlg& d) {
        d.SetDlgItemText(vxres::IDC_PS_BOTTOM, "");
        Apply(d, "2100 x 2970");
        EXPECT_FALSE(d.IsEnded());
        Cancel(d);
    });
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(QxPageSetupDlgTest, AFontButtonTakesTheFormatDialogsChoice) {
    EXPECT_EQ(Run([this](CQxPageSetupDlg& d) {
                  // Queued while the page setup is already running, and before its font button is
                  // pressed, so this driver serves the nested font dialog. Choosing yes there
                  // gives the weight 700 that is stored as item 404.
                  prompts.modalDrivers.push_back([](CDialog& f) {
                      EXPECT_EQ(f.GetTemplateID(), vxres::IDD_FONT);
                      f.CheckRadioButton(vxres::IDC_FONT_YES, vxres::IDC_FONT_KEEP, vxres::IDC_FONT_YES);
                      f.SendMessage(WM_COMMAND, IDOK);
                  });
                  d.SendMessage(WM_COMMAND, vxres::IDC_PS_BODY_FONT);
                  Apply(d, "2100 x 2970 A4纸");
              }),
              IDOK);
    EXPECT_EQ(QueryLong(&db, "Select Val(CsVal) From SysCsTab Where Cs=9002 And CsN=7 And CsNa='404'"), 700);
}

}  // namespace
