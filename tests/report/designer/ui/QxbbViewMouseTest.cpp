// The report view's mouse, clipboard and editing commands, driven through the
// view's own message handlers and commands, offscreen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/util/ClipboardText.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Cursor.h"
#include "platform/win/Dialog.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/SplitterWnd.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/ui/BbNumberFormatDlg.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ReportResources.h"
#include "res/ReportViewResources.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using Cmd = CBbEditCommands;
using vx::win::CursorShape;

// The enabling and check mark an update handler gives.
class Probe : public CCmdUI {
public:
    BOOL enabled = FALSE;
    int check = -1;
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { check = nCheck; }
};

// Columns are 113 pixels (300 tenths of a millimetre), rows 37 (100), headers 30 by 20.
constexpr int kW = 113, kH = 37, kHeadX = 30, kHeadY = 20;
CPoint CellPoint(int column, int row) { return CPoint(kHeadX + kW * column + kW / 2, kHeadY + kH * row + kH / 2); }
CQxbbData::Area A(int l, int t, int r, int b) { return CQxbbData::Area{l, t, r, b}; }

class QxbbViewMouseTest : public ::testing::Test {
protected:
    void Make(int columns, int rows, std::vector<CString> cells = {}) {
        vxtest::ReportFileContent content;
        content.columns = columns;
        content.rows = rows;
        content.cells = std::move(cells);
        const std::string file = dir.file("m.KVR");
        vxtest::WriteReportFile(file, content);
        ASSERT_TRUE(doc.Grid().LoadFile(CString(file.c_str()), FALSE));
        CQxbbData& g = doc.Grid();
        for (INT_PTR i = 0; i < g.arColWidth.GetSize(); ++i) g.arColWidth[i] = 300;
        for (INT_PTR i = 0; i < g.arRowHeight.GetSize(); ++i) g.arRowHeight[i] = 100;
        doc.m_bAutoDelete = FALSE;
        vxtest::ShowDocumentView(host, view, doc, CSize(800, 500));
    }
    CQxbbData& G() { return doc.Grid(); }
    void Click(CPoint p, UINT flags = 0) {
        view.OnLButtonDown(flags | MK_LBUTTON, p);
        view.OnLButtonUp(flags, p);
    }
    CursorShape ShapeAt(CPoint p) {
        SetCursor(nullptr);
        view.OnMouseMove(0, p);
        return vx::win::ShapeOf(GetCursor());
    }
    Probe Update(UINT id) {
        Probe probe;
        probe.m_nID = id;
        view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe);
        return probe;
    }
    void Command(UINT id) { view.OnCmdMsg(id, CN_COMMAND, nullptr); }
    template <typename Dlg>
    void Answer(std::function<void(Dlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) {
            work(dynamic_cast<Dlg&>(d));
            d.SendMessage(WM_COMMAND, IDOK);
        });
    }
    CString Clipboard() {
        CString text;
        GetClipboardText(text, CF_TEXT, &view);
        return text;
    }
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }

    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    CQxbbDoc doc;
    CWnd host;
    CQxbbView view;
};

TEST_F(QxbbViewMouseTest, CornerHeadersCtrlShiftAndPlainClicksSelect) {
    Make(5, 10);
    Click(CPoint(10, 10));  // the corner
    EXPECT_EQ(G().nSelMode, 2);
    EXPECT_EQ(G().rcSel, A(0, 0, 4, 9));

    Click(CPoint(kHeadX + kW * 2 + 20, 10));  // column C's header
    EXPECT_EQ(G().rcSel, A(2, 0, 2, 9));
    EXPECT_EQ(G().nCurCol, 2);
    EXPECT_EQ(G().nCurRow, 0);
    EXPECT_TRUE(doc.m_core.IsSelected(2, -1));

    // Ctrl keeps C as an area and starts a new rectangle; Shift stretches it.
    Click(CellPoint(0, 4), MK_CONTROL);
    Click(CellPoint(1, 6), MK_SHIFT);
    ASSERT_EQ(G().arSelAreas.GetSize(), 1);
    EXPECT_EQ(G().arSelAreas[0], A(2, 0, 2, 9));
    EXPECT_TRUE(doc.m_core.IsSelected(1, 5));
    EXPECT_FALSE(doc.m_core.IsSelected(3, 5));
    EXPECT_FALSE(Update(Cmd::kCopy).enabled);  // several areas copy nothing

    // A plain click drops every area and moves the current cell.
    Click(CellPoint(3, 7));
    EXPECT_EQ(G().arSelAreas.GetSize(), 0);
    EXPECT_EQ(G().nSelMode, 0);
    EXPECT_EQ(G().nCurCol, 3);
    EXPECT_EQ(G().nCurRow, 7);

    // A selection left beyond a grid that shrank is brought in before it is used.
    G().nSelMode = 2;
    G().rcSel = A(40, 70, 9, 900);
    Click(CellPoint(1, 1), MK_SHIFT);
    EXPECT_EQ(G().rcSel, A(4, 9, 1, 1));
    EXPECT_TRUE(view.OnEditCopy());
}

