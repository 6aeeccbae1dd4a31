/*
 * Lists the head and tail fields of a template and carries out adding, editing, deleting, copying
 * and pasting on it. The list row serves directly as the index into headNotes, so both must keep
 * the same order and length after every change. New and changed fields come from CHeadNoteEditDlg,
 * which writes the template itself; the list then only refills and selects. Copied fields travel
 * as plain lines of text, written by CopyToClipboard and taken apart again by OnPaste.
 */
#include "docframe/ui/sheet/HeadNoteList.h"

#include "core/util/ClipboardText.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/sheet/HeadNoteEditDlg.h"
#include "docframe/ui/sheet/SheetControls.h"
#include "platform/win/Menu.h"
#include "res/DocPropertiesResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

BEGIN_MESSAGE_MAP(CHeadNoteList, CQxListCtrl)
    ON_COMMAND(vxres::ID_SHEET_DEFAULTS, OnDefaults)
END_MESSAGE_MAP()

CHeadNoteList::CHeadNoteList() { vxres::InstallDocPropertiesResources(); }

// Fields are inserted in template order because the other methods use the row number to find the
// field.
void CHeadNoteList::FillRows() {
    DeleteAllItems();
    if (!m_pTemplate) return;
    for (const CFormHeadNote& n : m_pTemplate->headNotes) {
        CStringArray texts;
        texts.Add(n.sNote);
        texts.Add(n.sWords);
        texts.Add(n.bIsTail ? "表尾" : "表头");
        texts.Add(FormatString("%d", n.nRow + 1));
        // nColPecent is split for display: 1235 shows position 35％ here and length 12 in the next
        // column.
        texts.Add(FormatString("%d％", n.nColPecent % 100));
        texts.Add(FormatString("%d", n.nColPecent / 100));
        texts.Add(n.bIsUse ? "套打" : "不套打");
        InsertRow(texts, 0);
    }
}

// The cut argument is ignored, as the list offers no cut. With nothing selected the text stays
// empty and the clipboard is left alone.
BOOL CHeadNoteList::CopyToClipboard(BOOL) {
    if (!m_pTemplate) return FALSE;
    CString text;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        if (row >= m_pTemplate->headNotes.GetSize()) continue;
        const CFormHeadNote& n = m_pTemplate->headNotes[row];
        // Values are written as stored, not as displayed: the row counts from 0 and nColPecent
        // stays packed. The order of the seven lines must match the indexes in OnPaste, and their
        // number kLinesPerField.
        text += n.sNote + "\n" + n.sWords + "\n" +
                FormatString("%d\n%d\n%d\n%d\n%d\n", n.bIsTail, n.nRow, n.nColPecent, n.bIsUse, n.bIsSystem);
    }
    if (text.IsEmpty()) return FALSE;
    return SetClipboardText(text, kClipboardFormat, this) ? TRUE : FALSE;
}

// Cut is always reported as FALSE, so a caller has no reason to remove the source fields.
int CHeadNoteList::ReadClipboard(CStringArray& texts, BOOL* pbCut) {
    if (pbCut) *pbCut = FALSE;
    return vx::sheet::ReadClipboardLines(kClipboardFormat, this, texts);
}

void CHeadNoteList::AddMenuItems(CMenu* pPopup) {
    pPopup->DeleteMenu(vxres::ID_OPEN, MF_BYCOMMAND);
    pPopup->DeleteMenu(ID_EDIT_CUT, MF_BYCOMMAND);
    // Position 1 refers to the menu after Open and Cut have been taken out.
    pPopup->InsertMenu(1, MF_BYPOSITION | MF_STRING, vxres::ID_SHEET_DEFAULTS, "取默认值(De&f)");
}

BOOL CHeadNoteList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY: return GetSelectedCount() == 1;
    case vxres::ID_DELETE: {
        if (GetSelectedCount() != 1 || !m_pTemplate) return FALSE;
        const int row = GetFirstSelectedItem(this);
        // The row test keeps a list that is out of step with the template from reading past its
        // end; OnDelete checks the same things again.
        return row >= 0 && row < m_pTemplate->headNotes.GetSize() && !m_pTemplate->headNotes[row].bIsSystem;
    }
    case ID_EDIT_CUT: return FALSE;
    default: return TRUE;
    }
}

// Columns 3 to 5 are the numbers: line, position and length.
int CHeadNoteList::GetColumnFormat(int nColumn) { return nColumn >= 3 && nColumn <= 5 ? LVCFMT_RIGHT : LVCFMT_LEFT; }

void CHeadNoteList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_SHEET_FIELD); }

void CHeadNoteList::OnDefaults() {
    if (!m_pDoc || !m_pTemplate) return;
    // The document changes the template only, so the rows must be rebuilt afterwards.
    m_pDoc->DefaultHeadFootFields(*m_pTemplate);
    FillRows();
}

// The dialog appends the new field to the end of headNotes, which is why the last row is selected
// after OK.
void CHeadNoteList::OnNew() {
    if (!m_pTemplate) return;
    CHeadNoteEditDlg dlg(TRUE, GetParent());
    dlg.m_pDoc = m_pDoc;
    dlg.m_pTemplate = m_pTemplate;
    if (dlg.DoModal() != IDOK) return;
    FillRows();
    ShowAndSelectRow(this, GetItemCount() - 1);
}

void CHeadNoteList::OnOpen() { OnModify(); }

void CHeadNoteList::OnModify() {
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || !m_pTemplate || row >= m_pTemplate->headNotes.GetSize()) return;
    CHeadNoteEditDlg dlg(FALSE, GetParent());
    dlg.m_pDoc = m_pDoc;
    dlg.m_pTemplate = m_pTemplate;
    // The dialog writes back to this same index, so the row number still points to the edited
    // field after the refill.
    dlg.m_nIndex = row;
    if (dlg.DoModal() != IDOK) return;
    FillRows();
    ShowAndSelectRow(this, row);
}

void CHeadNoteList::OnDelete() {
    const int row = GetFirstSelectedItem(this);
    if (row < 0 || !m_pTemplate || row >= m_pTemplate->headNotes.GetSize()) return;
    if (m_pTemplate->headNotes[row].bIsSystem) return;
    m_pTemplate->headNotes.RemoveAt(row);
    // Removing the single row is enough, since no row shows an order number that would shift; the
    // template entry goes with it to keep the indexes equal.
    DeleteItem(row);
}

void CHeadNoteList::OnPaste() {
    if (!m_pTemplate) return;
    CStringArray lines;
    const int count = ReadClipboard(lines, nullptr);
    // Checked before anything is added: 14 lines give two fields, while 13 lines paste nothing at
    // all.
    if (count == 0 || count % kLinesPerField != 0) return;
    // Pasted fields are appended, so the old size is the row of the first one, used below to
    // select them.
    const int first = static_cast<int>(m_pTemplate->headNotes.GetSize());
    for (int i = 0; i < count; i += kLinesPerField) {
        CFormHeadNote n;
        n.Set(TextToInt(lines[i + 2]), TextToInt(lines[i + 3]), TextToInt(lines[i + 4]), TextToInt(lines[i + 5]),
              TextToInt(lines[i + 6]), lines[i], lines[i + 1]);
        m_pTemplate->headNotes.Add(n);
    }
    FillRows();
    for (int row = first; row < GetItemCount(); ++row) ShowAndSelectRow(this, row);
}
