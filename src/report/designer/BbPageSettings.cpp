/*
 * Carries a grid's print settings through an edit: FromGrid copies them into plain values, Check
 * judges those values together, and StoreInto writes them back. Neither copy step validates
 * anything, so a caller that wants only sound settings in the grid has to run Check before
 * StoreInto. The static helpers work without an instance and turn lengths and zooms into display
 * text and back. WidthFits and LengthFits answer the margin question alone, for use while values
 * are still changing.
 */
#include "report/designer/BbPageSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/util/TextHelpers.h"

CBbPageSettings CBbPageSettings::FromGrid(const CQxbbData& grid) {
    CBbPageSettings s;
    s.columnsFirst = (grid.bIsRowFirst & 1) != 0;
    s.landscape = (grid.bIsRowFirst / 2) != 0;
    s.paperWidth = s.landscape ? grid.sizePaper.second : grid.sizePaper.first;
    s.paperLength = s.landscape ? grid.sizePaper.first : grid.sizePaper.second;
    s.margins = grid.rectBound;
    s.fixed = grid.rectStatic;
    for (INT_PTR i = 0; i < grid.arRowBreak.GetSize(); ++i) s.rowBreaks.push_back(grid.arRowBreak[i]);
    for (INT_PTR i = 0; i < grid.arColBreak.GetSize(); ++i) s.columnBreaks.push_back(grid.arColBreak[i]);
    s.zoom = grid.nLpFact;
    // The row and column totals are taken along only as limits for Check; StoreInto does not write
    // them back.
    s.rows = grid.nRowNum;
    s.columns = grid.nColNum;
    return s;
}

void CBbPageSettings::StoreInto(CQxbbData& grid) const {
    grid.bIsRowFirst = PageOptions();
    // This undoes the exchange made in FromGrid: a landscape sheet shown as 2970 by 2100 is stored
    // as 2100 by 2970.
    grid.sizePaper.first = landscape ? paperLength : paperWidth;
    grid.sizePaper.second = landscape ? paperWidth : paperLength;
    grid.rectBound = margins;
    grid.rectStatic = fixed;
    // The grid's old breaks are dropped first, otherwise every store would append the list to them
    // again.
    grid.arRowBreak.RemoveAll();
    for (int b : rowBreaks) grid.arRowBreak.Add(b);
    grid.arColBreak.RemoveAll();
    for (int b : columnBreaks) grid.arColBreak.Add(b);
    grid.nLpFact = zoom;
}

namespace {

// The list comes by value because sorting must not reorder the caller's breaks. {7, 3, 4} sorts to
// 3, 4, 7 and fails on 3 and 4; a duplicate differs by 0 and passes.
bool HasAdjacent(std::vector<int> breaks) {
    std::sort(breaks.begin(), breaks.end());
    for (size_t i = 1; i < breaks.size(); ++i)
        if (breaks[i] - breaks[i - 1] == 1) return true;
    return false;
}

// Both limits belong to the range. A range whose high lies below its low matches nothing, which is
// how Check treats an edge without fixed lines: 0 fixed top rows give 0 to -1.
bool AnyIn(const std::vector<int>& breaks, int low, int high) {
    return std::any_of(breaks.begin(), breaks.end(), [&](int b) { return b >= low && b <= high; });
}

}  // namespace

int CBbPageSettings::Check(CString& message, int& focus) const {
    struct Rule {
        bool failed;
        const char* message;
        int focus;
    };
    const CQxbbData::Area& m = margins;
    const CQxbbData::Area& f = fixed;
    // Every condition is evaluated while the table is built; the loop below only picks the first
    // failure. The position in the table is the returned number, so inserting or moving a rule
    // renumbers those after it. With 10 rows and 2 fixed at the bottom, breaks at 8 and 9 are
    // refused.
    const Rule rules[] = {
        {paperWidth <= 0, "纸张宽度不合理！", kFocusWidth},
        {paperLength <= 0, "纸张长度不合理！", kFocusLength},
        {m.top < 0, "页面上边距不合理！", kFocusTop},
        {m.bottom < 0, "页面下边距不合理！", kFocusBottom},
        {m.left < 0, "页面左边距不合理！", kFocusLeft},
        {m.right < 0, "页面右边距不合理！", kFocusRight},
        {static_cast<long long>(paperWidth) < static_cast<long long>(m.left) + m.right,
         "纸张宽、页面左边距、右边距三个数字互相矛盾！", kFocusWidth},
        {static_cast<long long>(paperLength) < static_cast<long long>(m.top) + m.bottom,
         "纸张长、页面上边距、下边距三个数字互相矛盾！", kFocusLength},
        {f.top < 0 || f.top > rows, "上边固定行数不合理！", kFocusTopFixed},
        {f.bottom < 0 || f.bottom > rows, "下边固定行数不合理！", kFocusBottomFixed},
        {f.top + f.bottom > rows, "上边固定行数、下边固定行数、总行数三个数字互相矛盾！", kFocusTopFixed},
        {f.left < 0 || f.left > columns, "左边固定栏数不合理！", kFocusLeftFixed},
        {f.right < 0 || f.right > columns, "右边固定栏数不合理！", kFocusRightFixed},
        {f.left + f.right > columns, "左边固定栏数、右边固定栏数、总栏数三个数字互相矛盾！", kFocusLeftFixed},
        {HasAdjacent(rowBreaks), "行分页线不能连续！", kFocusRowBreaks},
        {HasAdjacent(columnBreaks), "栏分页线不能连续！", kFocusColumnBreaks},
        {AnyIn(rowBreaks, 0, f.top - 1), "上边固定参照行不能选为行分页线！", kFocusRowBreaks},
        {AnyIn(rowBreaks, rows - f.bottom, rows - 1), "下边固定参照行不能选为行分页线！", kFocusRowBreaks},
        {AnyIn(columnBreaks, 0, f.left - 1), "左边固定参照栏不能选为栏分页线！", kFocusColumnBreaks},
        {AnyIn(columnBreaks, columns - f.right, columns - 1), "右边固定参照栏不能选为栏分页线！",
         kFocusColumnBreaks},
    };
    for (size_t i = 0; i < std::size(rules); ++i) {
        if (!rules[i].failed) continue;
        message = rules[i].message;
        focus = rules[i].focus;
        return static_cast<int>(i + 1);
    }
    message.Empty();
    focus = 0;
    return 0;
}

