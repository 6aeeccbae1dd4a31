/*
 * Sets how many items each format group has and what the items are called. Selecting a row in the
 * group list calls the dialog back through m_pDlg, and OnGroupSelected then reloads the item list
 * and refills the count combo. Closing the combo stores a count, and ending a label edit stores a
 * name. List rows, the record arrays and m_maxima are matched by index alone, so rows and arrays
 * must keep the same order. Memory and screen take a new value after the store has accepted it.
 */
#include "inventory/catalogue/ui/ChFormatDlg.h"

#include "app/OperationLog.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/ChFormats.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/InventoryDialogResources.h"
#include "res/ResourceIds.h"
#include "res/SetupDialogResources.h"
#include "ui/ListOperations.h"

namespace {

constexpr DWORD kFormatListStyle = 0x21;  // LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT
constexpr int kFormatNameBytes = 50;

void ReportFormatError(const CString& description) {
    AfxMessageBox("数据格式未能修改：\n" + description, MB_OK | MB_ICONERROR);
}

void RemoveFormatCommands(CMenu* pPopup, std::initializer_list<UINT> ids) {
    for (UINT id : ids) pPopup->RemoveMenu(id, MF_BYCOMMAND);
}

}  // namespace

// ---- the item list ----

BEGIN_MESSAGE_MAP(CChFormatNameList, CQxListCtrl)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

void CChFormatNameList::AddMenuItems(CMenu* pPopup) {
    // These are the same six ids that IsCommandAllowed refuses; keep both lists in step when a
    // command is added or dropped.
    RemoveFormatCommands(pPopup, {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_DELETE, UINT(ID_EDIT_COPY), UINT(ID_EDIT_CUT),
                            UINT(ID_EDIT_PASTE)});
}

BOOL CChFormatNameList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_NEW:
    case vxres::ID_OPEN:
    case vxres::ID_DELETE:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return FALSE;
    case vxres::ID_MODIFY: return GetSelectedCount() == 1;
    default: return TRUE;
    }
}

void CChFormatNameList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_CH_FORMAT_ITEM); }

// Only opens the in-place editor; the name is checked and stored later, when the control sends
// LVN_ENDLABELEDIT to OnEndLabelEdit.
void CChFormatNameList::OnModify() {
    if (!IsCommandEnabled(vxres::ID_MODIFY)) return;
    const int row = GetFirstSelectedItem(this);
    if (row >= 0) EditLabel(row);
}

// Replaces m_items but not the shown rows, so Fill must follow before a row number is used as an
// index again.
int CChFormatNameList::ReadItems(int group) {
    m_nGroup = group;
    m_items.RemoveAll();
    return CSysCsTabRecord().SelectList(group, m_items, m_pDatabase);
}

// Inserts in m_items order, because OnEndLabelEdit takes the edited row's number as its index in
// m_items.
void CChFormatNameList::Fill() {
    DeleteAllItems();
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_items[i].CsVal);
        InsertRow(texts, 0);
    }
}

// A result of 0 makes the control put the old text back, so each early return undoes the edit on
// screen; only the last line, after a successful store, keeps the typed text. A cancelled edit
// arrives with a null pszText.
void CChFormatNameList::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    const int row = info->item.iItem;
    if (!info->item.pszText || row < 0 || row >= m_items.GetSize()) return;
    const CString name = info->item.pszText;
    // The length is counted in bytes, so 25 two-byte characters already fill the 50.
    if (name.GetLength() < 1 || name.GetLength() > kFormatNameBytes) return;
    // A copy, not a reference: the log line still needs the old name after m_items[row] has been
    // overwritten.
    const CSysCsTabRecord old = m_items[row];
    CSysCsTabRecord renamed;
    // The row's own CsN: the item keeps its place among the group's rows.
    renamed.Set(old.Cs, old.CsN, "", name);
    try {
        const CString refusal = vx::inventory::StoreFormatItemName(old.Cs, old.CsN, name, m_pDatabase);
        if (!refusal.IsEmpty()) {
            AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
            return;
        }
    } catch (const CDaoException& e) {
        ReportFormatError(e.GetDescription());
        return;
    }
    m_items[row] = renamed;
    COperationLog(CChFormatDlg::kLogModule, CChFormatDlg::kLogOperation,
                  "修改数据格式参数值：" + old.CsVal + "->" + name);
    *pResult = TRUE;
}

// ---- the group list ----

BEGIN_MESSAGE_MAP(CChFormatGroupList, CQxListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

void CChFormatGroupList::AddMenuItems(CMenu* pPopup) {
    RemoveFormatCommands(pPopup, {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_MODIFY, vxres::ID_DELETE, UINT(ID_EDIT_COPY),
                            UINT(ID_EDIT_CUT), UINT(ID_EDIT_PASTE)});
    // The separator that was between those items and the rest is left on top.
    if (pPopup->GetMenuItemCount() > 0 && pPopup->GetMenuItemID(0) == 0) pPopup->RemoveMenu(0, MF_BYPOSITION);
}

BOOL CChFormatGroupList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_NEW:
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY:
    case vxres::ID_DELETE:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return FALSE;
    default: return TRUE;
    }
}

void CChFormatGroupList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_CH_GOODS); }

