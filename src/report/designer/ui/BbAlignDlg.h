#pragma once
// CBbAlignDlg: the horizontal and vertical alignment of the selection
// (template 826). The view fills it from CQxbbDoc's GetSelectionAlignment
// and applies the answer with one line:
//   if (dlg.DoModal() == IDOK) CBbEditCommands::ApplyAlignmentChoice(core,
//       dlg.m_nHorizontal, dlg.m_nVertical, dlg.m_bApplyHorizontal, dlg.m_bApplyVertical);
// A component the selection does not share opens with no radio chosen and
// is applied only when the user chooses one; a selection of several areas
// offers nothing across columns or rows.

#include "ui/QxDlg.h"

class CBbAlignDlg : public CQxDlg {
public:
    explicit CBbAlignDlg(CWnd* pParent = nullptr);

    int m_nHorizontal = 0;        // in/out: 0..7
    int m_nVertical = 0;          // in/out: 0, 1, 2, 4
    BOOL m_bSameHorizontal = TRUE;
    BOOL m_bSameVertical = TRUE;
    BOOL m_bMultiArea = FALSE;
    BOOL m_bApplyHorizontal = FALSE;  // out
    BOOL m_bApplyVertical = FALSE;

protected:
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};
