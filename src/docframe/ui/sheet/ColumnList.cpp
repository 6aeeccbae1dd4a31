/*
 * Shows the columns of a template as list rows and turns check marks, menu commands and the
 * editor's results into changes of that template. List row i stands for formulas[i], so a column
 * added, moved or removed here is followed by FillRows, which rebuilds the rows from the template.
 * FillRows raises m_bBusy while it works, and OnItemChanging ignores notifications until it drops
 * again.
 */
#include "docframe/ui/sheet/ColumnList.h"

#include "core/util/TextHelpers.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/sheet/ColumnEditDlg.h"
#include "platform/win/Menu.h"
#include "res/DocPropertiesResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {

// Ordered by power of ten from -6 to 6, so ScaleName can index it with scale + 6; a name added or
// moved here shifts the meaning of stored scales.
const char* const kScaleNames[] = {"百万分之一", "十万分之一", "万分之一", "千分之一", "百分之一",
                                   "十分之一",   "原数",       "十倍",     "百倍",     "千倍",
                                   "万倍",       "十万倍",     "百万倍"};

}  // namespace

BEGIN_MESSAGE_MAP(CColumnList, CQxListCtrl)
    ON_COMMAND(vxres::ID_SHEET_DEFAULTS, OnDefaults)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, OnItemChanging)
END_MESSAGE_MAP()

CColumnList::CColumnList() { vxres::InstallDocPropertiesResources(); }

// Scale -6 gives entry 0, 0 gives entry 6 (原数) and 6 gives entry 12; the range test keeps a bad
// stored scale from reading outside the table.
CString CColumnList::ScaleName(int scale) {
    return scale >= -6 && scale <= 6 ? CString(kScaleNames[scale + 6]) : CString();
}

// The texts must be added in the order of the list's columns. Index i is not checked here, so the
// caller keeps it inside formulas. Kind and total outside 0 to 2 give an empty text.
void CColumnList::RowTexts(const CFormTemplate& tmpl, int i, CStringArray& texts) {
    const CFormFormula& f = tmpl.formulas[i];
    CString name, type, align, formula;
    int kind = 0, scale = 0, total = 0;
    CFormFormula::ParseDescriptor(f.sFormula, name, type, align, kind, formula, scale, total);
    static const char* const kKinds[] = {"固定栏", "公式栏", "运算栏"};
    static const char* const kTotals[] = {"", "√↓", "√→"};
    texts.RemoveAll();
    texts.Add(FormatString("%d", i + 1));
    texts.Add(name);
    texts.Add(formula);
    texts.Add(kind >= 0 && kind <= 2 ? kKinds[kind] : "");
    texts.Add(CFormFormula::IsNumericType(type) ? "数值" : "文字");
    texts.Add(align.IsEmpty() || align == "LEFT" ? "居左" : align == "RIGHT" ? "居右" : "居中");
    // nFact packs two numbers: 1204 shows as 12 in this column and 4 in the next.
    texts.Add(FormatString("%d", f.nFact / 100));
    texts.Add(FormatString("%d", f.nFact % 100));
    texts.Add(FormatString("%d", f.nLess));
    texts.Add(FormatString("%d", f.nMore));
    texts.Add(ScaleName(scale));
    texts.Add(total >= 0 && total <= 2 ? kTotals[total] : "");
}

void CColumnList::FillRows() {
    DeleteAllItems();
    if (!m_pTemplate) return;
    // Inserting and ticking rows sends item-changing notifications; without this flag
    // OnItemChanging would take them for the user's clicks and write to nType or refuse the tick.
    m_bBusy = 1;
    for (int i = 0; i < static_cast<int>(m_pTemplate->formulas.GetSize()); ++i) {
        CStringArray texts;
        RowTexts(*m_pTemplate, i, texts);
        InsertRow(texts, 0);
        CFormFormula& f = m_pTemplate->formulas[i];
        // nType holds the field code in its last two digits, and 100 is added while the column
        // shows: 103 is code 3 shown, 3 is the same code hidden. Code 0 is a column without a
        // field code.
        const int code = f.nType % 100;
        if (code != 0 && m_pDoc) {
            // The document's answer is written back into the template, so filling the list can
            // change nType. On 2 the stored choice stays as it is.
            switch (m_pDoc->IsColumnShown(*m_pTemplate, i)) {
            case 1: f.nType = code + 100; break;
            case 0: f.nType = code; break;
            default: break;
            }
        }
        SetCheck(i, f.nType >= 100);
    }
    m_bBusy = 0;
}

