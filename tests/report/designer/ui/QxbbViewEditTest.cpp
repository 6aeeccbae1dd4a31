// The report view's current cell, caret, keys, typing, the cell formula
// dialog and the help keyword, offscreen, through the view's own handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include <algorithm>
#include <map>
#include <string>

#include "core/util/ClipboardText.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DC.h"
#include "platform/win/System.h"
#include "platform/win/WinApp.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/ReportWalk.h"
#include "report/designer/ui/BbFormulaDlg.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ReportViewResources.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// Each test loads a freshly written report into a document, shows it in a view and sends that view
// keys, characters or commands. The document's grid is the shared state: it holds the cell texts,
// the current cell, the caret and the selection, so tests set it up directly and read the results
// back from it. Make must come first, because Cell and Place work on the loaded grid. The undo
// list in the document core shows whether an edit was recorded and as what kind of step. Dialogs
// and message boxes are answered or gathered through prompts.
class QxbbViewEditTest : public ::testing::Test {
protected:
    // A report of the size, every column 300 and row 100 (0.1 mm), shown 800 x 500.
    void Make(int columns, int rows, CSize size = CSize(800, 500)) {
        vxtest::ReportFileContent content;
        content.columns = columns;
        content.rows = rows;
        const std::string file = dir.file("v.KVR");
        vxtest::WriteReportFile(file, content);
        ASSERT_TRUE(doc.Grid().LoadFile(CString(file.c_str()), FALSE));
        CQxbbData& g = doc.Grid();
        // The file's own sizes are replaced before the view is shown, so the expected positions do
        // not depend on what the report writer stores.
        for (INT_PTR i = 0; i < g.arColWidth.GetSize(); ++i) g.arColWidth[i] = 300;
        for (INT_PTR i = 0; i < g.arRowHeight.GetSize(); ++i) g.arRowHeight[i] = 100;
        g.nCurCol = g.nCurRow = 0;
        g.nCaretPos = g.nEditFirst = g.nSelMode = 0;
        // The document is a member of the fixture, so it must not delete itself when its last view
        // leaves it.
        doc.m_bAutoDelete = FALSE;
        vxtest::ShowDocumentView(host, view, doc, size);
        view.SetFocus();
        vxtest::ProcessEvents();
    }
    // Cells lie row after row: with 3 columns, column 1 of row 2 is entry 2 * 3 + 1 = 7. The
    // reference writes straight into the grid, so a text set this way leaves no undo step.
    CString& Cell(int column, int row) {
        return doc.Grid().arCellText[static_cast<INT_PTR>(row) * doc.Grid().nColNum + column];
    }
    // The caret goes into the grid first because SetCurrentCell takes no caret. It is a byte
    // offset into the text without its codes, so a double-byte character counts as 2.
    void Place(int column, int row, int caret) {
        doc.Grid().nCaretPos = caret;
        view.SetCurrentCell(column, row, FALSE, 0);
    }
    // A key as the user presses it, so that the modifiers are those of the event.
    void Key(UINT vk, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A key missing from this table makes at() throw, so a test that uses a new key has to add
        // it here.
        static const std::map<UINT, int> keys = {
            {VK_BACK, Qt::Key_Backspace}, {VK_DELETE, Qt::Key_Delete}, {VK_TAB, Qt::Key_Tab},
            {VK_RETURN, Qt::Key_Return},  {VK_ESCAPE, Qt::Key_Escape}, {VK_PRIOR, Qt::Key_PageUp},
            {VK_NEXT, Qt::Key_PageDown},  {VK_END, Qt::Key_End},       {VK_HOME, Qt::Key_Home},
            {VK_LEFT, Qt::Key_Left},      {VK_UP, Qt::Key_Up},         {VK_RIGHT, Qt::Key_Right},
            {VK_DOWN, Qt::Key_Down}};
        vxtest::PressKey(&view, keys.at(vk), mods);
    }
    // The view's window is destroyed and the view taken off the document while both objects still
    // exist. The handle checks cover a test that stopped before its windows were created.
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }

    // Members are destroyed in reverse order, so the temporary folder outlives the document and
    // the view.
    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    CQxbbDoc doc;
    CWnd host;
    CQxbbView view;
};

