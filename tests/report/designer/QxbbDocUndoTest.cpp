// Undo and redo of the report editor, and the change counters.
#include <gtest/gtest.h>

#include "report/designer/QxbbDocCore.h"

namespace {

using Core = CQxbbDocCore;
using Area = CQxbbData::Area;

void Fill(Core& core, int rows, int columns) {
    // The grid is emptied and built through the core's own insertions, so the added lines have its
    // defaults, such as a row height of 70. Cells exist only once the columns follow the rows.
    core.m_grid.nRowNum = 0;
    core.m_grid.nColNum = 0;
    core.InsertRows(0, rows);
    core.InsertColumns(0, columns);
    // Each cell holds its own index as text, counted row by row.
    for (int i = 0; i < rows * columns; ++i) core.m_grid.arCellText[i].Format("%d", i);
}

// A typed cell text as the keyboard records it.
void Type(Core& core, int column, int row, const CString& text) {
    // The record below is given only a kind and a text, so the current cell must be set before it
    // is added.
    core.m_grid.nCurCol = column;
    core.m_grid.nCurRow = row;
    CBbUndoRecord record;
    record.kind = Core::kCellText;
    // An undo record holds the text to go back to, so it is read before the cell is overwritten.
    record.text = core.m_grid.arCellText[row * core.m_grid.nColNum + column];
    core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    core.m_grid.arCellText[row * core.m_grid.nColNum + column] = text;
}

// Rows inserted as the structure command does it.
void InsertRows(Core& core, int row, int count) {
    // The copy has to be taken before the insertion, as undoing a structure step brings back the
    // whole grid.
    const CQxbbData before = core.m_grid;
    core.InsertRows(row, count);
    core.RecordStructureStep(before, 0, row, 0, count);
}

// Compares the size and the cell texts, not formats or heights. The sizes are checked first so
// that one index is valid in both grids.
bool SameCells(const CQxbbData& a, const CQxbbData& b) {
    if (a.nRowNum != b.nRowNum || a.nColNum != b.nColNum || a.arCellText.GetSize() != b.arCellText.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.arCellText.GetSize(); ++i)
        if (a.arCellText[i] != b.arCellText[i]) return false;
    return true;
}

TEST(QxbbDocUndoTest, TwentyStepsUndoAndEveryGridComesBack) {
    Core core;
    Fill(core, 2, 2);
    // Starts the count at zero, so that the limit is measured on the loop's steps alone.
    core.m_undo.clear();
    std::vector<CQxbbData> grids;  // the grid before each action
    for (int i = 0; i < 21; ++i) {
        grids.push_back(core.m_grid);
        // Steps 0, 5, 10, 15 and 20 insert a row, the others type into row 0. That makes five
        // insertions in 21 steps.
        if (i % 5 == 0) InsertRows(core, 1, 1);
        else Type(core, i % 2, 0, CString("t") + CString(std::to_string(i).c_str()));
    }
    EXPECT_EQ(core.m_undo.size(), 20u);
    // The first action, an insertion, went with its grid copy.
    EXPECT_EQ(core.m_undoSnapshots.size(), 4u);
    // Undoing step i must give the grid saved just before it. Step 0 fell out of the list of
    // twenty, so the loop ends at 1.
    for (int i = 20; i >= 1; --i) {
        ASSERT_TRUE(core.UndoRedo(TRUE)) << i;
        EXPECT_TRUE(SameCells(core.m_grid, grids[static_cast<size_t>(i)])) << i;
    }
    EXPECT_FALSE(core.UndoRedo(TRUE));
    // The insertion of step 0 can no longer be undone: 2 + 1 rows.
    EXPECT_EQ(core.m_grid.nRowNum, 3);
    // And forward again to the last grid.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(core.UndoRedo(FALSE)) << i;
    // All five insertions are in place again: 2 + 5 rows. Cell 0 was last typed by an even step
    // that is no insertion, which is 18.
    EXPECT_EQ(core.m_grid.nRowNum, 7);
    EXPECT_EQ(core.m_grid.arCellText[0], CString("t18"));
    EXPECT_FALSE(core.UndoRedo(FALSE));
}

TEST(QxbbDocUndoTest, ANewStepAfterAnUndoEndsRedo) {
    Core core;
    Fill(core, 1, 2);
    Type(core, 0, 0, "a");
    Type(core, 1, 0, "b");
    // Takes back the "b" only and moves that step to the redo list.
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_redo.size(), 1u);
    Type(core, 0, 0, "c");
    EXPECT_TRUE(core.m_redo.empty());
    EXPECT_FALSE(core.UndoRedo(FALSE));
    // The undone "b" is lost for good, and the cell keeps the text it was filled with.
    EXPECT_EQ(core.m_grid.arCellText[1], CString("1"));
}

