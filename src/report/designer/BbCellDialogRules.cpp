// CBbCellDialogRules: checks and previews of the cell dialogs.
#include "report/designer/BbCellDialogRules.h"

#include <cmath>
#include <cstdlib>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "report/grid/QxbbData.h"

namespace {

// The grid limits bound insertion only; deletion is bounded by the rows and columns the grid has
// at the moment.
constexpr int kMaxRows = CQxbbData::kMaxRows;
constexpr int kMaxColumns = CQxbbData::kMaxColumns;
// Tenths of a millimetre. SizeTextInRange and StepSize hold the same limit as the literal 200 in
// millimetres, so the three have to change together.
constexpr int kMaxSize = 2000;

CString Trimmed(const CString& text) {
    CString t = text;
    t.Trim();
    return t;
}

// The millimetres of a typed size; FALSE when it is no number.
BOOL ReadMillimetres(const CString& text, double& mm) {
    // At least one digit is demanded besides IsNumberText, because strtod would turn a text
    // without digits into 0 and the caller could not tell it from a typed 0.
    const CString t = Trimmed(text);
    if (t.IsEmpty() || t.FindOneOf("0123456789") < 0 || !IsNumberText(t)) return FALSE;
    mm = std::strtod(t.GetString(), nullptr);
    return TRUE;
}

}  // namespace

// The nine-digit limit keeps atoi and the sign inside an int: 999999999 fits, while ten digits
// might not. A lone "-" is empty once its sign is taken off and fails. On failure value is left as
// it was.
BOOL CBbCellDialogRules::ReadWhole(const CString& text, int& value) {
    CString t = Trimmed(text);
    const bool negative = !t.IsEmpty() && t[0] == '-';
    if (negative) t = t.Mid(1);
    if (t.IsEmpty() || !IsAllDigits(t) || t.GetLength() > 9) return FALSE;
    value = std::atoi(t.GetString()) * (negative ? -1 : 1);
    return TRUE;
}

// The index is not compared with any grid here, so each caller has to test its own range. On
// failure index is left as it was.
BOOL CBbCellDialogRules::ReadColumn(const CString& text, int& index) {
    CString t = Trimmed(text);
    if (t.IsEmpty() || !IsAllLetters(t) || t.GetLength() > 3) return FALSE;
    index = ColumnLettersToIndex(t.MakeUpper());
    return TRUE;
}

// The bound of 1e8 mm keeps the product with 10 inside an int before the cast. The cast cuts
// towards zero: 12.39 becomes 123.9 and then 123.
BOOL CBbCellDialogRules::ReadTenths(const CString& text, int& tenths) {
    double mm = 0;
    if (!ReadMillimetres(text, mm) || std::fabs(mm) > 1e8) return FALSE;
    // A value within a millionth below the next tenth counts as that tenth.
    tenths = static_cast<int>(mm * 10 + (mm >= 0 ? 1e-6 : -1e-6));
    return TRUE;
}

