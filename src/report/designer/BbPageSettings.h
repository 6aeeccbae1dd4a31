#pragma once
// CBbPageSettings: the print settings of one report grid as the page setup
// dialog edits them — paper, margins, fixed reference rows and columns,
// forced breaks, print zoom, page order and orientation — with the checks
// made before they are taken, and their way into and out of the grid. No Qt.
//
//  1. Lengths are tenths of a millimetre. A length typed in millimetres is
//     the text's value times 10, in centimetres times 100, the fraction
//     dropped; a value that lies within a millionth of the next whole
//     number counts as that number, so "29.70" centimetres is 2970 and not
//     the 2969 that the binary value of 29.7 times 100 would give.
//  2. The grid keeps the paper as for portrait and its order and orientation
//     in bIsRowFirst (1 for columns first, plus 2 for landscape); in
//     landscape the dialog shows the stored length as the width and back.
//  3. Check() tests in a fixed order and reports the first failure with its
//     message and the control to take the focus.
//  4. Breaks are 0-based row and column indices.

#include <vector>

#include "platform/base/String.h"
#include "report/grid/QxbbData.h"

class CBbPageSettings {
public:
    // Controls named by a failed check.
    enum Focus {
        kFocusWidth = 1005, kFocusLength = 1007, kFocusTop = 1008, kFocusBottom = 1009, kFocusLeft = 1010,
        kFocusRight = 1011, kFocusTopFixed = 1017, kFocusBottomFixed = 1018, kFocusLeftFixed = 1019,
        kFocusRightFixed = 1020, kFocusRowBreaks = 1032, kFocusColumnBreaks = 1033
    };

    int paperWidth = 2100;   // as shown (landscape already exchanged)
    int paperLength = 2970;
    CQxbbData::Area margins;  // left, top, right, bottom
    CQxbbData::Area fixed;    // columns at the left, rows at the top, columns at the right, rows at the bottom
    std::vector<int> rowBreaks;
    std::vector<int> columnBreaks;
    int zoom = 100;
    BOOL columnsFirst = FALSE;  // "先栏后行"
    BOOL landscape = FALSE;
    int rows = 0;
    int columns = 0;

    // From the grid and back into it (note 2).
    static CBbPageSettings FromGrid(const CQxbbData& grid);
    void StoreInto(CQxbbData& grid) const;
    int PageOptions() const { return (columnsFirst ? 1 : 0) + (landscape ? 2 : 0); }

    // The first failing check (note 3): its number 1..20, message and focus;
    // 0 when every check passes.
    int Check(CString& message, int& focus) const;

    // A typed length in tenths of a millimetre (note 1); text that is no
    // number reads as 0.
    static int ReadLength(const CString& text, BOOL centimetres);
    // A length in the shown unit with two decimals.
    static CString FormatLength(int tenths, BOOL centimetres);
    // The shown text in the other unit ("21.00" mm <-> "2.10" cm).
    static CString ConvertText(const CString& text, BOOL toCentimetres);

    // Whether the margins fit across and down the paper; strict while a spin
    // button moves, not strict after an edit lost the focus.
    BOOL WidthFits(BOOL strict) const;
    BOOL LengthFits(BOOL strict) const;

    // The size labels: the table's width (length) at the zoom plus the
    // margins, in centimetres.
    static CString WidthLabel(int columnWidthSum, int zoom, const CQxbbData::Area& margins);
    static CString LengthLabel(int rowHeightSum, int zoom, const CQxbbData::Area& margins);

    // Zoom entries "%3d％" from 10 to 400 in steps of 5; the entry of a zoom
    // (-1 when it is not listed) and the zoom of an entry text.
    static std::vector<CString> ZoomEntries();
    static int ZoomEntryIndex(int zoom);
    static int ZoomOfEntry(const CString& entry);
};
