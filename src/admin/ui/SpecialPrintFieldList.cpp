/*
 * Shows the stored rows of one item and runs the commands on them. Fill is the centre: it reads
 * the rows into m_rows, asks the modules for defaults when there is no field row, and rebuilds the
 * list; commands that change rows call it again afterwards. The handlers check IsCommandAllowed
 * themselves, because they can be reached without the menu, as when the dialog's Enter calls
 * OnModify. OnDelete compares against m_rows, so the list and m_rows must come from the same
 * filling.
 */
#include "admin/ui/SpecialPrintFieldList.h"

#include "admin/SpecialPrintFields.h"
#include "admin/ui/CoordinateChartJob.h"
#include "admin/ui/SpecialPrintFieldDlg.h"
#include "app/QxWinApp.h"
#include "core/db/AfterTransaction.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/CheckPrintResources.h"
#include "res/ResourceIds.h"

BEGIN_MESSAGE_MAP(CSpecialPrintFieldList, CQxListCtrl)
    ON_COMMAND(vxres::ID_PRINT_COORDINATE_CHART, OnCoordinateChart)
    ON_COMMAND(vxres::ID_RESTORE_DEFAULTS, OnRestoreDefaults)
END_MESSAGE_MAP()

void CSpecialPrintFieldList::AddMenuItems(CMenu* pPopup) {
    // The new entries are placed in front of Cut, so Cut can be deleted only after the last of
    // them is in.
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, vxres::ID_PRINT_COORDINATE_CHART, "打印坐标图");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, vxres::ID_RESTORE_DEFAULTS, "恢复默认值");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE}) pPopup->DeleteMenu(id, MF_BYCOMMAND);
}

BOOL CSpecialPrintFieldList::IsCommandAllowed(UINT nID) {
    if (m_nItem < 0 || !m_pDatabase) return FALSE;
    // Every command but deletion needs just an item and a database. Deletion also needs exactly
    // one selected row, whose number in column 0 is a user field's: 1000 passes, 999 does not.
    if (nID != vxres::ID_DELETE) return TRUE;
    const int row = GetFirstSelectedItem(this);
    return GetSelectedCount() == 1 && row >= 0 && TextToInt(GetItemText(row, 0)) >= CSpecialPrintFields::kFirstUserField;
}

void CSpecialPrintFieldList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_PRINT_FIELD); }

void CSpecialPrintFieldList::AskModules() {
    CLongArray numbers;
    CStringArray names;
    // The returned numbers and names are dropped. The call is made for the rows the modules store,
    // which Fill reads afterwards.
    if (CQxWinApp* app = GetTheApp()) app->GetSpecialPrintItems(0, m_nItem, numbers, names, m_pDatabase);
}

void CSpecialPrintFieldList::Fill() {
    DeleteAllItems();
    m_rows.RemoveAll();
    if (m_nItem < 0 || !m_pDatabase) return;
    // The rows as stored, kept for the deletion's comparison; a field per row above the paper's.
    CSysCsTabRecord table(m_pDatabase);
    table.SelectList(m_nItem, m_rows);
    // The paper's row does not count, so an item with only a stored paper size still gets its
    // defaults. The rows are read again once, without a loop: if the modules supply nothing, the
    // list stays empty.
    if (FieldRowCount() == 0) {
        AskModules();
        m_rows.RemoveAll();
        table.SelectList(m_nItem, m_rows);
    }
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i) {
        if (m_rows[i].CsN < 1) continue;
        CQxPrintField f;
        f.FromRecord(m_rows[i]);
        CStringArray texts;
        texts.Add(FormatString("%d", f.m_nField));
        texts.Add(f.m_strCaption);
        texts.Add(FormatString("(%d,%d)", f.m_nX, f.m_nY));
        texts.Add(FormatString("%d", f.m_nFontSize));
        texts.Add(FormatString("%d", f.m_nWeight));
        texts.Add(f.m_nItalic ? "是" : "否");
        texts.Add(f.m_nUnderline ? "有" : "无");
        texts.Add(f.m_strFace);
        texts.Add(FormatString("%d", f.m_nCharsPerLine));
        InsertRow(texts, 0);
    }
}

