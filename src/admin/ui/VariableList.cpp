/*
 * The table in m_table is the data and the rows are only its picture: a command that alters
 * variables changes the table first and then has the rows rebuilt from it. Row index and table
 * index are therefore the same number, and selecting, modifying and deleting depend on that. Texts
 * for a new or changed variable come from a modal edit dialog, which searches the same table for
 * names in use. Rebuilding rows and selecting one can change what the buttons may do, so commands
 * that add or remove rows finish by setting them.
 */
#include "admin/ui/VariableList.h"

#include "admin/VariableEntries.h"
#include "admin/ui/VariableEditDlg.h"
#include "app/QxWinApp.h"
#include "core/util/ClipboardText.h"
#include "core/util/TextHelpers.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"

namespace {
constexpr UINT kDefaults = 43204;
}  // namespace

BEGIN_MESSAGE_MAP(CVariableList, CQxListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickList)
    ON_COMMAND(kDefaults, OnDefaults)
END_MESSAGE_MAP()

void CVariableList::Fill() {
    // Deleting the rows also drops the selection, so a caller that wants a row selected chooses it
    // after this call.
    DeleteAllItems();
    for (int i = 0; i < m_table.GetSize(); ++i) {
        const CFormulaVar var = m_table.GetAt(i);
        CStringArray texts;
        texts.Add(var.m_strName);
        texts.Add(var.m_strExpression);
        texts.Add(VariableTypeText(var.m_nType));
        texts.Add(var.m_strNote);
        InsertRow(texts);
    }
}

void CVariableList::UpdateButtons() {
    CWnd* parent = GetParent();
    if (!parent) return;
    const int rows = GetItemCount();
    const UINT selected = GetSelectedCount();
    // Modify needs exactly one selected row, delete at least one: with two rows selected 修改 is off
    // and 删除 is on.
    if (CWnd* modify = parent->GetDlgItem(vxres::IDC_VARIABLE_MODIFY)) modify->EnableWindow(rows > 0 && selected == 1);
    if (CWnd* remove = parent->GetDlgItem(vxres::IDC_VARIABLE_DELETE)) remove->EnableWindow(rows > 0 && selected >= 1);
}

std::vector<int> CVariableList::SelectedRows() {
    std::vector<int> rows;
    for (int row = 0; row < GetItemCount(); ++row)
        if (GetItemState(row, LVIS_SELECTED)) rows.push_back(row);
    return rows;
}

void CVariableList::AddMenuItems(CMenu* pPopup) {
    // The new item and its separator are put in at the place of Cut, which is then removed by its
    // id, since its position has moved. With Cut at position 2, the item goes to 2, the separator
    // to 3, and Cut has moved on to 4.
    UINT cut = 0;
    while (cut < pPopup->GetMenuItemCount() && pPopup->GetMenuItemID(static_cast<int>(cut)) != ID_EDIT_CUT) ++cut;
    pPopup->InsertMenu(cut, MF_BYPOSITION | MF_STRING, kDefaults, "取默认值");
    pPopup->InsertMenu(cut + 1, MF_BYPOSITION | MF_SEPARATOR);
    pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
}

BOOL CVariableList::IsCommandAllowed(UINT nID) {
    return RecordListCommandAllowed(this, nID, kVariableClipboardFormat);
}

UINT CVariableList::GetClipboardFormat() { return kVariableClipboardFormat; }

CString CVariableList::GetDatabasePath() {
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* db = app ? app->GetCurrentDatabase() : nullptr;
    // Without an application, or without an open database, the path is empty.
    return db && db->IsOpen() ? db->GetName() : CString();
}

void CVariableList::OnNew() {
    // The empty name given to the constructor makes this an addition; the "#" is set only
    // afterwards, as the start of the text to be typed.
    CVariableEditDlg dialog("新增变量", CString(), GetParent());
    dialog.m_pTable = &m_table;
    dialog.m_strName = "#";
    const int selected = GetFirstSelectedItem(this);
    // A selected variable serves as a pattern: formula, type and note are taken over, but not the
    // name, which must be new in the table.
    if (selected >= 0 && selected < m_table.GetSize()) {
        const CFormulaVar from = m_table.GetAt(selected);
        dialog.m_strFormula = from.m_strExpression;
        dialog.SetType(from.m_nType);
        dialog.m_strNote = from.m_strNote;
    }
    if (dialog.DoModal() != IDOK) return;
    m_work = CFormulaVar(dialog.m_strName, dialog.m_strFormula, dialog.GetType(), dialog.m_strNote);
    // Add appends, so after Fill the new variable is the last row.
    m_table.Add(m_work);
    Fill();
    ShowAndSelectRow(this, GetItemCount() - 1);
    UpdateButtons();
}

