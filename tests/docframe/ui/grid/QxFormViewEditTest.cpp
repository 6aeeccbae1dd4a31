// The grid view's current cell, caret editing, keys, mouse, clipboard,
// delete, undo and the calculator.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "GridViewFixture.h"
#include "core/util/ClipboardText.h"
#include "platform/win/Cursor.h"
#include "platform/win/Dialog.h"
#include "support/qt/QtTestUtil.h"
#include "docframe/ui/grid/FormPageSetupDlg.h"
#include "platform/win/System.h"
#include "platform/win/WndBridge.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxCalcDlg.h"

using gridtest::GridFixture;

namespace {

void Type(CQxFormView& v, const char* gbk) {
    for (const char* p = gbk; *p; ++p) v.OnChar(static_cast<unsigned char>(*p), 1, 0);
}

}  // namespace

namespace {

// A view that shows another text in cell (0,0) than the cell holds, as the
// balance table shows an account's name in its code column.
class ShownTextView : public gridtest::GridView {
public:
    CString shown;
    void DrawItem(CDC* pDC, int row, int column, LPCTSTR region) override {
        if (row == 0 && column == 0 && CString(region) == "TEXT" && !shown.IsEmpty()) {
            pDC->TextOut(GetColumnX(column, pDC->IsPrinting(), region, row, 1), GetLineY(row, pDC, region), shown);
            return;
        }
        gridtest::GridView::DrawItem(pDC, row, column, region);
    }
};
using ShownTextFixture = gridtest::BasicGridFixture<ShownTextView>;

}  // namespace

// While editing, the current cell shows the cell's own text, and only that: what
// the view drew there before is cleared, never left under the text. Outside
// editing no caret works in it, and it shows what the view draws, as any cell does.
TEST_F(ShownTextFixture, TheCurrentCellShowsItsOwnTextAloneWhileEditing) {
    Make(3, 10);
    view.cells[0][0] = "iiii";
    Edit();
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    CRect cell = view.GetCellRect(0, 0, "TEXT", nullptr);
    const QRect area(cell.left, cell.top, cell.Width(), cell.Height());
    const auto picture = [&] { return view.GetWidget()->grab(area).toImage(); };
    const QImage plain = picture();
    view.shown = "WWWWWWWW";
    view.Invalidate(TRUE);
    EXPECT_EQ(plain, picture());

    view.m_bEditMode = 0;
    view.Invalidate(TRUE);
    const QImage current = picture();
    EXPECT_NE(current, plain);
    // Inside its frame the cell looks as it does when another cell is current.
    const QRect inner(2, 2, area.width() - 4, area.height() - 4);
    view.MoveCurrentCell(1, 1, 0, "TEXT", 0, 0, 1);
    view.Invalidate(TRUE);
    const QImage other = picture();
    EXPECT_EQ(current.copy(inner), other.copy(inner));
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    EXPECT_EQ(picture().copy(inner), other.copy(inner)) << "a click on it leaves it as drawn";
}

TEST_F(GridFixture, TypingFollowsTheCellTypeAndNeverSplitsACharacter) {
    Make(3, 10);
    view.types = {"NUMBER", "STRING", "STRING"};
    Edit();
    Type(view, "12。5");
    EXPECT_EQ(view.cells[0][0], CString("12.5"));
    view.MoveCurrentCell(0, 1, 0, "TEXT", 0, 0, 1);
    Type(view, "。");
    EXPECT_EQ(view.cells[0][1], CString("。"));
    // The two bytes of a character go in at once; Left and Right step over it.
    view.MoveCurrentCell(0, 2, 0, "TEXT", 0, 0, 1);
    view.OnChar(0xD6, 1, 0);
    EXPECT_EQ(view.cells[0][2], CString());
    view.OnChar(0xD0, 1, 0);
    EXPECT_EQ(view.cells[0][2], CString("中"));
    EXPECT_EQ(view.m_nCaretPos, 2);
    view.OnKeyDown(VK_LEFT, 1, 0);
    EXPECT_EQ(view.m_nCaretPos, 0);
    view.OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_EQ(view.m_nCaretPos, 2);
    view.OnKeyDown(VK_BACK, 1, 0);
    EXPECT_EQ(view.cells[0][2], CString());
    // A number cell refuses a letter; a protected cell takes nothing.
    view.MoveCurrentCell(0, 0, 4, "TEXT", 0, 0, 1);
    Type(view, "x");
    EXPECT_EQ(view.cells[0][0], CString("12.5"));
    view.cells[1][1] = "#lock";
    view.MoveCurrentCell(1, 1, 0, "TEXT", 0, 0, 1);
    Type(view, "z");
    view.OnKeyDown(VK_DELETE, 1, 0);
    EXPECT_EQ(view.cells[1][1], CString("#lock"));
    EXPECT_EQ(view.m_bModified, 1);
    // Through the window's own key events too.
    view.MoveCurrentCell(2, 1, 0, "TEXT", 0, 0, 1);
    vxtest::TypeText(&view, "文a");
    EXPECT_EQ(view.cells[2][1], CString("文a"));
    // An input method's commit past the cell's width (12 bytes) keeps what fits, and beeps.
    view.MoveCurrentCell(2, 2, 0, "TEXT", 0, 0, 1);
    const int beeps = vx::win::MessageBeepCount();
    vxtest::CommitInput(&view, QStringLiteral(u"借方科目余额方向"));
    EXPECT_EQ(view.cells[2][2], CString("借方科目余额"));
    EXPECT_GT(vx::win::MessageBeepCount(), beeps);
}

