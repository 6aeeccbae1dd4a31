// The consolidation dialog (839) on a child table of a real year file: the
// program generating the source list, the scale and decimals, the run, and
// the program and settings stored with the report.
#include "ReportDocFixture.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "report/designer/ui/BbConsolidateDlg.h"
#include "res/ReportResources.h"

namespace {

using reporttest::ReportDocFixture;

// Content(2, 1) gives two columns and one row, so each table here has cell 0 and cell 1 and
// nothing else. Child 1 of report 3 is the target and holds a number beside a text. The two
// children of report 4 are the sources, and the second leaves its cell 1 empty.
class ConsolidateDlgTest : public ReportDocFixture {
protected:
    void SetUp() override {
        ReportDocFixture::SetUp();
        StoreReport(3, "汇总表", Content(2, 1));
        StoreChild(3, "1", {"5", "合计"});
        StoreReport(4, "分表", Content(2, 1));
        StoreChild(4, "1", {"123456", "7"});
        StoreChild(4, "2", {"1000", ""});
    }
    static CString Text(CDialog& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }
    static void Press(CDialog& d, int id) { d.SendMessage(WM_COMMAND, id, 0); }
    // The # stands for every child of report 4: the generated list below holds /4/1 and /4/2. The
    // closing line break is absent from the form stored with the report.
    static constexpr const char* kProgram = "开始\r\n  母表号 4\r\n  子表号 #\r\n结束\r\n";
};

TEST_F(ConsolidateDlgTest, TheProgramListsTheSourcesAndTheRunAddsThemScaled) {
    CQxbbDoc* doc = OpenDb(3, "1");
    ASSERT_NE(doc, nullptr);
    CBbConsolidateDlg dlg(doc);
    // The driver has to be queued before DoModal, because DoModal returns only after the driver
    // has ended the dialog.
    Drive<CBbConsolidateDlg>([](CBbConsolidateDlg& d) {
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_SUM_TARGET), CString("汇总表\\1"));
        EXPECT_EQ(d.GetEditMode(), CBbConsolidateDlg::kProgram);
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_SUM_TEXT).Left(4), CString("开始"));
        EXPECT_FALSE(d.GetDlgItem(vxres::IDC_REPORT_SUM_EDIT_PROGRAM)->IsWindowEnabled());
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_SUM_SCALE), CString("不缩小"));
        d.SetDlgItemText(vxres::IDC_REPORT_SUM_TEXT, kProgram);
        Press(d, vxres::IDC_REPORT_SUM_GENERATE);
        EXPECT_EQ(d.GetEditMode(), CBbConsolidateDlg::kSourceList);
        // The same edit control shows the program and then the source list, so the text is read
        // again after the mode has changed.
        const CString list = Text(d, vxres::IDC_REPORT_SUM_TEXT);
        EXPECT_NE(list.Find("/4/1\r\n"), -1) << list;
        EXPECT_NE(list.Find("/4/2\r\n"), -1) << list;
        // 一千倍 with two decimals.
        for (int i = 0; i < 3; ++i) d.m_scaleSpin.ClickArrow(TRUE);
        // Three steps lead from no reduction through 10 and 100 to 1000. With this scale the sum
        // is 123.456 + 1 = 124.456, which two decimals round to 124.46.
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_SUM_SCALE), CString("一千倍"));
        Press(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(prompts.messages.empty());  // every source read and of the target's size
    // Cleared first: 123456 / 1000 + 1000 / 1000; the text cell is left alone.
    EXPECT_EQ(dlg.GetResult().GetCells()[0], CString("124.46"));
    EXPECT_EQ(dlg.GetResult().GetCells()[1], CString("合计"));
    // The program and the settings go with the report.
    EXPECT_EQ(doc->Grid().sStyleText, CString("321\x1b") + CString(kProgram).Left(CString(kProgram).GetLength() - 2));
    // Storing the program and the settings counts as one change in the document.
    EXPECT_EQ(doc->m_core.m_nChanges[9], 1);
    // The run leaves its sums in the dialog's result. Layer 3, the child's own text, still has the
    // 5 from the set-up.
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(doc->Grid().arCellText[0], 3), CString("5"));  // untouched
}

TEST_F(ConsolidateDlgTest, SettingsAloneAreStoredWithTheDefaultProgramAndCancelAsks) {
    CQxbbDoc* doc = OpenDb(3, "1");
    ASSERT_NE(doc, nullptr);
    CBbConsolidateDlg dlg(doc);
    // The beep counter runs on across tests, so only the difference from this start value means
    // anything.
    const int beeps = vx::win::MessageBeepCount();
    Drive<CBbConsolidateDlg>([](CBbConsolidateDlg& d) {
        d.m_scaleSpin.ClickArrow(FALSE);  // below 不缩小: a beep, nothing else
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_SUM_SCALE), CString("不缩小"));
        d.m_decimalsSpin.ClickArrow(TRUE);
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_SUM_DECIMALS), CString("3"));
        Press(d, IDCANCEL);
    });
    // The answers are used in order: IDNO discards the change in this dialog, IDYES is left over
    // for the second one.
    prompts.messageAnswers = {IDNO, IDYES};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(Messages(), (std::vector<CString>{"汇总程序被改变，认可吗？"}));
    EXPECT_TRUE(doc->Grid().sStyleText.IsEmpty());

    // The refused change was not stored, so this dialog starts at two decimals again and one click
    // gives 3.
    CBbConsolidateDlg again(doc);
    Drive<CBbConsolidateDlg>([](CBbConsolidateDlg& d) {
        d.m_decimalsSpin.ClickArrow(TRUE);
        Press(d, IDCANCEL);
    });
    again.DoModal();
    // The settings come before the program: 0 for the untouched scale, 3 for the decimals, one
    // more digit and the escape character. The program therefore starts at byte 4.
    EXPECT_EQ(doc->Grid().sStyleText.Left(4), CString("031\x1b"));
    EXPECT_EQ(doc->Grid().sStyleText.Mid(4, 4), CString("开始"));
}

TEST_F(ConsolidateDlgTest, RefusalsKeepTheDialogOpen) {
    CQxbbDoc* mother = OpenDb(3);
    ASSERT_NE(mother, nullptr);
    CBbConsolidateDlg dlg(mother);
    Drive<CBbConsolidateDlg>([](CBbConsolidateDlg& d) {
        d.SetDlgItemText(vxres::IDC_REPORT_SUM_TEXT, "x 开始");
        Press(d, vxres::IDC_REPORT_SUM_GENERATE);  // text before any keyword
        Press(d, IDOK);                            // no sources
        // Back to the source list, so that the next text is read as a list and not as a program.
        Press(d, vxres::IDC_REPORT_SUM_EDIT_SOURCES);
        // With a source named, the run gets past the check for an empty list and reaches the check
        // of the target.
        d.SetDlgItemText(vxres::IDC_REPORT_SUM_TEXT, "x\\4\\1");
        Press(d, IDOK);  // a mother table is no target
        EXPECT_FALSE(d.IsEnded());
        d.EndDialog(IDCANCEL);
    });
    // The first three answers acknowledge the refusals. The IDNO is there for a further question
    // on closing, which is why only a minimum number of messages is required below.
    prompts.messageAnswers = {IDOK, IDOK, IDOK, IDNO};
    dlg.DoModal();
    const std::vector<CString> messages = Messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], CString("第1行错误：\n\n无先导词！"));
    EXPECT_EQ(messages[1], CString("无可汇总的报表！"));
    EXPECT_EQ(messages[2], CString("目标表号有误！"));
}

}  // namespace