// The fields are tested in a fixed order and the first failure decides both message and focus. The
// answer may be partly filled by then, so it counts only when the returned message is empty.
CString CBbCellDialogRules::CheckRowCol(BOOL insert, int gridRows, int gridColumns, const CString& startRow,
                                        const CString& startColumn, const CString& rowCount,
                                        const CString& columnCount, RowColAnswer& answer, int& focus) {
    int row = 0, column = 0, rows = 0, columns = 0;
    const BOOL rowRead = ReadWhole(startRow, row);
    answer.startRow = row - 1;
    // A start equal to gridRows passes: in a grid of 10 rows, typing 11 gives index 10, just past
    // the last row. For a deletion the count test below then leaves only 0.
    if (!rowRead || answer.startRow < 0 || answer.startRow > gridRows) {
        focus = kRowColStartRow;
        return "开始行不合理！";
    }
    if (!ReadColumn(startColumn, column) || column < 0 || column > gridColumns) {
        focus = kRowColStartColumn;
        return "开始栏不合理！";
    }
    answer.startColumn = column;
    const BOOL rowsRead = ReadWhole(rowCount, rows);
    const BOOL columnsRead = ReadWhole(columnCount, columns);
    if (insert) {
        // The room left is what counts, not the limit itself: with 890 rows present and a limit of
        // 900, at most 10 more are accepted. A count of 0 passes, so rows can be inserted without
        // columns and the reverse.
        if (!rowsRead || rows < 0 || rows > kMaxRows - gridRows) {
            focus = kRowColRows;
            return "企图增加的行数太多！";
        }
        if (!columnsRead || columns < 0 || columns > kMaxColumns - gridColumns) {
            focus = kRowColColumns;
            return "企图增加的栏数太多！";
        }
    } else {
        // Counted from the start row to the end of the grid: start index 7 in a grid of 10 rows
        // allows at most 3.
        if (!rowsRead || rows < 0 || rows > gridRows - answer.startRow) {
            focus = kRowColRows;
            return "企图删除的行数太多！";
        }
        if (!columnsRead || columns < 0 || columns > gridColumns - answer.startColumn) {
            focus = kRowColColumns;
            return "企图删除的栏数太多！";
        }
    }
    answer.rows = rows;
    answer.columns = columns;
    focus = 0;
    return CString();
}

CString CBbCellDialogRules::CheckSizes(int gridRows, int gridColumns, const CString& startRow,
                                       const CString& endRow, const CString& startColumn, const CString& endColumn,
                                       const CString& height, const CString& width, BOOL keepHeight, BOOL keepWidth,
                                       SizeAnswer& answer, int& focus) {
    answer = SizeAnswer{};
    answer.applyHeight = !keepHeight;
    answer.applyWidth = !keepWidth;
    focus = 0;
    // Both ends have to lie inside the grid here, as no size can be set on a line that does not
    // exist. A start beyond its end is refused rather than swapped.
    auto rowsOk = [&] {
        int a = 0, b = 0;
        if (!ReadWhole(startRow, a) || !ReadWhole(endRow, b)) return false;
        answer.startRow = a - 1;
        answer.endRow = b - 1;
        return answer.startRow >= 0 && answer.startRow <= answer.endRow && answer.endRow < gridRows;
    };
    auto columnsOk = [&] {
        if (!ReadColumn(startColumn, answer.startColumn) || !ReadColumn(endColumn, answer.endColumn)) return false;
        return answer.startColumn >= 0 && answer.startColumn <= answer.endColumn && answer.endColumn < gridColumns;
    };
    auto sizeOk = [](const CString& text, int& tenths) {
        return ReadTenths(text, tenths) && tenths >= 0 && tenths <= kMaxSize;
    };
    // Only the fields of a size that will be applied are read. When both sizes are kept no branch
    // runs, and the check passes with both apply flags FALSE.
    if (answer.applyWidth && answer.applyHeight) {
        if (!rowsOk()) {
            focus = kSizeStartRow;
            return "开始行或终止行不合理！";
        }
        if (!columnsOk()) {
            focus = kSizeStartColumn;
            return "开始栏或终止栏不合理！";
        }
        // One message covers both sizes, and the focus goes to the height whichever of the two
        // failed.
        if (!sizeOk(width, answer.width) || !sizeOk(height, answer.height)) {
            focus = kSizeHeight;
            return "行高或栏宽不合理！";
        }
    } else if (answer.applyWidth) {
        if (!columnsOk()) {
            focus = kSizeStartColumn;
            return "开始栏或终止栏不合理！";
        }
        if (!sizeOk(width, answer.width)) {
            focus = kSizeWidth;
            return "栏宽不合理！";
        }
    } else if (answer.applyHeight) {
        if (!rowsOk()) {
            focus = kSizeStartRow;
            return "开始行或终止行不合理！";
        }
        if (!sizeOk(height, answer.height)) {
            focus = kSizeHeight;
            return "行高不合理！";
        }
    }
    return CString();
}

