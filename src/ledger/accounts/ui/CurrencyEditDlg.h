#pragma once
// CCurrencyEditDlg: one currency of the year file added or changed (template
// 865): its code, name and exchange gain and loss account.
//
//  1. Add mode proposes the next free code ("%d", at most 9999); modify mode
//     shows the record and remembers its code as the old code.
//  2. OK checks, in order, each failure showing its message and focusing its
//     field: the code 1..9999 (then written with four digits), a name that is
//     not empty and fits WBT.NA (10 characters), an account that exists in
//     SUBT without sub-accounts (emptied when the file has no SUBT).
//  3. The currency is stored through the data layer (Currencies.h): a
//     duplicate code leaves the file as it was and keeps the dialog open; a
//     database error is reported and keeps it open too. A stored change is
//     written to the operation log (system operation 20).
//  4. A change goes only to the currency the list showed: one another
//     workstation changed or deleted meanwhile is left as it is, the user is
//     told so and the dialog ends cancelled and stale (IsStale), so that the
//     list reads its rows again.

#include "ledger/accounts/CurrencyRecord.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CCurrencyEditDlg : public CQxEditDlg {
public:
    // bAdd: 1 add, 0 modify the record.
    CCurrencyEditDlg(CDaoDatabase* pDatabase, BOOL bAdd, const CCurrencyRecord& record, CWnd* pParent = nullptr);

    // The record as stored after OK.
    const CCurrencyRecord& GetRecord() const { return m_record; }
    // Whether the dialog ended because the list's currency had changed (note 4).
    BOOL IsStale() const { return m_bStale; }

    CDaoDatabase* m_pDatabase;
    BOOL m_bAdd;
    CCurrencyRecord m_record;
    CString m_strOldCode;
    CString m_strCode;     // edit 1031
    CString m_strName;     // edit 1032
    CString m_strAccount;  // edit 1033
    CQxEdit m_codeEdit;
    CQxEdit m_nameEdit;
    CQxEdit m_accountEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnConfirm();
    // Note 4: tells the refusal and ends the dialog; FALSE.
    BOOL RefuseStale(const CString& refusal);
    BOOL m_bStale = FALSE;
    DECLARE_MESSAGE_MAP()

private:
    // Shows the warning and puts the focus on the field; FALSE.
    BOOL Refuse(const char* text, int nField);
};
