// The card page-setup dialog (970): the paper text, the checks before
// storing, the upright paper of a landscape card, fonts and cancel.
#include <gtest/gtest.h>

#include <functional>

#include "CardFixture.h"
#include "core/db/DbQueries.h"
#include "docframe/ui/card/ListPrintSetupDlg.h"
#include "platform/win/ComboBox.h"
#include "res/CardResources.h"
#include "res/ListPrintResources.h"

namespace {

// Each test hands Run a driver that works the dialog's controls while DoModal is running. Run
// fills in key 11 and a 790 by 470 screen, and afterwards keeps the dialog's settings in last, so
// a test can compare what the dialog held with the rows stored under Cs=9003 and CsN=11.
// ExpectRefused builds on Run: it applies a bad input, looks at the message and the focus, then
// cancels and counts the rows. A driver has to end the dialog itself, through Apply or Cancel,
// because a refused apply leaves it open.
class ListPrintSetupDlgTest : public cardtest::CardFixture {
protected:
    // Runs the dialog of key 11 with the driver; the result of DoModal.
    INT_PTR Run(std::function<void(CListPrintSetupDlg&)> work) {
        CListPrintSetupDlg dlg;
        dlg.m_pDatabase = param;
        dlg.m_Settings.m_nKey = 11;
        dlg.m_Settings.m_nScreenWidth = 790;
        dlg.m_Settings.m_nScreenHeight = 470;
        // Queued before DoModal, which returns only after the dialog has ended. The downcast
        // relies on dlg being the next modal dialog to open.
        prompts.modalDrivers.push_back([work](CDialog& d) { work(static_cast<CListPrintSetupDlg&>(d)); });
        const INT_PTR result = dlg.DoModal();
        // Taken after a cancel as well, so last shows what the dialog held, not what reached the
        // database.
        last = dlg.m_Settings;
        return result;
    }
    static void Apply(CListPrintSetupDlg& d, const char* paper) {
        d.SetDlgItemText(vxres::IDC_CPS_PAPER, paper);
        d.SendMessage(WM_COMMAND, vxres::IDC_CPS_APPLY);
    }
    static void Cancel(CListPrintSetupDlg& d) { d.SendMessage(WM_COMMAND, IDCANCEL); }
    int Rows() { return QueryLong(param, "Select Count(*) From SysCsTab Where Cs=9003 And CsN=11"); }
    // Gives 0 when no window has the focus, so a lost focus shows up as a mismatch with the
    // expected control.
    int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // An apply that must be refused with the message and the focus; nothing is stored.
    void ExpectRefused(const char* paper, const char* message, int focus,
                       std::function<void(CListPrintSetupDlg&)> before = {}) {
        // Lets one test call this helper several times: the count of exactly one message below
        // covers this call alone.
        prompts.messages.clear();
        EXPECT_EQ(Run([&](CListPrintSetupDlg& d) {
                      // The extra fields are set before Apply, since the checks run on whatever
                      // the controls hold at that moment.
                      if (before) before(d);
                      Apply(d, paper);
                      EXPECT_FALSE(d.IsEnded()) << paper;
                      EXPECT_EQ(FocusId(), focus) << paper;
                      // The refused apply left the dialog open, so the driver has to end it here;
                      // that is why Run returns IDCANCEL.
                      Cancel(d);
                  }),
                  IDCANCEL);
        // Guards the index below. A failed ASSERT leaves only this helper, and the calling test
        // goes on with its next case.
        ASSERT_EQ(prompts.messages.size(), 1u) << paper;
        EXPECT_EQ(prompts.messages[0].text, CString(message));
        EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
        EXPECT_EQ(Rows(), 0) << paper;
    }
    CCardPageSettings last;
};

TEST(ListPrintSetupDlgPaper, ReadsWidthAndLength) {
    struct Case {
        const char* text;
        BOOL ok;
        int width, length;
    } cases[] = {
        {"2100 x 2970 A4纸", TRUE, 2100, 2970},
        {"  2970 x 4200 A3纸", TRUE, 2970, 4200},
        {"210 x 297", TRUE, 210, 297},
        {"2100 x", TRUE, 2100, 0},
        {"2000×2800 自定义", TRUE, 2000, 2800},
        {"+2100 x 2970", FALSE, 0, 0},
        {"02100 x 2970", FALSE, 2100, 0},
        {"A4 2100 x 2970", FALSE, 0, 0},
        {"", FALSE, 0, 0},
        {"99999999999 x 2970", FALSE, 2147483647, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 proves that the reader writes both values: for "2100 x" the length must
        // really be set to 0.
        int w = -1, l = -1;
        EXPECT_EQ(CListPrintSetupDlg::ReadPaperText(c.text, w, l), c.ok) << c.text;
        // For refused texts only the return value counts; the table's width and length are not
        // compared.
        if (c.ok) {
            EXPECT_EQ(w, c.width) << c.text;
            EXPECT_EQ(l, c.length) << c.text;
        }
    }
}

TEST_F(ListPrintSetupDlgTest, A4IsStoredAsTypedAndTheDialogClosesOnlyThroughApply) {
    EXPECT_EQ(Run([](CListPrintSetupDlg& d) {
                  auto* box = static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_CPS_PAPER));
                  EXPECT_EQ(box->GetCount(), 8);
                  CString paper;
                  d.GetDlgItemText(vxres::IDC_CPS_PAPER, paper);
                  EXPECT_EQ(paper, CString("2100 x 2970 A4纸"));
                  EXPECT_TRUE(d.IsDlgButtonChecked(vxres::IDC_CPS_PORTRAIT));
                  EXPECT_EQ(d.GetDlgItemInt(vxres::IDC_CPS_SCREEN_WIDTH), 790u);
                  // The base OK path keeps the dialog open.
                  d.SendMessage(WM_COMMAND, IDOK);
                  // IDOK sent as a command must not end the dialog, so the IDOK that Run returns
                  // comes from the apply button.
                  EXPECT_FALSE(d.IsEnded());
                  d.SetDlgItemText(vxres::IDC_CPS_TITLE, "资产卡片");
                  Apply(d, "2100 x 2970 A4纸");
              }),
              IDOK);
    EXPECT_EQ(last.m_nPaperWidth, 2100);
    EXPECT_EQ(last.m_nPaperHeight, 2970);
    // CsNa tells the settings apart: '10' holds the title typed above, '60' the screen width 790
    // that Run passed in and the driver left alone.
    EXPECT_EQ(QueryText(param, "Select RTrim(CsVal) From SysCsTab Where Cs=9003 And CsN=11 And CsNa='10'"),
              CString("资产卡片"));
    EXPECT_EQ(QueryLong(param, "Select Val(CsVal) From SysCsTab Where Cs=9003 And CsN=11 And CsNa='60'"), 790);
}

