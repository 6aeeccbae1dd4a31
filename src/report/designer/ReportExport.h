#pragma once
// CReportExport: a report grid written out as tab-separated text or as a
// workbook, and the character format read from a cell's rich-text codes. No
// Qt: the command that asks for the file, shows the wait window and logs the
// export is ReportExportCommand (ui/).
//
//  1. A cell exports its mother text without format codes; when that is
//     blank, the plain text of the layer being edited (empty when the cell
//     string has no such layer). The fetch-formula state thus exports the
//     formulas of cells that show no text.
//  2. Text: cells of a row joined by a tab, rows by CR LF, nothing after the
//     last row; the bytes are the grid's own (code page 936). The file is
//     written whole or not at all (CTextFile); a file that cannot be written
//     is reported and the export answers FALSE, so that nothing is logged
//     for it.
//  3. Workbook: one sheet laid out like the grid. Row heights are 0.28 of a
//     row's tenths of a millimetre in points, column widths 0.046 of them in
//     characters (integer steps). A span is one merged area holding its value
//     in its first cell; its other cells get nothing. Borders come from the
//     grid's line codes (thin, thick, dotted), never colours; the font is the
//     one the mother text's leading codes set up. A number format of
//     (n, m) with n >= 0 is "#,##0" and n decimals, a text cell is "@" and
//     keeps a number-like text as text.
//  4. Any count or span read from another firm's report is clamped to the
//     grid: a damaged grid exports what its arrays hold, never beyond them.

#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/base/Workbook.h"
#include "report/grid/QxbbData.h"

class CReportExport {
public:
    // The text a cell string exports in the edit state `layer` (note 1).
    static CString CellText(const CString& cell, int layer);

    // The tab-separated text of the whole grid (note 2).
    static CString MakeText(const CQxbbData& grid, int layer);
    // Writes it to the path; FALSE after a message when the file cannot be written.
    static BOOL ExportText(const CQxbbData& grid, const CString& path, int layer);

    // Fills the sheet from the grid (note 3).
    static void FillSheet(const CQxbbData& grid, int layer, vx::Worksheet& sheet);
    // Writes the workbook; FALSE after a message when no workbook writer is
    // present or the file cannot be written.
    static BOOL ExportSpreadsheet(const CQxbbData& grid, const CString& path, int layer);

    // Reads the codes at the head of the text into the font and colour: they
    // start as the given ones or the default cell font and window-text
    // colour; plain text is passed over until maxLength plain bytes were
    // read (with 0 the reading stops at the first plain character).
    static void ParseCellFont(const CString& text, int maxLength, LOGFONT& font, COLORREF& color,
                              const LOGFONT* startFont = nullptr, const COLORREF* startColor = nullptr);

    // The name an export proposes: the report name, or the program's default.
    static CString ProposedName(const CQxbbData& grid);
};
