#pragma once
// CCoordinateChartJob: the coordinate chart of the special print settings, a
// grid to lay over a pre-printed form and read the positions of its fields.
// Squares of 5.1 mm at every 5 mm, left edges from 5 mm to 195 mm and top
// edges from 5 mm to 235 mm (white inside, so every line is a left or top
// edge), labelled every 20 mm: down the left edge 20 to 240 mm, along the
// top 20 to 200 mm, written as the field positions are (in 0.1 mm).
//
//  1. The chart is placed exactly as print fields are: 0.1 mm from the
//     top-left corner of the printable area, converted with the device's
//     resolution (CQxPrintJob::DeviceUnitsPerTenthMm), so a line labelled
//     1000 lies where a field at 1000 prints.
//  2. The labels are fields of the default font.

#include "ui/QxPrintJob.h"

class CCoordinateChartJob : public CQxPrintJob {
public:
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
};
