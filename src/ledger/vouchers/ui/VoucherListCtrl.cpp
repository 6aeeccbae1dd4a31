/*
 * Shows the vouchers that pass m_filter and runs open, delete, review, cancel review and paste on
 * the selected ones. The text in column 0 is the voucher's key, and m_shown maps it to the voucher
 * as it was read. Delete and review pass that copy on, so that a voucher changed since the list
 * was read can be refused. These commands share one pattern: check the right, collect the keys,
 * handle the vouchers one at a time, read the rows again and log what was done. A refusal concerns
 * one voucher and the run goes on, while a database error ends it.
 */
#include "ledger/vouchers/ui/VoucherListCtrl.h"

#include <memory>
#include <vector>

#include "admin/login/OperatorRecord.h"
#include "app/OperationLog.h"
#include "app/Rights.h"
#include "core/db/DbFiles.h"
#include "docframe/ui/document/QxDoc.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/vouchers/VoucherDeletion.h"
#include "ledger/vouchers/ShownVoucher.h"
#include "ledger/vouchers/VoucherPaste.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "ledger/vouchers/ui/VoucherListDlg.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"
#include "ui/ProgressDlg.h"

namespace {

constexpr int kListLedgerModule = 1;
constexpr int kVoucherOperation = 5;
// These IDs tie three places together: the menu entries, the message map and the rights in
// IsCommandAllowed.
constexpr UINT kReview = 43701;
constexpr UINT kCancelReview = 43702;
// More selected rows than this show the progress of a review.
constexpr int kQuietReviewRows = 3;

// yyyymmdd as yyyy.mm.dd.
CString DottedDate(const CString& date) { return date.Left(4) + "." + date.Mid(4, 2) + "." + date.Mid(6); }

}  // namespace

BEGIN_MESSAGE_MAP(CVoucherListCtrl, CQxListCtrl)
    ON_COMMAND(kReview, OnReview)
    ON_COMMAND(kCancelReview, OnCancelReview)
    ON_COMMAND(kRefreshCommand, OnRefresh)
END_MESSAGE_MAP()

CDaoDatabase* CVoucherListCtrl::GetDatabase() const { return m_pDoc ? m_pDoc->pDatabase : nullptr; }

void CVoucherListCtrl::Refill() {
    DeleteAllItems();
    // Emptied along with the rows, so no key can lead to a voucher that is no longer listed.
    // Without a database both simply stay empty.
    m_shown.clear();
    CDaoDatabase* db = GetDatabase();
    if (!db) return;
    const CString condition =
        m_filter.BuildCondition(vx::ledger::SessionOperatorNo(), CVoucherListFilter::ClosedMonthText(db));
    std::vector<CShownVoucher> rows;
    CShownVoucher::ReadRows(condition, rows, db);
    for (const CShownVoucher& row : rows) {
        const CVoucherHeader& h = row.header;
        // The key is built the same way for the map and for column 0; a difference would make the
        // commands skip the row, since they look up m_shown by the column's text.
        const CString key = CVoucherListFilter::MakeKey(h.TT, h.CER);
        m_shown[key] = row;
        CStringArray texts;
        texts.Add(key);
        // For example, 20240315 is cut into 2024, 03 and 15 and shown as 2024.03.15.
        texts.Add(DottedDate(h.T));
        texts.Add(h.OPP);
        texts.Add(h.OPN);
        CString attachments;
        attachments.Format("%d", h.PN);
        texts.Add(attachments);
        texts.Add(h.bz);
        InsertRow(texts, 0);
    }
}

void CVoucherListCtrl::RefillReporting() {
    try {
        Refill();
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
}

void CVoucherListCtrl::StoreSelection() {
    if (!m_pDoc) return;
    CStringArray keys;
    GetSelectedTexts(keys);
    CString chosen;
    // The keys are joined without a separator, so this text can be taken apart only by something
    // that knows the form of a key, as SplitKeys does. No selection stores an empty text.
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) chosen += keys[i];
    m_pDoc->GetSettings().SetAtGrow(CVoucherListFilter::kChosenText, chosen);
}

// Takes the keys in the joined form that ReviewSelected collects; the rows must have been filled
// before.
void CVoucherListCtrl::SelectKeys(const CString& keys) {
    CStringArray list;
    CVoucherListFilter::SplitKeys(keys, list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) FindRow(list[i], FALSE);
}

// ---- commands ----

void CVoucherListCtrl::AddMenuItems(CMenu* pPopup) {
    // Each entry is inserted in front of the Cut command, which gives review, cancel review,
    // separator. Cut serves as the anchor and may be removed only after these inserts.
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kReview, "复核登账");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kCancelReview, "取消复核");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
    pPopup->RemoveMenu(ID_EDIT_CUT, MF_BYCOMMAND);
    pPopup->RemoveMenu(vxres::ID_NEW, MF_BYCOMMAND);
    pPopup->RemoveMenu(vxres::ID_MODIFY, MF_BYCOMMAND);
}

