/*
 * Edits a pair of least and greatest decimal places, with a text format and a "keep" choice as
 * alternatives. The spin buttons move m_nMin and m_nMax through the shared cell dialog rules; each
 * change of state rebuilds the preview lines, which painting only draws. m_result starts as the
 * opening pair and is replaced in CanCloseOK.
 */
#include "report/designer/ui/BbNumberFormatDlg.h"

#include <algorithm>

#include "core/util/TextHelpers.h"
#include "platform/win/DC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "report/designer/BbCellDialogRules.h"
#include "res/ReportResources.h"

using namespace vxres;

BEGIN_MESSAGE_MAP(CBbNumberFormatDlg, CQxDlg)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_BNF_MIN_SPIN, IDC_BNF_MAX_SPIN, OnSpin)
    ON_BN_CLICKED(IDC_BNF_KEEP, OnKeep)
    ON_BN_CLICKED(IDC_BNF_NUMBER, OnKind)
    ON_BN_CLICKED(IDC_BNF_TEXT, OnKind)
END_MESSAGE_MAP()

CBbNumberFormatDlg::CBbNumberFormatDlg(int minimum, int maximum, BOOL shared, CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_NUMBER_FORMAT), pParent),
      m_opening{minimum, maximum},
      m_result{minimum, maximum},
      m_bShared(shared) {}

BOOL CBbNumberFormatDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    const bool text = m_opening.first < 0;
    // A negative minimum means text. Otherwise both values are forced into 0 to 6 with the maximum
    // not below the minimum: {2, 9} opens as 2 and 6, {4, 1} as 4 and 4.
    m_nMin = text ? 0 : std::clamp(m_opening.first, 0, 6);
    m_nMax = text ? 0 : std::clamp(m_opening.second, m_nMin, 6);
    CheckRadioButton(IDC_BNF_NUMBER, IDC_BNF_TEXT, text ? IDC_BNF_TEXT : IDC_BNF_NUMBER);
    CheckDlgButton(IDC_BNF_KEEP, !m_bShared);
    // With an unshared format the fields stay blank, matching the checked keep box.
    if (m_bShared) ShowPair();
    UpdateState();
    return TRUE;
}

void CBbNumberFormatDlg::ShowPair() {
    SetDlgItemText(IDC_BNF_MIN, FormatString("%d 位小数", m_nMin));
    SetDlgItemText(IDC_BNF_MAX, FormatString("%d 位小数", m_nMax));
}

void CBbNumberFormatDlg::UpdateState() {
    const BOOL text = IsDlgButtonChecked(IDC_BNF_TEXT);
    const BOOL keep = IsDlgButtonChecked(IDC_BNF_KEEP);
    for (int id : {IDC_BNF_MIN_SPIN, IDC_BNF_MAX_SPIN})
        if (CWnd* spin = GetDlgItem(id)) spin->EnableWindow(!text && !keep);
    m_preview = CBbCellDialogRules::PreviewLines(text, m_nMin, m_nMax);
    Invalidate();
}

BOOL CBbNumberFormatDlg::Step(int spinId, BOOL up) {
    const BOOL stepped = spinId == IDC_BNF_MIN_SPIN ? CBbCellDialogRules::StepMinimum(m_nMin, m_nMax, up)
                                                    : CBbCellDialogRules::StepMaximum(m_nMin, m_nMax, up);
    if (!stepped) {
        MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    ShowPair();
    UpdateState();
    return TRUE;
}

void CBbNumberFormatDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 1;  // the edits show the pair, not the control's position
    const auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // An up-down control reports its up arrow as a negative delta in its default range, hence the
    // test for less than 0.
    Step(static_cast<int>(pNMHDR->idFrom), ud->iDelta < 0);
}

void CBbNumberFormatDlg::OnKeep() {
    if (IsDlgButtonChecked(IDC_BNF_KEEP)) {
        // Only the shown texts are cleared; m_nMin and m_nMax survive, so unchecking brings the
        // same pair back.
        SetDlgItemText(IDC_BNF_MIN, "");
        SetDlgItemText(IDC_BNF_MAX, "");
    } else {
        ShowPair();
    }
    UpdateState();
}

void CBbNumberFormatDlg::OnKind() { UpdateState(); }

void CBbNumberFormatDlg::OnPaint() {
    CPaintDC dc(this);
    CWnd* frame = GetDlgItem(IDC_BNF_PREVIEW);
    if (!frame) return;
    CRect area;
    frame->GetWindowRect(&area);
    ScreenToClient(&area);
    dc.FillSolidRect(&area, GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    // Five lines share the height: 80 pixels give a step of 16. The lower bound of 1 keeps the
    // lines advancing in a very small frame.
    const int step = std::max(area.Height() / 5, 1);
    int y = area.top + 2;
    for (const CString& line : m_preview) {
        dc.TextOut(area.left + 4, y, line);
        y += step;
    }
}

BOOL CBbNumberFormatDlg::CanCloseOK() {
    // Keep is tested first and wins over the kind buttons, returning the opening pair unclamped;
    // text is returned as {-1, 0}, which OnInitDialog would recognise again.
    if (IsDlgButtonChecked(IDC_BNF_KEEP)) m_result = m_opening;
    else if (IsDlgButtonChecked(IDC_BNF_TEXT)) m_result = CQxbbData::Pair{-1, 0};
    else m_result = CQxbbData::Pair{m_nMin, m_nMax};
    return TRUE;
}