TEST_F(QxbbViewMouseTest, CharactersOfTheCurrentCellAreSelectedWithTheMouse) {
    Make(5, 10, {"abcdef", "xyz"});
    const CRect a1 = view.GetCellRect(0, 0);
    const CPoint left(a1.left + 3, a1.CenterPoint().y), right(a1.right - 2, a1.CenterPoint().y);
    // A click on another cell puts the caret at the clicked character there.
    Click(CPoint(view.GetCellRect(1, 0).right - 2, left.y));
    EXPECT_EQ(G().nCurCol, 1);
    EXPECT_EQ(G().nCaretPos, 3);
    Click(left);
    EXPECT_EQ(G().nCurCol, 0);
    EXPECT_EQ(G().nCaretPos, 0);
    EXPECT_EQ(G().nSelMode, 0);

    // Dragging inside the current cell selects characters, which copy as they are.
    view.OnLButtonDown(MK_LBUTTON, left);
    view.OnMouseMove(MK_LBUTTON, right);
    view.OnLButtonUp(0, right);
    EXPECT_EQ(G().nSelMode, 1);
    EXPECT_EQ(G().nTextSelAnchor, 0);
    EXPECT_EQ(G().nTextSelEnd, 6);
    EXPECT_TRUE(view.OnEditCopy());
    EXPECT_EQ(Clipboard(), CString("abcdef"));

    // A click and a drag back to where it began select nothing.
    Click(left);
    view.OnLButtonDown(MK_LBUTTON, left);
    view.OnMouseMove(MK_LBUTTON, left);
    view.OnLButtonUp(0, left);
    EXPECT_EQ(G().nSelMode, 0);
    EXPECT_FALSE(Update(Cmd::kCopy).enabled);

    // Shift with a click extends the characters from the caret.
    Click(right, MK_SHIFT);
    EXPECT_EQ(G().nSelMode, 1);
    EXPECT_EQ(G().nTextSelAnchor, 0);
    EXPECT_EQ(G().nTextSelEnd, 6);
}

