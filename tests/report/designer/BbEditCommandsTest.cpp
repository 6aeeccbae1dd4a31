// The report view's editing commands without a window: clipboard, mouse
// selection, rows and columns, sizes, number formats, alignment, enabling.
#include <gtest/gtest.h>

#include <string>

#include "report/designer/BbEditCommands.h"

namespace {

using Cmd = CBbEditCommands;
using Core = CQxbbDocCore;
using Area = CQxbbData::Area;
using Pair = CQxbbData::Pair;

const CString kBold = "\x1b" "G";   // a format code in front of a mother text

// rows x columns, cell (c, r) says "rc" (r and c as digits), undo lists empty.
Core Grid(int rows, int columns) {
    // Rows go in before columns, and the texts are then written row by row at index r * columns +
    // c. In a grid 4 columns wide, column 1 of row 2 has index 9 and says "21".
    Core core;
    core.InsertRows(0, rows);
    core.InsertColumns(0, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) core.m_grid.arCellText[r * columns + c].Format("%d%d", r, c);
    // Dropping what the set-up recorded lets the tests compare m_undo.size() with the number of
    // commands they ran themselves.
    core.m_undo.clear();
    return core;
}

// Takes the column first, the other way round from Grid(rows, columns). The reference points into
// the grid's own array, so tests can also assign through it. Both indexes must lie inside the
// grid: a column that is too large would land in the next row.
CString& Cell(Core& core, int c, int r) { return core.m_grid.arCellText[r * core.m_grid.nColNum + c]; }

// Selects a cell range (mode 2) with the first corner as the current cell. The corners are stored
// as given, not sorted, so tests can pass them in any order. Additional areas in arSelAreas stay
// untouched and have to be added or removed separately.
void SelectRange(Core& core, int left, int top, int right, int bottom) {
    core.m_grid.nSelMode = 2;
    core.m_grid.rcSel = Area{left, top, right, bottom};
    core.m_grid.nCurCol = left;
    core.m_grid.nCurRow = top;
}

// Ends any selection (mode 0) and shrinks rcSel to the current cell, so that a following paste
// starts there. The caret counts characters inside the cell's text. Like SelectRange, it leaves
// arSelAreas alone.
void SetCurrent(Core& core, int c, int r, int caret = 0) {
    core.m_grid.nSelMode = 0;
    core.m_grid.nCurCol = c;
    core.m_grid.nCurRow = r;
    core.m_grid.rcSel = Area{c, r, c, r};
    core.m_grid.nCaretPos = caret;
}

// Copy returns the plain clipboard text, with a tab between cells and a line end after each row,
// and stores the same block with its format codes in copyText. Paste later compares the two, so
// copyText may change just when a block of cells is copied.
TEST(BbEditClipboardTest, CopyOfTwoByThreeGivesPlainLinesAndKeepsTheCodesAside) {
    Core core = Grid(3, 4);
    Cell(core, 1, 0) = kBold + "b";
    SelectRange(core, 3, 1, 1, 0);  // corners in any order
    CString copyText = "old";
    EXPECT_EQ(Cmd::Copy(core, copyText), CString("b\t02\t03\n11\t12\t13\n"));
    EXPECT_EQ(copyText, kBold + "b\t02\t03\n11\t12\t13\n");

    // Characters of one cell: plain, the copy text stays.
    SetCurrent(core, 1, 0);
    // Mode 1 is a selection of characters inside the current cell. The anchor lies behind the end
    // here, so a selection made backwards has to work. Offsets 0 to 1 give "b", which means they
    // count visible characters and skip the format code in front.
    core.m_grid.nSelMode = 1;
    core.m_grid.nTextSelAnchor = 1;
    core.m_grid.nTextSelEnd = 0;
    EXPECT_EQ(Cmd::Copy(core, copyText), CString("b"));
    EXPECT_EQ(copyText, kBold + "b\t02\t03\n11\t12\t13\n");

    // Several areas, no selection, an empty in-cell selection: nothing.
    core.m_grid.nTextSelAnchor = 1;
    core.m_grid.nTextSelEnd = 1;
    EXPECT_TRUE(Cmd::Copy(core, copyText).IsEmpty());
    SelectRange(core, 0, 0, 1, 1);
    core.m_grid.arSelAreas.Add(Area{2, 2, 3, 2});
    EXPECT_TRUE(Cmd::Copy(core, copyText).IsEmpty());
    SetCurrent(core, 0, 0);
    EXPECT_TRUE(Cmd::Copy(core, copyText).IsEmpty());
}

// A cell's text holds layers separated by the byte 1: the shown text first, then the formula. In
// the kFetchFormula state, Copy reads layer 1 and Paste writes layer 1, and the shown text is left
// as it is.
TEST(BbEditClipboardTest, FetchFormulaStateCopiesAndPastesFormulas) {
    Core core = Grid(2, 2);
    Cell(core, 0, 0) = CString("a") + '\x01' + "sum(A1:A3)";
    // The separator is added as a character of its own because a hex escape takes in all hex
    // digits after it: inside one literal, "\x01B1" would swallow the B1.
    Cell(core, 1, 0) = CString("b") + '\x01' + "B1*2";
    core.m_nEditState = Core::kFetchFormula;
    SelectRange(core, 0, 0, 1, 0);
    CString copyText;
    const CString clip = Cmd::Copy(core, copyText);
    EXPECT_EQ(clip, CString("sum(A1:A3)\tB1*2\n"));
    SetCurrent(core, 0, 1);
    EXPECT_EQ(Cmd::Paste(core, clip, copyText), Cmd::kPastedBlock);
    EXPECT_EQ(Core::GetLayerPlain(Cell(core, 0, 1), 1), CString("sum(A1:A3)"));
    EXPECT_EQ(Core::GetLayerPlain(Cell(core, 1, 1), 1), CString("B1*2"));
    EXPECT_EQ(Core::GetLayerPlain(Cell(core, 0, 1), 0), CString("10"));  // the text stays
}

// Paste recognises its own copy by comparing the clipboard with the plain form of copyText. If
// they match, the version with codes goes in; if not, the clipboard text is pasted plain and
// copyText is emptied.
TEST(BbEditClipboardTest, OwnCopyKeepsCodesAndForeignTextPastesPlain) {
    Core core = Grid(4, 3);
    Cell(core, 0, 0) = kBold + "x";
    SelectRange(core, 0, 0, 1, 0);
    CString copyText;
    const CString clip = Cmd::Copy(core, copyText);
    SetCurrent(core, 0, 2);
    ASSERT_EQ(Cmd::Paste(core, clip, copyText), Cmd::kPastedBlock);
    EXPECT_EQ(Cell(core, 0, 2), kBold + "x");
    // Back with CR LF line ends it is still this program's copy.
    SetCurrent(core, 1, 1);
    ASSERT_EQ(Cmd::Paste(core, "x\t01\r\n", copyText), Cmd::kPastedBlock);
    EXPECT_EQ(Cell(core, 1, 1), kBold + "x");
    // Undoing the second paste leaves the step of the first one, so exactly one kCellBlock step
    // remains.
    core.UndoRedo(TRUE);
    EXPECT_EQ(core.m_grid.nSelMode, 0);
    ASSERT_EQ(core.m_undo.size(), 1u);
    EXPECT_EQ(core.m_undo.back().kind, Core::kCellBlock);

    // Another program's text differs from the copy text: it goes in plain,
    // and bytes that would act as codes or layer separators are dropped.
    SetCurrent(core, 1, 3);
    // Just the escape byte and the separator are dropped. The letter G that followed the escape
    // stays as ordinary text, which gives "pGq", and "r" and "s" join to "rs".
    const CString foreign = CString("p\x1bGq\tr") + '\x01' + "s\n";
    ASSERT_EQ(Cmd::Paste(core, foreign, copyText), Cmd::kPastedBlock);
    EXPECT_TRUE(copyText.IsEmpty());
    EXPECT_EQ(Cell(core, 1, 3), CString("pGq"));
    EXPECT_EQ(Cell(core, 2, 3), CString("rs"));
    // One undo puts both cells back.
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(Cell(core, 1, 3), CString("31"));
    EXPECT_EQ(Cell(core, 2, 3), CString("32"));
}

// Pastes blocks with different line ends and shapes into a 3 x 3 grid and checks single cells. In
// the expectations an Area stands for one cell, and just its left and top are read.
TEST(BbEditClipboardTest, TextOfAnyShapeFillsOnlyCellsInsideTheGrid) {
    struct Case {
        const char* name;
        std::string text;
        int column, row;
        std::vector<std::pair<Area, const char*>> expect;  // a cell and its text
    };
    // CR, LF, CR LF and LF CR each count as one line end: if LF CR counted twice, "c" would land
    // in row 2 and not in row 1. Cells missing from a short line are emptied, not left alone. A
    // separator byte is dropped even behind a lead byte, and a lead byte with no second half at
    // the end of a cell goes too.
    const std::vector<Case> cases = {
        {"lone CR", "a\tb\rc\td\r", 0, 0, {{{0, 0}, "a"}, {{1, 0}, "b"}, {{0, 1}, "c"}, {{1, 1}, "d"}}},
        {"LF CR", "a\tb\n\rc\td\n\r", 0, 0, {{{0, 0}, "a"}, {{0, 1}, "c"}, {{0, 2}, "20"}}},
        {"CR LF", "a\tb\r\nc\td\r\n", 0, 0, {{{1, 1}, "d"}, {{0, 2}, "20"}}},
        {"no line end", "a\tb", 1, 1, {{{1, 1}, "a"}, {{2, 1}, "b"}, {{1, 2}, "21"}}},
        {"short line", "a\tb\tc\nd\n", 0, 0, {{{0, 1}, "d"}, {{1, 1}, ""}, {{2, 1}, ""}}},
        {"a separator behind a lead byte", "\xb5\x01q\tr\xb5\n", 0, 0, {{{0, 0}, "\xb5q"}, {{1, 0}, "r"}}},
        {"near the edge", "a\tb\tc\nd\te\tf\n", 2, 2, {{{2, 2}, "a"}, {{0, 2}, "20"}, {{0, 0}, "00"}}},
    };
    for (const Case& k : cases) {
        Core core = Grid(3, 3);
        SetCurrent(core, k.column, k.row);
        CString copyText;
        EXPECT_EQ(Cmd::Paste(core, CString(k.text), copyText), Cmd::kPastedBlock) << k.name;
        // Pasting never enlarges the grid; what falls outside is left out. In the "near the edge"
        // case a 2 x 3 block at the last cell writes "a" there, and the rest does not wrap round
        // to cells further left or above.
        EXPECT_EQ(core.m_grid.nRowNum, 3) << k.name;
        EXPECT_EQ(core.m_grid.nColNum, 3) << k.name;
        for (const auto& [at, text] : k.expect) EXPECT_EQ(Cell(core, at.left, at.top), CString(text)) << k.name;
    }

    // A huge block pasted at the last cell changes that one cell only.
    Core core = Grid(3, 3);
    // The 20000 lines of three values each start at column 2, row 2, so just the first value has a
    // cell to go to. The array must still hold 3 * 3 = 9 texts afterwards.
    SetCurrent(core, 2, 2);
    std::string huge;
    for (int i = 0; i < 20000; ++i) huge += "v\tw\tx\n";
    CString copyText;
    EXPECT_EQ(Cmd::Paste(core, CString(huge), copyText), Cmd::kPastedBlock);
    EXPECT_EQ(Cell(core, 2, 2), CString("v"));
    EXPECT_EQ(Cell(core, 1, 2), CString("21"));
    EXPECT_EQ(core.m_grid.arCellText.GetSize(), 9);
}

// Text without a tab or a second line is inserted into the cell and does not replace it. The
// trailing line end is cut off first: "XY" at caret 2 of "abcd" gives "abXYcd", and the caret
// moves to 2 + 2 = 4. The formula layers behind the text are kept.
TEST(BbEditClipboardTest, OneValueGoesInAtTheCaretAndUndoRestoresTheWholeCell) {
    Core core = Grid(2, 2);
    Cell(core, 1, 1) = CString("abcd") + '\x01' + "f1" + '\x01' + "f2";
    SetCurrent(core, 1, 1, 2);
    CString copyText;
    ASSERT_EQ(Cmd::Paste(core, "XY\r\n", copyText), Cmd::kPastedValue);
    EXPECT_EQ(Cell(core, 1, 1), CString("abXYcd") + '\x01' + "f1" + '\x01' + "f2");
    EXPECT_EQ(core.m_grid.nCaretPos, 4);
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(Cell(core, 1, 1), CString("abcd") + '\x01' + "f1" + '\x01' + "f2");
}

// With a cell range selected, Paste just removes the selection, additional areas included, and
// reports kPasteCancelled; the cells keep their text and a second paste is needed to put something
// in.
TEST(BbEditClipboardTest, PasteOverARangeOnlyCancelsItAndReadOnlyPastesNothing) {
    Core core = Grid(3, 3);
    SelectRange(core, 0, 0, 2, 2);
    core.m_grid.arSelAreas.Add(Area{0, 0, 0, 0});
    CString copyText;
    EXPECT_EQ(Cmd::Paste(core, "a\tb\n", copyText), Cmd::kPasteCancelled);
    EXPECT_EQ(core.m_grid.nSelMode, 0);
    EXPECT_EQ(core.m_grid.arSelAreas.GetSize(), 0);
    EXPECT_EQ(Cell(core, 0, 0), CString("00"));
    core.m_bReadOnly = TRUE;
    EXPECT_EQ(Cmd::Paste(core, "a", copyText), Cmd::kPastedNothing);
    // Neither the cancelled nor the read-only paste may leave a step, or the next undo would
    // appear to do nothing.
    EXPECT_TRUE(core.m_undo.empty());
}

// Cut returns the same text as Copy and then empties just the shown layer of the selected cells.
// The separator and the formula behind it stay, so "t" with a formula becomes an empty text with
// the same formula. The whole range is one undo step, and the selection ends.
TEST(BbEditClipboardTest, CutClearsTheLayerAndOneUndoBringsItBack) {
    Core core = Grid(3, 3);
    Cell(core, 1, 1) = CString("t") + '\x01' + "formula";
    SelectRange(core, 1, 1, 2, 2);
    CString copyText;
    EXPECT_EQ(Cmd::Cut(core, copyText), CString("t\t12\n21\t22\n"));
    EXPECT_EQ(Cell(core, 1, 1), CString("") + '\x01' + "formula");
    EXPECT_EQ(Cell(core, 2, 2), CString(""));
    EXPECT_EQ(core.m_grid.nSelMode, 0);
    ASSERT_EQ(core.m_undo.size(), 1u);
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(Cell(core, 1, 1), CString("t") + '\x01' + "formula");
    EXPECT_EQ(Cell(core, 2, 2), CString("22"));
    // Read-only: copied, not cleared.
    core.m_bReadOnly = TRUE;
    SelectRange(core, 0, 0, 0, 0);
    EXPECT_EQ(Cmd::Cut(core, copyText), CString("00\n"));
    EXPECT_EQ(Cell(core, 0, 0), CString("00"));
}

// Each corner is clamped on its own and the corners are not swapped: in 3 rows and 2 columns, top
// 7 becomes 2 and bottom -1 becomes 0, so top stays larger than bottom. Code that walks the range
// has to order the corners itself.
TEST(BbEditSelectionTest, ClampBringsEveryCornerIntoTheGrid) {
    Core core = Grid(3, 2);
    core.m_grid.rcSel = Area{-4, 7, 9, -1};
    Cmd::ClampSelection(core.m_grid);
    EXPECT_EQ(core.m_grid.rcSel, (Area{0, 2, 1, 0}));
    // An empty grid has no valid index, so the clamp settles on 0 for all four values and not on
    // -1.
    Core empty;
    empty.m_grid.rcSel = Area{5, 5, -3, 2};
    Cmd::ClampSelection(empty.m_grid);
    EXPECT_EQ(empty.m_grid.rcSel, (Area{0, 0, 0, 0}));

    // A selection left beyond a grid that shrank copies what is left.
    SelectRange(core, 0, 1, 8, 9);
    CString copyText;
    EXPECT_EQ(Cmd::Copy(core, copyText), CString("10\t11\n20\t21\n"));
}

// Clicks are given as column and row, with -1 for a header: (-1, -1) is the corner, (2, -1) the
// header of column 2. The last two arguments are Shift and Ctrl. The steps build on each other,
// since each click starts from the selection left by the one before.
TEST(BbEditSelectionTest, HeadersCornerCtrlAndPlainClicks) {
    Core core = Grid(4, 5);
    SetCurrent(core, 3, 3);
    // The corner selects the whole grid.
    EXPECT_TRUE(Cmd::ClickSelection(core, Cmd::kHitHeader, -1, -1, FALSE, FALSE));
    EXPECT_EQ(core.m_grid.rcSel, (Area{0, 0, 4, 3}));
    EXPECT_TRUE(core.IsSelected(-1, -1));
    // A column header selects the column, its first row current.
    Cmd::ClickSelection(core, Cmd::kHitHeader, 2, -1, FALSE, FALSE);
    EXPECT_EQ(core.m_grid.rcSel, (Area{2, 0, 2, 3}));
    EXPECT_EQ(core.m_grid.nCurCol, 2);
    EXPECT_EQ(core.m_grid.nCurRow, 0);
    EXPECT_TRUE(core.IsSelected(2, -1));
    // Ctrl+click keeps the column as an area and starts a new rectangle.
    Cmd::ClickSelection(core, Cmd::kHitCell, 4, 1, FALSE, TRUE);
    ASSERT_EQ(core.m_grid.arSelAreas.GetSize(), 1);
    EXPECT_EQ(core.m_grid.arSelAreas[0], (Area{2, 0, 2, 3}));
    EXPECT_EQ(core.m_grid.rcSel, (Area{4, 1, 4, 1}));
    EXPECT_TRUE(core.IsSelected(2, 3));
    EXPECT_TRUE(core.IsSelected(4, 1));
    EXPECT_FALSE(core.IsSelected(3, 1));
    // Shift extends the rectangle.
    Cmd::ClickSelection(core, Cmd::kHitCell, 3, 2, TRUE, FALSE);
    // The first corner (4, 1) is the fixed end and the second one moves, so the rectangle is
    // stored unsorted, with left larger than right. The area kept by Ctrl is not affected.
    EXPECT_EQ(core.m_grid.rcSel, (Area{4, 1, 3, 2}));
    EXPECT_EQ(core.m_grid.arSelAreas.GetSize(), 1);
    // A plain click drops everything; the range's end asks for a repaint.
    EXPECT_TRUE(Cmd::ClickSelection(core, Cmd::kHitCell, 0, 0, FALSE, FALSE));
    EXPECT_EQ(core.m_grid.arSelAreas.GetSize(), 0);
    EXPECT_EQ(core.m_grid.nSelMode, 0);
    EXPECT_EQ(core.m_grid.nCurCol, 0);
    // A right click moves the current cell only with nothing selected.
    EXPECT_TRUE(Cmd::RightClickMovesCurrentCell(core));
    SelectRange(core, 0, 0, 1, 1);
    EXPECT_FALSE(Cmd::RightClickMovesCurrentCell(core));
}

// The last arguments before the output say whether the drag began on a header, and at which column
// and row. The return value tells the caller what to do next: repaint, scroll one step, follow the
// caret or nothing.
TEST(BbEditSelectionTest, DraggingExtendsClampsAndAsksToScrollOneStep) {
    Core core = Grid(4, 5);
    SetCurrent(core, 1, 1);
    int before = -1;
    // Over cells: the moving corner follows; the same cell again changes nothing.
    EXPECT_EQ(Cmd::DragSelection(core, Cmd::kHitCell, 3, 2, FALSE, 1, 1, before), Cmd::kDragRepaint);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(core.m_grid.rcSel, (Area{1, 1, 3, 2}));
    EXPECT_EQ(Cmd::DragSelection(core, Cmd::kHitCell, 3, 2, FALSE, 1, 1, before), Cmd::kDragNothing);
    // Below, above, left and right of the grid, however far: one step each time the timer fires.
    struct Case {
        int column, row;
        Cmd::DragAction action;
    };
    // The grid has rows 0 to 3 and columns 0 to 4, so row 4 and column 5 are the first ones
    // outside. At (-1, -1) the pointer is outside in both directions, and the vertical one wins.
    const Case outside[] = {
        {2, 4, Cmd::kDragExtendDown}, {2, 4000, Cmd::kDragExtendDown}, {2, -1, Cmd::kDragExtendUp},
        {-1, 2, Cmd::kDragExtendLeft}, {5, 2, Cmd::kDragExtendRight}, {-1, -1, Cmd::kDragExtendUp},
    };
    for (const Case& k : outside)
        EXPECT_EQ(Cmd::DragSelection(core, Cmd::kHitNone, k.column, k.row, FALSE, 1, 1, before), k.action)
            << k.column << "," << k.row;
    // For a position outside the grid, DragSelection just reports the direction; the rectangle
    // must not have changed.
    EXPECT_EQ(core.m_grid.rcSel, (Area{1, 1, 3, 2}));
    // From a row header the rows follow, the columns stay whole.
    Cmd::ClickSelection(core, Cmd::kHitHeader, -1, 1, FALSE, FALSE);
    // The drag began on the header of row 1, so column 2 under the pointer is ignored and the
    // columns stay 0 to 4 while the rows grow to 1 to 3.
    EXPECT_EQ(Cmd::DragSelection(core, Cmd::kHitCell, 2, 3, TRUE, -1, 1, before), Cmd::kDragRepaint);
    EXPECT_EQ(core.m_grid.rcSel, (Area{0, 1, 4, 3}));
    EXPECT_TRUE(core.IsSelected(-1, 2));
    // Back over the current cell with nothing selected: the caret follows.
    SetCurrent(core, 0, 0);
    // The drag puts the cell into mode 1, and SettleCaretDrag, given the value kept in before,
    // brings it back to mode 0.
    EXPECT_EQ(Cmd::DragSelection(core, Cmd::kHitCurrentCell, 0, 0, FALSE, 0, 0, before), Cmd::kDragCaret);
    EXPECT_EQ(core.m_grid.nSelMode, 1);
    Cmd::SettleCaretDrag(core, before);
    EXPECT_EQ(core.m_grid.nSelMode, 0);
}

// The arguments are column, row, number of columns, number of rows, as is the order in the step's
// text. Deleting records its counts as negative numbers.
TEST(BbEditStructureTest, InsertAndDeleteRecordAStepThatUndoesToTheSameGrid) {
    Core core = Grid(3, 2);
    const CQxbbData original = core.m_grid;
    Cmd::InsertRowsColumns(core, 1, 3, 0, 0);  // nothing inserted, still a step
    ASSERT_EQ(core.m_undo.size(), 1u);
    EXPECT_EQ(core.m_undo.back().kind, Core::kStructure);
    EXPECT_EQ(core.m_undo.back().text, CString("1 3 0 0 "));
    // Adds one column at column 2 and two rows at row 1, so 3 rows by 2 columns become 5 by 3.
    Cmd::InsertRowsColumns(core, 2, 1, 1, 2);
    EXPECT_EQ(core.m_grid.nRowNum, 5);
    EXPECT_EQ(core.m_grid.nColNum, 3);
    Cmd::DeleteRowsColumns(core, 0, 0, 1, 1);
    EXPECT_EQ(core.m_undo.back().text, CString("0 0 -1 -1 "));
    ASSERT_EQ(core.m_structureChanges.size(), 3u);
    EXPECT_EQ(core.m_structureChanges.back(), (std::array<int, 4>{0, 0, -1, -1}));
    // Three undos are needed because the empty insert counts as a step too. Each one also has to
    // take its entry back out of m_structureChanges, which ends up empty.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_grid.nRowNum, 3);
    EXPECT_EQ(core.m_grid.nColNum, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(core.m_grid.arCellText[i], original.arCellText[i]);
    EXPECT_TRUE(core.m_structureChanges.empty());
}

// EndBorderDrag takes the row or column whose border was dragged and the new size in pixels,
// measured from the top or left of that row or column. A negative size means that the border was
// pulled past its start into the ones before it.
TEST(BbEditSizeTest, BorderDragSetsHidesAndRecordsOnlyChanges) {
    Core core = Grid(4, 2);
    core.m_grid.nScrFact = 100;
    const int px = Cmd::RowPixels(core, 2);  // 70 tenths of a millimetre
    // Guards the arithmetic below: dragging to -px - 5 leaves px - 5 for row 0, which has to stay
    // well above zero.
    ASSERT_GT(px, 20);
    // Ending where it began records nothing.
    EXPECT_FALSE(Cmd::EndBorderDrag(core, TRUE, 2, px));
    EXPECT_TRUE(core.m_undo.empty());
    // A longer row.
    EXPECT_TRUE(Cmd::EndBorderDrag(core, TRUE, 2, 2 * px));
    EXPECT_NEAR(Cmd::RowPixels(core, 2), 2 * px, 1);  // tenths truncated on the way
    // Above the top of row 2 and past row 1 into row 0: rows 2 and 1 hidden.
    const int heights[] = {core.m_grid.arRowHeight[0], core.m_grid.arRowHeight[1], core.m_grid.arRowHeight[2]};
    // The border ends px + 5 above the top of row 2. Row 1 uses up px of that and is hidden, and
    // the remaining 5 pixels come off row 0.
    EXPECT_TRUE(Cmd::EndBorderDrag(core, TRUE, 2, -px - 5));
    EXPECT_EQ(core.m_grid.arRowHeight[2], 0);
    EXPECT_EQ(core.m_grid.arRowHeight[1], 0);
    EXPECT_NEAR(Cmd::RowPixels(core, 0), px - 5, 1);
    EXPECT_EQ(core.m_undo.back().kind, Core::kSizes);
    // One undo restores every row the drag passed.
    ASSERT_TRUE(core.UndoRedo(TRUE));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(core.m_grid.arRowHeight[r], heights[r]) << r;

    // A column border within a whole-column selection sizes every selected column.
    core.m_grid.nSelMode = 2;
    // Columns 0 and 1 over all four rows count as whole columns. With a smaller range the drag
    // would not be one of a whole-column selection.
    core.m_grid.rcSel = Area{0, 0, 1, 3};
    EXPECT_TRUE(Cmd::EndBorderDrag(core, FALSE, 0, 40));
    EXPECT_NEAR(Cmd::ColumnPixels(core, 0), 40, 1);
    EXPECT_EQ(core.m_grid.arColWidth[1], core.m_grid.arColWidth[0]);
}

// The status text turns the zero-based index into what the header shows: row 4 is "5", and column
// 27 is "AB", since Z is 25 and AA is 26.
TEST(BbEditSizeTest, StatusTextsAndTheSizeDialogsAnswer) {
    Core core = Grid(2, 30);
    core.m_grid.nScrFact = 100;
    EXPECT_EQ(Cmd::ResizeStatusText(core, TRUE, 4, 38), CString("5 行高：10.0毫米"));
    EXPECT_EQ(Cmd::ResizeStatusText(core, FALSE, 27, 19), CString("AB 栏宽：5.0毫米"));
    // 123 is the width and 456 the height; the flags apply just the height, so the column keeps
    // its 300. The area has left 1 and right 0, so reversed corners are accepted.
    EXPECT_TRUE(Cmd::ApplySizes(core, Area{1, 0, 0, 1}, 123, 456, FALSE, TRUE));
    EXPECT_EQ(core.m_grid.arRowHeight[1], 456);
    EXPECT_EQ(core.m_grid.arColWidth[0], 300);
    EXPECT_FALSE(Cmd::ApplySizes(core, Area{0, 0, 0, 1}, 0, 456, FALSE, TRUE));  // no change, no step
    EXPECT_EQ(core.m_undo.size(), 1u);
}

// Covers a range plus one separate area. Each line of the step holds column, row and the old pair,
// so undo needs nothing else to restore a cell.
TEST(BbEditFormatTest, NumberFormatOverAreasListsOnlyChangedCells) {
    Core core = Grid(3, 3);
    core.m_grid.arNumFormat[4] = Pair{2, 4};  // (1, 1) already has it
    SelectRange(core, 0, 0, 1, 1);
    core.m_grid.arSelAreas.Add(Area{2, 2, 2, 2});
    Pair pair;
    BOOL same = TRUE;
    Cmd::GetSelectionNumberFormat(core, pair, same);
    // The selection holds both {2, 2} and {2, 4}: a pair is still returned for the dialog to start
    // from, and same turns FALSE to tell that it does not hold for all cells.
    EXPECT_EQ(pair, (Pair{2, 2}));
    EXPECT_FALSE(same);
    ASSERT_TRUE(Cmd::ApplyNumberFormat(core, Pair{2, 4}));
    // The separate area comes first, then the range row by row. Cell (1, 1) had the new format
    // already and is missing from the list, so undo leaves it at {2, 4}.
    EXPECT_EQ(core.m_undo.back().text, CString("2 2 2 2\n0 0 2 2\n1 0 2 2\n0 1 2 2\n"));
    EXPECT_EQ(core.m_grid.arNumFormat[8], (Pair{2, 4}));
    EXPECT_FALSE(Cmd::ApplyNumberFormat(core, Pair{2, 4}));
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_grid.arNumFormat[0], (Pair{2, 2}));
    EXPECT_EQ(core.m_grid.arNumFormat[4], (Pair{2, 4}));
}

// h and v carry the current codes and are updated by the call. A cell's pair holds the horizontal
// code first and the vertical one second. Applying a code the cells already have returns FALSE and
// records no step.
TEST(BbEditFormatTest, AlignmentCodesRecordOnceAndSpanRows) {
    Core core = Grid(3, 3);
    SelectRange(core, 0, 0, 1, 1);
    int h = 0, v = 0;
    EXPECT_TRUE(Cmd::ApplyAlignmentCode(core, 2, h, v));
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(Cmd::ApplyAlignmentCode(core, 2, h, v));  // centred already
    EXPECT_EQ(core.m_undo.size(), 1u);
    EXPECT_TRUE(Cmd::ApplyAlignmentCode(core, Cmd::AlignmentArgument(Cmd::kVertAcrossRows), h, v));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(core.m_grid.arAlign[0], (Pair{2, 4}));
    // The vertical code 4 joins the rows of the selection: for the cell at column 0, row 0 the
    // span ends at row 1, the last selected row.
    EXPECT_EQ(core.m_grid.arSpanEnd[0].second, 1);
    BOOL enabled = FALSE;
    int check = 0;
    ASSERT_TRUE(Cmd::UpdateCommand(core, Cmd::kVertAcrossRows, FALSE, h, v, enabled, check));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(check, 1);
    Cmd::UpdateCommand(core, Cmd::kVertTop, FALSE, h, v, enabled, check);
    EXPECT_EQ(check, 0);
    // The dialog's answer without a chosen horizontal code leaves it alone.
    EXPECT_TRUE(Cmd::ApplyAlignmentChoice(core, -1, 2, FALSE, TRUE));
    EXPECT_EQ(core.m_grid.arAlign[0], (Pair{2, 2}));
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_grid.arAlign[0], (Pair{2, 4}));
}

