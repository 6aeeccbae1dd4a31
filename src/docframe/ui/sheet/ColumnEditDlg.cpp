/*
 * Edits one column of a form template, or makes a new one. FillFields unpacks the stored column
 * into members and controls, the handlers keep dependent controls in step while the user works,
 * and CanCloseOK checks the input, packs it again and stores it at the chosen place. The packing
 * must agree in both directions: widths share one number, while name, type, alignment, kind,
 * formula, scale and total share one descriptor string. The template is not touched until the
 * checks have passed.
 */
#include "docframe/ui/sheet/ColumnEditDlg.h"

#include <algorithm>

#include "core/util/NumberFormat.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/sheet/ColumnList.h"
#include "docframe/ui/sheet/SheetControls.h"
#include "platform/win/Button.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApp.h"
#include "res/DocPropertiesResources.h"

namespace {

// Must stay below 100, because the edit width takes the last two digits of nFact.
constexpr int kMaxWidth = 60;
constexpr int kMaxDecimals = 4;
constexpr int kDescriptorChars = 200;

}  // namespace

BEGIN_MESSAGE_MAP(CColumnEditDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_COL_NUMBER, OnNumber)
    ON_BN_CLICKED(vxres::IDC_COL_TEXT, OnText)
    ON_COMMAND_RANGE(vxres::IDC_COL_LEFT, vxres::IDC_COL_RIGHT, OnAlign)
    ON_EN_KILLFOCUS(vxres::IDC_COL_LESS, OnLessKillFocus)
    ON_EN_KILLFOCUS(vxres::IDC_COL_MORE, OnMoreKillFocus)
END_MESSAGE_MAP()

CColumnEditDlg::CColumnEditDlg(int nPosition, CWnd* pParent)
    : CQxEditDlg((vxres::InstallDocPropertiesResources(), vxres::IDD_COLUMN_EDIT), pParent), m_nPosition(nPosition) {}

void CColumnEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_COL_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_COL_FORMULA, m_formulaEdit);
    DDX_Control(pDX, vxres::IDC_COL_KIND, m_kindCombo);
    DDX_Control(pDX, vxres::IDC_COL_SCALE, m_scaleCombo);
    DDX_Control(pDX, vxres::IDC_COL_ORDER_SPIN, m_orderSpin);
    DDX_Control(pDX, vxres::IDC_COL_MORE_SPIN, m_moreSpin);
    DDX_Control(pDX, vxres::IDC_COL_LESS_SPIN, m_lessSpin);
    DDX_Control(pDX, vxres::IDC_COL_EDIT_WIDTH_SPIN, m_editWidthSpin);
    DDX_Control(pDX, vxres::IDC_COL_SHOW_WIDTH_SPIN, m_showWidthSpin);
    DDX_Control(pDX, vxres::IDC_COL_TOTAL, m_totalCombo);
    DDX_Text(pDX, vxres::IDC_COL_NAME, m_strName);
    DDX_Text(pDX, vxres::IDC_COL_FORMULA, m_strFormula);
    DDX_Check(pDX, vxres::IDC_COL_NUMBER, m_bNumber);
    DDX_Check(pDX, vxres::IDC_COL_TEXT, m_bText);
    DDX_Check(pDX, vxres::IDC_COL_LEFT, m_bLeft);
    DDX_Check(pDX, vxres::IDC_COL_MID, m_bMid);
    DDX_Check(pDX, vxres::IDC_COL_RIGHT, m_bRight);
    DDX_CBIndex(pDX, vxres::IDC_COL_TOTAL, m_nTotal);
    // Runs after each transfer, in either direction, because m_bText may just have changed.
    EnableNumberControls();
}

// Decimals, scale and total apply to numbers, so they follow the text flag alone.
void CColumnEditDlg::EnableNumberControls() {
    const BOOL numeric = !m_bText;
    for (int id : {vxres::IDC_COL_MORE_SPIN, vxres::IDC_COL_MORE, vxres::IDC_COL_LESS_SPIN, vxres::IDC_COL_LESS,
                   vxres::IDC_COL_SCALE, vxres::IDC_COL_TOTAL})
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(numeric);
}

