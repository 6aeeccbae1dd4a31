/*
 * Writes a report grid as tab-separated text or as a worksheet with its fonts, borders and merged
 * areas. Both exports take their cell texts from CellText and their row count from SafeRows, so
 * they show the same contents even when the grid's arrays are shorter than its stated size. The
 * worksheet is filled completely in memory before it is saved, and a failure of either export ends
 * in a message and FALSE.
 */
#include "report/designer/ReportExport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/util/TextFile.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/base/Exception.h"
#include "platform/base/MessageBoxPort.h"
#include "report/designer/QxbbDocCore.h"

namespace {

int CellIndex(const CQxbbData& g, int column, int row) { return row * g.nColNum + column; }
// Line styles belong to grid points, and a row has one point more than it has cells. With 5
// columns, column 2 of row 3 is cell 17 but point 20, so the two indexes must not be mixed.
int PointIndex(const CQxbbData& g, int column, int row) { return row * (g.nColNum + 1) + column; }

// Lets the per-cell arrays be shorter than the grid: an index outside the array yields the
// fallback.
template <typename T, typename A>
T At(const CArray<T, A>& array, int index, T fallback = T()) {
    return index >= 0 && index < array.GetSize() ? array[index] : fallback;
}

// The grid's line code as a border: thin and thick solid lines, dotted lines.
// The application's double style given a thin or thick weight afterwards
// draws a continuous line of that weight, which is what a grid line shows.
vx::CellBorder BorderOf(int code) {
    switch (code) {
        case 1: return {vx::kXlContinuous, vx::kXlThin};
        case 2: return {vx::kXlContinuous, vx::kXlThick};
        case 3: return {vx::kXlDot, vx::kXlThin};
        default: return {};
    }
}

// The rows and columns a grid really holds (note 4).
int SafeRows(const CQxbbData& g) {
    const INT_PTR cells = g.arCellText.GetSize();
    // Also guards the division below. With 10 stated rows, 4 columns and 30 texts the result is 7,
    // leaving out the incomplete last row.
    if (g.nColNum <= 0 || g.nRowNum <= 0) return 0;
    return static_cast<int>(std::min<INT_PTR>(g.nRowNum, cells / g.nColNum));
}

}  // namespace

CString CReportExport::CellText(const CString& cell, int layer) {
    CString text = CQxbbDocCore::GetLayerPlain(cell, 0);
    // Trim changes the string it is called on, so the test runs on a copy and the text returned
    // keeps its own blanks. The requested layer is consulted only when layer 0 is blank.
    CString blank = text;
    if (!blank.Trim().IsEmpty()) return text;
    return layer > 0 ? CQxbbDocCore::GetLayerPlain(cell, layer) : text;
}

CString CReportExport::MakeText(const CQxbbData& grid, int layer) {
    CString out;
    const int rows = SafeRows(grid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < grid.nColNum; ++c) {
            // The separator is written before each cell but the first, so the text has no line end
            // after its last row.
            if (r > 0 || c > 0) out += c == 0 ? "\r\n" : "\t";
            out += CellText(grid.arCellText[CellIndex(grid, c, r)], layer);
        }
    }
    return out;
}

BOOL CReportExport::ExportText(const CQxbbData& grid, const CString& path, int layer) {
    CString reason;
    try {
        CTextFile file;
        CFileException error;
        // Binary mode, because MakeText already supplies CR LF. A failed open and an exception
        // while writing both reach the one message below.
        if (file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, FALSE, &error)) {
            file.WriteText(MakeText(grid, layer), FALSE);
            file.Close();
            return TRUE;
        }
        error.GetErrorMessage(reason);
    } catch (const CException& e) {
        // CTextFile drops a file it could not write whole.
        if (!e.GetErrorMessage(reason)) reason.Empty();
    }
    vx::ShowMessageBox(FormatString("保存文件“%s”失败！\n%s", path.GetString(), reason.GetString()),
                       vx::kMbOk | vx::kMbIconError);
    return FALSE;
}

void CReportExport::ParseCellFont(const CString& text, int maxLength, LOGFONT& font, COLORREF& color,
                                  const LOGFONT* startFont, const COLORREF* startColor) {
    // The start values replace the default font or colour independently, so a caller may pass
    // either one alone.
    CellFont start = CQxbbDocCore::DefaultFont();
    if (startFont) start.font = *startFont;
    if (startColor) start.color = *startColor;
    const CellFont state = CQxbbDocCore::GetFontStateAt(text, std::max(0, maxLength), &start);
    font = state.font;
    color = state.color;
}

