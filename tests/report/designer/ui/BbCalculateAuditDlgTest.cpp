// The calculation (834) and audit (838) dialogs on a report document opened
// from a report file, driven through their buttons.
#include "ReportDocFixture.h"
#include "platform/win/ListCtrl.h"
#include "report/designer/ui/BbAuditDlg.h"
#include "report/designer/ui/BbCalculateDlg.h"
#include "res/ReportResources.h"

namespace {

using reporttest::ReportDocFixture;

// Writes a small report file, opens it as a document and runs the calculation or audit dialog on
// it through the dialog's own WM_COMMAND handling. Each test hands its steps to Drive before it
// calls DoModal, because DoModal does not return until the dialog has ended. The steps read
// captions, hints and list rows between presses, and what the dialog keeps (texts, formulas) is
// read from the dialog object after it has closed. The state of the grid, such as its selection,
// has to be set before the dialog is constructed on the document.
class CalculateAuditDlgTest : public ReportDocFixture {
protected:
    // A report file whose cells (row after row) hold the mother text, fetch formula and audit formula given.
    CQxbbDoc* Report(int columns, int rows, std::vector<CString> cells) {
        // The by-value parameter is moved on, so cells must not be read after this line.
        vxtest::ReportFileContent content = Content(columns, rows, std::move(cells));
        content.numFormatFirst = 0;  // (0, 2): whole numbers show no decimals
        vxtest::WriteReportFile(dir.file("r.KVR"), content);
        return OpenFile(Path("r.KVR"));
    }
    static CString Text(CDialog& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }
    // The message is handled before SendMessage returns, so a check on the next line already sees
    // the effect of the press.
    static void Press(CDialog& d, int id) { d.SendMessage(WM_COMMAND, id, 0); }
};

TEST_F(CalculateAuditDlgTest, CalculationPausesOnAnErrorAndConfirmsOnlyAtTheEnd) {
    // The leading \x01 leaves the mother text empty and puts the rest in layer 1, the fetch
    // formula. The literals are split because a hex escape takes in every hex digit that follows:
    // "\x011.5" would not start with the character 1.
    CQxbbDoc* doc = Report(3, 1, {"\x01" "1.5", "\x01" "nofunc(1)", "\x01" "2*3"});
    ASSERT_NE(doc, nullptr);
    // Set for index 0 alone: the results 5 and 6 of the other two cells are still expected without
    // decimals.
    doc->Grid().arNumFormat[0] = {1, 2};
    CBbCalculateDlg dlg(doc);
    const CString title = "报表计算：" + Path("r.KVR");
    // The title is captured by value, since the steps run later, inside DoModal.
    Drive<CBbCalculateDlg>([title](CBbCalculateDlg& d) {
        EXPECT_EQ(d.GetWindowText(), title);
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_AREA), CString("全部：A1 至 C1"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_RUN), CString("&B.开始"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_CELL), CString("A1"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_FORMULA), CString("1.5"));
        Press(d, vxres::IDC_REPORT_CALC_PAUSE);
        EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_REPORT_CALC_PAUSE), static_cast<UINT>(BST_CHECKED));
        // A1 calculates without trouble, so with the pause on the run gets as far as the unknown
        // function in B1.
        Press(d, vxres::IDC_REPORT_CALC_RUN);
        // Stopped on B1 with the evaluator's message; the user corrects the formula and goes on.
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_CELL), CString("B1"));
        EXPECT_FALSE(Text(d, vxres::IDC_REPORT_CALC_HINT).IsEmpty());
        EXPECT_NE(Text(d, vxres::IDC_REPORT_CALC_HINT), CString("正确!"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_RUN), CString("&C.继续"));
        d.SetDlgItemText(vxres::IDC_REPORT_CALC_FORMULA, "1+4");
        Press(d, vxres::IDC_REPORT_CALC_RUN);
        // The remaining cells are done, and the one button has gone from start through continue to
        // confirm. The dialog stays open here, so the results can be looked at before they are
        // accepted.
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_RUN), CString("&S.确认"));
        EXPECT_FALSE(d.GetDlgItem(vxres::IDC_REPORT_CALC_NEXT)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(vxres::IDC_REPORT_CALC_FORMULA)->IsWindowEnabled());
        EXPECT_FALSE(d.IsEnded());
        Press(d, vxres::IDC_REPORT_CALC_RUN);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetTexts()[0], CString("1.5"));
    // Entry 1 comes from the formula typed during the pause, 1+4, and not from the nofunc(1) in
    // the file.
    EXPECT_EQ(dlg.GetTexts()[1], CString("5"));
    EXPECT_EQ(dlg.GetFormulas()[1], CString("1+4"));
    EXPECT_EQ(dlg.GetTexts()[2], CString("6"));
    // The dialog never touches the report.
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(doc->Grid().arCellText[1], 1), CString("nofunc(1)"));
}