TEST_F(QxbbViewEditTest, ADoubleByteCharacterArrivesWholeAfterItsSecondByte) {
    Make(3, 3);
    Cell(0, 0) = "ab";
    Place(0, 0, 2);
    // 0xD6 0xD0 is one character in code page 936. The first byte alone changes nothing in the
    // cell; it is held until the second arrives.
    view.OnChar(0xD6, 1, 0);
    EXPECT_EQ(Cell(0, 0), CString("ab"));
    view.OnChar(0xD0, 1, 0);
    EXPECT_EQ(Cell(0, 0), CString("ab中"));
    // The caret moves by bytes: 2 for "ab" and 2 for the new character.
    EXPECT_EQ(doc.Grid().nCaretPos, 4);
    // Typing goes on in the same undo step; control characters are not typed.
    vxtest::TypeText(&view, "x");
    view.OnChar(7, 1, 0);
    EXPECT_EQ(Cell(0, 0), CString("ab中x"));
    ASSERT_EQ(doc.m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc.m_core.m_undo[0].kind, CQxbbDocCore::kTyping);
    // The step keeps the text from before the first typed character, so one undo takes back the
    // whole run.
    EXPECT_EQ(doc.m_core.m_undo[0].text, CString("ab"));
    // A navigation key closes the typing step.
    Key(VK_LEFT);
    // The same entry changes from kTyping to kCellText, which marks the run as finished.
    EXPECT_EQ(doc.m_core.m_undo[0].kind, CQxbbDocCore::kCellText);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(QxbbViewEditTest, AnInputMethodCommitIsTypedAtTheCaret) {
    Make(2, 2);
    Cell(1, 1) = "ab";
    Place(1, 1, 1);
    vxtest::CommitInput(&view, QStringLiteral(u"报表"), QString());
    EXPECT_EQ(Cell(1, 1), CString("a报表b"));
    // Two characters of two bytes each move the caret from 1 to 5, and the whole commit is one
    // undo step.
    EXPECT_EQ(doc.Grid().nCaretPos, 5);
    EXPECT_EQ(doc.m_core.m_undo.size(), 1u);
}

TEST_F(QxbbViewEditTest, TypingOverACellRangeOnlyCollapsesIt) {
    Make(3, 3);
    Place(1, 1, 0);
    doc.Grid().nSelMode = 2;
    // The range covers the full 3 by 3 grid, while the current cell stays in the middle at 1, 1.
    // The typed character is dropped and the range shrinks to that cell.
    doc.Grid().rcSel = {0, 0, 2, 2};
    view.OnChar('x', 1, 0);
    EXPECT_EQ(doc.Grid().nSelMode, 0);
    EXPECT_EQ(doc.Grid().rcSel, (CQxbbData::Area{1, 1, 1, 1}));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(Cell(c, r).IsEmpty());
    EXPECT_TRUE(doc.m_core.m_undo.empty());
}

// A block copied without its final line end (as many programs put it on the clipboard) keeps its
// last line: three lines paste into three rows, and the view draws them.
TEST_F(QxbbViewEditTest, APastedBlockWithoutAFinalLineEndKeepsItsLastLine) {
    // With 4 rows and the paste starting at row 1, the three lines just fit and the last one lands
    // in the last row.
    Make(3, 4);
    Place(0, 1, 0);
    ASSERT_TRUE(SetClipboardText("a\tb\r\nc\td\r\ne\tf", CF_TEXT, &view));
    view.SendMessage(WM_COMMAND, CBbEditCommands::kPaste, 0);
    EXPECT_EQ(Cell(0, 1) + Cell(1, 1) + Cell(0, 2) + Cell(1, 2) + Cell(0, 3) + Cell(1, 3), CString("abcdef"));
    QImage image(800, 500, QImage::Format_RGB32);
    CDC dc;
    // The drawing is recorded so that the texts can be looked up by content. They are taken out of
    // the recording before the DC is deleted.
    dc.BeginImage(&image);
    dc.StartRecording();
    view.OnDraw(&dc);
    const std::vector<std::string> drawn = vxtest::DrawnTexts(dc.GetRecording());
    dc.DeleteDC();
    for (const char* text : {"a", "c", "e", "f"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
    // One step takes the whole block back.
    ASSERT_TRUE(doc.m_core.UndoRedo(TRUE));
    EXPECT_TRUE(Cell(0, 3).IsEmpty());
}

// A text with a character that code page 936 does not hold pastes nothing (never a "?" in its
// place), with a beep and a word.
TEST_F(QxbbViewEditTest, APasteWithACharacterOutsideTheCodePageIsRefusedWhole) {
    Make(2, 2);
    Cell(0, 0) = "ab";
    Place(0, 0, 1);
    // This local object hides the fixture's member of the same name, and the message checked below
    // is read from it.
    vxtest::TestPrompts prompts;
    // The text is set through Qt as Unicode, because as CF_TEXT bytes the Korean character could
    // not reach the clipboard intact.
    QApplication::clipboard()->setText(QString::fromUtf8(u8"x\uD55Cy\tz"));
    // The counter is compared with its value before the paste, since earlier code may have beeped
    // too.
    const int beeps = vx::win::MessageBeepCount();
    view.SendMessage(WM_COMMAND, CBbEditCommands::kPaste, 0);
    // The separators show which cell holds what, so a partial paste into a neighbouring cell would
    // be seen as well.
    EXPECT_EQ(Cell(0, 0) + "|" + Cell(1, 0) + "|" + Cell(0, 1) + "|" + Cell(1, 1), CString("ab|||"));
    EXPECT_TRUE(doc.m_core.m_undo.empty());
    EXPECT_GT(vx::win::MessageBeepCount(), beeps);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              CString("粘贴的内容有汉字编码（代码页 936）以外的字符（U+D55C），不能保存，没有粘贴。"));
}

TEST_F(QxbbViewEditTest, TypingReplacesSelectedCharacters) {
    Make(2, 2);
    Cell(0, 0) = "\x1bGab中cd";
    Place(0, 0, 1);
    doc.Grid().nSelMode = 1;
    doc.Grid().nTextSelAnchor = 1;
    // Offsets skip the leading code: a is 0, b is 1, the double-byte character takes 2 and 3, c is
    // 4 and d is 5. The selection from 1 to 5 therefore covers b to c, and typing X leaves "aXd".
    doc.Grid().nTextSelEnd = 5;
    view.OnChar('X', 1, 0);
    EXPECT_EQ(Cell(0, 0), CString("\x1bGaXd"));
    EXPECT_EQ(doc.Grid().nSelMode, 0);
}

TEST_F(QxbbViewEditTest, LeftAndRightStepInsideTheTextThenAcrossColumns) {
    Make(4, 2);
    Cell(1, 0) = "a中";
    Cell(2, 0) = "x";
    Place(1, 0, 0);
    Key(VK_RIGHT);
    EXPECT_EQ(doc.Grid().nCaretPos, 1);
    Key(VK_RIGHT);  // over the double-byte character at once
    EXPECT_EQ(doc.Grid().nCaretPos, 3);
    EXPECT_EQ(doc.Grid().nCurCol, 1);
    Key(VK_RIGHT);  // at the end: the next column, the caret cut to its text
    EXPECT_EQ(doc.Grid().nCurCol, 2);
    EXPECT_EQ(doc.Grid().nCaretPos, 1);
    Key(VK_LEFT);
    EXPECT_EQ(doc.Grid().nCaretPos, 0);
    Key(VK_LEFT);  // at 0: the previous column
    EXPECT_EQ(doc.Grid().nCurCol, 1);
    // A column of no width is skipped both ways.
    doc.Grid().arColWidth[2] = 1;
    Place(1, 0, 3);
    Key(VK_TAB);
    EXPECT_EQ(doc.Grid().nCurCol, 3);
    EXPECT_EQ(doc.Grid().nCaretPos, 0);  // beyond the empty text: back to its end
    doc.Grid().nCaretPos = 0;
    Key(VK_LEFT);
    EXPECT_EQ(doc.Grid().nCurCol, 1);
}

TEST_F(QxbbViewEditTest, DownSkipsRowsOfNoHeightAndCtrlDownStopsOnTheLastShownRow) {
    Make(2, 6);
    doc.Grid().arRowHeight[1] = 0;
    doc.Grid().arRowHeight[2] = 2;  // truncates to no pixel
    doc.Grid().arRowHeight[5] = 0;
    Place(0, 0, 0);
    Key(VK_DOWN);
    EXPECT_EQ(doc.Grid().nCurRow, 3);
    Key(VK_UP);
    EXPECT_EQ(doc.Grid().nCurRow, 0);
    // Row 5 has no height, so the last row that can be reached is 4.
    Key(VK_DOWN, Qt::ControlModifier);
    EXPECT_EQ(doc.Grid().nCurRow, 4);
    Key(VK_DOWN);  // nothing below of any height
    EXPECT_EQ(doc.Grid().nCurRow, 4);
    // Shift+Up extends a range from the current cell.
    Key(VK_UP, Qt::ShiftModifier);
    EXPECT_EQ(doc.Grid().nSelMode, 2);
    // The range is not sorted: the first corner stays at the current cell in row 4 and the second
    // moves up to row 3. Code that reads rcSel must accept a bottom smaller than its top.
    EXPECT_EQ(doc.Grid().rcSel, (CQxbbData::Area{0, 4, 0, 3}));
    EXPECT_EQ(doc.Grid().nCurRow, 4);
    Key(VK_HOME, Qt::ControlModifier);
    EXPECT_EQ(doc.Grid().nSelMode, 0);
    EXPECT_EQ(doc.Grid().nCurRow, 0);
    EXPECT_EQ(doc.Grid().nCurCol, 0);
}

TEST_F(QxbbViewEditTest, HomeEndAndPageKeys) {
    Make(2, 60);
    // The code from \x1b to \x1c takes no caret positions, so End stops at 3. The literal is split
    // because "abc" would otherwise be read as more hex digits of \x1c.
    Cell(0, 0) = "\x1bP20\x1c" "abc";
    Place(0, 0, 1);
    Key(VK_END);
    EXPECT_EQ(doc.Grid().nCaretPos, 3);
    Key(VK_HOME, Qt::ShiftModifier);
    EXPECT_EQ(doc.Grid().nSelMode, 1);
    // The anchor stays where the selection began and the end follows the caret, so the end may be
    // smaller than the anchor.
    EXPECT_EQ(doc.Grid().nTextSelAnchor, 3);
    EXPECT_EQ(doc.Grid().nTextSelEnd, 0);
    Key(VK_NEXT);
    // About a dozen rows of 37 pixels fit into the 500 pixel view, so a page goes well past row 5,
    // and the 60 rows force it to scroll.
    EXPECT_GT(doc.Grid().nCurRow, 5);
    EXPECT_GT(view.m_nFirstRow, 0);
    EXPECT_EQ(doc.Grid().nSelMode, 0);
    Key(VK_PRIOR);
    EXPECT_EQ(view.m_nFirstRow, 0);
}

TEST_F(QxbbViewEditTest, DeleteAndBackspaceRemoveWholeCharactersAsOneStepEach) {
    Make(2, 2);
    Cell(0, 0) = "a中b";
    Place(0, 0, 3);
    Key(VK_BACK);
    EXPECT_EQ(Cell(0, 0), CString("ab"));
    EXPECT_EQ(doc.Grid().nCaretPos, 1);
    ASSERT_EQ(doc.m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc.m_core.m_undo[0].kind, CQxbbDocCore::kCellText);
    EXPECT_EQ(doc.m_core.m_undo[0].text, CString("a中b"));
    // The step also keeps the caret from before the edit, here 3, behind the two-byte character
    // that Backspace removes.
    EXPECT_EQ(doc.m_core.m_undo[0].caret, 3);
    Key(VK_DELETE);
    EXPECT_EQ(Cell(0, 0), CString("a"));
    Key(VK_DELETE);  // nothing after the caret: no step
    // The two steps are the Backspace and the first Delete.
    EXPECT_EQ(doc.m_core.m_undo.size(), 2u);
    // A range loses the edited layer of its cells, as one step.
    Cell(1, 1) = "x\x01" "sum(A1)";
    doc.Grid().nSelMode = 2;
    doc.Grid().rcSel = {0, 0, 1, 1};
    Key(VK_DELETE);
    EXPECT_TRUE(Cell(0, 0).IsEmpty());
    EXPECT_EQ(CQxbbDocCore::GetCellLayer(Cell(1, 1), 1, FALSE), CString("sum(A1)"));
    EXPECT_EQ(doc.m_core.m_undo.back().kind, CQxbbDocCore::kCellBlock);
    ASSERT_TRUE(doc.m_core.UndoRedo(TRUE));
    EXPECT_EQ(Cell(0, 0), CString("a"));
}

TEST_F(QxbbViewEditTest, AReadOnlyReportShowsTheCellButTakesNoInput) {
    // The flag is set before the view is shown, so the view is read-only from the start. Cell
    // still writes, since it goes past the view.
    doc.m_core.m_bReadOnly = TRUE;
    Make(2, 2);
    Cell(0, 0) = "ab";
    Place(0, 0, 2);
    view.OnChar('x', 1, 0);
    Key(VK_BACK);
    Key(VK_DELETE);
    EXPECT_EQ(Cell(0, 0), CString("ab"));
    EXPECT_FALSE(view.IsCaretVisible());
    Key(VK_RIGHT);  // still navigates
    EXPECT_EQ(doc.Grid().nCurCol, 1);
    struct EnableProbe : CCmdUI {
        // Starting at TRUE means that a FALSE at the end can only come from the update handler.
        BOOL enabled = TRUE;
        void Enable(BOOL bOn) override { enabled = bOn; }
    } ui;
    ui.m_nID = CQxbbView::kCmdEditCellText;
    view.OnUpdateEditCellText(&ui);
    EXPECT_FALSE(ui.enabled);
}

TEST_F(QxbbViewEditTest, TheEditDisplayScrollsToKeepTheCaretInTheCell) {
    Make(2, 2);
    Cell(0, 0) = "0123456789012345678901234567890123456789";
    // The caret stands behind the last of 40 digits, far more than a column of about 113 pixels
    // can show, so the display has to start further on in the text.
    Place(0, 0, 40);
    EXPECT_GT(doc.Grid().nEditFirst, 0);
    const CRect cell = view.GetCellRect(0, 0);
    const CPoint caret = view.m_savedCaret;
    EXPECT_LE(caret.x, cell.right);
    EXPECT_GE(caret.x, cell.left);
    Key(VK_HOME);
    EXPECT_EQ(doc.Grid().nEditFirst, 0);
    // Once the display starts at the first character again, the caret stands 3 pixels inside the
    // cell's left edge.
    EXPECT_EQ(view.m_savedCaret.x, cell.left + 3);
}

TEST_F(QxbbViewEditTest, HelpAsksTheKeywordAtTheCaret) {
    Make(2, 2);
    // The caret may stand inside the name, as at 4 between a and x of "max", or behind the closing
    // bracket, as at 7 in "sum(A1)". A name that begins with # is asked for by the # alone.
    struct Case {
        const char* text;
        int caret;
        const char* keyword;  // empty: the finder
    } cases[] = {
        {"sum(A1)", 1, "sum"},    {"sum(A1)", 7, "sum"}, {"1+max(B2)*2", 4, "max"},
        {"a+#name", 5, "#"},      {"#v", 0, "#"},        {"(1+2)", 2, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Cell(0, 0) = c.text;
        Place(0, 0, c.caret);
        // The key of the previous case is cleared, because two cases in a row expect "sum" and a
        // leftover would pass for a new answer.
        AfxGetApp()->m_strLastHelpKey.Empty();
        view.OnHelp();
        if (*c.keyword) {
            EXPECT_EQ(AfxGetApp()->m_lastHelpCommand, HELP_KEY);
            EXPECT_EQ(AfxGetApp()->m_strLastHelpKey, CString(c.keyword));
        } else {
            EXPECT_EQ(AfxGetApp()->m_lastHelpCommand, HELP_FINDER);
        }
    }
    doc.Grid().nSelMode = 2;
    EXPECT_TRUE(view.GetHelpKeyword().IsEmpty());
}

TEST_F(QxbbViewEditTest, CtrlEnterEditsTheFetchFormulaAsOneStep) {
    Make(3, 3);
    // Column 1, row 2 is the cell the dialog calls B3. The second literal stands apart because the
    // digit 1 would otherwise become part of \x01.
    Cell(1, 2) = "\x1bG标题\x01" "1+1";
    Place(1, 2, 0);
    CString title, first;
    // The driver is queued before the command, since the command does not return until the modal
    // dialog is closed. It copies what it sees into locals, which are checked afterwards.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<CBbFormulaDlg&>(d);
        title = dlg.GetWindowText();
        first = dlg.GetDlgItem(vxres::IDC_FORMULA_TEXT)->GetWindowText();
        dlg.GetDlgItem(vxres::IDC_FORMULA_TEXT)->SetWindowText("2*3");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    view.SendMessage(WM_COMMAND, CQxbbView::kCmdEditCellText);
    EXPECT_EQ(title, CString("编辑单元格 B3 的公式："));
    EXPECT_EQ(first, CString("1+1"));
    // Only the layer behind \x01 changes; the title and its code stay as they were.
    EXPECT_EQ(Cell(1, 2), CString("\x1bG标题\x01" "2*3"));
    ASSERT_EQ(doc.m_core.m_undo.size(), 1u);
    ASSERT_TRUE(doc.m_core.UndoRedo(TRUE));
    EXPECT_EQ(Cell(1, 2), CString("\x1bG标题\x01" "1+1"));
    // Cancel changes nothing.
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); });
    view.OnEditCellText();
    EXPECT_EQ(Cell(1, 2), CString("\x1bG标题\x01" "1+1"));
}

