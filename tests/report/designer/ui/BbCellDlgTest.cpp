// The row and column, alignment, size and number-format dialogs of a report,
// driven offscreen through their own operations with the message boxes
// answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/YearFileFixture.h"
#include "platform/win/Dialog.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "platform/win/WndBridge.h"
#include "report/designer/ui/BbAlignDlg.h"
#include "report/designer/ui/BbCellSizeDlg.h"
#include "report/designer/ui/BbNumberFormatDlg.h"
#include "report/designer/ui/BbRowColDlg.h"
#include "report/grid/QxbbData.h"
#include "res/ReportResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using namespace vxres;

// Drives the four cell dialogs of the report designer without a user: most steps set control texts
// and send WM_COMMAND, while the focus tests send real clicks and key presses to the widgets. Run
// queues the steps and opens the dialog; once it has closed, the test reads the answer from the
// dialog object and the message boxes from prompts. The grid limits and the current values are
// passed in before the dialog opens. The two focus helpers compare pictures of the controls, so
// they need a dialog that is shown and active.
class BbCellDlgTest : public ::testing::Test {
protected:
    // DoModal returns when the queued steps have ended the dialog, so each set of steps has to
    // close with an accepted OK or with EndDialog. The cast throws if the dialog that opens is not
    // a Dlg.
    template <typename Dlg>
    INT_PTR Run(Dlg& dlg, std::function<void(Dlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) { work(dynamic_cast<Dlg&>(d)); });
        return dlg.DoModal();
    }
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    static CString Text(CDialog& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }
    static BOOL Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
    // This sends the notification alone and leaves check marks as they are. For a check box or
    // radio button, the tests set the state first and then call Click so that the dialog reacts to
    // it.
    static void Click(CDialog& d, int id) { d.SendMessage(WM_COMMAND, id); }
    // The static_cast is unchecked, so id must be that of a spin control.
    static void Spin(CDialog& d, int id, BOOL up) { static_cast<CSpinButtonCtrl*>(d.GetDlgItem(id))->ClickArrow(up); }
    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }

    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
};

TEST_F(BbCellDlgTest, RowColumnInsertRefusesTooManyRowsThenAppends) {
    // The argument 1 opens the dialog for inserting; the delete test below passes 0.
    CBbRowColDlg dlg(1);
    // The total may reach 900 rows: 896 + 5 = 901 is refused below, 896 + 4 = 900 is accepted.
    dlg.m_nRows = 896;
    dlg.m_nColumns = 5;
    dlg.m_nCurRow = 0;
    dlg.m_nCurColumn = 1;
    ASSERT_EQ(Run<CBbRowColDlg>(dlg, [this](CBbRowColDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("行、栏操作"));
                  EXPECT_EQ(Text(d, IDC_BRC_ROW_LABEL), CString("行处开始增加"));
                  // Current row and column are counted from 0, the fields from 1 and from A: row 0
                  // shows as 1 and column 1 as B.
                  EXPECT_EQ(Text(d, IDC_BRC_START_ROW), CString("1"));
                  EXPECT_EQ(Text(d, IDC_BRC_START_COLUMN), CString("B"));
                  EXPECT_EQ(Text(d, IDC_BRC_ROWS), CString("0"));
                  vxtest::SaveScreenshot(d.GetWidget()->grab().toImage(), "report-row-column.png");
                  d.SetDlgItemText(IDC_BRC_ROWS, "5");
                  Click(d, IDOK);
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(FocusId(), IDC_BRC_ROWS);
                  ASSERT_EQ(prompts.messages.size(), 1u);
                  EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
                  EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
                  // Spins: the count stops at what the grid can take.
                  d.SetDlgItemText(IDC_BRC_ROWS, "3");
                  Spin(d, IDC_BRC_ROWS_SPIN, TRUE);
                  EXPECT_EQ(Text(d, IDC_BRC_ROWS), CString("4"));
                  // The beep counter runs on through the process, so its difference is compared
                  // and not its value.
                  const int beeps = vx::win::MessageBeepCount();
                  Spin(d, IDC_BRC_ROWS_SPIN, TRUE);
                  EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
                  EXPECT_EQ(Text(d, IDC_BRC_ROWS), CString("4"));
                  d.SetDlgItemText(IDC_BRC_START_ROW, "897");  // after the last row
                  Click(d, IDOK);
              }),
              IDOK);
    // The spin at its limit beeped and raised no message box, so the refused OK accounts for the
    // single entry.
    EXPECT_EQ(Messages(), (std::vector<CString>{"企图增加的行数太多！"}));
    // The typed 897 comes back counted from 0 as 896, which equals the number of rows: the four
    // new rows go after the last one.
    EXPECT_EQ(dlg.m_answer.startRow, 896);
    EXPECT_EQ(dlg.m_answer.startColumn, 1);
    EXPECT_EQ(dlg.m_answer.rows, 4);
}

