#pragma once
// CGridUndoStep: one cell state of the grid's undo and redo journals: the
// caret's byte position, row, column, region name (at most 11 bytes, kept in
// place) and the whole cell text. Equal when all five are equal byte for byte.

#include "platform/base/String.h"

class CGridUndoStep {
public:
    CGridUndoStep();
    CGridUndoStep(int position, int row, int column, const char* region, const CString& text);

    bool operator==(const CGridUndoStep& other) const;
    bool operator!=(const CGridUndoStep& other) const { return !(*this == other); }

    void Set(int position, int row, int column, const char* region, const CString& text);
    const char* Region() const { return m_szRegion; }

    int m_nPos = 0;
    int m_nRow = 0;
    int m_nCol = 0;
    char m_szRegion[12] = {};
    CString m_strText;
};
