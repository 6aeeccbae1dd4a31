/*
 * Keeps a list control in step with the topWords array of the template and turns user commands
 * into edits of that array. A row number doubles as an array index, so the list is refilled after
 * each change except a deletion, which takes the same index out of both. The commands that change
 * blocks do nothing while m_pTemplate is null. Copy and paste share one text layout, so the two
 * must change together.
 */
#include "docframe/ui/sheet/TopWordList.h"

#include "core/util/ClipboardText.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/sheet/SheetControls.h"
#include "docframe/ui/sheet/TopWordEditDlg.h"
#include "platform/win/Menu.h"
#include "res/DocPropertiesResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {

// "(c,r)" without its parentheses.
CString Corner(const CString& text) {
    CString t = text;
    t.Remove('(');
    t.Remove(')');
    return t;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTopWordList, CQxListCtrl)
    ON_COMMAND(vxres::ID_SHEET_DEFAULTS, OnDefaults)
END_MESSAGE_MAP()

CTopWordList::CTopWordList() { vxres::InstallDocPropertiesResources(); }

void CTopWordList::FillRows() {
    DeleteAllItems();
    if (!m_pTemplate) return;
    for (const CFormTopWord& w : m_pTemplate->topWords) {
        CStringArray texts;
        texts.Add(w.sWords);
        texts.Add(FormatString("(%d,%d)", w.nCol1, w.nRow1));
        texts.Add(FormatString("(%d,%d)", w.nCol2, w.nRow2));
        InsertRow(texts, 0);
    }
}

// A block "Name" with corners (1,0) and (2,0) is written as "Name\n1,0,2,0\n". With no row
// selected it returns FALSE and leaves the clipboard alone.
BOOL CTopWordList::CopyToClipboard(BOOL) {
    CString text;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        text += GetItemText(row, 0) + "\n" + Corner(GetItemText(row, 1)) + "," + Corner(GetItemText(row, 2)) + "\n";
    if (text.IsEmpty()) return FALSE;
    return SetClipboardText(text, kClipboardFormat, this) ? TRUE : FALSE;
}

// Reports FALSE for cut because this list refuses the cut command; pbCut may be null, as OnPaste
// passes it.
int CTopWordList::ReadClipboard(CStringArray& texts, BOOL* pbCut) {
    if (pbCut) *pbCut = FALSE;
    return vx::sheet::ReadClipboardLines(kClipboardFormat, this, texts);
}

void CTopWordList::AddMenuItems(CMenu* pPopup) {
    pPopup->DeleteMenu(vxres::ID_OPEN, MF_BYCOMMAND);
    pPopup->DeleteMenu(ID_EDIT_CUT, MF_BYCOMMAND);
    // Position 1 is counted after the two deletions above, so moving this call can change where
    // the item lands.
    pPopup->InsertMenu(1, MF_BYPOSITION | MF_STRING, vxres::ID_SHEET_DEFAULTS, "取默认值(De&f)");
}

// Modify and delete act on the first selected row only, hence the demand for exactly one
// selection.
BOOL CTopWordList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY:
    case vxres::ID_DELETE: return GetSelectedCount() == 1;
    case ID_EDIT_CUT: return FALSE;
    default: return TRUE;
    }
}

int CTopWordList::GetColumnFormat(int nColumn) { return nColumn == 0 ? LVCFMT_LEFT : LVCFMT_CENTER; }

void CTopWordList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_SHEET_BLOCK); }

void CTopWordList::OnDefaults() {
    if (!m_pDoc || !m_pTemplate) return;
    m_pDoc->MakeDefaultTopWords(*m_pTemplate);
    FillRows();
}

void CTopWordList::OnNew() {
    if (!m_pTemplate) return;
    CTopWordEditDlg dlg(GetParent());
    dlg.m_pTemplate = m_pTemplate;
    dlg.m_bNew = TRUE;
    if (dlg.DoModal() != IDOK) return;
    FillRows();
    ShowAndSelectRow(this, GetItemCount() - 1);
}

void CTopWordList::OnOpen() { OnModify(); }

void CTopWordList::OnModify() {
    const int row = GetFirstSelectedItem(this);
    // The row is checked against the array, not the list, because it is used as an array index.
    if (row < 0 || !m_pTemplate || row >= m_pTemplate->topWords.GetSize()) return;
    CTopWordEditDlg dlg(GetParent());
    dlg.m_pTemplate = m_pTemplate;
    dlg.m_bNew = FALSE;
    dlg.m_nIndex = row;
    if (dlg.DoModal() != IDOK) return;
    FillRows();
    ShowAndSelectRow(this, row);
}

void CTopWordList::OnDelete() {
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || !m_pTemplate || row >= m_pTemplate->topWords.GetSize()) return;
    // With three blocks, deleting row 1 moves the last block to index 1 in both array and list.
    m_pTemplate->topWords.RemoveAt(row);
    DeleteItem(row);
}

void CTopWordList::OnPaste() {
    if (!m_pTemplate) return;
    CStringArray lines;
    const int count = ReadClipboard(lines, nullptr);
    if (count == 0 || count % 2 != 0) return;
    // Taken before anything is appended: with 3 blocks present and 2 pasted, rows 3 and 4 are the
    // ones shown and selected below.
    const int first = static_cast<int>(m_pTemplate->topWords.GetSize());
    for (int i = 0; i + 1 < count; i += 2) {
        const CString& corners = lines[i + 1];
        CFormTopWord w;
        w.Set(TextToInt(GetField(corners, 0, ',')), TextToInt(GetField(corners, 1, ',')),
              TextToInt(GetField(corners, 2, ',')), TextToInt(GetField(corners, 3, ',')), lines[i]);
        m_pTemplate->topWords.Add(w);
    }
    FillRows();
    for (int row = first; row < GetItemCount(); ++row) ShowAndSelectRow(this, row);
}
