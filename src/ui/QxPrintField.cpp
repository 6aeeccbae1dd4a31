/*
 * Turns one print field into the blank-separated value text of its stored row and back, and breaks
 * its text into printable lines. Load and Save go through FromRecord and ToRecord, so FormatValue
 * and the parsing loop must keep the same order of numbers. Wrapping counts bytes, not characters.
 */
#include "ui/QxPrintField.h"

#include <cstdio>

#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"

namespace {

constexpr int kFirstUserField = 1000;
constexpr int kFieldFaceBytes = 31;

// The number at the front of a text as "%d" reads it; 0 when there is none.
int ReadInt(const CString& text) {
    int v = 0;
    return std::sscanf(text.GetString(), "%d", &v) == 1 ? v : 0;
}

}  // namespace

CQxPrintField::CQxPrintField() {
    const LOGFONT lf = GetDefaultLogFont();
    m_nFontSize = lf.lfHeight;
    m_nWeight = lf.lfWeight;
    m_nItalic = lf.lfItalic;
    m_nUnderline = lf.lfUnderline;
    m_strFace = lf.lfFaceName;
}

int CQxPrintField::Load(int nGroup, int nField, CDaoDatabase* pDatabase) {
    CSysCsTabRecord row;
    const int found = CSysCsTabRecord(pDatabase).Select(nGroup, nField, row, pDatabase);
    if (found == 1) FromRecord(row);
    else if (found == 0) *this = CQxPrintField();
    return found;
}

void CQxPrintField::Save(int nGroup, CDaoDatabase* pDatabase) const {
    CSysCsTabRecord row;
    ToRecord(row);
    row.Cs = nGroup;
    CSysCsTabRecord(pDatabase).Insert(row, pDatabase);
}

CString CQxPrintField::FormatValue() const {
    return FormatString("%d %d %d %d %d %d %s", m_nX, m_nY, m_nFontSize, m_nWeight, m_nItalic,
                        m_nUnderline + 10 * m_nCharsPerLine, m_strFace.GetString());
}

void CQxPrintField::ToRecord(CSysCsTabRecord& record) const {
    record.CsN = m_nField;
    record.CsNa = m_strCaption;
    record.CsVal = FormatValue();
}

void CQxPrintField::FromRecord(const CSysCsTabRecord& record) {
    *this = CQxPrintField();
    m_nField = record.CsN;
    m_strCaption = record.CsNa;
    int* numbers[6] = {&m_nX, &m_nY, &m_nFontSize, &m_nWeight, &m_nItalic, &m_nUnderline};
    CString rest = record.CsVal;
    int read = 0;
    while (read < 6) {
        const int blank = rest.Find(' ');
        if (blank < 0) break;
        *numbers[read++] = ReadInt(rest.Left(blank));
        rest = rest.Mid(blank + 1);
        rest.TrimLeft(' ');
    }
    // The face is all that follows the sixth number, so a name with blanks in it survives.
    if (read == 6 && !rest.IsEmpty()) m_strFace = DropBrokenTrailByte(rest.Left(kFieldFaceBytes));
    // The sixth number carries two values: 251 gives 25 bytes per line and underline 1.
    m_nCharsPerLine = m_nUnderline / 10;
    m_nUnderline = m_nUnderline % 10;
}

int CQxPrintField::SplitLines(CStringArray& lines) const {
    lines.RemoveAll();
    CString rest = m_nField >= kFirstUserField ? m_strCaption : m_strText;
    int w = m_nCharsPerLine;
    if (w <= 0) w = rest.GetLength();
    // With a width of 1 a two-byte character would give a cut of 0 and the loop would never end.
    if (w <= 1) w = 2;
    while (rest.GetLength() > w) {
        int i = 0;
        while (i < w) i += static_cast<unsigned char>(rest[i]) >= 0x80 ? 2 : 1;
        // With width 5 and three two-byte characters i stops at 6, so cut is 4 and the lines hold
        // 4 and 2 bytes.
        const int cut = i == w ? w : w - 1;
        lines.Add(rest.Left(cut));
        rest = rest.Mid(cut);
    }
    // An empty text still gives one empty line, so the count is at least 1.
    lines.Add(rest);
    return static_cast<int>(lines.GetSize());
}