TEST_F(QxbbViewMouseTest, CursorsTellCellsHeadersAndBorders) {
    Make(5, 10);
    G().arColWidth[2] = 0;  // C hidden: B's right border grabs it from the edge on
    G().arRowHeight[3] = 0;
    view.RefreshAllPanes(TRUE);
    const int bEdge = kHeadX + 2 * kW;   // right edge of B (and of hidden C)
    const int row2Edge = kHeadY + 3 * kH;  // bottom of row 3 (and of hidden row 4)
    struct Case {
        CPoint at;
        CursorShape shape;
        const char* what;
    } cases[] = {
        {CellPoint(1, 1), CursorShape::Cross, "a cell"},
        {CellPoint(0, 0), CursorShape::IBeam, "the current cell"},
        {CPoint(10, 10), CursorShape::Cross, "the corner"},
        {CPoint(kHeadX + 20, 10), CursorShape::Cross, "a column header"},
        {CPoint(kHeadX + kW + 1, 10), CursorShape::SizeWE, "A's border"},
        {CPoint(bEdge - 2, 10), CursorShape::SizeWE, "B's border, before the edge"},
        {CPoint(bEdge + 2, 10), CursorShape::SizeWE, "hidden C's border"},
        {CPoint(10, kHeadY + kH - 1), CursorShape::SizeNS, "row 1's border"},
        {CPoint(10, row2Edge + 1), CursorShape::SizeNS, "hidden row 4's border"},
        {CPoint(kHeadX + 4 * kW + 40, 100), CursorShape::Arrow, "right of the last column"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShapeAt(c.at), c.shape) << c.what;

    // Hidden lines are grabbed by their own cursors (351 and 350).
    int column = 0, row = 0;
    CPoint border;
    EXPECT_EQ(view.HitTestHeaders(CPoint(bEdge + 2, 10), column, row, border), Cmd::kHitHiddenBorder);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(GetCursor(), AfxLoadCursor(vxres::IDC_REPORT_HIDDEN_COLUMN));
    EXPECT_EQ(view.HitTestHeaders(CPoint(bEdge - 2, 10), column, row, border), Cmd::kHitBorder);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(border, CPoint(bEdge, 0));
    EXPECT_EQ(view.HitTestHeaders(CPoint(10, row2Edge + 1), column, row, border), Cmd::kHitHiddenBorder);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(GetCursor(), AfxLoadCursor(vxres::IDC_REPORT_HIDDEN_ROW));

    // No grid: the arrow, and the buttons do nothing.
    G().nColNum = 0;
    G().nRowNum = 0;
    EXPECT_EQ(ShapeAt(CPoint(100, 100)), CursorShape::Arrow);
    Click(CPoint(10, 10));
    EXPECT_FALSE(view.m_bCapture);
}

TEST_F(QxbbViewMouseTest, DragHeldBelowTheViewScrollsOneRowPerTick) {
    Make(5, 60);
    view.OnLButtonDown(MK_LBUTTON, CellPoint(0, 0));
    EXPECT_TRUE(view.m_bCapture);
    view.OnMouseMove(MK_LBUTTON, CellPoint(2, 3));
    EXPECT_EQ(G().rcSel, A(0, 0, 2, 3));

    // Far below the view: each step goes one row on, and the point is held near the view.
    view.OnMouseMove(MK_LBUTTON, CPoint(200, 1000000));
    EXPECT_EQ(G().rcSel.bottom, 4);
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(view.m_lastPoint.y, client.bottom + 100);
    for (int tick = 0; tick < 20; ++tick) view.OnTimer(CQxbbView::kDragTimer);
    EXPECT_EQ(G().rcSel.bottom, 24);
    EXPECT_GT(view.m_nFirstRow, 0);
    EXPECT_EQ(G().rcSel.right, 2);

    // The timer really runs while the button is held, a row a tick, at 100 ms: three rows take
    // more than two periods (the first tick may be due at once; a loaded machine takes longer).
    const int before = G().rcSel.bottom;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(vxtest::WaitUntil([&] { return G().rcSel.bottom - before >= 3; }));
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(G().rcSel.bottom - before, 3);

    // Far up and left: steps up, never out of the grid.
    view.OnMouseMove(MK_LBUTTON, CPoint(-1000000, -1000000));
    EXPECT_EQ(view.m_lastPoint, CPoint(client.left - 100, client.top - 100));
    for (int tick = 0; tick < 100; ++tick) view.OnTimer(CQxbbView::kDragTimer);
    EXPECT_EQ(G().rcSel.bottom, 0);
    EXPECT_EQ(G().rcSel.right, 2);

    view.OnLButtonUp(0, CPoint(-1000000, -1000000));
    EXPECT_FALSE(view.m_bCapture);
    EXPECT_EQ(view.m_nTimer, 0u);
    const CQxbbData::Area kept = G().rcSel;
    view.OnTimer(CQxbbView::kDragTimer);  // a late tick changes nothing
    EXPECT_EQ(G().rcSel, kept);
}

TEST_F(QxbbViewMouseTest, BorderDragsSizeHideAndUndoInOneStep) {
    Make(5, 10);
    // Row 3's bottom border dragged above the top of row 3 and 2 hides them; row 1 ends at the line.
    const int row3Bottom = kHeadY + 3 * kH;
    view.OnLButtonDown(MK_LBUTTON, CPoint(10, row3Bottom + 1));
    view.OnMouseMove(MK_LBUTTON, CPoint(10, kHeadY + 20 + 1));
    EXPECT_TRUE(view.m_strSizeText.Find("3 行高：-") == 0) << view.m_strSizeText.GetString();
    view.OnLButtonUp(0, CPoint(10, kHeadY + 20 + 1));
    EXPECT_TRUE(view.m_strSizeText.IsEmpty());
    EXPECT_EQ(view.RowPixels(2), 0);
    EXPECT_EQ(view.RowPixels(1), 0);
    EXPECT_NEAR(view.RowPixels(0), 20, 1);
    ASSERT_EQ(doc.m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc.m_core.m_undo.back().kind, CQxbbDocCore::kSizes);
    view.OnEditUndo();
    for (int r = 0; r < 10; ++r) EXPECT_EQ(G().arRowHeight[r], 100) << r;

    // A drag that ends where it began records nothing; a line outside the cells is not followed.
    const int bEdge = kHeadX + 2 * kW;
    view.OnLButtonDown(MK_LBUTTON, CPoint(bEdge, 10));
    view.OnMouseMove(MK_LBUTTON, CPoint(bEdge + 38, 10));
    EXPECT_EQ(view.m_strSizeText, CString("B 栏宽：39.8毫米"));
    view.OnMouseMove(MK_LBUTTON, CPoint(bEdge, 10));
    view.OnMouseMove(MK_LBUTTON, CPoint(-50000, 10));
    view.OnLButtonUp(0, CPoint(-50000, 10));
    EXPECT_EQ(G().arColWidth[1], 300);
    EXPECT_TRUE(doc.m_core.m_undo.empty());
    EXPECT_EQ(doc.m_core.m_redo.size(), 1u);

    // Another window taking the mouse mid-drag ends it with nothing applied and the timer gone.
    view.OnLButtonDown(MK_LBUTTON, CPoint(bEdge, 10));
    view.OnMouseMove(MK_LBUTTON, CPoint(bEdge + 60, 10));
    view.OnCaptureChanged(&host);
    EXPECT_FALSE(view.m_bCapture);
    EXPECT_EQ(view.m_nTimer, 0u);
    EXPECT_FALSE(view.m_bDragLineShown);
    view.OnLButtonUp(0, CPoint(bEdge + 60, 10));
    EXPECT_EQ(G().arColWidth[1], 300);
    EXPECT_TRUE(doc.m_core.m_undo.empty());

    // Widened by its border: one step, the redo side gone.
    view.OnLButtonDown(MK_LBUTTON, CPoint(bEdge, 10));
    view.OnLButtonUp(0, CPoint(bEdge + 38, 10));
    EXPECT_NEAR(view.ColumnPixels(1), kW + 38, 1);
    EXPECT_EQ(doc.m_core.m_undo.size(), 1u);
    EXPECT_TRUE(doc.m_core.m_redo.empty());
}

TEST_F(QxbbViewMouseTest, ABorderSharedBySplitPanesDrawsInEachAndSizesOnce) {
    Make(5, 10);
    auto* frame = new CFrameWnd;  // frames delete themselves with their windows
    ASSERT_TRUE(frame->LoadFrame(0));
    CSplitterWnd splitter;
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    ASSERT_TRUE(splitter.CreateStatic(frame, 2, 1));
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CQxbbView), CSize(600, 250), &context));
    ASSERT_TRUE(splitter.CreateView(1, 0, RUNTIME_CLASS(CQxbbView), CSize(600, 250), &context));
    auto* top = dynamic_cast<CQxbbView*>(splitter.GetPane(0, 0));
    auto* bottom = dynamic_cast<CQxbbView*>(splitter.GetPane(1, 0));
    ASSERT_TRUE(top && bottom);
    frame->MoveWindow(0, 0, 800, 600);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    splitter.RecalcLayout();
    vxtest::ProcessEvents();
    top->OnInitialUpdate();
    bottom->OnInitialUpdate();
    // A column border of the top pane is shown by the pane below as well.
    const int aEdge = kHeadX + kW;
    top->OnLButtonDown(MK_LBUTTON, CPoint(aEdge, 10));
    top->OnMouseMove(MK_LBUTTON, CPoint(aEdge + 30, 10));
    EXPECT_TRUE(top->m_bDragLineShown);
    EXPECT_TRUE(bottom->m_bDragLineShown);
    EXPECT_EQ(bottom->m_nDragLine, top->m_nDragLine);
    top->OnLButtonUp(0, CPoint(aEdge + 30, 10));
    EXPECT_FALSE(bottom->m_bDragLineShown);
    EXPECT_NEAR(top->ColumnPixels(0), kW + 30, 1);
    EXPECT_EQ(doc.m_core.m_undo.size(), 1u);
    frame->DestroyWindow();
    vxtest::ProcessEvents();
}

