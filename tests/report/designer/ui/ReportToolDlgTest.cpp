// The page setup and the password dialogs of a report, driven offscreen
// through their own operations with the message boxes answered by the test.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/YearFileFixture.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListBox.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "report/designer/ui/BbConfirmPasswordDlg.h"
#include "report/designer/ui/BbPageSetupDlg.h"
#include "report/designer/ui/BbSetPasswordDlg.h"
#include "report/grid/QxbbData.h"
#include "res/ReportResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using namespace vxres;

// Works the page setup and password dialogs while they are running modally. A driver queued in
// prompts receives the open dialog, sets its controls and ends it by a click or by EndDialog, and
// DoModal then returns to the test. Run does this for one dialog; tests in which one dialog opens
// another queue their drivers themselves, in the order in which the dialogs open. Answers to
// message boxes are queued in the same object, which also records the boxes for checking
// afterwards.
class ReportToolDlgTest : public ::testing::Test {
protected:
    // The driver is queued before DoModal, which returns only once the dialog has ended, so work
    // has to end it. Callers must name Dlg, because it cannot be deduced from a lambda. The cast
    // to a reference throws if a dialog of another class opens.
    template <typename Dlg>
    INT_PTR Run(Dlg& dlg, std::function<void(Dlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) { work(dynamic_cast<Dlg&>(d)); });
        return dlg.DoModal();
    }
    // Gives 0 when no window has the focus, so a comparison with a control's id fails instead of
    // following a null pointer.
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    static CString Text(CDialog& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }
    // A click on the dialog's button as the mouse gives it.
    static void Click(CDialog& d, int id) { vxtest::ClickButton(&d, id); }
    // Keeps the order in which the boxes appeared. Captions and types are dropped, so tests that
    // check those read prompts.messages directly.
    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // A 10 x 6 grid with the default page settings.
    static CQxbbData Grid() {
        CQxbbData g;
        g.nRowNum = 10;
        g.nColNum = 6;
        // Sizes are tenths of a millimetre. The ten rows make 700, which with margins of 250 and
        // 200 gives 1150, the 11.5 cm of the length label. The six columns make 1800, which with
        // 200 on both sides gives 2200, the 22.0 cm of the width label.
        for (int i = 0; i < 10; ++i) g.arRowHeight.Add(70);
        for (int i = 0; i < 6; ++i) g.arColWidth.Add(300);
        // The order is left, top, right, bottom, so 250 is the top margin and, on the next line, 2
        // is the number of fixed rows at the top.
        g.rectBound = {200, 250, 200, 200};
        g.rectStatic = {1, 2, 1, 1};
        return g;
    }

    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
};