void CVariableList::OnOpen() { OnModify(); }

void CVariableList::OnModify() {
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || row >= m_table.GetSize()) return;
    m_work = m_table.GetAt(row);
    CVariableEditDlg dialog("修改变量", m_work.m_strName, GetParent());
    dialog.m_pTable = &m_table;
    dialog.m_strFormula = m_work.m_strExpression;
    // Column 2 holds the type text that Fill wrote; it is turned back into the type number here,
    // so the column order in Fill and this index must agree.
    dialog.SetType(VariableTypeOfText(GetItemText(row, 2)));
    dialog.m_strNote = m_work.m_strNote;
    if (dialog.DoModal() != IDOK) return;
    m_work = CFormulaVar(dialog.m_strName, dialog.m_strFormula, dialog.GetType(), dialog.m_strNote);
    // The variable is replaced in place, so its row number still holds after Fill.
    m_table.SetAt(row, m_work);
    Fill();
    ShowAndSelectRow(this, row);
}

void CVariableList::OnDelete() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    // Deleting from the last row up keeps the smaller indexes valid. For rows 1 and 3, 3 goes
    // first and 1 still names the same variable; the other way round, the old 3 would have become
    // 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it < m_table.GetSize()) m_table.RemoveAt(*it);
    Fill();
    // The selection goes to the place of the first deleted row, or to the last row if that place
    // is gone. Of five rows, deleting 1 and 3 selects row 1; deleting only row 4 selects row 3.
    if (GetItemCount() > 0) ShowAndSelectRow(this, rows.front() < GetItemCount() ? rows.front() : GetItemCount() - 1);
    UpdateButtons();
}

void CVariableList::OnCopy() {
    std::vector<CFormulaVar> vars;
    for (int row : SelectedRows())
        if (row < m_table.GetSize()) vars.push_back(m_table.GetAt(row));
    SetClipboardText(VariablesText(vars), kVariableClipboardFormat, this);
}

void CVariableList::OnPaste() {
    CString text;
    if (!GetClipboardText(text, kVariableClipboardFormat, this)) return;
    std::vector<CFormulaVar> pasted;
    if (!ParseVariablesText(text, pasted)) {
        AfxMessageBox("剪贴板中的内容不是变量，不能粘贴！", MB_OK | MB_ICONERROR);
        return;
    }
    // All pasted variables are checked before the next loop stores the first one, so a bad one at
    // the end of the text still leaves the table unchanged.
    for (const CFormulaVar& var : pasted) {
        const VariableCheck check = CheckVariable(var);
        if (check != VariableCheck::kOk) {
            AfxMessageBox(FormatString("剪贴板中的变量“%s”不能粘贴：\n", var.m_strName.GetString()) +
                              VariableCheckMessage(check),
                          MB_OK | MB_ICONERROR);
            return;
        }
    }
    for (const CFormulaVar& var : pasted) {
        int existing = -1;
        // The search runs over the table as it grows. A name that occurs twice in the pasted text
        // is added the first time and asked about the second time.
        for (int i = 0; i < m_table.GetSize() && existing < 0; ++i)
            if (m_table.GetAt(i).m_strName == var.m_strName) existing = i;
        if (existing < 0) {
            m_table.Add(var);
            continue;
        }
        // No is the default button; it skips this variable only, and the paste goes on with the
        // next.
        if (MessageBox("变量“" + var.m_strName + "”已存在，覆盖它吗？", "黄牌警告：",
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
            m_table.SetAt(existing, var);
    }
    Fill();
    if (GetItemCount() > 0) ShowAndSelectRow(this, GetItemCount() - 1);
    UpdateButtons();
}

void CVariableList::OnSelectAll() {
    CQxListCtrl::OnSelectAll();
    UpdateButtons();
}

void CVariableList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The base class goes first because the key may move the selection, which the buttons are then
    // set by.
    CQxListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    UpdateButtons();
}

void CVariableList::OnClickList(NMHDR* pNMHDR, LRESULT* pResult) {
    CQxListCtrl::OnClick(pNMHDR, pResult);
    UpdateButtons();
}

void CVariableList::OnDefaults() {
    if (m_table.GetSize() > 0 &&
        AfxMessageBox("取默认值时将先清除当前变量表，继续吗？", MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // The two numbers are set aside and written back after loading, so they survive whatever the
    // calls between do to them.
    const int no = m_table.nNo;
    const int param = m_table.nParam;
    m_table.RemoveVariables();
    m_table.LoadDefaults();
    m_table.nNo = no;
    m_table.nParam = param;
    Fill();
    UpdateButtons();
}