int CSpecialPrintFieldList::FieldRowCount() const {
    int count = 0;
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i) count += m_rows[i].CsN >= 1 ? 1 : 0;
    return count;
}

int CSpecialPrintFieldList::SelectNumber(LONG nNumber) {
    // Index -1 addresses all rows, so the old selection is cleared before the new row is looked
    // up.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    return FindRow(FormatString("%d", nNumber), FALSE);
}

void CSpecialPrintFieldList::OnNew() {
    if (!IsCommandAllowed(vxres::ID_NEW)) return;
    CQxPrintField start;
    // Each OK leads to another new field that starts from the values just stored, until the user
    // cancels. The dialog gives it a fresh number.
    for (;;) {
        CSpecialPrintFieldDlg dlg(m_pDatabase, m_nItem, 0, TRUE, GetParent());
        dlg.m_field = start;
        if (dlg.DoModal() != IDOK) break;
        start = dlg.m_field;
        Fill();
        SelectNumber(dlg.m_field.m_nField);
    }
}

void CSpecialPrintFieldList::OnOpen() { OnModify(); }

void CSpecialPrintFieldList::OnModify() {
    if (!IsCommandAllowed(vxres::ID_MODIFY)) return;
    const int row = GetFirstSelectedItem(this);
    if (row < 0) return;
    CSpecialPrintFieldDlg dlg(m_pDatabase, m_nItem, TextToInt(GetItemText(row, 0)), FALSE, GetParent());
    // A stale end also reloads, because the rows shown are out of date. The dialog then still
    // holds the field as it read it, so the old number is looked for; after OK it is the number
    // stored.
    if (dlg.DoModal() != IDOK && !dlg.IsStale()) return;
    Fill();
    SelectNumber(dlg.m_field.m_nField);
}

void CSpecialPrintFieldList::OnDelete() {
    if (!IsCommandAllowed(vxres::ID_DELETE)) return;
    const int row = GetFirstSelectedItem(this);
    if (row < 0) return;
    // The field's row as the list read it: the store deletes it only while it is stored so.
    const LONG number = TextToInt(GetItemText(row, 0));
    CSysCsTabRecord shown;
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        if (m_rows[i].CsN == number) shown = m_rows[i];
    // Without a matching row in m_rows there is nothing to compare with, so nothing is deleted.
    if (shown.CsN != number) return;
    CString refusal;
    if (!CSpecialPrintFields(m_pDatabase, m_nItem).Delete(shown, &refusal)) {
        // A failure without a text ends here with the list as it was; one with a text is shown,
        // and the list is then read again.
        if (refusal.IsEmpty()) return;
        ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONWARNING);
    }
    Fill();
    const int count = GetItemCount();
    if (count == 0) return;
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // The row that moved up into the gap is selected, or the last one if the end was deleted:
    // deleting index 4 of five rows leaves four and selects index 3.
    ShowAndSelectRow(this, row < count ? row : count - 1);
}

void CSpecialPrintFieldList::OnCoordinateChart() {
    if (!IsCommandAllowed(vxres::ID_PRINT_COORDINATE_CHART)) return;
    CCoordinateChartJob job;
    // The chart takes the item's own paper size, so this has to precede printing.
    job.LoadPaperSize(m_nItem, m_pDatabase);
    job.Print(ID_FILE_PRINT_DIRECT);
}

void CSpecialPrintFieldList::OnRestoreDefaults() {
    if (!IsCommandAllowed(vxres::ID_RESTORE_DEFAULTS)) return;
    if (AfxMessageBox("真的要恢复默认值值？", MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    // The defaults reach the list only through the stored rows, hence the filling after it.
    AskModules();
    Fill();
}
