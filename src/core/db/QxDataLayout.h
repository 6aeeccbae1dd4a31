#pragma once
// The table layout of a coded record, read from the column names its class
// gives (see CQxData::ParseLayout): table, column names without their markers,
// key flags, and the code, name and level columns.

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

struct CQxDataLayout {
    CString m_strTable;
    int m_nLong = 0;
    int m_nDouble = 0;
    int m_nText = 0;
    // One per column: the long columns, then the double columns, then the text columns.
    CStringArray m_Names;
    CArray<int, int> m_KeyFlags;  // 1 for a key column
    int m_nCodeColumn = -1;       // among the text columns; -1 none
    CString m_strSeparator;       // the code separator; empty without a code column
    int m_nNameColumn = -1;       // among the text columns; -1 none
    int m_nLevelColumn = -1;      // among the long columns; -1 none

    int ColumnCount() const { return m_nLong + m_nDouble + m_nText; }
    // Position in m_Names of text column t.
    int TextPosition(int t) const { return m_nLong + m_nDouble + t; }
    bool HasCode() const { return m_nCodeColumn >= 0; }
    CString CodeName() const { return HasCode() ? m_Names[TextPosition(m_nCodeColumn)] : CString(); }
    CString LevelName() const { return m_nLevelColumn >= 0 ? m_Names[m_nLevelColumn] : CString(); }
};