TEST_F(GridFixture, AClickPutsTheCaretBeforeTheCharacterUnderIt) {
    Make(3, 10);
    Edit();
    view.cells[1][0] = "中文";
    const int w1 = view.GetTextWidth("中", "TEXT", 0);
    const int w2 = view.GetTextWidth("中文", "TEXT", 0);
    view.OnLButtonDown(0, CellPoint(1, 0, w1 + (w2 - w1) * 3 / 4));
    view.OnLButtonUp(0, CellPoint(1, 0, w1 + (w2 - w1) * 3 / 4));
    EXPECT_EQ(view.m_nCurRow, 1);
    EXPECT_EQ(view.m_nCaretPos, 2);
    // A second click in the same cell, on the first character's right half.
    view.OnLButtonDown(0, CellPoint(1, 0, w1 - 1));
    view.OnLButtonUp(0, CellPoint(1, 0, w1 - 1));
    EXPECT_EQ(view.m_nCaretPos, 0);
    // A plain click resets the anchor.
    view.OnLButtonDown(0, CellPoint(0, 2));
    view.OnLButtonUp(0, CellPoint(0, 2));
    EXPECT_EQ(view.m_nAnchorRow, 0);
    EXPECT_EQ(view.m_nAnchorCol, 2);
}

// The current row scrolled out of sight by the wheel: the focus coming back
// (a window restored, a message box closed) paints nothing over the lines above
// the body; the cell is entered again once the row is scrolled back.
TEST_F(GridFixture, FocusBackWithTheCurrentRowScrolledAwayPaintsNothingAboveTheBody) {
    Make(50, 10);
    Edit();
    view.cells[0][0] = "领用原材料";
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    QWidget* w = view.GetWidget();
    ASSERT_TRUE(vxtest::WaitUntilActive(host.GetWidget()));
    view.SetFocus();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return view.m_bHasFocus != 0; }));
    QWheelEvent wheel(QPointF(10, 60), QPointF(w->mapToGlobal(QPoint(10, 60))), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &wheel);
    vxtest::ProcessEvents();
    ASSERT_EQ(view.GetScrollPosition().y, 1);
    ASSERT_EQ(view.m_nCurRow, 0);
    // Everything above the first row shown, in the window's coordinates.
    const int bodyTop = view.GetLineTop(1, nullptr, "TEXT") - view.GetScrollPosition().y;
    const QRect band(0, 0, w->width(), bodyTop);
    ASSERT_GT(band.height(), 0);
    const QImage before = vx::win::BridgeOf(&view)->Surface().copy(band);
    w->clearFocus();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return view.m_bHasFocus == 0; }));
    view.SetFocus();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return view.m_bHasFocus != 0; }));
    vxtest::ProcessEvents();
    EXPECT_EQ(vx::win::BridgeOf(&view)->Surface().copy(band), before) << "pixels painted over the lines above the body";
    EXPECT_FALSE(view.m_bCaretShown) << "no caret for a row out of sight";
    // Back in sight, the row is the current one and takes the typing again.
    QWheelEvent back(QPointF(10, 60), QPointF(w->mapToGlobal(QPoint(10, 60))), QPoint(), QPoint(0, 360),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &back);
    vxtest::ProcessEvents();
    ASSERT_EQ(view.GetScrollPosition().y, 0);
    EXPECT_EQ(view.m_nCurRow, 0);
    view.OnChar('x', 1, 0);
    EXPECT_EQ(view.cells[0][0], CString("x领用原材料"));
}

