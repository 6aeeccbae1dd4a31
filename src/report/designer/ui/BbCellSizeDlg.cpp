/*
 * Lets the user set the row heights and column widths of a block, with one group of controls for
 * rows and one for columns. SetGrid has to be called before the dialog opens, because OnInitDialog
 * fills the controls and the sums from the values it copies. A group whose size is not uniform
 * starts as kept: ticked, disabled and mostly blank. Leaving a field only beeps on a bad value;
 * the binding check is in CanCloseOK, which fills the answer that Block reads.
 */
#include "report/designer/ui/BbCellSizeDlg.h"

#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "res/ReportResources.h"

using namespace vxres;

namespace {

constexpr int kRowControls[] = {IDC_BCS_START_ROW, IDC_BCS_START_ROW_SPIN, IDC_BCS_END_ROW, IDC_BCS_END_ROW_SPIN,
                                IDC_BCS_HEIGHT, IDC_BCS_HEIGHT_SPIN};
constexpr int kColumnControls[] = {IDC_BCS_START_COLUMN, IDC_BCS_START_COLUMN_SPIN, IDC_BCS_END_COLUMN,
                                   IDC_BCS_END_COLUMN_SPIN, IDC_BCS_WIDTH, IDC_BCS_WIDTH_SPIN};

// Sizes are held in tenths of a millimetre: 80 becomes "8.0".
CString Millimetres(int tenths) {
    CString text;
    text.Format("%.1f", tenths * 0.1);
    return text;
}

}  // namespace

// One range entry serves the spins of both groups, so their control ids have to stay between the
// start row spin and the width spin.
BEGIN_MESSAGE_MAP(CBbCellSizeDlg, CQxDlg)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_BCS_START_ROW_SPIN, IDC_BCS_WIDTH_SPIN, OnSpin)
    ON_BN_CLICKED(IDC_BCS_KEEP_HEIGHT, OnKeepHeight)
    ON_BN_CLICKED(IDC_BCS_KEEP_WIDTH, OnKeepWidth)
    ON_EN_KILLFOCUS(IDC_BCS_START_ROW, OnRowLeft)
    ON_EN_KILLFOCUS(IDC_BCS_END_ROW, OnRowLeft)
    ON_EN_KILLFOCUS(IDC_BCS_START_COLUMN, OnColumnLeft)
    ON_EN_KILLFOCUS(IDC_BCS_END_COLUMN, OnColumnLeft)
    ON_EN_KILLFOCUS(IDC_BCS_HEIGHT, OnSizeLeft)
    ON_EN_KILLFOCUS(IDC_BCS_WIDTH, OnSizeLeft)
END_MESSAGE_MAP()

CBbCellSizeDlg::CBbCellSizeDlg(CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_CELL_SIZE), pParent) {}

void CBbCellSizeDlg::SetGrid(const CQxbbData& grid, const CQxbbData::Area& block, int width, int height,
                             BOOL sameWidth, BOOL sameHeight) {
    m_block = block;
    m_nWidth = width;
    m_nHeight = height;
    m_bSameWidth = sameWidth;
    m_bSameHeight = sameHeight;
    m_nRows = grid.nRowNum;
    m_nColumns = grid.nColNum;
    // The sizes are copied, so the dialog does not depend on the grid after this call.
    m_rowHeights.assign(grid.arRowHeight.GetData(), grid.arRowHeight.GetData() + grid.arRowHeight.GetSize());
    m_columnWidths.assign(grid.arColWidth.GetData(), grid.arColWidth.GetData() + grid.arColWidth.GetSize());
}

// The answer is regrouped in the order left, top, right, bottom, columns before rows; it has
// meaning only after CanCloseOK has accepted the input.
CQxbbData::Area CBbCellSizeDlg::Block() const {
    return CQxbbData::Area{m_answer.startColumn, m_answer.startRow, m_answer.endColumn, m_answer.endRow};
}

void CBbCellSizeDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BCS_START_COLUMN, m_startColumnEdit);
    DDX_Control(pDX, IDC_BCS_END_COLUMN, m_endColumnEdit);
}

