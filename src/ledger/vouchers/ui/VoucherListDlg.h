#pragma once
// CVoucherListDlg: the voucher list (template 878 "记账凭证"), through which
// the voucher document (mode 0) chooses the vouchers to open and the voucher
// summary (mode 1) the vouchers to sum up. Its filters and the chosen
// vouchers live in the calling document type's remembered texts 0 to 10
// (VoucherListFilter.h): read when the dialog is made, written back when it
// closes either way.
//
// Usage:
//     CVoucherListDlg dlg(pDoc, CVoucherListDlg::kModeOpen, pParent);
//     if (dlg.DoModal() == IDOK) {
//         CStringArray keys;                 // "03_A002", ...
//         dlg.GetChosenKeys(keys);           // or CVoucherListDlg::ReadChosenKeys(pDoc, keys)
//     }
// The caller must not act on the chosen keys unless the result is IDOK:
// 关闭 writes the selection back too.
//
//  1. 打开 (and open in the list) closes only with a row selected, silently
//     staying open otherwise; it writes the selection (text 8) in row order,
//     then the filters.
//  2. Changing a drop-down list or a check box refills the rows only when the
//     filter changed; the check boxes clear their partners first.
//  3. Command 43112 refills the filter lists and the rows.

#include "ledger/vouchers/ui/VoucherListCtrl.h"
#include "ui/QxDlg.h"

class CQxDoc;

class CVoucherListDlg : public CQxDlg {
public:
    static constexpr int kModeOpen = 0;     // the voucher document: open, delete, review, paste
    static constexpr int kModeSummary = 1;  // the voucher summary: choose only (never delete)

    CVoucherListDlg(CQxDoc* pDoc, int nMode, CWnd* pParent = nullptr);

    CQxDoc* GetDocument() const { return m_pDoc; }
    int GetMode() const { return m_nMode; }
    CVoucherListCtrl& GetList() { return m_list; }
    // The keys of the chosen vouchers (text 8 cut into seven characters); the count.
    int GetChosenKeys(CStringArray& keys) const { return ReadChosenKeys(m_pDoc, keys); }
    static int ReadChosenKeys(CQxDoc* pDoc, CStringArray& keys);

    // Refills the rows, then the month, operator and class lists with the filters selected.
    void FillFilters();
    // Writes the filters back into texts 0-7, 9 and 10.
    void SaveState();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnCancel() override;

    void OnMonthChanged();
    void OnClassChanged();
    void OnMakerChanged();
    void OnReviewerChanged();
    void OnReviewable();
    void OnCancellable();
    void OnUnreviewed();
    void OnReviewed();
    DECLARE_MESSAGE_MAP()

private:
    // Fills an operator list: an empty entry, then "number_name" of every operator but the administrator.
    void FillOperatorCombo(UINT nID, const CString& current);
    // The text of a drop-down list's selected entry ("" for none).
    CString SelectedText(UINT nID);
    // Sets the filter of a check box from the box and refills (invariant 2).
    void OnFlagBox(UINT nID, CVoucherListFilter::Flag flag);
    // Shows the four flags in their boxes.
    void ShowFlags();
    // Applies a changed filter text and refills; nothing when it did not change.
    void ApplyFilter(CString& filter, const CString& text);

    CQxDoc* m_pDoc;
    int m_nMode;
    CVoucherListCtrl m_list;
};