TEST_F(QxbbViewMouseTest, RightButtonAndTheContextMenusGreyItems) {
    Make(5, 10, {"a", "b"});
    std::vector<std::vector<vxtest::MenuItemSeen>> seen;
    const auto open = [&] {
        prompts.menuChoices.push_back([&](const std::vector<vxtest::MenuItemSeen>& items) {
            seen.push_back(items);
            return 0u;
        });
        view.OnContextMenu(&view, CPoint(50, 50));
    };
    const auto grey = [&](size_t position) { return seen.back().at(position).grayed; };

    // On a single cell the right button moves the current cell first.
    view.OnRButtonDown(MK_RBUTTON, CellPoint(2, 3));
    EXPECT_EQ(G().nCurCol, 2);
    EXPECT_EQ(G().nCurRow, 3);
    SetClipboardText("x", CF_TEXT, &view);
    open();
    ASSERT_EQ(seen.back().size(), 14u);
    EXPECT_EQ(seen.back()[0].text, CString("撤消(&U)\tCtrl+Z"));
    EXPECT_TRUE(grey(0));   // nothing to undo
    EXPECT_TRUE(grey(3));   // nothing selected to cut
    EXPECT_TRUE(grey(4));
    EXPECT_FALSE(grey(5));  // text on the clipboard
    EXPECT_FALSE(grey(9));  // the cell text editor: nothing selected

    // A range stays under the right button; cut and copy offered, the text editor not.
    view.OnLButtonDown(MK_LBUTTON, CellPoint(0, 0));
    view.OnMouseMove(MK_LBUTTON, CellPoint(1, 1));
    view.OnLButtonUp(0, CellPoint(1, 1));
    view.OnRButtonDown(MK_RBUTTON, CellPoint(4, 8));
    EXPECT_EQ(G().rcSel, A(0, 0, 1, 1));
    EXPECT_EQ(G().nCurCol, 0);
    open();
    EXPECT_FALSE(grey(3));
    EXPECT_FALSE(grey(4));
    EXPECT_TRUE(grey(9));

    // Read-only: undo, cut and paste grey, copy stays.
    doc.m_core.m_bReadOnly = TRUE;
    open();
    EXPECT_TRUE(grey(3));
    EXPECT_FALSE(grey(4));
    EXPECT_TRUE(grey(5));

    // From the keyboard the menu opens under the current cell.
    open();
    view.OnContextMenu(&view, CPoint(-1, -1));
    CPoint under(kHeadX, kHeadY + kH);
    view.ClientToScreen(&under);
    EXPECT_EQ(prompts.menuPoints.back(), under);

    // The menu's command goes to the view.
    doc.m_core.m_bReadOnly = FALSE;
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>&) { return UINT(Cmd::kCopy); });
    view.OnContextMenu(&view, CPoint(50, 50));
    EXPECT_EQ(Clipboard(), CString("a\tb\n\t\n"));
}

