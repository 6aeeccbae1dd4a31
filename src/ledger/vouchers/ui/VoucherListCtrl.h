#pragma once
// CVoucherListCtrl: the vouchers of the year file that pass the list's
// filters, one row each (key, date yyyy.mm.dd, maker, reviewer, attachments,
// fetch flag), in the voucher list dialog (control 1000). It holds the filter
// state and acts on the chosen rows: delete, review, cancel review, copy and
// paste.
//
//  1. Commands are granted by the operator's ledger rights: open 0115 in
//     mode 1, 0114 or 0116 in mode 0; delete 0116 and only in mode 0; paste
//     0116; review 0117; cancel review 0118. Delete and the reviews ask again
//     before they act. Cut, new and modify are never offered.
//  2. Deletion and the reviews go row by row through the voucher store, each
//     voucher in a transaction of its own; a refused row shows its one message
//     after its transaction and the loop goes on; the rows are read again and
//     one log entry (ledger operation 5) names the vouchers changed, only when
//     some were.
//  6. The list acts only on what it showed: each row as read at the last
//     refill (m_shown: the header and the digest of the voucher's lines, read
//     in the refill's two statements, CShownVoucher::ReadRows) goes with the
//     row to the store, which compares it with the stored voucher inside the
//     deletion's or review's transaction and leaves a voucher deleted, changed
//     or reviewed since (by another workstation, or another voucher stored
//     under its number, whatever its header) as it is, naming it
//     (ListRowRefusal). After every deletion or review the rows are
//     read again, and after a review the open voucher pages of this program
//     take the new review state (CQxzwpzDoc::RefreshOpenVouchers).
//  3. More than three rows reviewed show a progress window; a paste always
//     does.
//  4. Copy puts the chosen keys and this file's path on the private
//     clipboard (format 528); paste reads them, refuses a closed year and a
//     source file that does not open, and pastes each voucher (last key
//     first) through CVoucherPaste: one transaction each. A voucher refused
//     for a closed month shows its message; one that was left out is left
//     out of the selection that follows.
//  5. A database error ends the command with its message; what was done
//     before it stays, the voucher at hand is rolled back.

#include <map>

#include "ledger/vouchers/ShownVoucher.h"
#include "ledger/vouchers/VoucherListFilter.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CQxDoc;
class CVoucherListDlg;

class CVoucherListCtrl : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 528;
    static constexpr UINT kRefreshCommand = 43112;

    // Deletes all rows and lists the vouchers of the filters again.
    void Refill();
    // Refill, showing a database error instead of passing it on.
    void RefillReporting();
    // Shows a database error of a command; the list stays.
    void ReportError(const CString& description);
    void DeleteSelected();
    // 43701 review, 43702 cancel review.
    void ReviewSelected(UINT nID);
    void PasteVouchers();
    // Empties text 8 of the document type and appends the keys of the selected rows.
    void StoreSelection();
    // Selects the rows of the keys run together in the text (seven characters each).
    void SelectKeys(const CString& keys);

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnOpen() override;
    void OnDelete() override;
    void OnPaste() override;

    CDaoDatabase* GetDatabase() const;

    CVoucherListDlg* m_pDlg = nullptr;
    CQxDoc* m_pDoc = nullptr;
    CVoucherListFilter m_filter;
    int m_nMode = 0;
    // Every row as the last refill read it, by key (note 6).
    std::map<CString, CShownVoucher> m_shown;

protected:
    void OnReview() { ReviewSelected(43701); }
    void OnCancelReview() { ReviewSelected(43702); }
    void OnRefresh();
    DECLARE_MESSAGE_MAP()
};