BOOL CVoucherListCtrl::IsCommandAllowed(UINT nID) {
    // The commands ask here again when they run, because they can be reached without the menu.
    switch (nID) {
    case vxres::ID_OPEN:
        // In summary mode opening needs a right of its own; in the other modes the document class
        // decides, so the rule stays the same as for its windows.
        return m_nMode == CVoucherListDlg::kModeSummary
                   ? HasModuleRight(kListLedgerModule, "15")
                   : CQxzwpzDoc::MayOpenStoredVouchers();
    // Deleting needs the right and the open mode together; paste, below, asks for the same right
    // in any mode.
    case vxres::ID_DELETE: return HasModuleRight(kListLedgerModule, "16") && m_nMode == CVoucherListDlg::kModeOpen;
    case ID_EDIT_PASTE: return HasModuleRight(kListLedgerModule, "16");
    case kReview: return HasModuleRight(kListLedgerModule, "17");
    case kCancelReview: return HasModuleRight(kListLedgerModule, "18");
    default: return TRUE;
    }
}

UINT CVoucherListCtrl::GetClipboardFormat() { return kClipboardFormat; }

CString CVoucherListCtrl::GetDatabasePath() {
    CDaoDatabase* db = GetDatabase();
    return db && db->IsOpen() ? db->GetName() : CString();
}

void CVoucherListCtrl::GetIcons(CUIntArray& icons) {
    // Without a document or a positive icon number, no icon is added.
    if (m_pDoc && m_pDoc->docEntry.nIconId > 0) icons.Add(static_cast<UINT>(m_pDoc->docEntry.nIconId));
}

void CVoucherListCtrl::OnOpen() {
    // A double click or Enter reaches here without the menu's enabling: the right is asked too.
    if (m_pDlg && IsCommandAllowed(vxres::ID_OPEN)) m_pDlg->SendMessage(WM_COMMAND, IDOK);
}

void CVoucherListCtrl::OnDelete() { DeleteSelected(); }

void CVoucherListCtrl::OnPaste() { PasteVouchers(); }

void CVoucherListCtrl::OnRefresh() {
    // Refreshing goes through the dialog's filters instead of calling Refill directly; without a
    // dialog nothing happens.
    if (m_pDlg) m_pDlg->FillFilters();
}

void CVoucherListCtrl::ReportError(const CString& description) {
    AfxMessageBox("凭证操作未能完成：\n" + description, MB_OK | MB_ICONERROR);
}

void CVoucherListCtrl::DeleteSelected() {
    if (!IsCommandAllowed(vxres::ID_DELETE)) return;
    CStringArray keys;
    if (GetSelectedTexts(keys) < 1) return;
    CString question;
    question.Format("真的要删除这 %d 张凭证吗？", static_cast<int>(keys.GetSize()));
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CDaoDatabase* db = GetDatabase();
    CString note = "删除凭证：";
    int deleted = 0;
    try {
        const CString op = vx::ledger::SessionOperatorNo();
        COperatorRecord operatorRecord;
        LoadOperator(op, operatorRecord, db);
        // Operator and closed month are read once, before the loop, and hold for the whole run.
        const CVoucherDeletion deletion(CVoucherListFilter::ClosedMonthText(db), op, operatorRecord.m_strName, db);
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            const auto shown = m_shown.find(keys[i]);
            // A key without an entry in m_shown is passed over silently, as there is nothing to
            // compare the stored voucher with.
            if (shown == m_shown.end()) continue;
            CString message;
            // Each voucher is compared and deleted in its own transaction; its refusal is told after it.
            if (deletion.Delete(shown->second, message) != CVoucherDeletion::kDeleted) {
                AfxMessageBox(message, MB_OK);
                continue;
            }
            ++deleted;
            note += keys[i] + " ";
        }
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    // The rows are read again: a voucher refused as changed meanwhile shows as it is now.
    RefillReporting();
    // Also reached after a database error, so vouchers deleted before it are still logged.
    if (deleted > 0) COperationLog(kListLedgerModule, kVoucherOperation, note);
}