TEST_F(QxbbViewMouseTest, ClipboardRoundTripKeepsCodesWithinAndTakesForeignTextPlain) {
    const CString bold = "\x1b" "D";
    Make(5, 10, {bold + "x", "y", "z", "", "", "1", "2", "3"});
    G().nSelMode = 2;
    G().rcSel = A(0, 0, 2, 1);
    Command(Cmd::kCopy);
    EXPECT_EQ(Clipboard(), CString("x\ty\tz\n1\t2\t3\n"));

    // Pasted in the same report the cells keep their codes; one step undoes the block.
    Click(CellPoint(1, 5));
    Command(Cmd::kPaste);
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(1, 5, 0), bold + "x");
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(3, 6, 0), CString("3"));
    ASSERT_EQ(doc.m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc.m_core.m_undo.back().kind, CQxbbDocCore::kCellBlock);

    // Another program's text pastes plain, only inside the grid, whatever its line ends.
    SetClipboardText("\x1b" "Dp\tq\tr\rs\n\r", CF_TEXT, &view);
    Click(CellPoint(3, 8));
    Command(Cmd::kPaste);
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(3, 8, 0), CString("Dp"));
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(4, 8, 0), CString("q"));
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(3, 9, 0), CString("s"));
    EXPECT_EQ(G().nColNum, 5);
    EXPECT_EQ(G().nRowNum, 10);

    // Texts of any shape paste inside the grid and never grow it.
    CString huge;
    for (int r = 0; r < 2000; ++r) {
        for (int c = 0; c < 100; ++c) huge += "\x1c" "v\t";
        huge += "\r\n";
    }
    const size_t steps = doc.m_core.m_undo.size();
    for (const CString& shape : {CString("\r"), CString("\n\r\n\r"), CString("no end"), CString("\t\t\t"), huge}) {
        SetClipboardText(shape, CF_TEXT, &view);
        Click(CellPoint(4, 9));
        Command(Cmd::kPaste);
        EXPECT_EQ(G().nColNum, 5);
        EXPECT_EQ(G().nRowNum, 10);
    }
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(4, 9, 0), CString("v"));
    while (doc.m_core.m_undo.size() > steps) Command(Cmd::kUndo);

    // Undo and redo through the commands, the current cell back in view.
    Command(Cmd::kUndo);
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(3, 8, 0), CString());
    EXPECT_TRUE(Update(Cmd::kRedo).enabled);
    Command(Cmd::kRedo);
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(3, 8, 0), CString("Dp"));
    EXPECT_EQ(G().nSelMode, 0);

    // Cut empties the range; a read-only report neither cuts nor pastes.
    G().nSelMode = 2;
    G().rcSel = A(3, 8, 4, 8);
    Command(Cmd::kCut);
    EXPECT_EQ(Clipboard(), CString("Dp\tq\n"));
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(4, 8, 0), CString());
    doc.m_core.m_bReadOnly = TRUE;
    EXPECT_FALSE(Update(Cmd::kCut).enabled);
    EXPECT_FALSE(Update(Cmd::kPaste).enabled);
    EXPECT_FALSE(Update(Cmd::kUndo).enabled);
    Command(Cmd::kPaste);
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(3, 8, 0), CString());
}