// Columns and head items spread over the client width, so a resize moves the
// cell under the caret: the caret follows it, in the body and in the head.
TEST_F(GridFixture, AResizeKeepsTheCaretInItsCell) {
    Make(3, 10, {8, 8, 8}, 500);
    Edit();
    view.OnSetFocus(nullptr);
    ASSERT_TRUE(view.m_bHasFocus);
    view.cells[1][1] = "中文ab";
    view.head[1] = "abcd";
    struct Case {
        const char* region;
        int row, column, position;
    };
    const Case cases[] = {{"TEXT", 1, 1, 2}, {"TEXT", 1, 1, 5}, {"HEAD", 0, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region << " column " << c.column << " at " << c.position);
        const CString text = c.row == 1 && CString(c.region) == "TEXT" ? view.cells[1][1] : view.head[1];
        const auto expected = [&] {
            const CPoint scroll = view.GetScrollPosition();
            return CPoint(view.GetColumnX(c.column, 0, c.region, c.row, 1) +
                              view.GetTextWidth(text.Left(c.position), c.region, 0) - scroll.x,
                          view.GetLineY(c.row, nullptr, c.region) - scroll.y);
        };
        view.MoveWindow(0, 0, 500, 600);
        view.MoveCurrentCell(c.row, c.column, c.position, c.region, 0, 0, 1);
        const CPoint narrow = view.GetCaretPos();
        EXPECT_EQ(narrow, expected());
        view.MoveWindow(0, 0, 900, 600);
        EXPECT_NE(view.GetCaretPos(), narrow);
        EXPECT_EQ(view.GetCaretPos(), expected());
        EXPECT_EQ(view.m_nCaretPos, c.position);
        view.MoveWindow(0, 0, 500, 600);
        EXPECT_EQ(view.GetCaretPos(), narrow);
    }
}

TEST_F(GridFixture, DownAddsARowOnlyAfterAUsedLastRow) {
    Make(1, 10);
    view.types = {"NUMBER", "STRING", "STRING"};
    Edit();
    view.cells[0][0] = "0.00";
    view.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(view.m_nRows, 1);
    EXPECT_EQ(view.m_nCurRow, 0);
    view.cells[0][1] = "x";
    view.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(view.m_nRows, 2);
    EXPECT_EQ(view.cells.size(), 2u);
    EXPECT_EQ(view.m_nCurRow, 1);
    // Enter on the last column goes to column 0 of the next row; Right there does nothing.
    view.MoveCurrentCell(0, 2, 0, "TEXT", 0, 0, 1);
    view.calls.clear();
    view.OnKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(view.m_nCurRow, 1);
    EXPECT_EQ(view.m_nCurCol, 0);
    view.MoveCurrentCell(1, 2, 0, "TEXT", 0, 0, 1);
    view.OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_EQ(view.m_nCurCol, 2);
    // The entered notification sees the old cell in the members.
    view.calls.clear();
    view.MoveCurrentCell(0, 1, 0, "TEXT", 0, 0, 1);
    ASSERT_EQ(view.Count("entered"), 1);
    const gridtest::Call& c = view.calls.back();
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.column, 1);
    EXPECT_EQ(c.curRow, 1);
    EXPECT_EQ(c.curCol, 2);
    // Up from row 0 goes to the head line's items; Down comes back.
    view.OnKeyDown(VK_UP, 1, 0);
    EXPECT_EQ(CString(view.m_szCurRegion), CString("HEAD"));
    view.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(CString(view.m_szCurRegion), CString("TEXT"));
    EXPECT_EQ(view.m_nCurRow, 0);
}

TEST_F(GridFixture, LeavingAChangedCellReportsItOnce) {
    Make(3, 10);
    Edit();
    Type(view, "ab");
    EXPECT_EQ(view.Count("changed"), 0);
    view.OnKeyDown(VK_DOWN, 1, 0);
    ASSERT_EQ(view.Count("changed"), 1);
    EXPECT_EQ(view.calls[0].text, CString("ab"));
    view.OnKeyDown(VK_UP, 1, 0);
    view.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(view.Count("changed"), 1);
}

