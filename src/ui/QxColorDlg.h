#pragma once
// The colour picker (dialog 827): a small pop-up of sixteen colours opened
// below a control. A click on a cell picks its colour and closes with OK;
// "保持原状" closes with OK and no colour; "取消选择" cancels.
//
//  1. Opened where the screen has no room below, the pop-up is put above its
//     control (y − control height × 5 / 4 − client height).
//  2. The cells are cut from the area control: 8 rows, colours 0 to 7 in the
//     left column and 8 to 15 in the right one; each label of the template
//     names the colour of the cell beside it.
//  3. Cell rectangles are in the dialog's client coordinates.

#include "platform/win/Geometry.h"
#include "platform/win/WinDefs.h"
#include "platform/win/Dialog.h"

class CQxColorDlg : public CDialog {
public:
    static constexpr int kColors = 16;
    static const COLORREF kPalette[kColors];

    // The colour shown highlighted (-1 for none), the point under the control and its height.
    CQxColorDlg(COLORREF current, int x, int y, int controlHeight, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

    // The cell under a client point, -1 for none.
    int CellAt(CPoint point) const;
    const CRect& GetCellRect(int index) const { return m_cells[index]; }
    int GetHighlight() const { return m_nHighlight; }
    // Where the pop-up was placed (screen).
    CPoint GetPlacedAt() const { return CPoint(m_x, m_y); }
    // The y at which a pop-up of that client height opens below (or above) the control.
    static int PlaceY(int y, int controlHeight, int clientHeight, int screenHeight);

    COLORREF m_crChosen;
    BOOL m_bChosen = FALSE;

protected:
    void OnKeepAsIs();
    void LayoutCells();
    void DrawCells(CDC* pDC);
    // Draws the cells on the area (kept there until the dialog is invalidated).
    void Redraw();
    void DrawCell(CDC* pDC, int index, bool highlighted);

    COLORREF m_crCurrent;
    int m_x, m_y, m_nControlHeight;
    int m_nHighlight = -1;
    CRect m_cells[kColors];
    CPoint m_areaOrigin;  // the area's top-left corner in client coordinates

    DECLARE_MESSAGE_MAP()
};
