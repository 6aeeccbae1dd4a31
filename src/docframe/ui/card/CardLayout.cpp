/*
 * Scales a card, a title band above a set of cells, from card units to the screen or to one
 * printed page. Load and PageSetup supply the paper, margins, fonts, colours and title.
 * ComputeScreenScale must run before drawing on the screen or calling GetCellRect, and
 * PreparePrint before drawing on a printer; both refresh the cell bounds that the drawing measures
 * from. Draw then picks the set of scales that suits the device.
 */
#include "docframe/ui/card/CardLayout.h"

#include <algorithm>
#include <utility>

#include "app/QxWinApp.h"
#include "core/util/PaperForm.h"
#include "docframe/card/CardPageSettings.h"
#include "docframe/ui/card/ListPrintSetupDlg.h"
#include "platform/win/DC.h"
#include "platform/win/PrintInfo.h"
#include "ui/QxPrinterSettings.h"

namespace {

// Printer pixels per 0.1 mm for one dot per inch.
constexpr double kTenthMmPerDpi = 0.003937824;

// Pixels per unit over a span: 0 when the span is empty (design note 2).
double ScaleOver(int pixels, int units) { return units > 0 ? static_cast<double>(pixels) / units : 0.0; }

// The cast drops the fraction towards zero, so 7 at scale 0.5 gives 3.
int Scaled(int value, double scale) { return static_cast<int>(value * scale); }

// Gives null when there is no application or its parameter database is not open, so callers get
// either an open database or none.
CDaoDatabase* ParamDatabase() {
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* db = app ? app->GetParamDatabase() : nullptr;
    return db && db->IsOpen() ? db : nullptr;
}

}  // namespace

CCardLayout::CCardLayout() {
    const CCardPageSettings defaults;
    m_TitleColor = defaults.m_TitleColor;
    m_BodyColor = defaults.m_BodyColor;
    m_TitleFont = defaults.m_TitleFont;
    m_BodyFont = defaults.m_BodyFont;
    m_nOrientation = defaults.m_nOrientation;
    m_titleCell.SetTitle(0, "");
}

CCardLayout::~CCardLayout() = default;

// Copies the paper as it stands, so width and height must already be those of the printed page.
// Screen size and title are left out because Load and PageSetup each treat them differently.
void CCardLayout::TakeSettings(const CCardPageSettings& s) {
    m_nPrintLeft = s.m_nLeft;
    m_nPrintTop = s.m_nTop;
    m_nPrintRight = s.m_nRight;
    m_nPrintBottom = s.m_nBottom;
    m_nPaperWidth = s.m_nPaperWidth;
    m_nPaperHeight = s.m_nPaperHeight;
    m_TitleColor = s.m_TitleColor;
    m_BodyColor = s.m_BodyColor;
    m_TitleFont = s.m_TitleFont;
    m_BodyFont = s.m_BodyFont;
    m_nOrientation = s.m_nOrientation;
}

// A stored screen size counts when both sides are non-zero; otherwise the present size stays. The
// scale is not recomputed here, so ComputeScreenScale has to follow.
void CCardLayout::Load(int key, int titleHeight, const CString& defaultTitle) {
    m_nKey = key;
    CCardPageSettings settings;
    settings.m_nKey = key;
    settings.Load(ParamDatabase());
    m_titleCell.SetTitle(titleHeight, settings.m_strTitle.IsEmpty() ? defaultTitle : settings.m_strTitle);
    if (settings.m_nScreenWidth != 0 && settings.m_nScreenHeight != 0) {
        m_nScreenWidth = settings.m_nScreenWidth;
        m_nScreenHeight = settings.m_nScreenHeight;
    }
    // The record's paper is the printed page already (design note 1).
    TakeSettings(settings);
}