TEST_F(GridFixture, DraggingGridLinesChangesWidthAndSpacing) {
    Make(5, 10);
    const int tw = view.GetCharWidth("TEXT", 0);
    const CPoint scroll = view.GetScrollPosition();
    const int lineX = view.GetColumnLineX(3, 0, "TEXT", 0) - scroll.x;
    const int y = view.GetLineY(1, nullptr, "TEXT") + 2;
    int row, col;
    CString hit;
    view.HitTest(lineX, y, row, col, hit);
    EXPECT_EQ(hit, CString("TEXTH"));
    EXPECT_EQ(col, 3);
    view.OnLButtonDown(0, CPoint(lineX, y));
    EXPECT_EQ(view.m_nMouseState, 2);
    view.OnMouseMove(MK_LBUTTON, CPoint(lineX + 3 * tw, y));
    view.OnLButtonUp(0, CPoint(lineX + 3 * tw, y));
    EXPECT_EQ(view.m_colWidths[2], 11);
    EXPECT_EQ(view.m_nMouseState, 0);
    // A row line dragged far up leaves a gap of 3 pixels.
    const int rowLine = view.GetLineTop(2, nullptr, "TEXT");
    const int x = view.GetColumnX(0, 0, "TEXT", 0, 1) + 4;
    view.HitTest(x, rowLine, row, col, hit);
    EXPECT_EQ(hit, CString("TEXTV"));
    view.OnLButtonDown(0, CPoint(x, rowLine));
    view.OnMouseMove(MK_LBUTTON, CPoint(x, 0));
    view.OnLButtonUp(0, CPoint(x, 0));
    EXPECT_EQ(view.m_printFormat.PageRow, 15);
    EXPECT_EQ(view.GetLineHeight(0), 3);
    // Header hits and their cursors.
    view.HitTest(view.GetColumnLineX(0, 0, "TEXT", 0) - 3, view.GetLineY(0, nullptr, "TEXT") + 2, row, col, hit);
    EXPECT_EQ(hit, CString("TEXTL"));
    {
        const QPointF at(view.GetColumnLineX(0, 0, "TEXT", 0) - 3, view.GetLineY(0, nullptr, "TEXT") + 2);
        QMouseEvent move(QEvent::MouseMove, at, view.GetWidget()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view.GetWidget(), &move);
    }
    ASSERT_NE(AfxLoadCursor(352), nullptr);
    EXPECT_EQ(GetCursor(), AfxLoadCursor(352));
    EXPECT_EQ(view.GetWidget()->cursor().shape(), Qt::BitmapCursor);
    // A row header click selects the whole row.
    view.OnLButtonDown(0, CPoint(view.GetColumnLineX(0, 0, "TEXT", 0) - 3, view.GetLineY(3, nullptr, "TEXT") + 2));
    view.OnLButtonUp(0, CPoint(0, 0));
    EXPECT_EQ(view.m_nAnchorRow, 3);
    EXPECT_EQ(view.m_nAnchorCol, 2);
    EXPECT_EQ(view.m_nCurRow, 3);
    EXPECT_EQ(view.m_nCurCol, 0);
}