// Setting the result to 1 refuses the change, so the box keeps its old state; 0 lets it through.
void CColumnList::OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (m_bBusy || !m_pTemplate) return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const UINT image = change->uNewState & LVIS_STATEIMAGEMASK;
    // State image 1 (0x1000) is an unticked box and 2 (0x2000) a ticked one; other changes, such
    // as a new selection, pass without touching the template.
    if (image != 0x1000 && image != 0x2000) return;
    const int i = change->iItem;
    if (i < 0 || i >= m_pTemplate->formulas.GetSize()) return;
    CFormFormula& f = m_pTemplate->formulas[i];
    const int code = f.nType % 100;
    if (code != 0 && m_pDoc && m_pDoc->IsColumnShown(*m_pTemplate, i) != 2) {
        *pResult = 1;
        return;
    }
    // Ticking code 3 stores 103 and unticking it stores 3; a column without a field code gets 100
    // or 0.
    f.nType = code + (image == 0x2000 ? 100 : 0);
}

void CColumnList::AddMenuItems(CMenu* pPopup) {
    for (UINT id : {vxres::ID_OPEN, static_cast<unsigned>(ID_EDIT_CUT), static_cast<unsigned>(ID_EDIT_COPY),
                    static_cast<unsigned>(ID_EDIT_PASTE), static_cast<unsigned>(ID_EDIT_SELECT_ALL),
                    vxres::ID_INVERT_SELECTION})
        pPopup->DeleteMenu(id, MF_BYCOMMAND);
    // Position 1 is counted in the menu as it stands after the deletions above, so the order of
    // the two steps matters.
    pPopup->InsertMenu(1, MF_BYPOSITION | MF_STRING, vxres::ID_SHEET_DEFAULTS, "取默认值(De&f)");
}

BOOL CColumnList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_MODIFY: return GetSelectedCount() == 1;
    case vxres::ID_DELETE: {
        if (GetSelectedCount() != 1 || !m_pTemplate) return FALSE;
        const int row = GetFirstSelectedItem(this);
        // Only a column with field code 0 may go, whether shown (100) or hidden (0); OnDelete
        // repeats this test before removing.
        return row >= 0 && row < m_pTemplate->formulas.GetSize() && m_pTemplate->formulas[row].nType % 100 == 0;
    }
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return FALSE;
    default: return TRUE;
    }
}

int CColumnList::GetColumnFormat(int nColumn) { return nColumn < 3 ? LVCFMT_LEFT : LVCFMT_CENTER; }

void CColumnList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_SHEET_COLUMN); }

void CColumnList::OnDefaults() {
    if (!m_pDoc || !m_pTemplate) return;
    m_pDoc->DefaultColumns(*m_pTemplate);
    FillRows();
}

// The pointers and m_bNew must be set before DoModal, because the dialog initialises itself inside
// that call. After OK its m_nPosition counts from 1, so order number 3 selects row 2.
void CColumnList::RunEditor(int position, BOOL bNew) {
    CColumnEditDlg dlg(position, GetParent());
    dlg.m_pDoc = m_pDoc;
    dlg.m_pList = this;
    dlg.m_pTemplate = m_pTemplate;
    dlg.m_bNew = bNew;
    if (dlg.DoModal() != IDOK) return;
    FillRows();
    ShowAndSelectRow(this, dlg.m_nPosition - 1);
}

void CColumnList::OnNew() {
    if (!m_pTemplate) return;
    const int row = GetFirstSelectedItem(this);
    // The new column is offered at the selected row, or at the top when nothing is selected.
    RunEditor(row < 0 ? 0 : row, TRUE);
}

void CColumnList::OnOpen() { OnModify(); }

void CColumnList::OnModify() {
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || !m_pTemplate || row >= m_pTemplate->formulas.GetSize()) return;
    RunEditor(row, FALSE);
}

void CColumnList::OnDelete() {
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || !m_pTemplate || row >= m_pTemplate->formulas.GetSize()) return;
    if (m_pTemplate->formulas[row].nType % 100 != 0) return;
    m_pTemplate->formulas.RemoveAt(row);
    // All rows are rebuilt because the order numbers after the removed column drop by one. The
    // selection stays at the same index, or on the last row: removing row 4 of five leaves four
    // rows and selects row 3.
    FillRows();
    const int count = GetItemCount();
    if (count > 0) ShowAndSelectRow(this, row < count ? row : count - 1);
}