BOOL CColumnEditDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    m_nameEdit.SetInputFormat("MDBSTRING", 50, -1);
    m_formulaEdit.SetInputFormat("MDBSTRING", 180, -1);
    // The bottom-right corner on the main window's.
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
        CRect frame, own;
        main->GetWindowRect(&frame);
        GetWindowRect(&own);
        SetWindowPos(nullptr, frame.right - own.Width(), frame.bottom - own.Height(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
    const int columns = m_pTemplate ? static_cast<int>(m_pTemplate->formulas.GetSize()) : 0;
    const int order = m_pList ? TextToInt(m_pList->GetItemText(m_nPosition, 0)) : 0;
    // A new column may also go behind the last one: with five columns the order runs from 1 to 6,
    // for an existing column from 1 to 5.
    vx::sheet::SetUpDown(m_orderSpin, this, vxres::IDC_COL_ORDER, 1, columns + (m_bNew ? 1 : 0), order);
    // FillFields sets the members and UpdateData then writes them to the controls, so the two
    // calls cannot change places.
    FillFields();
    UpdateData(FALSE);
    return TRUE;
}

void CColumnEditDlg::FillFields() {
    const int columns = m_pTemplate ? static_cast<int>(m_pTemplate->formulas.GetSize()) : 0;
    const bool exists = m_nPosition >= 0 && m_nPosition < columns;
    CFormFormula column;
    // Without a column at this position the fields start from an empty CFormFormula.
    if (exists) column = m_pTemplate->formulas[m_nPosition];

    // Widths: a field column within its default column's (the default column of the same field,
    // wherever columns were inserted or moved), any other 1 to 60.
    int maxShow = kMaxWidth, maxEdit = kMaxWidth;
    // The last two digits of nType are the field code. Code 0 has no default column to look up, so
    // the general limit of 60 applies.
    const int code = column.nType % 100;
    if (!m_bNew && exists && code != 0 && m_pDoc) {
        CFormTemplate defaults(*m_pTemplate);
        // The defaults are built in a scratch template, which leaves the edited one unchanged.
        m_pDoc->DefaultColumns(defaults);
        for (const CFormFormula& d : defaults.formulas)
            if (d.nType % 100 == code) {
                // A default nFact of 1010 limits both widths to 10; 404 limits both to 4.
                maxEdit = d.nFact % 100;
                maxShow = d.nFact / 100;
                break;
            }
    }

    CFormFormula::ParseDescriptor(column.sFormula, m_strName, m_strType, m_strAlign, m_nKind, m_strFormula, m_nScale,
                                  m_nTotal);
    // These values replace what the descriptor of the column at this position gave, so a new
    // column begins as a right-aligned numeric formula.
    if (m_bNew) {
        m_strType = "NUMBER";
        m_strAlign = "RIGHT";
        m_nKind = CFormFormula::kFormula;
    }
    // Kinds other than formula and computed are fixed: their kind, type and formula cannot be
    // edited, and CanCloseOK keeps the stored kind and type.
    m_bFixed = !m_bNew && m_nKind != CFormFormula::kFormula && m_nKind != CFormFormula::kComputed;

    m_kindCombo.ResetContent();
    if (!m_bFixed) {
        m_kindCombo.AddString("公式栏");
        m_kindCombo.AddString("运算栏");
        // The index is the kind less one; CanCloseOK adds the one back, so the order of the two
        // entries must match the kinds.
        m_kindCombo.SetCurSel(m_bNew ? 0 : m_nKind - 1);
    } else {
        m_kindCombo.AddString("固定栏");
        m_kindCombo.SetCurSel(0);
        for (int id : {vxres::IDC_COL_FORMULA, vxres::IDC_COL_KIND, vxres::IDC_COL_NUMBER, vxres::IDC_COL_TEXT})
            if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
    }
    m_scaleCombo.ResetContent();
    for (int scale = -6; scale <= 6; ++scale) m_scaleCombo.AddString(CColumnList::ScaleName(scale));
    // Scales -6 to 6 take indexes 0 to 12, so scale 0 is index 6. A stored scale outside that
    // range selects nothing, and closing with OK is refused until one is chosen.
    m_scaleCombo.SetCurSel(m_nScale >= -6 && m_nScale <= 6 ? m_nScale + 6 : -1);
    m_totalCombo.ResetContent();
    for (const char* total : {"不需要", "垂直求和产生", "水平运算产生"}) m_totalCombo.AddString(total);

    if (!CFormFormula::IsNumericType(m_strType)) {
        m_bText = 1;
        m_bNumber = 0;
    }
    if (m_strAlign == "RIGHT") {
        m_bRight = 1;
        m_bLeft = m_bMid = 0;
    } else if (m_strAlign == "MID") {
        m_bMid = 1;
        m_bLeft = m_bRight = 0;
    }

    const bool fresh = m_bNew;
    vx::sheet::SetUpDown(m_showWidthSpin, this, vxres::IDC_COL_SHOW_WIDTH, 1, maxShow, fresh ? 10 : column.nFact / 100);
    vx::sheet::SetUpDown(m_editWidthSpin, this, vxres::IDC_COL_EDIT_WIDTH, 1, maxEdit, fresh ? 10 : column.nFact % 100);
    vx::sheet::SetUpDown(m_lessSpin, this, vxres::IDC_COL_LESS, 0, kMaxDecimals, fresh ? 2 : column.nLess);
    vx::sheet::SetUpDown(m_moreSpin, this, vxres::IDC_COL_MORE, 0, kMaxDecimals, fresh ? 2 : column.nMore);
}

// Members and buttons are set together because EnableNumberControls reads the member, not the
// button.
void CColumnEditDlg::OnNumber() {
    m_bNumber = 1;
    m_bText = 0;
    static_cast<CButton*>(GetDlgItem(vxres::IDC_COL_NUMBER))->SetCheck(1);
    static_cast<CButton*>(GetDlgItem(vxres::IDC_COL_TEXT))->SetCheck(0);
    EnableNumberControls();
}

void CColumnEditDlg::OnText() {
    m_bNumber = 0;
    m_bText = 1;
    static_cast<CButton*>(GetDlgItem(vxres::IDC_COL_NUMBER))->SetCheck(0);
    static_cast<CButton*>(GetDlgItem(vxres::IDC_COL_TEXT))->SetCheck(1);
    EnableNumberControls();
}

void CColumnEditDlg::OnAlign(UINT nID) {
    m_bLeft = nID == static_cast<UINT>(vxres::IDC_COL_LEFT);
    m_bMid = nID == static_cast<UINT>(vxres::IDC_COL_MID);
    m_bRight = nID == static_cast<UINT>(vxres::IDC_COL_RIGHT);
    // Each button is set explicitly, so exactly the clicked one ends up checked.
    for (int id : {vxres::IDC_COL_LEFT, vxres::IDC_COL_MID, vxres::IDC_COL_RIGHT})
        static_cast<CButton*>(GetDlgItem(id))->SetCheck(static_cast<UINT>(id) == nID);
}

// The minimum number of decimals becomes the lower limit of the maximum, and a smaller maximum is
// raised: with less 3 and more 2, more becomes 3.
void CColumnEditDlg::OnLessKillFocus() {
    const int less = vx::sheet::UpDownValue(m_lessSpin);
    const int more = vx::sheet::UpDownValue(m_moreSpin);
    m_moreSpin.SetRange32(less, kMaxDecimals);
    m_moreSpin.SetPos(std::max(more, less));
}

// The opposite direction: the maximum caps the minimum. With more 2 and less 3 the range becomes 0
// to 2, and the control brings the position down to 2.
void CColumnEditDlg::OnMoreKillFocus() {
    const int less = vx::sheet::UpDownValue(m_lessSpin);
    m_lessSpin.SetRange32(0, vx::sheet::UpDownValue(m_moreSpin));
    m_lessSpin.SetPos(less);
}

// Refuses at the first bad field. Numbers and selections are taken from the controls themselves,
// while the name, formula and option flags come from members that the data exchange must have
// filled already.
BOOL CColumnEditDlg::CanCloseOK() {
    using vx::sheet::RefuseWith;
    using vx::sheet::UpDownInRange;
    using vx::sheet::UpDownValue;
    CString name = m_strName;
    name.TrimRight();
    if (name.IsEmpty()) return RefuseWith(this, "栏名不能为空，重输！", vxres::IDC_COL_NAME);
    const int order = UpDownValue(m_orderSpin);
    if (!UpDownInRange(m_orderSpin, order)) return RefuseWith(this, "栏顺序号超界！", vxres::IDC_COL_ORDER);
    const int show = UpDownValue(m_showWidthSpin);
    if (!UpDownInRange(m_showWidthSpin, show)) return RefuseWith(this, "显示宽度超界！", vxres::IDC_COL_SHOW_WIDTH);
    const int edit = UpDownValue(m_editWidthSpin);
    if (!UpDownInRange(m_editWidthSpin, edit)) return RefuseWith(this, "编辑宽度超界！", vxres::IDC_COL_EDIT_WIDTH);
    const int less = UpDownValue(m_lessSpin);
    if (!UpDownInRange(m_lessSpin, less)) return RefuseWith(this, "至少保留小数位数不合适！", vxres::IDC_COL_LESS);
    const int more = UpDownValue(m_moreSpin);
    // The relation is tested again here because Enter can close the dialog while an edit still has
    // the focus, before its kill-focus handler has run.
    if (!UpDownInRange(m_moreSpin, more) || more < less)
        return RefuseWith(this, "最多保留小数位数不合适！", vxres::IDC_COL_MORE);
    const int kindSel = m_kindCombo.GetCurSel();
    if (kindSel < 0) return RefuseWith(this, "未选择栏类型！", vxres::IDC_COL_KIND);
    const int scaleSel = m_scaleCombo.GetCurSel();
    if (scaleSel < 0) return RefuseWith(this, "未选择放缩因子！", vxres::IDC_COL_SCALE);

    // The column as it will be stored.
    const int columns = m_pTemplate ? static_cast<int>(m_pTemplate->formulas.GetSize()) : 0;
    CFormFormula column;
    // Starting from the stored column keeps the parts that this dialog does not edit, such as the
    // field code of an existing column.
    if (m_nPosition >= 0 && m_nPosition < columns) column = m_pTemplate->formulas[m_nPosition];
    // Display width 12 and edit width 8 are stored as 1208.
    column.nFact = show * 100 + edit;
    column.nLess = less;
    column.nMore = more;
    int kind = m_nKind;
    CString type = m_strType;
    int total = m_nTotal;
    if (!m_bFixed) {
        kind = kindSel + 1;
        type = m_bText ? "MDBSTRING" : "NUMBER";
        // Text cannot be summed, so a total chosen while the column was numeric is discarded.
        if (m_bText) total = CFormFormula::kNoTotal;
    }
    // An empty selection in the total box arrives as a negative index.
    if (total < 0) total = CFormFormula::kNoTotal;
    // A total calculated across the row needs a computed column; for other kinds it becomes a
    // vertical sum.
    if (total == CFormFormula::kAcrossRow && kind != CFormFormula::kComputed) total = CFormFormula::kVerticalSum;
    const CString align = m_bRight ? "RIGHT" : m_bMid ? "MID" : "LEFT";
    column.SetDescriptor(name, type, align, kind, m_strFormula, scaleSel - 6, total);
    // The length can be checked only on the finished descriptor, since name, type and the other
    // parts count along with the formula.
    if (column.sFormula.GetLength() > kDescriptorChars) return RefuseWith(this, "公式长度超界！", vxres::IDC_COL_FORMULA);
    if (!m_pTemplate) return TRUE;

    // In place, then to the order number typed.
    if (m_bNew) {
        // Field code 0 with 100 added: a shown column that belongs to no field.
        column.nType = 100;
        m_pTemplate->formulas.InsertAt(std::clamp(m_nPosition, 0, columns), column);
    } else {
        m_pTemplate->formulas[m_nPosition] = column;
    }
    // The count was taken before the insertion, so this clamp gives the index where the new column
    // really went.
    const int at = m_bNew ? std::clamp(m_nPosition, 0, columns) : m_nPosition;
    const int last = static_cast<int>(m_pTemplate->formulas.GetSize()) - 1;
    // Order numbers start at 1 and indexes at 0. The target is the index in the finished array, so
    // it needs no correction after the removal: moving index 1 to order 4 removes it and inserts
    // it at 3.
    const int target = std::clamp(order - 1, 0, last);
    if (target != at) {
        // Copied before the removal, which would invalidate a reference into the array.
        const CFormFormula moved = m_pTemplate->formulas[at];
        m_pTemplate->formulas.RemoveAt(at);
        m_pTemplate->formulas.InsertAt(target, moved);
    }
    // The position is left one past the stored column and is no longer that column's own index;
    // code that reads it after OK must allow for that.
    m_nPosition = target + 1;
    return TRUE;
}