TEST_F(GridFixture, CopyAndPasteAsPlainText) {
    Make(5, 10);
    Edit();
    view.cells[2][1] = "a";
    view.cells[2][2] = "b";
    view.cells[3][1] = "c";
    view.cells[3][2] = "d";
    Select(2, 1, 3, 2);
    ASSERT_EQ(view.CopySelection(), 1);
    CString clip;
    ASSERT_TRUE(GetClipboardText(clip, 1, &view));
    EXPECT_EQ(clip, CString("a\tb\nc\td\n"));
    // Part of one cell: just those bytes.
    view.cells[0][0] = "甲乙丙";
    view.MoveCurrentCell(0, 0, 2, "TEXT", 0, 0, 1);
    view.m_bExtending = 1;
    view.MoveCurrentCell(0, 0, 6, "TEXT", 0, 0, 1);
    view.m_bExtending = 0;
    ASSERT_EQ(view.CopySelection(), 1);
    GetClipboardText(clip, 1, &view);
    EXPECT_EQ(clip, CString("乙丙"));
    // A single text goes in at the caret.
    view.MoveCurrentCell(4, 0, 0, "TEXT", 0, 0, 1);
    SetClipboardText("x", 1, &view);
    view.PasteClipboard();
    EXPECT_EQ(view.cells[4][0], CString("x"));
    // Two columns at column 0 of three overwrite the rows there; the lines past the last row
    // get rows added after it.
    SetClipboardText("1\t2\n3\t4\n5\t6\n7\t8\n", 1, &view);
    view.MoveCurrentCell(3, 0, 0, "TEXT", 0, 0, 1);
    view.PasteClipboard();
    ASSERT_EQ(view.m_nRows, 7);
    ASSERT_EQ(view.cells.size(), 7u);
    EXPECT_EQ(view.cells[3][0], CString("1"));
    EXPECT_EQ(view.cells[4][1], CString("4"));
    EXPECT_EQ(view.cells[3][2], CString("d"));
    EXPECT_EQ(view.cells[6][0], CString("7"));
    EXPECT_EQ(view.cells[6][1], CString("8"));
    EXPECT_EQ(view.m_nCurRow, 3);
}

// A text longer than a text cell's width (12 bytes here) goes in cut to it, never half a
// character, with a beep. Anything else the cell's check refuses (a number it cannot hold as it
// is, a forbidden character) changes nothing, with a beep and a message naming the cell: a
// figure is never cut into another. A figure written with thousands separators, as the grid
// draws figures, goes in as that figure.
TEST_F(GridFixture, APasteIsCutOnlyWhereATextIsTooLongAndElseRefusedWhole) {
    Make(3, 10);
    view.types = {"STRING", "NUMBER", "MDBSTRING"};
    Edit();
    vxtest::TestPrompts prompts;
    struct Case {
        int column;
        const char* before;
        int caret;
        const char* clip;
        const char* after;
        bool beep, said;
    } cases[] = {
        {0, "", 0, "一二三四五六七八九十", "一二三四五六", true, false},  // 20 bytes into 12
        {0, "ab", 1, "一二三四五六七", "a一二三四五b", true, false},      // room for 10 bytes: 5 characters
        {0, "abcdefghij", 10, "x一", "abcdefghijx", true, false},          // the character after x would pass 12
        {0, "", 0, "short", "short", false, false},
        {0, "abcdefghijkl", 12, "x", "abcdefghijkl", true, false},  // a full cell: no room, a beep
        {1, "", 0, "12.5", "12.5", false, false},
        {1, "", 0, "1,234.50", "1234.50", false, false},  // as the grid draws it
        {1, "", 0, "-12,000", "-12000", false, false},
        {1, "", 0, "x", "", true, true},  // no number: nothing goes in
        {1, "", 0, "1,2,3", "", true, true},      // no thousands: refused
        {1, "", 0, "12,34.5", "", true, true},
        {1, "", 0, "1234.567", "", true, true},  // one decimal too many: not 1234.56
        {1, "", 0, "12O0.00", "", true, true},   // a letter O: not 12
        {1, "", 0, "1234567890123", "", true, true},  // too many digits for the cell: not cut either
        {2, "", 0, "ab|cd", "", true, true},     // a forbidden character: not ab
    };
    for (const Case& c : cases) {
        view.cells[1][static_cast<std::size_t>(c.column)] = c.before;
        view.MoveCurrentCell(1, c.column, c.caret, "TEXT", 0, 0, 1);
        SetClipboardText(c.clip, 1, &view);
        const int beeps = vx::win::MessageBeepCount();
        prompts.messages.clear();
        view.PasteClipboard();
        EXPECT_EQ(view.cells[1][static_cast<std::size_t>(c.column)], CString(c.after)) << c.clip;
        EXPECT_EQ(vx::win::MessageBeepCount() > beeps, c.beep) << c.clip;
        ASSERT_EQ(prompts.messages.size(), c.said ? 1u : 0u) << c.clip;
        if (c.said) {
            EXPECT_EQ(prompts.messages[0].text,
                      CString("粘贴的“") + c.clip + "”不合第2行第" + CString(c.column == 1 ? "2" : "3") +
                          "栏的输入要求，没有粘贴。");
        }
    }
    // A block cuts a too long text cell by cell, with one beep.
    view.MoveCurrentCell(2, 1, 0, "TEXT", 0, 0, 1);
    SetClipboardText("5\t一二三四五六七八", 1, &view);
    const int beeps = vx::win::MessageBeepCount();
    prompts.messages.clear();
    view.PasteClipboard();
    EXPECT_EQ(view.cells[2][1], CString("5"));
    EXPECT_EQ(view.cells[2][2], CString("一二三四五六"));
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
    EXPECT_TRUE(prompts.messages.empty());
}

