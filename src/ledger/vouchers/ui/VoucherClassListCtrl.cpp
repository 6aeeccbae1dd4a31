/*
 * Shows the voucher classes and carries out the commands on them: add, modify, delete and paste.
 * Commands turn row numbers into entries of m_classes, so rows and array have to match; Refill
 * rebuilds both together. A command that changed the file, or found it changed, refills, selects a
 * fitting row, and where needed logs and updates the dialog's buttons. Adding and modifying are
 * stored and logged by CVoucherClassEditDlg, while deleting and pasting are logged here.
 */
#include "ledger/vouchers/ui/VoucherClassListCtrl.h"

#include "app/OperationLog.h"
#include "core/db/AfterTransaction.h"
#include "core/util/TextHelpers.h"
#include "ledger/vouchers/VoucherClassRules.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/ui/VoucherClassDlg.h"
#include "ledger/vouchers/ui/VoucherClassEditDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {
constexpr UINT kClassRowIcon = 600;
constexpr UINT kCutPosition = 5;  // the sixth entry of the standard list menu
constexpr int kLogTextLimit = 230;

void WriteClassLog(CString note) {
    // The limit applies to the kept part, and the ellipsis comes on top of it. A cut at a byte
    // count can split a two-byte character, so a broken half at the end is dropped first.
    if (note.GetLength() > kLogTextLimit) note = DropBrokenTrailByte(note.Left(kLogTextLimit)) + "……";
    COperationLog(CVoucherClassDlg::kLogModule, CVoucherClassDlg::kLogOperation, note);
}
}  // namespace

BEGIN_MESSAGE_MAP(CVoucherClassListCtrl, CQxListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickList)
END_MESSAGE_MAP()

void CVoucherClassListCtrl::Refill() {
    // Array and rows are emptied before the read, so a failing read cannot leave old rows on show.
    m_classes.RemoveAll();
    DeleteAllItems();
    LoadVoucherClasses(m_classes, m_pDatabase);
    for (INT_PTR i = 0; i < m_classes.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_classes[i].code);
        texts.Add(m_classes[i].name);
        InsertRow(texts, 0);
    }
}

