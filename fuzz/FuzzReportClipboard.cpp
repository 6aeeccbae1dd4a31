// Fuzz target of the report clipboard's paste: the text comes from any other
// program, so line ends of every kind, tabs, format-code bytes, layer
// separators and blocks far larger than the grid must paste only into the
// cells that exist, never grow the grid, never split a cell into more than
// its four layers, and one undo must bring back the grid as it was.
//
// Input: one byte for the current cell and the edit state, one for the
// selection mode and whether the text counts as this program's own copy,
// then the clipboard text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "report/designer/BbEditCommands.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

int Layers(const CString& cell) {
    int n = 1;
    for (int i = 0; i < cell.GetLength(); ++i)
        if (cell[i] == CQxbbData::kLayerSeparator) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    constexpr int kRows = 4, kColumns = 3;
    CQxbbDocCore core;
    core.InsertRows(0, kRows);
    core.InsertColumns(0, kColumns);
    for (int i = 0; i < kRows * kColumns; ++i)
        core.m_grid.arCellText[i] = CString("\x1bGab") + '\x01' + "A1+" + std::to_string(i).c_str();
    core.m_undo.clear();
    CQxbbData& g = core.m_grid;
    g.nCurCol = data[0] % 5 - 1;  // also beyond the grid
    g.nCurRow = (data[0] / 5) % 6 - 1;
    core.m_nEditState = (data[0] / 30) % 4;
    g.nSelMode = data[1] % 3;
    g.rcSel = CQxbbData::Area{g.nCurCol, g.nCurRow, g.nCurCol + 1, g.nCurRow + 2};
    g.nCaretPos = data[1] % 7;
    g.nTextSelAnchor = 0;
    g.nTextSelEnd = data[1] % 5;
    const CString text(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    CString copyText = (data[1] & 8) ? text : CString();
    const CQxbbData before = g;

    CBbEditCommands::Paste(core, text, copyText);
    Check(g.nRowNum == kRows && g.nColNum == kColumns);
    Check(g.arCellText.GetSize() == kRows * kColumns);
    for (int i = 0; i < kRows * kColumns; ++i) Check(Layers(g.arCellText[i]) <= 4);
    // Every step the paste recorded undone: the grid's cells as they were.
    while (core.UndoRedo(TRUE)) {
    }
    for (int i = 0; i < kRows * kColumns; ++i) Check(g.arCellText[i] == before.arCellText[i]);
    return 0;
}
