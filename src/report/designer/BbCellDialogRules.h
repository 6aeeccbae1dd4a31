#pragma once
// CBbCellDialogRules: what the row and column, cell size and number-format
// dialogs check and show, without a window: the confirmation tests with their
// messages and the control to take the focus, the spin limits, and the
// number-format preview lines. The dialogs (ui/) only read their controls
// into these and show the answer. No Qt.
//
//  1. Rows are typed 1-based, columns as letters. A text that is no whole
//     number where a number is expected, or no letters where a column is,
//     fails the test of its field with that field's message; it is never
//     read as 0 and taken.
//  2. A grid holds at most 900 rows and 60 columns; a start may be one past
//     the last row or column, which appends.
//  3. Sizes are typed in millimetres and kept in tenths of a millimetre,
//     the fraction dropped; a size lies within 0..2000 (0..200 mm).

#include <vector>

#include "platform/base/String.h"

class CBbCellDialogRules {
public:
    // Controls named by a failed test.
    enum Focus {
        kRowColStartRow = 1025, kRowColStartColumn = 1027, kRowColRows = 1029, kRowColColumns = 1031,
        kSizeStartRow = 1004, kSizeStartColumn = 1024, kSizeHeight = 1009, kSizeWidth = 1032
    };

    // The row and column dialog's answer: 0-based starts and the counts.
    struct RowColAnswer {
        int startRow = 0;
        int startColumn = 0;
        int rows = 0;
        int columns = 0;
    };
    // The tests of the row and column dialog (insert or delete), in order;
    // an empty message when they pass.
    static CString CheckRowCol(BOOL insert, int gridRows, int gridColumns, const CString& startRow,
                               const CString& startColumn, const CString& rowCount, const CString& columnCount,
                               RowColAnswer& answer, int& focus);

    // The size dialog's answer: the block (0-based, inclusive), the sizes in
    // tenths of a millimetre and whether to apply each.
    struct SizeAnswer {
        int startRow = 0, endRow = 0, startColumn = 0, endColumn = 0;
        int width = 0, height = 0;
        BOOL applyWidth = FALSE, applyHeight = FALSE;
    };
    static CString CheckSizes(int gridRows, int gridColumns, const CString& startRow, const CString& endRow,
                              const CString& startColumn, const CString& endColumn, const CString& height,
                              const CString& width, BOOL keepHeight, BOOL keepWidth, SizeAnswer& answer, int& focus);
    // Whether a typed size or position is in range (leaving its edit beeps otherwise).
    static BOOL SizeTextInRange(const CString& text);
    static BOOL RowTextInRange(const CString& text, int gridRows);
    static BOOL ColumnTextInRange(const CString& text, int gridColumns);
    // A size stepped by 0.1 mm: FALSE (unchanged) when blocked at 200 going
    // up or at 0.00001 going down.
    static BOOL StepSize(CString& text, BOOL up);
    // The size labels: "%.1f厘米" of a sum of tenths of a millimetre.
    static CString SumLabel(long long tenths);

    // A whole number typed in an edit; FALSE for anything else.
    static BOOL ReadWhole(const CString& text, int& value);
    // Column letters typed in an edit as an index; FALSE for anything else.
    static BOOL ReadColumn(const CString& text, int& index);
    // Millimetres typed in an edit as tenths, the fraction dropped.
    static BOOL ReadTenths(const CString& text, int& tenths);

    // The number-format preview: for the text kind one sample line; for a
    // number "123 --> " with 123 formatted, then the sample lines of prefixes
    // of "123.1234567" with " --> " and the prefix formatted.
    static std::vector<CString> PreviewLines(BOOL textKind, int minimum, int maximum);
    // The spins of the number format: TRUE when the step was taken.
    static BOOL StepMinimum(int& minimum, int maximum, BOOL up);
    static BOOL StepMaximum(int minimum, int& maximum, BOOL up);
};
