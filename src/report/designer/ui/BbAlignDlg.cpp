/*
 * Shows an alignment as two groups of radio buttons and reads the choice back. OnInitDialog turns
 * a value that is not shared or not known into -1, which leaves its group without a radio, and
 * CanCloseOK sets the apply flags from what is checked then.
 */
#include "report/designer/ui/BbAlignDlg.h"

#include "res/ReportResources.h"

using namespace vxres;

namespace {

// The vertical radios stand for the codes 0, 1, 2 and 4.
constexpr int kVerticalCodes[] = {0, 1, 2, 4};

// Code 4 sits at index 3 and so gives the fourth radio; an unknown code such as 3 gives 0, which
// OnInitDialog takes as no radio.
int VerticalRadio(int code) {
    for (int i = 0; i < 4; ++i)
        if (kVerticalCodes[i] == code) return IDC_BAL_VERT_CENTRE + i;
    return 0;
}

}  // namespace

CBbAlignDlg::CBbAlignDlg(CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_ALIGN), pParent) {}

BOOL CBbAlignDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    if (!m_bSameHorizontal || m_nHorizontal < 0 || m_nHorizontal > 7) m_nHorizontal = -1;
    if (!m_bSameVertical || VerticalRadio(m_nVertical) == 0) m_nVertical = -1;
    if (m_nHorizontal >= 0) CheckRadioButton(IDC_BAL_LEFT, IDC_BAL_ACROSS_DISTRIBUTED, IDC_BAL_LEFT + m_nHorizontal);
    if (m_nVertical >= 0) CheckRadioButton(IDC_BAL_VERT_CENTRE, IDC_BAL_VERT_ACROSS, VerticalRadio(m_nVertical));
    if (m_bMultiArea) {
        for (int id = IDC_BAL_LEFT + 4; id <= IDC_BAL_ACROSS_DISTRIBUTED; ++id)
            if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
        if (CWnd* button = GetDlgItem(IDC_BAL_VERT_ACROSS)) button->EnableWindow(FALSE);
    }
    return TRUE;
}

BOOL CBbAlignDlg::CanCloseOK() {
    int horizontal = -1, vertical = -1;
    for (int i = 0; i < 8; ++i)
        if (IsDlgButtonChecked(IDC_BAL_LEFT + i)) horizontal = i;
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(IDC_BAL_VERT_CENTRE + i)) vertical = kVerticalCodes[i];
    // A shared component always has its radio; one not shared only when the user chose it.
    m_bApplyHorizontal = horizontal >= 0;
    m_bApplyVertical = vertical >= 0;
    // With no radio checked the member keeps its -1, so the caller has to look at the apply flag
    // first.
    if (horizontal >= 0) m_nHorizontal = horizontal;
    if (vertical >= 0) m_nVertical = vertical;
    return TRUE;
}