void CChFormatGroupList::Fill() {
    // Fills both arrays, which OnGroupSelected and OnCountCloseUp read with the same index i.
    vx::inventory::GetFormatGroups(m_maxima, m_groups, m_pDatabase);
    DeleteAllItems();
    for (INT_PTR i = 0; i < m_groups.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_groups[i].CsNa);
        texts.Add(m_groups[i].CsVal);
        InsertRow(texts, 0);
    }
}

// A row without a record counts as no selection, so callers may index m_groups with any result
// from 0 up.
int CChFormatGroupList::GetSelectedGroup() {
    const int row = GetFirstSelectedItem(this);
    return row >= 0 && row < m_groups.GetSize() ? row : -1;
}

// Updates the record as well as the cell, because the combo's selection and the "before" value of
// the next log line are taken from CsVal.
void CChFormatGroupList::ShowCount(int i, int n) {
    const CString count = FormatString("%d", n);
    m_groups[i].CsVal = count;
    SetItemText(i, 1, count);
}

void CChFormatGroupList::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (!(nm->uChanged & LVIF_STATE) || !m_pDlg) return;
    // The exclusive or picks out changes of the selected bit, so a mere focus change reloads
    // nothing. Moving from one row to another changes two rows, and each change calls
    // OnGroupSelected.
    if ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED) m_pDlg->OnGroupSelected();
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CChFormatDlg, CQxDlg)
    ON_CBN_CLOSEUP(vxres::IDC_FORMAT_COUNT, OnCountCloseUp)
END_MESSAGE_MAP()

CChFormatDlg::CChFormatDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallInventoryDialogResources(), vxres::IDD_CH_FORMAT), pParent), m_pDatabase(pDatabase) {}

void CChFormatDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_FORMAT_GROUPS, m_groups);
    DDX_Control(pDX, vxres::IDC_FORMAT_ITEMS, m_names);
}

BOOL CChFormatDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_FORMAT_COUNT));
    combo->SetExtendedUI(TRUE);
    // The back pointer and the databases must be set before Fill and the first selection below,
    // which already use them.
    m_groups.m_pDlg = this;
    m_groups.m_pDatabase = m_pDatabase;
    m_names.m_pDatabase = m_pDatabase;
    m_names.InitList();
    m_names.AddExtendedStyle(kFormatListStyle);
    {
        CUIntArray widths;
        CStringArray captions;
        widths.Add(120);
        captions.Add("参数值");
        m_names.InsertColumns(widths, captions);
    }
    m_groups.InitList();
    m_groups.AddExtendedStyle(kFormatListStyle);
    {
        CUIntArray widths;
        CStringArray captions;
        widths.Add(180);
        captions.Add("参数名称");
        widths.Add(80);
        captions.Add("项数");
        m_groups.InsertColumns(widths, captions);
    }
    try {
        m_groups.Fill();
        if (m_groups.GetItemCount() > 0) ShowAndSelectRow(&m_groups, 0);
        // Called directly as well, so that an empty group list, which sends no selection change,
        // still leaves the combo empty and disabled.
        OnGroupSelected();
    } catch (const CDaoException& e) {
        ReportFormatError(e.GetDescription());
    }
    return TRUE;
}

// Clears items and combo before reading, so nothing of the previous group stays on screen when no
// group is selected or the read fails.
void CChFormatDlg::OnGroupSelected() {
    const int i = m_groups.GetSelectedGroup();
    m_names.DeleteAllItems();
    m_names.m_items.RemoveAll();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_FORMAT_COUNT));
    combo->ResetContent();
    combo->EnableWindow(i >= 0);
    if (i < 0) return;
    try {
        m_names.ReadItems(static_cast<int>(m_groups.m_groups[i].CsN));
        m_names.Fill();
    } catch (const CDaoException& e) {
        ReportFormatError(e.GetDescription());
    }
    // The entries run from 0 to the maximum, so an entry's position is its count: a maximum of 3
    // gives four entries and position 2 is "2". OnCountCloseUp takes the position as the count, so
    // the combo must stay unsorted, or "10" would come before "2".
    for (LONG n = 0; n <= m_groups.m_maxima[i]; ++n) combo->AddString(FormatString("%d", static_cast<int>(n)));
    combo->SetCurSel(TextToInt(m_groups.m_groups[i].CsVal));
}

void CChFormatDlg::OnCountCloseUp() {
    UpdateData(TRUE);
    const int i = m_groups.GetSelectedGroup();
    if (i < 0) return;
    const int n = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_FORMAT_COUNT))->GetCurSel();
    // No selection gives -1 and ends here, before anything is stored.
    if (n < 0 || n > m_groups.m_maxima[i]) return;
    m_nCount = n;
    // Copied before ShowCount overwrites CsVal, since the log line shows the old count beside the
    // new one.
    const CString before = m_groups.m_groups[i].CsVal;
    const CString name = m_groups.m_groups[i].CsNa;
    const LONG group = m_groups.m_groups[i].CsN;
    try {
        // The count and the item rows change together or not at all.
        const CString refusal = vx::inventory::StoreFormatItemCount(group, name, n, m_pDatabase);
        if (!refusal.IsEmpty()) {
            AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
            return;
        }
        m_groups.ShowCount(i, n);
        // Read again because the store may have dropped or added item rows.
        m_names.ReadItems(static_cast<int>(group));
        m_names.Fill();
    } catch (const CDaoException& e) {
        ReportFormatError(e.GetDescription());
        return;
    }
    m_names.SetFocus();
    COperationLog(kLogModule, kLogOperation, "修改数据格式：" + name + ":" + before + "->" + FormatString("%d", n));
}