// Every line of a pasted block lands in a row, rows added after the last one as moving
// down from a used last row adds them; or nothing is pasted and the user is told why.
TEST_F(GridFixture, EveryPastedLineLandsOrNothingIsPasted) {
    Make(3, 10);
    view.types = {"STRING", "NUMBER", "NUMBER"};
    Edit();
    vxtest::TestPrompts prompts;
    view.cells[0][0] = "a";
    view.cells[1][0] = "b";
    // One column of three lines at the last row, the last line without its line end.
    view.MoveCurrentCell(2, 1, 0, "TEXT", 0, 0, 1);
    SetClipboardText("100\n200\n300", 1, &view);
    view.PasteClipboard();
    ASSERT_EQ(view.m_nRows, 5);
    ASSERT_EQ(view.cells.size(), 5u);
    EXPECT_EQ(view.cells[2][1], CString("100"));
    EXPECT_EQ(view.cells[3][1], CString("200"));
    EXPECT_EQ(view.cells[4][1], CString("300"));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(view.m_nCurRow, 2);
    const auto before = view.cells;
    struct Case {
        int row, column;
        const char* clip;
        int canEdit;
        const char* said;
    } refused[] = {
        // A piece beyond the last column, also on a later line than the first.
        {0, 2, "1\t2", 1, "粘贴的内容有2栏，从第3栏起只有1栏，没有粘贴。"},
        {3, 1, "1\n2\t3\t4", 1, "粘贴的内容有3栏，从第2栏起只有2栏，没有粘贴。"},
        // A line that the cell's check refuses after others went in; the rows added go again.
        {4, 1, "7\n8\nabc", 1, "粘贴的“abc”不合第7行第2栏的输入要求，没有粘贴。"},
        // A protected cell keeps its text: the lines before it are taken back.
        {0, 2, "1\n2\n3", 1, "第2行第3栏不能修改，放不进粘贴的“2”，没有粘贴。"},
        // Rows needed where none may be added.
        {4, 1, "5\n6", 0, "粘贴的内容有2行，从第5行起放不下，本表又不能增加行，没有粘贴。"},
        {1, 0, "x\ty\tz", 0, "粘贴的内容有1行，从第2行起放不下，本表又不能增加行，没有粘贴。"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.clip);
        view.cells = before;
        view.m_nRows = 5;
        view.cells[1][2] = "#lock";
        auto kept = view.cells;
        view.canEdit = c.canEdit;
        view.MoveCurrentCell(c.row, c.column, 0, "TEXT", 0, 0, 1);
        view.m_bModified = 0;
        SetClipboardText(c.clip, 1, &view);
        prompts.messages.clear();
        const int beeps = vx::win::MessageBeepCount();
        view.PasteClipboard();
        EXPECT_EQ(view.m_nRows, 5);
        EXPECT_TRUE(view.cells == kept);
        EXPECT_EQ(view.m_bModified, 0);
        EXPECT_GT(vx::win::MessageBeepCount(), beeps);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, CString(c.said));
    }
    view.canEdit = 1;
    // Empty fields after the last column hold nothing and are no reason to refuse.
    view.MoveCurrentCell(0, 2, 0, "TEXT", 0, 0, 1);
    SetClipboardText("9\t\t\n", 1, &view);
    prompts.messages.clear();
    view.PasteClipboard();
    EXPECT_EQ(view.cells[0][2], CString("9"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(GridFixture, WholeRowsPastedAtColumnZeroAreInserted) {
    Make(2, 10, {10});
    Edit();
    vxtest::TestPrompts prompts;
    view.cells[0][0] = "top";
    view.cells[1][0] = "next";
    view.MoveCurrentCell(1, 0, 0, "TEXT", 0, 0, 1);
    SetClipboardText("x\ny\n", 1, &view);
    view.PasteClipboard();
    ASSERT_EQ(view.m_nRows, 4);
    EXPECT_EQ(view.cells[1][0], CString("x"));
    EXPECT_EQ(view.cells[2][0], CString("y"));
    EXPECT_EQ(view.cells[3][0], CString("next"));
    EXPECT_EQ(view.m_nCurRow, 3);
    // Texts of any shape never break the grid.
    const char* shapes[] = {"", "\r\n\r\n\t\t\n", "\t", "a\rb\n\rc", "\xD6", "z\t\t\t\t\t\t\n", "\n\n\n\n"};
    for (const char* s : shapes) {
        SetClipboardText(s, 1, &view);
        view.PasteClipboard();
        EXPECT_EQ(static_cast<int>(view.cells.size()), view.m_nRows) << s;
    }
    // The lone lead byte reaches the clipboard as the replacement character, which no cell takes.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              CString("粘贴的内容有汉字编码（代码页 936）以外的字符（U+FFFD），不能保存，没有粘贴。"));
    prompts.messages.clear();
    view.canEdit = 0;
    const int rows = view.m_nRows;
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    SetClipboardText("p\nq\n", 1, &view);
    view.PasteClipboard();
    EXPECT_EQ(view.m_nRows, rows);
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(GridFixture, DeletingRowsKeepsProtectedOnesAndAtLeastOne) {
    Make(10, 20);
    Edit();
    for (int r = 0; r < 10; ++r) view.cells[static_cast<std::size_t>(r)][0] = CString(std::to_string(r).c_str());
    view.cells[4][1] = "#keep";
    Select(3, 0, 4, 2);
    view.OnDelete();
    ASSERT_EQ(view.m_nRows, 9);
    ASSERT_EQ(view.cells.size(), 9u);
    EXPECT_EQ(view.cells[3][0], CString());
    EXPECT_EQ(view.cells[3][1], CString("#keep"));
    EXPECT_EQ(view.cells[4][0], CString("5"));
    EXPECT_EQ(view.cells[8][0], CString("9"));
    EXPECT_EQ(view.m_nCurRow, 4);
    // A block short of all columns only empties its editable cells.
    Select(0, 1, 1, 2);
    view.cells[0][1] = "q";
    view.OnDelete();
    EXPECT_EQ(view.cells[0][1], CString());
    EXPECT_EQ(view.cells[0][0], CString("0"));
    EXPECT_EQ(view.m_nRows, 9);
    // All rows: one remains.
    view.cells[3][1] = "";
    Select(0, 0, 8, 2);
    view.OnDelete();
    EXPECT_EQ(view.m_nRows, 1);
    EXPECT_EQ(view.cells.size(), 1u);
    EXPECT_EQ(view.m_nCurRow, 0);
}

TEST_F(GridFixture, UndoRedoJournalsOfTyping) {
    Make(3, 10);
    Edit();
    Type(view, "abc");
    EXPECT_EQ(view.m_undoList.GetSize(), 3);
    view.OnUndo();
    EXPECT_EQ(view.cells[0][0], CString("ab"));
    view.OnUndo();
    view.OnUndo();
    EXPECT_EQ(view.cells[0][0], CString());
    EXPECT_EQ(view.m_redoList.GetSize(), 3);
    view.OnRedo();
    EXPECT_EQ(view.cells[0][0], CString("a"));
    Type(view, "d");
    EXPECT_EQ(view.m_redoList.GetSize(), 0);
    // An in-cell selection deleted is one step; a step whose cell is gone is dropped.
    view.m_undoList.Add(CGridUndoStep(0, 7, 0, "TEXT", "gone"));
    view.m_undoList.Add(CGridUndoStep(0, 0, 9, "HEAD", "gone"));
    view.OnUndo();
    view.OnUndo();
    EXPECT_EQ(view.cells[0][0], CString("ad"));
    view.OnUndo();
    EXPECT_EQ(view.cells[0][0], CString("a"));
    // Undo into another cell makes its restored text the entry text: no change reported on leaving.
    view.cells[1][0] = "old";
    view.MoveCurrentCell(1, 0, 3, "TEXT", 0, 0, 1);
    Type(view, "!");
    view.MoveCurrentCell(2, 0, 0, "TEXT", 0, 0, 1);
    view.calls.clear();
    view.OnUndo();
    EXPECT_EQ(view.cells[1][0], CString("old"));
    EXPECT_EQ(view.m_nCurRow, 1);
    view.MoveCurrentCell(2, 0, 0, "TEXT", 0, 0, 1);
    EXPECT_EQ(view.Count("changed"), 0);
}

TEST_F(GridFixture, CalculatorSumsTheNumbersOfABlock) {
    Make(4, 10);
    view.types = {"NUMBER", "STRING", "STRING"};
    Edit();
    view.cells[0][0] = "1,000";
    view.cells[1][0] = "abc";
    view.cells[2][0] = " 2 ";
    Select(0, 0, 2, 0);
    vxtest::TestPrompts prompts;
    CString seen;
    BOOL send = TRUE;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& calc = dynamic_cast<CQxCalcDlg&>(d);
        seen = calc.m_strExpression;
        send = calc.m_bSendResult;
        d.EndDialog(IDCANCEL);
    });
    view.OnCalculator();
    EXPECT_EQ(seen, CString("1000+2"));
    EXPECT_TRUE(send);  // the current cell is an editable number
    EXPECT_EQ(view.cells[2][0], CString(" 2 "));  // cancelled: nothing written
    // On one NUMBER cell the result comes back into it, as one undo step.
    view.cells[3][0] = "2";
    view.MoveCurrentCell(3, 0, 0, "TEXT", 0, 0, 1);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& calc = dynamic_cast<CQxCalcDlg&>(d);
        seen = calc.m_strExpression;
        send = calc.m_bSendResult;
        calc.m_strResult = "42";
        d.EndDialog(IDOK);
    });
    view.OnCalculator();
    EXPECT_EQ(seen, CString("2"));
    EXPECT_TRUE(send);
    EXPECT_EQ(view.cells[3][0], CString("42"));
    view.OnUndo();
    EXPECT_EQ(view.cells[3][0], CString("2"));
}

