/*
 * Edits one header block of the template, or adds one, through four up-down controls and a name
 * edit. OnInitDialog chooses the starting cells and sets each control's range from the template;
 * CanCloseOK reads the controls back, checks the block against the others and only then writes it
 * into topWords. The caller must set m_pTemplate, m_bNew and, for an edit, m_nIndex before the
 * dialog opens.
 */
#include "docframe/ui/sheet/TopWordEditDlg.h"

#include "docframe/template/FormTemplate.h"
#include "docframe/ui/sheet/SheetControls.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/DocPropertiesResources.h"

namespace {

constexpr int kNameChars = 50;

// Both corners belong to the block: (2,1)-(3,2) covers cell (3,2) but not (4,1).
bool Covers(const CFormTopWord& w, int col, int row) {
    return w.nCol1 <= col && col <= w.nCol2 && w.nRow1 <= row && row <= w.nRow2;
}

}  // namespace

CTopWordEditDlg::CTopWordEditDlg(CWnd* pParent)
    : CQxEditDlg((vxres::InstallDocPropertiesResources(), vxres::IDD_BLOCK_EDIT), pParent) {
    m_nameEdit.SetInputFormat("STRING NOT |[]'\"", -1, -1);
}

void CTopWordEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_BLK_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_BLK_ROW2_SPIN, m_row2Spin);
    DDX_Control(pDX, vxres::IDC_BLK_COL2_SPIN, m_col2Spin);
    DDX_Control(pDX, vxres::IDC_BLK_ROW1_SPIN, m_row1Spin);
    DDX_Control(pDX, vxres::IDC_BLK_COL1_SPIN, m_col1Spin);
    DDX_Text(pDX, vxres::IDC_BLK_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameChars);
}

BOOL CTopWordEditDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    // Without a template there are no ranges to set, so the dialog ends as cancelled.
    if (!m_pTemplate) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    const int columns = vx::sheet::ShownColumnCount(*m_pTemplate);
    const int rows = m_pTemplate->nTopNum;
    if (m_bNew) {
        bool found = false;
        // With 3 shown columns and a block on (1,1)-(2,1), the new block starts at column 3, row
        // 1. If row 1 is full, the scan goes on with column 1 of row 2. No rows or no shown
        // columns leave nothing to find and end in the same message as a full header.
        for (int r = 1; r <= rows && !found; ++r)
            for (int c = 1; c <= columns && !found; ++c) {
                bool covered = false;
                for (const CFormTopWord& w : m_pTemplate->topWords) covered = covered || Covers(w, c, r);
                if (covered) continue;
                found = true;
                m_nCol1 = m_nCol2 = c;
                m_nRow1 = m_nRow2 = r;
            }
        if (!found) {
            AfxMessageBox("栏头单元块已被定义完毕！", MB_OK);
            EndDialog(IDCANCEL);
            return FALSE;
        }
        m_strName.Empty();
    } else if (m_nIndex >= 0 && m_nIndex < m_pTemplate->topWords.GetSize()) {
        const CFormTopWord& w = m_pTemplate->topWords[m_nIndex];
        m_strName = w.sWords;
        m_nCol1 = w.nCol1;
        m_nRow1 = w.nRow1;
        m_nCol2 = w.nCol2;
        m_nRow2 = w.nRow2;
    }
    // With a single header row both row values can only be 1.
    if (rows == 1)
        for (int id : {vxres::IDC_BLK_ROW1, vxres::IDC_BLK_ROW2})
            if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
    vx::sheet::SetUpDown(m_col1Spin, this, vxres::IDC_BLK_COL1, 1, columns, m_nCol1);
    vx::sheet::SetUpDown(m_col2Spin, this, vxres::IDC_BLK_COL2, 1, columns, m_nCol2);
    vx::sheet::SetUpDown(m_row1Spin, this, vxres::IDC_BLK_ROW1, 1, rows, m_nRow1);
    vx::sheet::SetUpDown(m_row2Spin, this, vxres::IDC_BLK_ROW2, 1, rows, m_nRow2);
    // The name was set after the base class call, so it needs this transfer to reach its edit.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CTopWordEditDlg::CanCloseOK() {
    using vx::sheet::RefuseWith;
    if (!m_pTemplate) return FALSE;
    const struct {
        CSpinButtonCtrl& spin;
        int edit;
        const char* message;
    } corners[] = {{m_col1Spin, vxres::IDC_BLK_COL1, "左上角栏坐标超界！"},
                   {m_row1Spin, vxres::IDC_BLK_ROW1, "左上角行坐标超界！"},
                   {m_col2Spin, vxres::IDC_BLK_COL2, "右下角栏坐标超界！"},
                   {m_row2Spin, vxres::IDC_BLK_ROW2, "右下角行坐标超界！"}};
    // Ranges are checked before any coordinate is taken over, and the first corner value out of
    // range gets the focus.
    for (const auto& c : corners)
        if (!vx::sheet::UpDownInRange(c.spin, vx::sheet::UpDownValue(c.spin))) return RefuseWith(this, c.message, c.edit);
    m_nCol1 = vx::sheet::UpDownValue(m_col1Spin);
    m_nRow1 = vx::sheet::UpDownValue(m_row1Spin);
    m_nCol2 = vx::sheet::UpDownValue(m_col2Spin);
    m_nRow2 = vx::sheet::UpDownValue(m_row2Spin);
    m_strName.TrimRight();
    const bool editing = !m_bNew && m_nIndex >= 0 && m_nIndex < m_pTemplate->topWords.GetSize();
    CFormTopWord block;
    block.Set(m_nCol1, m_nRow1, m_nCol2, m_nRow2, m_strName);
    // An unchanged block is accepted before the shape, name and overlap checks, so an existing
    // block that would fail them can still be closed with OK.
    if (editing && block == m_pTemplate->topWords[m_nIndex]) return TRUE;
    if (m_nCol2 < m_nCol1 || m_nRow2 < m_nRow1) {
        AfxMessageBox("单元块定义不合适！", MB_OK);
        return FALSE;
    }
    if (m_strName.IsEmpty()) {
        AfxMessageBox("栏名不能为空！", MB_OK);
        return FALSE;
    }
    // Each cell of the new rectangle is tested against the other blocks. Growing (1,1)-(2,1) to
    // (1,1)-(3,1) is refused only if another block covers one of those three cells; the block's
    // own old entry is skipped.
    for (int c = m_nCol1; c <= m_nCol2; ++c)
        for (int r = m_nRow1; r <= m_nRow2; ++r)
            for (INT_PTR i = 0; i < m_pTemplate->topWords.GetSize(); ++i) {
                if (editing && i == m_nIndex) continue;
                if (Covers(m_pTemplate->topWords[i], c, r)) {
                    AfxMessageBox("当前定义的单元块与已定义的重叠！", MB_OK);
                    return FALSE;
                }
            }
    // An edited block is replaced in place and keeps its index; a new one goes to the end.
    if (editing) m_pTemplate->topWords[m_nIndex] = block;
    else m_pTemplate->topWords.Add(block);
    return TRUE;
}
