/*
 * Keeps a list control and the vector m_rows in step, so that an item index and a vector index
 * name the same row, and edits one upload number at a time in a child edit box. Rows are stored in
 * m_rows before they are shown, because both drawing and the selection notice read them by index.
 * A new selection is passed to the dialog's tree; in import mode a changed number or a deletion
 * also rebuilds the preview. m_editRow tells whether an edit is open and keeps a loss of focus
 * from committing it twice.
 */
#include "report/designer/ui/BbExchangeList.h"

#include "core/util/TextHelpers.h"
#include "platform/win/Menu.h"
#include "report/designer/ui/BbExchangeDlg.h"
#include "res/ReportResources.h"
#include "res/ResourceIds.h"

BEGIN_MESSAGE_MAP(CBbExchangeList, CQxListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_EN_KILLFOCUS(CBbExchangeList::kEditorId, OnEditorKillFocus)
END_MESSAGE_MAP()

void CBbExchangeList::InitColumns() {
    InitList();
    AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    const char* names[] = {"上报表号", "原表号", "原表名"};
    const UINT pixels[] = {80, 80, 160};
    for (int i = 0; i < 3; ++i) {
        captions.Add(names[i]);
        widths.Add(pixels[i]);
    }
    InsertColumns(widths, captions);
}

// The order fixes the image numbers: 0 is valid and 1 invalid, as ShowRow and CommitEdit pass
// them.
void CBbExchangeList::GetIcons(CUIntArray& icons) {
    icons.Add(vxres::IDI_REPORT_EXCHANGE_VALID);
    icons.Add(vxres::IDI_REPORT_EXCHANGE_INVALID);
}

void CBbExchangeList::ShowRow(int row) {
    const BbExchangeRow& r = m_rows[static_cast<size_t>(row)];
    CStringArray texts;
    texts.Add(r.uploadNo);
    texts.Add(r.sourceKey);
    texts.Add(r.name);
    InsertRow(texts, r.valid ? 0 : 1);
}

// Rows are shown in vector order, so that item i stays m_rows[i]; the handlers rely on this
// without searching.
void CBbExchangeList::SetRows(const std::vector<BbExchangeRow>& rows) {
    DeleteAllItems();
    m_rows = rows;
    for (size_t i = 0; i < m_rows.size(); ++i) ShowRow(static_cast<int>(i));
}

int CBbExchangeList::GetSelectedRow() const { return GetNextItem(-1, LVNI_SELECTED); }

BOOL CBbExchangeList::AddReport(int no, const CString& childNo) {
    if (m_nMode != 0 || !m_pDlg) return FALSE;
    const CString key = CBbExchange::SourceKey(no, childNo);
    // A linear search on the source key refuses a table that is already listed, before a row is
    // built for it.
    for (const BbExchangeRow& r : m_rows)
        if (r.sourceKey == key) return FALSE;
    BbExchangeRow row;
    if (!CBbExchange::MakeExportRow(no, childNo, m_pDlg->m_pYear, row)) return FALSE;
    m_rows.push_back(row);
    ShowRow(static_cast<int>(m_rows.size()) - 1);
    const int last = static_cast<int>(m_rows.size()) - 1;
    EnsureVisible(last, FALSE);
    // Selecting the new item sends LVN_ITEMCHANGED, which reads m_rows at that index, so the row
    // must have been pushed by now.
    SetItemState(last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

// The first match wins; if two import rows carry the same upload number, the later one is not
// reached by key.
BOOL CBbExchangeList::SelectKey(const CString& key) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const CString& mine = m_nMode == 0 ? m_rows[i].sourceKey : m_rows[i].uploadNo;
        if (mine != key) continue;
        const int row = static_cast<int>(i);
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(row, FALSE);
        return TRUE;
    }
    return FALSE;
}

BOOL CBbExchangeList::IsCommandAllowed(UINT nID) {
    switch (nID) {
        case vxres::ID_MODIFY:
        case vxres::ID_OPEN:
        case vxres::ID_DELETE: return GetSelectedRow() >= 0;
        case vxres::ID_NEW:
        case ID_EDIT_CUT:
        case ID_EDIT_COPY:
        case ID_EDIT_PASTE:
        case ID_EDIT_SELECT_ALL: return FALSE;
        default: return TRUE;
    }
}

void CBbExchangeList::AddMenuItems(CMenu* pPopup) {
    for (UINT id : {static_cast<UINT>(ID_EDIT_CUT), static_cast<UINT>(ID_EDIT_COPY), static_cast<UINT>(ID_EDIT_PASTE),
                    static_cast<UINT>(ID_EDIT_SELECT_ALL), vxres::ID_NEW, vxres::ID_OPEN})
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
    pPopup->ModifyMenu(vxres::ID_MODIFY, MF_BYCOMMAND | MF_STRING, vxres::ID_MODIFY, "编辑上报表号(&M)\tCtrl+M");
}

void CBbExchangeList::OnOpen() { BeginEdit(); }
void CBbExchangeList::OnModify() { BeginEdit(); }

void CBbExchangeList::OnDelete() {
    const int row = GetSelectedRow();
    if (row < 0) return;
    m_rows.erase(m_rows.begin() + row);
    DeleteItem(row);
    const int count = static_cast<int>(m_rows.size());
    if (count > 0) {
        // Selects the row that moved up into the gap, or the new last one: with 3 rows left,
        // deleting row 1 selects 1, deleting row 3 selects 2.
        const int next = row < count ? row : count - 1;
        SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (m_nMode == 1 && m_pDlg) m_pDlg->RebuildPreview();
}

void CBbExchangeList::BeginEdit() {
    const int row = GetSelectedRow();
    if (row < 0 || !IsCommandEnabled(vxres::ID_MODIFY)) return;
    CRect rect;
    GetItemRect(row, &rect, LVIR_LABEL);
    // The edit box is created at the first edit and then reused; later calls only move it over the
    // selected label.
    if (!m_editor.GetSafeHwnd()) m_editor.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rect, this, kEditorId);
    m_editor.MoveWindow(&rect);
    // Set before the box takes the focus, so that IsEditing is already true when the focus leaves
    // it again.
    m_editRow = row;
    m_editor.SetWindowText(m_rows[static_cast<size_t>(row)].uploadNo);
    m_editor.ShowWindow(SW_SHOW);
    m_editor.SetFocus();
    m_editor.SetSel(0, -1);
}

void CBbExchangeList::OnEditorKillFocus() {
    if (IsEditing()) CommitEdit(m_editor.GetWindowText());
}

// Works on the row being edited, or on the selected row when no edit is open. A refused text
// leaves the row unchanged and the edit open.
BOOL CBbExchangeList::CommitEdit(const CString& typed) {
    const int row = m_editRow >= 0 ? m_editRow : GetSelectedRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return FALSE;
    const CString text = CBbExchange::TrimUploadNo(typed);
    if (!IsValidCodeText(text, -1, '\\')) {
        m_editRow = -1;  // the message takes the focus from the editor
        AfxMessageBox("上报表号中有非法字符！", MB_ICONERROR);
        m_editRow = row;
        if (m_editor.GetSafeHwnd()) m_editor.SetFocus();
        return FALSE;
    }
    // Cleared before hiding: a focused box loses the focus when hidden, and OnEditorKillFocus
    // would otherwise commit again.
    m_editRow = -1;
    if (m_editor.GetSafeHwnd()) m_editor.ShowWindow(SW_HIDE);
    BbExchangeRow& r = m_rows[static_cast<size_t>(row)];
    if (text == r.uploadNo) return TRUE;
    r.uploadNo = text;
    SetItemText(row, 0, text);
    if (m_nMode == 1 && m_pDlg) {
        // A new number can change whether the target is valid, so flag and image are renewed
        // before the preview is rebuilt; the tree is searched only after that, when it reflects
        // the new number.
        r.valid = CBbExchange::CheckTarget(r.sourceKey, r.uploadNo, m_pDlg->m_pYear);
        SetItemImage(row, r.valid ? 0 : 1);
        m_pDlg->RebuildPreview();
        if (r.valid) m_pDlg->m_tree.SelectKey(r.uploadNo);
    }
    return TRUE;
}

void CBbExchangeList::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Acts only on the change from unselected to selected; deselection and focus changes are
    // ignored.
    if (!nm || !m_pDlg || !(nm->uNewState & LVIS_SELECTED) || (nm->uOldState & LVIS_SELECTED)) return;
    if (nm->iItem < 0 || nm->iItem >= static_cast<int>(m_rows.size())) return;
    const BbExchangeRow& r = m_rows[static_cast<size_t>(nm->iItem)];
    m_pDlg->m_tree.SelectKey(m_nMode == 0 ? r.sourceKey : r.uploadNo);
}
