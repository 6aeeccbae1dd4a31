#pragma once
// CCurrencyListCtrl: the currencies of the year file, one row each (code,
// name, gain and loss account), in the currency dialog (control 1032).
//
//  1. The rows are the records of m_records, in code order; a reload reads
//     them again from the file.
//  2. New and modify run the currency edit dialog; new repeats until it is
//     cancelled, each stored currency selected in turn. A modify the dialog
//     refused because the currency changed meanwhile reads the rows again.
//  3. Delete goes through DeleteCurrency row by row: a currency that an
//     account names stays, silently; one that another workstation changed or
//     deleted since the list read it stays and is named. One log entry names
//     the codes really deleted, written only when some were and rows remain.
//  4. Copy puts the selected codes on the private clipboard (format 521)
//     with this file's path; paste copies them from that other year file
//     (CopyCurrency: a code the file already has is skipped, rates are not
//     copied). A paste into the file it came from is refused.
//  5. Cut is never offered.

#include "ledger/accounts/CurrencyRecord.h"
#include "ui/QxListCtrl.h"

class CCurrencyDlg;
class CDaoDatabase;

class CCurrencyListCtrl : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 521;

    // Reads the currencies again and shows them.
    void Reload();
    // The row of the code (0 when it is missing), made visible, selected and focused.
    void SelectCode(const CString& code);

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;
    void OnSelectAll() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;

    CCurrencyDlg* m_pDlg = nullptr;
    CDaoDatabase* m_pDatabase = nullptr;
    CCurrencyRecord m_current;
    CCurrencyRecordArray m_records;

protected:
    void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Reports a database error of a command; the dialog stays.
    void ReportError(const CString& description);
};
