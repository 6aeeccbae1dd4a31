/*
 * Lets the user pick one of sixteen colours by moving over and clicking cells painted straight
 * onto the area control. OnInitDialog places the window, then computes the cell rectangles, which
 * painting and hit-testing both rely on. The mouse handlers map a point to a cell index, and that
 * same index selects the colour in kPalette. After IDOK the caller has to look at m_bChosen to
 * tell a pick from keeping the old colour.
 */
#include "ui/QxColorDlg.h"

#include "platform/win/DC.h"
#include "platform/win/System.h"
#include "res/ListPrintResources.h"

const COLORREF CQxColorDlg::kPalette[kColors] = {
    RGB(0, 0, 0),     RGB(255, 255, 255), RGB(128, 128, 128), RGB(192, 192, 192), RGB(128, 0, 0),   RGB(255, 0, 0),
    RGB(128, 128, 0), RGB(255, 255, 0),   RGB(0, 128, 0),     RGB(0, 255, 0),     RGB(0, 128, 128), RGB(0, 255, 255),
    RGB(0, 0, 128),   RGB(0, 0, 255),     RGB(128, 0, 128),   RGB(255, 0, 255)};

BEGIN_MESSAGE_MAP(CQxColorDlg, CDialog)
    ON_BN_CLICKED(vxres::IDC_COLOR_KEEP, OnKeepAsIs)
END_MESSAGE_MAP()

CQxColorDlg::CQxColorDlg(COLORREF current, int x, int y, int controlHeight, CWnd* pParentWnd)
    : CDialog(vxres::IDD_COLOR_PICKER, pParentWnd),
      m_crChosen(current),
      m_crCurrent(current),
      m_x(x),
      m_y(y),
      m_nControlHeight(controlHeight) {
    vxres::InstallListPrintResources();
    for (int i = 0; i < kColors; ++i) {
        // A colour outside the palette leaves the highlight at -1, so no cell starts out ringed.
        if (kPalette[i] == current) {
            m_nHighlight = i;
            break;
        }
    }
}

int CQxColorDlg::PlaceY(int y, int controlHeight, int clientHeight, int screenHeight) {
    // With y 700, control height 20, client height 150 and screen height 768, 850 exceeds 768, so
    // the result is 700 - 25 - 150 = 525.
    if (screenHeight < y + clientHeight) return y - controlHeight * 5 / 4 - clientHeight;
    return y;
}

BOOL CQxColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_y = PlaceY(m_y, m_nControlHeight, client.Height(), GetSystemMetrics(SM_CYSCREEN));
    CRect frame;
    GetWindowRect(&frame);
    MoveWindow(m_x, m_y, frame.Width(), frame.Height(), FALSE);
    LayoutCells();
    Redraw();
    return TRUE;
}

void CQxColorDlg::LayoutCells() {
    CWnd* area = GetDlgItem(vxres::IDC_COLOR_AREA);
    CRect rc;
    if (area) {
        area->GetWindowRect(&rc);
        ScreenToClient(&rc);
    }
    m_areaOrigin = CPoint(rc.left, rc.top);
    // An area of 124 by 168 at (0, 0) shrinks to 120 by 160, so h is 20 and q is 30: cell 0 spans
    // x 6 to 35 and cell 8 spans x 65 to 93. The second and fourth quarters stay free of cells.
    rc.DeflateRect(2, 4);
    const int h = rc.Height() / 8;
    const int q = rc.Width() / 4;
    for (int i = 0; i < 8; ++i) {
        const int top = rc.top + 2 + i * h;
        m_cells[i] = CRect(rc.left + 4, top, rc.left + q + 3, top + h);
        m_cells[8 + i] = CRect(rc.left + 2 * q + 3, top, rc.left + 3 * q + 1, top + h);
    }
}

int CQxColorDlg::CellAt(CPoint point) const {
    for (int i = 0; i < kColors; ++i)
        if (m_cells[i].PtInRect(point)) return i;
    return -1;
}

void CQxColorDlg::DrawCell(CDC* pDC, int index, bool highlighted) {
    CRect cell = m_cells[index];
    // The device context belongs to the area control, so the dialog's client coordinates are
    // shifted to the area's corner.
    cell.OffsetRect(-m_areaOrigin.x, -m_areaOrigin.y);
    CRect ring = cell;
    ring.InflateRect(2, 2);
    pDC->FillSolidRect(&ring, highlighted ? RGB(0, 0, 0) : GetSysColor(COLOR_INACTIVEBORDER));
    CRect inner = cell;
    inner.DeflateRect(1, 1);
    pDC->FillSolidRect(&inner, kPalette[index]);
}

void CQxColorDlg::DrawCells(CDC* pDC) {
    for (int i = 0; i < kColors; ++i) DrawCell(pDC, i, i == m_nHighlight);
}

void CQxColorDlg::Redraw() {
    if (CWnd* area = GetDlgItem(vxres::IDC_COLOR_AREA)) {
        CDC* dc = area->GetDC();
        if (dc) DrawCells(dc);
        area->ReleaseDC(dc);
    }
}

void CQxColorDlg::OnMouseMove(UINT, CPoint point) {
    const int cell = CellAt(point);
    // Between cells the last highlight stays, and moving within one cell repaints nothing.
    if (cell < 0 || cell == m_nHighlight) return;
    CWnd* area = GetDlgItem(vxres::IDC_COLOR_AREA);
    CDC* dc = area ? area->GetDC() : nullptr;
    const int old = m_nHighlight;
    m_nHighlight = cell;
    if (dc) {
        // The old cell goes first: rings reach 2 pixels into the neighbouring cells, so drawn last
        // it would paint over part of the new black ring.
        if (old >= 0) DrawCell(dc, old, false);
        DrawCell(dc, cell, true);
        area->ReleaseDC(dc);
    }
}

void CQxColorDlg::OnLButtonDown(UINT, CPoint point) {
    const int cell = CellAt(point);
    if (cell < 0) return;
    m_crChosen = kPalette[cell];
    m_bChosen = TRUE;
    EndDialog(IDOK);
}

void CQxColorDlg::OnKeepAsIs() {
    // m_crChosen still holds the colour given to the constructor.
    m_bChosen = FALSE;
    EndDialog(IDOK);
}