TEST(QxbbDocUndoTest, SizesFormatsLinesAndNumberFormatsGoBackAndForth) {
    Core core;
    Fill(core, 2, 2);
    const CQxbbData start = core.m_grid;
    // Makes a change and lets the given comparison work out the record from the old grid. The
    // comparison returns FALSE when it finds no difference, which would stop the step before
    // anything is recorded.
    auto step = [&](auto change, BOOL (Core::*diff)(const CQxbbData&, CBbUndoRecord&) const) {
        const CQxbbData before = core.m_grid;
        change();
        CBbUndoRecord record;
        ASSERT_TRUE((core.*diff)(before, record));
        core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    };
    step([&] { core.SetSelectionSizes(Area{0, 1, 1, 1}, 0, 150, FALSE, TRUE); }, &Core::DiffSizes);
    // The record holds the old height of 70, not the new 150.
    EXPECT_EQ(core.m_undo.back().text, CString("1 1 70\n"));
    step([&] { core.m_grid.nCurCol = 1; core.SetSelectionAlignment(1, 2, TRUE, TRUE); }, &Core::DiffFormats);
    // Row 0, column 1, then the pair the cell had before the change.
    EXPECT_EQ(core.m_undo.back().text, CString("0 1 0 0\n"));
    step([&] {
        CQxbbDocCore::SelectionLines lines;
        // Only the left edge's style is to change. All the other flags must be cleared, or the
        // defaults in this structure would be written as well.
        lines.style[0] = 2;
        lines.colorSame[0] = lines.colorSame[1] = lines.colorSame[2] = lines.colorSame[3] = FALSE;
        lines.styleSame[1] = lines.styleSame[2] = lines.styleSame[3] = FALSE;
        lines.innerStyleSame = lines.innerColorSame = lines.backSame = FALSE;
        core.SetSelectionLines(lines);
    }, &Core::DiffLines);
    // The left edge of the cell in column 1 belongs to point row 0, point column 1, whose old pair
    // was (1, 1).
    EXPECT_EQ(core.m_undo.back().text, CString("0 1 1 1\n"));
    CBbUndoRecord number;
    number.kind = Core::kNumberFormats;
    // The call writes the pairs given and returns those it replaced. The second entry names column
    // 5 of a two-column grid and is passed over.
    number.text = core.SwapNumberFormats("1 1 -1 0\n0 5 1 1\n");
    EXPECT_EQ(number.text, CString("1 1 2 2\n"));
    core.AddUndoRecord(number, TRUE, TRUE, TRUE);
    const CQxbbData end = core.m_grid;

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_grid.arRowHeight[1], 70);
    EXPECT_TRUE(core.m_grid.IsFormatsEqual(start));
    EXPECT_TRUE(core.m_grid.IsLineSizesEqual(start));
    // Undo counts the changes back down, so the document ends up unmodified without a save.
    EXPECT_FALSE(core.IsModified());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(core.UndoRedo(FALSE));
    EXPECT_EQ(core.m_grid.arRowHeight[1], 150);
    EXPECT_TRUE(core.m_grid.IsFormatsEqual(end));
    // Each of the four steps is counted once again after the redo.
    EXPECT_EQ(core.m_nChanges[4] + core.m_nChanges[5] + core.m_nChanges[6] + core.m_nChanges[7], 4);
}

