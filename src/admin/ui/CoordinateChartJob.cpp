/*
 * Prints a grid of overlapping squares and then its position labels, scaling tenths of a
 * millimetre to device units separately for each direction.
 */
#include "admin/ui/CoordinateChartJob.h"

#include <cmath>

#include "core/util/TextHelpers.h"
#include "platform/win/DC.h"

namespace {

constexpr int kStep = 50;       // 5 mm between squares
constexpr int kSquare = 51;     // one square, 0.1 mm over the next
constexpr int kFirst = 50;
constexpr int kLastLeft = 1950;
constexpr int kLastTop = 2350;
constexpr int kLabelStep = 200;
constexpr int kLastRowLabel = 2400;
constexpr int kLastColumnLabel = 2000;

CQxPrintField Label(int value, int x, int y) {
    CQxPrintField label;
    label.m_nField = 1;
    label.m_strText = FormatString("%d", value);
    label.m_nX = x;
    label.m_nY = y;
    return label;
}

}  // namespace

void CCoordinateChartJob::OnPrint(CDC* pDC, CPrintInfo*) {
    const double kx = DeviceUnitsPerTenthMm(pDC, FALSE);
    const double ky = DeviceUnitsPerTenthMm(pDC, TRUE);
    // Each coordinate is rounded from the origin, not added up from rounded steps, so rounding
    // errors do not grow across the page.
    auto dx = [kx](int x) { return static_cast<int>(std::lround(x * kx)); };
    auto dy = [ky](int y) { return static_cast<int>(std::lround(y * ky)); };
    const int saved = pDC->SaveDC();
    pDC->SelectStockObject(BLACK_PEN);
    pDC->SelectStockObject(WHITE_BRUSH);
    // A square at 50 ends at 101 while the next starts at 100; drawn later with a white inside,
    // the next one covers that right or bottom edge with its own line.
    for (int top = kFirst; top <= kLastTop; top += kStep)
        for (int left = kFirst; left <= kLastLeft; left += kStep)
            pDC->Rectangle(dx(left), dy(top), dx(left + kSquare), dy(top + kSquare));
    pDC->RestoreDC(saved);
    // Row labels start 1 mm above their line, column labels 2 mm left of theirs. The last ones,
    // 2400 and 2000, name the far edges of the last squares, which start at 2350 and 1950.
    for (int value = kLabelStep; value <= kLastRowLabel; value += kLabelStep) PrintField(pDC, Label(value, 0, value - 10));
    for (int value = kLabelStep; value <= kLastColumnLabel; value += kLabelStep)
        PrintField(pDC, Label(value, value - 20, 20));
}
