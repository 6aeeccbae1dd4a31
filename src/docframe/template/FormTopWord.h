#pragma once
// CFormTopWord: one column-header block of a document template: the shown
// columns nCol1..nCol2 and header rows nRow1..nRow2 (all from 1) it covers,
// and its text (at most 100 bytes when stored).

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CFormTopWord {
public:
    CFormTopWord() = default;
    CFormTopWord(const CFormTopWord&) = default;
    CFormTopWord& operator=(const CFormTopWord&) = default;
    virtual ~CFormTopWord() = default;

    bool operator==(const CFormTopWord& other) const {
        return nCol1 == other.nCol1 && nRow1 == other.nRow1 && nCol2 == other.nCol2 && nRow2 == other.nRow2 &&
               sWords == other.sWords;
    }
    bool operator!=(const CFormTopWord& other) const { return !(*this == other); }

    void Set(int col1, int row1, int col2, int row2, const CString& words) {
        nCol1 = col1;
        nRow1 = row1;
        nCol2 = col2;
        nRow2 = row2;
        sWords = words;
    }

    int nCol1 = 0;
    int nRow1 = 0;
    int nCol2 = 0;
    int nRow2 = 0;
    CString sWords;
};

using CFormTopWordArray = CArray<CFormTopWord, const CFormTopWord&>;