TEST(QxbbDocUndoTest, StructureChangesAndCounters) {
    Core core;
    Fill(core, 2, 2);
    // After a save the structure-change list is empty: undoing an insertion
    // notes the deletion that takes it back.
    InsertRows(core, 1, 2);
    // Stands in for the save, which the undo history outlives.
    core.m_structureChanges.clear();
    ASSERT_TRUE(core.UndoRedo(TRUE));
    ASSERT_EQ(core.m_structureChanges.size(), 1u);
    // Column 0, row 1, no columns, two rows fewer: the same order of values as in
    // RecordStructureStep, with a minus for a deletion.
    EXPECT_EQ(core.m_structureChanges[0], (std::array<int, 4>{0, 1, 0, -2}));
    EXPECT_EQ(core.m_grid.nRowNum, 2);
    ASSERT_TRUE(core.UndoRedo(FALSE));
    EXPECT_EQ(core.m_grid.nRowNum, 4);
    // Redo appends an entry of its own and does not remove the one that undo noted.
    EXPECT_EQ(core.m_structureChanges.size(), 2u);
    // The grid's variables stay with the document, not with the snapshots.
    core.m_grid.varTable.Add("#a", "1", 4, "");
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_grid.varTable.GetSize(), 1);

    // Counters: typing in the mother text, a block in the audit state.
    Type(core, 0, 0, "x");
    // One typed text moves three counters by one each.
    EXPECT_EQ(core.m_nChanges[0], 1);
    EXPECT_EQ(core.m_nChanges[3], 1);
    EXPECT_EQ(core.m_nChanges[1], 1);
    core.m_nEditState = Core::kAuditFormula;
    core.m_grid.nSelMode = 2;
    core.m_grid.rcSel = Area{0, 0, 1, 0};
    CellFont bold = Core::DefaultFont();
    bold.font.lfWeight = 700;
    EXPECT_TRUE(core.ApplyFontToSelection(bold, "\x1bG"));
    // In the audit state a different counter moves.
    EXPECT_EQ(core.m_nChanges[2], 1);
    // Codes set in another edit state are not kept.
    EXPECT_EQ(core.m_grid.arCellText[1], CString("1\x01\x01"));
    // Runs until no step is left, which takes back the block's format and the typed text.
    while (core.UndoRedo(TRUE)) {
    }
    EXPECT_FALSE(core.IsModified());
    EXPECT_EQ(core.m_grid.arCellText[0], CString("0"));
    EXPECT_EQ(core.m_grid.arCellText[1], CString("1"));

    // A read-only document moves no counter.
    Core readOnly;
    Fill(readOnly, 1, 1);
    // Set only after filling, so that the grid is built as in the other tests.
    readOnly.m_bReadOnly = TRUE;
    Type(readOnly, 0, 0, "x");
    readOnly.UndoRedo(TRUE);
    readOnly.UndoRedo(FALSE);
    for (int c : readOnly.m_nChanges) EXPECT_EQ(c, 0);
}

TEST(QxbbDocUndoTest, AFontChangeOfTheCurrentCellIsOneStep) {
    Core core;
    Fill(core, 1, 1);
    core.m_grid.arCellText[0] = "abc\x01" "f";
    core.m_grid.nSelMode = 1;
    core.m_grid.nTextSelAnchor = 2;
    // The anchor lies after the end: the selection is the single letter b.
    core.m_grid.nTextSelEnd = 1;
    CellFont italic = Core::DefaultFont();
    italic.font.lfItalic = 1;
    EXPECT_FALSE(core.ApplyFontToSelection(italic, "\x1b" "A"));
    // The codes enclose b in the mother text only, and the formula layer after byte 1 is
    // unchanged. The literals are split because a hex escape would otherwise swallow the letters A
    // and B as digits.
    EXPECT_EQ(core.m_grid.arCellText[0], CString("a\x1b" "Ab\x1b" "Bc\x01" "f"));
    // Typing goes on in a step of its own once closed.
    core.m_undo.back().kind = Core::kTyping;
    core.CloseTypingRecord();
    EXPECT_EQ(core.m_undo.back().kind, Core::kCellText);
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_grid.arCellText[0], CString("abc\x01" "f"));
    EXPECT_FALSE(core.IsModified());
}

}  // namespace