// Compares the millimetres as typed, before any fraction is dropped, so 200.05 is out of range
// here.
BOOL CBbCellDialogRules::SizeTextInRange(const CString& text) {
    double mm = 0;
    return ReadMillimetres(text, mm) && mm >= 0 && mm <= 200;
}

BOOL CBbCellDialogRules::RowTextInRange(const CString& text, int gridRows) {
    int row = 0;
    return ReadWhole(text, row) && row >= 1 && row <= gridRows;
}

BOOL CBbCellDialogRules::ColumnTextInRange(const CString& text, int gridColumns) {
    int column = 0;
    return ReadColumn(text, column) && column >= 0 && column < gridColumns;
}

BOOL CBbCellDialogRules::StepSize(CString& text, BOOL up) {
    double mm = 0;
    // An unreadable text counts as 0: stepping up writes "0.1", stepping down is blocked and
    // leaves the text alone.
    if (!ReadMillimetres(text, mm)) mm = 0;
    if (up ? mm >= 200 : mm <= 0.00001) return FALSE;
    mm = up ? mm + 0.1 : mm - 0.1;
    // A step down from less than 0.1 would go below zero; 0.05 ends at "0.0".
    if (mm < 0) mm = 0;
    text.Format("%.1f", mm);
    return TRUE;
}

CString CBbCellDialogRules::SumLabel(long long tenths) {
    CString text;
    // A hundred tenths of a millimetre make one centimetre: 1234 gives 12.34, shown as 12.3.
    text.Format("%.1f厘米", static_cast<double>(tenths) * 0.01);
    return text;
}

std::vector<CString> CBbCellDialogRules::PreviewLines(BOOL textKind, int minimum, int maximum) {
    std::vector<CString> lines;
    if (textKind) {
        lines.emplace_back("文字型：单元格的内容原样显示");
        return lines;
    }
    lines.push_back(CString("123 --> ") + FormatNumber(123, 0, minimum, maximum, false));
    // Lengths of prefixes of the sample. Its three digits and the point take 4 characters, so 4 +
    // n shows n decimals. Formats 2 to 4 give 6, 7, 8 and 9: inputs with exactly as many decimals
    // as each limit, and with one more. Adjacent limits have a branch of their own because minimum
    // + 5 and maximum + 4 would be the same line twice.
    std::vector<int> lengths;
    if (minimum == 0 && maximum == 0) lengths = {5};
    else if (minimum == maximum) lengths = {minimum + 4, minimum + 5};
    else if (minimum > 0 && maximum == minimum + 1) lengths = {minimum + 4, maximum + 4, maximum + 5};
    else if (minimum > 0) lengths = {minimum + 4, minimum + 5, maximum + 4, maximum + 5};
    else lengths = {maximum + 4, maximum + 5};
    // Eleven characters are just enough for the largest maximum the spins allow: 6 + 5.
    const CString sample = "123.1234567";
    for (int n : lengths) {
        const CString prefix = sample.Left(n);
        lines.push_back(prefix + " --> " +
                        FormatNumber(std::strtod(prefix.GetString(), nullptr), 0, minimum, maximum, false));
    }
    return lines;
}

// Minimum can rise only up to maximum and StepMaximum can lower maximum only down to minimum, so
// the spins keep 0 <= minimum <= maximum <= 6 once it holds.
BOOL CBbCellDialogRules::StepMinimum(int& minimum, int maximum, BOOL up) {
    if (up ? (minimum >= maximum || minimum >= 6) : minimum <= 0) return FALSE;
    minimum += up ? 1 : -1;
    return TRUE;
}

BOOL CBbCellDialogRules::StepMaximum(int minimum, int& maximum, BOOL up) {
    if (up ? maximum >= 6 : maximum <= minimum) return FALSE;
    maximum += up ? 1 : -1;
    return TRUE;
}