TEST_F(QxbbViewEditTest, TheFormulaTestShowsTheResultOrTheEvaluatorsMessage) {
    Make(2, 2);
    Cell(0, 0) = "5";
    Place(1, 1, 0);
    std::vector<CString> shown;
    for (const char* formula : {"2*3+1", "nosuchfunction(1)", "   "}) {
        prompts.modalDrivers.push_back([&, formula](CDialog& d) {
            // The mark shows whether the test button wrote anything: it survives only if the
            // result field was left alone.
            d.GetDlgItem(vxres::IDC_FORMULA_RESULT)->SetWindowText("-");
            d.GetDlgItem(vxres::IDC_FORMULA_TEXT)->SetWindowText(formula);
            d.SendMessage(WM_COMMAND, vxres::IDC_FORMULA_TEST);
            shown.push_back(d.GetDlgItem(vxres::IDC_FORMULA_RESULT)->GetWindowText());
            // Cancelling keeps the tried formula out of the cell, which is why the undo list is
            // still empty at the end.
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
        view.OnEditCellText();
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], CString("7"));
    CReportFormulaTest direct;
    CString message;
    // The evaluator is asked directly for its message, so the check does not repeat its wording.
    // Test returns TRUE for this formula too; the trouble is told through the message.
    ASSERT_TRUE(direct.Test(doc.m_core, "r", "nosuchfunction(1)", message));
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_EQ(shown[1], message);
    EXPECT_EQ(shown[2], CString("-"));  // white space alone: nothing shown
    EXPECT_TRUE(doc.m_core.m_undo.empty());
}

TEST_F(QxbbViewEditTest, BadInputNeverBreaksTheEditing) {
    // A window smaller than one cell, a one-cell grid, broken codes.
    Make(1, 1, CSize(20, 15));
    // The text ends in 0xD6, the first byte of a double-byte character with no second byte behind
    // it, so stepping and deleting must not run past the end.
    Cell(0, 0) = "\x1bO宋\x1b" "ab\xD6";
    for (UINT vk : {VK_END, VK_LEFT, VK_RIGHT, VK_HOME, VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_TAB, VK_RETURN,
                    VK_DELETE, VK_BACK})
        Key(vk);
    view.OnChar('z', 1, 0);
    for (int zoom : {25, 200}) {
        doc.Grid().nScrFact = zoom;
        // The zoom is written straight into the grid, so the panes are refreshed before the next
        // keys rely on the new sizes.
        view.RefreshAllPanes(TRUE);
        for (UINT vk : {VK_END, VK_LEFT, VK_HOME, VK_DOWN})
            Key(vk);
        view.OnChar(0xB1, 1, 0);
        view.OnChar(0xED, 1, 0);
    }
    // 0xB1 0xED is 表 in code page 936. In each pass Home puts the caret at 0 and Down has no other
    // row to go to, so the character is typed at the very start.
    EXPECT_EQ(CQxbbDocCore::StripCodes(Cell(0, 0)).Find("表"), 0);
    EXPECT_GE(doc.Grid().nCaretPos, 0);
    // The only column and row now have no size, so a search for the next visible cell finds none
    // and must end with the current cell unchanged.
    doc.Grid().arColWidth[0] = 0;
    doc.Grid().arRowHeight[0] = 0;
    view.RepaintNow();
    Key(VK_RIGHT);
    Key(VK_DOWN);
    EXPECT_EQ(doc.Grid().nCurCol, 0);
    // No rows or columns: every key and character is ignored.
    doc.Grid().nColNum = 0;
    Key(VK_DOWN);
    view.OnChar('q', 1, 0);
    view.OnHelp();
    EXPECT_EQ(AfxGetApp()->m_lastHelpCommand, HELP_FINDER);
}

}  // namespace
