#pragma once
// CBbCellSizeDlg: row heights and column widths of the selection (template
// 829). The view fills it from CQxbbDoc's GetSelectionSizes and the grid,
// and applies the answer with one line:
//   if (dlg.DoModal() == IDOK) CBbEditCommands::ApplySizes(core, dlg.Block(),
//       dlg.m_answer.width, dlg.m_answer.height, dlg.m_answer.applyWidth, dlg.m_answer.applyHeight);
// A group whose lines do not share one size starts with its "保持原状" box
// ticked and its controls empty and disabled; the box toggles the group back
// to the values at opening. Sizes show in millimetres with one decimal.
// Confirmation runs CBbCellDialogRules::CheckSizes and shows a failure in a
// plain box; leaving an edit with a value out of range beeps.

#include <vector>

#include "report/designer/BbCellDialogRules.h"
#include "report/grid/QxbbData.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

struct NMHDR;

class CBbCellSizeDlg : public CQxDlg {
public:
    explicit CBbCellSizeDlg(CWnd* pParent = nullptr);

    CQxbbData::Area m_block;  // the selection: left, top, right, bottom (0-based)
    int m_nWidth = 0;         // the first selected column's width, tenths of a millimetre
    int m_nHeight = 0;        // the first selected row's height
    BOOL m_bSameWidth = TRUE;
    BOOL m_bSameHeight = TRUE;
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    CBbCellDialogRules::SizeAnswer m_answer;  // out
    CQxEdit m_startColumnEdit;
    CQxEdit m_endColumnEdit;

    // Fills the values above from the selection of a grid.
    void SetGrid(const CQxbbData& grid, const CQxbbData::Area& block, int width, int height, BOOL sameWidth,
                 BOOL sameHeight);
    // The answer's block.
    CQxbbData::Area Block() const;
    // One step of a spin (TRUE: up); FALSE (a beep) when a limit blocks it.
    BOOL Step(int spinId, BOOL up);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeepHeight();
    void OnKeepWidth();
    void OnRowLeft();
    void OnColumnLeft();
    void OnSizeLeft();
    DECLARE_MESSAGE_MAP()

private:
    void ShowRows(BOOL show);
    void ShowColumns(BOOL show);
    void EnableRows(BOOL enable);
    void EnableColumns(BOOL enable);
    CString TextOf(int id) const;
};
