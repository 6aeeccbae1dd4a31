/*
 * Draws a progress bar straight into the window's client area instead of waiting for a paint
 * message. Create fixes the total and places the window, Start resets the position and shows it,
 * and each StepIt draws the current position before advancing it. DrawBar derives the filled width
 * and the percentage from the same two counters, so both follow m_nPos and m_nTotal.
 */
#include "ui/ProgressDlg.h"

#include "platform/win/ClientDC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Font.h"
#include "platform/win/WinApp.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

CProgressDlg::CProgressDlg(CWnd* pParent) : CDialog(vxres::IDD_PROGRESS, pParent) { vxres::InstallResources(); }

CProgressDlg::~CProgressDlg() {
    // m_frame is attached to a control that belongs to the dialog's window, so it lets go before
    // that window is destroyed.
    m_frame.UnsubclassWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_PROGRESS_FRAME, m_frame);
}

BOOL CProgressDlg::Create(int nTotal, CWnd* pParent) {
    // A total of 0 would divide by zero when the bar is drawn.
    m_nTotal = nTotal < 1 ? 1 : nTotal;
    if (!CDialog::Create(vxres::IDD_PROGRESS, pParent)) return FALSE;
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
        CRect mr, dr;
        main->GetWindowRect(&mr);
        GetWindowRect(&dr);
        int x = mr.left + (mr.Width() - dr.Width()) / 2;
        // Centred across the main window, with the dialog's top edge two of its own heights above
        // the main window's bottom.
        int y = mr.bottom - 2 * dr.Height();
        MoveWindow(x, y, dr.Width(), dr.Height(), FALSE);
    }
    return TRUE;
}

void CProgressDlg::Start() {
    m_nPos = 1;
    ShowWindow(SW_SHOW);
    RedrawWindow();
}

void CProgressDlg::StepIt() {
    if (GetSafeHwnd()) {
        CClientDC dc(this);
        DrawBar(&dc);
    }
    // The position starts at 1 and moves on after drawing: with a total of 4 the steps show 25,
    // 50, 75 and 100. Further steps stay at 100.
    if (m_nPos < m_nTotal) ++m_nPos;
}

void CProgressDlg::DrawBar(CDC* pDC) {
    if (!pDC || !m_frame.GetSafeHwnd()) return;
    CRect frame;
    m_frame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    frame.DeflateRect(2, 2);
    const int w = frame.Width();

    CRect done = frame;
    // Position 1 of 4 on a frame 200 wide fills 50 pixels; rest takes over exactly where done
    // ends.
    done.right = done.left + static_cast<int>(static_cast<double>(m_nPos) / m_nTotal * w);
    CRect rest = frame;
    rest.left = done.right;

    CString text;
    text.Format("%d％", m_nPos * 100 / m_nTotal);
    int h = 0;
    LOGFONT lf;
    if (CFont* font = pDC->GetCurrentFont(); font && font->GetLogFont(&lf)) h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    const int x = frame.left + w / 2 - 16;
    int y = frame.top + (frame.Height() - h) / 2;
    if (y < frame.top) y = frame.top;

    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(m_barColor);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOW));
    // The same text is drawn twice at the same place, clipped to each part in turn, so a digit
    // lying across the boundary changes colour there.
    pDC->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &done, text);
    pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    pDC->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &rest, text);
}

void CProgressDlg::Hide() { ShowWindow(SW_HIDE); }