// The first cell seeds all four bounds. Cells spanning 20-50 and 50-90 give 20 and 90, whereas
// comparing with the initial 0 would leave the left bound at 0. Without cells the bounds stay 0
// and the horizontal scale becomes 0.
void CCardLayout::ComputeCellBounds() {
    m_nMinLeft = m_nMinTop = m_nMaxRight = m_nMaxBottom = 0;
    for (INT_PTR i = 0; i < m_cells.GetSize(); ++i) {
        const CCardCell& c = m_cells[i];
        if (i == 0 || c.m_nLeft < m_nMinLeft) m_nMinLeft = c.m_nLeft;
        if (i == 0 || c.m_nTop < m_nMinTop) m_nMinTop = c.m_nTop;
        if (i == 0 || c.m_nRight > m_nMaxRight) m_nMaxRight = c.m_nRight;
        if (i == 0 || c.m_nBottom > m_nMaxBottom) m_nMaxBottom = c.m_nBottom;
    }
}

void CCardLayout::ComputeScreenScale() {
    ComputeCellBounds();
    // A width of 800 with margins of 10 on both sides and cells from 20 to 410 gives 780 / 390 = 2
    // pixels per unit.
    m_dScreenScaleX = ScaleOver(m_nScreenWidth - m_nScreenLeft - m_nScreenRight, m_nMaxRight - m_nMinLeft);
    m_dScreenScaleY =
        ScaleOver(m_nScreenHeight - m_nScreenTop - m_nScreenBottom, GetTitleHeight() + m_nMaxBottom - m_nMinTop);
}

void CCardLayout::Draw(CDC* pDC, BOOL overprint) {
    int marginLeft = m_nScreenLeft, marginTop = m_nScreenTop;
    double scaleX = m_dScreenScaleX, scaleY = m_dScreenScaleY, resX = 1.0, resY = 1.0, fontFactor = 1.0;
    if (pDC->IsPrinting()) {
        const CQxPrinterSettings& printer = CQxPrinterSettings::Current();
        // Print margins are in 0.1 mm and are turned into pixels by resX and resY below; screen
        // margins are pixels already, hence the factor 1. A page margin of 100 with a printer
        // margin of 40 leaves 60 to add.
        marginLeft = m_nPrintLeft - printer.GetMarginLeft();
        marginTop = m_nPrintTop - printer.GetMarginTop();
        scaleX = m_dPrintScaleX;
        scaleY = m_dPrintScaleY;
        resX = m_dPrintResX;
        resY = m_dPrintResY;
        fontFactor = m_dPrintFontFactor;
    }
    // The heights are scaled in copies; scaling the members would enlarge the fonts again with
    // each printed drawing.
    LOGFONT titleFont = m_TitleFont, bodyFont = m_BodyFont;
    titleFont.lfHeight = static_cast<LONG>(titleFont.lfHeight * fontFactor);
    bodyFont.lfHeight = static_cast<LONG>(bodyFont.lfHeight * fontFactor);

    CCardCell title = m_titleCell;
    title.m_nLeft = Scaled(marginLeft, resX);
    title.m_nTop = Scaled(marginTop, resY);
    title.m_nRight = title.m_nLeft + Scaled(m_nMaxRight - m_nMinLeft, scaleX);
    title.m_nBottom = title.m_nTop + Scaled(GetTitleHeight(), scaleY);
    title.Draw(pDC, titleFont, m_TitleColor, overprint);

    for (INT_PTR i = 0; i < m_cells.GetSize(); ++i) {
        CCardCell cell = m_cells[i];
        // Each edge is scaled from the common origin instead of adding up scaled widths, so
        // neighbours that share an edge in card units meet on the same pixel.
        cell.m_nLeft = title.m_nLeft + Scaled(cell.m_nLeft - m_nMinLeft, scaleX);
        cell.m_nRight = title.m_nLeft + Scaled(cell.m_nRight - m_nMinLeft, scaleX);
        cell.m_nTop = title.m_nBottom + Scaled(cell.m_nTop - m_nMinTop, scaleY);
        cell.m_nBottom = title.m_nBottom + Scaled(cell.m_nBottom - m_nMinTop, scaleY);
        cell.Draw(pDC, bodyFont, m_BodyColor, overprint);
    }
}