void CVoucherClassListCtrl::RefillReporting() {
    // Used after a command has done its work: a failing read is reported here, and the command can
    // still go on to its log entry and buttons.
    try {
        Refill();
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
}

void CVoucherClassListCtrl::SelectCode(const CString& code) {
    if (GetItemCount() == 0) return;
    const int row = FindCodeIndex(code, m_classes);
    // The list allows several selected rows, so the old selection is cleared first; otherwise the
    // next delete would take those rows too.
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ShowAndSelectRow(this, row);
}

void CVoucherClassListCtrl::AddMenuItems(CMenu* pPopup) {
    // The ID at the position is checked first, so a menu in another order does not lose a
    // different command; in that case Cut is removed by its ID.
    if (pPopup->GetMenuItemID(static_cast<int>(kCutPosition)) == ID_EDIT_CUT)
        pPopup->RemoveMenu(kCutPosition, MF_BYPOSITION);
    else
        pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
}

BOOL CVoucherClassListCtrl::IsCommandAllowed(UINT nID) {
    return RecordListCommandAllowed(this, nID, kClipboardFormat);
}

UINT CVoucherClassListCtrl::GetClipboardFormat() { return kClipboardFormat; }

CString CVoucherClassListCtrl::GetDatabasePath() {
    // A null or closed database gives an empty path.
    return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetName() : CString();
}

void CVoucherClassListCtrl::GetIcons(CUIntArray& icons) { icons.Add(kClassRowIcon); }

void CVoucherClassListCtrl::ReportError(const CString& description) {
    AfxMessageBox("凭证类别操作未能完成：\n" + description, MB_OK | MB_ICONERROR);
}

void CVoucherClassListCtrl::UpdateDialogButtons() {
    if (m_pDlg) m_pDlg->UpdateButtons();
}

void CVoucherClassListCtrl::OnNew() {
    const bool wasEmpty = GetItemCount() == 0;
    int row = GetFirstSelectedItem(this);
    // Without a usable selection the last class serves as the pattern: with three classes row
    // becomes 2, with none it stays -1 and an empty record is used. Add mode clears the code, so
    // only the name is proposed.
    if (row < 0 || row >= m_classes.GetSize()) row = static_cast<int>(m_classes.GetSize()) - 1;
    m_current = row >= 0 ? m_classes[row] : CCodeName();
    for (;;) {
        CVoucherClassEditDlg dialog(m_pDatabase, m_current, TRUE, GetParent());
        if (dialog.DoModal() != IDOK) break;
        RefillReporting();
        // Must follow the refill, which deletes the rows and their selection. The stored record
        // then becomes the pattern for the next round.
        SelectCode(dialog.GetRecord().code);
        m_current = dialog.GetRecord();
    }
    if (wasEmpty) UpdateDialogButtons();
}

void CVoucherClassListCtrl::OnOpen() { OnModify(); }

void CVoucherClassListCtrl::OnModify() {
    const int row = GetFirstSelectedItem(this);
    // With several rows selected, the first one is edited.
    if (row < 0 || row >= m_classes.GetSize()) return;
    m_current = m_classes[row];
    CVoucherClassEditDlg dialog(m_pDatabase, m_current, FALSE, GetParent());
    const BOOL stored = dialog.DoModal() == IDOK;
    // Leaves the list alone after a cancel or an OK that changed nothing. A stale class needs the
    // refill although the dialog was cancelled; its record is then still the old one, so
    // SelectCode looks for the old code.
    if (!dialog.IsStale() && (!stored || dialog.GetRecord() == m_current)) return;
    m_current = dialog.GetRecord();
    RefillReporting();
    SelectCode(m_current.code);
}

void CVoucherClassListCtrl::OnDelete() {
    CUIntArray selected;
    const int count = GetSelectedIndexes(selected);
    if (count == 0) return;
    // The classes as the list showed them: the store deletes only those still stored so.
    CCodeNameArray shown;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        if (selected[i] < static_cast<UINT>(m_classes.GetSize())) shown.Add(m_classes[selected[i]]);
    CString note = "删除凭证类别：";
    bool deleted = false;
    try {
        for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
            CString refusal;
            // A refused class does not stop the run, but a database error does. The note already
            // holds the classes deleted before the error, so they are still logged below.
            if (DeleteVoucherClass(shown[i], m_pDatabase, &refusal)) {
                note += shown[i].code + " ";
                deleted = true;
            } else if (!refusal.IsEmpty()) {
                ShowAfterTransaction(m_pDatabase, refusal, MB_OK);
            }
        }
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    RefillReporting();
    // The number of selected rows serves as the next row, capped at the last one. Deleting 2 of 5
    // leaves 3 and selects row 2; deleting 4 of 5 leaves 1 and selects row 0.
    if (GetItemCount() > 0) ShowAndSelectRow(this, count < GetItemCount() ? count : GetItemCount() - 1);
    if (deleted) WriteClassLog(note);
    UpdateDialogButtons();
}

void CVoucherClassListCtrl::OnPaste() {
    CStringArray codes;
    BOOL cut = FALSE;
    if (ReadClipboard(codes, &cut) <= 0) return;
    const CString source = m_strSourceDatabasePath;
    try {
        // An empty list over a file that has classes is read first, so the length check below has
        // a class to compare with.
        if (GetItemCount() == 0 && CountVoucherClasses(m_pDatabase) > 0) Refill();
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
        return;
    }
    // Comparing the first codes is enough, as the classes of a file share one length. When this
    // file has no classes, the length is not checked here.
    if (m_classes.GetSize() > 0 && m_classes[0].code.GetLength() != codes[0].GetLength()) {
        AfxMessageBox("类别字长度不相等，不能粘贴！");
        return;
    }
    CDaoDatabase sourceDb;
    if (!OpenPasteSource(sourceDb, source, m_strDatabasePath, "打开源数据库：" + source + " 失败！", MB_OK)) return;
    CStringArray added;
    try {
        PasteVoucherClasses(codes, &sourceDb, m_pDatabase, &added);
    } catch (const CDaoException& e) {
        added.RemoveAll();  // the paste was rolled back whole
        ReportError(e.GetDescription());
    }
    // Closed on success and on error alike, before the list is read again.
    sourceDb.Close();
    RefillReporting();
    // Selects the last code of the clipboard even if it was not among those added.
    if (GetItemCount() > 0) SelectCode(codes[codes.GetSize() - 1]);
    if (added.GetSize() > 0) {
        CString note = "从" + source + "粘贴凭证类别：";
        for (INT_PTR i = 0; i < added.GetSize(); ++i) note += added[i] + " ";
        WriteClassLog(note);
    }
    UpdateDialogButtons();
}

void CVoucherClassListCtrl::OnSelectAll() {
    // The base class changes the selection first; the buttons are then worked out from the result.
    // The key and click handlers below keep the same order.
    CQxListCtrl::OnSelectAll();
    UpdateDialogButtons();
}

void CVoucherClassListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CQxListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    UpdateDialogButtons();
}

void CVoucherClassListCtrl::OnClickList(NMHDR* pNMHDR, LRESULT* pResult) {
    OnClick(pNMHDR, pResult);
    UpdateDialogButtons();
}