// Serves both directions: nID selects the right to check, the store call and the wording of the
// log entry.
void CVoucherListCtrl::ReviewSelected(UINT nID) {
    if (!IsCommandAllowed(nID)) return;
    CStringArray keys;
    if (GetSelectedTexts(keys) < 1) return;
    CWaitCursor wait;
    std::unique_ptr<CProgressDlg> progress;
    // Four or more rows show the progress window. If it cannot be created the pointer is reset,
    // and the run continues without it.
    if (keys.GetSize() > kQuietReviewRows) {
        progress = std::make_unique<CProgressDlg>(this);
        if (progress->Create(static_cast<int>(keys.GetSize()), this)) progress->Start();
        else progress.reset();
    }
    CDaoDatabase* db = GetDatabase();
    CString note = nID == kReview ? "复核：" : "取消复核：";
    CString remembered;
    int done = 0;
    const CVoucherHeader store;
    try {
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            if (progress) progress->StepIt();
            // Collected before the outcome is known, so refused vouchers are selected again too;
            // keys not reached because of an error are not.
            remembered += keys[i];
            const auto shown = m_shown.find(keys[i]);
            if (shown == m_shown.end()) continue;
            // A reference into m_shown, valid only until the refill below clears the map; the loop
            // must not refill.
            const CShownVoucher& row = shown->second;
            const CString& month = row.header.TT;
            const CString& number = row.header.CER;
            CString message;
            const int ok = nID == kReview ? store.Review(message, month, number, db, &row)
                                          : store.CancelReview(message, month, number, db, &row);
            if (!ok) {
                AfxMessageBox(message, MB_OK);
                continue;
            }
            ++done;
            note += CVoucherListFilter::MakeKey(month, number) + " ";
        }
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    if (progress) progress->Hide();
    // The rows are read again, also after refusals: a voucher changed meanwhile shows as it is now.
    RefillReporting();
    SelectKeys(remembered);
    // When nothing changed, neither the open windows nor the log are touched.
    if (done < 1) return;
    // Open voucher windows show the new review state in their fields and prints, and take it as
    // what they read: their next command is not refused for this review.
    CQxzwpzDoc::RefreshOpenVouchers();
    COperationLog(kListLedgerModule, kVoucherOperation, note);
}

void CVoucherListCtrl::PasteVouchers() {
    if (!IsCommandAllowed(ID_EDIT_PASTE)) return;
    CStringArray keys;
    BOOL cut = FALSE;
    if (ReadClipboard(keys, &cut) < 1) return;
    CDaoDatabase* db = GetDatabase();
    if (!db) return;
    const CString source = m_strSourceDatabasePath;
    // Windows paths do not depend on case, so the comparison ignores it. For the same file
    // sourceDb stays closed and db serves as both source and target.
    const bool sameFile = source.CompareNoCase(m_strDatabasePath) == 0;
    try {
        // Asked before the source is opened, so a closed year ends the command without touching
        // the other file.
        if (CVoucherPaste::IsYearClosed(db)) {
            AfxMessageBox("本年度已做年结！", MB_OK | MB_ICONERROR);
            return;
        }
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
        return;
    }
    CDaoDatabase sourceDb;
    // A missing file is refused before an open is tried; for the same file neither test runs.
    if (!sameFile && (!vx::FileExists(source.GetString()) || !OpenDatabase(&sourceDb, source))) {
        AfxMessageBox("打开源数据库：" + source + " 失败！", MB_OK | MB_ICONERROR);
        return;
    }
    CVoucherPaste paste(sameFile ? db : &sourceDb, db, sameFile, m_filter.header.TT);
    CProgressDlg progress(this);
    const BOOL shown = progress.Create(static_cast<int>(keys.GetSize()), this);
    if (shown) progress.Start();
    // Runs from the last key to the first, because RemoveAt(i) then shifts only keys already
    // handled. The index lives outside the try block since the catch needs it: with five keys and
    // an error at i = 2, RemoveAt(0, 3) drops keys 0 to 2 and leaves those of 3 and 4 that were
    // pasted.
    INT_PTR i = keys.GetSize() - 1;
    try {
        for (; i >= 0; --i) {
            if (shown) progress.StepIt();
            CString message;
            const CVoucherPaste::Result result = paste.Paste(keys[i], message);
            // A pasted key stays in the array and any other is removed, so what remains is the
            // selection to make. Only a refusal has a message to show.
            if (result == CVoucherPaste::kPasted) continue;
            if (result == CVoucherPaste::kRefused) AfxMessageBox(message, MB_OK);
            keys.RemoveAt(i);
        }
    } catch (const CDaoException& e) {
        // The voucher at hand was rolled back; it and the keys not reached are not selected.
        keys.RemoveAt(0, i + 1);
        ReportError(e.GetDescription());
    }
    if (shown) progress.Hide();
    // Open only when the source was another file; db belongs to the document and is left open.
    if (sourceDb.IsOpen()) sourceDb.Close();
    RefillReporting();
    // Follows the refill, since the pasted vouchers have no rows before it.
    SelectByTexts(keys);
}