// Repeats the screen arithmetic of Draw, and the two must change together or the rectangles no
// longer match the drawn cells. The index is ignored for the title band; an index out of range
// gives an empty rectangle.
CRect CCardLayout::GetCellRect(int index, BOOL titleBand) const {
    const int x0 = m_nScreenLeft, y0 = m_nScreenTop;
    const int bandRight = x0 + Scaled(m_nMaxRight - m_nMinLeft, m_dScreenScaleX);
    const int bandBottom = y0 + Scaled(GetTitleHeight(), m_dScreenScaleY);
    if (titleBand) return CRect(x0, y0, bandRight, bandBottom);
    if (index < 0 || index >= m_cells.GetSize()) return CRect(0, 0, 0, 0);
    const CCardCell& c = m_cells[index];
    return CRect(x0 + Scaled(c.m_nLeft - m_nMinLeft, m_dScreenScaleX),
                 bandBottom + Scaled(c.m_nTop - m_nMinTop, m_dScreenScaleY),
                 x0 + Scaled(c.m_nRight - m_nMinLeft, m_dScreenScaleX),
                 bandBottom + Scaled(c.m_nBottom - m_nMinTop, m_dScreenScaleY));
}

// Cancel leaves the layout untouched. After TRUE the screen size may differ, so ComputeScreenScale
// must run before the next screen drawing. An emptied title keeps the old one.
BOOL CCardLayout::PageSetup() {
    CListPrintSetupDlg dlg;
    dlg.m_pDatabase = ParamDatabase();
    dlg.m_Settings.m_nKey = m_nKey;
    dlg.m_Settings.m_nScreenWidth = m_nScreenWidth;
    dlg.m_Settings.m_nScreenHeight = m_nScreenHeight;
    dlg.m_Settings.m_strTitle = m_titleCell.m_strText;
    if (dlg.DoModal() != IDOK) return FALSE;
    CCardPageSettings s = dlg.m_Settings;
    if (!s.m_strTitle.IsEmpty()) m_titleCell.m_strText = s.m_strTitle;
    m_nScreenWidth = s.m_nScreenWidth;
    m_nScreenHeight = s.m_nScreenHeight;
    // The dialog's paper is upright: a landscape card holds it turned (design note 1).
    if (s.m_nOrientation == 1) std::swap(s.m_nPaperWidth, s.m_nPaperHeight);
    TakeSettings(s);
    return TRUE;
}

BOOL CCardLayout::PreparePrint(CPrintInfo* pInfo) {
    const bool landscape = m_nOrientation == 1;
    // The request wants upright paper, so a landscape page of 2970 by 2100 goes in as 2100 by 2970
    // with the flag 1. Slot 8 carries that flag in and is read back below as the horizontal dots
    // per inch, slot 9 as the vertical.
    PrinterPageRequest request = {landscape ? m_nPaperHeight : m_nPaperWidth,
                                  landscape ? m_nPaperWidth : m_nPaperHeight,
                                  0,
                                  0,
                                  m_nPrintLeft,
                                  m_nPrintTop,
                                  m_nPrintRight,
                                  m_nPrintBottom,
                                  landscape ? 1 : 0,
                                  0};
    if (!CQxPrinterSettings::Current().PreparePrinter(request)) return FALSE;
    ComputeCellBounds();
    // First in 0.1 mm per card unit: paper 2100 less margins of 100 and 100 over 950 units gives
    // 2. Multiplied by the resolution below, about 2.36 pixels per 0.1 mm at 600 dots per inch,
    // that becomes about 4.73 pixels per unit.
    m_dPrintScaleX = ScaleOver(m_nPaperWidth - m_nPrintLeft - m_nPrintRight, m_nMaxRight - m_nMinLeft);
    m_dPrintScaleY =
        ScaleOver(m_nPaperHeight - m_nPrintTop - m_nPrintBottom, GetTitleHeight() + m_nMaxBottom - m_nMinTop);
    m_dPrintResX = request[8] * kTenthMmPerDpi;
    m_dPrintResY = request[9] * kTenthMmPerDpi;
    m_dPrintScaleX *= m_dPrintResX;
    m_dPrintScaleY *= m_dPrintResY;
    // At 600 dots per inch the factor is 6, so a font height of 16 prints at 96.
    m_dPrintFontFactor = request[9] * 0.01;
    if (pInfo) pInfo->SetMaxPage(1);
    return TRUE;
}
