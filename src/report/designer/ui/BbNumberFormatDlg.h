#pragma once
// CBbNumberFormatDlg: the number format of the selected cells (template
// 833): a number with at least and at most so many decimals (0..6), or text.
// The view opens it with CBbEditCommands::GetSelectionNumberFormat's answer
// and applies it with one line:
//   if (dlg.DoModal() == IDOK) CBbEditCommands::ApplyNumberFormat(core, dlg.GetFormat());
// "保持原状" starts ticked when the selection does not share one format and
// then returns the pair given at opening. The spins keep minimum <= maximum;
// a blocked step beeps. The preview shows CBbCellDialogRules::PreviewLines.

#include <vector>

#include "report/grid/QxbbData.h"
#include "ui/QxDlg.h"

struct NMHDR;

class CBbNumberFormatDlg : public CQxDlg {
public:
    CBbNumberFormatDlg(int minimum, int maximum, BOOL shared, CWnd* pParent = nullptr);

    // The pair chosen: (-1, 0) for text.
    CQxbbData::Pair GetFormat() const { return m_result; }
    // The preview lines now shown.
    const std::vector<CString>& PreviewLines() const { return m_preview; }
    // One step of a spin (TRUE: up); FALSE (a beep) when blocked.
    BOOL Step(int spinId, BOOL up);

protected:
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnPaint() override;
    void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeep();
    void OnKind();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPair();
    void UpdateState();

    CQxbbData::Pair m_opening;
    CQxbbData::Pair m_result;
    int m_nMin = 0;
    int m_nMax = 0;
    BOOL m_bShared = TRUE;
    std::vector<CString> m_preview;
};