// Typed as the keyboard gives it: to the control that has the focus.
void KeyToFocus(int qtKey, const QString& text = QString()) {
    CWnd* focus = CWnd::GetFocus();
    // A fatal assertion leaves this helper only; the caller's steps go on after it.
    ASSERT_NE(focus, nullptr);
    vxtest::PressKey(focus, qtKey, Qt::NoModifier, text);
}

// Return in a count, also after a click on its spin's arrows, is the dialog's Return: it moves
// on to the next field, and on 确定 confirms (the click on the arrows leaves the focus in the count).
TEST_F(BbCellDlgTest, ReturnInACountAfterItsSpinArrowsMovesOnAndConfirms) {
    CBbRowColDlg dlg(1);
    dlg.m_nRows = 10;
    dlg.m_nColumns = 5;
    ASSERT_EQ(Run<CBbRowColDlg>(dlg, [](CBbRowColDlg& d) {
                  // Keyboard focus belongs to the active window, so the dialog is activated before
                  // the first click.
                  d.GetWidget()->activateWindow();
                  CWnd* rows = d.GetDlgItem(IDC_BRC_ROWS);
                  vxtest::UserClick(rows, CPoint(4, 4));
                  ASSERT_EQ(FocusId(), IDC_BRC_ROWS);
                  // The field opens with "0". End and Backspace remove that digit, so that typing
                  // 2 gives "2" and not "02".
                  vxtest::PressKey(rows, Qt::Key_End);
                  vxtest::PressKey(rows, Qt::Key_Backspace);
                  vxtest::TypeText(rows, "2");
                  CWnd* spin = d.GetDlgItem(IDC_BRC_ROWS_SPIN);
                  // Half the width and 3 pixels from the top lies in the upper half of the
                  // control, where the up arrow is.
                  vxtest::UserClick(spin, CPoint(spin->GetWidget()->width() / 2, 3));  // the up arrow
                  EXPECT_EQ(Text(d, IDC_BRC_ROWS), CString("3"));
                  EXPECT_EQ(FocusId(), IDC_BRC_ROWS) << "the click on the spin's arrow took the focus";
                  KeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
                  EXPECT_EQ(FocusId(), IDC_BRC_COLUMNS);
                  KeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
                  EXPECT_EQ(FocusId(), IDOK);
                  KeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
                  EXPECT_TRUE(d.IsEnded());
                  // If Return failed to confirm, the dialog is ended here, as DoModal would
                  // otherwise not return and the test would hang.
                  if (!d.IsEnded()) d.EndDialog(IDCANCEL);
              }),
              IDOK);
    // The typed 2 and one step up make 3, so the value set by the arrow is the one confirmed.
    EXPECT_EQ(dlg.m_answer.rows, 3);
}

// What a control shows of having the focus: its picture with the focus against its picture
// without. A line edit marks the focus on its frame (the outer pixels, so that its selected
// text does not count); buttons, check and radio boxes inside.
bool ShowsFocusMark(const QImage& focused, const QImage& plain, bool frameOnly) {
    // Pictures of different size count as different at once; the loop below needs equal sizes, as
    // it reads the same x and y in both.
    if (focused.size() != plain.size()) return true;
    const int ring = 3;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            // The frame is a band 3 pixels wide along each side: in a picture 100 wide, x from 0
            // to 2 and from 97 to 99 belong to it.
            const bool onFrame = x < ring || y < ring || x >= focused.width() - ring || y >= focused.height() - ring;
            // With frameOnly set, a difference inside the band's inner edge is passed over;
            // without it, one differing pixel anywhere is enough.
            if ((onFrame || !frameOnly) && focused.pixel(x, y) != plain.pixel(x, y)) return true;
        }
    return false;
}