// Follows one set of values from the grid through the controls, a change of unit and the OK button
// back into the grid. The dialog opens in millimetres, so a stored 2100 is shown as 210.00.
TEST_F(ReportToolDlgTest, PageSetupShowsBothUnitsAndStoresTenthsOfAMillimetre) {
    CBbPageSetupDlg dlg;
    CQxbbData g = Grid();
    dlg.SetGrid(g);
    ASSERT_EQ(Run<CBbPageSetupDlg>(dlg, [](CBbPageSetupDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("Vexlor软件--页面设置"));
                  EXPECT_EQ(Text(d, IDC_BPS_WIDTH), CString("210.00"));
                  EXPECT_EQ(Text(d, IDC_BPS_TOP), CString("25.00"));
                  EXPECT_EQ(Text(d, IDC_BPS_TOP_FIXED), CString("2"));
                  EXPECT_EQ(Text(d, IDC_BPS_WIDTH_LABEL), CString("表宽+左右边距=22.0(厘米)"));
                  EXPECT_EQ(Text(d, IDC_BPS_LENGTH_LABEL), CString("表长+上下边距=11.5(厘米)"));
                  EXPECT_EQ(d.m_zoom.GetCount(), 79);
                  EXPECT_EQ(d.m_rowBreaks.GetCount(), 10);
                  CString letters;
                  // List indexes start at 0, so entry 5 is the sixth and last column, F.
                  d.m_columnBreaks.GetText(5, letters);
                  EXPECT_EQ(letters, CString("F"));
                  Click(d, IDC_BPS_CENTIMETRES);
                  const int ids[] = {IDC_BPS_WIDTH, IDC_BPS_LENGTH, IDC_BPS_LEFT, IDC_BPS_TOP, IDC_BPS_RIGHT,
                                     IDC_BPS_BOTTOM};
                  // The stored lengths do not change with the unit, only the text does: 2970 is
                  // shown as 29.70 and the top margin 250 as 2.50.
                  const char* shown[] = {"21.00", "29.70", "2.00", "2.50", "2.00", "2.00"};
                  for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(d, ids[i]), CString(shown[i])) << ids[i];
                  Click(d, IDC_BPS_CENTIMETRES);  // the unit already shown changes nothing
                  EXPECT_EQ(Text(d, IDC_BPS_WIDTH), CString("21.00"));
                  // Columns first in landscape, zoom 85.
                  Click(d, IDC_BPS_COLUMNS_FIRST);
                  Click(d, IDC_BPS_LANDSCAPE);
                  ASSERT_TRUE(vxtest::ChooseInList(&d.m_zoom, 15));
                  // The zoom scales the columns but not the margins: 1800 * 0.85 = 1530, plus 400
                  // is 1930, shown as 19.3 cm.
                  EXPECT_EQ(Text(d, IDC_BPS_WIDTH_LABEL), CString("表宽+左右边距=19.3(厘米)"));
                  vxtest::SaveScreenshot(d.GetWidget()->grab().toImage(), "report-page-setup.png");
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(Messages().empty());
    // The settings outlive the modal run, so they can be stored after DoModal has returned. The
    // grid is not changed by the dialog itself.
    dlg.m_settings.StoreInto(g);
    // One number carries both choices made above, columns first and landscape.
    EXPECT_EQ(g.bIsRowFirst, 3);
    EXPECT_EQ(g.nLpFact, 85);
    // Landscape stores the paper as for portrait: shown width 2100 is the stored length.
    EXPECT_EQ(g.sizePaper, (CQxbbData::Pair{2970, 2100}));
    // Switching to centimetres and turning the page must not round or exchange the margins.
    EXPECT_EQ(g.rectBound, (CQxbbData::Area{200, 250, 200, 200}));
}

// Makes three contradictions in one open dialog and clears each before the next, so that every
// click on OK meets exactly one of them. A refused OK leaves the dialog open.
TEST_F(ReportToolDlgTest, PageSetupRefusesContradictionsWithTheFocusOnTheirControl) {
    CBbPageSetupDlg dlg;
    dlg.SetGrid(Grid());
    Run<CBbPageSetupDlg>(dlg, [this](CBbPageSetupDlg& d) {
        // 110 + 110 = 220 mm is more than the paper's 210 mm. The focus goes to the paper width,
        // not to the margins that were typed.
        d.SetDlgItemText(IDC_BPS_LEFT, "110.00");
        d.SetDlgItemText(IDC_BPS_RIGHT, "110.00");
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusId(), IDC_BPS_WIDTH);
        d.SetDlgItemText(IDC_BPS_LEFT, "20.00");
        d.SetDlgItemText(IDC_BPS_RIGHT, "20.00");
        // Entries 4 and 5 are neighbouring rows, and a page break may not follow directly on
        // another.
        d.m_rowBreaks.SetSel(4, TRUE);
        d.m_rowBreaks.SetSel(5, TRUE);
        Click(d, IDOK);
        EXPECT_EQ(FocusId(), IDC_BPS_ROW_BREAKS);
        d.m_rowBreaks.SetSel(4, FALSE);
        d.m_rowBreaks.SetSel(5, FALSE);
        // Entry 1 is the second row, which belongs to the two fixed rows at the top and so cannot
        // be a page break.
        d.m_rowBreaks.SetSel(1, TRUE);
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(prompts.messages.size(), 3u);
        EXPECT_EQ(prompts.messages[2].caption, CString("Vexlor软件"));
        // The mask leaves out the button bits, so only the icon is compared.
        EXPECT_EQ(prompts.messages[2].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
        // No OK was accepted, so the driver has to end the dialog or DoModal would not return.
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(Messages(), (std::vector<CString>{"纸张宽、页面左边距、右边距三个数字互相矛盾！", "行分页线不能连续！",
                                                "上边固定参照行不能选为行分页线！"}));
}

// Clicks the spin arrows past their limits. A refused step leaves the text as it was, and where
// the beep count is compared it must rise by exactly one.
TEST_F(ReportToolDlgTest, PageSetupSpinsStopAtTheirLimits) {
    CBbPageSetupDlg dlg;
    dlg.SetGrid(Grid());
    Run<CBbPageSetupDlg>(dlg, [](CBbPageSetupDlg& d) {
        auto spin = [&d](int id) { return static_cast<CSpinButtonCtrl*>(d.GetDlgItem(id)); };
        // Top fixed rows stop at rows minus the bottom count (10 - 1).
        for (int i = 0; i < 12; ++i) spin(IDC_BPS_TOP_FIXED_SPIN)->ClickArrow(TRUE);
        // Seven of the twelve clicks lead from 2 to 9; the other five change nothing.
        EXPECT_EQ(Text(d, IDC_BPS_TOP_FIXED), CString("9"));
        // Nine rows at the top and one at the bottom use up all ten, so the bottom count cannot
        // rise. The beep counter is compared with its value before the click because earlier
        // clicks may have raised it.
        int beeps = vx::win::MessageBeepCount();
        spin(IDC_BPS_BOTTOM_FIXED_SPIN)->ClickArrow(TRUE);
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
        EXPECT_EQ(Text(d, IDC_BPS_BOTTOM_FIXED), CString("1"));
        // Margins step by a tenth and recompute the label; lowering stops at 0.
        spin(IDC_BPS_LEFT_SPIN)->ClickArrow(TRUE);
        EXPECT_EQ(Text(d, IDC_BPS_LEFT), CString("20.10"));
        // The width is now 1800 + 201 + 200 = 2201, which one decimal still shows as 22.0.
        EXPECT_EQ(Text(d, IDC_BPS_WIDTH_LABEL), CString("表宽+左右边距=22.0(厘米)"));
        d.SetDlgItemText(IDC_BPS_TOP, "0.00");
        beeps = vx::win::MessageBeepCount();
        spin(IDC_BPS_TOP_SPIN)->ClickArrow(FALSE);
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
        EXPECT_EQ(Text(d, IDC_BPS_TOP), CString("0.00"));
        // The paper cannot shrink below margins that no longer fit across.
        d.SetDlgItemText(IDC_BPS_LEFT, "105.00");
        d.SetDlgItemText(IDC_BPS_RIGHT, "105.00");
        spin(IDC_BPS_WIDTH_SPIN)->ClickArrow(FALSE);
        // The two margins take up the whole 210 mm, so the step down is refused, while the step up
        // below still works.
        EXPECT_EQ(Text(d, IDC_BPS_WIDTH), CString("210.00"));
        spin(IDC_BPS_WIDTH_SPIN)->ClickArrow(TRUE);
        EXPECT_EQ(Text(d, IDC_BPS_WIDTH), CString("210.10"));
        d.EndDialog(IDCANCEL);
    });
}

// The setting dialog opens the confirmation from its own button, so two drivers are queued, the
// outer dialog's first. The queued answers go to the boxes in order: yes to using one password for
// both, then OK to the mismatch.
TEST_F(ReportToolDlgTest, AReadOnlyPasswordAloneBecomesBothAfterOneConfirmation) {
    CBbSetPasswordDlg dlg("利润表", "", "");
    prompts.messageAnswers = {IDYES, IDOK};
    std::vector<bool> enabled;
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& s = dynamic_cast<CBbSetPasswordDlg&>(d);
        EXPECT_EQ(s.GetWindowText(), CString("密码设置"));
        EXPECT_EQ(Text(s, IDC_SETPSD_NAME), CString("利润表"));
        EXPECT_EQ(FocusId(), IDC_SETPSD_WRITE);
        EXPECT_FALSE(s.m_readEdit.IsCharAllowed('#'));
        // Twenty is also the width of the password columns in the report tables.
        EXPECT_EQ(s.m_readEdit.GetLimitText(), 20u);
        s.SetDlgItemText(IDC_SETPSD_READ, "Ab12");
        // Enter from the read-only edit moves on and makes 确认 the default.
        s.m_readEdit.SetFocus();
        s.SendMessage(WM_COMMAND, CQxDlg::kEnterCommand);
        EXPECT_FALSE(s.IsEnded());
        EXPECT_EQ(s.GetDefID(), static_cast<DWORD>(IDC_SETPSD_CONFIRM));
        // The confirmation runs inside this click, so the second driver has finished before the
        // click returns.
        Click(s, IDC_SETPSD_CONFIRM);
    });
    prompts.modalDrivers.push_back([&enabled](CDialog& d) {
        auto& c = dynamic_cast<CBbConfirmPasswordDlg&>(d);
        // Copied out here because the confirmation dialog no longer exists when the test compares
        // the states. Only the password that was typed has to be confirmed.
        enabled = {c.m_readEdit.IsWindowEnabled() != FALSE, c.m_writeEdit.IsWindowEnabled() != FALSE};
        // The warning is longer than its box is wide: it is broken into lines that all fit the box.
        const QLabel* warning = nullptr;
        for (const QLabel* l : c.GetWidget()->findChildren<QLabel*>())
            if (l->text().contains(QString::fromUtf16(u"永远无法打开"))) warning = l;
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->wordWrap());
        // More than one line's height at the label's own width proves that the text wraps; the
        // next check proves that no line is cut off at the bottom.
        EXPECT_GT(warning->heightForWidth(warning->width()), warning->fontMetrics().height());
        EXPECT_LE(warning->heightForWidth(warning->width()), warning->height());
        c.SetDlgItemText(IDC_CONFIRMPSD_READ, "ab12");  // letter case counts
        Click(c, IDOK);
        // A wrong confirmation does not end the dialog, so the password can be typed again in the
        // same run.
        EXPECT_FALSE(c.IsEnded());
        EXPECT_EQ(FocusId(), IDC_CONFIRMPSD_READ);
        c.SetDlgItemText(IDC_CONFIRMPSD_READ, "Ab12");
        Click(c, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
    EXPECT_EQ(dlg.m_strNewRead, CString("Ab12"));
    EXPECT_EQ(dlg.m_strNewWrite, CString("Ab12"));
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[0].caption, CString("黄牌警告："));
    // The second button, No, is the default, so pressing Enter at once does not accept one
    // password for both.
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_EQ(prompts.messages[1].text, CString("确认的只读密码与先前输入的不一致。"));
    EXPECT_EQ(prompts.messages[2].text.Find("请牢记密码。"), 0);
}

// Answering No opens no confirmation and puts the focus on the modify password, so that a
// different one can be entered.
TEST_F(ReportToolDlgTest, RefusingTheSamePasswordKeepsTheDialogOnTheModifyEdit) {
    CBbSetPasswordDlg dlg("利润表", "", "");
    prompts.messageAnswers = {IDNO};
    EXPECT_EQ(Run<CBbSetPasswordDlg>(dlg,
                                     [this](CBbSetPasswordDlg& s) {
                                         s.SetDlgItemText(IDC_SETPSD_READ, "R1");
                                         Click(s, IDC_SETPSD_CONFIRM);
                                         EXPECT_FALSE(s.IsEnded());
                                         EXPECT_EQ(FocusId(), IDC_SETPSD_WRITE);
                                         EXPECT_EQ(prompts.modalTemplates.size(), 1u);  // no confirmation opened
                                         s.EndDialog(IDCANCEL);
                                     }),
              IDCANCEL);
}

// Each case starts with two stored passwords and types two new ones. No driver for a confirmation
// is queued and no message may appear, so closing directly is the only way through.
TEST_F(ReportToolDlgTest, PasswordSettingsThatNeedNoConfirmation) {
    // Unchanged: closes as cancelled; both cleared: closes with IDOK at once.
    struct Case {
        const char *read, *write, *typedRead, *typedWrite;
        INT_PTR result;
    } cases[] = {{"R", "W", "R", "W", IDCANCEL}, {"", "", "", "", IDCANCEL}, {"R", "W", "", "", IDOK}};
    for (const Case& c : cases) {
        CBbSetPasswordDlg dlg("表", c.read, c.write);
        EXPECT_EQ(Run<CBbSetPasswordDlg>(dlg,
                                         [&c](CBbSetPasswordDlg& s) {
                                             s.SetDlgItemText(IDC_SETPSD_READ, c.typedRead);
                                             s.SetDlgItemText(IDC_SETPSD_WRITE, c.typedWrite);
                                             Click(s, IDC_SETPSD_CONFIRM);
                                         }),
                  c.result)
            << c.read << c.typedRead;
        // Holds for the cancelled cases too, since there the typed password equals the stored one.
        EXPECT_EQ(dlg.m_strNewRead, CString(c.typedRead));
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// The confirmation opens twice from one setting dialog: the first is cancelled and the second
// succeeds. The three drivers are therefore queued as setting dialog, first confirmation, second
// confirmation.
TEST_F(ReportToolDlgTest, ChangingOnlyTheModifyPasswordConfirmsOnlyIt) {
    CBbSetPasswordDlg dlg("表", "R", "W");
    std::vector<CString> seen;
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.SetDlgItemText(IDC_SETPSD_WRITE, "W2");
        Click(d, IDC_SETPSD_CONFIRM);
        EXPECT_FALSE(d.IsEnded());  // the confirmation was cancelled
        Click(d, IDC_SETPSD_CONFIRM);
    });
    prompts.modalDrivers.push_back([&seen](CDialog& d) {
        auto& c = dynamic_cast<CBbConfirmPasswordDlg&>(d);
        // The unchanged read-only password arrives as an empty string, which is why its edit is
        // disabled.
        seen = {c.m_strRead, c.m_strWrite};
        EXPECT_FALSE(c.m_readEdit.IsWindowEnabled());
        c.SetDlgItemText(IDC_CONFIRMPSD_WRITE, "w2");
        Click(c, IDOK);
        EXPECT_EQ(FocusId(), IDC_CONFIRMPSD_WRITE);
        c.EndDialog(IDCANCEL);  // cancelled: the setting dialog stays open
    });
    prompts.modalDrivers.push_back([](CDialog& d) {
        EXPECT_FALSE(dynamic_cast<CBbConfirmPasswordDlg&>(d).m_readEdit.IsWindowEnabled());
        d.SetDlgItemText(IDC_CONFIRMPSD_WRITE, "W2");
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<CString>{"", "W2"}));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("确认的修改密码与先前输入的不一致。"));
    // The empty string given to the confirmation does not reach the result: the old read-only
    // password is kept.
    EXPECT_EQ(dlg.m_strNewRead, CString("R"));
    EXPECT_EQ(dlg.m_strNewWrite, CString("W2"));
}

// Opens the confirmation without the setting dialog. Both edits are still empty at the first OK,
// so both differ, and one message covers the two instead of one message for each. The focus goes
// to the modify password.
TEST_F(ReportToolDlgTest, BothConfirmationsWrongNamesBoth) {
    CBbConfirmPasswordDlg dlg("R", "W");
    EXPECT_EQ(Run<CBbConfirmPasswordDlg>(dlg,
                                         [](CBbConfirmPasswordDlg& c) {
                                             Click(c, IDOK);
                                             EXPECT_EQ(FocusId(), IDC_CONFIRMPSD_WRITE);
                                             c.SetDlgItemText(IDC_CONFIRMPSD_READ, "R");
                                             c.SetDlgItemText(IDC_CONFIRMPSD_WRITE, "W");
                                             Click(c, IDOK);
                                         }),
              IDOK);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("确认的密码与先前输入的不一致。"));
    EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
}

}  // namespace