int CBbPageSettings::ReadLength(const CString& text, BOOL centimetres) {
    const double value = std::atof(text.GetString()) * (centimetres ? 100.0 : 10.0);
    // Text such as "inf" or "nan" also parses as a number. It must be caught before the clamp,
    // which would let a NaN through to the integer cast.
    if (!std::isfinite(value)) return 0;
    const double clamped = std::clamp(value, -2.0e9, 2.0e9);
    // The clamp keeps the cast within int, and the nudge points away from zero for either sign. In
    // centimetres "0.29" gives just under 29 in binary and still reads as 29.
    return static_cast<int>(std::trunc(clamped + (clamped >= 0 ? 1e-6 : -1e-6)));
}

CString CBbPageSettings::FormatLength(int tenths, BOOL centimetres) {
    return FormatString("%.2f", tenths * (centimetres ? 0.01 : 0.1));
}

CString CBbPageSettings::ConvertText(const CString& text, BOOL toCentimetres) {
    // The text is converted directly, without passing through tenths of a millimetre. Two decimals
    // remain, so "21.04" millimetres becomes "2.10" centimetres and returns as "21.00".
    const double value = std::atof(text.GetString());
    return FormatString("%.2f", toCentimetres ? value * 0.1 : value * 10);
}

BOOL CBbPageSettings::WidthFits(BOOL strict) const {
    const long long sum = static_cast<long long>(margins.left) + margins.right;
    // Margins that use up the paper exactly pass only when not strict, which agrees with Check: it
    // refuses paper smaller than the margins, not equal to them.
    return strict ? sum < paperWidth : sum <= paperWidth;
}

BOOL CBbPageSettings::LengthFits(BOOL strict) const {
    const long long sum = static_cast<long long>(margins.top) + margins.bottom;
    return strict ? sum < paperLength : sum <= paperLength;
}

CString CBbPageSettings::WidthLabel(int columnWidthSum, int zoom, const CQxbbData::Area& m) {
    // The zoom scales the table but not the margins. Columns of 1500 at zoom 80 make 12 cm,
    // margins of 200 on each side add 4 cm, and the label shows 16.0.
    return FormatString("表宽+左右边距=%.1f(厘米)",
                        columnWidthSum * static_cast<double>(zoom) * 0.0001 + (m.left + m.right) * 0.01);
}

CString CBbPageSettings::LengthLabel(int rowHeightSum, int zoom, const CQxbbData::Area& m) {
    return FormatString("表长+上下边距=%.1f(厘米)",
                        rowHeightSum * static_cast<double>(zoom) * 0.0001 + (m.top + m.bottom) * 0.01);
}

std::vector<CString> CBbPageSettings::ZoomEntries() {
    std::vector<CString> entries;
    for (int z = 10; z <= 400; z += 5) entries.push_back(FormatString("%3d％", z));
    return entries;
}

int CBbPageSettings::ZoomEntryIndex(int zoom) {
    // The limits and the step must match ZoomEntries, since the index is computed and not
    // searched: zoom 100 is entry 18.
    if (zoom < 10 || zoom > 400 || zoom % 5 != 0) return -1;
    return (zoom - 10) / 5;
}

int CBbPageSettings::ZoomOfEntry(const CString& entry) {
    CString text = entry;
    const int at = text.Find("％");
    // Text without the full-width sign is read as well, and text without a leading number gives 0.
    if (at >= 0) text = text.Left(at);
    text.Trim();
    return std::atoi(text.GetString());
}