TEST_F(GridFixture, ContextMenuAndCommandStates) {
    Make(3, 10);
    CMenu* menu = view.m_pContextMenu.GetSubMenu(0);
    ASSERT_NE(menu, nullptr);
    view.OnContextMenu(&view, CPoint(0, 0));
    EXPECT_TRUE(menu->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(menu->GetMenuState(5, MF_BYPOSITION) & MF_GRAYED);
    Edit();
    Select(0, 0, 1, 1);
    Type(view, "q");  // refused: a block is selected
    EXPECT_EQ(view.cells[0][0], CString());
    view.OnContextMenu(&view, CPoint(0, 0));
    EXPECT_FALSE(menu->GetMenuState(4, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(menu->GetMenuState(5, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(menu->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(view.IsEdited() == FALSE);
    view.MoveCurrentCell(2, 2, 0, "TEXT", 0, 0, 1);
    Type(view, "k");
    EXPECT_TRUE(view.IsEdited());
    view.ClearEdited();
    EXPECT_FALSE(view.IsEdited());
}

namespace {
class SetupView : public gridtest::GridView {
public:
    int asked = 0;
    INT_PTR RunPageSetup(CQxPrintFormat& format) override {
        ++asked;
        EXPECT_EQ(format.m_Widths.GetSize(), 3);
        format.PageRow = 40;
        format.m_Widths[1] = 0;
        return IDOK;
    }
};
}  // namespace

TEST(QxFormViewPageSetup, TheDialogsFormatIsTakenAndWidthsSynced) {
    SetupView v;
    v.InitViewState();
    v.m_colWidths[1] = 9;
    EXPECT_EQ(v.OnPageSetup(), IDOK);
    EXPECT_EQ(v.asked, 1);
    EXPECT_EQ(v.m_printFormat.PageRow, 40);
    EXPECT_EQ(v.m_colWidths[1], 14);
}

TEST(QxFormViewPageSetup, TheRealDialogRunsOnACopyAndCancelKeepsTheFormat) {
    vxtest::TestPrompts prompts;
    UINT shown = 0;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        shown = dynamic_cast<CFormPageSetupDlg*>(&d) ? 1 : 0;
        d.SetDlgItemText(1038, "9.9");
        d.EndDialog(IDCANCEL);
    });
    CQxFormView bare;
    bare.InitViewState();
    const int row = bare.m_printFormat.PageRow;
    EXPECT_EQ(bare.OnPageSetup(), IDCANCEL);
    EXPECT_EQ(shown, 1U);
    EXPECT_EQ(bare.m_printFormat.PageRow, row);
}
