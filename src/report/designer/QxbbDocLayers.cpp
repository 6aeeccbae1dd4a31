// CQxbbDocCore: the layers of a cell string and their display.
#include <cstdlib>

#include "core/util/NumberFormat.h"
#include "report/designer/QxbbDocCore.h"

namespace {

// Splits a cell string at 0x01, reads one layer out of it and puts a changed layer back. Field is
// the splitter under the readers and under ReplaceLayer, the one place where a cell string is
// rebuilt; SetCellLayer and SetLayerTexts both end there. The display path goes from the cell
// through GetCellLayer for the current edit state to the number format. Cells are addressed as row
// * nColNum + column, so the arrays must match the grid's counts.
constexpr char kSep = CQxbbData::kLayerSeparator;

// Field n of the cell string split at 0x01; empty when missing. `count` gets the number of fields.
CString Field(const CString& cell, int n, int* count = nullptr) {
    // The scan runs on after field n is found because count needs the total. An empty cell counts
    // as one field, so count is at least 1.
    int start = 0, index = 0;
    CString field;
    bool found = false;
    while (true) {
        const int sep = cell.Find(kSep, start);
        const int end = sep < 0 ? cell.GetLength() : sep;
        if (index == n) {
            field = cell.Mid(start, end - start);
            found = true;
        }
        ++index;
        if (sep < 0) break;
        start = sep + 1;
    }
    if (count) *count = index;
    return found ? field : CString();
}

}  // namespace

CQxbbDocCore::CQxbbDocCore() = default;

CString CQxbbDocCore::GetCellLayer(const CString& cell, int n, BOOL keepCodes) {
    const CString mother = Field(cell, 0);
    const CString layer = n > 0 ? Field(cell, n) : CString();
    // An empty layer falls back to the mother text, so the cell shows that instead of a blank.
    if (!keepCodes) return n > 0 && !layer.IsEmpty() ? layer : StripCodes(mother);
    if (n > 0 && !layer.IsEmpty()) return ReplacePlainText(mother, layer);
    return mother;
}

CString CQxbbDocCore::GetLayerPlain(const CString& cell, int n) {
    int count = 0;
    const CString field = Field(cell, n, &count);
    return count > n ? StripCodes(field) : CString();
}

CString CQxbbDocCore::GetCellLayerWithCodes(int column, int row, int n) const {
    const long long index = static_cast<long long>(row) * m_grid.nColNum + column;
    if (column < 0 || row < 0 || column >= m_grid.nColNum || index >= m_grid.arCellText.GetSize()) return CString();
    const CString& cell = m_grid.arCellText[static_cast<INT_PTR>(index)];
    const CString mother = Field(cell, 0);
    if (n <= 0) return mother;
    // Unlike GetCellLayer there is no fallback: an empty layer yields the mother's leading codes
    // alone.
    return ReplacePlainText(mother, Field(cell, n));
}

CString CQxbbDocCore::GetCellDisplayText(int column, int row, BOOL keepCodes, BOOL formatNumbers) const {
    const long long index = static_cast<long long>(row) * m_grid.nColNum + column;
    if (column < 0 || row < 0 || column >= m_grid.nColNum || index >= m_grid.arCellText.GetSize()) return CString();
    const CString t = GetCellLayer(m_grid.arCellText[static_cast<INT_PTR>(index)], m_nEditState, keepCodes);
    if (!formatNumbers || index >= m_grid.arNumFormat.GetSize()) return t;
    const CQxbbData::Pair format = m_grid.arNumFormat[static_cast<INT_PTR>(index)];
    const int lead = StoredOffset(t, 0);
    const CString rest = t.Mid(lead);
    // A negative first value switches formatting off. Only the part behind the leading codes is
    // tested and converted, since a code in front would keep it from reading as a number.
    if (format.first < 0 || !IsNumberText(rest)) return t;
    const double value = std::strtod(rest.GetString(), nullptr);
    return t.Left(lead) + FormatNumber(value, 0, format.first, format.second, false);
}

void CQxbbDocCore::GetLayerTexts(CStringArray& texts, int n) const {
    const long long cells = static_cast<long long>(m_grid.nRowNum) * m_grid.nColNum;
    texts.SetSize(static_cast<INT_PTR>(cells));
    for (INT_PTR i = 0; i < cells; ++i)
        texts[i] = i < m_grid.arCellText.GetSize() ? GetLayerPlain(m_grid.arCellText[i], n) : CString();
}

void CQxbbDocCore::ReplaceLayer(CString& cell, const CString& text, int n) {
    CString x = text;
    if (n == 0 || n == 3) {
        CString mother = StripCodes(Field(cell, 0));
        mother.Remove(',');
        if (!mother.IsEmpty()) {
            if (n == 3) {
                x.Empty();
            } else {
                int count = 0;
                Field(cell, 0, &count);
                // With four fields the last 0x01 starts the child value, so cutting there removes
                // both.
                if (count > 3) cell = cell.Left(cell.ReverseFind(kSep));
            }
        }
    }
    if (n > 0) x = StripCodes(x);
    int count = 0;
    Field(cell, 0, &count);
    CString result;
    // Missing fields come back empty from Field, which pads a short cell: writing "A" to layer 2
    // of "5" gives "5", 0x01, 0x01, "A".
    for (int k = 0; k < n; ++k) {
        result += Field(cell, k);
        result += kSep;
    }
    result += x;
    if (count > n + 1) {
        // The rest of the cell from the 0x01 that ends field n.
        int at = -1;
        for (int k = 0; k <= n; ++k) at = cell.Find(kSep, at + 1);
        result += cell.Mid(at);
    }
    cell = result;
}

void CQxbbDocCore::SetCellLayer(int column, int row, const CString& text) {
    const long long index = static_cast<long long>(row) * m_grid.nColNum + column;
    if (column < 0 || row < 0 || column >= m_grid.nColNum || index >= m_grid.arCellText.GetSize()) return;
    ReplaceLayer(m_grid.arCellText[static_cast<INT_PTR>(index)], text, m_nEditState);
}

void CQxbbDocCore::SetLayerTexts(const CStringArray& texts, int n) {
    const long long cells = static_cast<long long>(m_grid.nRowNum) * m_grid.nColNum;
    // A list of another length would put texts into the wrong cells, so nothing is written.
    if (texts.GetSize() != cells || m_grid.arCellText.GetSize() != cells) return;
    for (INT_PTR i = 0; i < cells; ++i) {
        CString& cell = m_grid.arCellText[i];
        // The incoming mother text is plain; the old leading codes are put back in front or the
        // cell would lose its format.
        const CString text = n == 0 ? ReplacePlainText(Field(cell, 0), texts[i]) : texts[i];
        ReplaceLayer(cell, text, n);
    }
}