TEST_F(ListPrintSetupDlgTest, UnusablePapersMarginsAndScreensAreRefused) {
    ExpectRefused("210 x 297", "纸张太小！", vxres::IDC_CPS_PAPER);
    // ReadPaperText accepts this text with length 0, so it is the size check that refuses it, not
    // the reading of the width.
    ExpectRefused("2100 x", "纸张太小！", vxres::IDC_CPS_PAPER);
    ExpectRefused("+2100 x 2970", "未录入有效的纸张宽度！", vxres::IDC_CPS_PAPER);
    ExpectRefused("02100 x 2970", "未录入有效的纸张宽度！", vxres::IDC_CPS_PAPER);
    // The margins add up to 301 + 300 = 601, one more than the paper's width of 600.
    ExpectRefused("600 x 600", "纸张宽度无法与纸边距匹配！", vxres::IDC_CPS_LEFT, [](CListPrintSetupDlg& d) {
        d.SetDlgItemText(vxres::IDC_CPS_LEFT, "301");
        d.SetDlgItemText(vxres::IDC_CPS_RIGHT, "300");
    });
    // With a width of 2100 the side margins fit, so the check gets as far as the length.
    ExpectRefused("2100 x 600", "纸张长度无法与纸边距匹配！", vxres::IDC_CPS_TOP, [](CListPrintSetupDlg& d) {
        d.SetDlgItemText(vxres::IDC_CPS_TOP, "401");
    });
    // The height is the bad value here, yet the focus goes to the screen width field.
    ExpectRefused("2100 x 2970", "屏幕尺寸太小！", vxres::IDC_CPS_SCREEN_WIDTH, [](CListPrintSetupDlg& d) {
        d.SetDlgItemText(vxres::IDC_CPS_SCREEN_HEIGHT, "49");
    });
    // Exactly the margins' sum passes.
    EXPECT_EQ(Run([](CListPrintSetupDlg& d) {
                  // 300 + 300 = 600 equals the paper in both directions, the last value that still
                  // fits; 600 also passes the check for papers that are too small.
                  d.SetDlgItemText(vxres::IDC_CPS_LEFT, "300");
                  d.SetDlgItemText(vxres::IDC_CPS_RIGHT, "300");
                  d.SetDlgItemText(vxres::IDC_CPS_TOP, "300");
                  d.SetDlgItemText(vxres::IDC_CPS_BOTTOM, "300");
                  Apply(d, "600 x 600");
              }),
              IDOK);
    EXPECT_EQ(last.m_nPaperWidth, 600);
}