TEST_F(QxbbViewMouseTest, StructureAlignmentAndNumberFormatCommands) {
    Make(5, 10);
    // Inserting nothing still records a step that undoes to the same grid.
    Answer<CDialog>([](CDialog&) {});
    Command(Cmd::kInsert);
    ASSERT_EQ(doc.m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc.m_core.m_undo.back().kind, CQxbbDocCore::kStructure);
    EXPECT_EQ(doc.m_core.m_undo.back().text, CString("0 0 0 0 "));
    Answer<CDialog>([](CDialog& d) { d.SetDlgItemText(vxres::IDC_BRC_ROWS, "2"); });
    Command(Cmd::kInsert);
    EXPECT_EQ(G().nRowNum, 12);
    Command(Cmd::kUndo);
    Command(Cmd::kUndo);
    EXPECT_EQ(G().nRowNum, 10);
    EXPECT_EQ(doc.m_core.m_redo.size(), 2u);

    // Deleting rows under a selection leaves no corner beyond the grid, nor a pane scrolled past it.
    view.m_nFirstRow = 9;
    G().nSelMode = 2;
    G().rcSel = A(0, 9, 4, 9);
    Answer<CDialog>([](CDialog& d) {
        d.SetDlgItemText(vxres::IDC_BRC_START_ROW, "6");
        d.SetDlgItemText(vxres::IDC_BRC_ROWS, "5");
    });
    Command(Cmd::kDelete);
    EXPECT_EQ(G().nRowNum, 5);
    EXPECT_LE(G().rcSel.bottom, 4);
    EXPECT_LE(view.m_nFirstRow, 4);
    view.ScrollPanesVert(SB_TOP, 0);

    // Centre twice: one step; centre across rows stores 4 and shows its check mark.
    G().nSelMode = 2;
    G().rcSel = A(0, 0, 1, 1);
    Command(Cmd::kAlignCentre);
    Command(Cmd::kAlignCentre);
    EXPECT_EQ(doc.m_core.m_undo.size(), 2u);
    EXPECT_EQ(G().arAlign[1].first, 2);
    EXPECT_EQ(Update(Cmd::kAlignCentre).check, 1);
    EXPECT_EQ(Update(Cmd::kAlignLeft).check, 0);
    Command(Cmd::kVertAcrossRows);
    EXPECT_EQ(G().arAlign[0].second, 4);
    EXPECT_EQ(Update(Cmd::kVertAcrossRows).check, 1);
    EXPECT_EQ(Update(Cmd::kVertCentre).check, 0);

    // A number format over two areas changes both and lists only the changed cells.
    G().arNumFormat[6] = {0, 0};  // B2 already has it
    G().rcSel = A(0, 0, 0, 0);
    view.OnLButtonDown(MK_LBUTTON | MK_CONTROL, CellPoint(1, 1));
    view.OnMouseMove(MK_LBUTTON, CellPoint(2, 1));
    view.OnLButtonUp(0, CellPoint(2, 1));
    ASSERT_EQ(G().arSelAreas.GetSize(), 1);
    Answer<CBbNumberFormatDlg>([](CBbNumberFormatDlg& d) {
        d.CheckDlgButton(vxres::IDC_BNF_KEEP, 0);  // the areas differ: the box starts ticked
        d.SendMessage(WM_COMMAND, vxres::IDC_BNF_KEEP);
        for (int i = 0; i < 2; ++i) d.Step(vxres::IDC_BNF_MIN_SPIN, FALSE);
        for (int i = 0; i < 2; ++i) d.Step(vxres::IDC_BNF_MAX_SPIN, FALSE);
    });
    Command(Cmd::kNumberFormat);
    EXPECT_EQ(G().arNumFormat[0], (CQxbbData::Pair{0, 0}));
    EXPECT_EQ(G().arNumFormat[7], (CQxbbData::Pair{0, 0}));
    EXPECT_EQ(doc.m_core.m_undo.back().kind, CQxbbDocCore::kNumberFormats);
    EXPECT_EQ(doc.m_core.m_undo.back().text, CString("0 0 2 2\n2 1 2 2\n"));

    // Read-only: of these only the size command stays.
    doc.m_core.m_bReadOnly = TRUE;
    for (UINT id : {Cmd::kInsert, Cmd::kDelete, Cmd::kNumberFormat, Cmd::kCellLayout})
        EXPECT_FALSE(Update(id).enabled) << id;
    EXPECT_TRUE(Update(Cmd::kSizes).enabled);
    doc.m_core.m_bReadOnly = FALSE;

    // The insert command closes at 900 rows; deleting stays.
    G().nRowNum = CQxbbData::kMaxRows;
    EXPECT_FALSE(Update(Cmd::kInsert).enabled);
    EXPECT_TRUE(Update(Cmd::kDelete).enabled);
}

}  // namespace

