#pragma once
// One print field of a pre-printed form: a caption or a text placed at a fixed
// position (0.1 mm from the top-left corner of the printable area) with its
// font, wrapped into lines of a given number of bytes. A form's fields are
// rows of SysCsTab under the form's group number (Cs): CsN the field number,
// CsNa the caption, CsVal "x y size weight italic underline+10*perLine face".
//
//  1. Field number 0 is the paper row ("纸张尺寸", "width length"); fields are 1
//     and above; from 1000 up a field is a user field that prints its caption.
//  2. SplitLines never cuts a two-byte character: a line that would end on a
//     lead byte is one byte shorter. Width 0 (or less) is the whole text, and
//     any width below 2 is 2.
//  3. FromRecord reads the six numbers while each is followed by a blank;
//     members not read keep their defaults; an unreadable number reads as 0.
//     The face is cut to 31 bytes at a character boundary.

#include "platform/base/StringArray.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;
class CSysCsTabRecord;

class CQxPrintField {
public:
    // Field number 0, position 0, the default font (宋体, 14, 400, plain), one line.
    CQxPrintField();

    // 1 found, 0 no such row (the defaults, field number 0), -1 no database.
    int Load(int nGroup, int nField, CDaoDatabase* pDatabase);
    // Inserts the field's row; an old row of the same number must be deleted first.
    void Save(int nGroup, CDaoDatabase* pDatabase) const;

    void FromRecord(const CSysCsTabRecord& record);
    void ToRecord(CSysCsTabRecord& record) const;
    // The value text of the stored row.
    CString FormatValue() const;

    // The printed lines (the caption for a user field, else the text); the count.
    int SplitLines(CStringArray& lines) const;

    CString m_strCaption;
    CString m_strText;
    int m_nField = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nFontSize = 14;
    int m_nWeight = 400;
    int m_nItalic = 0;
    int m_nUnderline = 0;
    int m_nCharsPerLine = 0;
    CString m_strFace;
};