// Walks a dialog by Return from its first control up to 确定: after each Return the control
// that has the focus shows it, the one it came from shows it no longer, and 确定 with the
// focus looks otherwise than 确定 as the default button alone.
void ExpectReturnShowsTheFocus(CDialog& d, const char* shots) {
    // This is a free function, so it cannot use the fixture's protected helper of the same name.
    const auto FocusId = [] {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    };
    QWidget* top = d.GetWidget();
    top->activateWindow();
    vx::win::WaitUntilExposed(top);
    // Activation comes through events from the window system, so they are processed until it has
    // happened. The limit of 100 rounds keeps the test from waiting forever.
    for (int i = 0; i < 100 && QApplication::activeWindow() != top; ++i) vxtest::ProcessEvents();
    vxtest::ProcessEvents();
    // Each call grabs the control as it looks at that moment, so the place of a call among the key
    // presses decides which state it shows.
    const auto picture = [&](int id) { return d.GetDlgItem(id)->GetWidget()->grab().toImage(); };
    const auto frameOnly = [&](int id) {
        const QWidget* w = d.GetDlgItem(id)->GetWidget();
        return w->inherits("QLineEdit");
    };
    // Taken while the focus is still on another control, as this is the picture the focused button
    // is compared with at the end.
    const QImage okAlone = d.GetDlgItem(IDOK)->GetWidget()->grab().toImage();
    int from = FocusId();
    ASSERT_NE(from, 0);
    QImage fromFocused = picture(from);
    // Ends on the OK button; the limit of 10 steps stops a walk that goes round without reaching
    // it.
    for (int step = 0; step < 10 && from != IDOK; ++step) {
        // The lambda is called on the spot, so the picture is taken before the key press below. It
        // assumes that Return moves to the next control in tab order, and must therefore show the
        // same control that has the focus afterwards.
        const QImage toPlain = [&] {
            // The next control's picture before the Return reaches it.
            CWnd* next = d.GetNextDlgTabItem(CWnd::GetFocus(), FALSE);
            return next ? next->GetWidget()->grab().toImage() : QImage();
        }();
        KeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
        vxtest::ProcessEvents();
        const int to = FocusId();
        // Stops the walk when the focus stays put, since the pictures would then compare a control
        // with itself.
        ASSERT_NE(to, from) << "Return did not move on from " << from;
        SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
        vxtest::SaveScreenshot(top->grab().toImage(), std::string(shots) + "-" + std::to_string(step) + ".png");
        // Two comparisons make one step: the new control must differ from its picture without the
        // focus, and the old one must differ from its picture with it.
        EXPECT_TRUE(ShowsFocusMark(picture(to), toPlain, frameOnly(to))) << "the focused control shows no mark";
        EXPECT_TRUE(ShowsFocusMark(fromFocused, picture(from), frameOnly(from))) << "the mark stayed behind";
        from = to;
        // This control is the one the next step leaves, so its focused picture is kept now, before
        // the focus moves on.
        fromFocused = picture(to);
    }
    // Also catches a walk that used up its 10 steps without arriving at OK.
    ASSERT_EQ(from, IDOK);
    EXPECT_TRUE(ShowsFocusMark(picture(IDOK), okAlone, false)) << "the OK button looks the same with and without the focus";
}