TEST_F(CalculateAuditDlgTest, CalculationOfTheCurrentCellAndNextThroughTheRest) {
    CQxbbDoc* doc = Report(3, 3, {});
    ASSERT_NE(doc, nullptr);
    CQxbbData& g = doc->Grid();
    // Each cell's formula is its own index, so a result tells which cell was calculated. B3 is
    // column 1 of row 2 in three columns: 2 * 3 + 1 = 7.
    for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i) g.arCellText[i] = "\x01" + FormatString("%d", int(i));
    // Text selected inside B3: that cell alone.
    g.nSelMode = 1;
    g.nCurCol = 1;
    g.nCurRow = 2;
    CBbCalculateDlg one(doc);
    Drive<CBbCalculateDlg>([](CBbCalculateDlg& d) {
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_AREA), CString("单元格：B3"));
        Press(d, vxres::IDC_REPORT_CALC_RUN);
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_RESULT), CString("7"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_RUN), CString("&S.确认"));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(one.DoModal(), IDCANCEL);
    // 下一个 passes over the current cell.
    g.nSelMode = 0;
    // A new dialog is built after the selection mode changed; this one starts at A1 instead of B3.
    CBbCalculateDlg all(doc);
    Drive<CBbCalculateDlg>([](CBbCalculateDlg& d) {
        Press(d, vxres::IDC_REPORT_CALC_NEXT);
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_CELL), CString("B1"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CALC_HINT), CString("正确!"));
        d.EndDialog(IDCANCEL);
    });
    all.DoModal();
}

TEST_F(CalculateAuditDlgTest, AuditListsOneRowPerCellAndReplacesAResumedOne) {
    // Two \x01 characters leave the first two layers empty, so the text is the audit formula in
    // layer 2.
    CQxbbDoc* doc = Report(4, 1, {"\x01\x01" "0.6", "\x01\x01" "-1{合计相符}", "\x01\x01" "nofunc(1)", "\x01\x01" "2:0"});
    ASSERT_NE(doc, nullptr);
    CBbAuditDlg dlg(doc);
    Drive<CBbAuditDlg>([](CBbAuditDlg& d) {
        EXPECT_EQ(d.GetWindowText().Left(10), CString("报表审核："));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_AUDIT_AREA), CString("全部：A1 至 D1"));
        Press(d, vxres::IDC_REPORT_AUDIT_PAUSE);
        Press(d, vxres::IDC_REPORT_AUDIT_RUN);
        CListCtrl& list = d.m_list;
        // The run stopped on the error in C1, so D1 has not been audited yet and there are three
        // rows for A1 to C1.
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetItemText(0, 2), CString("错误!"));
        // The text in braces after the formula becomes the row's second column.
        EXPECT_EQ(list.GetItemText(1, 1), CString("合计相符"));
        EXPECT_EQ(list.GetItemText(1, 2), CString("正确!"));
        EXPECT_EQ(list.GetItemText(2, 0), CString("C1"));
        // Left counts bytes: the five double-byte characters of the prefix make 10.
        EXPECT_EQ(list.GetItemText(2, 2).Left(10), CString("公式错误："));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_AUDIT_RUN), CString("&C.继续"));
        // Going on audits C1 again: its row is replaced, the labelled D1 lists nothing.
        Press(d, vxres::IDC_REPORT_AUDIT_PAUSE);
        // With the pause released, the error that C1 gives again does not stop the run, and one
        // press reaches the end.
        Press(d, vxres::IDC_REPORT_AUDIT_RUN);
        EXPECT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_AUDIT_RUN), CString("&S.确认"));
        EXPECT_FALSE(d.GetDlgItem(vxres::IDC_REPORT_AUDIT_NEXT)->IsWindowEnabled());
        Press(d, vxres::IDC_REPORT_AUDIT_RUN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The formula comes back with its braces, although the list shows the label apart from the
    // result.
    EXPECT_EQ(dlg.GetFormulas()[1], CString("-1{合计相符}"));
}

}  // namespace
