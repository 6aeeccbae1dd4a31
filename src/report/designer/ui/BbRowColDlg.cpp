/*
 * Collects a start position and the numbers of rows and columns to insert or delete. The edits
 * hold the state: Step reads a text, changes it by one and writes it back, and CanCloseOK passes
 * all four texts to the shared rules, which fill m_answer. The caller sets the grid's counts and
 * current cell before opening, since the start texts and spin limits come from them.
 */
#include "report/designer/ui/BbRowColDlg.h"

#include "core/util/ValueArrays.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "report/grid/QxbbData.h"
#include "res/ReportResources.h"

using namespace vxres;

BEGIN_MESSAGE_MAP(CBbRowColDlg, CQxDlg)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_BRC_START_ROW_SPIN, IDC_BRC_COLUMNS_SPIN, OnSpin)
END_MESSAGE_MAP()

CBbRowColDlg::CBbRowColDlg(int insert, CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_ROW_COLUMN), pParent), m_nInsert(insert) {}

void CBbRowColDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BRC_START_COLUMN, m_columnEdit);
}

BOOL CBbRowColDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    SetDlgItemText(IDC_BRC_ROW_LABEL, m_nInsert ? "行处开始增加" : "行处开始删除");
    SetDlgItemText(IDC_BRC_COLUMN_LABEL, m_nInsert ? "栏处开始增加" : "栏处开始删除");
    m_columnEdit.SetInputFormat("STRING CHAR", -1, -1);
    // Rows are shown from 1 but m_nCurRow counts from 0; the column is shown as letters.
    SetDlgItemInt(IDC_BRC_START_ROW, m_nCurRow + 1);
    SetDlgItemText(IDC_BRC_START_COLUMN, ColumnIndexToLetters(m_nCurColumn));
    SetDlgItemText(IDC_BRC_ROWS, "0");
    SetDlgItemText(IDC_BRC_COLUMNS, "0");
    return TRUE;
}

BOOL CBbRowColDlg::Step(int spinId, BOOL up) {
    // Each spin's id must be its edit's id plus one; the resource ids have to keep this pairing.
    const int edit = spinId - 1;
    CString text;
    GetDlgItemText(edit, text);
    const int d = up ? 1 : -1;
    if (spinId == IDC_BRC_START_COLUMN_SPIN) {
        int column = 0;
        // Unreadable text counts as the first column, so a step up from it gives the second.
        if (!CBbCellDialogRules::ReadColumn(text, column)) column = 0;
        if (column + d < 0 || column + d > m_nColumns - 1) {
            MessageBeep(static_cast<UINT>(-1));
            return FALSE;
        }
        SetDlgItemText(edit, ColumnIndexToLetters(column + d));
        return TRUE;
    }
    // These limits serve the start row, which runs from 1 to m_nRows; the two counts replace them
    // below. With 20 rows a step up from 20 is refused.
    int low = 1, high = m_nRows;
    if (spinId == IDC_BRC_ROWS_SPIN) low = 0, high = CQxbbData::kMaxRows - m_nRows;
    if (spinId == IDC_BRC_COLUMNS_SPIN) low = 0, high = CQxbbData::kMaxColumns - m_nColumns;
    int value = 0;
    // Unreadable text counts as the lower limit before the step: a start row then goes up to 2, a
    // count to 1.
    if (!CBbCellDialogRules::ReadWhole(text, value)) value = low;
    if (value + d < low || value + d > high) {
        MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    SetDlgItemInt(edit, value + d);
    return TRUE;
}

// A nonzero result stops the control from moving its own position.
void CBbRowColDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    // The edit holds the value; the control's own position is not used.
    *pResult = 1;
    const auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    Step(static_cast<int>(pNMHDR->idFrom), ud->iDelta < 0);
}

BOOL CBbRowColDlg::CanCloseOK() {
    CString startRow, startColumn, rows, columns;
    GetDlgItemText(IDC_BRC_START_ROW, startRow);
    GetDlgItemText(IDC_BRC_START_COLUMN, startColumn);
    GetDlgItemText(IDC_BRC_ROWS, rows);
    GetDlgItemText(IDC_BRC_COLUMNS, columns);
    int focus = 0;
    const CString message = CBbCellDialogRules::CheckRowCol(m_nInsert != 0, m_nRows, m_nColumns, startRow, startColumn,
                                                            rows, columns, m_answer, focus);
    // An empty message means the input passed; otherwise focus names the control to return to.
    if (message.IsEmpty()) return TRUE;
    MessageBox(message, "Vexlor软件", MB_OK | MB_ICONWARNING);
    if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
    return FALSE;
}