TEST_F(BbCellDlgTest, AfterEachReturnTheFocusedControlShowsItsMark) {
    CBbRowColDlg rows(1);
    rows.m_nRows = 10;
    rows.m_nColumns = 5;
    Run<CBbRowColDlg>(rows, [](CBbRowColDlg& d) {
        ExpectReturnShowsTheFocus(d, "report-row-column-focus");
        // The walk stops with the focus on OK and does not press it, so the dialog has to be ended
        // here.
        d.EndDialog(IDCANCEL);
    });
    CBbNumberFormatDlg format(2, 2, TRUE);
    Run<CBbNumberFormatDlg>(format, [](CBbNumberFormatDlg& d) {
        ExpectReturnShowsTheFocus(d, "report-number-format-focus");
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(BbCellDlgTest, RowColumnDeleteAndLettersWhereNumbersBelong) {
    CBbRowColDlg dlg(0);
    dlg.m_nRows = 10;
    dlg.m_nColumns = 5;
    // Column 4 is E, the last of the five, so one column at most can be deleted from there: 3 is
    // refused and 1 passes.
    dlg.m_nCurColumn = 4;
    Run<CBbRowColDlg>(dlg, [this](CBbRowColDlg& d) {
        EXPECT_EQ(Text(d, IDC_BRC_COLUMN_LABEL), CString("栏处开始删除"));
        d.SetDlgItemText(IDC_BRC_COLUMNS, "3");
        Click(d, IDOK);
        EXPECT_EQ(FocusId(), IDC_BRC_COLUMNS);
        // The column count is corrected together with the bad start row, so that the second OK
        // fails on the row alone.
        d.SetDlgItemText(IDC_BRC_COLUMNS, "1");
        d.SetDlgItemText(IDC_BRC_START_ROW, "x");
        Click(d, IDOK);
        EXPECT_EQ(FocusId(), IDC_BRC_START_ROW);
        EXPECT_FALSE(d.IsEnded());
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(Messages(), (std::vector<CString>{"企图删除的栏数太多！", "开始行不合理！"}));
}

TEST_F(BbCellDlgTest, AlignmentLeavesAMixedComponentUntouched) {
    CBbAlignDlg dlg;
    dlg.m_nHorizontal = 0;
    dlg.m_bSameHorizontal = FALSE;  // left and centre mixed
    dlg.m_nVertical = 2;
    ASSERT_EQ(Run<CBbAlignDlg>(dlg, [](CBbAlignDlg& d) {
                  // The 0 in m_nHorizontal must not select the left button, as the cells do not
                  // share it.
                  for (int id = IDC_BAL_LEFT; id <= IDC_BAL_ACROSS_DISTRIBUTED; ++id)
                      EXPECT_FALSE(d.IsDlgButtonChecked(id)) << id;
                  // The vertical buttons have consecutive ids, so value 2 is the button two after
                  // the first.
                  EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BAL_VERT_CENTRE + 2));
                  EXPECT_TRUE(Enabled(d, IDC_BAL_VERT_ACROSS));
                  vxtest::SaveScreenshot(d.GetWidget()->grab().toImage(), "report-align.png");
                  Click(d, IDOK);
              }),
              IDOK);
    // A group without a selected button is reported as not to be applied, so the cells keep their
    // different alignments. The vertical group has one and is applied even though the user left it
    // unchanged.
    EXPECT_FALSE(dlg.m_bApplyHorizontal);
    EXPECT_TRUE(dlg.m_bApplyVertical);
    EXPECT_EQ(dlg.m_nVertical, 2);

    // Several areas: nothing across columns or rows; a chosen radio is applied.
    CBbAlignDlg multi;
    multi.m_bMultiArea = TRUE;
    multi.m_bSameHorizontal = FALSE;
    ASSERT_EQ(Run<CBbAlignDlg>(multi, [](CBbAlignDlg& d) {
                  // The buttons from offset 4 on spread text across cells, which several separate
                  // areas do not allow.
                  for (int id = IDC_BAL_LEFT + 4; id <= IDC_BAL_ACROSS_DISTRIBUTED; ++id) EXPECT_FALSE(Enabled(d, id));
                  EXPECT_FALSE(Enabled(d, IDC_BAL_VERT_ACROSS));
                  // Selects the button and clears the rest of the range. It is the third in the
                  // group, so the value that comes back is 2.
                  d.CheckRadioButton(IDC_BAL_LEFT, IDC_BAL_ACROSS_DISTRIBUTED, IDC_BAL_LEFT + 2);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(multi.m_bApplyHorizontal);
    EXPECT_EQ(multi.m_nHorizontal, 2);
}

TEST_F(BbCellDlgTest, CellSizeWithMixedWidthsAppliesTheHeightOnly) {
    CQxbbData g;
    g.nRowNum = 4;
    g.nColNum = 3;
    // A hundred units make a centimetre: the heights add up to 2000, shown as 20.0, and the widths
    // to 950, shown as 9.5.
    for (int h : {500, 500, 600, 400}) g.arRowHeight.Add(h);
    for (int w : {300, 350, 300}) g.arColWidth.Add(w);
    CBbCellSizeDlg dlg;
    // The block covers columns 0 to 1 and rows 1 to 2. The widths there are 300 and 350, which is
    // why the flag for a shared width is FALSE.
    dlg.SetGrid(g, CQxbbData::Area{0, 1, 1, 2}, 300, 500, FALSE, TRUE);
    ASSERT_EQ(Run<CBbCellSizeDlg>(dlg, [this](CBbCellSizeDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("行高列宽设置"));
                  EXPECT_EQ(Text(d, IDC_BCS_ROWS_LABEL), CString("4 行"));
                  EXPECT_EQ(Text(d, IDC_BCS_COLUMNS_LABEL), CString("3 栏"));
                  EXPECT_EQ(Text(d, IDC_BCS_HEIGHT_SUM), CString("20.0厘米"));
                  EXPECT_EQ(Text(d, IDC_BCS_WIDTH_SUM), CString("9.5厘米"));
                  EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BCS_KEEP_WIDTH));
                  EXPECT_FALSE(Enabled(d, IDC_BCS_WIDTH));
                  EXPECT_FALSE(Enabled(d, IDC_BCS_START_COLUMN_SPIN));
                  // Without a shared width the field shows 20.0 instead of the 30.0 that the
                  // passed 300 would give.
                  EXPECT_EQ(Text(d, IDC_BCS_WIDTH), CString("20.0"));
                  EXPECT_EQ(Text(d, IDC_BCS_START_COLUMN), CString(""));
                  EXPECT_EQ(Text(d, IDC_BCS_START_ROW), CString("2"));
                  // The edit fields count in tenths of the sums' unit: 500 is 50.0 here, while
                  // 2000 is 20.0 centimetres above.
                  EXPECT_EQ(Text(d, IDC_BCS_HEIGHT), CString("50.0"));
                  vxtest::SaveScreenshot(d.GetWidget()->grab().toImage(), "report-cell-size.png");
                  // Letters for the height: its message, the dialog stays.
                  d.SetDlgItemText(IDC_BCS_HEIGHT, "abc");
                  Click(d, IDOK);
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(FocusId(), IDC_BCS_HEIGHT);
                  // One step of the spin is 0.1, so 199.9 goes to 200.0. That is the upper limit,
                  // and the next step beeps.
                  d.SetDlgItemText(IDC_BCS_HEIGHT, "199.9");
                  Spin(d, IDC_BCS_HEIGHT_SPIN, TRUE);
                  EXPECT_EQ(Text(d, IDC_BCS_HEIGHT), CString("200.0"));
                  const int beeps = vx::win::MessageBeepCount();
                  Spin(d, IDC_BCS_HEIGHT_SPIN, TRUE);
                  EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
                  // The column group comes back with the values at opening, and goes again.
                  Click(d, IDC_BCS_KEEP_WIDTH);
                  // The mark is cleared first and the notification sent after it, because the
                  // dialog reads the box when it handles the click.
                  d.CheckDlgButton(IDC_BCS_KEEP_WIDTH, 0);
                  Click(d, IDC_BCS_KEEP_WIDTH);
                  EXPECT_TRUE(Enabled(d, IDC_BCS_WIDTH));
                  // The right edge of the block, column 1, shown as a letter.
                  EXPECT_EQ(Text(d, IDC_BCS_END_COLUMN), CString("B"));
                  d.CheckDlgButton(IDC_BCS_KEEP_WIDTH, 1);
                  Click(d, IDC_BCS_KEEP_WIDTH);
                  EXPECT_FALSE(Enabled(d, IDC_BCS_WIDTH));
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Messages(), (std::vector<CString>{"行高不合理！"}));
    // No icon bits are set: this message box is plain, unlike the warning of the row and column
    // dialog.
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, 0u);
    EXPECT_TRUE(dlg.m_answer.applyHeight);
    // The box to keep the widths was ticked again before OK, so the width is left out even though
    // its group had been enabled meanwhile.
    EXPECT_FALSE(dlg.m_answer.applyWidth);
    // The field's 200.0 in the grid's units: 200.0 * 10 = 2000.
    EXPECT_EQ(dlg.m_answer.height, 2000);
    EXPECT_EQ(dlg.Block().top, 1);
    EXPECT_EQ(dlg.Block().bottom, 2);
}

TEST_F(BbCellDlgTest, NumberFormatSpinsPreviewAndKinds) {
    // The arguments are the fewest and the most decimals, and whether the selected cells share
    // that format.
    CBbNumberFormatDlg dlg(2, 2, TRUE);
    ASSERT_EQ(Run<CBbNumberFormatDlg>(dlg, [](CBbNumberFormatDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("Vexlor软件"));
                  EXPECT_EQ(Text(d, IDC_BNF_MIN), CString("2 位小数"));
                  EXPECT_FALSE(d.IsDlgButtonChecked(IDC_BNF_KEEP));
                  const int beeps = vx::win::MessageBeepCount();
                  // Both limits are 2, so the minimum has no room to rise: it beeps until the
                  // maximum has been raised.
                  Spin(d, IDC_BNF_MIN_SPIN, TRUE);  // not above the maximum
                  EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
                  Spin(d, IDC_BNF_MAX_SPIN, TRUE);
                  Spin(d, IDC_BNF_MAX_SPIN, TRUE);
                  EXPECT_EQ(Text(d, IDC_BNF_MAX), CString("4 位小数"));
                  ASSERT_EQ(d.PreviewLines().size(), 5u);
                  // With two to four decimals, neither 123.12 nor 123.1234 needs padding or
                  // rounding, so both appear unchanged.
                  EXPECT_EQ(d.PreviewLines()[1], CString("123.12 --> 123.12"));
                  EXPECT_EQ(d.PreviewLines()[3], CString("123.1234 --> 123.1234"));
                  vxtest::SaveScreenshot(d.GetWidget()->grab().toImage(), "report-number-format.png");
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(dlg.GetFormat(), (CQxbbData::Pair{2, 4}));

    // A text cell opens as text; not shared: kept as it was unless the box is cleared.
    CBbNumberFormatDlg text(-1, 0, FALSE);
    ASSERT_EQ(Run<CBbNumberFormatDlg>(text, [](CBbNumberFormatDlg& d) {
                  EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BNF_TEXT));
                  EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BNF_KEEP));
                  EXPECT_FALSE(Enabled(d, IDC_BNF_MIN_SPIN));
                  EXPECT_EQ(Text(d, IDC_BNF_MIN), CString(""));
                  // Clearing the box brings the number of decimals back into view, but the spin
                  // stays disabled as long as the text kind is selected.
                  d.CheckDlgButton(IDC_BNF_KEEP, 0);
                  Click(d, IDC_BNF_KEEP);
                  EXPECT_EQ(Text(d, IDC_BNF_MIN), CString("0 位小数"));
                  EXPECT_FALSE(Enabled(d, IDC_BNF_MIN_SPIN));  // text kind
                  d.CheckRadioButton(IDC_BNF_NUMBER, IDC_BNF_TEXT, IDC_BNF_NUMBER);
                  // Choosing the number kind is what enables the spin; the box was already
                  // cleared.
                  Click(d, IDC_BNF_NUMBER);
                  EXPECT_TRUE(Enabled(d, IDC_BNF_MIN_SPIN));
                  d.CheckRadioButton(IDC_BNF_NUMBER, IDC_BNF_TEXT, IDC_BNF_TEXT);
                  Click(d, IDOK);
              }),
              IDOK);
    // Going back to text restores the pair the dialog was opened with; -1 as the minimum marks a
    // text format.
    EXPECT_EQ(text.GetFormat(), (CQxbbData::Pair{-1, 0}));
}

}  // namespace
