#pragma once
// CVoucherClassListCtrl: the voucher classes of the year file, one row each
// (code, name), in the voucher class dialog (control 1009).
//
//  1. The rows are the pairs of m_classes, in code order; Refill reads them
//     again from the file.
//  2. New runs the class editor again after every class it added, until it is
//     cancelled, each new class selected in turn; modify (also open and double
//     click) edits the one selected class, and reads the rows again when the
//     editor refused it because the class changed meanwhile.
//  3. Delete handles the selected classes in row order: a class that vouchers
//     use, or that another workstation changed or deleted since the list read
//     it, stays and says so, and the run goes on; the list then reads its rows
//     again. One log entry names the codes really deleted (none: no entry).
//  4. Copy puts the selected codes on the private clipboard (format 522) with
//     this file's path; paste adds those classes from that other year file in
//     one transaction, names taken from there (VoucherClassRules.h). A paste
//     into the file it came from, of codes of another length, or from a file
//     that does not open is refused with its message and changes nothing. One
//     log entry names the codes really added.
//  5. Cut is never offered.

#include "ledger/vouchers/CodeName.h"
#include "ui/QxListCtrl.h"

class CVoucherClassDlg;
class CDaoDatabase;

class CVoucherClassListCtrl : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 522;

    // Reads the classes again and shows them.
    void Refill();
    // The row of the code (the first when it is missing), made visible, selected and focused.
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

    CVoucherClassDlg* m_pDlg = nullptr;
    CDaoDatabase* m_pDatabase = nullptr;
    CCodeNameArray m_classes;
    CCodeName m_current;

protected:
    void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Reports a database error of a command; the dialog stays.
    void ReportError(const CString& description);
    // Refill, with a database error reported.
    void RefillReporting();
    void UpdateDialogButtons();
};
