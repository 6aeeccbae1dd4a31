/*
 * Builds and compares single cell states; the filling constructor goes through Set, so both ways
 * of filling a step cut a long region name alike.
 */
#include "docframe/ui/grid/GridUndoStep.h"

#include <cstring>

#include "docframe/ui/grid/GridText.h"

CGridUndoStep::CGridUndoStep() = default;

CGridUndoStep::CGridUndoStep(int position, int row, int column, const char* region, const CString& text) {
    Set(position, row, column, region, text);
}

bool CGridUndoStep::operator==(const CGridUndoStep& other) const {
    return m_nPos == other.m_nPos && m_nRow == other.m_nRow && m_nCol == other.m_nCol &&
           std::strcmp(m_szRegion, other.m_szRegion) == 0 && m_strText == other.m_strText;
}

void CGridUndoStep::Set(int position, int row, int column, const char* region, const CString& text) {
    m_nPos = position;
    m_nRow = row;
    m_nCol = column;
    // The buffer is cleared first, so strcmp in operator== meets a zero; a null region becomes the
    // empty name.
    vx::grid::CopyRegion(m_szRegion, region);
    m_strText = text;
}