void CReportExport::FillSheet(const CQxbbData& grid, int layer, vx::Worksheet& sheet) {
    const int rows = SafeRows(grid);
    const int columns = rows > 0 ? grid.nColNum : 0;
    // Heights and widths are bounded by their own arrays, not by the rows that have texts. A
    // stored height of 100 becomes 28, a stored width of 1000 becomes 46.
    for (int r = 0; r < std::min<int>(grid.nRowNum, static_cast<int>(grid.arRowHeight.GetSize())); ++r)
        sheet.SetRowHeight(r, grid.arRowHeight[r] * 28 / 100);
    for (int c = 0; c < std::min<int>(grid.nColNum, static_cast<int>(grid.arColWidth.GetSize())); ++c)
        sheet.SetColumnWidth(c, grid.arColWidth[c] * 46 / 1000);

    auto lineAt = [&](int column, int row) { return At(grid.arLineStyle, PointIndex(grid, column, row)); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int index = CellIndex(grid, c, r);
            const CString& cellString = grid.arCellText[index];
            const CQxbbData::Pair spanStart = At(grid.arSpanStart, index);
            const CQxbbData::Pair spanEnd = At(grid.arSpanEnd, index);
            int lastColumn = c, lastRow = r;
            // Equal start and end mean no merged area. Otherwise only the first cell of the area
            // goes on; the others were already styled when that cell was handled. In a span one
            // row high the stored row is not compared, only the distance between the columns
            // counts, and likewise for a span one column wide.
            if (!(spanStart == spanEnd)) {
                const bool oneColumn = spanStart.first == spanEnd.first;
                const bool oneRow = spanStart.second == spanEnd.second;
                if (!((c == spanStart.first || oneColumn) && (r == spanStart.second || oneRow))) continue;
                // A span from column 1 to 3 met at column 1 ends at 1 + 3 - 1 = 3. The limit keeps
                // an area that reaches beyond the grid inside it, since the loops below write to
                // each cell up to this corner.
                lastColumn = std::clamp(c + spanEnd.first - spanStart.first, c, columns - 1);
                lastRow = std::clamp(r + spanEnd.second - spanStart.second, r, rows - 1);
                if (lastColumn > c || lastRow > r) sheet.Merge({r, c, lastRow, lastColumn});
            }

            vx::CellStyle style;
            style.wrap = lastRow > r;
            style.left = BorderOf(lineAt(c, r).first);
            style.top = BorderOf(lineAt(c, r).second);
            // A point holds the lines at the left and top of its cell, so the right edge is the
            // left line of the next point and the bottom edge the top line of the point below.
            style.right = BorderOf(lineAt(lastColumn + 1, r).first);
            style.bottom = BorderOf(lineAt(c, lastRow + 1).second);
            const CQxbbData::Pair align = At(grid.arAlign, index);
            style.vAlign = align.second == 1 ? vx::kXlBottom : align.second == 2 ? vx::kXlTop : vx::kXlCenter;
            style.hAlign = (align.first == 0 || align.first == 4)   ? vx::kXlLeft
                           : (align.first == 1 || align.first == 5) ? vx::kXlRight
                                                                    : vx::kXlCenter;
            const CQxbbData::Pair format = At(grid.arNumFormat, index);
            // A negative format marks a text cell, for which "@" keeps the application from
            // reading digits as a number. Larger format numbers are capped at 30.
            style.numberFormat = format.first >= 0 ? GetNumberFormatPattern(std::min(format.first, 30)) : CString("@");
            LOGFONT font;
            COLORREF color;
            // A cell takes one font for its whole content, so the state is asked for at position
            // 0.
            ParseCellFont(CQxbbDocCore::GetCellLayer(cellString, 0, TRUE), 0, font, color);
            // One character longer than the font's own field and zeroed, so a name that fills the
            // field is still terminated.
            char face[LF_FACESIZE + 1] = {};
            std::copy(font.lfFaceName, font.lfFaceName + LF_FACESIZE, face);
            style.fontName = face;
            // Pixels to points at 96 dots per inch: 16 becomes 12. A height of zero or below
            // leaves the style's own size in place.
            const int size = font.lfHeight * 3 / 4;
            if (size > 0) style.fontSize = size;
            style.bold = font.lfWeight == 700;
            style.italic = font.lfItalic != 0;
            style.underline = font.lfUnderline ? vx::kXlUnderlineStyleSingle : 0;

            // Every cell of a merged area carries the area's edges, as the
            // application gives them to a merged range.
            for (int rr = r; rr <= lastRow; ++rr) {
                for (int cc = c; cc <= lastColumn; ++cc) {
                    vx::WorkbookCell& cell = sheet.Cell(rr, cc);
                    cell.style = style;
                    // Sides facing another cell of the same area are removed, so in an area two
                    // columns wide the left cell loses its right line and the right cell its left
                    // one.
                    if (cc > c) cell.style.left = {};
                    if (cc < lastColumn) cell.style.right = {};
                    if (rr > r) cell.style.top = {};
                    if (rr < lastRow) cell.style.bottom = {};
                }
            }
            vx::WorkbookCell& cell = sheet.Cell(r, c);
            const CString text = CellText(cellString, layer);
            double number = 0;
            char* end = nullptr;
            const char* s = text.GetString();
            if (text.IsEmpty()) {
                cell.kind = vx::WorkbookCell::kBlank;
            } else if (format.first >= 0 && *s != ' ' && (number = std::strtod(s, &end), end && *end == '\0') &&
                       !std::strpbrk(s, "xXnNiI")) {
                // A number must be taken whole by strtod: "1e3" is stored as 1000, "12a" as text.
                // A leading blank is refused because strtod would skip it, and the letter test
                // keeps out hexadecimal, "nan" and "inf", which strtod also accepts.
                cell.kind = vx::WorkbookCell::kNumber;
                cell.number = number;
            } else {
                cell.kind = vx::WorkbookCell::kText;
                cell.text = text;
            }
        }
    }
}

BOOL CReportExport::ExportSpreadsheet(const CQxbbData& grid, const CString& path, int layer) {
    // Checked before any work, so a missing writer is reported with its own message rather than as
    // a failed save.
    if (!vx::IsWorkbookWriterAvailable()) {
        vx::ShowMessageBox("创建 Excel 服务失败，可能是你没有安装Microsoft Excel软件！", vx::kMbOk | vx::kMbIconError);
        return FALSE;
    }
    vx::Workbook book;
    FillSheet(grid, layer, *book.GetSheet(1));
    CString error;
    if (book.Save(path, error)) return TRUE;
    vx::ShowMessageBox(FormatString("保存文件“%s”失败！\n%s", path.GetString(), error.GetString()),
                       vx::kMbOk | vx::kMbIconError);
    return FALSE;
}

CString CReportExport::ProposedName(const CQxbbData& grid) {
    return grid.sNa.IsEmpty() ? CString("Vexlor报表") : grid.sNa;
}