TEST_F(ListPrintSetupDlgTest, StoredLandscapeOpensUprightAndIsStoredUpright) {
    // Marks key 11 as landscape before the dialog opens, so that loading has an orientation to
    // deal with.
    Store(11, 50, "1");
    EXPECT_EQ(Run([](CListPrintSetupDlg& d) {
                  CString paper;
                  d.GetDlgItemText(vxres::IDC_CPS_PAPER, paper);
                  EXPECT_EQ(paper, CString("2100 x 2970 A4纸"));
                  EXPECT_TRUE(d.IsDlgButtonChecked(vxres::IDC_CPS_LANDSCAPE));
                  EXPECT_FALSE(d.IsDlgButtonChecked(vxres::IDC_CPS_PORTRAIT));
                  // Landscape is still checked while this size is applied, so the 2000 stored
                  // under '30' shows that width and length are not exchanged on the way out.
                  Apply(d, "2000 x 2800");
              }),
              IDOK);
    EXPECT_EQ(QueryLong(param, "Select Val(CsVal) From SysCsTab Where Cs=9003 And CsN=11 And CsNa='30'"), 2000);
    EXPECT_EQ(QueryLong(param, "Select Val(CsVal) From SysCsTab Where Cs=9003 And CsN=11 And CsNa='50'"), 1);
    // A second dialog reads the stored rows back; a size typed without a name is listed as 自定义.
    Run([](CListPrintSetupDlg& d) {
        CString paper;
        d.GetDlgItemText(vxres::IDC_CPS_PAPER, paper);
        EXPECT_EQ(paper, CString("2000 x 2800 自定义"));
        Cancel(d);
    });
}

TEST_F(ListPrintSetupDlgTest, AFontButtonTakesTheFormatDialogsChoiceAndCancelStoresNothing) {
    EXPECT_EQ(Run([this](CListPrintSetupDlg& d) {
                  // Queued from inside the outer driver, just before the button is pressed,
                  // because the press opens the font dialog as a second modal loop that needs its
                  // own driver.
                  prompts.modalDrivers.push_back([](CDialog& f) {
                      EXPECT_EQ(f.GetTemplateID(), vxres::IDD_FONT);
                      f.CheckRadioButton(vxres::IDC_FONT_YES, vxres::IDC_FONT_KEEP, vxres::IDC_FONT_YES);
                      f.SendMessage(WM_COMMAND, IDOK);
                  });
                  d.SendMessage(WM_COMMAND, vxres::IDC_CPS_TITLE_FONT);
                  Cancel(d);
              }),
              IDCANCEL);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(last.m_TitleFont.lfWeight, 700);  // taken in, not stored
}

}  // namespace