CString CBbCellSizeDlg::TextOf(int id) const {
    CString text;
    CWnd::GetDlgItemText(id, text);
    return text;
}

// The block counts rows from 0 and the user from 1, so top 4 is shown as 5. Hiding clears the
// three texts, which OnRowLeft and OnSizeLeft then pass over.
void CBbCellSizeDlg::ShowRows(BOOL show) {
    SetDlgItemText(IDC_BCS_START_ROW, show ? FormatString("%d", m_block.top + 1) : CString());
    SetDlgItemText(IDC_BCS_END_ROW, show ? FormatString("%d", m_block.bottom + 1) : CString());
    SetDlgItemText(IDC_BCS_HEIGHT, show ? Millimetres(m_nHeight) : CString());
}

void CBbCellSizeDlg::ShowColumns(BOOL show) {
    SetDlgItemText(IDC_BCS_START_COLUMN, show ? ColumnIndexToLetters(m_block.left) : CString());
    SetDlgItemText(IDC_BCS_END_COLUMN, show ? ColumnIndexToLetters(m_block.right) : CString());
    SetDlgItemText(IDC_BCS_WIDTH, show ? Millimetres(m_nWidth) : CString());
}

void CBbCellSizeDlg::EnableRows(BOOL enable) {
    for (int id : kRowControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CBbCellSizeDlg::EnableColumns(BOOL enable) {
    for (int id : kColumnControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

BOOL CBbCellSizeDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_startColumnEdit.SetInputFormat("STRING CHAR", -1, -1);
    m_endColumnEdit.SetInputFormat("STRING CHAR", -1, -1);
    // The totals cover the whole grid and not just the block.
    long long heights = 0, widths = 0;
    for (int h : m_rowHeights) heights += h;
    for (int w : m_columnWidths) widths += w;
    SetDlgItemText(IDC_BCS_ROWS_LABEL, FormatString("%d 行", m_nRows));
    SetDlgItemText(IDC_BCS_COLUMNS_LABEL, FormatString("%d 栏", m_nColumns));
    SetDlgItemText(IDC_BCS_HEIGHT_SUM, CBbCellDialogRules::SumLabel(heights));
    SetDlgItemText(IDC_BCS_WIDTH_SUM, CBbCellDialogRules::SumLabel(widths));
    ShowRows(m_bSameHeight);
    ShowColumns(m_bSameWidth);
    // A group kept as it is shows the usual size alone while the other group is in use.
    if (!m_bSameHeight && m_bSameWidth) SetDlgItemText(IDC_BCS_HEIGHT, "8.0");
    // These texts have to come after ShowRows and ShowColumns, which have just blanked the group
    // that is not uniform. If neither size is uniform, both stay blank.
    if (!m_bSameWidth && m_bSameHeight) SetDlgItemText(IDC_BCS_WIDTH, "20.0");
    CheckDlgButton(IDC_BCS_KEEP_HEIGHT, !m_bSameHeight);
    CheckDlgButton(IDC_BCS_KEEP_WIDTH, !m_bSameWidth);
    EnableRows(m_bSameHeight);
    EnableColumns(m_bSameWidth);
    return TRUE;
}

// Unticking fills the fields again from the block and height given to SetGrid, so values typed
// before the tick are not restored.
void CBbCellSizeDlg::OnKeepHeight() {
    const BOOL keep = IsDlgButtonChecked(IDC_BCS_KEEP_HEIGHT);
    ShowRows(!keep);
    EnableRows(!keep);
}

void CBbCellSizeDlg::OnKeepWidth() {
    const BOOL keep = IsDlgButtonChecked(IDC_BCS_KEEP_WIDTH);
    ShowColumns(!keep);
    EnableColumns(!keep);
}

BOOL CBbCellSizeDlg::Step(int spinId, BOOL up) {
    // The edit is found by arithmetic: each spin's control id must be exactly one above that of
    // its edit.
    const int edit = spinId - 1;
    CString text = TextOf(edit);
    BOOL stepped = FALSE;
    if (spinId == IDC_BCS_HEIGHT_SPIN || spinId == IDC_BCS_WIDTH_SPIN) {
        stepped = CBbCellDialogRules::StepSize(text, up);
    } else if (spinId == IDC_BCS_START_COLUMN_SPIN || spinId == IDC_BCS_END_COLUMN_SPIN) {
        int column = 0;
        // Text that is no column counts as column 0, so a step up from it gives column 1 and a
        // step down is refused.
        if (!CBbCellDialogRules::ReadColumn(text, column)) column = 0;
        const int next = column + (up ? 1 : -1);
        // Columns are checked from 0: with 5 columns, a step up from index 4 gives 5 and is
        // refused.
        stepped = next >= 0 && next < m_nColumns;
        if (stepped) text = ColumnIndexToLetters(next);
    } else {
        int row = 0;
        if (!CBbCellDialogRules::ReadWhole(text, row)) row = 1;
        const int next = row + (up ? 1 : -1);
        // Rows are checked as the user sees them, from 1 to m_nRows inclusive, so with 5 rows a
        // step up from 4 still gives 5.
        stepped = next >= 1 && next <= m_nRows;
        if (stepped) text.Format("%d", next);
    }
    // A refused step beeps and leaves the edit's text as it was.
    if (!stepped) {
        MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    SetDlgItemText(edit, text);
    return TRUE;
}

void CBbCellSizeDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 1;  // the edit holds the value
    const auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // A negative delta is taken as a step up.
    Step(static_cast<int>(pNMHDR->idFrom), ud->iDelta < 0);
}

// Both row fields are checked whichever one was left, and the first bad one gives a single beep.
// The text is not corrected and the focus is not moved. An empty field is passed over, as a kept
// group has its fields blank.
void CBbCellSizeDlg::OnRowLeft() {
    for (int id : {IDC_BCS_START_ROW, IDC_BCS_END_ROW}) {
        const CString text = TextOf(id);
        if (!text.IsEmpty() && !CBbCellDialogRules::RowTextInRange(text, m_nRows)) {
            MessageBeep(static_cast<UINT>(-1));
            return;
        }
    }
}

void CBbCellSizeDlg::OnColumnLeft() {
    for (int id : {IDC_BCS_START_COLUMN, IDC_BCS_END_COLUMN}) {
        const CString text = TextOf(id);
        if (!text.IsEmpty() && !CBbCellDialogRules::ColumnTextInRange(text, m_nColumns)) {
            MessageBeep(static_cast<UINT>(-1));
            return;
        }
    }
}

// Height and width share this check, so leaving one of them can beep for the other.
void CBbCellSizeDlg::OnSizeLeft() {
    for (int id : {IDC_BCS_HEIGHT, IDC_BCS_WIDTH}) {
        const CString text = TextOf(id);
        if (!text.IsEmpty() && !CBbCellDialogRules::SizeTextInRange(text)) {
            MessageBeep(static_cast<UINT>(-1));
            return;
        }
    }
}

BOOL CBbCellSizeDlg::CanCloseOK() {
    int focus = 0;
    // The raw texts and both keep flags go in together; an empty message means they were accepted.
    // Otherwise focus names the control to return to after the message box, and FALSE is returned.
    const CString message = CBbCellDialogRules::CheckSizes(
        m_nRows, m_nColumns, TextOf(IDC_BCS_START_ROW), TextOf(IDC_BCS_END_ROW), TextOf(IDC_BCS_START_COLUMN),
        TextOf(IDC_BCS_END_COLUMN), TextOf(IDC_BCS_HEIGHT), TextOf(IDC_BCS_WIDTH),
        IsDlgButtonChecked(IDC_BCS_KEEP_HEIGHT), IsDlgButtonChecked(IDC_BCS_KEEP_WIDTH), m_answer, focus);
    if (message.IsEmpty()) return TRUE;
    MessageBox(message, "Vexlor软件", MB_OK);
    if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
    return FALSE;
}
