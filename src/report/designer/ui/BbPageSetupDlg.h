#pragma once
// CBbPageSetupDlg: the print settings of one report grid (template 831):
// paper, margins, fixed reference rows and columns, forced breaks, print
// zoom, page order and orientation, with the table's size plus margins and
// a small preview of the page. The caller fills m_settings
// (CBbPageSettings::FromGrid) and the row heights and column widths, runs
// DoModal and on IDOK stores m_settings back (StoreInto) as one change.
//
//  1. Paper and margins show in millimetres at every opening; the unit
//     radio buttons rewrite the texts in the other unit.
//  2. Spin buttons step 0.1 of the shown unit (fixed counts 1); a step that
//     a limit blocks beeps and changes nothing (CBbPageSettings::WidthFits
//     and LengthFits, strict while stepping).
//  3. Confirming reads every control back and runs CBbPageSettings::Check;
//     the first failure shows its message in a warning box titled
//     "Vexlor软件" and moves the focus to the control it names.

#include <vector>

#include "platform/win/ComboBox.h"
#include "platform/win/ListBox.h"
#include "report/designer/BbPageSettings.h"
#include "ui/QxDlg.h"

// A break list: Ctrl with an arrow key toggles the entry at the caret
// before the caret moves.
class CBbBreakList : public CListBox {
public:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

class CBbPageSetupDlg : public CQxDlg {
public:
    explicit CBbPageSetupDlg(CWnd* pParent = nullptr);

    CBbPageSettings m_settings;  // in/out
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    BOOL m_bCentimetres = FALSE;
    BOOL m_bLengthFits = TRUE;
    BOOL m_bWidthFits = TRUE;
    int m_nRowHeightSum = 0;
    int m_nColumnWidthSum = 0;

    CComboBox m_zoom;
    CBbBreakList m_rowBreaks;
    CBbBreakList m_columnBreaks;

    // Fills the settings and sizes from a grid.
    void SetGrid(const CQxbbData& grid);

    // The paper and margins as the controls show them (tenths of a millimetre).
    void ReadLengths(CBbPageSettings& s);
    // Every control (note 3).
    void ReadAll(CBbPageSettings& s);
    // One step of the spin button with that id (TRUE: up); FALSE when blocked.
    BOOL Step(int spinId, BOOL up);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnPaint() override;
    void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMillimetres();
    void OnCentimetres();
    void OnOrder();
    void OnZoomChange();
    void OnVerticalMarginLeft();
    void OnHorizontalMarginLeft();
    void OnPaperLeft();
    DECLARE_MESSAGE_MAP()

private:
    CString TextOf(int id) const;
    void ShowLengths();
    void UpdateLabels();
    void Redraw();
    void DrawPreview(CDC& dc);
    void DrawOrder(CDC& dc);
    void SetUnit(BOOL centimetres);
};