namespace {

// The same view driven by the window system's own mouse events, as a user works it; run
// also under Xvfb (QT_QPA_PLATFORM=xcb), where it leaves screenshots when asked for them.
class QxbbViewUserTest : public QxbbViewMouseTest {
protected:
    void Send(QEvent::Type type, CPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* w = view.GetWidget();
        const QPointF local(p.x, p.y);
        QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, modifiers);
        QCoreApplication::sendEvent(w, &event);
    }
    void Drag(CPoint from, CPoint to) {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseMove, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void Do(UINT id) { view.SendMessage(WM_COMMAND, id, 0); }
    void Shot(const char* name) {
        vxtest::ProcessEvents();
        vxtest::SaveScreenshot(view.GetWidget()->grab().toImage(), name);
    }
};

TEST_F(QxbbViewUserTest, BlockTitleBorderHiddenRowCopyPasteAndUndo) {
    Make(5, 12, {"季度销售表", "", "", "", "", "一月", "二月", "三月", "", "", "100", "200", "300"});
    // The cursor changes over a column border with no button held.
    Send(QEvent::MouseMove, CPoint(kHeadX + kW, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(vx::win::ShapeOf(GetCursor()), CursorShape::SizeWE);

    // Drag out a block.
    Drag(CellPoint(0, 1), CellPoint(2, 2));
    EXPECT_EQ(G().nSelMode, 2);
    EXPECT_EQ(G().rcSel, A(0, 1, 2, 2));
    EXPECT_FALSE(view.m_bCapture);
    Shot("report-view-block.png");

    // The title centred across four columns.
    Drag(CellPoint(0, 0), CellPoint(3, 0));
    Do(Cmd::kAcrossCentre);
    EXPECT_EQ(G().arAlign[0].first, 6);
    EXPECT_EQ(G().arSpanEnd[0], (CQxbbData::Pair{3, 0}));

    // Column B widened by its border; row 6 hidden by dragging its border onto its top.
    const int bEdge = kHeadX + 2 * kW;
    Drag(CPoint(bEdge, 10), CPoint(bEdge + 40, 10));
    EXPECT_NEAR(view.ColumnPixels(1), kW + 40, 1);
    const int row6Bottom = kHeadY + 6 * kH;
    Drag(CPoint(10, row6Bottom), CPoint(10, row6Bottom - kH));
    EXPECT_EQ(view.RowPixels(5), 0);
    EXPECT_EQ(view.RowPixels(4), kH);
    Shot("report-view-title-border-row.png");

    // Copy the months and figures, paste them lower down.
    Drag(CellPoint(0, 1), CellPoint(2, 2));
    Do(Cmd::kCopy);
    EXPECT_EQ(Clipboard(), CString("一月\t二月\t三月\n100\t200\t300\n"));
    const CPoint target = view.GetCellRect(1, 8).CenterPoint();  // below the hidden row
    Send(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
    Do(Cmd::kPaste);
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(3, 9, 0), CString("300"));
    Shot("report-view-pasted.png");

    // Three steps back (paste, hidden row, wider column), one forward again.
    Do(Cmd::kUndo);
    Do(Cmd::kUndo);
    Do(Cmd::kUndo);
    EXPECT_EQ(doc.m_core.GetCellLayerWithCodes(3, 9, 0), CString());
    EXPECT_EQ(view.RowPixels(5), kH);
    EXPECT_EQ(view.ColumnPixels(1), kW);
    EXPECT_EQ(G().arAlign[0].first, 6);
    Do(Cmd::kRedo);
    EXPECT_NEAR(view.ColumnPixels(1), kW + 40, 1);
    EXPECT_EQ(view.RowPixels(5), kH);
    Shot("report-view-undone.png");
}

}  // namespace

namespace {

TEST_F(QxbbViewMouseTest, SizeAndLayoutDialogsApplyWhatTheyReturn) {
    Make(5, 10);
    G().arColWidth[1] = 350;  // A and B differ: the width stays as it is
    G().nSelMode = 2;
    G().rcSel = A(0, 1, 1, 2);
    Answer<CDialog>([](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(vxres::IDC_BCS_KEEP_WIDTH));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_BCS_HEIGHT)->GetWindowText(), CString("10.0"));
        d.SetDlgItemText(vxres::IDC_BCS_HEIGHT, "12.5");
    });
    Command(Cmd::kSizes);
    EXPECT_EQ(G().arRowHeight[0], 100);
    EXPECT_EQ(G().arRowHeight[1], 125);
    EXPECT_EQ(G().arRowHeight[2], 125);
    EXPECT_EQ(G().arColWidth[1], 350);
    ASSERT_EQ(doc.m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc.m_core.m_undo.back().text, CString("1 1 100\n1 2 100\n"));
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); });
    Command(Cmd::kSizes);
    EXPECT_EQ(doc.m_core.m_undo.size(), 1u);

    // Left beside centre: no horizontal radio, and the horizontal codes stay as they were.
    G().arAlign[0] = {0, 0};
    G().arAlign[1] = {2, 0};
    G().rcSel = A(0, 0, 1, 0);
    Answer<CDialog>([](CDialog& d) {
        for (int id = vxres::IDC_BAL_LEFT; id <= vxres::IDC_BAL_ACROSS_DISTRIBUTED; ++id)
            EXPECT_FALSE(d.IsDlgButtonChecked(id)) << id;
        d.CheckRadioButton(vxres::IDC_BAL_VERT_CENTRE, vxres::IDC_BAL_VERT_ACROSS, vxres::IDC_BAL_VERT_CENTRE + 2);
    });
    Command(Cmd::kCellLayout);
    EXPECT_EQ(G().arAlign[0], (CQxbbData::Pair{0, 2}));
    EXPECT_EQ(G().arAlign[1], (CQxbbData::Pair{2, 2}));
    EXPECT_EQ(doc.m_core.m_undo.back().kind, CQxbbDocCore::kFormats);
}

}  // namespace