TEST(BbEditEnablingTest, LimitsReadOnlyAndTheContextMenu) {
    struct Case {
        const char* name;
        int rows, columns;
        BOOL readOnly;
        UINT id;
        BOOL enabled;
    };
    // At 900 rows or 60 columns there is no room left, so inserting is disabled while deleting
    // still works. Read-only disables the commands that change cells, but the size dialog stays
    // available as long as the grid has cells.
    const Case cases[] = {
        {"insert at 900 rows", 900, 3, FALSE, Cmd::kInsert, FALSE},
        {"insert at 60 columns", 3, 60, FALSE, Cmd::kInsert, FALSE},
        {"delete at 900 rows", 900, 3, FALSE, Cmd::kDelete, TRUE},
        {"insert into an empty grid", 0, 0, FALSE, Cmd::kInsert, TRUE},
        {"insert read-only", 3, 3, TRUE, Cmd::kInsert, FALSE},
        {"delete read-only", 3, 3, TRUE, Cmd::kDelete, FALSE},
        {"number format read-only", 3, 3, TRUE, Cmd::kNumberFormat, FALSE},
        {"cell layout read-only", 3, 3, TRUE, Cmd::kCellLayout, FALSE},
        {"sizes read-only", 3, 3, TRUE, Cmd::kSizes, TRUE},
        {"sizes of an empty grid", 0, 0, FALSE, Cmd::kSizes, FALSE},
        {"paste read-only", 3, 3, TRUE, Cmd::kPaste, FALSE},
        {"paste", 3, 3, FALSE, Cmd::kPaste, TRUE},
    };
    for (const Case& k : cases) {
        Core core;
        core.m_grid.nRowNum = k.rows;
        core.m_grid.nColNum = k.columns;
        core.m_bReadOnly = k.readOnly;
        // Starting from the opposite value makes a case fail if UpdateCommand does not write
        // enabled.
        BOOL enabled = !k.enabled;
        int check = 0;
        ASSERT_TRUE(Cmd::UpdateCommand(core, k.id, TRUE, 0, 0, enabled, check)) << k.name;
        EXPECT_EQ(enabled, k.enabled) << k.name;
    }

    Core core = Grid(3, 3);
    SelectRange(core, 0, 0, 1, 1);
    // A second area makes Copy unavailable, matching Cmd::Copy, which returns nothing for several
    // areas.
    core.m_grid.arSelAreas.Add(Area{2, 2, 2, 2});
    BOOL enabled = TRUE;
    int check = 0;
    Cmd::UpdateCommand(core, Cmd::kCopy, TRUE, 0, 0, enabled, check);
    EXPECT_FALSE(enabled);
    Cmd::ContextMenu menu = Cmd::ContextMenuState(core, TRUE, TRUE);
    EXPECT_TRUE(menu.copyGrey);
    EXPECT_TRUE(menu.cutGrey);
    EXPECT_TRUE(menu.undoGrey);
    EXPECT_TRUE(menu.editTextGrey);
    EXPECT_FALSE(menu.pasteGrey);
    // With one range left, copying is possible again even in a read-only report, while cutting,
    // pasting and calculating are grey because they would change it.
    core.m_grid.arSelAreas.RemoveAll();
    core.m_bReadOnly = TRUE;
    menu = Cmd::ContextMenuState(core, TRUE, FALSE);
    EXPECT_FALSE(menu.copyGrey);
    EXPECT_TRUE(menu.cutGrey);
    EXPECT_TRUE(menu.pasteGrey);
    EXPECT_TRUE(menu.calculateGrey);
}

}  // namespace
