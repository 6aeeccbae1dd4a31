#pragma once
// CCardLayout: the drawn card of a card document: its cells in card units, the
// title band, fonts and colours, the screen area the card is scaled into, the
// paper and margins, and the scales from card units to screen or printer
// pixels. Its settings come from the parameter database (CCardPageSettings,
// group 9003, under its key: document type number x 10 + card index).
//
// Design notes:
//  1. The paper is held as it prints: a landscape card holds the turned page
//     (landscape A4 is 2970 x 2100). Load takes it so from the settings record;
//     PageSetup turns the dialog's upright paper on the way in; PreparePrint
//     hands the printer the upright form with the landscape flag beside it and
//     scales the card to the printed page's width and height.
//  2. Screen scales are pixels per card unit over the screen area less its
//     margins; print scales the same over the printed page less the print
//     margins, times the printer's pixels per 0.1 mm. A card whose cells span
//     no width (or, with the title, no height) has scale 0 in that direction:
//     it draws its cells and title collapsed to the band's edge, never fails.
//  3. The printer's resolutions (and the font factor, the vertical one x 0.01)
//     are those PreparePrinter measured on the page in its printing orientation.
//  4. Products with a scale are truncated toward zero.
//  5. Nothing of the layout is written to the year file; settings are read by
//     Load and written only by the page-setup dialog.

#include "docframe/ui/card/CardCell.h"
#include "platform/base/Array.h"
#include "platform/win/Geometry.h"

class CCardPageSettings;
class CDC;
class CPrintInfo;

using CCardCellArray = CArray<CCardCell, const CCardCell&>;

class CCardLayout {
public:
    CCardLayout();
    virtual ~CCardLayout();

    // Reads the stored settings of the key (parameter database) and sets the title band.
    void Load(int key, int titleHeight, const CString& defaultTitle);
    void ComputeScreenScale();
    // The title band and every cell, on the screen or on a printer page.
    void Draw(CDC* pDC, BOOL overprint);
    // A cell's rectangle (or the title band's) in screen pixels; empty for an index that names no cell.
    CRect GetCellRect(int index, BOOL titleBand) const;
    // Dialog 970 on the card's settings; TRUE after OK (the settings taken in).
    BOOL PageSetup();
    // Prepares the printer for the card's paper and the print scales; FALSE
    // when the printer cannot be set up (nothing is to be printed).
    BOOL PreparePrint(CPrintInfo* pInfo);

    // The bounding box of the cells (all 0 without cells).
    void ComputeCellBounds();
    int GetTitleHeight() const { return m_titleCell.m_nBottom - m_titleCell.m_nTop; }

    // Fields, in order.
    CCardCellArray m_cells;
    CCardCell m_titleCell;
    int m_nScreenLeft = 10;
    int m_nScreenTop = 10;
    int m_nScreenRight = 10;
    int m_nScreenBottom = 10;
    int m_nPrintLeft = 200;
    int m_nPrintTop = 200;
    int m_nPrintRight = 200;
    int m_nPrintBottom = 200;
    int m_nScreenWidth = 790;
    int m_nScreenHeight = 470;
    int m_nPaperWidth = 2100;
    int m_nPaperHeight = 2970;
    COLORREF m_TitleColor = 0;
    COLORREF m_BodyColor = 0;
    int m_nMinLeft = 0;
    int m_nMinTop = 0;
    int m_nMaxRight = 0;
    int m_nMaxBottom = 0;
    LOGFONT m_TitleFont;
    LOGFONT m_BodyFont;
    int m_nOrientation = 0;
    double m_dScreenScaleX = 0.0;
    double m_dScreenScaleY = 0.0;
    double m_dPrintScaleX = 0.0;
    double m_dPrintScaleY = 0.0;
    double m_dPrintResX = 1.0;
    double m_dPrintResY = 1.0;
    double m_dPrintFontFactor = 0.0;
    int m_nKey = 0;

private:
    // Takes the page values of a settings record (paper as held by the record).
    void TakeSettings(const CCardPageSettings& s);
};
